#pragma once
// The news-clipping catalogue: every record of DFBERITA as a list of record numbers
// (`recordList`, `recordCount`) that the window's virtual grid maps row by row, newest first.
// The relation's engine sort orders the list; no index tag is needed and the rows themselves are
// never read into memory.
//
// The grid reads its declared columns through a cursor of its own (a second handle on DFBERITA,
// docview::RecordListRows), so painting never moves `mainTable`, which the relation and a running
// keyword scan stand on; the shown clipping is read through the same cursor.
#include "common/errors.h"
#include "common/state.h"
#include "docview/cataloguecolumns.h"
#include "docview/cataloguerows.h"
#include "docview/featuretables.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace libraries {

// DFBERITA with its relation, and a second handle on it (extraTable(kNewsCursor)) for reading
// rows without moving the table the relation walks.
docview::FeatureTableSet NewsTablesSpec();
inline constexpr std::size_t kNewsCursor = 0;

// The catalogue's date form, "DD/MM/CCYY"; empty for a blank date.
QString NewsDateText(const QDate& date);

struct NewsRow
{
    std::int32_t record = 0;
    QDate date;     // TGL; invalid when blank
    QString source; // SUMBERBERITA without trailing blanks
    QString title;  // JUDULBERITA without trailing blanks
};

// Clippings by record number through the cursor handle (the shown one's source and body),
// keeping the last few hundred read.
class NewsRowReader
{
public:
    explicit NewsRowReader(common::TableHandle cursor = nullptr) { setCursor(cursor); }
    void setCursor(common::TableHandle cursor);

    // Nothing for a record the table does not hold (0, past its end) or without a cursor.
    std::optional<NewsRow> row(std::int32_t record) const;
    // BODYDOKUMEN as stored (RTF); empty when the record cannot be read.
    QByteArray body(std::int32_t record) const;
    void forget() { m_cache.clear(); }

private:
    bool go(std::int32_t record) const;

    common::TableHandle m_cursor = nullptr;
    common::FieldHandle m_date = nullptr;
    common::FieldHandle m_source = nullptr;
    common::FieldHandle m_title = nullptr;
    common::FieldHandle m_body = nullptr;
    mutable QHash<std::int32_t, NewsRow> m_cache;
};

// The record that grid row `row` shows: nothing past the list's end, or for an entry that holds
// no record number.
std::optional<std::int32_t> NewsRecordAt(const common::ModDefinition& state, int row);

// --- building the list ------------------------------------------------------------------------------
// The opener's list: every clipping, newest first (the catalogues' shared list building). Yields
// when the event loop's time slice has passed and reports the percent (halves to the even
// neighbour). `highlightWords` one empty word, `resultListed` false. On an engine failure the list
// is empty and `error` says why.
bool BuildNewsList(common::ModDefinition& state, const docview::ProgressFn& progress = {},
                   common::ErrorInfo* error = nullptr);
// "Reload Database" and the search's way back to everything: the same list, without yielding. On
// failure the list is left as it was.
bool ReloadNewsList(common::ModDefinition& state, common::ErrorInfo* error = nullptr);

// --- the columns and their sorts ---------------------------------------------------------------------
// The grid's columns "No." (the row's place, five digits shown whole), "Tanggal", "Sumber" and
// "Judul", read from DFBERITA; every header but "Judul" centred. "Tanggal" and "Sumber" sort: a
// header click newest (or last) first unless the column's tag is "TGLDESC" / "SUMBERDESC", the
// ribbon's "Tanggal" (1017, 1018) and "Sumber Berita" (1019, 1020).
QList<docview::CatalogueColumn> NewsColumns();

// The list in the order of `sortExpression` (the catalogues' shared re-sort): the whole table,
// or, after a search, exactly the same hits in the new order. The relation ends with every record
// selected and no sort. A sort the engine refuses leaves the list as it was, and `error` says why.
bool ResortNewsList(common::ModDefinition& state, const QString& sortExpression,
                    common::ErrorInfo* error = nullptr);

// The news grid's rows: `recordList` read through `columns` (with a cursor, through it), sorted
// by ResortNewsList, so a sort the engine refuses leaves the list as it was.
class NewsListRows : public docview::RecordListRows
{
public:
    using RecordListRows::RecordListRows;
    bool sort(common::ModDefinition& state, const QString& expression, const QString& listQuery) override;
};

} // namespace libraries
