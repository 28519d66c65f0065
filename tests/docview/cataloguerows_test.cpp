// Rows kept in memory and sorted through their table of orders: which rows stand first when keys
// are equal (the fill's order, or the order shown before), rows without a key, keys no order has,
// and the record list that follows the rows.
#include "common/state.h"
#include "docview/cataloguerows.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace docview;

namespace {

struct Row
{
    std::int32_t record = 0;
    QString name;
    int group = 0;
    QDate date;
};

QList<RowOrder<Row>> orders()
{
    return {TextOrder("NAMA", &Row::name), NumberOrder("GRUP", &Row::group), DateOrder("TGL", &Row::date)};
}

// Records 1-5: two groups, names in mixed letter case, one row without a date.
std::vector<Row> rows()
{
    return {{1, QStringLiteral("delta"), 2, QDate(2015, 3, 1)},
            {2, QStringLiteral("Alfa"), 1, QDate(2015, 1, 1)},
            {3, QStringLiteral("charlie"), 2, QDate()},
            {4, QStringLiteral("Bravo"), 1, QDate(2015, 2, 1)},
            {5, QStringLiteral("echo"), 2, QDate(2015, 1, 1)}};
}

std::vector<std::int32_t> records(const std::vector<Row>& rows)
{
    std::vector<std::int32_t> out;
    for (const Row& r : rows)
        out.push_back(r.record);
    return out;
}

} // namespace

TEST(RowVector, EqualKeysStandInFillOrderOrInTheShownOrder)
{
    const struct
    {
        EqualRows equal;
        std::vector<std::int32_t> byGroup; // after a sort by name descending
    } cases[] = {
        {EqualRows::FillOrder, {2, 4, 1, 3, 5}},
        {EqualRows::ShownOrder, {4, 2, 5, 1, 3}},
    };
    for (const auto& c : cases) {
        RowVector<Row> v(orders(), c.equal);
        v.setRows(rows());
        ASSERT_TRUE(v.sortBy(QStringLiteral("NAMA"), true));
        EXPECT_EQ(records(v.rows()), (std::vector<std::int32_t>{5, 1, 3, 4, 2})) << "letter case does not count";
        ASSERT_TRUE(v.sortBy(QStringLiteral("GRUP"), false));
        EXPECT_EQ(records(v.rows()), c.byGroup) << int(c.equal);
    }
}

TEST(RowVector, RowsWithoutADateGoLastEitherWayAndUnknownKeysChangeNothing)
{
    RowVector<Row> v(orders(), EqualRows::ShownOrder,
                     [](const Row& r, int index) { return QStringList{QString::number(index + 1), r.name}; });
    v.setRows(rows());
    ASSERT_TRUE(v.sortBy(QStringLiteral("tgl"), false));
    EXPECT_EQ(records(v.rows()), (std::vector<std::int32_t>{2, 5, 4, 1, 3}));
    ASSERT_TRUE(v.sortBy(ParseSortExpression(QStringLiteral("DESCEND(TGL)"))));
    EXPECT_EQ(records(v.rows()), (std::vector<std::int32_t>{1, 4, 2, 5, 3}));
    EXPECT_FALSE(v.sortBy(QStringLiteral("JUMLAH"), true));
    EXPECT_FALSE(v.sortBy(ParseSortExpression(QStringLiteral("DESCEND(TGL"))));
    EXPECT_EQ(records(v.rows()), (std::vector<std::int32_t>{1, 4, 2, 5, 3}));

    std::vector<Row> plain = rows();
    EXPECT_TRUE(SortRows(plain, orders(), QStringLiteral("TGL"), true));
    EXPECT_EQ(records(plain), (std::vector<std::int32_t>{1, 4, 2, 5, 3}));

    // The catalogue's sort: the record list follows the rows; an unknown sort leaves it.
    common::ModDefinition state;
    EXPECT_TRUE(v.sort(state, QStringLiteral("ASCEND(NAMA)"), QString()));
    EXPECT_EQ(state.recordList, (std::vector<std::int32_t>{2, 4, 3, 1, 5}));
    EXPECT_EQ(state.recordCount, 5);
    EXPECT_EQ(v.texts(1, 4), (QStringList{QStringLiteral("2"), QStringLiteral("Bravo")}));
    EXPECT_TRUE(v.texts(5, 0).isEmpty());
    EXPECT_FALSE(v.sort(state, QStringLiteral("ASCEND(JUMLAH)"), QString()));
    EXPECT_EQ(state.recordList, (std::vector<std::int32_t>{2, 4, 3, 1, 5}));
}

namespace {

// The same rows declared by columns: each column its cell, its sort key and its order.
QList<RowColumn<Row>> columns()
{
    using C = RowColumn<Row>;
    return {C::number(QStringLiteral("RecNo."), 40, &Row::record).hiddenColumn(),
            C::given(QStringLiteral("No."), 30,
                     [](const Row&, int index) { return QString::number(index + 1) + '.'; }),
            C::text(QStringLiteral("Nama"), 100, &Row::name).sortedBy(QStringLiteral("NAMA")),
            C::number(QStringLiteral("Grup"), 40, &Row::group)
                .sortedBy(QStringLiteral("GRUP"), QStringLiteral("G"))
                .inRibbon(RibbonSort::First, QStringLiteral("Kelompok")),
            C::date(QStringLiteral("Tanggal"), 75, &Row::date, [](const QDate& d) {
                return d.toString(QStringLiteral("dd/MM/yyyy"));
            }).sortedBy(QStringLiteral("TGL"))};
}

} // namespace

TEST(RowVector, ColumnsDeclareTheCellsTheSortsAndTheOrders)
{
    RowVector<Row> v(columns(), EqualRows::FillOrder, {TextOrder("KODE", &Row::name)});
    v.setRows(rows());
    const QList<CatalogueColumn> declared = v.columns();
    ASSERT_EQ(declared.size(), 5);
    EXPECT_EQ(ColumnHeaders(declared),
              (QStringList{QStringLiteral("RecNo."), QStringLiteral("No."), QStringLiteral("Nama"),
                           QStringLiteral("Grup"), QStringLiteral("Tanggal")}));
    EXPECT_TRUE(declared[0].hidden);
    EXPECT_EQ(declared[3].source, CatalogueColumn::Source::Given);
    EXPECT_EQ(HeaderSorts(declared).size(), 3);
    EXPECT_EQ(HeaderSorts(declared)[1].descTag, QStringLiteral("GDESC"));
    EXPECT_EQ(SortMenu(declared).front().caption, QStringLiteral("Kelompok"));
    EXPECT_EQ(v.texts(2, 0), (QStringList{QStringLiteral("3"), QStringLiteral("3."),
                                          QStringLiteral("charlie"), QStringLiteral("2"), QString()}));

    const struct
    {
        const char* expression;
        std::vector<std::int32_t> records;
    } sorts[] = {
        {"DESCEND(NAMA)", {5, 1, 3, 4, 2}}, // letter case does not count
        {"ASCEND(GRUP)", {2, 4, 1, 3, 5}},  // equal groups in fill order
        {"ASCEND(TGL)", {2, 5, 4, 1, 3}},   // the undated row last
        {"DESCEND(TGL)", {1, 4, 2, 5, 3}},  // either way
        {"ASCEND(KODE)", {2, 4, 3, 1, 5}},  // an order no column shows
    };
    common::ModDefinition state;
    CatalogueRows& source = v;
    for (const auto& s : sorts) {
        ASSERT_TRUE(source.sort(state, QString::fromLatin1(s.expression), QString())) << s.expression;
        EXPECT_EQ(state.recordList, s.records) << s.expression;
    }
    // The unsorted "No." column has no order.
    EXPECT_FALSE(source.sort(state, QStringLiteral("ASCEND(NO.)"), QString()));

    const QList<RowOrder<Row>> orders = OrdersOf(columns());
    ASSERT_EQ(orders.size(), 3);
    EXPECT_EQ(orders[0].key, QStringLiteral("NAMA"));
    EXPECT_FALSE(orders[0].keyless);
    EXPECT_TRUE(orders[2].keyless);
}

// New rows come in the walk's order and are put in the opening order; rows of equal keys keep the
// walk's order in that sort and in every later one, and the publish through the row source makes
// `recordList` follow them.
TEST(RowVector, NewRowsTakeTheOpeningOrderWithTiesInWalkOrder)
{
    const struct
    {
        SortExpression opening;
        std::vector<std::int32_t> opened;
        std::vector<std::int32_t> thenByName;
    } cases[] = {
        {{QStringLiteral("GRUP"), true}, {1, 3, 5, 2, 4}, {2, 4, 3, 1, 5}},
        {{QStringLiteral("GRUP"), false}, {2, 4, 1, 3, 5}, {2, 4, 3, 1, 5}},
        {{}, {1, 2, 3, 4, 5}, {2, 4, 3, 1, 5}}, // as read: the engine sorted them
    };
    for (const auto& c : cases) {
        RowVector<Row> v(columns());
        v.setRows(rows(), c.opening);
        EXPECT_EQ(records(v.rows()), c.opened) << c.opening.key.toStdString();
        common::ModDefinition state;
        const CatalogueRows& source = v;
        source.publish(state);
        EXPECT_EQ(state.recordList, c.opened);
        EXPECT_EQ(state.recordCount, 5);
        ASSERT_TRUE(v.sortBy(QStringLiteral("GRUP"), false));
        EXPECT_EQ(records(v.rows()), (std::vector<std::int32_t>{2, 4, 1, 3, 5})) << "ties in walk order";
        ASSERT_TRUE(v.sortBy(QStringLiteral("NAMA"), false));
        EXPECT_EQ(records(v.rows()), c.thenByName);
    }
}
