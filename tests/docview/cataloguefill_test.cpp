// The one walk that fills a catalogue of rows in memory, over a real relation: the rows in the
// relation's order with their walk index, the percent each value once, an empty relation and a
// refused sort, a walk from where the relation stands, and a walk whose tables were closed while
// the events ran. Also the record list's reader moved onto a cursor that exists only once the
// tables are open.
#include "common/state.h"
#include "common/tablecalls.h"
#include "common/yield.h"
#include "docview/cataloguefill.h"
#include "docview/cataloguerows.h"
#include "docview/featuretables.h"
#include "docview/recordlists.h"
#include "support/smalltables.h"

#include <QDate>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace common;
using namespace docview;
using testsupport::Field;

namespace {

struct Item
{
    std::int32_t record = 0;
    int index = 0;
    QString name;
};

class CatalogueFillTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString folder = m_dir.path() + QLatin1Char('/');
        std::vector<testsupport::Row> rows;
        const char* names[] = {"delta", "alfa", "echo", "bravo", "charlie"};
        for (int i = 0; i < 5; ++i)
            rows.push_back({QString::fromLatin1(names[i]), QDate(2015, 1, 1 + i)});
        testsupport::WriteTable(folder + QStringLiteral("DATA.dbf"),
                                {Field("NAMA", 'C', 20), Field("TGL", 'D')}, rows);
        resetModDefinition();
        md().codeEngine = code4initVB();
        md().databaseFolder = folder;
        ASSERT_TRUE(m_tables.open(md()));
        m_name = d4field(md().mainTable, QStringLiteral("NAMA"));
    }
    void TearDown() override
    {
        m_tables.close();
        code4initUndo(md().codeEngine);
        resetModDefinition();
    }
    std::function<Item(int)> reader()
    {
        return [this](int index) {
            return Item{d4recNoLow(md().mainTable), index, TrimRight(ReadFieldText(m_name))};
        };
    }
    static QStringList names(const std::vector<Item>& items)
    {
        QStringList out;
        for (const Item& i : items)
            out << i.name;
        return out;
    }

    QTemporaryDir m_dir;
    TableSession m_tables{FeatureTableSet{{{TableSlot::Main, TableFolder::Database, "DATA"}},
                                          {},
                                          false,
                                          {{TableFolder::Database, "DATA", false}}}};
    FieldHandle m_name = nullptr;
};

} // namespace

TEST_F(CatalogueFillTest, WalksTheWholeRelationInItsOrder)
{
    const struct
    {
        const char* query;
        const char* sort;
        QStringList names;
    } cases[] = {
        {"", "", {"delta", "alfa", "echo", "bravo", "charlie"}},                    // record order
        {"", "NAMA", {"alfa", "bravo", "charlie", "delta", "echo"}},                // the engine's sort
        {"DTOS(TGL) > \"20150102\"", "", {"echo", "bravo", "charlie"}},             // a query
        {"DTOS(TGL) > \"20150102\"", "DESCEND(TGL)", {"charlie", "bravo", "echo"}}, // both
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sort);
        std::vector<int> percents;
        const auto rows = WalkAll(
            md(), {QString::fromLatin1(c.query), QString::fromLatin1(c.sort)},
            [&percents](int p) { percents.push_back(p); }, reader());
        ASSERT_TRUE(rows);
        EXPECT_EQ(names(*rows), c.names);
        EXPECT_EQ(md().recordCount, c.names.size());
        for (std::size_t i = 0; i < rows->size(); ++i)
            EXPECT_EQ((*rows)[i].index, int(i));
        EXPECT_EQ(percents.back(), 100);
        EXPECT_EQ(percents.size(), rows->size()); // each value once: 3 or 5 rows, as many values
        EXPECT_FALSE(CodeBaseErrorPending(md().codeEngine));
    }
}

TEST_F(CatalogueFillTest, NothingForAnEmptyRelationOrARefusedSort)
{
    ErrorInfo failure;
    EXPECT_FALSE(WalkAll(md(), {QStringLiteral("NAMA = \"zulu\""), {}}, {}, reader(), &failure));
    EXPECT_EQ(md().lastResult, 0);
    EXPECT_EQ(md().recordCount, 0);
    EXPECT_FALSE(failure.failed());

    EXPECT_FALSE(WalkAll(md(), {{}, QStringLiteral("BUKANKOLOM")}, {}, reader(), &failure));
    EXPECT_NE(md().lastResult, 0);
    EXPECT_TRUE(failure.failed());
    EXPECT_FALSE(CodeBaseErrorPending(md().codeEngine));

    // The relation works again afterwards.
    const auto rows = WalkAll(md(), {}, {}, reader());
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->size(), 5u);
}

TEST_F(CatalogueFillTest, WalksOnFromWhereTheRelationStands)
{
    ModDefinition& s = md();
    ASSERT_EQ(relate4top(s.mainRelation), 0);
    s.lastResult = relate4skip(s.mainRelation, 2);
    std::vector<int> percents;
    const std::vector<Item> rows = WalkRelation(
        s, 5, [&percents](int p) { percents.push_back(p); }, reader());
    EXPECT_EQ(names(rows), (QStringList{"echo", "bravo", "charlie"}));
    EXPECT_EQ(percents, (std::vector<int>{20, 40, 60})); // of the total given
    EXPECT_NE(s.lastResult, 0);                          // the relation's end

    // A walk that stands past the end reads nothing.
    EXPECT_TRUE(WalkRelation(s, 5, {}, reader()).empty());
}

TEST_F(CatalogueFillTest, AWalkEndsWhenItsTablesWereClosedMeanwhile)
{
    const int interval = SetYieldInterval(0); // every yield runs the events
    ModDefinition& s = md();
    const auto read = [&](int index) {
        Item item = reader()(index);
        if (index == 1)
            QTimer::singleShot(0, [this] { m_tables.close(); }); // the window goes
        return item;
    };
    const auto rows = WalkAll(s, {}, {}, read);
    SetYieldInterval(interval);
    ASSERT_TRUE(rows);
    EXPECT_EQ(names(*rows), (QStringList{"delta", "alfa"}));
    EXPECT_EQ(s.mainRelation, nullptr);
}

// A close while a walk yields asks the work to stop: the walk, and the list taken in order, end
// at that yield and leave the tables open for the close to close once they have unwound.
TEST_F(CatalogueFillTest, AWalkAskedToStopEndsAtThatYieldWithItsTablesStillOpen)
{
    const struct
    {
        const char* walk;
        std::function<std::size_t()> run; // how many rows it took
    } walks[] = {
        {"WalkAll",
         [this] {
             const auto rows = WalkAll(md(), {}, {}, reader());
             return rows ? rows->size() : 0;
         }},
        {"ListInOrder",
         [] {
             ListInOrder(md(), QStringLiteral("NAMA"), [](int) {});
             return md().recordList.size();
         }},
    };
    const int interval = SetYieldInterval(0); // every yield runs the events
    for (const auto& w : walks) {
        SCOPED_TRACE(w.walk);
        int yields = 0;
        const auto hook = SetYieldHook([&yields] {
            if (++yields == 2)
                RequestWorkStop(); // the close box, from inside the walk's second yield
        });
        std::size_t taken = 0;
        {
            const WorkScope work;
            taken = w.run();
        }
        SetYieldHook(hook);
        EXPECT_EQ(yields, 2) << "no yield after the one that stopped it";
        EXPECT_GE(taken, 1u);
        EXPECT_LT(taken, 5u);
        ASSERT_NE(md().mainRelation, nullptr);
        const auto again = WalkAll(md(), {}, {}, reader());
        ASSERT_TRUE(again);
        EXPECT_EQ(again->size(), 5u) << "the tables are whole once the stop has ended with the work";
    }
    SetYieldInterval(interval);
}

TEST_F(CatalogueFillTest, TheRecordListReadsThroughACursorGivenOnceTheTablesAreOpen)
{
    ModDefinition& s = md();
    ListInOrder(s, QStringLiteral("NAMA"));
    RecordListRows rows(
        s, {CatalogueColumn::field(QStringLiteral("Nama"), 100, TableSlot::Main, QStringLiteral("NAMA"))});
    EXPECT_EQ(rows.texts(0, 2), QStringList{QStringLiteral("alfa")});
    EXPECT_EQ(d4recNoLow(s.mainTable), 2) << "read through the relation";

    ASSERT_EQ(GoToRecord(s.mainTable, 5), 0);
    rows.setCursor(m_tables.extraTable(0));
    EXPECT_EQ(rows.texts(1, 4), QStringList{QStringLiteral("bravo")});
    EXPECT_EQ(d4recNoLow(s.mainTable), 5) << "the main table stays where it stood";
    EXPECT_EQ(rows.columns().size(), 1);

    rows.setCursor(nullptr);
    EXPECT_EQ(rows.texts(1, 4), QStringList{QStringLiteral("bravo")});
    EXPECT_EQ(d4recNoLow(s.mainTable), 4);
}
