// The e-learning book without its window: the four tables, the topic tree and its checks, the
// documents with their category and topic, the category list and the search.
#include "common/tablecalls.h"
#include "libraries/learning.h"
#include "libtestenv.h"
#include "xbase/engine.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace libraries;
using namespace common;
using sampledata::LearningBook;
using sampledata::LearningTreeRecord;

namespace {

// doc and node are short aliases for the sample builders, so book() reads as a table. The tests
// read doc's arguments as ID, category, topic, title and body.
const auto doc = SampleLearningDocument;
const auto node = SampleTreeNode;

// Documents in record order; by category, topic and ID they are records 3, 4, 2, 1, 5.
LearningBook book()
{
    // Category 1 is stored with trailing blanks, and the tests expect "PPh", so names are trimmed
    // on reading. Category 3 has no document, which the NothingInCategory case relies on. Each
    // topic carries the category it belongs to.
    LearningBook b;
    b.categories = {{1, QStringLiteral("PPh  ")}, {2, QStringLiteral("PPN")}, {3, QStringLiteral("Kosong")}};
    b.topics = {{1, QStringLiteral("Pasal 21"), 1},
                {2, QStringLiteral("Pasal 23"), 1},
                {3, QStringLiteral("Faktur"), 2}};
    // Records 1 to 5 in this order. Sorting by category, topic and ID gives 11 (record 3, topic
    // 1), then 10 and 12 (records 4 and 2, topic 2), then 30 (record 1, category 2), then 40
    // (record 5, category 9). "PAJAK" appears in records 1, 3 and 4 in three letter cases. Each of
    // those bodies has only one blank before the word, which is why "  pajak" misses. Category 9
    // and topic 9 are in no table.
    b.documents = {doc(30, 2, 3, "Faktur Pajak", "faktur PAJAK elektronik"),
                   doc(12, 1, 2, "PPh 23   ", "tarif dua persen"),
                   doc(11, 1, 1, "PPh 21 dasar", "pajak penghasilan pegawai"),
                   doc(10, 1, 2, "PPh 23 jasa", "jasa teknik Pajak"), doc(40, 9, 9, "Lain", "lain-lain")};
    // The tree is stored out of order: K1 has position 2 and K2 has position 1 at level 1. Node X
    // has an empty kind, so it adds no node. K2 points at document 30, and D11 points at document
    // 11.
    b.tree = {node(1, "Main", "Panduan Utama", "F", 0, 1, "", 0), node(3, "K1", "PPh", "T", 1, 2, "Main", 0),
              node(2, "K2", "PPN", "T", 1, 1, "Main", 30),
              node(4, "D11", "PPh 21 dasar", "F", 2, 1, "K1", 11),
              node(5, "X", "Tanpa jenis", "", 2, 2, "K1", 0)};
    return b;
}

using Records = std::vector<std::int32_t>;

// Reduces rows to their record numbers, so that order checks compare plain integer lists.
Records records(const std::vector<LearningRow>& rows)
{
    Records out;
    for (const LearningRow& r : rows)
        out.push_back(r.record);
    return out;
}

// Every test starts with a fresh environment holding book() and the four learning tables open. A
// test that needs other data calls open() again or builds its own environment.
class Learning : public ::testing::Test
{
protected:
    void SetUp() override { open(book()); }
    void open(const LearningBook& b)
    {
        env.writeLearning(b);
        // ASSERT inside a helper only leaves this helper, so a failed open still lets the calling
        // test run on.
        ASSERT_TRUE(tables.open(md()));
    }
    LearningSearchResult search(std::optional<std::int32_t> category, const QString& keyword,
                                const LearningSearchHooks& hooks = {})
    {
        // Always searches the current ModDefinition. With the default hooks no progress is
        // reported.
        return RunLearningSearch(md(), {category, keyword}, hooks);
    }

    // env is declared before tables, so tables is destroyed first. The session therefore goes away
    // while the environment's files still exist.
    LibTestEnv env;
    docview::TableSession tables{LearningTablesSpec()};
};

} // namespace

TEST_F(Learning, TheTreeComesInLevelAndPositionOrderWithItsKindsAndPictures)
{
    // All four tables of LearningTablesSpec are open after SetUp.
    EXPECT_EQ(env.openTables(), 4);
    const Result<std::vector<LearningNode>> tree = LoadLearningTree(md(), tables.extraTable(kLearningTree));
    ASSERT_TRUE(tree.ok()) << qPrintable(tree.error.text);
    const std::vector<LearningNode>& n = tree.value;
    // The tree holds five records, but X has no kind, so only four nodes come back.
    ASSERT_EQ(n.size(), 4u) << "a record neither folder nor document adds no node";
    EXPECT_EQ(n[0].key, QStringLiteral("Main"));
    // Sorting is by level first, then by position: at level 1, K2 (position 1) comes before K1
    // (position 2).
    EXPECT_EQ(n[1].key, QStringLiteral("K2")) << "POSITION, not the record order";
    EXPECT_EQ(n[2].key, QStringLiteral("K1"));
    EXPECT_EQ(n[3].key, QStringLiteral("D11"));
    // parent is an index into the returned vector, not a key. D11's parent K1 sits at index 2,
    // K2's parent Main at index 0, and the top node has -1.
    EXPECT_EQ(n[3].parent, 2);
    EXPECT_EQ(n[1].parent, 0);
    EXPECT_EQ(n[0].parent, -1);
    EXPECT_EQ(n[1].document, 30) << "a folder may show a document";
    EXPECT_EQ(n[0].kind, LearningNode::Kind::Top);
    EXPECT_EQ(n[2].kind, LearningNode::Kind::Folder);
    EXPECT_EQ(n[3].kind, LearningNode::Kind::Document);

    // Images depend on the kind: Top gives "Panduan", a closed folder "Close", a document
    // "Document".
    EXPECT_EQ(LearningNodeImage(n[0]), QStringLiteral("Panduan"));
    EXPECT_EQ(LearningNodeImage(n[2]), QStringLiteral("Close"));
    EXPECT_EQ(LearningNodeImage(n[3]), QStringLiteral("Document"));
    EXPECT_EQ(LearningNodeImageAfterToggle(n[0], true), QStringLiteral("Panduan"))
        << "the start page keeps its own";
    EXPECT_EQ(LearningNodeImageAfterToggle(n[0], false), QStringLiteral("Panduan"));
    // Only folders switch pictures: expanding gives "Open" and collapsing gives "Close".
    EXPECT_EQ(LearningNodeImageAfterToggle(n[2], true), QStringLiteral("Open"));
    EXPECT_EQ(LearningNodeImageAfterToggle(n[2], false), QStringLiteral("Close"));
}

// Each case keeps book() and replaces only the tree. It then expects loading to fail with a
// message containing the quoted key or text.
TEST(LearningTree, ABrokenTreeFailsNamingWhy)
{
    struct Case
    {
        const char* name;
        std::vector<LearningTreeRecord> tree;
        const char* reason;
    };
    // In the first case X is dropped for its empty kind, so D1's parent is unknown. In the second
    // case K9 is at a deeper level than its child, so K9 comes after D1 once sorted. In the third
    // case K1 is used twice. In the last case the tree has only one node.
    const Case cases[] = {
        {"child of a node that was left out",
         {node(1, "Main", "Panduan", "F", 0, 1, "", 0), node(2, "X", "Tanpa jenis", "", 1, 1, "Main", 0),
          node(3, "D1", "Anak", "F", 2, 1, "X", 11)},
         "\"X\""},
        {"parent after its child",
         {node(1, "Main", "Panduan", "F", 0, 1, "", 0), node(2, "D1", "Anak", "F", 1, 1, "K9", 11),
          node(3, "K9", "Folder", "T", 2, 1, "Main", 0)},
         "\"K9\""},
        {"key used twice",
         {node(1, "Main", "Panduan", "F", 0, 1, "", 0), node(2, "K1", "A", "T", 1, 1, "Main", 0),
          node(3, "K1", "B", "T", 1, 2, "Main", 0)},
         "\"K1\""},
        {"one node", {node(1, "Main", "Panduan", "F", 0, 1, "", 0)}, "kurang dari dua"},
    };
    for (const Case& c : cases) {
        // A fresh environment and session per case keeps one case's tables from reaching the next.
        LibTestEnv env;
        LearningBook b = book();
        b.tree = c.tree;
        env.writeLearning(b);
        docview::TableSession tables(LearningTablesSpec());
        ASSERT_TRUE(tables.open(md()));
        const auto tree = LoadLearningTree(md(), tables.extraTable(kLearningTree));
        EXPECT_FALSE(tree.ok()) << c.name;
        EXPECT_TRUE(tree.error.text.contains(QString::fromLatin1(c.reason)))
            << c.name << ": " << qPrintable(tree.error.text);
    }
}

TEST(LearningTables, AMissingTableClosesEveryTableAndRestoresTheMemoryLimit)
{
    LibTestEnv env;
    env.writeLearning(book());
    // Renaming hides the tree table without deleting it, so the same files can be restored below.
    QFile::rename(env.file(QStringLiteral("DFLEARNTREE.dbf")), env.file(QStringLiteral("DFLEARNTREE.off")));
    ModDefinition& s = md();
    // With memory optimizing on, opening the session sets the engine limit to memoryAmount. A
    // failed open must put the old limit back.
    s.optimizeMemory = true;
    s.optimizeType = 2;
    s.memoryAmount = 64000000;
    const std::int64_t limitBefore = s.codeEngine->memoryLimit();
    docview::TableSession tables(LearningTablesSpec());
    ErrorInfo failure;
    EXPECT_FALSE(tables.open(s, &failure));
    EXPECT_TRUE(failure.text.contains(QStringLiteral("DFLEARNTREE"))) << qPrintable(failure.text);
    // Even the three tables that opened are closed again when the fourth fails.
    EXPECT_EQ(env.openTables(), 0);
    EXPECT_EQ(s.codeEngine->memoryLimit(), limitBefore);

    QFile::rename(env.file(QStringLiteral("DFLEARNTREE.off")), env.file(QStringLiteral("DFLEARNTREE.dbf")));
    // The same session object opens once the file is back. It then holds the configured 64000000
    // until close() restores the earlier limit.
    ASSERT_TRUE(tables.open(s)) << "the window opens again once the data is mended";
    EXPECT_EQ(s.codeEngine->memoryLimit(), 64000000);
    tables.close();
    EXPECT_EQ(env.openTables(), 0);
    EXPECT_EQ(s.codeEngine->memoryLimit(), limitBefore);
}

TEST_F(Learning, DocumentsComeWithTheirCategoryAndTopic)
{
    // LearningDocumentById looks up by ID: ID 11 is the third record.
    LearningDocument d = LearningDocumentById(md(), 11);
    EXPECT_EQ(d.record, 3);
    EXPECT_TRUE(d.body.contains("pajak penghasilan"));
    EXPECT_EQ(LearningCategoryStatus(d), QStringLiteral("Kategori : PPh"));
    EXPECT_EQ(LearningTopicStatus(d), QStringLiteral("Topik : Pasal 21"));

    // LearningDocumentAt takes a record number: record 1 is ID 30, whose category 2 and topic 3
    // are resolved to names.
    d = LearningDocumentAt(md(), 1);
    EXPECT_EQ(d.id, 30);
    EXPECT_EQ(d.category, QStringLiteral("PPN"));
    EXPECT_EQ(d.topic, QStringLiteral("Faktur"));

    // An unknown ID gives record 0 and an empty body. The status text then ends after the colon.
    d = LearningDocumentById(md(), 999);
    EXPECT_EQ(d.record, 0);
    EXPECT_TRUE(d.body.isEmpty());
    EXPECT_EQ(LearningCategoryStatus(d), QStringLiteral("Kategori : "));
    // Record 77 lies past the five records and gives record 0. Record 5's category 9 resolves to
    // an empty name.
    EXPECT_EQ(LearningDocumentAt(md(), 77).record, 0);
    EXPECT_TRUE(LearningDocumentAt(md(), 5).category.isEmpty()) << "a category the table does not hold";
}

TEST_F(Learning, TheCategoryListRunsByNumberAndAnEmptyCategoryTableFails)
{
    const auto list = LoadLearningCategories(md(), tables.extraTable(kLearningCategories));
    ASSERT_TRUE(list.ok());
    // names begins with the "all categories" entry, so names[i + 1] goes with ids[i]. The name
    // read from "PPh  " comes back trimmed.
    EXPECT_EQ(list.value.names, (QStringList{QStringLiteral("Semua Kategori"), QStringLiteral("PPh"),
                                             QStringLiteral("PPN"), QStringLiteral("Kosong")}));
    EXPECT_EQ(list.value.ids, (std::vector<std::int32_t>{1, 2, 3}));

    // The fixture's tables are closed before a second environment with an empty category table is
    // opened.
    tables.close();
    LearningBook b = book();
    b.categories.clear();
    LibTestEnv other;
    other.writeLearning(b);
    docview::TableSession otherTables(LearningTablesSpec());
    ASSERT_TRUE(otherTables.open(md()));
    EXPECT_FALSE(LoadLearningCategories(md(), otherTables.extraTable(kLearningCategories)).ok());
}

TEST_F(Learning, EveryCategoryWithoutKeywordListsAllByCategoryTopicAndIdWithProgress)
{
    std::vector<int> percents;
    LearningSearchHooks hooks;
    // Records every progress percentage reported during the scan.
    hooks.progress = [&](int p) { percents.push_back(p); };
    LearningSearchResult r = search(std::nullopt, QString(), hooks);
    EXPECT_EQ(r.outcome, LearningSearchOutcome::Listed);
    EXPECT_EQ(records(r.rows), (Records{3, 4, 2, 1, 5}));
    EXPECT_EQ(md().recordCount, 5);
    // With no keyword, the highlight list holds one empty string rather than being empty.
    EXPECT_EQ(md().highlightWords, QStringList{QString()});
    const LearningRow& third = r.rows[2];
    EXPECT_EQ(third.id, 12);
    EXPECT_EQ(third.category, QStringLiteral("PPh"));
    EXPECT_EQ(third.topic, QStringLiteral("Pasal 23"));
    EXPECT_EQ(third.title, QStringLiteral("PPh 23"));
    // CounterText takes a zero-based row: row 2 of 5 reads "3 dari 5".
    EXPECT_EQ(docview::CounterText(2, md().recordCount), QStringLiteral("3 dari 5"));

    percents.clear();
    // A keyword of blanks counts as none, so category 1 lists records 3, 4 and 2. Progress is
    // reported once per listed document, rounded: 1/3 gives 33, 2/3 gives 67, 3/3 gives 100.
    r = search(1, QStringLiteral("  "), hooks);
    EXPECT_EQ(records(r.rows), (Records{3, 4, 2})) << "blanks are no keyword";
    EXPECT_EQ(percents, (std::vector<int>{33, 67, 100}));
    // Neither the empty keyword nor the blank one enters the keyword history.
    EXPECT_EQ(md().keywordHistory.count(), 0);
}

TEST_F(Learning, AKeywordListsTheDocumentsWhoseStoredBodyHoldsItAndMissesEmptyTheList)
{
    ModDefinition& s = md();
    // Matching ignores letter case: "PAJAK" finds "PAJAK", "pajak" and "Pajak" in records 1, 3 and
    // 4. The hits are listed in category, topic and ID order.
    LearningSearchResult r = search(std::nullopt, QStringLiteral("PAJAK"));
    EXPECT_EQ(r.outcome, LearningSearchOutcome::Hits);
    EXPECT_EQ(records(r.rows), (Records{3, 4, 1}));
    EXPECT_EQ(s.recordCount, 3);
    EXPECT_EQ(s.highlightWords, QStringList{QStringLiteral("PAJAK")});

    EXPECT_EQ(search(std::nullopt, QStringLiteral("fswiss")).rows.size(), 5u) << "markup is scanned too";
    EXPECT_EQ(search(std::nullopt, QStringLiteral("PAJAK")).rows.size(), 3u);
    EXPECT_EQ(search(std::nullopt, QStringLiteral("  pajak")).rows.size(), 0u) << "leading blanks are kept";
    // The history keeps keywords as typed and in first-use order. "PAJAK" was searched twice but
    // is listed once.
    EXPECT_EQ(s.keywordHistory.keys(),
              (QStringList{QStringLiteral("PAJAK"), QStringLiteral("fswiss"), QStringLiteral("  pajak")}));

    // "faktur" is only in document 30, which belongs to category 2. A search limited to category 1
    // therefore has no hits, and the counter and highlight are reset.
    r = search(1, QStringLiteral("faktur"));
    EXPECT_EQ(r.outcome, LearningSearchOutcome::NoHits);
    EXPECT_TRUE(r.rows.empty());
    EXPECT_EQ(s.recordCount, 0);
    EXPECT_EQ(s.highlightWords, QStringList{QString()});

    // A search with hits runs first, so the next checks show that an empty category clears the
    // list and highlight left by it.
    ASSERT_EQ(search(std::nullopt, QStringLiteral("pajak")).outcome, LearningSearchOutcome::Hits);
    r = search(3, QString());
    EXPECT_EQ(r.outcome, LearningSearchOutcome::NothingInCategory);
    EXPECT_EQ(s.recordCount, 0) << "the counter goes with the list";
    EXPECT_EQ(s.highlightWords, QStringList{QString()});
    EXPECT_EQ(search(1, QString()).rows.size(), 3u) << "a later search fills the list again";
}

TEST_F(Learning, TreeClicksDuringAScanAndAStopLeaveTheSearchSound)
{
    ModDefinition& s = md();
    {
        // While the scope lives, the callback runs at each yield of the scan. It reads document 30
        // the way a tree click would, in the middle of the search.
        const AtEveryYield clicks([&s] { LearningDocumentById(s, 30); }); // a tree node clicked
        LearningSearchResult r = search(std::nullopt, QStringLiteral("pajak"));
        // The reads between steps must not move the search off its own records or change the
        // category and topic names it resolves.
        EXPECT_EQ(records(r.rows), (Records{3, 4, 1}));
        ASSERT_EQ(r.rows.size(), 3u);
        EXPECT_EQ(r.rows[0].category, QStringLiteral("PPh"));
        EXPECT_EQ(r.rows[0].topic, QStringLiteral("Pasal 21"));
        EXPECT_EQ(r.rows[1].topic, QStringLiteral("Pasal 23"));

        r = search(std::nullopt, QString());
        EXPECT_EQ(records(r.rows), (Records{3, 4, 2, 1, 5}));
    }

    // The window closes while the search runs in its command.
    const WorkScope command;
    // A stop requested inside a work scope ends both the keyword search and the plain listing with
    // Stopped.
    RequestWorkStop();
    EXPECT_EQ(search(std::nullopt, QStringLiteral("pajak")).outcome, LearningSearchOutcome::Stopped);
    EXPECT_EQ(search(std::nullopt, QString()).outcome, LearningSearchOutcome::Stopped);
}
