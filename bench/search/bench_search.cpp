// vestara-bench-search: the regulation search (word indexes LISTISI, the filter as the relation's
// query, newest first) beside SQLite FTS5 doing the same on the same text, in the same run.
//
//   vestara-bench-search [--database DIR] [--regulations N] [--seed S] [--repeats N]
//                        [--words "a b c"] [--phrase "a b"]
//
// Without --database a sample database of N regulations (50,000) is built in a temporary folder.
// The text a reader sees of every body goes into an FTS5 table; the catalogue columns the search
// needs (record number, ID, date, family flag) into an ordinary table. Printed per search: our
// milliseconds, SQLite's, the ratio (ours / SQLite) and both hit counts.
#include "common/files.h"
#include "common/state.h"
#include "common/tablecalls.h"
#include "common/yield.h"
#include "regulations/family.h"
#include "richtext/rtf.h"
#include "sampledb/sampledata.h"
#include "search/criteria.h"
#include "search/keywords.h"
#include "search/phrasestore.h"
#include "xbase/table.h"
#include "search/searchrun.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>

using namespace common;

namespace {

void exec(sqlite3* db, const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK)
        qFatal("%s: %s", sql, message ? message : "?");
}

// Loads the catalogue columns and the bodies' plain text (rowid = our record number).
void loadSqlite(const QString& databaseFolder, const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        qFatal("cannot create %s", qPrintable(path));
    exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;");
    exec(db, "CREATE TABLE dfrule(rno INTEGER PRIMARY KEY, id INT, tgl TEXT, dokpajak INT);"
             "CREATE VIRTUAL TABLE body USING fts5(text);");
    exec(db, "BEGIN");
    EngineHandle e = code4initVB();
    TableHandle t = d4open(e, databaseFolder + QStringLiteral("DFRULE"));
    if (!t)
        qFatal("cannot open DFRULE in %s", qPrintable(databaseFolder));
    FieldHandle id = d4field(t, QStringLiteral("ID"));
    FieldHandle tgl = d4field(t, QStringLiteral("TGL"));
    FieldHandle pajak = d4field(t, QStringLiteral("DOKPAJAK"));
    FieldHandle text = d4field(t, QStringLiteral("BODYDOKUMEN"));
    sqlite3_stmt* row = nullptr;
    sqlite3_stmt* doc = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO dfrule VALUES(?,?,?,?)", -1, &row, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO body(rowid, text) VALUES(?,?)", -1, &doc, nullptr);
    for (int rc = d4top(t); rc == 0; rc = d4skip(t, 1)) {
        const int rno = d4recNoLow(t);
        sqlite3_bind_int(row, 1, rno);
        sqlite3_bind_int(row, 2, f4long(id));
        const QByteArray date = ReadFieldText(tgl).toLatin1();
        sqlite3_bind_text(row, 3, date.constData(), int(date.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(row, 4, f4long(pajak));
        sqlite3_step(row);
        sqlite3_reset(row);
        const QByteArray plain = richtext::plainTextFromRtf(ReadMemoBytes(text)).toUtf8();
        sqlite3_bind_int(doc, 1, rno);
        sqlite3_bind_text(doc, 2, plain.constData(), int(plain.size()), SQLITE_TRANSIENT);
        sqlite3_step(doc);
        sqlite3_reset(doc);
    }
    sqlite3_finalize(row);
    sqlite3_finalize(doc);
    code4initUndo(e);
    exec(db, "COMMIT");
    exec(db, "CREATE INDEX dfrule_tgl ON dfrule(tgl); INSERT INTO body(body) VALUES('optimize'); ANALYZE;");
    sqlite3_close(db);
}

// The regulation window's state for the tax family: DFRULE with LISTJENIS joined.
void openTaxFamily(const QString& databaseFolder)
{
    ModDefinition& s = md();
    s.codeEngine = code4initVB();
    s.databaseFolder = databaseFolder;
    s.documentFamily = QStringLiteral("DOKPAJAK");
    s.mainTable = d4open(s.codeEngine, databaseFolder + QStringLiteral("DFRULE"));
    s.lookupTable = d4open(s.codeEngine, databaseFolder + QStringLiteral("LISTJENIS"));
    if (!s.mainTable || !s.lookupTable)
        qFatal("cannot open the regulation tables");
    s.mainRelation = relate4init(s.mainTable);
    relate4createSlave(s.mainRelation, s.lookupTable, QStringLiteral("IDJENIS"),
                       d4tag(s.lookupTable, QStringLiteral("IDJNS_TG")));
    s.regulationIdField = d4field(s.mainTable, QStringLiteral("ID"));
    relate4querySet(s.mainRelation, regulations::FamilyFilter(s.documentFamily));
}

std::vector<std::int32_t> ours(const QString& keyword, search::KeywordMethod method, bool reopenIndex = false)
{
    if (reopenIndex)
        search::CloseWordIndexes(md());
    search::SearchRequest r;
    r.filter = QStringLiteral("DOKPAJAK = 1 ");
    r.keyword = keyword;
    r.method = method;
    search::SearchResult result = search::RunRegulationSearch(md(), r);
    search::ResetBaseQuery(md());
    return result.records;
}

QString ftsQuery(const QStringList& words, bool phrase)
{
    if (phrase)
        return QLatin1Char('"') + words.join(QLatin1Char(' ')) + QLatin1Char('"');
    return words.join(QStringLiteral(" AND "));
}

// The tax family's hits of an FTS5 match, newest first, as our search lists them.
sqlite3_stmt* prepareFts(sqlite3* db)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT d.rno FROM body JOIN dfrule d ON d.rno = body.rowid "
                           "WHERE body MATCH ?1 AND d.dokpajak = 1 ORDER BY d.tgl DESC, d.rno",
                           -1, &stmt, nullptr) != SQLITE_OK)
        qFatal("%s", sqlite3_errmsg(db));
    return stmt;
}

std::vector<std::int32_t> runFts(sqlite3_stmt* stmt, const QString& match)
{
    const QByteArray m = match.toUtf8();
    sqlite3_bind_text(stmt, 1, m.constData(), int(m.size()), SQLITE_TRANSIENT);
    std::vector<std::int32_t> out;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        out.push_back(sqlite3_column_int(stmt, 0));
    sqlite3_reset(stmt);
    return out;
}

// The peer of our search that opens and closes the word index itself: a connection opened,
// its statement prepared, run, finalized and the connection closed, every time.
std::vector<std::int32_t> viaFtsOpenedEachTime(const QString& sqlitePath, const QString& match)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(sqlitePath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        qFatal("%s", sqlite3_errmsg(db));
    sqlite3_stmt* stmt = prepareFts(db);
    std::vector<std::int32_t> out = runFts(stmt, match);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

// The best of at least `repeats` runs. A search of a millisecond or less runs on until a quarter
// of a second has been spent, so that its best is not down to chance; the same rule for both
// sides.
template <class F> double best(int repeats, F&& work, std::vector<std::int32_t>& result)
{
    double ms = 1e300;
    QElapsedTimer spent;
    spent.start();
    for (int i = 0; i < repeats || (spent.elapsed() < 250 && i < 100000); ++i) {
        QElapsedTimer t;
        t.start();
        result = work();
        ms = std::min(ms, double(t.nsecsElapsed()) / 1e6);
    }
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times the regulation search beside SQLite FTS5."));
    parser.addHelpOption();
    const QCommandLineOption databaseOpt(QStringLiteral("database"),
                                         QStringLiteral("Existing database folder."), QStringLiteral("DIR"));
    const QCommandLineOption countOpt(QStringLiteral("regulations"), QStringLiteral("Regulations (50000)."),
                                      QStringLiteral("N"), QStringLiteral("50000"));
    const QCommandLineOption seedOpt(QStringLiteral("seed"), QStringLiteral("Seed (1)."), QStringLiteral("S"),
                                     QStringLiteral("1"));
    const QCommandLineOption repeatsOpt(QStringLiteral("repeats"),
                                        QStringLiteral("Runs per side at least, best kept (7); quick searches run on for 0.25 s."), QStringLiteral("N"),
                                        QStringLiteral("7"));
    const QCommandLineOption wordsOpt(QStringLiteral("words"),
                                      QStringLiteral("The three words of the Dan search."),
                                      QStringLiteral("TEXT"), QStringLiteral("keberatan surat pemeriksaan"));
    const QCommandLineOption phraseOpt(QStringLiteral("phrase"),
                                       QStringLiteral("The phrase of the Kalimat search."),
                                       QStringLiteral("TEXT"), QStringLiteral("pajak penghasilan"));
    parser.addOptions({databaseOpt, countOpt, seedOpt, repeatsOpt, wordsOpt, phraseOpt});
    parser.process(app);

    QTemporaryDir scratch;
    QString database;
    QElapsedTimer clock;
    if (parser.isSet(databaseOpt)) {
        database = WithTrailingSeparator(parser.value(databaseOpt));
    } else {
        database = WithTrailingSeparator(scratch.filePath(QStringLiteral("database")));
        sampledata::Options o;
        o.regulations = parser.value(countOpt).toInt();
        o.seed = parser.value(seedOpt).toULongLong();
        clock.start();
        if (ErrorInfo e =
                sampledata::BuildSampleDatabase(scratch.filePath(QStringLiteral("settings")), database, o))
            qFatal("%s", qPrintable(e.text));
        std::printf("sample database of %d regulations built in %.1f s\n", o.regulations,
                    clock.elapsed() / 1000.0);
    }
    const QString sqlitePath = scratch.filePath(QStringLiteral("fts.sqlite"));
    clock.restart();
    loadSqlite(database, sqlitePath);
    std::printf("SQLite with FTS5 loaded in %.1f s\n", clock.elapsed() / 1000.0);

    sqlite3* db = nullptr;
    sqlite3_open_v2(sqlitePath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    exec(db, "PRAGMA mmap_size=1073741824; PRAGMA cache_size=-65536; PRAGMA locking_mode=EXCLUSIVE;");
    sqlite3_stmt* const fts = prepareFts(db); // prepared once, before anything is timed
    openTaxFamily(database);
    // Our word-position store is built, like SQLite's FTS5 table, before anything is timed; its
    // first open (checksum included) is timed on its own line, as SQLite's connection open is.
    const QString dfrule = md().mainTable->path();
    clock.restart();
    QString storeError;
    if (!search::PhraseStore::build(dfrule, QStringLiteral("BODYDOKUMEN"), &storeError))
        qFatal("word-position store: %s", qPrintable(storeError));
    std::printf("word-position store built in %.1f s (%.1f MB)\n", clock.elapsed() / 1000.0,
                double(QFileInfo(search::PhraseStore::pathFor(dfrule, QStringLiteral("BODYDOKUMEN"))).size()) / 1e6);
    {
        QElapsedTimer first;
        first.start();
        search::RequestPhraseStore(dfrule, QStringLiteral("BODYDOKUMEN"));
        search::WaitForPhraseStores();
        const bool opened = search::UsablePhraseStore(dfrule, QStringLiteral("BODYDOKUMEN")) != nullptr;
        const double storeMs = double(first.nsecsElapsed()) / 1e6;
        first.restart();
        sqlite3* cold = nullptr;
        sqlite3_open_v2(sqlitePath.toUtf8().constData(), &cold, SQLITE_OPEN_READONLY, nullptr);
        std::vector<std::int32_t> none;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(cold, "SELECT count(*) FROM body WHERE body MATCH 'pajak'", -1, &st, nullptr);
        sqlite3_step(st);
        sqlite3_finalize(st);
        sqlite3_close(cold);
        const double sqliteMs = double(first.nsecsElapsed()) / 1e6;
        std::printf("first open: our store %.2f ms%s, SQLite connection and first FTS5 query %.2f ms\n", storeMs,
                    opened ? "" : " (refused)", sqliteMs);
    }
    SetYieldInterval(1000000); // no event loop here; the yield costs only its clock read

    const int repeats = std::max(1, parser.value(repeatsOpt).toInt());
    const QStringList words = parser.value(wordsOpt).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QStringList phrase = parser.value(phraseOpt).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    struct Row
    {
        const char* name;
        QString keyword;
        search::KeywordMethod method;
        QString match;
        bool reopenIndex;
    };
    // The word index stays open in the engine between the searches of one regulation window; the
    // second row pays for opening and closing it on every search, on both sides (SQLite opens its
    // connection and prepares its statement inside the timing there).
    const Row rows[] = {
        {"three words, Dan (all words)", words.join(QLatin1Char(' ')), search::KeywordMethod::All,
         ftsQuery(words, false), false},
        {"  the same, index opened each time", words.join(QLatin1Char(' ')), search::KeywordMethod::All,
         ftsQuery(words, false), true},
        {"phrase, Kalimat", phrase.join(QLatin1Char(' ')), search::KeywordMethod::Phrase,
         ftsQuery(phrase, true), false},
    };
    std::printf("%-36s %10s %10s %7s %8s %8s\n", "search (tax family, newest first)", "ours ms", "FTS5 ms",
                "ratio", "ours", "FTS5");
    for (const Row& r : rows) {
        std::vector<std::int32_t> a, b;
        const double oursMs = best(
            repeats, [&] { return ours(r.keyword, r.method, r.reopenIndex); }, a);
        const double ftsMs = best(
            repeats,
            [&] { return r.reopenIndex ? viaFtsOpenedEachTime(sqlitePath, r.match) : runFts(fts, r.match); },
            b);
        std::printf("%-36s %10.2f %10.2f %7.2f %8zu %8zu%s\n", r.name, oursMs, ftsMs, oursMs / ftsMs,
                    a.size(), b.size(), a == b ? "" : "  (lists differ)");
    }
    sqlite3_finalize(fts);
    sqlite3_close(db);
    code4initUndo(md().codeEngine);
    return 0;
}
