/*
 * Keeps the news catalogue's `recordList` over DFBERITA by setting an engine sort on the main
 * relation and handing the relation to docview's shared list routines. Every list change first
 * passes `sortAccepted`, so a sort the engine refuses is caught before the list is rebuilt.
 * `NewsRowReader` binds four field handles in `setCursor` and caches decoded rows, so it must be
 * given a cursor before `row` or `body` return anything. `NewsRecordAt` maps a grid row to its
 * record number, and `NewsListRows` sends the grid's sort requests to `ResortNewsList`.
 */
#include "libraries/newscatalogue.h"

#include "common/progress.h"
#include "common/tablecalls.h"
#include "common/yield.h"
#include "docview/recordlists.h"
#include "xbase/table.h"

namespace libraries {

using namespace common;

namespace {

// TGL descending, shared by the build and the reload so that both produce the same order.
const QString kNewestFirst = QStringLiteral("DESCEND(TGL)");

// Whether the engine takes `sortExpression` on the relation (it is set again by the list's walk).
bool sortAccepted(ModDefinition& s, const QString& sortExpression, ErrorInfo* error, const QString& fallback)
{
    // Success needs three things: a relation, a non-negative result from the sort call, and no
    // pending engine error afterwards.
    if (s.mainRelation && relate4sortSet(s.mainRelation, sortExpression) >= 0 && !CodeBaseErrorPending(s.codeEngine))
        return true;
    // The engine's own error is preferred; the fallback text is used only when the engine reports
    // nothing, for example when there is no relation at all.
    ErrorInfo e = EngineError(s.codeEngine);
    if (!e.failed())
        e = makeError(err::TableOpen, fallback);
    CodeBaseErrorPending(s.codeEngine);
    // An empty expression clears the refused sort, so the relation is not left holding it.
    if (s.mainRelation)
        relate4sortSet(s.mainRelation, QString());
    if (error)
        *error = e;
    return false;
}

} // namespace

docview::FeatureTableSet NewsTablesSpec()
{
    using docview::TableFolder;
    using docview::TableSlot;
    docview::FeatureTableSet spec;
    // The main slot is optimised, and the extra entry opens a second handle on the same table,
    // which is the cursor the reader and the grid use.
    spec.tables = {{TableSlot::Main, TableFolder::Database, "DFBERITA"}};
    spec.optimised = {TableSlot::Main};
    spec.extraTables = {{TableFolder::Database, "DFBERITA"}};
    return spec;
}

QString NewsDateText(const QDate& date)
{
    // For example, 5 January 2010 becomes "05/01/2010", and an invalid date becomes an empty
    // string.
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

void NewsRowReader::setCursor(TableHandle cursor)
{
    // The cache and the handles are reset before the null check, so a null cursor leaves a reader
    // that returns nothing.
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
    // Valid records run from 1 to the table's record count; 0, negative numbers and numbers past
    // the end are refused without moving the cursor.
    if (!m_cursor || record <= 0 || record > d4recCountDo(m_cursor))
        return false;
    // When the cursor already stands on the record, the move is skipped.
    if (d4recNoLow(m_cursor) == record)
        return true;
    const bool ok = GoToRecord(m_cursor, record) == 0;
    CodeBaseErrorPending(&m_cursor->engine());
    return ok;
}

std::optional<NewsRow> NewsRowReader::row(std::int32_t record) const
{
    // A cached row is returned without moving the cursor, so later calls may leave it elsewhere.
    if (auto it = m_cache.constFind(record); it != m_cache.constEnd())
        return *it;
    if (!go(record))
        return std::nullopt;
    NewsRow r;
    r.record = record;
    // TGL is stored as yyyyMMdd text, so "20100105" gives 5 January 2010; a blank field gives an
    // invalid date.
    r.date = QDate::fromString(ReadFieldText(m_date).trimmed(), QStringLiteral("yyyyMMdd"));
    r.source = TrimTrailingBlanks(ReadFieldText(m_source));
    r.title = TrimTrailingBlanks(ReadFieldText(m_title));
    // When the cache reaches 512 entries it is emptied as a whole before the insert, so it holds
    // between 1 and 512 rows.
    if (m_cache.size() >= 512)
        m_cache.clear();
    m_cache.insert(record, r);
    return r;
}

// Bodies are not cached; each call reads the memo again.
QByteArray NewsRowReader::body(std::int32_t record) const
{
    if (!go(record))
        return {};
    return ReadMemoBytes(m_body);
}

std::optional<std::int32_t> NewsRecordAt(const ModDefinition& s, int row)
{
    // The row is checked against both `recordCount` and the vector's size, so a count larger than
    // the vector cannot index past it.
    if (row < 0 || row >= s.recordCount || std::size_t(row) >= s.recordList.size())
        return std::nullopt;
    const std::int32_t record = s.recordList[std::size_t(row)];
    // A zero or negative entry holds no record and yields nothing.
    if (record <= 0)
        return std::nullopt;
    return record;
}

bool BuildNewsList(ModDefinition& s, const docview::ProgressFn& progress, ErrorInfo* error)
{
    // The highlight and the listed flag are reset before the sort is tried, so they hold even when
    // the build fails.
    s.highlightWords = QStringList{QString()};
    s.resultListed = false;
    // Unlike a reload, a failed build empties the list and its count.
    if (!sortAccepted(s, kNewestFirst, error, QStringLiteral("Katalog berita tidak dapat dibuat."))) {
        s.recordList.clear();
        s.recordCount = 0;
        return false;
    }
    docview::ReloadList(s, QString(), kNewestFirst);
    // The opener's walk over the list: one yield per clipping, its percent with halves to the even
    // neighbour.
    if (progress) {
        // The walk runs only after the list is complete and only reports progress; stopping it
        // still returns true with the full list.
        PercentReporter reporter(progress, s.recordCount);
        for (std::int32_t done = 1; done <= s.recordCount; ++done) {
            if (!YieldInWork())
                break; // a close asked the opening to stop
            reporter.step(done);
        }
    }
    return true;
}

bool ReloadNewsList(ModDefinition& s, ErrorInfo* error)
{
    // On a refused sort the list, the highlight and `resultListed` stay as they were.
    if (!sortAccepted(s, kNewestFirst, error, QStringLiteral("Katalog berita tidak dapat dibuat.")))
        return false;
    docview::ReloadList(s, QString(), kNewestFirst);
    // The highlight and `resultListed` are reset only after a successful reload.
    s.highlightWords = QStringList{QString()};
    s.resultListed = false;
    return true;
}

QList<docview::CatalogueColumn> NewsColumns()
{
    using docview::CatalogueColumn;
    using docview::RibbonSort;
    using docview::TableSlot;
    // The row numbers run past 10000 in a full archive: the column shows five digits whole.
    // "Judul" keeps the grid's own header place.
    return {
        CatalogueColumn::rowNumber(QStringLiteral("No."), 40)
            .aligned(Qt::AlignRight | Qt::AlignVCenter)
            .centredHeader()
            .fitting(QStringLiteral("99999")),
        CatalogueColumn::field(QStringLiteral("Tanggal"), 80, TableSlot::Main, QStringLiteral("TGL"),
                               docview::CellFormat::Date)
            .aligned(Qt::AlignHCenter | Qt::AlignVCenter)
            .centredHeader()
            .sortedBy(QStringLiteral("TGL"))
            .inRibbon(RibbonSort::Second),
        CatalogueColumn::field(QStringLiteral("Sumber"), 190, TableSlot::Main, QStringLiteral("SUMBERBERITA"))
            .centredHeader()
            .sortedBy(QStringLiteral("SUMBERBERITA"), QStringLiteral("SUMBER"))
            .inRibbon(RibbonSort::Third, QStringLiteral("Sumber Berita")),
        CatalogueColumn::field(QStringLiteral("Judul"), 500, TableSlot::Main, QStringLiteral("JUDULBERITA"))};
}

bool ResortNewsList(ModDefinition& s, const QString& sortExpression, ErrorInfo* error)
{
    if (!sortAccepted(s, sortExpression, error, QStringLiteral("Katalog berita tidak dapat diurutkan.")))
        return false;
    // The empty query asks the shared re-sort to keep the current hits rather than filter them.
    docview::ResortKeepingHits(s, sortExpression, QString());
    return true;
}

// `listQuery` is ignored, and the refusal's error is not passed back to the caller.
bool NewsListRows::sort(ModDefinition& s, const QString& expression, const QString& /*listQuery*/)
{
    return ResortNewsList(s, expression);
}

} // namespace libraries
