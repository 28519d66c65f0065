/*
 * Builds the standard tax calculator window over m_model: three taxpayer-kind radio buttons, a
 * column of number boxes whose labels, visibility and read-only look the model decides, and a
 * configuration area showing the PTKP settings, the company facility choices or nothing. User
 * actions go to the model, and refresh() copies its state back into the widgets. Here the 0-based
 * indexes from NumberBoxes are passed to the model unchanged.
 */
#include "calculators/frmkalkulatorstd2009.h"

#include "calculators/calcview.h"
#include "calculators/numberboxes.h"
#include "common/userlocale.h"
#include "shell/dialoghelpers.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace calculators {

FrmKalkulatorStd2009::FrmKalkulatorStd2009(QWidget* owner)
    : QDialog(owner), m_model(NumberStyle::fromLocale(common::UserLocale()))
{
    shell::MakeFixedDialog(this, QStringLiteral("frmKalkulatorstd2009"), QStringLiteral("Kalkulator Pajak Standar"));
    m_keys = new NumberBoxes(this);
    build();
    // build() creates the root layout, so layout() can be used only after it. The fixed-size
    // constraint makes the dialog take its layout's size hint and keeps it from being resized.
    refresh();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // The figure is typed first.
    m_boxes[0]->setFocus(Qt::OtherFocusReason);
}

void FrmKalkulatorStd2009::build()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 12);
    root->setSpacing(10);

    // Kind and boxes side by side.
    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    auto* kinds = new QGroupBox(QStringLiteral("Pilihan"), this);
    kinds->setObjectName(QStringLiteral("fraPilihan"));
    auto* kindLayout = new QVBoxLayout(kinds);
    const char* kindCaptions[] = {"PPh Orang Pribadi (Pasal 17)", "PPh Badan (Pasal 17)", "Pajak Pertambahan Nilai"};
    auto* kindGroup = new QButtonGroup(this);
    // The button at i stands for TaxpayerKind(i), both here and in refresh().
    for (int i = 0; i < 3; ++i) {
        m_kind[i] = new QRadioButton(QString::fromLatin1(kindCaptions[i]), kinds);
        m_kind[i]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        kindGroup->addButton(m_kind[i]);
        kindLayout->addWidget(m_kind[i]);
        connect(m_kind[i], &QRadioButton::clicked, this, [this, i] {
            // chooseKind returns the box to focus. Focus moves first, and refresh() then redraws
            // the boxes for the new kind.
            moveFocus(m_model.chooseKind(TaxpayerKind(i)));
            refresh();
        });
    }
    kindLayout->addStretch(1);
    // This is only a starting check; refresh() in the constructor checks the button for the kind
    // the model holds.
    m_kind[0]->setChecked(true);
    top->addWidget(kinds);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);
    for (int i = 0; i < StandardCalculator::kBoxes; ++i) {
        // Labels start empty. refresh() fills them from the model, along with the boxes'
        // visibility and look.
        m_labels[i] = new QLabel(this);
        m_labels[i]->setObjectName(QStringLiteral("Label2_%1").arg(i));
        m_boxes[i] = MakeNumberBox(this, QStringLiteral("txtPhBruto_%1").arg(i));
        m_boxes[i]->setMinimumWidth(150);
        m_labels[i]->setBuddy(m_boxes[i]);
        grid->addWidget(m_labels[i], i, 0);
        grid->addWidget(m_boxes[i], i, 1);
        // No maximum length is given for these boxes.
        m_keys->add(m_boxes[i], i);
    }
    // An empty stretching row after the last box keeps the boxes packed at the top of the grid.
    grid->setRowStretch(StandardCalculator::kBoxes, 1);
    top->addLayout(grid, 1);
    root->addLayout(top);

    // The two configuration groups share one place.
    auto* configuration = new QStackedLayout;
    m_ptkpGroup = new QGroupBox(QStringLiteral("Konfigurasi"), this);
    m_ptkpGroup->setObjectName(QStringLiteral("fraPTKP"));
    auto* ptkp = new QGridLayout(m_ptkpGroup);
    ptkp->setHorizontalSpacing(10);
    m_rule = new QComboBox(m_ptkpGroup);
    m_rule->setObjectName(QStringLiteral("CBPTKPRule"));
    m_rule->addItems(PtkpRuleItems());
    m_marital = new QComboBox(m_ptkpGroup);
    m_marital->setObjectName(QStringLiteral("cbkawin"));
    m_marital->addItems(MaritalStatusItems());
    ptkp->addWidget(new QLabel(QStringLiteral("Ketentuan PTKP"), m_ptkpGroup), 0, 0);
    ptkp->addWidget(m_rule, 0, 1);
    ptkp->addWidget(new QLabel(QStringLiteral("Status Kawin"), m_ptkpGroup), 1, 0);
    ptkp->addWidget(m_marital, 1, 1, Qt::AlignLeft);
    ptkp->setColumnStretch(2, 1);
    ptkp->setRowStretch(2, 1);
    // activated fires only on a user's choice, so refresh() setting these lists does not call the
    // model back.
    connect(m_rule, &QComboBox::activated, this, [this](int index) { m_model.setPtkpRule(index); });
    connect(m_marital, &QComboBox::activated, this, [this](int index) { m_model.setMaritalStatus(index); });
    m_keys->moveOnEnter(m_rule);
    m_keys->moveOnEnter(m_marital);

    m_facilityGroup = new QGroupBox(QStringLiteral("Konfigurasi"), this);
    m_facilityGroup->setObjectName(QStringLiteral("fraFasilitas"));
    auto* facilities = new QVBoxLayout(m_facilityGroup);
    const char* facilityCaptions[] = {
        "Fasilitas berupa pengurangan tarif sesuai dengan ps 31E UU PPh untuk Th Pajak 2009",
        "Fasilitas berupa pengurangan tarif sesuai dengan ps 31E UU PPh untuk Th Pajak 2010 dst",
        "Tanpa Fasilitas Pengurangan Tarif utk Th Pajak 2009",
        "Tanpa Fasilitas Pengurangan Tarif utk Th Pajak 2010 dst",
    };
    const char* facilityNames[] = {"opt2009", "opt2010dst", "optnone2009", "optnone2010"};
    auto* facilityGroup = new QButtonGroup(this);
    // The button at i stands for CompanyFacility(i), here and in refresh().
    for (int i = 0; i < 4; ++i) {
        m_facility[i] = new QRadioButton(QString::fromLatin1(facilityCaptions[i]), m_facilityGroup);
        m_facility[i]->setObjectName(QString::fromLatin1(facilityNames[i]));
        facilityGroup->addButton(m_facility[i]);
        facilities->addWidget(m_facility[i]);
        connect(m_facility[i], &QRadioButton::clicked, this, [this, i] {
            moveFocus(m_model.chooseFacility(CompanyFacility(i)));
            refresh();
        });
    }
    auto* none = new QWidget(this); // VAT: no configuration
    configuration->addWidget(m_ptkpGroup);
    configuration->addWidget(m_facilityGroup);
    configuration->addWidget(none);
    root->addLayout(configuration);

    const CalcButtons buttons = MakeCalcButtons(this);
    m_hitung = buttons.hitung;
    m_reset = buttons.reset;
    m_close = buttons.close;
    root->addLayout(buttons.row);
    connect(m_hitung, &QPushButton::clicked, this, [this] { hitung(); });
    connect(m_reset, &QPushButton::clicked, this, [this] {
        const FocusTarget focus = m_model.reset();
        refresh();
        moveFocus(focus);
    });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    // Box indexes are the model's own here, from 0 to kBoxes - 1.
    connect(m_keys, &NumberBoxes::edited, this, [this](int i, const QString& text) { m_model.setText(i, text); });
    connect(m_keys, &NumberBoxes::focusEntered, this, [this](int i) {
        m_model.focusIn(i);
        NumberBoxes::show(m_boxes[i], m_model.text(i));
    });
    connect(m_keys, &NumberBoxes::focusLeft, this, [this](int i) {
        // Leaving a box redraws only that box from the model, not the whole window.
        m_model.focusOut(i);
        NumberBoxes::show(m_boxes[i], m_model.text(i));
    });
    // refresh() picks the page through this pointer, so it has to be set before the constructor's
    // first refresh().
    m_configuration = configuration;
}

void FrmKalkulatorStd2009::refresh()
{
    for (int i = 0; i < StandardCalculator::kBoxes; ++i) {
        const bool visible = m_model.boxVisible(i);
        m_labels[i]->setVisible(visible);
        m_boxes[i]->setVisible(visible);
        m_labels[i]->setText(m_model.label(i));
        // Read-only boxes get the Computed look, all others the Open look.
        StyleNumberBox(m_boxes[i], m_model.boxReadOnly(i) ? RowLook::Computed : RowLook::Open);
        NumberBoxes::show(m_boxes[i], m_model.text(i));
    }
    // Chooses the page: the PTKP group if the model shows it, otherwise the facility group,
    // otherwise page 2, the empty one.
    m_configuration->setCurrentIndex(m_model.ptkpGroupVisible() ? 0 : m_model.facilityGroupVisible() ? 1 : 2);
    m_kind[int(m_model.kind())]->setChecked(true);
    // The facility buttons are set from the model even while their group is hidden, so the choice
    // is already checked when the group shows again.
    m_facility[int(m_model.facility())]->setChecked(true);
    m_rule->setCurrentIndex(m_model.ptkpRule());
    m_marital->setCurrentIndex(m_model.maritalStatus());
}

void FrmKalkulatorStd2009::moveFocus(const FocusTarget& target)
{
    // Only a Box target with an index from 0 to kBoxes - 1 moves focus; any other target is
    // ignored.
    if (target.kind == FocusTarget::Kind::Box && target.index >= 0 && target.index < StandardCalculator::kBoxes)
        m_boxes[target.index]->setFocus(Qt::OtherFocusReason);
}

void FrmKalkulatorStd2009::hitung()
{
    // The model calculates, and the window is redrawn. Only a returned message leads to a notice,
    // followed by a move of focus to the field the model names.
    const Outcome outcome = m_model.hitung();
    refresh();
    if (outcome.message) {
        common::ShowNotice(*outcome.message, this);
        moveFocus(outcome.focus);
    }
}

} // namespace calculators
