// Tags stay balanced whatever the key width and the order in which keys arrive: 20,000
// appends into tags of 10 to 240 bytes, keys ascending, all equal, descending, random and in
// interleaved runs. Wide keys leave room for only two entries in an interior page, which is
// where a careless split lets the tree grow a level every few appends.
#include "xbase/cdx_p.h"
#include "xbase/engine.h"
#include "xbase/table.h"

#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <set>
#include <utility>

using namespace xbase;

namespace {

constexpr int kKeys = 20000;

enum class Order
{
    Ascending,
    Equal,
    Descending,
    Random,
    Interleaved
};

const char* orderName(Order o)
{
    switch (o) {
    case Order::Ascending:
        return "Ascending";
    case Order::Equal:
        return "Equal";
    case Order::Descending:
        return "Descending";
    case Order::Random:
        return "Random";
    case Order::Interleaved:
        return "Interleaved";
    }
    return "";
}

// The value of the i-th append.
std::vector<int> valuesIn(Order order)
{
    std::vector<int> v(kKeys);
    std::iota(v.begin(), v.end(), 0);
    switch (order) {
    case Order::Ascending:
        break;
    case Order::Equal:
        std::fill(v.begin(), v.end(), 4242);
        break;
    case Order::Descending:
        std::reverse(v.begin(), v.end());
        break;
    case Order::Random:
        std::shuffle(v.begin(), v.end(), std::mt19937(20150630));
        break;
    case Order::Interleaved:
        // Five runs taking turns: three climbing and two falling, each in its own range.
        for (int i = 0; i < kKeys; ++i) {
            const int run = i % 5;
            const int step = i / 5;
            v[std::size_t(i)] = run * 4000 + (run % 2 == 0 ? step : 3999 - step);
        }
        break;
    }
    return v;
}

// A key that fills the whole width (no blank to compress away), ordered by `value`.
QByteArray keyOf(int value, int width)
{
    QByteArray k = QByteArray::number(value).rightJustified(8, '0');
    for (int i = int(k.size()); i < width; ++i)
        k.append(char('a' + (value * 31 + i * 7) % 26));
    return k.left(width);
}

struct Case
{
    int width;
    Order order;
};

class WideKeys : public ::testing::TestWithParam<Case>
{};

} // namespace

TEST_P(WideKeys, TwentyThousandAppendsKeepTheTagWholeAndShallow)
{
    const Case c = GetParam();
    QTemporaryDir dir;
    Engine engine;
    Table* t = engine.create(dir.filePath(QStringLiteral("wide")), {{"K", 'C', c.width}, {"N", 'N', 6}});
    ASSERT_NE(t, nullptr) << qPrintable(engine.errorText());
    Tag* tag = t->createTag({QStringLiteral("K_TG"), "K", {}, false, false, false});
    ASSERT_NE(tag, nullptr) << qPrintable(engine.errorText());

    const std::vector<int> values = valuesIn(c.order);
    std::vector<CdxEntry> expected;
    expected.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        const QByteArray key = keyOf(values[i], c.width);
        ASSERT_EQ(t->appendStart(), 0);
        ASSERT_EQ(t->field(0)->assign(QByteArrayView(key)), 0);
        ASSERT_EQ(t->field(1)->assignLong(long(i)), 0);
        ASSERT_EQ(t->append(), 0) << "append " << i << ": " << qPrintable(engine.errorText());
        expected.push_back({key, std::uint32_t(i + 1)});
    }
    std::sort(expected.begin(), expected.end(), [](const CdxEntry& a, const CdxEntry& b) {
        return a.key == b.key ? a.recno < b.recno : a.key < b.key;
    });

    CdxIndex& index = *t->index();
    EXPECT_EQ(index.verify(tag->header()), QString());
    std::vector<CdxEntry> stored;
    ASSERT_TRUE(index.entries(tag->header(), stored)) << qPrintable(index.lastError());
    ASSERT_EQ(stored.size(), expected.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        ASSERT_EQ(stored[i].key, expected[i].key) << "entry " << i;
        ASSERT_EQ(stored[i].recno, expected[i].recno) << "entry " << i;
    }
    // Every key is found by a seek, on a record that holds it.
    t->selectTag(tag);
    std::set<int> distinct(values.begin(), values.end());
    for (int v : distinct) {
        const QByteArray key = keyOf(v, c.width);
        ASSERT_EQ(t->seek(QByteArrayView(key)), 0) << v;
        ASSERT_EQ(t->field(0)->raw(), key);
    }

    // Balanced. With two entries an interior page, the sparsest tree allowed is one in which
    // a page with a single child always has a brother with two, and that child two children of
    // its own: of interior height h it has at least Fibonacci(h + 2) leaves. Pages that hold
    // more entries only make the tree lower.
    std::set<std::uint32_t> leaves;
    CdxPosition pos;
    ASSERT_TRUE(index.first(tag->header(), pos));
    for (; pos.valid(); index.step(tag->header(), pos, +1))
        leaves.insert(pos.leaf);
    int interior = 0;
    for (std::uint64_t a = 1, b = 2; b <= leaves.size(); ++interior) // fib(h + 2) for h = interior
        b = std::exchange(a, b) + b;
    EXPECT_LE(index.depth(tag->header()), interior + 1) << leaves.size() << " leaves";
    // A perfectly filled tree of two-entry pages; ascending, descending and equal keys reach it.
    if (c.order != Order::Random && c.order != Order::Interleaved) {
        EXPECT_LE(index.depth(tag->header()), 1 + int(std::ceil(std::log2(double(leaves.size())))));
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryWidthAndOrder, WideKeys,
    ::testing::ValuesIn([] {
        std::vector<Case> cases;
        for (int width : {10, 50, 180, 240})
            for (Order o : {Order::Ascending, Order::Equal, Order::Descending, Order::Random, Order::Interleaved})
                cases.push_back({width, o});
        return cases;
    }()),
    [](const ::testing::TestParamInfo<Case>& p) {
        return "Width" + std::to_string(p.param.width) + orderName(p.param.order);
    });
