/*
 * Opens each search and collection dialog through one helper. The helper clears the program-wide
 * formLoadFailed flag and runs the dialog's load step. It drops the dialog when the load returns
 * false or the flag was raised during it; otherwise it gives the dialog the main window's look and
 * runs it modal. Each opener then reports whether the dialog changed a list, which is read only
 * after the modal run has ended.
 */
#include "search/openers.h"

#include "common/messages.h"
#include "common/state.h"
#include "search/addfavoritedialog.h"
#include "search/favoritemanagerdialog.h"
#include "search/saveresultdialog.h"
#include "search/searchdialog.h"
#include "search/searchhistorydialog.h"
#include "search/searchrun.h"
#include "shell/choices.h"
#include "shell/dialoghelpers.h"

namespace search {

using namespace common;

namespace {

// Loads, tests `formLoadFailed`, themes and shows; the dialog goes with the function.
template <class Dialog, class Load> bool runDialog(Dialog& dialog, Load&& load)
{
    ModDefinition& s = md();
    // Cleared before the load so that only a failure raised during this load counts, and cleared
    // again on failure so the next opener starts clean.
    s.formLoadFailed = false;
    if (!load() || s.formLoadFailed) {
        s.formLoadFailed = false;
        return false;
    }
    shell::ThemeChildFrame(&dialog);
    shell::RunModal(dialog);
    return true;
}

} // namespace

bool OpenSearchDialog(QWidget* owner)
{
    PreparePhraseStores(md());
    SearchDialog dialog(owner, SearchDialog::Mode::Search);
    runDialog(dialog, [&] { return dialog.load(); });
    return dialog.listChanged();
}

bool OpenFollowUpSearch(QWidget* owner)
{
    // Without an active result there is nothing to narrow, so the plain search dialog opens
    // instead and its answer is returned.
    if (!md().searchResultActive)
        return OpenSearchDialog(owner);
    PreparePhraseStores(md());
    SearchDialog dialog(owner, SearchDialog::Mode::FollowUp);
    runDialog(dialog, [&] { return dialog.load(); });
    return dialog.listChanged();
}

bool OpenSaveResult(QWidget* owner)
{
    if (!md().searchResultActive) {
        ShowMessage(QStringLiteral(
                        "Hasil Pencarian tidak ditemukan. Anda harus melakukan pencarian terlebih dahulu."),
                    QStringLiteral("Info"), MessageIcon::Information, MessageButtons::Ok, owner);
        return false;
    }
    SaveResultDialog dialog(owner);
    runDialog(dialog, [&] { return dialog.load(); });
    // Always false, whether the dialog ran or not: saving a result changes no list the caller must
    // refresh.
    return false;
}

bool OpenSearchHistory(QWidget* owner)
{
    SearchHistoryDialog dialog(owner);
    runDialog(dialog, [&] { return dialog.load(); });
    return dialog.listChanged();
}

bool OpenAddFavorite(QWidget* owner, const QString& proposedName, std::int32_t regulationId)
{
    AddFavoriteDialog dialog(owner, regulationId);
    runDialog(dialog, [&] {
        if (!dialog.load())
            return false;
        // The proposed name is set only after a successful load, with blanks trimmed from both
        // ends.
        dialog.setProposedName(proposedName.trimmed());
        return true;
    });
    return dialog.changed();
}

bool OpenManageFavorites(QWidget* owner)
{
    FavoriteManagerDialog dialog(owner);
    runDialog(dialog, [&] { return dialog.load(); });
    return dialog.changed();
}

} // namespace search
