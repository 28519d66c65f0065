// The display-settings record in SETTING: append, update, read, delete, and the flag and font rules.
#include "common/state.h"
#include "common/tablecalls.h"
#include "docview/displaysettings.h"
#include "docview/documentcolumn.h"
#include "shell/themes.h"
#include "xbase/engine.h"
#include "xbase/field.h"
#include "xbase/table.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace common;
using namespace docview;

namespace {

class Settings : public ::testing::Test
{
protected:
    // Each test starts from a cleared state with its own engine and an empty SETTING table in a
    // fresh temporary folder; the assert stops the test if that table cannot be made.
    void SetUp() override
    {
        resetModDefinition();
        md().codeEngine = code4initVB();
        folder = dir.path() + QLatin1Char('/');
        ASSERT_FALSE(shell::CreateSettingTable(md().codeEngine, folder).failed());
    }
    void TearDown() override
    {
        // The engine is undone before the state is reset, while md() still holds it.
        code4initUndo(md().codeEngine);
        resetModDefinition();
    }
    // Counts SETTING rows whose FITUR field, trimmed, equals key, through a separate xbase::Engine
    // so the tables of md().codeEngine are left alone.
    int records(const QString& key)
    {
        xbase::Engine engine;
        xbase::Table* t = engine.open(folder + QStringLiteral("SETTING"));
        int n = 0;
        for (int rc = t->top(); rc == 0; rc = t->skip(1))
            if (t->field(u"FITUR")->string().trimmed() == key)
                ++n;
        engine.close(t);
        return n;
    }
    QTemporaryDir dir;
    QString folder;
};

// The spec used for the main record: key Peraturan, with the font, fullPage and skinOnAppend
// switches on.
DisplaySettingsSpec regulationSpec()
{
    DisplaySettingsSpec s;
    s.key = QStringLiteral("Peraturan");
    s.font = true;
    s.fullPage = true;
    s.skinOnAppend = true;
    return s;
}

} // namespace

TEST_F(Settings, SavesOnceReadsBackAndDeletes)
{
    const DisplaySettingsSpec spec = regulationSpec();
    // A fresh SETTING table opens but holds no record for the key yet.
    EXPECT_TRUE(ReadDisplaySettings(md().codeEngine, folder, spec).opened);
    EXPECT_FALSE(ReadDisplaySettings(md().codeEngine, folder, spec).record);

    DisplaySettings s;
    s.dockingPane = QByteArrayLiteral("AAAA/w==");
    s.fontName = QStringLiteral("Tahoma");
    s.fontSize = RoundFontSize(8.25);
    s.fontBold = true;
    s.fullPage = true;
    s.belowRibbon = true;
    ASSERT_EQ(WriteDisplaySettings(md().codeEngine, folder, spec, s).outcome, SaveOutcome::Saved);
    // RoundFontSize(9.75) gives 10, so the second save differs from the first and the read-back
    // must show 10.
    s.fontSize = RoundFontSize(9.75);
    ASSERT_EQ(WriteDisplaySettings(md().codeEngine, folder, spec, s).outcome, SaveOutcome::Saved);
    EXPECT_EQ(records(QStringLiteral("Peraturan")), 1); // the second save updated the record

    const auto read = ReadDisplaySettings(md().codeEngine, folder, spec).record;
    ASSERT_TRUE(read);
    EXPECT_EQ(read->dockingPane, s.dockingPane);
    EXPECT_EQ(read->fontName, QStringLiteral("Tahoma"));
    EXPECT_EQ(read->fontSize, 10);
    EXPECT_TRUE(read->fontBold);
    EXPECT_FALSE(read->fontItalic);
    EXPECT_TRUE(read->fullPage);
    EXPECT_FALSE(read->minimizeRibbon);
    EXPECT_TRUE(read->belowRibbon);

    // Another window's record stays apart; deleting one leaves the other.
    DisplaySettingsSpec treaty;
    treaty.key = QStringLiteral("Treaty");
    ASSERT_EQ(WriteDisplaySettings(md().codeEngine, folder, treaty, DisplaySettings{}).outcome,
              SaveOutcome::Saved);
    // Only the Peraturan record goes; the Treaty record, saved with all defaults, still reads
    // back.
    EXPECT_TRUE(DeleteDisplaySettings(md().codeEngine, folder, spec));
    EXPECT_FALSE(ReadDisplaySettings(md().codeEngine, folder, spec).record);
    EXPECT_TRUE(ReadDisplaySettings(md().codeEngine, folder, treaty).record);
}

TEST_F(Settings, FlagsFontSizesAndAMissingTable)
{
    // Only an exact upper-case T counts as set: lower case, Y, a blank and an empty string all
    // read as false, and true is written as T.
    EXPECT_TRUE(FlagValue(QStringLiteral("T")));
    for (const char* s : {"F", " ", "", "t", "Y"})
        EXPECT_FALSE(FlagValue(QString::fromLatin1(s))) << s;
    EXPECT_EQ(FlagText(true), QStringLiteral("T"));
    // Halves go to the even size, so 8.5 gives 8 and 9.5 gives 10.
    EXPECT_EQ(RoundFontSize(8.25), 8);
    EXPECT_EQ(RoundFontSize(9.75), 10);
    EXPECT_EQ(RoundFontSize(8.5), 8);
    EXPECT_EQ(RoundFontSize(9.5), 10);

    QTemporaryDir empty;
    const QString none = empty.path() + QLatin1Char('/');
    // In a folder without a SETTING table, read reports not opened, write reports Unopenable and
    // delete returns false.
    EXPECT_FALSE(ReadDisplaySettings(md().codeEngine, none, regulationSpec()).opened);
    EXPECT_EQ(WriteDisplaySettings(md().codeEngine, none, regulationSpec(), {}).outcome,
              SaveOutcome::Unopenable);
    EXPECT_FALSE(DeleteDisplaySettings(md().codeEngine, none, regulationSpec()));
    // The failed opens leave no pending error behind for the next open.
    EXPECT_TRUE(ReadDisplaySettings(md().codeEngine, folder, regulationSpec()).opened);
}

TEST(DocumentColumn, CentredOrFull)
{
    // Each case is an area in twips, the full flag and the expected rect as x, y, width, height. A
    // 20000-wide area caps the column at 12300, centred at (20000 - 12300) / 2 = 3850; a
    // 12000-wide one gets 11850 at 75. The top gives 300 and the height loses 375, so 9000 becomes
    // 8625, and an area only 375 high gives an empty rect. Full takes the whole area.
    const struct
    {
        QSize area;
        bool full;
        QRect expected;
    } cases[] = {{{20000, 9000}, false, {3850, 300, 12300, 8625}},
                 {{12000, 9000}, false, {75, 300, 11850, 8625}},
                 {{12000, 375}, false, {0, 0, 0, 0}},
                 {{12000, 9000}, true, {0, 0, 12000, 9000}}};
    for (const auto& c : cases)
        EXPECT_EQ(DocumentColumnTwips(c.area, c.full), c.expected);
    // The pixel form keeps the cap: a 1400-pixel-wide area gives an 820-pixel column.
    EXPECT_EQ(DocumentColumn(QSize(1400, 800), false).width(), 820);
}
