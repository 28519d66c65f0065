// The treaty rules that need no table: dates, row colours, status pictures, languages.
#include "treaties/treatyrules.h"

#include <gtest/gtest.h>

using namespace treaties;

TEST(TreatyRules, DatesShowTheNoDateMarkAsADash)
{
    const struct
    {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"19450101", "-"},          {"19450102", "02/01/1945"}, {"20010302", "02/03/2001"},
        {"        ", "-"},          {"", "-"},                  {"19991231", "31/12/1999"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TreatyDateText(QString::fromLatin1(c.stored)), QString::fromLatin1(c.shown)) << c.stored;
}

TEST(TreatyRules, EffectiveRowsAreStripedAndArchiveRowsColouredByStatusName)
{
    const QColor grey(225, 225, 225), yellow(247, 247, 136), green(173, 247, 124), red(229, 112, 112);
    // The effective list shades the first, third, ... row whatever the status.
    EXPECT_EQ(RowBackground(CatalogueMode::Effective, 0, QStringLiteral("Terminated")), grey);
    EXPECT_EQ(RowBackground(CatalogueMode::Effective, 1, QStringLiteral("Terminated")), std::nullopt);
    EXPECT_EQ(RowBackground(CatalogueMode::Effective, 4, QString()), grey);
    const struct
    {
        const char* name;
        std::optional<QColor> colour;
    } archive[] = {
        {"Not In Force", yellow},   {"In Force/C", green},     {"Terminated", red},
        {"Terminated    ", red},    {"In Force", std::nullopt}, {"not in force", std::nullopt},
        {" Terminated", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : archive) {
        // The row number plays no part in the archive.
        EXPECT_EQ(RowBackground(CatalogueMode::Archive, 0, QString::fromLatin1(c.name)), c.colour) << c.name;
        EXPECT_EQ(RowBackground(CatalogueMode::Archive, 1, QString::fromLatin1(c.name)), c.colour) << c.name;
    }
}

TEST(TreatyRules, StatusesHaveTheirPicturesAndQueries)
{
    EXPECT_EQ(StatusIconName(1), QStringLiteral("IF.jpg"));
    EXPECT_EQ(StatusIconName(2), QStringLiteral("NIF.jpg"));
    EXPECT_EQ(StatusIconName(3), QStringLiteral("TM.jpg"));
    EXPECT_EQ(StatusIconName(4), QStringLiteral("IFC.jpg"));
    EXPECT_TRUE(StatusIconName(0).isEmpty());
    EXPECT_TRUE(StatusIconName(5).isEmpty());
    EXPECT_EQ(CatalogueQuery(CatalogueMode::Effective), QStringLiteral("IDSTATUS=1"));
    EXPECT_TRUE(CatalogueQuery(CatalogueMode::Archive).isEmpty());
}

TEST(TreatyRules, EverySelectionReturnsToEnglishAndIndonesianNeedsItsText)
{
    LanguageChoice choice;
    EXPECT_FALSE(choice.wants(TreatyLanguage::Indonesian)); // nothing selected yet
    choice.treatySelected(1);
    EXPECT_TRUE(choice.englishShown());
    EXPECT_FALSE(choice.wants(TreatyLanguage::English));
    ASSERT_TRUE(choice.wants(TreatyLanguage::Indonesian));
    choice.shown(TreatyLanguage::Indonesian);
    EXPECT_EQ(choice.language(), TreatyLanguage::Indonesian);
    EXPECT_FALSE(choice.wants(TreatyLanguage::Indonesian)); // choosing it again loads nothing
    EXPECT_TRUE(choice.wants(TreatyLanguage::English));
    // A treaty with only its English text: back to English, Indonesian not on offer.
    choice.treatySelected(0);
    EXPECT_TRUE(choice.englishShown());
    EXPECT_FALSE(choice.indonesianAvailable());
    EXPECT_FALSE(choice.wants(TreatyLanguage::Indonesian));
    // INDVER other than 0 and 1 offers no Indonesian text either.
    choice.treatySelected(1);
    choice.treatySelected(2);
    EXPECT_FALSE(choice.indonesianAvailable());
}
