#pragma once
// `frmSearchBerita` ("Pencarian Berita Perpajakan"): the modal search dialog of the news window.
// It takes a date range (two day-first date boxes, each with a calendar pop-up limited to the
// table's first and last dates) and an optional keyword (in the body, or only in the title), runs
// libraries::RunNewsSearch on the news window's relation and hands the hits to the window.
//
//   FrmSearchBerita dialog(owner, newsWindow);
//   if (dialog.load()) shell::RunModal(dialog);
//
// While a keyword scan runs, only "Stop" is enabled and the dialog refuses to close; a confirmed
// stop lists exactly the hits found until then. A search without result asks whether to go on;
// "No", or closing after "Yes", brings the window's whole list back.
#include "libraries/newssearch.h"

#include <QDialog>

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace shell {
class FieldBehaviour;
}

namespace libraries {

// What the search needs of the news window.
class NewsSearchOwner
{
public:
    virtual ~NewsSearchOwner() = default;
    // `recordList` holds a new list (a search's hits): the grid shows it, its first row selected.
    virtual void newsListChanged() = 0;
    // The whole list again, newest first, nothing highlighted, the first row shown.
    virtual void reloadNews() = 0;
};

class FrmSearchBerita : public QDialog
{
    Q_OBJECT
public:
    FrmSearchBerita(QWidget* parent, NewsSearchOwner& owner);
    ~FrmSearchBerita() override;

    // Reads the first and last dates and the keyword history; false (with `formLoadFailed` set)
    // when the table's dates cannot be read, and the dialog must then not be shown.
    bool load();

    // "Cari".
    void runSearch();
    // "Stop": the stop question; Yes ends the scan after the record it reads.
    void confirmStop();
    // The check when a date box is left; false when the focus was sent back.
    bool leaveDate(QLineEdit* box);
    // The calendar pop-up under a date box (the start box's or the end box's button).
    void showPicker(QLineEdit* box);
    bool searching() const { return m_searching; }
    const NewsDateRange& dateRange() const { return m_range; }

    // The controls, for the window's tests.
    QLineEdit* startBox() const { return m_start; }
    QLineEdit* endBox() const { return m_end; }
    QComboBox* keywordBox() const { return m_keyword; }
    QCheckBox* titleOnlyBox() const { return m_titleOnly; }
    QProgressBar* percentBar() const { return m_flood; }
    QPushButton* searchButton() const { return m_ok; }
    QPushButton* stopButton() const { return m_stop; }
    QPushButton* closeButton() const { return m_close; }
    QCalendarWidget* picker() const { return m_picker; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void setSearching(bool on);
    // `ReportNotFound`: true when the user goes on searching.
    bool askToGoOn();
    void closeSelf();
    bool mayClose();

    NewsSearchOwner& m_owner;
    QTabWidget* m_tabs = nullptr;
    QLineEdit* m_start = nullptr;
    QLineEdit* m_end = nullptr;
    QToolButton* m_startPicker = nullptr;
    QToolButton* m_endPicker = nullptr;
    QCalendarWidget* m_picker = nullptr;
    QLineEdit* m_pickerBox = nullptr; // the box the open pop-up fills
    QComboBox* m_keyword = nullptr;
    QCheckBox* m_titleOnly = nullptr;
    QProgressBar* m_flood = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_close = nullptr;
    shell::FieldBehaviour* m_fields = nullptr;

    NewsDateRange m_range;
    std::int64_t m_hits = 0;
    bool m_stopRequested = false;
    bool m_restoreListOnClose = false; // "Yes, go on" after a miss: the whole list comes back at the close
    bool m_searching = false;
};

} // namespace libraries
