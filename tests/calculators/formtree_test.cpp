// The form tree from DFFORMULIR: order by level and position, node kinds and pictures, the
// nodes expanded at first, and the refusals of a broken table.
#include "calculators/formfiles.h"
#include "calculators/formtree.h"
#include "sampledb/sampledata.h"
#include "xbase/engine.h"
#include "xbase/field.h"
#include "xbase/table.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace calculators;

namespace {

// One DFFORMULIR record as the tests write it. The strings are read as Latin-1 into the character
// fields and the ints go into the numeric ones.
struct Row
{
    const char* key;
    const char* name;
    const char* asFolder; // "T", "F" or " "
    int level;
    int position;
    const char* parent;
    const char* address;
    // TYPE chooses a form node's picture: 1 Excel, 2 Word, 3 PDF, and 4 and 9 Other, as the first
    // test shows.
    int type;
};

// Writes DFFORMULIR with the rows in the order given.
void writeTable(const QString& folder, const std::vector<Row>& rows)
{
    // Only name, type and width are set; the other FieldInfo members keep their defaults.
    auto field = [](const char* name, char type, int width) {
        xbase::FieldInfo f;
        f.name = name;
        f.type = type;
        f.width = width;
        return f;
    };
    xbase::Engine engine;
    // NOURUT and KETERANGAN are created but left blank in every record.
    xbase::Table* t = engine.create(
        QDir(folder).filePath(QStringLiteral("DFFORMULIR.dbf")),
        {field("NOURUT", 'N', 5), field("NODEKEY", 'C', 20), field("NODENAME", 'C', 60), field("ASFOLDER", 'L', 1),
         field("NODELEVEL", 'N', 3), field("POSITION", 'N', 4), field("PARENTKEY", 'C', 20),
         field("ALAMATFORM", 'C', 100), field("TYPE", 'N', 2), field("KETERANGAN", 'C', 20)});
    ASSERT_NE(t, nullptr);
    for (const Row& r : rows) {
        // Each record is built in order: appendStart, blank to clear the buffer, the assignments,
        // then append. A nonzero return from either call fails the test.
        ASSERT_EQ(t->appendStart(), 0);
        t->blank();
        t->field(QStringLiteral("NODEKEY"))->assign(QStringView(QString::fromLatin1(r.key)));
        t->field(QStringLiteral("NODENAME"))->assign(QStringView(QString::fromLatin1(r.name)));
        t->field(QStringLiteral("ASFOLDER"))->assign(QByteArrayView(r.asFolder));
        t->field(QStringLiteral("NODELEVEL"))->assignLong(r.level);
        t->field(QStringLiteral("POSITION"))->assignLong(r.position);
        t->field(QStringLiteral("PARENTKEY"))->assign(QStringView(QString::fromLatin1(r.parent)));
        t->field(QStringLiteral("ALAMATFORM"))->assign(QStringView(QString::fromLatin1(r.address)));
        t->field(QStringLiteral("TYPE"))->assignLong(r.type);
        ASSERT_EQ(t->append(), 0);
    }
    // Closes the table before LoadFormTree opens the same file through its own engine.
    engine.close(t);
}

FormTreeLoad load(const std::vector<Row>& rows)
{
    // The folder and its table are removed when this function returns, so the returned load must
    // hold the whole tree by itself.
    QTemporaryDir dir;
    writeTable(dir.path(), rows);
    xbase::Engine engine;
    FormTreeLoad l = LoadFormTree(engine, dir.path());
    // LoadFormTree must close the table it opened on the engine it was given.
    EXPECT_TRUE(engine.tables().empty()); // the table is closed again
    return l;
}

TEST(FormTree, SortedByLevelThenPositionWithPicturesByKind)
{
    // The records are out of order on purpose, so the checks show the sorting.
    const FormTreeLoad l = load({
        {"C", "Ketiga", "F", 2, 3, "PPH", "c.pdf", 3},
        {"A", "Pertama", "F", 2, 1, "PPH", "a.xlsx", 1},
        {"B", "Kedua", "F", 2, 2, "PPH", "b.docx", 2},
        {"PPN", "PPN", "T", 1, 2, "Main", "", 0},
        {"PPH", "PPh", "T", 1, 1, "Main", "", 0},
        {"O", "Lain", "F", 2, 1, "PPN", "o.csv  ", 4},
        {"X", "Jenis asing", "F", 2, 2, "PPN", "x.bin", 9},
        {"Main", "Formulir Perpajakan", "T", 0, 1, "", "", 0},
    });
    ASSERT_TRUE(l.available);
    ASSERT_FALSE(l.error) << qPrintable(l.error.text);
    const FormTree& t = l.tree;
    QStringList order;
    for (const FormNode& n : t.nodes())
        order << n.key;
    // Level first, then position across the whole level (ties in record order).
    EXPECT_EQ(order, QStringList({"Main", "PPH", "PPN", "A", "O", "B", "X", "C"}));
    EXPECT_EQ(t.node(0).kind, FormNode::Kind::Root);
    EXPECT_EQ(t.node(0).parent, -1);
    // Traced: Main is 0, PPH 1 and PPN 2. At level 2, A is 3 and O is 4 (both at position 1), B is
    // 5 and X is 6 (position 2), and C is 7. So PPH's children are A, B and C.
    EXPECT_EQ(t.node(t.indexOf("PPH")).children, std::vector<int>({3, 5, 7}));
    EXPECT_EQ(t.node(t.indexOf("PPN")).children, std::vector<int>({4, 6}));
    QStringList images;
    for (const FormNode& n : t.nodes())
        images << n.image;
    // Folders show Close and the root shows Main; form nodes take their picture from TYPE.
    EXPECT_EQ(images, QStringList({"Main", "Close", "Close", "Excel", "Other", "Word", "Other", "PDF"}));
    EXPECT_EQ(t.node(t.indexOf("O")).address, QStringLiteral("o.csv")); // trailing blanks go
    EXPECT_TRUE(t.node(t.indexOf("A")).isFormNode());
    EXPECT_FALSE(t.node(t.indexOf("PPH")).isFormNode());
    EXPECT_FALSE(t.node(0).isFormNode());

    // The root and node 1 start expanded. A folder's picture follows its open state, while the
    // root and forms keep theirs.
    EXPECT_EQ(t.initiallyExpanded(), std::vector<int>({0, 1}));
    EXPECT_EQ(t.imageFor(1, true), QStringLiteral("Open"));
    EXPECT_EQ(t.imageFor(1, false), QStringLiteral("Close"));
    EXPECT_EQ(t.imageFor(0, true), QStringLiteral("Main"));
    EXPECT_EQ(t.imageFor(3, true), QStringLiteral("Excel"));
}

TEST(FormTree, ABlankFolderFlagAddsNoNodeAndOrphansItsChildren)
{
    FormTreeLoad l = load({
        {"Main", "Formulir", "T", 0, 1, "", "", 0},
        {"Lost", "Tanpa jenis", " ", 1, 1, "Main", "", 0},
    });
    ASSERT_FALSE(l.error);
    // The record with a blank folder flag is dropped, leaving only the root.
    EXPECT_EQ(l.tree.size(), 1);

    l = load({
        {"Main", "Formulir", "T", 0, 1, "", "", 0},
        {"Lost", "Tanpa jenis", " ", 1, 1, "Main", "", 0},
        {"Child", "SPT", "F", 2, 1, "Lost", "spt.pdf", 3},
    });
    // A child of the dropped record ends the load with an error whose text names both the missing
    // parent key and the child.
    EXPECT_EQ(l.error.number, kErrorParentNotFound);
    EXPECT_TRUE(l.error.text.contains(QStringLiteral("Lost")));
    EXPECT_TRUE(l.error.text.contains(QStringLiteral("SPT")));

    l = load({
        {"Main", "Formulir", "T", 0, 1, "", "", 0},
        {"A", "Satu", "T", 1, 1, "Main", "", 0},
        {"A", "Dua", "T", 1, 2, "Main", "", 0},
    });
    // Two records with the same NODEKEY are refused.
    EXPECT_EQ(l.error.number, kErrorKeyNotUnique);

    // A single node expands only itself.
    l = load({{"Main", "Formulir", "T", 0, 1, "", "", 0}});
    EXPECT_EQ(l.tree.initiallyExpanded(), std::vector<int>({0}));
}

TEST(FormTree, AMissingTableIsUnavailableWithoutAnError)
{
    QTemporaryDir dir;
    xbase::Engine engine;
    // An empty folder has no DFFORMULIR, so there is nothing to show and no error is reported.
    const FormTreeLoad l = LoadFormTree(engine, dir.path());
    EXPECT_FALSE(l.available);
    EXPECT_FALSE(l.error);
    EXPECT_EQ(engine.errorCode(), 0);
}

TEST(FormTree, TheSampleDatabaseOpensEveryFormItLists)
{
    QTemporaryDir dir;
    const QString database = dir.filePath(QStringLiteral("Table"));
    QDir().mkpath(database);
    xbase::Engine engine;
    // A false result from WriteTaxForms means the sample tables were written.
    ASSERT_FALSE(sampledata::WriteTaxForms(engine, database));
    const FormTreeLoad l = LoadFormTree(engine, database);
    ASSERT_TRUE(l.available);
    ASSERT_FALSE(l.error) << qPrintable(l.error.text);
    const FormTree& t = l.tree;
    EXPECT_EQ(t.node(0).key, QStringLiteral("Main"));
    int forms = 0;
    QSet<QString> kinds;
    for (const FormNode& n : t.nodes()) {
        if (!n.isFormNode())
            continue;
        ++forms;
        kinds.insert(n.image);
        // Every form address in the sample must resolve to a document under the database folder.
        const QString file = ResolveFormDocument(database, n.address);
        EXPECT_FALSE(file.isEmpty()) << qPrintable(n.address);
    }
    EXPECT_GE(forms, 10);
    // All four form pictures occur in the sample.
    EXPECT_EQ(kinds, QSet<QString>({"Excel", "Word", "PDF", "Other"}));
    // Siblings in POSITION order, whatever the record order.
    QStringList top;
    for (int child : t.node(0).children)
        top << t.node(child).text;
    EXPECT_EQ(top.front(), QStringLiteral("PPh Pasal 21/26"));
    EXPECT_EQ(top.back(), QStringLiteral("SPT Tahunan"));
}

} // namespace
