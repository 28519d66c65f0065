#pragma once
// `frmSavePencarian` ("Simpan Hasil Pencarian"): keeps the listed result under a name, with the
// summary of the criteria that made it (the last search's, or those of the saved result that was
// reopened after it).
#include "search/criteria.h"
#include "search/criteriadetails.h"

#include <QDateTime>
#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace shell {
class HintPanel;
class HintToggleButton;
} // namespace shell

namespace search {

class SaveResultDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SaveResultDialog(QWidget* owner);

    // Fills the summary from `lastSearchCriteria`, `highlightWords` and the clock.
    bool load(const QDateTime& now = QDateTime::currentDateTime());
    // "Simpan": checks the name, appends the row, reports, closes on success.
    bool save();

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* categoriesBox() const { return m_details.categories; }
    QLineEdit* typesBox() const { return m_details.types; }
    QLabel* datesLabel() const { return m_details.dates; }
    QLabel* yearLabel() const { return m_details.year; }
    QLabel* numberLabel() const { return m_details.number; }
    QLineEdit* keywordBox() const { return m_details.keyword; }
    QLabel* methodLabel() const { return m_details.method; }
    QLabel* createdLabel() const { return m_details.created; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* cancelButton() const { return m_cancel; }
    shell::HintToggleButton* hintToggle() const { return m_toggle; }
    shell::HintPanel* hintPanel() const { return m_hints; }

public slots:
    void reject() override;

private:
    void hintToggled(bool shown);

    shell::HintPanel* m_hints;
    shell::HintToggleButton* m_toggle;
    QTabWidget* m_tabs;
    QLineEdit* m_name;
    CriteriaDetails m_details;
    QProgressBar* m_flood;
    QPushButton* m_save;
    QPushButton* m_cancel;
    SearchSummary m_summary;
    QDateTime m_moment;
    // A save runs: its buttons are off and the dialog refuses a close (RefuseCloseDuringWork). Kept
    // beside the work scope, which cannot tell it: the dialog runs inside its window's command,
    // whose scope is open the whole time the dialog is.
    bool m_busy = false;
};

} // namespace search
