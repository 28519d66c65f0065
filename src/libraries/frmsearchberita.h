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
// stop lists exactly the hits found until then. The close and not-found rules are the library
// search dialogs' (librarysearchdialog.h); the whole list is the window's reloadNews().
#include "common/yield.h"
#include "libraries/librarysearchdialog.h"
#include "libraries/newssearch.h"

class QCalendarWidget;
class QLineEdit;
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

class FrmSearchBerita : public LibrarySearchDialog
{
    Q_OBJECT
public:
    FrmSearchBerita(QWidget* parent, NewsSearchOwner& owner);
    ~FrmSearchBerita() override;

    // Reads the first and last dates and the keyword history; false (with `formLoadFailed` set)
    // when the table's dates cannot be read, and the dialog must then not be shown.
    bool load() override;

    // "Cari".
    void runSearch() override;
    // "Stop": the stop question; Yes ends the scan after the record it reads.
    void confirmStop();
    // The check when a date box is left; false when the focus was sent back.
    bool leaveDate(QLineEdit* box);
    // The calendar pop-up under a date box (the start box's or the end box's button).
    void showPicker(QLineEdit* box);

    // The controls, for the window's tests.
    QLineEdit* startBox() const { return m_start; }
    QLineEdit* endBox() const { return m_end; }
    QPushButton* stopButton() const { return m_stop; }
    QCalendarWidget* picker() const { return m_picker; }

protected:
    void restoreWholeList() override;

private:
    void build();

    NewsSearchOwner& m_owner;
    QLineEdit* m_start = nullptr;
    QLineEdit* m_end = nullptr;
    QToolButton* m_startPicker = nullptr;
    QToolButton* m_endPicker = nullptr;
    QCalendarWidget* m_picker = nullptr;
    QLineEdit* m_pickerBox = nullptr; // the box the open pop-up fills
    shell::FieldBehaviour* m_fields = nullptr;

    NewsDateRange m_range;
    std::int64_t m_hits = 0;
    common::StoppableWork m_search; // the running search, which "Stop" ends
};

} // namespace libraries
