#pragma once
// `frmOpenSanding` ("Buka Dokumen Persandingan"): the modal chooser of a comparison's second
// document. A help panel at the left; the first document's title; five sources of candidates (the
// whole catalogue, the status, history or related list of the regulation in the regulation window,
// or a search by type, year and number); the grid of candidates with its bar; "Buka Dokumen" hands
// the chosen regulation to the comparison and closes, "Batal" closes without a change.
#include "regulations/comparechooser.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace docview {
class CatalogueGrid;
}
namespace shell {
class HintPanel;
class HintToggleButton;
} // namespace shell

namespace regulations {

class FrmOpenSanding : public QDialog
{
    Q_OBJECT
public:
    explicit FrmOpenSanding(QWidget* owner);
    ~FrmOpenSanding() override;

    // The load: help page, title, grid, the whole catalogue listed. False when it failed
    // (`formLoadFailed` set, the error reported with its number as the title).
    bool load();

    // The options, as a click chooses them.
    void chooseSource(ChooserSource source);
    ChooserSource source() const { return m_source; }
    // "Cari": lists what the criteria select.
    void search();
    // "Buka Dokumen" (and a double click on a row): hands the selected regulation over and closes.
    // Nothing happens while no row is selected.
    void openChosenDocument();

    // What the grid lists now (DFRULE record numbers) and the selected regulation's ID (0: none).
    const std::vector<std::int32_t>& rows() const { return m_rows; }
    std::int32_t selectedRegulationId() const { return m_selectedId; }

    docview::CatalogueGrid* grid() const { return m_grid; }
    QLabel* titleLabel() const { return m_title; }
    QRadioButton* option(ChooserSource source) const;
    QComboBox* typeCombo() const { return m_type; }
    QComboBox* yearCombo() const { return m_year; }
    QLineEdit* numberField() const { return m_number; }
    QPushButton* searchButton() const { return m_search; }
    QPushButton* openButton() const { return m_open; }
    QPushButton* closeButton() const { return m_close; }
    shell::HintToggleButton* hintButton() const { return m_hintButton; }
    shell::HintPanel* hintPanel() const { return m_hints; }
    QWidget* tabPage() const { return m_tab; }
    QGroupBox* criteriaBox() const { return m_criteria; }

    // The help page shown beside the dialog.
    static QString HelpMarkup(const QString& baseTitle);

signals:
    // "Buka Dokumen": the regulation for the comparison's second pane (`linkedRegulationId` is set).
    void documentOpened(const regulations::ChosenDocument& document);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showList(std::vector<std::int32_t> records);
    void showEmpty();
    void fillSearchCombos();
    void setCriteriaEnabled(bool enabled);
    void rowChanged(int row);
    bool validateNumber();
    void stepNumber(int delta);
    void toggleHints(bool shown);

    ChooserSource m_source = ChooserSource::Catalogue;
    std::vector<std::int32_t> m_rows;
    std::int32_t m_selectedId = 0;
    bool m_criteriaFilled = false;
    std::vector<std::int32_t> m_typeIds;
    std::unique_ptr<ChooserRowReader> m_reader;

    shell::HintPanel* m_hints = nullptr;
    QWidget* m_tab = nullptr;
    QLabel* m_title = nullptr;
    QRadioButton* m_options[5] = {};
    QGroupBox* m_criteria = nullptr;
    QComboBox* m_type = nullptr;
    QComboBox* m_year = nullptr;
    QLineEdit* m_number = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    QPushButton* m_search = nullptr;
    docview::CatalogueGrid* m_grid = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_close = nullptr;
    shell::HintToggleButton* m_hintButton = nullptr;
    int m_hintWidth = 0;
};

} // namespace regulations
