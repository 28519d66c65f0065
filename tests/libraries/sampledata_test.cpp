// The sample libraries: decisions over fifteen tax years in every category, articles, and the
// reference documents in the record order the main window's commands rely on; every document a
// real RTF document with headings, tables and lists.
#include "common/tablecalls.h"
#include "libraries/learning.h"
#include "libraries/newscatalogue.h"
#include "libraries/newssearch.h"
#include "libtestenv.h"
#include "richtext/rtf.h"
#include "sampledb/libraries.h"
#include "sampledb/newslearning.h"
#include "sampledb/sampledata.h"
#include "xbase/engine.h"

#include <QFont>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <gtest/gtest.h>

using namespace common;
using namespace sampledata;

namespace {

// Records what shapeOf found in one document. Each flag is set as soon as one block, fragment or
// frame of its kind appears, so a single match is enough.
struct Shape
{
    bool heading = false; // a bold block in a larger font than the body's
    bool table = false;
    bool list = false;
};

// Reads the RTF into a QTextDocument and fails the current test if the reader reports not ok. It
// then walks every block. A block in a text list sets list. Any fragment that is bold at 11 points
// or more, in a block with visible text, sets heading. Tables are looked for only among the root
// frame's direct children.
Shape shapeOf(const QByteArray& rtf)
{
    QTextDocument doc;
    EXPECT_TRUE(richtext::readRtf(rtf, &doc).ok);
    Shape s;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (b.textList())
            s.list = true;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat cf = it.fragment().charFormat();
            if (cf.fontWeight() >= QFont::Bold && cf.fontPointSize() >= 11 && !b.text().trimmed().isEmpty())
                s.heading = true;
        }
    }
    for (QTextFrame* frame : doc.rootFrame()->childFrames())
        if (qobject_cast<QTextTable*>(frame))
            s.table = true;
    return s;
}

} // namespace

// Writes the court and article tables with default Options. The court table is then walked in
// record order through the d4 and f4 calls. NOMOR must rise strictly, and each NOMORPUTUSAN must
// begin with PUT-<NOMOR>/PP/. The IDs must all differ, the years must take 15 distinct values with
// 2000 the earliest, and every category from CourtCategories() must appear.
TEST(SampleLibraries, DecisionsCoverFifteenYearsAndEveryCategory)
{
    LibTestEnv env;
    xbase::Engine engine;
    Options options; // 2,000 decisions and 500 articles, as the sample database has them
    ASSERT_FALSE(WriteLibraryTables(engine, env.folder(), options).failed());

    TableHandle court = d4open(md().codeEngine, env.file(QStringLiteral("DFDATACOURT")));
    ASSERT_NE(court, nullptr);
    EXPECT_EQ(d4recCountDo(court), options.courtDecisions);
    FieldHandle id = d4field(court, QStringLiteral("ID"));
    FieldHandle year = d4field(court, QStringLiteral("TAHUNPAJAK"));
    FieldHandle category = d4field(court, QStringLiteral("IDJENISPAJAK"));
    FieldHandle nomor = d4field(court, QStringLiteral("NOMOR"));
    FieldHandle number = d4field(court, QStringLiteral("NOMORPUTUSAN"));
    QSet<int> years, categories, ids;
    int previousNomor = 0;
    // d4top and d4skip return 0 while they rest on a record, and any other code ends the walk, so
    // an empty table runs no iterations.
    for (int rc = d4top(court); rc == 0; rc = d4skip(court, 1)) {
        years.insert(f4long(year));
        categories.insert(f4long(category));
        ids.insert(f4long(id));
        EXPECT_GT(f4long(nomor), previousNomor);
        previousNomor = f4long(nomor);
        EXPECT_TRUE(ReadFieldText(number).startsWith(QStringLiteral("PUT-%1/PP/").arg(f4long(nomor))));
    }
    // Counting distinct IDs rather than rows catches duplicates, because a repeated ID leaves the
    // set smaller than courtDecisions.
    EXPECT_EQ(ids.size(), options.courtDecisions);
    EXPECT_EQ(years.size(), 15);
    EXPECT_EQ(*std::min_element(years.begin(), years.end()), 2000);
    EXPECT_EQ(categories.size(), qsizetype(CourtCategories().size()));
    d4close(court);

    TableHandle articles = d4open(md().codeEngine, env.file(QStringLiteral("DFARTIKEL")));
    ASSERT_NE(articles, nullptr);
    EXPECT_EQ(d4recCountDo(articles), options.articles);
    d4close(articles);

    // Indexes 0, 999 and 1999 are the first, middle and last of 2,000 decisions. Each one is
    // generated directly from the seed and index rather than read back from the table. Decisions
    // need all three shapes, while an article is not required to have a table.
    for (int i : {0, 999, 1999}) {
        const Shape s = shapeOf(GenerateCourtDecision(options.seed, i, options.courtDecisions).body);
        EXPECT_TRUE(s.heading && s.table && s.list) << "decision " << i;
    }
    const Shape a = shapeOf(GenerateArticle(options.seed, 7).body);
    EXPECT_TRUE(a.heading && a.list) << "article";
}

TEST(SampleLibraries, ReferenceDocumentsStandInTheirRecords)
{
    const std::vector<ReferenceDocument> docs = ReferenceDocuments(1);
    ASSERT_EQ(docs.size(), 32u);
    const struct
    {
        int record;
        const char* title;
    } expected[] = {{1, "Konsolidasi UU KUP (English)"},
                    {5, "Konsolidasi UU PPN & PPnBM (Indonesia)"},
                    {13, "Konsolidasi UU PBB (English)"},
                    {15, "Time Test P3B yang Berlaku Efektif"},
                    {24, "Batas Waktu Penyetoran/ Pelaporan SPT"},
                    {31, "KLU Wajib Pajak"},
                    {32, "Disclaimer"}};
    // Records are numbered from 1, so record r is docs[r - 1]; for example, record 32, Disclaimer,
    // is docs[31].
    for (const auto& e : expected)
        EXPECT_EQ(docs[std::size_t(e.record - 1)].title, QString::fromUtf8(e.title));
    for (const ReferenceDocument& d : docs) {
        // The record marked kUnusedReferenceRecord must have an empty title and body. It is
        // skipped because an empty body has no shape to check.
        if (d.id == kUnusedReferenceRecord) {
            EXPECT_TRUE(d.title.isEmpty());
            EXPECT_TRUE(d.body.isEmpty());
            continue;
        }
        const Shape s = shapeOf(d.body);
        EXPECT_TRUE(s.heading && s.table && s.list) << qPrintable(d.title);
    }
}

// Writes 3,000 clippings instead of the default. The news session lives in its own scope, so it
// ends before the learning session opens over the same md().
TEST(SampleNewsAndLearning, ClippingsSpanFifteenYearsFromEverySourceAndTheBookIsAWholeTree)
{
    LibTestEnv env;
    xbase::Engine engine;
    Options options;
    options.newsClippings = 3000; // the sample has 30,000; the shape is the same
    ASSERT_FALSE(WriteNewsAndLearningTables(engine, env.folder(), options).failed());

    ModDefinition& s = md();
    {
        docview::TableSession news(libraries::NewsTablesSpec());
        ASSERT_TRUE(news.open(s));
        EXPECT_EQ(d4recCountDo(s.mainTable), 3000);
        // The range must run from 2001 to 2015, which is fifteen years counted inclusively.
        const auto range = libraries::LoadNewsDateRange(s);
        ASSERT_TRUE(range);
        EXPECT_EQ(range->earliest.year(), 2001);
        EXPECT_EQ(range->latest.year(), 2015);
        ASSERT_TRUE(libraries::BuildNewsList(s));
        // A list built merely in reverse record order would start with record 3000 and fail here.
        EXPECT_NE(s.recordList.front(), 3000) << "newest first is not the record order";
        const libraries::NewsRowReader reader(news.extraTable(libraries::kNewsCursor));
        QSet<QString> sources;
        // Rows are read by record numbers 1 to 3000 through the cursor table, independent of the
        // list's order.
        for (int r = 1; r <= 3000; ++r)
            sources.insert(reader.row(r)->source);
        EXPECT_EQ(sources.size(), int(NewsSources().size()));
        EXPECT_TRUE(shapeOf(reader.body(1)).heading);
        // Generating the same clipping twice must give identical bodies, so the generator's output
        // depends only on its arguments.
        EXPECT_EQ(GenerateNewsClipping(1, 17, 3000).body, GenerateNewsClipping(1, 17, 3000).body);
    }

    docview::TableSession learning(libraries::LearningTablesSpec());
    ASSERT_TRUE(learning.open(s));
    EXPECT_EQ(d4recCountDo(s.mainTable), options.learningDocuments);
    const auto tree = libraries::LoadLearningTree(s, learning.extraTable(libraries::kLearningTree));
    ASSERT_TRUE(tree.ok()) << qPrintable(tree.error.text);
    EXPECT_EQ(tree.value.front().key, QStringLiteral("Main"));
    int deepest = 0;
    int documents = 0;
    // Depth is counted by following parent indexes until a negative one is reached. The root
    // therefore has depth 0, and a node three links below it has depth 3.
    for (const libraries::LearningNode& n : tree.value) {
        int depth = 0;
        for (int p = n.parent; p >= 0; p = tree.value[std::size_t(p)].parent)
            ++depth;
        deepest = std::max(deepest, depth);
        // A nonzero document marks a node that holds a document, and the total must equal
        // learningDocuments.
        documents += n.document != 0 ? 1 : 0;
    }
    EXPECT_GE(deepest, 3);
    EXPECT_EQ(documents, options.learningDocuments) << "every document has its node";

    const auto categories = libraries::LoadLearningCategories(s, learning.extraTable(libraries::kLearningCategories));
    ASSERT_TRUE(categories.ok());
    // Each category id, searched with an empty keyword, must find at least one document. The
    // nullopt search that follows spans all categories.
    for (std::int32_t id : categories.value.ids)
        EXPECT_GT(libraries::RunLearningSearch(s, {id, QString()}).rows.size(), 0u) << id;
    const auto all = libraries::RunLearningSearch(s, {std::nullopt, QString()});
    QSet<QString> topics;
    for (const auto& row : all.rows) {
        EXPECT_FALSE(row.category.isEmpty());
        topics.insert(row.topic);
    }
    // The distinct topics over all rows are compared with the topic count of a freshly generated
    // book with arguments 1 and 0.
    EXPECT_EQ(topics.size(), int(GenerateLearningBook(1, 0).topics.size())) << "every topic has documents";
}
