// vestara-bench-news: the news library's figures beside SQLite, in the same run.
//
//   vestara-bench-news [--database DIR] [--clippings N] [--repeats N] [--only NAME]
//
// Without --database the news table of N sample clippings (30,000) is written to a temporary
// folder. The same rows (record number, date, source, title and body as stored) go into an SQLite
// table with an index on the date. Connections and statements are made before the clock starts;
// each measurement runs the same work on both sides.
//   news-open      the catalogue as the window opens it: every clipping's record number, newest
//                  first (ties in record order), then the first row's cells and body read
//   range          the record numbers of one year's clippings (a date-only search)
//   scan-common    a keyword found in most bodies, over every clipping
//   scan-rare      a keyword found in a few bodies in a hundred
//   scan-absent    a keyword found nowhere
// Printed per measurement: our median milliseconds, SQLite's, the ratio (ours / SQLite), the rows.
#include "common/files.h"
#include "common/state.h"
#include "common/tablecalls.h"
#include "docview/featuretables.h"
#include "libraries/newscatalogue.h"
#include "libraries/newssearch.h"
#include "sampledb/newslearning.h"
#include "sqlitepeer.h"
#include "xbase/engine.h"

#include <QCoreApplication>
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

// Copies DFBERITA into SQLite; dates as CCYYMMDD text, the bodies bytes for bytes.
void loadSqlite(const QString& databaseFolder, sqlite3* db)
{
    benchpeer::Exec(db, "CREATE TABLE news(rno INTEGER PRIMARY KEY, tgl TEXT, judul TEXT, sumber TEXT, body TEXT);"
                        "CREATE INDEX news_date ON news(tgl DESC, rno);");
    benchpeer::Exec(db, "BEGIN");
    EngineHandle e = code4initVB();
    benchpeer::CopyTable(e, databaseFolder, "DFBERITA", db, "INSERT INTO news VALUES(?,?,?,?,?)",
                         {{Kind::RecordNumber},
                          {Kind::Text, "TGL"},
                          {Kind::Text, "JUDULBERITA"},
                          {Kind::Text, "SUMBERBERITA"},
                          {Kind::Memo, "BODYDOKUMEN"}});
    code4initUndo(e);
    benchpeer::Exec(db, "COMMIT");
    benchpeer::Exec(db, "ANALYZE");
}

void report(const char* name, const Figures& ours, const Figures& theirs)
{
    benchpeer::Report(name, 12, ours, theirs);
}

// Record numbers of a statement's rows (column 0).
long long sqliteRecords(sqlite3_stmt* s, std::vector<std::int32_t>& out)
{
    out.clear();
    while (sqlite3_step(s) == SQLITE_ROW)
        out.push_back(sqlite3_column_int(s, 0));
    sqlite3_reset(s);
    return (long long)out.size();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const benchpeer::RunOptions options =
        benchpeer::ParseRunOptions("Folder holding DFBERITA.", "clippings", 30000, "Sample clippings to write (30000).");
    const int repeats = options.repeats;
    auto wanted = [&](const char* name) { return options.wanted(name); };

    QTemporaryDir temp;
    QString folder = options.database;
    if (folder.isEmpty()) {
        folder = temp.path();
        const int count = options.count;
        std::printf("Writing %d sample clippings ...\n", count);
        std::fflush(stdout);
        xbase::Engine engine;
        if (ErrorInfo e = sampledata::WriteNewsTable(
                engine, folder, count, [&](int i) { return sampledata::GenerateNewsClipping(1, i, count); }))
            qFatal("%s", qPrintable(e.text));
    }
    sqlite3* db = benchpeer::OpenPeer(temp.isValid() ? temp.filePath(QStringLiteral("news.sqlite"))
                                                     : QStringLiteral(":memory:"));
    loadSqlite(folder, db);

    ModDefinition& s = md();
    s.codeEngine = code4initVB();
    s.databaseFolder = WithTrailingSeparator(folder);
    docview::TableSession tables(NewsTablesSpec());
    if (!tables.open(s) || !BuildNewsList(s))
        qFatal("cannot open DFBERITA");
    const NewsRowReader reader(tables.extraTable(kNewsCursor));
    const std::optional<NewsDateRange> range = LoadNewsDateRange(s);
    if (!range || !range->earliest.isValid())
        qFatal("no dated clipping");
    std::printf("%d clippings from %s to %s\n", s.recordCount, qPrintable(NewsDateText(range->earliest)),
                qPrintable(NewsDateText(range->latest)));

    std::vector<std::int32_t> theirs;
    if (wanted("news-open")) {
        NewsRowReader fresh(tables.extraTable(kNewsCursor));
        const Figures oursOpen = Measure(repeats, [&] {
            BuildNewsList(s);
            fresh.forget();
            const std::optional<NewsRow> first = fresh.row(s.recordList.front());
            benchpeer::g_sink = benchpeer::g_sink + first->title.size() + fresh.body(first->record).size();
            return (long long)s.recordCount;
        });
        sqlite3_stmt* list = Prepare(db, "SELECT rno FROM news ORDER BY tgl DESC, rno");
        sqlite3_stmt* first = Prepare(db, "SELECT tgl, sumber, judul, body FROM news WHERE rno = ?");
        const Figures theirsOpen = Measure(repeats, [&] {
            const long long n = sqliteRecords(list, theirs);
            sqlite3_bind_int(first, 1, theirs.front());
            sqlite3_step(first);
            benchpeer::g_sink = benchpeer::g_sink + sqlite3_column_bytes(first, 2) + sqlite3_column_bytes(first, 3);
            sqlite3_reset(first);
            return n;
        });
        report("news-open", oursOpen, theirsOpen);
        sqlite3_finalize(list);
        sqlite3_finalize(first);
    }

    const QDate yearStart(range->latest.year() - 1, 1, 1);
    const QDate yearEnd(range->latest.year() - 1, 12, 31);
    if (wanted("range")) {
        const Figures ours = Measure(repeats, [&] {
            RunNewsSearch(s, {yearStart, yearEnd, QString(), false});
            return (long long)s.recordCount;
        });
        sqlite3_stmt* st = Prepare(db, "SELECT rno FROM news WHERE tgl >= ?1 AND tgl <= ?2 ORDER BY rno");
        const QByteArray from = yearStart.toString(QStringLiteral("yyyyMMdd")).toLatin1();
        const QByteArray to = yearEnd.toString(QStringLiteral("yyyyMMdd")).toLatin1();
        sqlite3_bind_text(st, 1, from.constData(), int(from.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, to.constData(), int(to.size()), SQLITE_TRANSIENT);
        report("range", ours, Measure(repeats, [&] { return sqliteRecords(st, theirs); }));
        sqlite3_finalize(st);
    }

    sqlite3_stmt* scan = Prepare(db, "SELECT rno FROM news WHERE body LIKE ?1 ORDER BY rno");
    const struct
    {
        const char* name;
        const char* keyword;
    } scans[] = {{"scan-common", "wajib pajak"},
                 {"scan-rare", "evaluasi cukai rokok"},
                 {"scan-absent", "kata yang tidak ada"}};
    for (const auto& c : scans) {
        if (!wanted(c.name))
            continue;
        const NewsSearchCriteria criteria{range->earliest, range->latest, QString::fromLatin1(c.keyword),
                                          false};
        const Figures ours = Measure(repeats, [&] {
            const NewsSearchResult r = RunNewsSearch(s, criteria);
            return (long long)r.hits;
        });
        const QByteArray pattern = QByteArray("%") + c.keyword + "%";
        sqlite3_bind_text(scan, 1, pattern.constData(), int(pattern.size()), SQLITE_TRANSIENT);
        report(c.name, ours, Measure(repeats, [&] { return sqliteRecords(scan, theirs); }));
    }
    sqlite3_finalize(scan);
    sqlite3_close(db);
    tables.close();
    code4initUndo(s.codeEngine);
    return 0;
}
