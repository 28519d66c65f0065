// The dialogs in the regulation window's service slots: each change made in a favourites dialog
// reaches the regulation window's favourites tree, and a search reaches its catalogue state.
#include "common/messages.h"
#include "regulations/favoritespane.h"
#include "regulations/services.h"
#include "search/addfavoritedialog.h"
#include "search/favoritemanagerdialog.h"
#include "search/searchdialog.h"
#include "search/services.h"
#include "searchfixture.h"
#include "shell/choices.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace searchtest;
using common::md;

namespace {

// Runs `act` on the modal dialog the next service call shows.
template <class Dialog> void whenShown(shell::ChoiceCapture& choices, std::function<void(Dialog*)> act)
{
    choices.answerModal([act](QDialog& shown) {
        auto* d = qobject_cast<Dialog*>(&shown);
        ASSERT_TRUE(d);
        d->show();
        act(d);
    });
}

} // namespace

TEST(SearchServices, TheRegulationWindowsTreeFollowsEveryChange)
{
    OpenFamily open(QStringLiteral("DOKPAJAK"));
    regulations::resetServices();
    search::registerSearchServices();
    regulations::RegulationServices& services = regulations::services();
    ASSERT_TRUE(services.addFavorite && services.manageFavorites && services.search && services.nextSearch &&
                services.saveSearch && services.searchHistory);
    shell::ChoiceCapture choices;
    regulations::FavoritesPane pane(
        nullptr, [](const QString&) { return QIcon(); }, nullptr);
    ASSERT_FALSE(pane.fill(md()));

    // Adding a regulation: the service says FAVORITE changed, and the tree read again shows it.
    const std::int32_t id = sample().data.regulations[3].id;
    whenShown<search::AddFavoriteDialog>(choices,
                                         [](search::AddFavoriteDialog* d) { d->saveButton()->click(); });
    ASSERT_TRUE(services.addFavorite(nullptr, QStringLiteral("PMK Baru"), id));
    ASSERT_FALSE(pane.rebuild(md()));
    QTreeWidgetItem* added = pane.findNode(QStringLiteral("1DocPMK Baru"));
    ASSERT_TRUE(added);
    EXPECT_EQ(regulations::FavoritesPane::documentOf(added), id);

    // Cancelling changes nothing.
    whenShown<search::AddFavoriteDialog>(choices,
                                         [](search::AddFavoriteDialog* d) { d->cancelButton()->click(); });
    EXPECT_FALSE(services.addFavorite(nullptr, QStringLiteral("Lain"), id));

    // The manager: a new folder, then the close.
    choices.answerText(QStringLiteral("Arsip"));
    whenShown<search::FavoriteManagerDialog>(choices, [](search::FavoriteManagerDialog* d) {
        d->select(QStringLiteral("Main"));
        d->newFolderButton()->click();
        d->closeButton()->click();
    });
    ASSERT_TRUE(services.manageFavorites(nullptr));
    ASSERT_FALSE(pane.rebuild(md()));
    EXPECT_TRUE(pane.findNode(QStringLiteral("1ChildArsip")));

    // Closing the manager after no change leaves the tree alone.
    whenShown<search::FavoriteManagerDialog>(
        choices, [](search::FavoriteManagerDialog* d) { d->closeButton()->click(); });
    EXPECT_FALSE(services.manageFavorites(nullptr));

    // A search publishes and says the catalogue must take it.
    whenShown<search::SearchDialog>(choices, [](search::SearchDialog* d) {
        d->keywordBox()->setEditText(QStringLiteral("bunga"));
        d->searchButton()->click();
    });
    EXPECT_TRUE(services.search(nullptr));
    EXPECT_TRUE(md().searchResultActive);
    regulations::resetServices();
}
