#pragma once
// The two PPh 21 calculators: frmKalkulatorMasa2009, "Kalkulator PPh Pasal 21 Masa", and
// frmKalkulatorTahunan2009, "Kalkulator PPh Pasal 21 Masa Pajak Terakhir". One window class over
// Pph21Worksheet, which holds the 24 rows' texts, the choices and every rule; the window shows
// them and hands it the user's keys, clicks and focus changes.
#include "calculators/pph21worksheet.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace markup {
class MarkupLabel;
}

namespace calculators {

class NumberBoxes;

class FrmKalkulatorPph21 : public QDialog
{
    Q_OBJECT
public:
    explicit FrmKalkulatorPph21(Pph21Window window, QWidget* owner = nullptr);

    const Pph21Worksheet& model() const { return m_model; }
    // Row n's box and caption (n from 1 to 24).
    QLineEdit* rowBox(int row) const { return m_rows[row - 1]; }
    QLabel* rowCaption(int row) const { return m_captions[row - 1]; }
    QComboBox* maritalList() const { return m_marital; }
    QComboBox* firstMonthList() const { return m_first; }
    QComboBox* lastMonthList() const { return m_last; }
    QComboBox* statusList() const { return m_status; }
    QComboBox* ptkpRuleList() const { return m_rule; }
    QLabel* statusNote() const { return m_statusNote; }
    QRadioButton* grossUpButton() const { return m_grossUp; }
    QRadioButton* nonGrossUpButton() const { return m_nonGrossUp; }
    markup::MarkupLabel* hintPanel() const { return m_hint; }
    QPushButton* hitungButton() const { return m_hitung; }
    QPushButton* resetButton() const { return m_reset; }
    QPushButton* closeButton() const { return m_close; }

private:
    QWidget* buildPersonal();
    QWidget* buildRows();
    void periodChanged(bool first, int index);
    void hitung();
    void refresh();
    void moveFocus(const FocusTarget& target);

    Pph21Worksheet m_model;
    NumberBoxes* m_keys;
    QLineEdit* m_rows[Pph21Worksheet::kRows] = {};
    QLabel* m_captions[Pph21Worksheet::kRows] = {};
    QComboBox* m_npwp = nullptr;
    QComboBox* m_marital = nullptr;
    QComboBox* m_first = nullptr;
    QComboBox* m_last = nullptr;
    QComboBox* m_status = nullptr;
    QComboBox* m_rule = nullptr;
    QLabel* m_statusNote = nullptr;
    QRadioButton* m_grossUp = nullptr;
    QRadioButton* m_nonGrossUp = nullptr;
    markup::MarkupLabel* m_hint = nullptr;
    QPushButton* m_hitung = nullptr;
    QPushButton* m_reset = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace calculators
