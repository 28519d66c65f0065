// Keyword words, seek keys, ID lists and their combination, and the word indexes of the sample
// database checked against the text a reader sees of every regulation.
#include "common/tablecalls.h"
#include "search/keywords.h"
#include "searchfixture.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace search;
using namespace searchtest;

TEST(Keywords, WordsOfAKeyword)
{
    struct Case
    {
        QString typed;
        QStringList words;
    };
    const Case cases[] = {
        {QStringLiteral("Pajak Penghasilan"), {QStringLiteral("Pajak"), QStringLiteral("Penghasilan")}},
        {QStringLiteral("  PPh   Pasal 21  "),
         {QStringLiteral("PPh"), QStringLiteral("Pasal"), QStringLiteral("21")}},
        {QStringLiteral("pajak, pajak!"), {QStringLiteral("pajak"), QStringLiteral("pajak")}},
        {QStringLiteral("dan/atau"), {QStringLiteral("dan"), QStringLiteral("atau")}},
        {QStringLiteral("???"), {}},
        {QStringLiteral("   "), {}},
        // A tab is no blank for the keyword: the two stay one word.
        {QStringLiteral("a\tb"), {QStringLiteral("a\tb")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeywordWords(c.typed), c.words) << qPrintable(c.typed);

    EXPECT_EQ(KeywordPunctuation().size(), 32);
    EXPECT_EQ(StripPunctuation(QStringLiteral("a.b-c"), QStringLiteral(".-")), QStringLiteral("a b c"));
    EXPECT_EQ(CollapseSpaces(QStringLiteral("  a   b ")), QStringLiteral("a b"));
    EXPECT_EQ(UniqueIds({QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("a")}),
              (QStringList{QStringLiteral("a"), QStringLiteral("A")}));
}

TEST(Keywords, SeekKeys)
{
    EXPECT_EQ(WordKey(QStringLiteral("Pajak")), QStringLiteral("PAJAK").leftJustified(50));
    EXPECT_EQ(WordKey(QString(49, QLatin1Char('a'))), QString(49, QLatin1Char('A')) + QLatin1Char(' '));
    EXPECT_EQ(WordKey(QString(50, QLatin1Char('a'))), QString(50, QLatin1Char('A')));
    EXPECT_EQ(WordKey(QString(60, QLatin1Char('a'))), QString(50, QLatin1Char('A')));
}

TEST(Keywords, IdListsAndCombinations)
{
    EXPECT_EQ(ParseIdList("12,5,12,7"), (std::vector<std::int32_t>{5, 7, 12}));
    // Only plain decimal numbers name regulations.
    EXPECT_EQ(ParseIdList(" 3,007,+4,5,,x,0,99999999999"), (std::vector<std::int32_t>{0, 5}));
    EXPECT_TRUE(ParseIdList("").empty());

    const std::vector<std::int32_t> a = {1, 2, 3, 4}, b = {3, 4, 9}, c = {3, 4};
    EXPECT_EQ(IdsInAllWords({a, b, c}), (std::vector<std::int32_t>{3, 4}));
    EXPECT_EQ(IdsInAllWords({a, a}), a); // a word typed twice leaves what it leaves alone
    EXPECT_TRUE(IdsInAllWords({a, {7}}).empty());
    EXPECT_EQ(IdsInAnyWord({a, b}), (std::vector<std::int32_t>{1, 2, 3, 4, 9}));
}

// Every word of every regulation's body and title (as a reader sees it) is in the index with that
// regulation, and the index lists no regulation whose text lacks the word: the keyword tests below
// have known answers.
TEST(Keywords, SampleIndexesMatchTheText)
{
    OpenFamily open{QString()};
    const auto& regs = sample().data.regulations;
    const QStringList words = {
        QStringLiteral("penghasilan"), QStringLiteral("pajak"),    QStringLiteral("bea"),
        QStringLiteral("cukai"),       QStringLiteral("tembakau"), QStringLiteral("bunga"),
        QStringLiteral("menimbang"),   QStringLiteral("pasal"),    QStringLiteral("ditetapkan")};
    for (IndexTable which : {IndexTable::Bodies, IndexTable::Titles}) {
        WordIndex index(common::md(), which);
        ASSERT_TRUE(index.isOpen());
        for (const QString& w : words) {
            const auto found = index.lookup(w);
            QSet<std::int32_t> listed;
            if (found)
                listed = QSet<std::int32_t>(found->begin(), found->end());
            for (const auto& r : regs) {
                const QString text = which == IndexTable::Bodies ? BodyText(r) : TitleText(r);
                EXPECT_EQ(listed.contains(r.id), HasWord(text, w))
                    << qPrintable(w) << " regulation " << r.id
                    << (which == IndexTable::Bodies ? " body" : " title");
            }
        }
        EXPECT_FALSE(index.lookup(QStringLiteral("zzqqxx")));
    }
}
