/*
 * Builds the PPh 21 calculator window for either Pph21Window: a fixed-width left column with the
 * personal lists, the gross-up choice, the PTKP rule and a hint panel, and the 24 worksheet rows
 * on the right. User actions are handed to Pph21Worksheet, and refresh() then copies the model's
 * whole state back into the boxes, lists and radio buttons. NumberBoxes reports edits and focus
 * changes with 0-based indexes, which the handlers turn into the model's 1-based row numbers.
 * Notices returned by the model are shown only after the window has been redrawn, and focus then
 * goes where the model asks.
 */
#include "calculators/frmkalkulatorpph21.h"

#include "calculators/calcview.h"
#include "calculators/numberboxes.h"
#include "common/userlocale.h"
#include "markup/markuplabel.h"
#include "shell/dialoghelpers.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>

namespace calculators {

namespace {

// The caption as the label shows it: row 21's wraps before "Setahun", and the final-period
// window's rows 23 and 24 carry their second line.
QString captionText(const Pph21Row& row)
{
    // Any run of two or more whitespace characters marks a line break: a caption "A  B" becomes
    // "A", a newline and seven spaces, then "B", so the second line sits indented under the first.
    static const QRegularExpression kGap(QStringLiteral("\\s{2,}"));
    QString text = row.caption;
    text.replace(kGap, QStringLiteral("\n       "));
    if (!row.subLabel.isEmpty())
        text += QStringLiteral("\n       ") + row.subLabel;
    return text;
}

// Fixed width of the left column in pixels. The status note's width (kLeftWidth - 30 = 320) and
// the hint panel's height are both derived from it, so changing it resizes both.
constexpr int kLeftWidth = 350;

// Creates a named combo box filled with the items. Its current index is set later, by refresh(),
// from the model.
QComboBox* makeList(QWidget* parent, const QString& name, const QStringList& items)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->addItems(items);
    return list;
}

} // namespace

FrmKalkulatorPph21::FrmKalkulatorPph21(Pph21Window window, QWidget* owner)
    : QDialog(owner), m_model(window, NumberStyle::fromLocale(common::UserLocale()))
{
    shell::MakeFixedDialog(this,
                           window == Pph21Window::Monthly ? QStringLiteral("frmKalkulatorMasa2009")
                                                          : QStringLiteral("frmKalkulatorTahunan2009"),
                           m_model.caption());
    m_keys = new NumberBoxes(this);

    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 12);
    root->setSpacing(18);
    root->addWidget(buildPersonal());
    root->addWidget(buildRows(), 1);
    // layout() is the root layout made above. SetFixedSize makes the dialog take its layout's size
    // hint and keeps the user from resizing it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // NumberBoxes numbers its boxes from 0, while the worksheet's rows run from 1 to 24, hence the
    // i + 1 in each of these handlers.
    connect(m_keys, &NumberBoxes::edited, this, [this](int i, const QString& text) { m_model.setText(i + 1, text); });
    connect(m_keys, &NumberBoxes::focusEntered, this, [this](int i) {
        // The model is told first, so the text then shown is the one it gives for a row that has
        // focus.
        m_model.focusIn(i + 1);
        NumberBoxes::show(m_rows[i], m_model.text(i + 1));
    });
    connect(m_keys, &NumberBoxes::focusLeft, this, [this](int i) {
        // The model takes in the left row first. refresh() then redraws every row from the model,
        // not just this one.
        m_model.focusOut(i + 1);
        refresh();
        // The box the focus went to shows its plain figure, as its own focus had made it.
        for (int row = 1; row <= Pph21Worksheet::kRows; ++row) {
            QLineEdit* box = m_rows[row - 1];
            if (box->hasFocus()) {
                m_model.focusIn(row);
                NumberBoxes::show(box, m_model.text(row));
                // The restored text is selected so that typing replaces it.
                box->selectAll();
            }
        }
    });
    // The first refresh fills every box, list and radio button from the model's starting state.
    refresh();
    // The salary is typed first.
    m_rows[0]->setFocus(Qt::OtherFocusReason);
}

QWidget* FrmKalkulatorPph21::buildPersonal()
{
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("PersonalColumn"));
    column->setFixedWidth(kLeftWidth);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    auto* personal = new QGroupBox(QStringLiteral("Personal"), column);
    personal->setObjectName(QStringLiteral("fraPersonal"));
    auto* grid = new QGridLayout(personal);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    m_npwp = makeList(personal, QStringLiteral("cbnpwp"), NpwpItems());
    m_marital = makeList(personal, QStringLiteral("cbkawin"), MaritalStatusItems());
    m_first = makeList(personal, QStringLiteral("cbmasaawal"), MonthItems());
    m_last = makeList(personal, QStringLiteral("cbmasaakhir"), MonthItems());
    m_status = makeList(personal, QStringLiteral("cbstatus"), m_model.statusItems());
    // Long status texts: the list shows them whole in its drop-down, each with its tip.
    for (int i = 0; i < m_status->count(); ++i)
        m_status->setItemData(i, m_status->itemText(i), Qt::ToolTipRole);
    // The status box itself is sized for only 12 characters; the whole text is shown by its tip
    // and its drop-down.
    m_status->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_status->setMinimumContentsLength(12);
    // In the final-period window the drop-down becomes a word-wrapping list at least 520 pixels
    // wide, wider than the 350-pixel column, with rows of varying height so wrapped items show in
    // full.
    if (m_model.window() == Pph21Window::FinalPeriod) {
        auto* view = new QListView(m_status);
        view->setWordWrap(true);
        view->setTextElideMode(Qt::ElideNone);
        view->setMinimumWidth(520);
        view->setUniformItemSizes(false);
        m_status->setView(view);
    }
    // The captions keep their whole width; the lists take what is left.
    auto caption = [personal](const QString& text, QWidget* buddy) {
        auto* label = new QLabel(text, personal);
        label->setBuddy(buddy);
        // Pinning the minimum width to the size hint keeps the grid from squeezing a caption's
        // text.
        label->setMinimumWidth(label->sizeHint().width());
        return label;
    };
    for (QComboBox* list : {m_npwp, m_marital, m_first, m_last})
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Seven characters of room is enough for a month list, since two of them share one row around
    // the "s/d" label.
    m_first->setMinimumContentsLength(7);
    m_last->setMinimumContentsLength(7);
    grid->addWidget(caption(QStringLiteral("Status NPWP"), m_npwp), 0, 0);
    grid->addWidget(m_npwp, 0, 1, 1, 3);
    grid->addWidget(caption(QStringLiteral("Status Kawin"), m_marital), 1, 0);
    grid->addWidget(m_marital, 1, 1, 1, 3);
    grid->addWidget(caption(QStringLiteral("Masa Penghasilan"), m_first), 2, 0);
    auto* period = new QHBoxLayout;
    period->setSpacing(6);
    period->addWidget(m_first, 1);
    period->addWidget(new QLabel(QStringLiteral("s/d"), personal));
    period->addWidget(m_last, 1);
    grid->addLayout(period, 2, 1, 1, 3);
    grid->addWidget(caption(m_model.statusLabel(), m_status), 3, 0);
    grid->addWidget(m_status, 3, 1, 1, 3);
    // Only the final-period window has the status note. Elsewhere m_statusNote stays null, and
    // refresh() skips it.
    if (m_model.window() == Pph21Window::FinalPeriod) {
        m_statusNote = new QLabel(personal);
        m_statusNote->setObjectName(QStringLiteral("Label16"));
        m_statusNote->setWordWrap(true);
        m_statusNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QFont italic = m_statusNote->font();
        italic.setItalic(true);
        m_statusNote->setFont(italic);
        // Room for the longest status, so choosing one never moves the controls below.
        const int width = kLeftWidth - 30;
        // The height is the tallest word-wrapped bounding box of any status text at 320 pixels,
        // measured in the note's italic font. The 1000-pixel rectangle height only bounds the
        // measurement, and 4 pixels are added as margin.
        int height = 0;
        for (const QString& item : m_model.statusItems())
            height = std::max(height, m_statusNote->fontMetrics()
                                          .boundingRect(QRect(0, 0, width, 1000), Qt::TextWordWrap, item)
                                          .height());
        m_statusNote->setFixedSize(width, height + 4);
        grid->addWidget(m_statusNote, 4, 0, 1, 4);
    }
    // Only columns 1 and 3 stretch, so the widgets spanning columns 1 to 3 take the width left
    // over beside the captions in column 0.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    layout->addWidget(personal);

    auto* allowance = new QGroupBox(QStringLiteral("Konfigurasi - Tunjangan Pajak"), column);
    allowance->setObjectName(QStringLiteral("fraGrossUp"));
    auto* radios = new QHBoxLayout(allowance);
    m_grossUp = new QRadioButton(QStringLiteral("Gross Up"), allowance);
    m_grossUp->setObjectName(QStringLiteral("Option3"));
    m_nonGrossUp = new QRadioButton(QStringLiteral("Non Gross Up"), allowance);
    m_nonGrossUp->setObjectName(QStringLiteral("Option4"));
    // The group keeps the two buttons exclusive; which one is checked comes from the model in
    // refresh().
    auto* group = new QButtonGroup(this);
    group->addButton(m_grossUp);
    group->addButton(m_nonGrossUp);
    radios->addWidget(m_grossUp);
    radios->addWidget(m_nonGrossUp);
    radios->addStretch(1);
    layout->addWidget(allowance);

    auto* rule = new QHBoxLayout;
    rule->setSpacing(8);
    m_rule = makeList(column, QStringLiteral("CBPTKPRule"), PtkpRuleItems());
    rule->addWidget(new QLabel(QStringLiteral("Ketentuan PTKP"), column));
    rule->addWidget(m_rule, 1);
    layout->addLayout(rule);

    // The hint panel, as tall as its text at the column's width.
    m_hint = shell::MakeNoticePanel(column, m_model.hintMarkup(), 0);
    // heightForWidth gives the height the markup needs when it is laid out at the column's 350
    // pixels. Fixing the panel at that height keeps it from clipping or growing.
    m_hint->setFixedHeight(m_hint->heightForWidth(kLeftWidth));
    layout->addWidget(m_hint);
    layout->addStretch(1);

    for (QComboBox* list : {m_npwp, m_marital, m_first, m_last, m_status, m_rule})
        m_keys->moveOnEnter(list);
    // NPWP, marital status and PTKP rule choices are stored in the model without a redraw.
    connect(m_npwp, &QComboBox::activated, this, [this](int i) { m_model.setNpwp(i); });
    connect(m_marital, &QComboBox::activated, this, [this](int i) { m_model.setMaritalStatus(i); });
    connect(m_rule, &QComboBox::activated, this, [this](int i) { m_model.setPtkpRule(i); });
    connect(m_first, &QComboBox::activated, this, [this](int i) { periodChanged(true, i); });
    connect(m_last, &QComboBox::activated, this, [this](int i) { periodChanged(false, i); });
    connect(m_status, &QComboBox::activated, this, [this](int i) {
        // The model numbers its statuses from 1, while the list's indexes start at 0.
        m_model.setStatus(i + 1);
        refresh();
    });
    // clicked, unlike toggled, is not emitted by setChecked, so refresh() checking a button never
    // calls chooseGrossUp again.
    connect(m_grossUp, &QRadioButton::clicked, this, [this] {
        m_model.chooseGrossUp(true);
        refresh();
    });
    connect(m_nonGrossUp, &QRadioButton::clicked, this, [this] {
        m_model.chooseGrossUp(false);
        refresh();
    });
    return column;
}

QWidget* FrmKalkulatorPph21::buildRows()
{
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("RowsColumn"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    int gridRow = 0;
    for (int row = 1; row <= Pph21Worksheet::kRows; ++row) {
        // A little air between the gross income, the deductions and tax, and the month's figures.
        if (row == 10 || row == 22)
            grid->setRowMinimumHeight(gridRow++, 6);
        const Pph21Row info = m_model.row(row);
        auto* caption = new QLabel(captionText(info), column);
        caption->setObjectName(QStringLiteral("lblRow%1").arg(row));
        m_captions[row - 1] = caption;
        // A one-pixel dotted line in column 1, the only stretching column, joins each caption to
        // its box.
        auto* connector = new QFrame(column);
        connector->setObjectName(QStringLiteral("Line%1").arg(row));
        connector->setFixedHeight(1);
        connector->setMinimumWidth(12);
        connector->setStyleSheet(QStringLiteral("QFrame { border-top: 1px dotted #8a8a8a; }"));
        // Box names are numbered from 0 (txtPhBruto_0 for row 1), matching the index NumberBoxes
        // reports.
        QLineEdit* box = MakeNumberBox(column, QStringLiteral("txtPhBruto_%1").arg(row - 1));
        box->setFixedWidth(150);
        if (!info.tag.isEmpty())
            box->setToolTip(info.tag);
        m_rows[row - 1] = box;
        // The row's maxLength from the model is handed to NumberBoxes together with the 0-based
        // index.
        m_keys->add(box, row - 1, info.maxLength);
        grid->addWidget(caption, gridRow, 0);
        grid->addWidget(connector, gridRow, 1);
        grid->addWidget(box, gridRow, 2);
        ++gridRow;
    }
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addStretch(1);

    const CalcButtons buttons = MakeCalcButtons(column);
    m_hitung = buttons.hitung;
    m_reset = buttons.reset;
    m_close = buttons.close;
    layout->addLayout(buttons.row);
    connect(m_hitung, &QPushButton::clicked, this, [this] { hitung(); });
    connect(m_reset, &QPushButton::clicked, this, [this] {
        // reset() returns where focus should go. refresh() runs before the focus moves, so the
        // focus handler then acts on boxes that already show the reset values.
        const FocusTarget focus = m_model.reset();
        refresh();
        moveFocus(focus);
    });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    return column;
}

// first picks the starting or ending month. List index 0 is passed as month 1.
void FrmKalkulatorPph21::periodChanged(bool first, int index)
{
    const std::optional<common::Notice> message =
        first ? m_model.setFirstMonth(index + 1) : m_model.setLastMonth(index + 1);
    // The window is redrawn before any notice, so the notice appears over the updated values.
    refresh();
    if (message)
        common::ShowNotice(*message, this);
}

// Copies the whole model to the widgets: each row's look, text and cursor, then every list, the
// status note and the gross-up choice. setCurrentIndex and setChecked emit neither activated nor
// clicked, so nothing here reaches the model again.
void FrmKalkulatorPph21::refresh()
{
    for (int row = 1; row <= Pph21Worksheet::kRows; ++row) {
        QLineEdit* box = m_rows[row - 1];
        // Only row 24 can be drawn red, and only when the model's row24Red() says so.
        StyleNumberBox(box, m_model.look(row), row == 24 && m_model.row24Red());
        NumberBoxes::show(box, m_model.text(row));
        // Unfocused boxes show their text from its start; the focused box keeps the user's cursor.
        if (!box->hasFocus())
            box->setCursorPosition(0);
    }
    m_npwp->setCurrentIndex(m_model.npwp());
    m_marital->setCurrentIndex(m_model.maritalStatus());
    m_rule->setCurrentIndex(m_model.ptkpRule());
    m_first->setCurrentIndex(m_model.period().firstMonth - 1);
    m_last->setCurrentIndex(m_model.period().lastMonth - 1);
    // The model can disable the list while it still shows the current status, which is 1-based in
    // the model and 0-based in the list.
    m_status->setEnabled(m_model.statusEnabled());
    m_status->setCurrentIndex(m_model.status() - 1);
    if (m_statusNote)
        m_statusNote->setText(m_model.statusNote());
    (m_model.grossUp() ? m_grossUp : m_nonGrossUp)->setChecked(true);
}

void FrmKalkulatorPph21::moveFocus(const FocusTarget& target)
{
    // Only a Box target with an index from 0 to 23, or the StatusList target, moves focus; any
    // other target leaves focus where it is. Box indexes here are 0-based, unlike the model's row
    // numbers.
    if (target.kind == FocusTarget::Kind::Box && target.index >= 0 && target.index < Pph21Worksheet::kRows)
        m_rows[target.index]->setFocus(Qt::OtherFocusReason);
    else if (target.kind == FocusTarget::Kind::StatusList)
        m_status->setFocus(Qt::OtherFocusReason);
}

void FrmKalkulatorPph21::hitung()
{
    // Runs the model's calculation and redraws. Only when the model returns a message is it shown,
    // followed by a move of focus to the field the model names. A result without a message leaves
    // focus in place.
    const Outcome outcome = m_model.hitung();
    refresh();
    if (outcome.message) {
        common::ShowNotice(*outcome.message, this);
        moveFocus(outcome.focus);
    }
}

} // namespace calculators
