// The catalogue of a regulation family and the seek by ID, through our engine and through SQLite.
#include "common/tablecalls.h"
#include "common/yield.h"
#include "measurement.h"
#include "xbase/engine.h"

#include <QString>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace {

using namespace vestara;

constexpr std::int64_t kMod = 1000000007;

// A checksum of a list in order: equal lists give equal sums, other orders almost never.
std::int64_t orderedSum(const std::vector<std::int32_t>& list)
{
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
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK)
        qFatal("%s: %s", sql, sqlite3_errmsg(db));
    return s;
}

// Opening a family's catalogue as the regulation opener does it: open the tables, query the
// family, count, list the record numbers newest first, join the document types and show the
// first row.
std::int64_t openCatalogueOurs(bench::BenchContext& c, const QString& family)
{
    EngineHandle e = c.engine;
    TableHandle rules = d4open(e, c.databaseFolder + QStringLiteral("DFRULE"));
    TableHandle kinds = d4open(e, c.databaseFolder + QStringLiteral("LISTJENIS"));
    if (!rules || !kinds)
        qFatal("cannot open the tables in %s", qPrintable(c.databaseFolder));
    RelationHandle rel = relate4init(rules);
    if (!family.isEmpty())
        relate4querySet(rel, family + QStringLiteral("=1"));
    const std::int32_t count = relate4count(rel);
    std::vector<std::int32_t> recordList(std::size_t(std::max(0, count)));
    relate4sortSet(rel, QStringLiteral("DESCEND(TGL)"));
    FieldHandle tgl = d4field(rules, QStringLiteral("TGL"));
    FieldHandle tahun = d4field(rules, QStringLiteral("TAHUN"));
    int rc = relate4top(rel);
    const QString newest = ReadFieldText(tgl);
    const std::int32_t newestYear = f4long(tahun);
    std::size_t i = 0;
    while (rc == 0 && i < recordList.size()) {
        YieldToEventLoop();
        recordList[i++] = d4recNoLow(rules);
        rc = relate4skip(rel, 1);
    }
    relate4sortSet(rel, QString());
    relate4createSlave(rel, kinds, QStringLiteral("IDJENIS"), d4tag(kinds, QStringLiteral("IDJNS_TG")));
    std::int64_t shown = 0;
    if (!recordList.empty()) {
        GoToRecord(rules, recordList.front());
        relate4doAll(rel);
        shown = ReadFieldText(d4field(rules, QStringLiteral("NOMORDOKUMEN"))).trimmed().size() +
                ReadFieldText(d4field(kinds, QStringLiteral("DESC"))).trimmed().size();
    }
    relate4freeVB(rel, 0);
    d4close(kinds);
    d4close(rules);
    return (orderedSum(recordList) + shown + newest.toLongLong() % 1000 + newestYear) % kMod;
}

std::int64_t openCatalogueSqlite(bench::BenchContext& c, const char* family)
{
    sqlite3* db = openSqlite(c);
    const QByteArray where = family ? QByteArray(" WHERE ") + family + "=1" : QByteArray();
    sqlite3_stmt* count = prepare(db, ("SELECT count(*) FROM dfrule" + where).constData());
    sqlite3_step(count);
    const std::int64_t n = sqlite3_column_int64(count, 0);
    sqlite3_finalize(count);
    std::vector<std::int32_t> recordList;
    recordList.reserve(std::size_t(n));
    sqlite3_stmt* list =
        prepare(db, ("SELECT rno, tgl, tahun FROM dfrule" + where + " ORDER BY tgl DESC, rno").constData());
    QString newest;
    std::int32_t newestYear = 0;
    while (sqlite3_step(list) == SQLITE_ROW) {
        if (recordList.empty()) {
            newest = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list, 1)));
            newestYear = sqlite3_column_int(list, 2);
        }
        vestara::YieldToEventLoop();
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
    sqlite3_close(db);
    return (orderedSum(recordList) + shown + newest.toLongLong() % 1000 + newestYear) % kMod;
}

bench::Measurement catalogue(const char* label, const char* family)
{
    bench::Measurement m;
    m.name = label;
    const QString fam = family ? QString::fromLatin1(family) : QString();
    m.ours.run = [fam](bench::BenchContext& c) { return openCatalogueOurs(c, fam); };
    m.sqlite.run = [family](bench::BenchContext& c) { return openCatalogueSqlite(c, family); };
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
    return catalogue("catalogue open: tax family", "DOKPAJAK");
}

VESTARA_BENCH_MEASUREMENT(catalogueAll)
{
    return catalogue("catalogue open: all regulations", nullptr);
}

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

VESTARA_BENCH_MEASUREMENT(resortByType)
{
    struct State
    {
        TableHandle rules = nullptr, kinds = nullptr;
        RelationHandle rel = nullptr;
    };
    auto s = std::make_shared<State>();
    bench::Measurement m;
    m.name = "catalogue re-sort: tax family by type";
    m.ours.prepare = [s](bench::BenchContext& c) {
        s->rules = d4open(c.engine, c.databaseFolder + QStringLiteral("DFRULE"));
        s->kinds = d4open(c.engine, c.databaseFolder + QStringLiteral("LISTJENIS"));
        s->rel = relate4init(s->rules);
        relate4querySet(s->rel, QStringLiteral("DOKPAJAK=1"));
        relate4createSlave(s->rel, s->kinds, QStringLiteral("IDJENIS"),
                           d4tag(s->kinds, QStringLiteral("IDJNS_TG")));
        relate4count(s->rel);
    };
    m.ours.run = [s](bench::BenchContext&) {
        std::vector<std::int32_t> list;
        list.reserve(std::size_t(std::max(0, relate4count(s->rel))));
        relate4sortSet(s->rel, QStringLiteral("ASCEND(LISTJENIS->DESC)"));
        for (int rc = relate4top(s->rel); rc == 0; rc = relate4skip(s->rel, 1)) {
            YieldToEventLoop();
            list.push_back(d4recNoLow(s->rules));
        }
        relate4sortSet(s->rel, QString());
        return orderedSum(list);
    };
    m.ours.finish = [s](bench::BenchContext&) {
        relate4freeVB(s->rel, 0);
        d4close(s->kinds);
        d4close(s->rules);
    };
    m.sqlite.run = [](bench::BenchContext& c) {
        sqlite3* db = openSqlite(c);
        sqlite3_stmt* st =
            prepare(db, "SELECT r.rno FROM dfrule r LEFT JOIN listjenis j ON j.idjenis = r.idjenis "
                        "WHERE r.dokpajak = 1 ORDER BY j.desc, r.rno");
        std::vector<std::int32_t> list;
        while (sqlite3_step(st) == SQLITE_ROW) {
            YieldToEventLoop();
            list.push_back(sqlite3_column_int(st, 0));
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return orderedSum(list);
    };
    return m;
}
