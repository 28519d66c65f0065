// The catalogue of a regulation family and the seek by ID, through our engine and through SQLite.
#include "common/state.h"
#include "common/tablecalls.h"
#include "common/yield.h"
#include "docview/recordlists.h"
#include "measurement.h"
#include "xbase/engine.h"
#include "xbase/relation.h"

#include <QString>
#include <algorithm>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace {

using namespace common;

// 1000000007 is prime. With sums kept below it, sum * 31 + a 32-bit value always fits in 64 bits.
constexpr std::int64_t kMod = 1000000007;

// A checksum of a list in order: equal lists give equal sums, other orders almost never.
std::int64_t orderedSum(const std::vector<std::int32_t>& list)
{
    // Starting from the length makes lists of different lengths differ even when their elements
    // are equal. For example, {5} gives (1 * 31 + 5) % kMod = 36.
    std::int64_t sum = std::int64_t(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        sum = (sum * 31 + list[i]) % kMod;
    return sum;
}

sqlite3* openSqlite(const bench::BenchContext& c)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(c.sqlitePath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(c.sqlitePath));
    // Both sides read through memory maps and keep a generous cache, as a tuned program would.
    // A single-user program keeps its lock instead of taking one per statement.
    bench::exec(db, "PRAGMA mmap_size=1073741824; PRAGMA cache_size=-65536; PRAGMA locking_mode=EXCLUSIVE;");
    return db;
}

sqlite3_stmt* prepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* s = nullptr;
    // A length of -1 makes SQLite read the SQL up to its terminating NUL. Failure aborts with
    // SQLite's message, so callers never receive a null statement.
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
        qFatal("%s: %s", sql, sqlite3_errmsg(db));
    return s;
}

// Opening a family's catalogue as the regulation opener does it: query the family, count, list the
// record numbers newest first, join the document types and show the first row. The tables (our
// side) and the connection (SQLite's) are already open, as the running program keeps them; each
// side builds its query inside the timing (our relation and query, SQLite's prepared statements).
// With `coldOpen` the tables and the connection are opened and closed inside the timing too.
struct CatalogueTables
{
    // Handle of DFRULE; null while closed.
    TableHandle rules = nullptr;
    // Handle of LISTJENIS; null while closed.
    TableHandle kinds = nullptr;
};

// databaseFolder ends in a separator (main ensures this), so the table names can be appended to it
// directly. Failing to open either table aborts the program.
CatalogueTables openCatalogueTables(bench::BenchContext& c)
{
    CatalogueTables t;
    t.rules = d4open(c.engine, c.databaseFolder + QStringLiteral("DFRULE"));
    t.kinds = d4open(c.engine, c.databaseFolder + QStringLiteral("LISTJENIS"));
    if (!t.rules || !t.kinds)
        qFatal("cannot open the tables in %s", qPrintable(c.databaseFolder));
    return t;
}

// Closes LISTJENIS and then DFRULE, and resets both handles to null so that a closed handle cannot
// be used again through this struct.
void closeCatalogueTables(CatalogueTables& t)
{
    d4close(t.kinds);
    d4close(t.rules);
    t = {};
}

// Our side of the catalogue open. It builds a relation on DFRULE and, when a family is given,
// queries family=1 (for example "DOKPAJAK=1"). It counts the matches and sorts newest first. From
// the top record it reads TGL and TAHUN, then copies the selection's record numbers. It drops the
// sort, joins LISTJENIS through IDJENIS on tag IDJNS_TG, and reads the first row's document number
// and type text. Finally it frees the relation and folds everything into one checksum that is
// comparable with openCatalogueSqlite.
std::int64_t openCatalogueOurs(const CatalogueTables& t, const QString& family)
{
    RelationHandle rel = relate4init(t.rules);
    if (!family.isEmpty())
        relate4querySet(rel, family + QStringLiteral("=1"));
    const std::int32_t count = relate4count(rel);
    // The list is sized from the count, and a negative count gives an empty list.
    std::vector<std::int32_t> recordList(std::size_t(std::max(0, count)));
    relate4sortSet(rel, QStringLiteral("DESCEND(TGL)"));
    FieldHandle tgl = d4field(t.rules, QStringLiteral("TGL"));
    FieldHandle tahun = d4field(t.rules, QStringLiteral("TAHUN"));
    const int rc = relate4top(rel);
    const QString newest = ReadFieldText(tgl);
    const std::int32_t newestYear = f4long(tahun);
    // The list as the opener takes it: the relation's selection in walk order, with the same
    // yield per row as SQLite's side.
    if (rc == 0) {
        const std::vector<std::uint32_t>& records = rel->records();
        // The copy stops at whichever is shorter, the selection or the counted size.
        for (std::size_t i = 0; i < records.size() && i < recordList.size(); ++i) {
            YieldToEventLoop();
            recordList[i] = std::int32_t(records[i]);
        }
    }
    // The sort is cleared before the slave is added, so the join runs on the unsorted relation.
    relate4sortSet(rel, QString());
    relate4createSlave(rel, t.kinds, QStringLiteral("IDJENIS"), d4tag(t.kinds, QStringLiteral("IDJNS_TG")));
    std::int64_t shown = 0;
    if (!recordList.empty()) {
        // The first listed record is made current, and relate4doAll then positions the joined
        // LISTJENIS row for it before both texts are read.
        GoToRecord(t.rules, recordList.front());
        relate4doAll(rel);
        shown = ReadFieldText(d4field(t.rules, QStringLiteral("NOMORDOKUMEN"))).trimmed().size() +
                ReadFieldText(d4field(t.kinds, QStringLiteral("DESC"))).trimmed().size();
    }
    relate4freeVB(rel, 0);
    // toLongLong yields 0 for text that is not a number. A TGL read as 12345678 adds 678.
    return (orderedSum(recordList) + shown + newest.toLongLong() % 1000 + newestYear) % kMod;
}

// SQLite's side of the same open. A null family means no WHERE clause. It counts rows, lists rno
// ordered by tgl descending with rno breaking ties, takes tgl and tahun from the first row, and
// looks up that row's number and type description through a LEFT JOIN. The same checksum formula
// is used as on our side.
std::int64_t openCatalogueSqlite(sqlite3* db, const char* family)
{
    const QByteArray where = family ? QByteArray(" WHERE ") + family + "=1" : QByteArray();
    sqlite3_stmt* count = prepare(db, ("SELECT count(*) FROM dfrule" + where).constData());
    sqlite3_step(count);
    const std::int64_t n = sqlite3_column_int64(count, 0);
    sqlite3_finalize(count);
    std::vector<std::int32_t> recordList;
    // The count from the first statement is only used to reserve space; the list grows with
    // however many rows the second statement returns.
    recordList.reserve(std::size_t(n));
    sqlite3_stmt* list =
        prepare(db, ("SELECT rno, tgl, tahun FROM dfrule" + where + " ORDER BY tgl DESC, rno").constData());
    QString newest;
    std::int32_t newestYear = 0;
    while (sqlite3_step(list) == SQLITE_ROW) {
        // Only the first row, which is the newest, supplies the tgl and tahun values used in the
        // checksum.
        if (recordList.empty()) {
            newest = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list, 1)));
            newestYear = sqlite3_column_int(list, 2);
        }
        common::YieldToEventLoop();
        recordList.push_back(sqlite3_column_int(list, 0));
    }
    sqlite3_finalize(list);
    std::int64_t shown = 0;
    if (!recordList.empty()) {
        sqlite3_stmt* row = prepare(db, "SELECT r.nomordokumen, j.desc FROM dfrule r LEFT JOIN listjenis j "
                                        "ON j.idjenis = r.idjenis WHERE r.rno = ?");
        sqlite3_bind_int(row, 1, recordList.front());
        if (sqlite3_step(row) == SQLITE_ROW)
            shown = sqlite3_column_bytes(row, 0) + sqlite3_column_bytes(row, 1);
        sqlite3_finalize(row);
    }
    return (orderedSum(recordList) + shown + newest.toLongLong() % 1000 + newestYear) % kMod;
}

// Builds one registered measurement. The State is shared through a shared_ptr, so the prepare, run
// and finish lambdas of a side all see the same open tables or connection. With coldOpen there is
// no prepare or finish; each run opens, uses and closes its own tables or connection inside the
// timing.
bench::Measurement catalogue(const char* label, const char* family, bool coldOpen)
{
    struct State
    {
        CatalogueTables tables;
        sqlite3* db = nullptr;
    };
    auto s = std::make_shared<State>();
    bench::Measurement m;
    m.name = label;
    // A null family becomes an empty QString, which makes openCatalogueOurs skip the query, just
    // as the SQLite side then has no WHERE.
    const QString fam = family ? QString::fromLatin1(family) : QString();
    if (coldOpen) {
        m.ours.run = [fam](bench::BenchContext& c) {
            CatalogueTables t = openCatalogueTables(c);
            const std::int64_t sum = openCatalogueOurs(t, fam);
            closeCatalogueTables(t);
            return sum;
        };
        m.sqlite.run = [family](bench::BenchContext& c) {
            sqlite3* db = openSqlite(c);
            const std::int64_t sum = openCatalogueSqlite(db, family);
            sqlite3_close(db);
            return sum;
        };
        return m;
    }
    m.ours.prepare = [s](bench::BenchContext& c) { s->tables = openCatalogueTables(c); };
    m.ours.run = [s, fam](bench::BenchContext&) { return openCatalogueOurs(s->tables, fam); };
    m.ours.finish = [s](bench::BenchContext&) { closeCatalogueTables(s->tables); };
    m.sqlite.prepare = [s](bench::BenchContext& c) { s->db = openSqlite(c); };
    m.sqlite.run = [s, family](bench::BenchContext&) { return openCatalogueSqlite(s->db, family); };
    m.sqlite.finish = [s](bench::BenchContext&) { sqlite3_close(s->db); };
    return m;
}

// Re-sorting the open tax-family catalogue by one of the ribbon's sorts. Both sides keep their
// tables or connection and the family's query open; inside the timing each sets its sort (our sort
// expression, SQLite's prepared statement) and lists the record numbers in the new order.
bench::Measurement resort(const char* label, const char* ourSort, const char* sqlOrder)
{
    struct State
    {
        CatalogueTables tables;
        RelationHandle rel = nullptr;
        sqlite3* db = nullptr;
    };
    auto s = std::make_shared<State>();
    bench::Measurement m;
    m.name = label;
    const QString sort = QString::fromLatin1(ourSort);
    const QByteArray sql = QByteArray("SELECT r.rno FROM dfrule r LEFT JOIN listjenis j ON j.idjenis = r.idjenis "
                                      "WHERE r.dokpajak = 1 ORDER BY ") +
                           sqlOrder + ", r.rno";
    m.ours.prepare = [s](bench::BenchContext& c) {
        s->tables = openCatalogueTables(c);
        s->rel = relate4init(s->tables.rules);
        relate4querySet(s->rel, QStringLiteral("DOKPAJAK=1"));
        relate4createSlave(s->rel, s->tables.kinds, QStringLiteral("IDJENIS"),
                           d4tag(s->tables.kinds, QStringLiteral("IDJNS_TG")));
        // The relation is fully set up, and counted once, before any timed run.
        relate4count(s->rel);
    };
    m.ours.run = [s, sort](bench::BenchContext&) {
        std::vector<std::int32_t> list;
        list.reserve(std::size_t(std::max(0, relate4count(s->rel))));
        relate4sortSet(s->rel, sort);
        if (relate4top(s->rel) == 0)
            for (std::uint32_t record : s->rel->records()) {
                YieldToEventLoop();
                list.push_back(std::int32_t(record));
            }
        // Clearing the sort after each run means every run applies its sort expression anew.
        relate4sortSet(s->rel, QString());
        return orderedSum(list);
    };
    m.ours.finish = [s](bench::BenchContext&) {
        relate4freeVB(s->rel, 0);
        closeCatalogueTables(s->tables);
    };
    m.sqlite.prepare = [s](bench::BenchContext& c) { s->db = openSqlite(c); };
    m.sqlite.run = [s, sql](bench::BenchContext&) {
        // The statement is prepared inside the timing on each run, matching the sort being set
        // inside the timing on our side.
        sqlite3_stmt* st = prepare(s->db, sql.constData());
        std::vector<std::int32_t> list;
        while (sqlite3_step(st) == SQLITE_ROW) {
            YieldToEventLoop();
            list.push_back(sqlite3_column_int(st, 0));
        }
        sqlite3_finalize(st);
        return orderedSum(list);
    };
    m.sqlite.finish = [s](bench::BenchContext&) { sqlite3_close(s->db); };
    return m;
}

// IDs to look up: every run asks for the same ones.
std::vector<std::int32_t> seekIds(const bench::BenchContext& c, int n)
{
    std::vector<std::int32_t> ids(static_cast<std::size_t>(n));
    std::uint64_t x = 88172645463325252ULL;
    for (auto& id : ids) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        id = std::int32_t(x % std::uint64_t(c.maxId + c.maxId / 20)) + 1; // one in twenty misses
    }
    return ids;
}

} // namespace

VESTARA_BENCH_MEASUREMENT(catalogueTax)
{
    // The tax family filters on DOKPAJAK, as the query "DOKPAJAK=1" on our side and "WHERE
    // DOKPAJAK=1" on SQLite's.
    return catalogue("catalogue open: tax family", "DOKPAJAK", false);
}

VESTARA_BENCH_MEASUREMENT(catalogueAll)
{
    // A null family opens the whole table with no filter on either side.
    return catalogue("catalogue open: all regulations", nullptr, false);
}

VESTARA_BENCH_MEASUREMENT(catalogueTaxFirstOpen)
{
    // This is the cold variant: opening and closing the tables or the connection is timed as well.
    return catalogue("first open (tables/connection): tax family", "DOKPAJAK", true);
}

// Seeks 100,000 IDs on each side. Ours selects tag ID_TG once in prepare and seeks each ID as a
// double; SQLite prepares its statement once and rebinds it per ID. A hit adds record number plus
// NOMOR to the sum and a miss adds nothing, so the two sums agree only if both sides find the same
// rows.
VESTARA_BENCH_MEASUREMENT(seekById)
{
    struct State
    {
        std::vector<std::int32_t> ids;
        TableHandle rules = nullptr;
        FieldHandle nomor = nullptr;
        sqlite3* db = nullptr;
        sqlite3_stmt* stmt = nullptr;
    };
    auto s = std::make_shared<State>();
    bench::Measurement m;
    m.name = "seek by ID x 100,000 (ID_TG)";
    m.ours.prepare = [s](bench::BenchContext& c) {
        s->ids = seekIds(c, 100000);
        s->rules = d4open(c.engine, c.databaseFolder + QStringLiteral("DFRULE"));
        d4tagSelect(s->rules, d4tag(s->rules, QStringLiteral("ID_TG")));
        s->nomor = d4field(s->rules, QStringLiteral("NOMOR"));
    };
    m.ours.run = [s](bench::BenchContext&) {
        std::int64_t sum = 0;
        for (std::int32_t id : s->ids)
            if (d4seekDouble(s->rules, id) == 0)
                sum += d4recNoLow(s->rules) + f4long(s->nomor);
        return sum;
    };
    m.ours.finish = [s](bench::BenchContext&) { d4close(s->rules); };
    m.sqlite.prepare = [s](bench::BenchContext& c) {
        s->ids = seekIds(c, 100000);
        s->db = openSqlite(c);
        s->stmt = prepare(s->db, "SELECT rno, nomor FROM dfrule WHERE id = ?");
    };
    m.sqlite.run = [s](bench::BenchContext&) {
        std::int64_t sum = 0;
        for (std::int32_t id : s->ids) {
            sqlite3_bind_int(s->stmt, 1, id);
            if (sqlite3_step(s->stmt) == SQLITE_ROW)
                sum += sqlite3_column_int(s->stmt, 0) + sqlite3_column_int(s->stmt, 1);
            // The statement must be reset before it can be bound and stepped again for the next
            // ID.
            sqlite3_reset(s->stmt);
        }
        return sum;
    };
    m.sqlite.finish = [s](bench::BenchContext&) {
        sqlite3_finalize(s->stmt);
        sqlite3_close(s->db);
    };
    return m;
}

// Re-sorting a search result of 1,000 hits by type, as the catalogue does when a result is
// listed: the family's query and the sort applied to the hits. Our side goes through the
// catalogue's own re-sort; SQLite's joins a table of the hits (filled beforehand, as our hit list
// is) to the regulations.
VESTARA_BENCH_MEASUREMENT(resortHits)
{
    struct State
    {
        CatalogueTables tables;
        common::ModDefinition state;
        std::vector<std::int32_t> hits;
        sqlite3* db = nullptr;
        sqlite3_stmt* insert = nullptr;
    };
    auto s = std::make_shared<State>();
    auto makeHits = [](const bench::BenchContext& c) {
        std::vector<std::int32_t> hits;
        std::uint64_t x = 2463534242ULL;
        while (hits.size() < 1000) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            hits.push_back(std::int32_t(x % std::uint64_t(c.regulationCount)) + 1);
        }
        std::sort(hits.begin(), hits.end());
        hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
        return hits;
    };
    bench::Measurement m;
    m.name = "search result re-sort: 1,000 hits by type";
    m.ours.prepare = [s, makeHits](bench::BenchContext& c) {
        s->hits = makeHits(c);
        s->tables = openCatalogueTables(c);
        s->state.mainTable = s->tables.rules;
        s->state.mainRelation = relate4init(s->tables.rules);
        relate4createSlave(s->state.mainRelation, s->tables.kinds, QStringLiteral("IDJENIS"),
                           d4tag(s->tables.kinds, QStringLiteral("IDJNS_TG")));
        // The state is marked as showing a listed result, which the catalogue's re-sort is given
        // together with the main table and relation.
        s->state.resultListed = true;
    };
    m.ours.run = [s](bench::BenchContext&) {
        // The record list and count are reloaded from the hits on every run, because the re-sort
        // leaves its result in them.
        s->state.recordList = s->hits;
        s->state.recordCount = std::int32_t(s->hits.size());
        docview::ResortKeepingHits(s->state, QStringLiteral("ASCEND(LISTJENIS->DESC)"),
                                   QStringLiteral("DOKPAJAK=1"));
        // One yield per listed row, matching the per-row yield on SQLite's side.
        for (std::size_t i = 0; i < s->state.recordList.size(); ++i)
            YieldToEventLoop();
        return orderedSum(s->state.recordList);
    };
    m.ours.finish = [s](bench::BenchContext&) {
        relate4freeVB(s->state.mainRelation, 0);
        // The relation pointer is nulled after it is freed, so the state holds no dangling
        // relation.
        s->state.mainRelation = nullptr;
        closeCatalogueTables(s->tables);
    };
    m.sqlite.prepare = [s, makeHits](bench::BenchContext& c) {
        s->hits = makeHits(c);
        s->db = openSqlite(c);
        // The hits go into a temporary table keyed by rno, filled before the timing just as our
        // hit list is.
        bench::exec(s->db, "CREATE TEMP TABLE hits(rno INTEGER PRIMARY KEY)");
        s->insert = prepare(s->db, "INSERT INTO hits VALUES(?)");
        for (std::int32_t h : s->hits) {
            sqlite3_bind_int(s->insert, 1, h);
            sqlite3_step(s->insert);
            sqlite3_reset(s->insert);
        }
        sqlite3_finalize(s->insert);
    };
    m.sqlite.run = [s](bench::BenchContext&) {
        // The join keeps only hits that are in the tax family and orders them by type text, with
        // rno breaking ties.
        sqlite3_stmt* st = prepare(s->db, "SELECT r.rno FROM hits h JOIN dfrule r ON r.rno = h.rno "
                                          "LEFT JOIN listjenis j ON j.idjenis = r.idjenis "
                                          "WHERE r.dokpajak = 1 ORDER BY j.desc, r.rno");
        std::vector<std::int32_t> list;
        while (sqlite3_step(st) == SQLITE_ROW) {
            YieldToEventLoop();
            list.push_back(sqlite3_column_int(st, 0));
        }
        sqlite3_finalize(st);
        return orderedSum(list);
    };
    m.sqlite.finish = [s](bench::BenchContext&) { sqlite3_close(s->db); };
    return m;
}

VESTARA_BENCH_MEASUREMENT(resortByType)
{
    // The type sort reaches through the join to LISTJENIS's DESC on our side and to j.desc on
    // SQLite's.
    return resort("catalogue re-sort: tax family by type", "ASCEND(LISTJENIS->DESC)", "j.desc");
}

VESTARA_BENCH_MEASUREMENT(resortByNumber)
{
    return resort("catalogue re-sort: tax family by number", "ASCEND(NOMOR)", "r.nomor");
}

VESTARA_BENCH_MEASUREMENT(resortByDate)
{
    return resort("catalogue re-sort: tax family by date", "ASCEND(TGL)", "r.tgl");
}
