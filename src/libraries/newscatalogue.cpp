#include "libraries/newscatalogue.h"

#include "common/tablecalls.h"
#include "common/yield.h"
#include "libraries/libraryconfig.h"
#include "xbase/table.h"

#include <algorithm>
#include <vector>

namespace libraries {

using namespace vestara;

namespace {

const QString kNewestFirst = QStringLiteral("DESCEND(TGL)");

// Record numbers of the relation's walk from its first record, into `out`. `yield` lets the event
// loop run (the opener's fill); progress over `total` records.
bool walkRecords(ModDefinition& s, std::int32_t total, bool yield, const ProgressFn& progress,
                 std::vector<std::int32_t>& out)
{
    out.clear();
    out.reserve(std::size_t(std::max(0, total)));
    ProgressReporter percent(progress, total);
    for (s.lastResult = relate4top(s.mainRelation); s.lastResult == 0;
         s.lastResult = relate4skip(s.mainRelation, 1)) {
        if (yield)
            YieldToEventLoop();
        out.push_back(d4recNoLow(s.mainTable));
        percent.step(std::int64_t(out.size()));
    }
    return s.lastResult >= 0;
}

bool failWith(ModDefinition& s, ErrorInfo* error, const QString& fallback)
{
    ErrorInfo e = EngineError(s.codeEngine);
    if (!e.failed())
        e = makeError(err::TableOpen, fallback);
    CodeBaseErrorPending(s.codeEngine);
    if (s.mainRelation)
        relate4sortSet(s.mainRelation, QString());
    if (error)
        *error = e;
    return false;
}

// The whole table in `sort` order into the list.
bool listEverything(ModDefinition& s, bool yield, const ProgressFn& progress, ErrorInfo* error)
{
    if (!s.mainRelation)
        return failWith(s, error, QStringLiteral("Katalog berita tidak dapat dibuat."));
    s.lastResult = relate4querySet(s.mainRelation, QString());
    const std::int32_t count = relate4count(s.mainRelation);
    if (s.lastResult < 0 || count < 0 || relate4sortSet(s.mainRelation, kNewestFirst) < 0)
        return failWith(s, error, QStringLiteral("Katalog berita tidak dapat dibuat."));
    std::vector<std::int32_t> list;
    if (!walkRecords(s, count, yield, progress, list))
        return failWith(s, error, QStringLiteral("Katalog berita tidak dapat dibaca."));
    relate4sortSet(s.mainRelation, QString());
    s.recordList = std::move(list);
    s.recordCount = std::int32_t(s.recordList.size());
    s.highlightWords = QStringList{QString()};
    s.resultListed = false;
    return true;
}

} // namespace

LibraryTablesSpec NewsTablesSpec()
{
    using docview::TableFolder;
    using docview::TableSlot;
    LibraryTablesSpec spec;
    spec.tables.tables = {{TableSlot::Main, TableFolder::Database, "DFBERITA"}};
    spec.tables.optimised = {TableSlot::Main};
    spec.tables.extraTables = {{TableFolder::Database, "DFBERITA"}};
    return spec;
}

QString NewsDateText(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

void NewsRowReader::setCursor(TableHandle cursor)
{
    m_cache.clear();
    m_cursor = cursor;
    m_date = m_source = m_title = m_body = nullptr;
    if (!cursor)
        return;
    m_date = d4field(cursor, QStringLiteral("TGL"));
    m_source = d4field(cursor, QStringLiteral("SUMBERBERITA"));
    m_title = d4field(cursor, QStringLiteral("JUDULBERITA"));
    m_body = d4field(cursor, QStringLiteral("BODYDOKUMEN"));
    CodeBaseErrorPending(&cursor->engine());
}

bool NewsRowReader::go(std::int32_t record) const
{
    if (!m_cursor || record <= 0 || record > d4recCountDo(m_cursor))
        return false;
    if (d4recNoLow(m_cursor) == record)
        return true;
    const bool ok = GoToRecord(m_cursor, record) == 0;
    CodeBaseErrorPending(&m_cursor->engine());
    return ok;
}

std::optional<NewsRow> NewsRowReader::row(std::int32_t record) const
{
    if (auto it = m_cache.constFind(record); it != m_cache.constEnd())
        return *it;
    if (!go(record))
        return std::nullopt;
    NewsRow r;
    r.record = record;
    r.date = QDate::fromString(ReadFieldText(m_date).trimmed(), QStringLiteral("yyyyMMdd"));
    r.source = TrimRight(ReadFieldText(m_source));
    r.title = TrimRight(ReadFieldText(m_title));
    if (m_cache.size() >= 512)
        m_cache.clear();
    m_cache.insert(record, r);
    return r;
}

QByteArray NewsRowReader::body(std::int32_t record) const
{
    if (!go(record))
        return {};
    return ReadMemoBytes(m_body);
}

std::optional<std::int32_t> NewsRecordAt(const ModDefinition& s, int row)
{
    if (row < 0 || row >= s.recordCount || std::size_t(row) >= s.recordList.size())
        return std::nullopt;
    const std::int32_t record = s.recordList[std::size_t(row)];
    if (record <= 0)
        return std::nullopt;
    return record;
}

bool BuildNewsList(ModDefinition& s, const ProgressFn& progress, ErrorInfo* error)
{
    if (listEverything(s, true, progress, error))
        return true;
    s.recordList.clear();
    s.recordCount = 0;
    s.highlightWords = QStringList{QString()};
    s.resultListed = false;
    return false;
}

bool ReloadNewsList(ModDefinition& s, ErrorInfo* error)
{
    return listEverything(s, false, {}, error);
}

std::optional<QString> NewsSortForCommand(int commandId)
{
    switch (commandId) {
    case cmd::SortSecondAsc:
        return QStringLiteral("ASCEND(TGL)");
    case cmd::SortSecondDesc:
        return QStringLiteral("DESCEND(TGL)");
    case cmd::SortThirdAsc:
        return QStringLiteral("ASCEND(SUMBERBERITA)");
    case cmd::SortThirdDesc:
        return QStringLiteral("DESCEND(SUMBERBERITA)");
    default:
        return std::nullopt;
    }
}

std::optional<NewsHeaderSort> NewsHeaderClick(const QString& caption, const QString& tag)
{
    if (caption == QLatin1String("Tanggal")) {
        if (tag == QLatin1String("TGLDESC"))
            return NewsHeaderSort{QStringLiteral("ASCEND(TGL)"), QStringLiteral("TGLASC")};
        return NewsHeaderSort{QStringLiteral("DESCEND(TGL)"), QStringLiteral("TGLDESC")};
    }
    if (caption == QLatin1String("Sumber")) {
        if (tag == QLatin1String("SUMBERDESC"))
            return NewsHeaderSort{QStringLiteral("ASCEND(SUMBERBERITA)"), QStringLiteral("SUMBERASC")};
        return NewsHeaderSort{QStringLiteral("DESCEND(SUMBERBERITA)"), QStringLiteral("SUMBERDESC")};
    }
    return std::nullopt;
}

bool ResortNewsList(ModDefinition& s, const QString& sortExpression, ErrorInfo* error)
{
    if (!s.mainRelation)
        return failWith(s, error, QStringLiteral("Katalog berita tidak dapat diurutkan."));
    s.lastResult = relate4querySet(s.mainRelation, QString());
    const std::int32_t count = relate4count(s.mainRelation);
    if (s.lastResult < 0 || count < 0 || relate4sortSet(s.mainRelation, sortExpression) < 0)
        return failWith(s, error, QStringLiteral("Katalog berita tidak dapat diurutkan."));
    std::vector<std::int32_t> order;
    if (!walkRecords(s, count, false, {}, order))
        return failWith(s, error, QStringLiteral("Katalog berita tidak dapat dibaca."));
    relate4sortSet(s.mainRelation, QString());
    if (!s.resultListed) {
        s.recordList = std::move(order);
        s.recordCount = std::int32_t(s.recordList.size());
        return true;
    }
    // The hits keep their number and take the walk's order: mark them by record number, then keep
    // the marked records of the walk.
    std::int32_t highest = 0;
    for (std::int32_t r : order)
        highest = std::max(highest, r);
    std::vector<bool> hit(std::size_t(highest) + 1, false);
    const std::size_t hits = std::min(s.recordList.size(), std::size_t(std::max(0, s.recordCount)));
    for (std::size_t i = 0; i < hits; ++i)
        if (const std::int32_t r = s.recordList[i]; r > 0 && r <= highest)
            hit[std::size_t(r)] = true;
    std::vector<std::int32_t> kept;
    kept.reserve(hits);
    for (std::int32_t r : order)
        if (hit[std::size_t(r)])
            kept.push_back(r);
    s.recordList = std::move(kept);
    s.recordCount = std::int32_t(s.recordList.size());
    return true;
}

QString NewsStatusText(const NewsRow& row)
{
    return StatusPaneText(NewsWindowConfig().statusPanes.front(), row.source);
}

} // namespace libraries
