// The article catalogue: every article once, the highest ID first, "No." staying with its row.
#include "libraries/articlecatalogue.h"
#include "libraries/libraryconfig.h"
#include "libtestenv.h"

#include <gtest/gtest.h>

using namespace libraries;
using namespace common;
using sampledata::LibraryArticle;

namespace {

// Builds one article record from plain Latin-1 text; the body is a one-paragraph RTF that carries
// the ID, so no two bodies are alike.
LibraryArticle article(int id, const char* title, const char* author, const char* source)
{
    return {id, QString::fromLatin1(title), QString::fromLatin1(author), QString::fromLatin1(source),
            OneParagraphRtf(QStringLiteral("Isi artikel %1").arg(id))};
}

// Reads each row's "No." in display order, so a test can see where every record ended up after
// loading or sorting.
std::vector<int> numbers(const ArticleCatalogue& c)
{
    std::vector<int> out;
    for (const ArticleRow& r : c.rows())
        out.push_back(r.number);
    return out;
}

} // namespace

TEST(Articles, HighestIdFirstWithTitlesAsShown)
{
    LibTestEnv env;
    // The blanks in these titles, authors and sources are deliberate: they test which blanks the
    // catalogue keeps and which it drops.
    env.writeArticles({article(3, "memahami PPN   ", "Adi  ", "Kontan "),
                       article(7, "Bentuk Usaha Tetap", "Budi", "Kompas"),
                       article(5, "  Zakat dan Pajak", "Citra", "Inside Tax"),
                       article(12, "Akhir Tahun", "Dewi", "Kontan")});
    docview::TableSession tables(ArticleTablesSpec());
    ASSERT_TRUE(tables.open(md()));
    ArticleCatalogue catalogue;
    int lastPercent = -1;
    // The progress callback keeps only the last percentage it is given, and the load is expected
    // to finish at 100.
    catalogue.loadAll(md(), [&](int p) { lastPercent = p; });
    EXPECT_EQ(lastPercent, 100);
    EXPECT_EQ(md().recordCount, 4);
    ASSERT_EQ(catalogue.count(), 4);
    // "No." is the record's place in the table, not its place on screen: IDs 12, 7, 5, 3 sit in
    // records 4, 2, 3, 1.
    EXPECT_EQ(numbers(catalogue), (std::vector<int>{4, 2, 3, 1})) << "IDs 12, 7, 5, 3";
    const ArticleRow& last = *catalogue.row(3);
    EXPECT_EQ(last.record, 1);
    EXPECT_EQ(last.title, QStringLiteral(" memahami PPN")) << "one blank before, none after";
    EXPECT_EQ(last.author, QStringLiteral("Adi"));
    EXPECT_EQ(last.source, QStringLiteral("Kontan"));
    EXPECT_EQ(catalogue.row(2)->title, QStringLiteral("   Zakat dan Pajak")) << "leading blanks stay";
    EXPECT_EQ(docview::StatusPaneText(ArticleWindowConfig().statusPanes.front(), last.source),
              QStringLiteral("Sumber : Kontan"));

    // Ascending: the leading blanks put record 3's title first, and with case ignored "memahami"
    // comes after "Akhir" and "Bentuk", giving 3, 4, 2, 1.
    catalogue.sortBy(QStringLiteral("JUDULARTIKEL"), false);
    EXPECT_EQ(numbers(catalogue), (std::vector<int>{3, 4, 2, 1})) << "letter case does not count; blanks do";
    // Descending: both Kontan rows come before Kompas and Inside Tax, and record 1 stays ahead of
    // record 4.
    catalogue.sortBy(QStringLiteral("SUMBERARTIKEL"), true);
    EXPECT_EQ(numbers(catalogue), (std::vector<int>{1, 4, 2, 3})) << "equal sources keep their record order";
    catalogue.sortBy(QStringLiteral("NO"), false);
    EXPECT_EQ(numbers(catalogue), (std::vector<int>{1, 2, 3, 4}));
}

TEST(Articles, AnEmptyTableOpensAnEmptyCatalogue)
{
    LibTestEnv env;
    env.writeArticles({});
    docview::TableSession tables(ArticleTablesSpec());
    ASSERT_TRUE(tables.open(md()));
    ArticleCatalogue catalogue;
    catalogue.loadAll(md());
    EXPECT_EQ(catalogue.count(), 0);
    EXPECT_EQ(md().recordCount, 0);
    // On an empty catalogue, asking for a row that is not there gives a null pointer, not an
    // error.
    EXPECT_EQ(catalogue.row(0), nullptr);
}
