#pragma once
// Where a catalogue's rows come from and how they are put in order. Every catalogue has one row
// source and one sort vocabulary:
//
//  - the sort is a key and a direction, written as the engine's sort expressions are
//    ("DESCEND(TGL)", "ASCEND(NOMOR)"); a header click gives one through its HeaderSortRule
//    (first click descending, the next ascending), a ribbon command through its SortCommand;
//  - RecordListRows: the relation's record list (`recordList`), read row by row through the
//    declared columns; a sort rebuilds the list through the relation, keeping a search's hits;
//  - RowVector<Row>: rows read once into memory, with a table of comparators, one per key a
//    header or a command sorts by; a sort re-orders the rows and `recordList` follows them.
//    Its columns are RowColumn<Row>s, each declared once with its cell, its sort and its order:
//
//      using C = docview::RowColumn<DecreeRow>;
//      QList<C> columns{C::number("RecNo.", 40, &DecreeRow::record).hiddenColumn(),
//                       C::text("Nomor", 140, &DecreeRow::number).sortedBy("NOMOR", "NO"),
//                       C::date("Tanggal", 75, &DecreeRow::start, format).sortedBy("TGL")
//                           .inRibbon(docview::RibbonSort::First)};
//      docview::RowVector<DecreeRow> rows(columns);
//      rows.setRows(WalkAll(...), {"TGL", true});   // cataloguefill.h; newest first
//
// Widget-free; the catalogue grid's model reads its texts through CatalogueRows::texts().
#include "common/state.h"
#include "docview/cataloguecolumns.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

namespace docview {

// A sort as the header rules and sort commands write it: "DESCEND(TAHUNPAJAK)" is the key
// "TAHUNPAJAK", descending; "ASCEND(X)" or a bare "X" ascending. The key is in upper case; it is
// empty for an empty or malformed expression.
struct SortExpression
{
    QString key;
    bool descending = false;
};
SortExpression ParseSortExpression(const QString& expression);

// The rows of a catalogue: the texts of each row, and the orders they can be put in.
class CatalogueRows
{
public:
    virtual ~CatalogueRows() = default;
    // The texts of row `row` (from 0), which shows record `record`, by column; an empty list draws
    // an empty row.
    virtual QStringList texts(int row, std::int32_t record) const = 0;
    // The rows in the order of `expression`, with `recordList` and `recordCount` following them;
    // `listQuery` is the relation's query of the whole list. False when the rows know no such
    // order: the catalogue stays as it is.
    virtual bool sort(common::ModDefinition& state, const QString& expression, const QString& listQuery) = 0;
    // The columns the rows are read through (and their sorts); empty when the window gives its
    // own.
    virtual QList<CatalogueColumn> columns() const { return {}; }
    // `recordList` and `recordCount` follow the rows (rows in memory); nothing for rows read from
    // `recordList` itself.
    virtual void publish(common::ModDefinition& /*state*/) const {}
    // The tables the rows are read from were opened after the rows were made: what they read
    // through is taken anew.
    virtual void tablesOpened() {}
};

// The relation's record list read through the declared columns. With a `cursor` (a second
// handle on the main table) the main table's fields are read through it, so painting never moves
// the table a walk or a search stands on. A sort is ResortKeepingHits.
class RecordListRows : public CatalogueRows
{
public:
    RecordListRows(const common::ModDefinition& state, const QList<CatalogueColumn>& columns,
                   common::TableHandle cursor = nullptr)
        : m_state(state), m_columns(columns), m_cursor(cursor),
          m_reader(std::in_place, state, columns, cursor)
    {}
    QStringList texts(int row, std::int32_t record) const override { return m_reader->row(row, record); }
    bool sort(common::ModDefinition& state, const QString& expression, const QString& listQuery) override;
    QList<CatalogueColumn> columns() const override { return m_columns; }
    // The field handles taken anew from the tables open now.
    void tablesOpened() override { m_reader.emplace(m_state, m_columns, m_cursor); }
    // Reads through `cursor` from now on (null: through the relation), its field handles taken
    // anew: for a cursor that exists only once the tables are open, and to let go of it before
    // they close.
    void setCursor(common::TableHandle cursor)
    {
        m_cursor = cursor;
        tablesOpened();
    }

private:
    const common::ModDefinition& m_state;
    QList<CatalogueColumn> m_columns;
    common::TableHandle m_cursor = nullptr;
    std::optional<CatalogueColumnReader> m_reader;
};

// --- rows in memory -----------------------------------------------------------------------------

// How rows whose keys are equal stand after a sort: in the order they were filled in, or in the
// order they were shown before the sort.
enum class EqualRows
{
    FillOrder,
    ShownOrder
};

// One order a catalogue of rows can take: its key (as the sort expressions name it) and how two
// rows compare ascending (below 0: `a` first). Rows without a key (`keyless`, when given) go after
// every other row whichever the direction.
template <class Row> struct RowOrder
{
    QString key;
    std::function<int(const Row& a, const Row& b)> compare;
    std::function<bool(const Row& row)> keyless;
};

inline int CompareNumbers(std::int64_t a, std::int64_t b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Texts compared without regard to letter case.
template <class Row> RowOrder<Row> TextOrder(const char* key, QString Row::*field)
{
    return {QLatin1String(key),
            [field](const Row& a, const Row& b) { return QString::compare(a.*field, b.*field, Qt::CaseInsensitive); },
            {}};
}

template <class Row, class Number> RowOrder<Row> NumberOrder(const char* key, Number Row::*field)
{
    return {QLatin1String(key),
            [field](const Row& a, const Row& b) { return CompareNumbers(a.*field, b.*field); },
            {}};
}

// Dates in their order; rows without a date after every dated row, either way.
template <class Row> RowOrder<Row> DateOrder(const char* key, QDate Row::*field)
{
    return {QLatin1String(key),
            [field](const Row& a, const Row& b) { return CompareNumbers((a.*field).toJulianDay(), (b.*field).toJulianDay()); },
            [field](const Row& r) { return !(r.*field).isValid(); }};
}

template <class Row> const RowOrder<Row>* FindOrder(const QList<RowOrder<Row>>& orders, const QString& key)
{
    for (const RowOrder<Row>& o : orders)
        if (!key.isEmpty() && o.key.compare(key, Qt::CaseInsensitive) == 0)
            return &o;
    return nullptr;
}

// The positions of `rows` in `order`'s order, `descending` or not; rows of equal keys keep the
// order `before` gives their positions (none: the order they stand in).
template <class Row>
std::vector<std::size_t> SortedPositions(const std::vector<Row>& rows, const RowOrder<Row>& order, bool descending,
                                         const std::function<bool(std::size_t, std::size_t)>& before = {})
{
    std::vector<std::size_t> index(rows.size());
    std::iota(index.begin(), index.end(), std::size_t(0));
    std::stable_sort(index.begin(), index.end(), [&](std::size_t ia, std::size_t ib) {
        const Row& a = rows[ia];
        const Row& b = rows[ib];
        if (order.keyless) {
            const bool na = order.keyless(a);
            const bool nb = order.keyless(b);
            if (na != nb)
                return nb;
            if (na)
                return before ? before(ia, ib) : false;
        }
        const int c = order.compare(a, b);
        if (c != 0)
            return descending ? c > 0 : c < 0;
        return before ? before(ia, ib) : false;
    });
    return index;
}

// `rows` in the order of the order keyed `key` (rows of equal keys keep their order); false, with
// the rows untouched, for a key without an order.
template <class Row>
bool SortRows(std::vector<Row>& rows, const QList<RowOrder<Row>>& orders, const QString& key, bool descending)
{
    const RowOrder<Row>* order = FindOrder(orders, key);
    if (!order)
        return false;
    std::vector<Row> sorted;
    sorted.reserve(rows.size());
    for (std::size_t i : SortedPositions(rows, *order, descending))
        sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
    return true;
}

// --- a column of rows in memory, declared once ------------------------------------------------

// A catalogue column over rows of `Row`: the column (a `given` one), its cell's text from a row
// and, for a column that sorts, how two rows compare by its key.
template <class Row> struct RowColumn
{
    CatalogueColumn column;
    // The cell of `row` standing at `index` of the catalogue.
    std::function<QString(const Row& row, int index)> cell;
    // Ascending order of the column's sort key (below 0: `a` first); none: the key has no order.
    std::function<int(const Row& a, const Row& b)> compare;
    // Rows without a key, after every other row either way; none: every row has one.
    std::function<bool(const Row& row)> keyless;

    // The field's text; ordered without regard to letter case.
    static RowColumn text(const QString& header, int width, QString Row::*field)
    {
        return {CatalogueColumn::given(header, width),
                [field](const Row& r, int) { return r.*field; },
                TextOrder<Row>("", field).compare,
                {}};
    }
    // The number as written by QString::number; ordered by value.
    template <class Number> static RowColumn number(const QString& header, int width, Number Row::*field)
    {
        return {CatalogueColumn::given(header, width),
                [field](const Row& r, int) { return QString::number(r.*field); },
                NumberOrder<Row>("", field).compare,
                {}};
    }
    // The date as `format` writes it; ordered by date, undated rows last.
    static RowColumn date(const QString& header, int width, QDate Row::*field,
                          std::function<QString(const QDate&)> format)
    {
        const RowOrder<Row> order = DateOrder<Row>("", field);
        return {CatalogueColumn::given(header, width),
                [field, format = std::move(format)](const Row& r, int) { return format(r.*field); },
                order.compare, order.keyless};
    }
    // A cell of the window's own making; no order until comparedBy().
    static RowColumn given(const QString& header, int width, std::function<QString(const Row&, int)> cell)
    {
        return {CatalogueColumn::given(header, width), std::move(cell), {}, {}};
    }

    RowColumn& sortedBy(const QString& key, const QString& tag = {})
    {
        column.sortedBy(key, tag);
        return *this;
    }
    RowColumn& inRibbon(RibbonSort slot, const QString& caption = {})
    {
        column.inRibbon(slot, caption);
        return *this;
    }
    RowColumn& comparedBy(std::function<int(const Row&, const Row&)> order,
                          std::function<bool(const Row&)> withoutKey = {})
    {
        compare = std::move(order);
        keyless = std::move(withoutKey);
        return *this;
    }
    RowColumn& aligned(Qt::Alignment a)
    {
        column.aligned(a);
        return *this;
    }
    RowColumn& centredHeader()
    {
        column.centredHeader();
        return *this;
    }
    RowColumn& hiddenColumn()
    {
        column.hiddenColumn();
        return *this;
    }
    RowColumn& fitting(const QString& widest)
    {
        column.fitting(widest);
        return *this;
    }
    RowColumn& wideEnoughFor(const QString& text)
    {
        column.wideEnoughFor(text);
        return *this;
    }
};

// The catalogue columns of `columns`.
template <class Row> QList<CatalogueColumn> ColumnsOf(const QList<RowColumn<Row>>& columns)
{
    QList<CatalogueColumn> out;
    for (const RowColumn<Row>& c : columns)
        out << c.column;
    return out;
}

// The two hidden columns a catalogue of rows in memory starts with: the row's record number
// "RecNo." (right-aligned) and its ID "ID." (centred), their headers centred. `Row` has the
// 32-bit members `record` and `id`, its own or a base's (libraries::RecordRow):
//
//   QList<RowColumn<CourtRow>> columns = HiddenRecordColumns<CourtRow>();
//   columns << RowColumn<CourtRow>::text("Nomor Putusan", 140, &CourtRow::number);
template <class Row> QList<RowColumn<Row>> HiddenRecordColumns()
{
    using C = RowColumn<Row>;
    // A base's members taken as the row's own.
    using Field = std::int32_t Row::*;
    return {C::number(QStringLiteral("RecNo."), 40, Field(&Row::record))
                .aligned(Qt::AlignRight | Qt::AlignVCenter)
                .centredHeader()
                .hiddenColumn(),
            C::number(QStringLiteral("ID."), 40, Field(&Row::id))
                .aligned(Qt::AlignCenter)
                .centredHeader()
                .hiddenColumn()};
}

// The orders of the columns that sort and compare (keyed by their sort key), then `extra` (keys
// no column shows: an opening order).
template <class Row>
QList<RowOrder<Row>> OrdersOf(const QList<RowColumn<Row>>& columns, QList<RowOrder<Row>> extra = {})
{
    QList<RowOrder<Row>> orders;
    for (const RowColumn<Row>& c : columns)
        if (c.column.sort && !c.column.sort->key.isEmpty() && c.compare)
            orders.push_back({c.column.sort->key, c.compare, c.keyless});
    orders << extra;
    return orders;
}

// Rows read once into memory (a row type with its `record`), shown in the grid through their
// columns' cells (or `cells`) and sorted through the table of orders.
template <class Row> class RowVector : public CatalogueRows
{
public:
    // The texts of a row, by column; `index` is its place in the catalogue.
    using Cells = std::function<QStringList(const Row& row, int index)>;

    // The rows of `columns`: their cells, their sorts' orders and `extraOrders`.
    explicit RowVector(QList<RowColumn<Row>> columns, EqualRows equal = EqualRows::FillOrder,
                       QList<RowOrder<Row>> extraOrders = {})
        : m_orders(OrdersOf(columns, std::move(extraOrders))), m_equal(equal), m_columns(ColumnsOf(columns))
    {
        m_cells = [columns = std::move(columns)](const Row& r, int index) {
            QStringList texts;
            for (const RowColumn<Row>& c : columns)
                texts << (c.cell ? c.cell(r, index) : QString());
            return texts;
        };
    }
    explicit RowVector(QList<RowOrder<Row>> orders, EqualRows equal = EqualRows::FillOrder, Cells cells = {})
        : m_orders(std::move(orders)), m_equal(equal), m_cells(std::move(cells))
    {}

    const std::vector<Row>& rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }
    const Row* row(int index) const { return index >= 0 && index < count() ? &m_rows[std::size_t(index)] : nullptr; }

    // New rows, in the order a walk read them (their fill order), then put in the `opening` order
    // (its key empty: as read, for rows the engine sorted). Rows of equal keys stay in fill order.
    void setRows(std::vector<Row> rows, const SortExpression& opening = {})
    {
        m_rows = std::move(rows);
        m_fill.resize(m_rows.size());
        std::iota(m_fill.begin(), m_fill.end(), 0);
        if (!opening.key.isEmpty())
            sortBy(opening);
    }
    void clear() { setRows({}); }

    // The same rows by `key`; false (nothing moves) for a key without an order.
    bool sortBy(const QString& key, bool descending)
    {
        const RowOrder<Row>* order = FindOrder(m_orders, key);
        if (!order)
            return false;
        std::function<bool(std::size_t, std::size_t)> fillOrder;
        if (m_equal == EqualRows::FillOrder)
            fillOrder = [this](std::size_t a, std::size_t b) { return m_fill[a] < m_fill[b]; };
        const std::vector<std::size_t> index = SortedPositions(m_rows, *order, descending, fillOrder);
        std::vector<Row> rows;
        std::vector<int> fill;
        rows.reserve(index.size());
        fill.reserve(index.size());
        for (std::size_t i : index) {
            rows.push_back(std::move(m_rows[i]));
            fill.push_back(m_fill[i]);
        }
        m_rows = std::move(rows);
        m_fill = std::move(fill);
        return true;
    }
    bool sortBy(const SortExpression& sort) { return sortBy(sort.key, sort.descending); }

    // `recordList` becomes the rows' records in their order and `recordCount` their number.
    void publish(common::ModDefinition& state) const override
    {
        state.recordList.clear();
        state.recordList.reserve(m_rows.size());
        for (const Row& r : m_rows)
            state.recordList.push_back(r.record);
        state.recordCount = std::int32_t(m_rows.size());
    }

    QStringList texts(int index, std::int32_t /*record*/) const override
    {
        const Row* r = row(index);
        return r && m_cells ? m_cells(*r, index) : QStringList();
    }
    bool sort(common::ModDefinition& state, const QString& expression, const QString& /*listQuery*/) override
    {
        if (!sortBy(ParseSortExpression(expression)))
            return false;
        publish(state);
        return true;
    }
    QList<CatalogueColumn> columns() const override { return m_columns; }

private:
    QList<RowOrder<Row>> m_orders;
    EqualRows m_equal;
    Cells m_cells;
    QList<CatalogueColumn> m_columns;
    std::vector<Row> m_rows;
    std::vector<int> m_fill; // each row's place in the fill
};

} // namespace docview
