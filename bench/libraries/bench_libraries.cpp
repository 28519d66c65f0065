// vestara-bench-libraries: the tax-court library's figures beside SQLite, in the same run.
//
//   vestara-bench-libraries [--database DIR] [--decisions N] [--repeats N] [--only NAME]
//
// Without --database the court tables of N sample decisions (20,000) are written to a temporary
// folder. The same rows (record number, ID, number, tax year, category, subject and body as stored)
// go into an SQLite database with the categories in a table of their own. Connections and
// statements are made before the clock starts; each measurement runs the same work on both sides.
//   court-open      the catalogue as the window opens it: all decisions with their category, newest
//                   tax year first (ties in record order), and the first decision's body read
//   scan-common     a keyword found in every body, scanned over all decisions
//   scan-rare       a keyword found in a few bodies in a hundred
//   scan-absent     a keyword found nowhere
//   scan-filtered   a keyword within one category and a tax year (filter first, then the scan)
// Printed per measurement: our median milliseconds, SQLite's, the ratio (ours / SQLite), the rows.
#include "common/files.h"
#include "common/state.h"
#include "common/tablecalls.h"
#include "common/yield.h"
#include "docview/featuretables.h"
#include "libraries/courtcatalogue.h"
#include "libraries/courtsearch.h"
#include "sampledb/libraries.h"
#include "sqlitepeer.h"
#include "xbase/engine.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace common;
using namespace libraries;

namespace {

using benchpeer::CopyColumn;
using benchpeer::Figures;
using benchpeer::Measure;
using benchpeer::Prepare;
using Kind = CopyColumn::Kind;

// Copies DFDATACOURT and JENISCOURT into SQLite: the memos as they are stored, bytes for bytes.
void loadSqlite(const QString& databaseFolder, sqlite3* db)
{
    benchpeer::Exec(db, "CREATE TABLE jeniscourt(id INTEGER PRIMARY KEY, desc TEXT, nomorurut INT);"
                        "CREATE TABLE court(rno INTEGER PRIMARY KEY, id INT, nomorputusan TEXT, tahunpajak INT, "
                        "idjenispajak INT, nomor INT, perihal TEXT, body TEXT);"
                        "CREATE INDEX court_list ON court(tahunpajak DESC, rno, id, nomorputusan, idjenispajak);");
    benchpeer::Exec(db, "BEGIN");
    EngineHandle e = code4initVB();
    benchpeer::CopyTable(e, databaseFolder, "JENISCOURT", db, "INSERT INTO jeniscourt VALUES(?,?,?)",
                         {{Kind::Integer, "IDJENISPAJAK"}, {Kind::Text, "DESC"}, {Kind::Integer, "NOMORURUT"}});
    benchpeer::CopyTable(e, databaseFolder, "DFDATACOURT", db, "INSERT INTO court VALUES(?,?,?,?,?,?,?,?)",
                         {{Kind::RecordNumber},
                          {Kind::Integer, "ID"},
                          {Kind::Text, "NOMORPUTUSAN"},
                          {Kind::Integer, "TAHUNPAJAK"},
                          {Kind::Integer, "IDJENISPAJAK"},
                          {Kind::Integer, "NOMOR"},
                          {Kind::Memo, "PERIHALDOKUMEN"},
                          {Kind::Memo, "BODYDOKUMEN"}});
    code4initUndo(e);
    benchpeer::Exec(db, "COMMIT");
    benchpeer::Exec(db, "ANALYZE");
}

void report(const char* name, const Figures& ours, const Figures& theirs)
{
    benchpeer::Report(name, 14, ours, theirs);
}

// The rows of the SQLite catalogue, read into the same shape as ours.
long long sqliteRows(sqlite3_stmt* s, std::vector<CourtRow>& out)
{
    out.clear();
    while (sqlite3_step(s) == SQLITE_ROW) {
        CourtRow r;
        r.record = sqlite3_column_int(s, 0);
        r.id = sqlite3_column_int(s, 1);
        r.number = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)),
                                     sqlite3_column_bytes(s, 2))
                       .trimmed();
        r.year = sqlite3_column_int(s, 3);
        r.category = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 4)),
                                       sqlite3_column_bytes(s, 4))
                         .trimmed();
        out.push_back(std::move(r));
    }
    sqlite3_reset(s);
    return (long long)out.size();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const benchpeer::RunOptions options =
        benchpeer::ParseRunOptions("Folder holding DFDATACOURT and JENISCOURT.", "decisions", 20000, "Sample decisions to write (20000).");
    const int repeats = options.repeats;
    auto wanted = [&](const char* name) { return options.wanted(name); };

    QTemporaryDir temp;
    QString folder = options.database;
    if (folder.isEmpty()) {
        folder = temp.path();
        const int count = options.count;
        std::printf("Writing %d sample decisions ...\n", count);
        std::fflush(stdout);
        xbase::Engine engine;
        if (ErrorInfo e = sampledata::WriteCourtTables(
                engine, folder, sampledata::CourtCategories(), count,
                [&](int i) { return sampledata::GenerateCourtDecision(1, i, count); }))
            qFatal("%s", qPrintable(e.text));
    }
    sqlite3* db = benchpeer::OpenPeer(temp.isValid() ? temp.filePath(QStringLiteral("court.sqlite"))
                                                     : QStringLiteral(":memory:"));
    loadSqlite(folder, db);

    ModDefinition& s = md();
    s.codeEngine = code4initVB();
    s.databaseFolder = WithTrailingSeparator(folder);
    docview::TableSession tables(CourtTablesSpec());
    if (!tables.open(s))
        qFatal("cannot open the court tables");
    CourtCatalogue catalogue;
    catalogue.loadAll(s);
    std::printf("%d decisions, %lld bytes of memo file\n", s.recordCount,
                (long long)QFileInfo(JoinPath(folder, QStringLiteral("DFDATACOURT.fpt"))).size());

    // --- opening the catalogue ---------------------------------------------------------------------
    FieldHandle body = d4field(s.mainTable, QStringLiteral("BODYDOKUMEN"));
    if (wanted("court-open")) {
        const Figures oursOpen = Measure(repeats, [&] {
            catalogue.loadAll(s);
            GoToRecord(s.mainTable, catalogue.row(0)->record);
            benchpeer::g_sink = benchpeer::g_sink + ReadMemoBytes(body).size();
            return (long long)catalogue.count();
        });
        sqlite3_stmt* list =
            Prepare(db, "SELECT c.rno, c.id, c.nomorputusan, c.tahunpajak, j.desc FROM court c "
                        "LEFT JOIN jeniscourt j ON j.id = c.idjenispajak "
                        "ORDER BY c.tahunpajak DESC, c.rno");
        sqlite3_stmt* firstBody = Prepare(db, "SELECT body FROM court WHERE rno = ?");
        std::vector<CourtRow> theirRows;
        const Figures theirsOpen = Measure(repeats, [&] {
            const long long n = sqliteRows(list, theirRows);
            sqlite3_bind_int(firstBody, 1, theirRows.front().record);
            sqlite3_step(firstBody);
            const QByteArray b(reinterpret_cast<const char*>(sqlite3_column_text(firstBody, 0)),
                               sqlite3_column_bytes(firstBody, 0));
            sqlite3_reset(firstBody);
            benchpeer::g_sink = benchpeer::g_sink + b.size();
            return n;
        });
        report("court-open", oursOpen, theirsOpen);
        sqlite3_finalize(list);
        sqlite3_finalize(firstBody);
    }

    // --- keyword scans -------------------------------------------------------------------------------
    sqlite3_stmt* scan = Prepare(db, "SELECT c.rno, c.id, c.nomorputusan, c.tahunpajak, j.desc FROM court c "
                                     "LEFT JOIN jeniscourt j ON j.id = c.idjenispajak "
                                     "WHERE c.body LIKE ?1 ORDER BY c.tahunpajak DESC, c.rno");
    sqlite3_stmt* filtered =
        Prepare(db, "SELECT c.rno, c.id, c.nomorputusan, c.tahunpajak, j.desc FROM court c "
                    "LEFT JOIN jeniscourt j ON j.id = c.idjenispajak "
                    "WHERE c.idjenispajak = ?2 AND c.tahunpajak = ?3 AND c.body LIKE ?1 "
                    "ORDER BY c.tahunpajak DESC, c.rno");
    const struct
    {
        const char* name;
        const char* keyword;
        int category;
        int year;
    } scans[] = {{"scan-common", "pemohon banding", 0, 0},
                 {"scan-rare", "kendaraan bermotor", 0, 0},
                 {"scan-absent", "kata yang tidak ada", 0, 0},
                 {"scan-filtered", "pajak masukan", 2, 2009}};
    std::vector<CourtRow> theirRows;
    for (const auto& c : scans) {
        if (!wanted(c.name))
            continue;
        CourtSearchCriteria criteria;
        criteria.keyword = QString::fromLatin1(c.keyword);
        if (c.category) {
            criteria.category = c.category;
            criteria.year = c.year;
        }
        const Figures ours = Measure(repeats, [&] {
            const CourtSearchResult r = RunCourtSearch(s, catalogue, criteria);
            return r.hits;
        });
        sqlite3_stmt* st = c.category ? filtered : scan;
        const QByteArray pattern = QByteArray("%") + c.keyword + "%";
        sqlite3_bind_text(st, 1, pattern.constData(), int(pattern.size()), SQLITE_TRANSIENT);
        if (c.category) {
            sqlite3_bind_int(st, 2, c.category);
            sqlite3_bind_int(st, 3, c.year);
        }
        const Figures theirs = Measure(repeats, [&] { return sqliteRows(st, theirRows); });
        report(c.name, ours, theirs);
    }
    sqlite3_finalize(scan);
    sqlite3_finalize(filtered);
    sqlite3_close(db);
    tables.close();
    code4initUndo(s.codeEngine);
    return 0;
}
