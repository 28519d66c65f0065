#pragma once
// `frmSearchPeraturan` ("Pencarian Dokumen") and its follow-up `frmNextSearchPeraturan`
// ("Pencarian Berikutnya"): the modal dialogs in which the user states what regulations to look for
// in the open family. They only collect the criteria and show the progress; the search itself is
// search::RunRegulationSearch.
//
//   search::SearchDialog dialog(owner, search::SearchDialog::Mode::Search);
//   if (dialog.load()) dialog.exec();
//   if (dialog.listChanged()) ...refresh the catalogue...
#include "common/yield.h"
#include "search/criteria.h"
#include "shell/dialoghelpers.h" // shell::UpDown, handed out by upDown1()

#include <QDialog>
#include <cstdint>
#include <unordered_set>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace shell {
class HintPanel;
class HintToggleButton;
} // namespace shell

namespace search {

class SearchDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Mode
    {
        Search,  // frmSearchPeraturan
        FollowUp // frmNextSearchPeraturan: within the listed result, from `lastSearchCriteria`
    };
    SearchDialog(QWidget* owner, Mode mode);
    ~SearchDialog() override;

    // Fills the lists from LISTJENIS and the presets; false (with `formLoadFailed` set) when the
    // dialog cannot be used, and then it must not be shown.
    bool load();
    // Whether the regulation window must take a new list (a result, or the whole family again).
    bool listChanged() const { return m_listChanged; }

    // "Cari": checks the criteria, runs the search, publishes and closes, or asks what to do when
    // nothing is found.
    void runSearch();
    // "Stop": asks to end the running search.
    void confirmStop();
    // The field checks that run when the focus leaves a date or number field; false when the value
    // was refused (the focus then stays in the field).
    bool leaveField(QLineEdit* field);
    // The criteria the dialog holds, as `lastSearchCriteria` records them.
    SearchCriteria criteria() const;
    bool searching() const { return !m_searchStopped; }
    bool restoreOnClose() const { return m_restoreOnClose; }

    // The controls, by their names.
    shell::HintPanel* hintPanel() const { return m_hints; }
    shell::HintToggleButton* hintToggle() const { return m_toggle; }
    QTabWidget* criteriaPage() const { return m_tabs; }
    QListWidget* categoryList() const { return m_categories; }
    QCheckBox* allCategories() const { return m_allCategories; }
    QListWidget* typeList() const { return m_types; }
    QCheckBox* allTypes() const { return m_allTypes; }
    QRadioButton* dateOption() const { return m_optDate; }
    QRadioButton* yearOption() const { return m_optYear; }
    QLineEdit* dateFrom() const { return m_date1; }
    QLineEdit* dateTo() const { return m_date2; }
    QPushButton* pickFrom() const { return m_pick1; }
    QPushButton* pickTo() const { return m_pick2; }
    QComboBox* yearList() const { return m_year; }
    QLineEdit* number1() const { return m_no1; }
    QLineEdit* number2() const { return m_no2; }
    shell::UpDown* upDown1() const { return m_up1; }
    QCheckBox* rangeBox() const { return m_range; }
    QComboBox* keywordBox() const { return m_keyword; }
    QRadioButton* phraseOption() const { return m_optPhrase; }
    QRadioButton* allWordsOption() const { return m_optAll; }
    QRadioButton* anyWordOption() const { return m_optAny; }
    QCheckBox* titleOnly() const { return m_titleOnly; }
    QProgressBar* percentBar() const { return m_flood; }
    QPushButton* searchButton() const { return m_ok; }
    QPushButton* stopButton() const { return m_stop; }
    QPushButton* closeButton() const { return m_close; }
    const QString& categoryFilter() const { return m_categoryFilter; }
    const QString& typeFilter() const { return m_typeFilter; }

signals:
    // Documents found so far by the running phrase scan.
    void hitsFound(int count);

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void fillTypes();
    void presetFromPrevious(const SearchCriteria& previous);
    void categoriesChanged();
    void typesChanged();
    void allCategoriesClicked(bool ticked);
    void allTypesClicked(bool ticked);
    void dateOptionChosen(bool byDate);
    void rangeClicked(bool ticked);
    void pickDate(QLineEdit* field);
    void hintToggled(bool shown);
    void setRunning(bool running);
    void reportNotFound();
    void restoreWholeList();
    void closeSelf();
    bool mayClose();
    std::vector<bool> ticks(QListWidget* list) const;
    int numberOf(QLineEdit* field) const;

    Mode m_mode;
    shell::HintPanel* m_hints = nullptr;
    shell::HintToggleButton* m_toggle = nullptr;
    QTabWidget* m_tabs = nullptr;
    QListWidget* m_categories = nullptr;
    QCheckBox* m_allCategories = nullptr;
    QListWidget* m_types = nullptr;
    QCheckBox* m_allTypes = nullptr;
    QRadioButton* m_optDate = nullptr;
    QRadioButton* m_optYear = nullptr;
    QLineEdit* m_date1 = nullptr;
    QLineEdit* m_date2 = nullptr;
    QPushButton* m_pick1 = nullptr;
    QPushButton* m_pick2 = nullptr;
    QComboBox* m_year = nullptr;
    QLineEdit* m_no1 = nullptr;
    QLineEdit* m_no2 = nullptr;
    shell::UpDown* m_up1 = nullptr;
    shell::UpDown* m_up2 = nullptr;
    QCheckBox* m_range = nullptr;
    QComboBox* m_keyword = nullptr;
    QRadioButton* m_optPhrase = nullptr;
    QRadioButton* m_optAll = nullptr;
    QRadioButton* m_optAny = nullptr;
    QCheckBox* m_titleOnly = nullptr;
    QProgressBar* m_flood = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_close = nullptr;

    std::vector<std::int32_t> m_typeIds;
    QString m_categoryFilter;
    QString m_typeFilter;
    bool m_updatingCategories = false;
    bool m_updatingTypes = false;
    // No keyword search holds the dialog: the gate of its close and of the fields' checks. Its own,
    // beside m_search: it opens as soon as Stop is confirmed, before the search has unwound, stays
    // open for a search without a keyword, and stays shut while a search that found nothing asks
    // whether to search again.
    bool m_searchStopped = true;
    common::StoppableWork m_search; // the running search, which a confirmed Stop ends
    bool m_restoreOnClose = false;
    bool m_listChanged = false;
    int m_hitCount = 0;
    QDate m_lowerLimit; // the date fields' bounds: 1983-01-01 and `newestDate`, or the previous dates
    QDate m_upperLimit;
    std::unordered_set<std::int32_t> m_previous; // follow-up: the previous result's record numbers
};

} // namespace search
