// Relations as the catalogue, the search and the favourites use them: query, sort, count,
// walks in both directions, slaves joined through a tag.
#include "xbase/engine.h"
#include "xbase/relation.h"
#include "xbase/result.h"
#include "xbase/table.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace xbase;

namespace {

struct Regulation
{
    int id;
    const char* date; // CCYYMMDD
    int jenis;
    int pajak;
    int nomor;
};

const Regulation kRules[] = {
    {101, "20200105", 1, 1, 7}, {102, "20210301", 2, 0, 3}, {103, "20200105", 1, 1, 12},
    {104, "20220715", 3, 1, 1}, {105, "20190210", 2, 1, 9}, {106, "20220715", 9, 1, 4},
    {107, "        ", 1, 0, 5}, {108, "20210301", 3, 1, 2},
};

class RelationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_rule = m_engine.create(m_dir.filePath(QStringLiteral("DFRULE")), {{"ID", 'N', 10},
                                                                            {"TGL", 'D'},
                                                                            {"IDJENIS", 'N', 4},
                                                                            {"DOKPAJAK", 'N', 1},
                                                                            {"NOMOR", 'N', 6},
                                                                            {"PERIHAL", 'C', 30}});
        ASSERT_NE(m_rule, nullptr);
        for (const Regulation& r : kRules) {
            m_rule->appendStart();
            m_rule->blank();
            m_rule->field(0)->assignLong(r.id);
            m_rule->field(1)->assignDateText(r.date);
            m_rule->field(2)->assignLong(r.jenis);
            m_rule->field(3)->assignLong(r.pajak);
            m_rule->field(4)->assignLong(r.nomor);
            m_rule->field(5)->assign(QStringLiteral("Perihal %1").arg(r.id));
            ASSERT_EQ(m_rule->append(), 0);
        }
        m_jenis = m_engine.create(m_dir.filePath(QStringLiteral("LISTJENIS")),
                                  {{"IDJENIS", 'N', 4}, {"DESC", 'C', 30}});
        ASSERT_NE(m_jenis, nullptr);
        const std::pair<int, const char*> types[] = {
            {3, "Peraturan Pemerintah"}, {1, "Undang-Undang"}, {2, "Keputusan"}};
        for (const auto& [id, desc] : types) {
            m_jenis->appendStart();
            m_jenis->field(0)->assignLong(id);
            m_jenis->field(1)->assign(QByteArrayView(desc));
            ASSERT_EQ(m_jenis->append(), 0);
        }
        m_jenisTag = m_jenis->createTag({QStringLiteral("IDJNS_TG"), "IDJENIS", {}, false, false, false});
        ASSERT_NE(m_jenisTag, nullptr);
        m_relation = m_engine.createRelation(*m_rule);
        ASSERT_NE(m_relation, nullptr);
    }

    std::vector<int> ids()
    {
        std::vector<int> out;
        for (int rc = m_relation->top(); rc == 0; rc = m_relation->skip(1))
            out.push_back(int(m_rule->field(0)->toLong()));
        return out;
    }

    QTemporaryDir m_dir;
    Engine m_engine;
    Table* m_rule = nullptr;
    Table* m_jenis = nullptr;
    Tag* m_jenisTag = nullptr;
    Relation* m_relation = nullptr;
};

} // namespace

TEST_F(RelationTest, OpensACatalogueLikeTheRegulationWindow)
{
    // Family query, count, then "DESCEND(TGL)" order; ties stay in record order.
    ASSERT_EQ(m_relation->setQuery("DOKPAJAK=1"), 0);
    EXPECT_EQ(m_relation->count(), 6);
    ASSERT_EQ(m_relation->setSort("DESCEND(TGL)"), 0);
    EXPECT_EQ(ids(), (std::vector<int>{104, 106, 108, 101, 103, 105}));
    EXPECT_EQ(m_relation->skip(1), rc::Eof);
    EXPECT_EQ(m_relation->skip(-1), 0); // back from the end
    EXPECT_EQ(m_rule->field(0)->toLong(), 105);
    EXPECT_EQ(m_relation->top(), 0);
    EXPECT_EQ(m_relation->skip(-1), rc::Bof);
    EXPECT_EQ(m_rule->field(0)->toLong(), 104);
    EXPECT_EQ(m_relation->bottom(), 0);
    EXPECT_EQ(m_rule->field(0)->toLong(), 105);
    EXPECT_EQ(m_relation->skip(-2), 0);
    EXPECT_EQ(m_rule->field(0)->toLong(), 101);
    EXPECT_EQ(m_relation->skip(10), rc::Eof);

    // No sort: record order; no query: every record.
    ASSERT_EQ(m_relation->setSort(""), 0);
    EXPECT_EQ(ids(), (std::vector<int>{101, 103, 104, 105, 106, 108}));
    ASSERT_EQ(m_relation->setQuery(""), 0);
    EXPECT_EQ(m_relation->count(), 8);
    EXPECT_EQ(ids(), (std::vector<int>{101, 102, 103, 104, 105, 106, 107, 108}));
    // An empty date sorts before every date, so it comes last in DESCEND order.
    ASSERT_EQ(m_relation->setSort("DESCEND(TGL)"), 0);
    EXPECT_EQ(ids().back(), 107);
    ASSERT_EQ(m_relation->setSort("ASCEND(TGL)"), 0);
    EXPECT_EQ(ids().front(), 107);
    // A query that selects nothing.
    ASSERT_EQ(m_relation->setQuery("ID=999"), 0);
    EXPECT_EQ(m_relation->count(), 0);
    EXPECT_EQ(m_relation->top(), rc::Eof);
    EXPECT_EQ(m_relation->skip(1), rc::Eof);
}

TEST_F(RelationTest, QueriesAndSortsThePartsUse)
{
    struct Case
    {
        const char* query;
        const char* sort;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {"ID=102 .OR. ID=105 .OR. ID=107", "", {102, 105, 107}},
        {"DTOS(TGL) >= '20210101' .AND. DTOS(TGL) <= '20211231'", "", {102, 108}},
        {"IDJENIS = 1", "DESCEND(NOMOR)", {103, 101, 107}},
        {"", "ASCEND(IDJENIS)+ASCEND(NOMOR)", {107, 101, 103, 102, 105, 104, 108, 106}},
        {"", "IDJENIS+NOMOR", {107, 101, 103, 102, 105, 104, 108, 106}}, // bare fields: one after the other
        {"", "DESCEND(IDJENIS) + ASCEND(NOMOR)", {106, 104, 108, 102, 105, 107, 101, 103}},
        {"", "NOMOR", {104, 108, 102, 106, 107, 101, 105, 103}},
        {"", "DESCEND(TGL)+DESCEND(NOMOR)", {106, 104, 102, 108, 103, 101, 105, 107}},
        {"PERIHAL = 'Perihal 10'", "DESCEND(PERIHAL)", {108, 107, 106, 105, 104, 103, 102, 101}},
        {".NOT. DELETED() .AND. RECNO() > 6", "", {107, 108}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.query) + " / " + c.sort);
        ASSERT_EQ(m_relation->setQuery(c.query), 0) << qPrintable(m_engine.errorText());
        ASSERT_EQ(m_relation->setSort(c.sort), 0) << qPrintable(m_engine.errorText());
        EXPECT_EQ(m_relation->count(), std::int64_t(c.ids.size()));
        EXPECT_EQ(ids(), c.ids);
    }
}

TEST_F(RelationTest, SlavesFollowTheMaster)
{
    Relation* slave = m_relation->createSlave(*m_jenis, "IDJENIS", m_jenisTag);
    ASSERT_NE(slave, nullptr);
    Field* desc = m_jenis->field(QStringLiteral("DESC"));
    // Walking positions the slave; an unmatched type leaves it on a blank record.
    std::vector<QByteArray> names;
    for (int rc = m_relation->top(); rc == 0; rc = m_relation->skip(1))
        names.push_back(desc->raw().trimmed());
    EXPECT_EQ(names,
              (std::vector<QByteArray>{"Undang-Undang", "Keputusan", "Undang-Undang", "Peraturan Pemerintah",
                                       "Keputusan", "", "Undang-Undang", "Peraturan Pemerintah"}));
    ASSERT_EQ(m_relation->top(), 0);
    ASSERT_EQ(m_relation->skip(5), 0); // record 6, type 9
    EXPECT_TRUE(m_jenis->eof());
    // After going to a record directly, doAll brings the slave along.
    ASSERT_EQ(m_rule->go(4), 0);
    ASSERT_EQ(m_relation->doAll(), 0);
    EXPECT_EQ(desc->raw().trimmed(), QByteArray("Peraturan Pemerintah"));
    // Slave fields in queries and sorts, as ALIAS->FIELD.
    ASSERT_EQ(m_relation->setQuery("LISTJENIS->DESC = 'Keputusan' .OR. listjenis.desc = 'Undang'"), 0);
    ASSERT_EQ(m_relation->setSort("ASCEND(LISTJENIS->DESC) + ASCEND(IDJENIS) + DESCEND(ID)"), 0);
    EXPECT_EQ(ids(), (std::vector<int>{105, 102, 107, 103, 101}));
    ASSERT_EQ(m_relation->setQuery("NOSUCH->DESC = 'x'"), rc::ErrorExpressionField);
    m_engine.resetErrorCode();
}

TEST_F(RelationTest, AnEmptySelectionLeavesEveryJoinedTableAlike)
{
    // DFRULE -> LISTJENIS -> a table joined to LISTJENIS in turn: every level must leave its record.
    Table* group =
        m_engine.create(m_dir.filePath(QStringLiteral("GRUPJNS")), {{"IDJENIS", 'N', 4}, {"NAMA", 'C', 20}});
    ASSERT_NE(group, nullptr);
    for (int id : {1, 2, 3}) {
        group->appendStart();
        group->field(0)->assignLong(id);
        group->field(1)->assign(QStringLiteral("Grup %1").arg(id));
        ASSERT_EQ(group->append(), 0);
    }
    Tag* groupTag = group->createTag({QStringLiteral("IDJNS_TG"), "IDJENIS", {}, false, false, false});
    ASSERT_NE(groupTag, nullptr);
    Relation* slave = m_relation->createSlave(*m_jenis, "IDJENIS", m_jenisTag);
    ASSERT_NE(slave, nullptr);
    ASSERT_NE(slave->createSlave(*group, "IDJENIS", groupTag), nullptr);

    struct Case
    {
        const char* name;
        std::function<int(Relation&)> call;
        int code;
    };
    const Case cases[] = {
        {"top", [](Relation& r) { return r.top(); }, rc::Eof},
        {"bottom", [](Relation& r) { return r.bottom(); }, rc::Eof},
        {"skip forward without top", [](Relation& r) { return r.skip(1); }, rc::Eof},
        {"skip backward without top", [](Relation& r) { return r.skip(-1); }, rc::Bof},
        {"top then skip forward", [](Relation& r) { return r.top() == rc::Eof ? r.skip(1) : -99; }, rc::Eof},
        {"top then skip backward", [](Relation& r) { return r.top() == rc::Eof ? r.skip(-1) : -99; },
         rc::Bof},
        {"bottom then skip backward", [](Relation& r) { return r.bottom() == rc::Eof ? r.skip(-1) : -99; },
         rc::Bof},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every table stands on a record, as after showing the family's first regulation.
        ASSERT_EQ(m_relation->setQuery(""), 0);
        ASSERT_EQ(m_relation->top(), 0);
        ASSERT_FALSE(m_rule->eof() || m_jenis->eof() || group->eof());
        ASSERT_EQ(m_relation->setQuery("ID=999"), 0); // selects nothing
        EXPECT_EQ(c.call(*m_relation), c.code);
        for (Table* t : {m_rule, m_jenis, group}) {
            EXPECT_TRUE(t->eof()) << qPrintable(t->alias());
            EXPECT_TRUE(t->field(1)->raw().trimmed().isEmpty()) << qPrintable(t->alias());
        }
    }
}

TEST_F(RelationTest, BadExpressionsAreErrorsUntilReplaced)
{
    EXPECT_EQ(m_relation->setQuery("DOKPAJAK = "), rc::ErrorExpression);
    EXPECT_LT(m_relation->top(), 0);
    EXPECT_LT(m_relation->count(), 0);
    EXPECT_EQ(m_relation->setQuery("NOMOR"), rc::ErrorExpressionType); // not logical
    EXPECT_EQ(m_relation->setQuery("DOKPAJAK=1"), 0);
    EXPECT_EQ(m_relation->setSort("DESCEND(TGL"), rc::ErrorExpression);
    EXPECT_LT(m_relation->top(), 0);
    EXPECT_EQ(m_relation->setSort("DESCEND(TGL)"), 0);
    EXPECT_EQ(m_relation->top(), 0);
    m_engine.resetErrorCode();
    // A relation whose table was closed fails instead of crashing.
    m_engine.close(m_rule);
    EXPECT_FALSE(m_relation->valid());
    EXPECT_LT(m_relation->top(), 0);
    EXPECT_LT(m_relation->skip(1), 0);
    EXPECT_LT(m_relation->count(), 0);
    m_engine.freeRelation(m_relation);
}

TEST_F(RelationTest, ChangesDuringAWalkDoNotDisturbIt)
{
    // The favourites renumber POSITION while walking in POSITION order.
    ASSERT_EQ(m_relation->setSort("ASCEND(NOMOR)"), 0);
    int n = 0;
    for (int rc = m_relation->top(); rc == 0; rc = m_relation->skip(1))
        ASSERT_EQ(m_rule->field(QStringLiteral("NOMOR"))->assignLong(100 - ++n), 0);
    EXPECT_EQ(n, 8);
    // The next walk sees the new values: the order is reversed.
    EXPECT_EQ(ids(), (std::vector<int>{103, 105, 101, 107, 106, 102, 108, 104}));
    // Appends are seen by the next count.
    m_rule->appendStart();
    m_rule->blank();
    m_rule->field(0)->assignLong(200);
    ASSERT_EQ(m_rule->append(), 0);
    EXPECT_EQ(m_relation->count(), 9);
}

TEST(Relation, LargeTableSortsByKeys)
{
    QTemporaryDir dir;
    Engine engine;
    Table* t = engine.create(dir.filePath(QStringLiteral("big")),
                             {{"ID", 'N', 8}, {"TGL", 'D'}, {"DOKPAJAK", 'N', 1}});
    ASSERT_NE(t, nullptr);
    for (int i = 1; i <= 5000; ++i) {
        t->appendStart();
        t->field(0)->assignLong(i);
        t->field(1)->assignDate(julianFromYmd(2000, 1, 1) + (i * 7919) % 3000);
        t->field(2)->assignLong(i % 3 == 0);
        ASSERT_EQ(t->append(), 0);
    }
    Relation* r = engine.createRelation(*t);
    ASSERT_EQ(r->setQuery("DOKPAJAK=1"), 0);
    ASSERT_EQ(r->setSort("DESCEND(TGL)"), 0);
    EXPECT_EQ(r->count(), 1666);
    std::int32_t previous = INT32_MAX;
    std::uint32_t previousRec = 0;
    int n = 0;
    for (int rc = r->top(); rc == 0; rc = r->skip(1), ++n) {
        const std::int32_t jd = t->field(1)->julian();
        ASSERT_LE(jd, previous);
        if (jd == previous) {
            ASSERT_GT(t->recordNumber(), previousRec); // ties in record order
        }
        previous = jd;
        previousRec = t->recordNumber();
        ASSERT_EQ(t->field(0)->toLong() % 3, 0);
    }
    EXPECT_EQ(n, 1666);
}

TEST_F(RelationTest, CandidatesAreSelectedAndSortedAsTheWholeTableWouldBe)
{
    // A search result's hits re-sorted: the query and sort apply to the candidates alone, in the
    // order the whole selection gives them; numbers outside the table and repeats drop out.
    ASSERT_NE(m_relation->createSlave(*m_jenis, "IDJENIS", m_jenisTag), nullptr);
    struct Case
    {
        const char* query;
        const char* sort;
        std::vector<std::uint32_t> candidates; // record numbers (record n holds ID 100 + n)
        std::vector<int> ids;
    };
    const Case cases[] = {
        {"DOKPAJAK=1", "DESCEND(TGL)", {8, 1, 3, 2, 0, 99, 3}, {108, 101, 103}},
        {"DOKPAJAK=1", "ASCEND(LISTJENIS->DESC)", {1, 4, 5, 6, 8}, {106, 105, 104, 108, 101}},
        {"", "DESCEND(NOMOR)", {7, 2}, {107, 102}},
        {"", "", {6, 2, 4}, {102, 104, 106}},
        {"DOKPAJAK=1", "DESCEND(TGL)", {}, {}},
        {"DOKPAJAK=1", "", {2, 7}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.query) + " / " + c.sort);
        ASSERT_EQ(m_relation->setQuery(c.query), 0);
        ASSERT_EQ(m_relation->setSort(c.sort), 0);
        m_relation->setCandidates(c.candidates);
        EXPECT_EQ(m_relation->count(), std::int64_t(c.ids.size()));
        EXPECT_EQ(ids(), c.ids);
    }
    m_relation->clearCandidates();
    ASSERT_EQ(m_relation->setQuery("DOKPAJAK=1"), 0);
    ASSERT_EQ(m_relation->setSort("DESCEND(TGL)"), 0);
    EXPECT_EQ(ids(), (std::vector<int>{104, 106, 108, 101, 103, 105}));
}

TEST_F(RelationTest, ANewSortKeepsTheQuerysRecordsUntilATableChanges)
{
    // The ribbon's re-sorts of an open family: the same records in each order, ties in record
    // order; an edit in between (here one that takes a record out of the family and one that
    // changes a sort key) is seen by the next sort.
    ASSERT_NE(m_relation->createSlave(*m_jenis, "IDJENIS", m_jenisTag), nullptr);
    ASSERT_EQ(m_relation->setQuery("DOKPAJAK=1"), 0);
    EXPECT_EQ(m_relation->count(), 6);
    const std::pair<const char*, std::vector<int>> sorts[] = {
        {"ASCEND(NOMOR)", {104, 108, 106, 101, 105, 103}},
        {"DESCEND(TGL)", {104, 106, 108, 101, 103, 105}},
        {"ASCEND(LISTJENIS->DESC)", {106, 105, 104, 108, 101, 103}},
        {"", {101, 103, 104, 105, 106, 108}},
        {"ASCEND(NOMOR)", {104, 108, 106, 101, 105, 103}},
    };
    for (const auto& [sort, expected] : sorts) {
        SCOPED_TRACE(sort);
        ASSERT_EQ(m_relation->setSort(sort), 0);
        EXPECT_EQ(ids(), expected);
    }
    ASSERT_EQ(m_rule->go(4), 0); // ID 104 leaves the family
    m_rule->field(3)->assignLong(0);
    ASSERT_EQ(m_rule->go(5), 0); // ID 105 gets the lowest number
    m_rule->field(4)->assignLong(0);
    ASSERT_EQ(m_rule->flush(), 0);
    ASSERT_EQ(m_relation->setSort("DESCEND(TGL)"), 0);
    EXPECT_EQ(ids(), (std::vector<int>{106, 108, 101, 103, 105}));
    ASSERT_EQ(m_relation->setSort("ASCEND(NOMOR)"), 0);
    EXPECT_EQ(ids(), (std::vector<int>{105, 108, 106, 101, 103}));
}

TEST(Relation, WideSortKeysOrderAsTheirBytesWhateverHowManyRepeat)
{
    // Keys longer than eight bytes: a few values repeated over many records (a joined type), and
    // so many distinct values that the sort gives up keeping each once partway through the scan;
    // both directions, over the whole table and over a sparse list of candidates. The order must
    // be that of the key bytes, ties in record order.
    QTemporaryDir dir;
    Engine engine;
    Table* t = engine.create(dir.filePath(QStringLiteral("wide")), {{"FEW", 'C', 40}, {"MANY", 'C', 40}});
    ASSERT_NE(t, nullptr);
    constexpr int kRecords = 12000;
    std::vector<QByteArray> few(kRecords + 1), many(kRecords + 1);
    std::uint32_t x = 12345;
    for (int i = 1; i <= kRecords; ++i) {
        x = x * 1103515245u + 12345u;
        // Shared first eight bytes, the difference further on.
        few[std::size_t(i)] = QByteArray("Peraturan Menteri ") + char('A' + (x >> 16) % 23);
        // Distinct mostly, with a run of repeats at the start that a dictionary would keep.
        many[std::size_t(i)] = i < 3000 ? QByteArray("Keputusan bersama ") + char('a' + i % 5)
                                        : QByteArray("Keputusan nomor ") + QByteArray::number((x >> 8) % 900000);
        t->appendStart();
        t->field(0)->assign(QByteArrayView(few[std::size_t(i)]));
        t->field(1)->assign(QByteArrayView(many[std::size_t(i)]));
        ASSERT_EQ(t->append(), 0);
    }
    Relation* r = engine.createRelation(*t);
    std::vector<std::uint32_t> sparse;
    for (std::uint32_t i = 7; i <= kRecords; i += 97)
        sparse.push_back(i);
    const struct
    {
        const char* sort;
        const std::vector<QByteArray>* keys;
        bool descending;
    } sorts[] = {{"ASCEND(FEW)", &few, false},
                 {"DESCEND(FEW)", &few, true},
                 {"ASCEND(MANY)", &many, false},
                 {"DESCEND(MANY)", &many, true}};
    for (const auto& c : sorts) {
        for (bool limited : {false, true}) {
            SCOPED_TRACE(std::string(c.sort) + (limited ? " over candidates" : ""));
            std::vector<std::uint32_t> expected;
            if (limited)
                expected = sparse;
            else
                for (std::uint32_t i = 1; i <= kRecords; ++i)
                    expected.push_back(i);
            const std::vector<QByteArray>& k = *c.keys;
            std::stable_sort(expected.begin(), expected.end(), [&](std::uint32_t a, std::uint32_t b) {
                const QByteArray ka = k[a].leftJustified(40, ' '), kb = k[b].leftJustified(40, ' ');
                return c.descending ? ka > kb : ka < kb;
            });
            if (limited)
                r->setCandidates(sparse);
            else
                r->clearCandidates();
            ASSERT_EQ(r->setSort(c.sort), 0);
            EXPECT_EQ(r->records(), expected);
        }
    }
}

TEST_F(RelationTest, ASortByAJoinedFieldFollowsChangesOfTheJoinedTable)
{
    // Each join value is sought once per build; a change of the joined table (a description, a
    // record that now matches, one that no longer does) is seen by the next sort, also when the
    // same records are re-sorted.
    ASSERT_NE(m_relation->createSlave(*m_jenis, "IDJENIS", m_jenisTag), nullptr);
    ASSERT_EQ(m_relation->setQuery("DOKPAJAK=1"), 0);
    ASSERT_EQ(m_relation->setSort("ASCEND(LISTJENIS->DESC)"), 0);
    // Unmatched type 9 (ID 106) sorts first with a blank description.
    EXPECT_EQ(ids(), (std::vector<int>{106, 105, 104, 108, 101, 103}));
    // "Keputusan" (type 2) becomes "Zona"; type 9 is added as "Aturan"; type 3 gets ID 4.
    ASSERT_EQ(m_jenis->go(3), 0);
    ASSERT_EQ(m_jenis->field(1)->assign(QByteArrayView("Zona")), 0);
    ASSERT_EQ(m_jenis->go(1), 0);
    ASSERT_EQ(m_jenis->field(0)->assignLong(4), 0);
    m_jenis->appendStart();
    m_jenis->field(0)->assignLong(9);
    m_jenis->field(1)->assign(QByteArrayView("Aturan"));
    ASSERT_EQ(m_jenis->append(), 0);
    ASSERT_EQ(m_relation->setSort("ASCEND(NOMOR)"), 0);
    ASSERT_EQ(m_relation->setSort("ASCEND(LISTJENIS->DESC)"), 0);
    // Types 3 now unmatched (104, 108 blank), then Aturan (106), Undang-Undang (101, 103), Zona (105).
    EXPECT_EQ(ids(), (std::vector<int>{104, 108, 106, 101, 103, 105}));
    // The walk stands each record on its slave as before.
    ASSERT_EQ(m_relation->top(), 0);
    EXPECT_TRUE(m_jenis->eof() || m_jenis->field(1)->string().trimmed().isEmpty());
    ASSERT_EQ(m_relation->skip(2), 0);
    EXPECT_EQ(m_jenis->field(1)->string().trimmed(), QStringLiteral("Aturan"));
}
