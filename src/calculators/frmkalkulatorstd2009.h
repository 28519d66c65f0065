#pragma once
// frmKalkulatorstd2009, "Kalkulator Pajak Standar": the income tax of an individual (Pasal 17) or
// of a company (with or without the Ps 31E reduction) and VAT, on figures typed by hand. A thin view
// over StandardCalculator, which holds the four boxes' texts.
#include "calculators/standardcalculator.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedLayout;

namespace calculators {

class NumberBoxes;

class FrmKalkulatorStd2009 : public QDialog
{
    Q_OBJECT
public:
    explicit FrmKalkulatorStd2009(QWidget* owner = nullptr);

    const StandardCalculator& model() const { return m_model; }
    QLineEdit* box(int index) const { return m_boxes[index]; }
    QLabel* label(int index) const { return m_labels[index]; }
    QRadioButton* kindButton(TaxpayerKind kind) const { return m_kind[int(kind)]; }
    QRadioButton* facilityButton(CompanyFacility facility) const { return m_facility[int(facility)]; }
    QComboBox* ptkpRuleList() const { return m_rule; }
    QComboBox* maritalList() const { return m_marital; }
    QGroupBox* ptkpGroup() const { return m_ptkpGroup; }
    QGroupBox* facilityGroup() const { return m_facilityGroup; }
    QPushButton* hitungButton() const { return m_hitung; }
    QPushButton* resetButton() const { return m_reset; }
    QPushButton* closeButton() const { return m_close; }

private:
    void build();
    void hitung();
    void refresh();
    void moveFocus(const FocusTarget& target);

    StandardCalculator m_model;
    NumberBoxes* m_keys;
    QLineEdit* m_boxes[StandardCalculator::kBoxes] = {};
    QLabel* m_labels[StandardCalculator::kBoxes] = {};
    QRadioButton* m_kind[3] = {};
    QRadioButton* m_facility[4] = {};
    QComboBox* m_rule = nullptr;
    QComboBox* m_marital = nullptr;
    QGroupBox* m_ptkpGroup = nullptr;
    QGroupBox* m_facilityGroup = nullptr;
    QStackedLayout* m_configuration = nullptr;
    QPushButton* m_hitung = nullptr;
    QPushButton* m_reset = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace calculators
