#pragma once
// `frmSearchPengadilan` ("Pencarian Putusan Pengadilan Pajak"): the modal search dialog of the
// tax-court window. It collects the criteria, runs libraries::RunCourtSearch on the court
// window's relation and catalogue, shows the scan's progress and hands the result to the window.
//
//   FrmSearchPengadilan dialog(owner, courtWindow);
//   if (dialog.load()) shell::RunModal(dialog);
//
// While a search runs the page and its buttons are disabled and the dialog refuses to close; a
// search that fails half-way says so and leaves the window with its whole catalogue. The close and
// not-found rules are the library search dialogs' (librarysearchdialog.h); the whole catalogue is
// the window's loadData().
#include "libraries/courtsearch.h"
#include "libraries/librarysearchdialog.h"

#include <vector>

class QLineEdit;

namespace shell {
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

class FrmSearchPengadilan : public LibrarySearchDialog
{
    Q_OBJECT
public:
    FrmSearchPengadilan(QWidget* parent, CourtSearchOwner& owner);
    ~FrmSearchPengadilan() override;

    // Fills the category and year lists and the keyword history; false (with `formLoadFailed`
    // set) when the lists cannot be read, and the dialog must then not be shown.
    bool load() override;

    // "Cari".
    void runSearch() override;
    // The check when a number box is left; false when the focus was sent back.
    bool leaveNumber(QLineEdit* field);

    // The controls, for the window's tests.
    QComboBox* categoryBox() const { return m_category; }
    QComboBox* yearBox() const { return m_year; }
    QLineEdit* firstNumber() const { return m_no1; }
    QLineEdit* secondNumber() const { return m_no2; }
    QCheckBox* rangeBox() const { return m_range; }

protected:
    void restoreWholeList() override;

private:
    void build();
    void rangeClicked(bool ticked);
    CourtSearchCriteria criteria() const;

    CourtSearchOwner& m_owner;
    QComboBox* m_category = nullptr;
    QComboBox* m_year = nullptr;
    QLineEdit* m_no1 = nullptr;
    QLineEdit* m_no2 = nullptr;
    shell::UpDown* m_up1 = nullptr;
    shell::UpDown* m_up2 = nullptr;
    QCheckBox* m_range = nullptr;

    std::vector<std::int32_t> m_categoryIds;
};

} // namespace libraries
