// The library windows' frame configuration: what sets the windows apart, and that every key and
// check mark names a command the window has.
#include "libraries/libraryconfig.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace libraries;

TEST(LibraryConfig, WindowsDifferWhereTheirTablesSayTheyDo)
{
    // One row per window, listing what the test expects of that window's configuration.
    const struct
    {
        const char* name;
        LibraryWindowConfig config;
        // The key under which display settings are saved; an empty key means the window saves no
        // display settings.
        const char* key;
        bool searchAndReload;
        // An empty title stands for a window without a catalogue, because a missing catalogue is
        // read back as an empty string.
        const char* catalogueBar;
        // Checked only when the window has panes, since a window without panes has no side width
        // to check.
        int paneWidth;
        int panes;
        // The caption expected on the last status pane.
        const char* infoCaption;
    } windows[] = {
        {"court", CourtWindowConfig(), "Court", true, "Katalog Putusan Pengadilan Pajak", 325, 1, "Nomor :"},
        {"news", NewsWindowConfig(), "Berita", true, "Katalog Berita Perpajakan", 335, 1, "Sumber Berita :"},
        {"articles", ArticleWindowConfig(), "Artikel", false, "Katalog Artikel Perpajakan", 325, 1,
         "Sumber :"},
        {"e-learning", LearningWindowConfig(), "Learning", false, "", 340, 2, "Topik :"},
        {"reference", ReferenceWindowConfig(), "", false, "", 0, 0, ""},
        {"update history", UpdateHistoryWindowConfig(), "", false, "Katalog Riwayat Update Database", 280, 1,
         "Riwayat Update Database"},
    };
    for (const auto& w : windows) {
        const LibraryWindowConfig& c = w.config;
        EXPECT_EQ(c.display.key, QString::fromLatin1(w.key)) << w.name;
        EXPECT_EQ(FindCommand(c, cmd::Search) != nullptr, w.searchAndReload) << w.name;
        EXPECT_EQ(FindCommand(c, cmd::Reload) != nullptr, w.searchAndReload) << w.name;
        // Looks for Ctrl+S by its key sequence among the bound keys, whatever command it raises.
        const bool ctrlS = std::any_of(c.keys.begin(), c.keys.end(), [](const docview::KeySpec& k) {
            return k.sequence == QStringLiteral("Ctrl+S");
        });
        EXPECT_EQ(ctrlS, w.searchAndReload) << w.name;
        // A window without a catalogue compares as an empty title, so the court, news, articles
        // and update history rows are the only ones that require a catalogue.
        EXPECT_EQ(c.catalogue ? c.catalogue->barTitle : QString(), QString::fromLatin1(w.catalogueBar)) << w.name;
        // ASSERT rather than EXPECT, so that front() on the next line is never called on a window
        // whose pane count is wrong.
        ASSERT_EQ(int(c.panes.size()), w.panes) << w.name;
        if (w.panes) {
            EXPECT_EQ(c.panes.front().sideWidth, w.paneWidth) << w.name;
        }
        EXPECT_EQ(c.statusPanes.back().caption, QString::fromLatin1(w.infoCaption)) << w.name;
        // Display-settings commands exactly where a display-settings record is kept.
        EXPECT_EQ(FindCommand(c, cmd::SaveDisplaySettings) != nullptr, !c.display.key.isEmpty()) << w.name;
        EXPECT_EQ(FindCommand(c, cmd::ShowCataloguePane) != nullptr, !c.display.key.isEmpty()) << w.name;
        // Every window closes, prints, finds and helps alike.
        for (int id : {cmd::PrintDocument, cmd::FindBarLibrary, cmd::Exit, cmd::HomePage, cmd::PageSetup, cmd::Help})
            EXPECT_NE(FindCommand(c, id), nullptr) << w.name << " " << id;
        // A bound key raises a command the window shows somewhere.
        for (const docview::KeySpec& k : c.keys)
            EXPECT_NE(FindCommand(c, k.command), nullptr) << w.name << " " << qPrintable(k.sequence);
    }
    // These are the only windows with their own front pane or status divider; the table above has
    // no column for either.
    EXPECT_EQ(LearningWindowConfig().frontPane, docview::pane::Second);
    EXPECT_EQ(LearningWindowConfig().statusDividerAfter, 1);
    EXPECT_EQ(ReferenceWindowConfig().statusDividerAfter, 2);
    ASSERT_TRUE(UpdateHistoryWindowConfig().catalogue);
    EXPECT_EQ(UpdateHistoryWindowConfig().catalogue->emptyCounter, QStringLiteral("0 dari 0"));
}

TEST(LibraryConfig, CourtSortPopupsHoldAscendingThenDescending)
{
    const LibraryWindowConfig court = CourtWindowConfig();
    const docview::CommandSpec* sort = FindCommand(court, cmd::SortPopup);
    ASSERT_NE(sort, nullptr);
    // The sort popup holds one submenu per catalogue column: number, year and category.
    ASSERT_EQ(sort->items.size(), 3u);
    const int expected[3][2] = {{cmd::SortFirstAsc, cmd::SortFirstDesc},
                                {cmd::SortSecondAsc, cmd::SortSecondDesc},
                                {cmd::SortThirdAsc, cmd::SortThirdDesc}};
    for (int i = 0; i < 3; ++i) {
        const docview::CommandSpec& column = sort->items[std::size_t(i)];
        ASSERT_EQ(column.items.size(), 2u);
        EXPECT_EQ(column.items[0].id, expected[i][0]);
        // Only the first caption is checked; the second item is checked by its ID alone.
        EXPECT_EQ(column.items[0].caption, QStringLiteral("Ascending"));
        EXPECT_EQ(column.items[1].id, expected[i][1]);
    }
    const docview::CommandSpec* navigate = FindCommand(court, cmd::NavigatePopup);
    ASSERT_NE(navigate, nullptr);
    std::vector<int> order;
    for (const docview::CommandSpec& c : navigate->items)
        order.push_back(c.id);
    // The navigate popup must list its four moves in this order, from first to last.
    EXPECT_EQ(order, (std::vector<int>{cmd::First, cmd::Previous, cmd::Next, cmd::Last}));
}
