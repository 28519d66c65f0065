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
