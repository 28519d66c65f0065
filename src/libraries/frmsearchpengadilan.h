#pragma once
// `frmSearchPengadilan` ("Pencarian Putusan Pengadilan Pajak"): the modal search dialog of the
// tax-court window. It collects the criteria, runs libraries::RunCourtSearch on the court
// window's relation and catalogue, shows the scan's progress and hands the result to the window.
//
//   FrmSearchPengadilan dialog(owner, courtWindow);
//   if (dialog.load()) shell::RunModal(dialog);
//
// While a search runs the page and its buttons are disabled and the dialog refuses to close; a
// search that fails half-way says so and leaves the window with its whole catalogue.
#include "libraries/courtsearch.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace search {
class UpDown;
}

namespace libraries {

// What the search needs of the court window.
class CourtSearchOwner
{
public:
    virtual ~CourtSearchOwner() = default;
    virtual CourtCatalogue& courtCatalogue() = 0;
    // `LoadData`: the whole catalogue again in the grid, its first row selected.
    virtual void loadData() = 0;
    // The catalogue holds new rows (a search's): the grid shows them, its first row selected.
    virtual void catalogueChanged() = 0;
};

class FrmSearchPengadilan : public QDialog
{
    Q_OBJECT
public:
    FrmSearchPengadilan(QWidget* parent, CourtSearchOwner& owner);
    ~FrmSearchPengadilan() override;

    // Fills the category and year lists and the keyword history; false (with `formLoadFailed`
    // set) when the lists cannot be read, and the dialog must then not be shown.
    bool load();

    // "Cari".
    void runSearch();
    // The check when a number box is left; false when the focus was sent back.
    bool leaveNumber(QLineEdit* field);
    bool searching() const { return m_searching; }

    // The controls, for the window's tests.
    QComboBox* categoryBox() const { return m_category; }
    QComboBox* yearBox() const { return m_year; }
    QLineEdit* firstNumber() const { return m_no1; }
    QLineEdit* secondNumber() const { return m_no2; }
    QCheckBox* rangeBox() const { return m_range; }
    QComboBox* keywordBox() const { return m_keyword; }
    QCheckBox* subjectOnlyBox() const { return m_subjectOnly; }
    QProgressBar* percentBar() const { return m_flood; }
    QPushButton* searchButton() const { return m_ok; }
    QPushButton* closeButton() const { return m_close; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void rangeClicked(bool ticked);
    void setSearching(bool on);
    CourtSearchCriteria criteria() const;
    // `ReportNotFound`: true when the user goes on searching.
    bool askToGoOn();
    void closeSelf();
    bool mayClose();

    CourtSearchOwner& m_owner;
    QTabWidget* m_tabs = nullptr;
    QComboBox* m_category = nullptr;
    QComboBox* m_year = nullptr;
    QLineEdit* m_no1 = nullptr;
    QLineEdit* m_no2 = nullptr;
    search::UpDown* m_up1 = nullptr;
    search::UpDown* m_up2 = nullptr;
    QCheckBox* m_range = nullptr;
    QComboBox* m_keyword = nullptr;
    QCheckBox* m_subjectOnly = nullptr;
    QProgressBar* m_flood = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_close = nullptr;

    std::vector<std::int32_t> m_categoryIds;
    bool m_searchContinued = false; // "Yes, go on": the whole catalogue comes back at the close
    bool m_searching = false;
};

} // namespace libraries
