// vestara-bench: our table engine beside SQLite on the same sample data.
//
//   vestara-bench [--database DIR] [--regulations N] [--seed S] [--filter TEXT] [--repeats N]
//
// Without --database a sample database of N regulations (50,000) is built in a temporary folder.
// The same tables are loaded into an SQLite file (with indexes on ID and TGL), then every
// registered measurement runs on both, and one line per measurement is printed:
//   name, our milliseconds, SQLite's milliseconds, ratio (ours / SQLite).
#include "common/files.h"
#include "common/tablecalls.h"
#include "measurement.h"
#include "sampledb/sampledata.h"
#include "xbase/engine.h"
#include "xbase/field.h"
#include "xbase/table.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

namespace bench {

// A function-local static, created on first use. Registrations from other translation units can
// therefore reach it regardless of static initialisation order.
Registry& Registry::instance()
{
    static Registry r;
    return r;
}

// Calls every registered factory in registration order. Each call returns fresh Measurement
// objects, and with them fresh shared State.
std::vector<Measurement> Registry::measurements() const
{
    std::vector<Measurement> out;
    for (const auto& f : m_factories)
        out.push_back(f());
    return out;
}

// Runs one or more semicolon-separated statements and aborts with SQLite's message, or "?" if
// there is none.
void exec(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK)
        qFatal("%s: %s", sql, message ? message : "?");
}

} // namespace bench

namespace {

using namespace common;

// Loads DFRULE and LISTJENIS into SQLite; the row id is our record number. The memo texts go to a
// table of their own keyed by the same row id, as a schema for this data would keep them (and as
// the table and its memo file keep them apart), so that a scan of the catalogue columns does not
// read the texts.
void loadSqlite(bench::BenchContext& c)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(c.sqlitePath.toUtf8().constData(), &db) != SQLITE_OK)
        qFatal("cannot create %s", qPrintable(c.sqlitePath));
    // Journaling and syncing are turned off only for this one-time load of a scratch copy.
    bench::exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;");
    bench::exec(
        db, "CREATE TABLE listjenis(idjenis INTEGER PRIMARY KEY, desc TEXT, dokpajak INT, dokbc INT, "
            "doktambah INT);"
            "CREATE TABLE dfrule(rno INTEGER PRIMARY KEY, id INT, nomordokumen TEXT, tgl TEXT, tahun INT, "
            "nomor INT, idjenis INT, perihalshow TEXT, regstatus INT, lamp TEXT, statuslamp INT, "
            "dokpajak INT, dokbc INT, doktambah INT, kup INT, pph INT, ppn INT, pbb INT, bphtb INT, bm INT, "
            "lainnya INT);"
            "CREATE TABLE dfrule_memo(rno INTEGER PRIMARY KEY, history TEXT, statuslist TEXT, linklist TEXT, "
            "hyperlink TEXT, perihaldokumen TEXT, bodydokumen TEXT);");
    // All inserts share one transaction, so they are committed together at COMMIT.
    bench::exec(db, "BEGIN");
    EngineHandle e = c.engine;
    {
        TableHandle t = d4open(e, c.databaseFolder + QStringLiteral("LISTJENIS"));
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO listjenis VALUES(?,?,?,?,?)", -1, &ins, nullptr);
        // d4top and d4skip return 0 while a record is current, so the loop visits each record
        // once.
        for (int rc = d4top(t); rc == 0; rc = d4skip(t, 1)) {
            sqlite3_bind_int(ins, 1, f4long(d4field(t, QStringLiteral("IDJENIS"))));
            const QByteArray desc = ReadFieldText(d4field(t, QStringLiteral("DESC"))).trimmed().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the text, since desc goes out of scope at the end
            // of each iteration.
            sqlite3_bind_text(ins, 2, desc.constData(), int(desc.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(ins, 3, f4long(d4field(t, QStringLiteral("DOKPAJAK"))));
            sqlite3_bind_int(ins, 4, f4long(d4field(t, QStringLiteral("DOKBC"))));
            sqlite3_bind_int(ins, 5, f4long(d4field(t, QStringLiteral("DOKTAMBAH"))));
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        d4close(t);
    }
    {
        TableHandle t = d4open(e, c.databaseFolder + QStringLiteral("DFRULE"));
        // The order of these three arrays must match the INSERT's column list: rno plus 16 numeric
        // plus 4 text columns fill exactly the 21 placeholders.
        const char* numeric[] = {"ID",       "TAHUN", "NOMOR",     "IDJENIS", "REGSTATUS", "STATUSLAMP",
                                 "DOKPAJAK", "DOKBC", "DOKTAMBAH", "KUP",     "PPH",       "PPN",
                                 "PBB",      "BPHTB", "BM",        "LAINNYA"};
        const char* texts[] = {"NOMORDOKUMEN", "TGL", "PERIHALSHOW", "LAMP"};
        // These follow dfrule_memo's column order after rno: 6 memos plus rno fill the 7
        // placeholders.
        const char* memos[] = {"HISTORY",   "STATUSLIST",     "LINKLIST",
                               "HYPERLINK", "PERIHALDOKUMEN", "BODYDOKUMEN"};
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(
            db,
            "INSERT INTO dfrule(rno, id, tahun, nomor, idjenis, regstatus, statuslamp, dokpajak, dokbc, "
            "doktambah, kup, pph, ppn, pbb, bphtb, bm, lainnya, nomordokumen, tgl, perihalshow, lamp) "
            "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
            -1, &ins, nullptr);
        sqlite3_stmt* insMemo = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO dfrule_memo VALUES(?,?,?,?,?,?,?)", -1, &insMemo, nullptr);
        // Field handles are looked up once, outside the row loop.
        std::vector<FieldHandle> nf, tf, mf;
        for (const char* n : numeric)
            nf.push_back(d4field(t, QString::fromLatin1(n)));
        for (const char* n : texts)
            tf.push_back(d4field(t, QString::fromLatin1(n)));
        for (const char* n : memos)
            mf.push_back(d4field(t, QString::fromLatin1(n)));
        for (int rc = d4top(t); rc == 0; rc = d4skip(t, 1)) {
            int col = 1;
            // The row id is our record number, so SQLite's rno and our record numbers agree in
            // every checksum.
            sqlite3_bind_int(ins, col++, d4recNoLow(t));
            for (FieldHandle f : nf)
                sqlite3_bind_int(ins, col++, f4long(f));
            for (FieldHandle f : tf) {
                const QByteArray v = ReadFieldText(f).trimmed().toUtf8();
                sqlite3_bind_text(ins, col++, v.constData(), int(v.size()), SQLITE_TRANSIENT);
            }
            sqlite3_step(ins);
            sqlite3_reset(ins);
            col = 1;
            sqlite3_bind_int(insMemo, col++, d4recNoLow(t));
            for (FieldHandle f : mf) {
                // Memo texts are copied untrimmed, unlike the text fields above.
                const QByteArray v = ReadMemoText(f).toUtf8();
                sqlite3_bind_text(insMemo, col++, v.constData(), int(v.size()), SQLITE_TRANSIENT);
            }
            sqlite3_step(insMemo);
            sqlite3_reset(insMemo);
            // nf[0] is ID, the first name in the numeric list.
            const std::int32_t id = f4long(nf[0]);
            c.maxId = std::max(c.maxId, id);
            ++c.regulationCount;
        }
        sqlite3_finalize(ins);
        sqlite3_finalize(insMemo);
        d4close(t);
    }
    bench::exec(db, "COMMIT");
    // The indexes are built after the commit, in one pass over the loaded rows, and ANALYZE then
    // gathers the statistics SQLite's planner uses.
    bench::exec(db, "CREATE UNIQUE INDEX dfrule_id ON dfrule(id); CREATE INDEX dfrule_tgl ON dfrule(tgl); "
                    "ANALYZE;");
    sqlite3_close(db);
}

// prepare and finish run outside the timing. Only run is timed, and only the fastest of the
// repeats is kept. The checksum returned is the one from the last run.
double timeSide(bench::BenchContext& c, const bench::Side& side, int repeats, std::int64_t& checksum)
{
    if (side.prepare)
        side.prepare(c);
    double best = 1e300;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer t;
        t.start();
        checksum = side.run(c);
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    if (side.finish)
        side.finish(c);
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times the table engine beside SQLite."));
    parser.addHelpOption();
    const QCommandLineOption databaseOpt(QStringLiteral("database"),
                                         QStringLiteral("Existing database folder."), QStringLiteral("DIR"));
    const QCommandLineOption countOpt(QStringLiteral("regulations"),
                                      QStringLiteral("Regulations to generate (50000)."), QStringLiteral("N"),
                                      QStringLiteral("50000"));
    const QCommandLineOption seedOpt(QStringLiteral("seed"), QStringLiteral("Seed (1)."), QStringLiteral("S"),
                                     QStringLiteral("1"));
    const QCommandLineOption filterOpt(QStringLiteral("filter"),
                                       QStringLiteral("Run the measurements whose name "
                                                      "contains TEXT."),
                                       QStringLiteral("TEXT"));
    const QCommandLineOption repeatsOpt(QStringLiteral("repeats"),
                                        QStringLiteral("Runs per side (best is kept)."), QStringLiteral("N"));
    const QCommandLineOption oursOnlyOpt(QStringLiteral("ours-only"),
                                         QStringLiteral("Skip SQLite (for profiling our side alone)."));
    const QCommandLineOption sqliteOpt(
        QStringLiteral("sqlite"),
        QStringLiteral("Where to write the SQLite copy (kept; default: a temporary file)."),
        QStringLiteral("FILE"));
    parser.addOptions({databaseOpt, countOpt, seedOpt, filterOpt, repeatsOpt, oursOnlyOpt, sqliteOpt});
    parser.process(app);

    QTemporaryDir scratch;
    bench::BenchContext c;
    QElapsedTimer clock;
    // A given folder is used as it is; otherwise a sample database is built under the temporary
    // folder. WithTrailingSeparator lets table names be appended directly to the folder.
    if (parser.isSet(databaseOpt)) {
        c.databaseFolder = WithTrailingSeparator(parser.value(databaseOpt));
    } else {
        sampledata::Options o;
        o.regulations = parser.value(countOpt).toInt();
        o.seed = parser.value(seedOpt).toULongLong();
        c.databaseFolder = WithTrailingSeparator(scratch.filePath(QStringLiteral("settings/Table")));
        std::printf("building %d regulations in %s ...\n", o.regulations, qPrintable(c.databaseFolder));
        clock.start();
        // The returned error converts to true only on failure, and its text is printed before
        // aborting.
        if (const auto e = sampledata::BuildSampleDatabase(scratch.filePath(QStringLiteral("settings")),
                                                           c.databaseFolder, o))
            qFatal("%s", qPrintable(e.text));
        std::printf("  built in %.1f s\n", double(clock.elapsed()) / 1000.0);
    }
    // The engine lives until main returns, and every measurement reaches it through c.engine.
    xbase::Engine engine;
    c.engine = &engine;
    c.sqlitePath =
        parser.isSet(sqliteOpt) ? parser.value(sqliteOpt) : scratch.filePath(QStringLiteral("bench.sqlite"));
    // An old copy is removed first, so the CREATE TABLE statements in loadSqlite start on an empty
    // file even when a kept --sqlite file exists.
    QFile::remove(c.sqlitePath);
    const bool oursOnly = parser.isSet(oursOnlyOpt);
    // Without SQLite, loadSqlite does not run, so the ID range and row count it would have
    // gathered are computed here by a walk of DFRULE.
    if (oursOnly) {
        // The measurements still need the table's size.
        TableHandle t = d4open(c.engine, c.databaseFolder + QStringLiteral("DFRULE"));
        if (!t)
            qFatal("cannot open DFRULE in %s", qPrintable(c.databaseFolder));
        FieldHandle id = d4field(t, QStringLiteral("ID"));
        for (int rc = d4top(t); rc == 0; rc = d4skip(t, 1)) {
            c.maxId = std::max(c.maxId, f4long(id));
            ++c.regulationCount;
        }
        d4close(t);
    } else {
        clock.start();
        loadSqlite(c);
        std::printf("  %d regulations loaded into SQLite in %.1f s\n\n", c.regulationCount,
                    double(clock.elapsed()) / 1000.0);
    }

    std::printf("%-44s %12s %12s %8s\n", "measurement", "ours ms", "sqlite ms", "ratio");
    const QString filter = parser.value(filterOpt);
    bool allAgree = true;
    // Every measurement is built, including the ones the filter then skips. The filter is a
    // case-insensitive substring match on the name.
    for (const bench::Measurement& m : bench::Registry::instance().measurements()) {
        if (!filter.isEmpty() && !QString::fromStdString(m.name).contains(filter, Qt::CaseInsensitive))
            continue;
        // A --repeats value overrides the measurement's own count; text that is not a number gives
        // 0 and is raised to 1.
        const int repeats =
            parser.isSet(repeatsOpt) ? std::max(1, parser.value(repeatsOpt).toInt()) : m.repeats;
        std::int64_t oursSum = 0, sqliteSum = 0;
        const double ours = timeSide(c, m.ours, repeats, oursSum);
        // In ours-only mode SQLite's time is printed as 0, and the ratio is printed as 0 as well.
        const double lite = oursOnly ? 0.0 : timeSide(c, m.sqlite, repeats, sqliteSum);
        // The two sides agree when their checksums are equal; in ours-only mode every measurement
        // counts as agreeing.
        const bool agree = oursOnly || oursSum == sqliteSum;
        allAgree = allAgree && agree;
        std::printf("%-44s %12.2f %12.2f %8.2f%s\n", m.name.c_str(), ours, lite, lite > 0 ? ours / lite : 0.0,
                    agree ? "" : "   (results differ)");
        std::fflush(stdout);
    }
    // The exit code is 1 if any measurement's checksums differed, and 0 otherwise.
    return allAgree ? 0 : 1;
}
