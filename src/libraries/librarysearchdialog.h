#pragma once
// `LibrarySearchDialog`: what the library windows' modal search dialogs (tax court, news) share.
// One tab "Kriteria Pencarian" holding the dialog's own criteria, the keyword group (an editable
// keyword list fed from `keywordHistory` and an "only in the title" box), the percent bar, and the
// buttons "Cari", optionally "Stop", and "Batal".
//
// The base keeps the rules around a search: while one runs the page and "Cari"/"Batal" are
// disabled (only "Stop" is enabled) and the dialog refuses to close; a search without result asks
// whether to go on (`ReportNotFound`): "No" brings the window's whole list back and closes, "Yes"
// keeps the dialog open and the whole list comes back when it is closed later; a failed search is
// reported, the whole list comes back and the dialog closes.
//
//   class FrmSearchX : public LibrarySearchDialog { ... build(): criteriaPage(), own fields,
//       keywordGroup(), finishBuild(); runSearch(): startSearch(), the run, then the outcome };
//   OpenLibrarySearch<FrmSearchX>(window, m_search);
#include "common/errors.h"
#include "shell/choices.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace libraries {

class LibrarySearchDialog : public QDialog
{
    Q_OBJECT
public:
    ~LibrarySearchDialog() override;

    // Fills the dialog's lists; false (with `formLoadFailed` set) when they cannot be read, and
    // the dialog must then not be shown.
    virtual bool load() = 0;
    // "Cari".
    virtual void runSearch() = 0;

    // load(), and on success the program's dialog frame. A dialog that cannot load is not shown,
    // and its failure does not count as the window's (`formLoadFailed` is cleared).
    bool loadForShow();

    bool searching() const { return m_searching; }

    // The controls, for the windows' tests.
    QComboBox* keywordBox() const { return m_keyword; }
    QProgressBar* percentBar() const { return m_flood; }
    QPushButton* searchButton() const { return m_ok; }
    QPushButton* closeButton() const { return m_close; }

    void reject() override;

protected:
    LibrarySearchDialog(QWidget* parent, const QString& objectName, const QString& caption);

    // The dialog's parts, made in this order by the dialog's build (the order is the tab order).
    // The tab and its page, and the page's layout, which the dialog fills with its criteria.
    QVBoxLayout* criteriaPage();
    // The keyword group: "Kata Kunci" with the keyword list, and the box `onlyCaption` below it.
    QGroupBox* keywordGroup(const QString& onlyCaption, int keywordWidth, int labelWidth);
    // The keyword group and the percent bar under the criteria, the buttons (with "Stop" when
    // `withStop`) and the dialog's layout; "Cari" runs runSearch(), "Batal" reject().
    void finishBuild(QGroupBox* keywords, bool withStop);

    // The end of load(): the keyword history in the list, an empty keyword.
    void fillKeywords();
    // The start of a search: nothing to restore at the close, the bar at 0, the dialog searching.
    void startSearch();
    void setSearching(bool on);
    // The outcomes every search ends alike. No hit: the question whether to go on (see above).
    void endWithoutHits();
    // A failed search: reported, the whole list back, the dialog closed.
    void endWithError(const common::ErrorInfo& error);
    // Closes the dialog after a search (nothing to restore any more).
    void closeSelf();
    // A warning ("Info") over the dialog.
    void warn(const QString& text);

    // The owner window's whole list again.
    virtual void restoreWholeList() = 0;

    void closeEvent(QCloseEvent* event) override;

    QTabWidget* m_tabs = nullptr;
    QComboBox* m_keyword = nullptr;
    QCheckBox* m_only = nullptr; // search the title (subject) only
    QProgressBar* m_flood = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_stop = nullptr; // null without "Stop"
    QPushButton* m_close = nullptr;

private:
    bool mayClose();

    QWidget* m_page = nullptr;
    QVBoxLayout* m_pageLayout = nullptr;
    bool m_searching = false;
    bool m_restoreOnClose = false; // "Yes, go on" after a miss: the whole list comes back at the close
};

// Opens the search dialog `Dialog` of `window` (its owner): loaded first, not shown when that
// fails; `shown` points at it while it is up.
template <class Dialog, class Owner>
void OpenLibrarySearch(Owner* window, Dialog*& shown)
{
    Dialog dialog(window, *window);
    if (!dialog.loadForShow())
        return;
    shown = &dialog;
    shell::RunModal(dialog);
    shown = nullptr;
}

} // namespace libraries
