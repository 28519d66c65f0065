/*
 * Builds the widgets the calculator dialogs share: the number box, the look of a box for each row
 * state, and the row of foot buttons. StyleNumberBox turns a RowLook into a read-only flag and a
 * style sheet.
 */
#include "calculators/calcview.h"

#include "common/messages.h"
#include "shell/dialoghelpers.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace calculators {

QLineEdit* MakeNumberBox(QWidget* parent, const QString& objectName)
{
    auto* box = new QLineEdit(QStringLiteral("0"), parent);
    box->setObjectName(objectName);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setContextMenuPolicy(Qt::DefaultContextMenu);
    return box;
}

void StyleNumberBox(QLineEdit* box, RowLook look, bool red)
{
    // Only RowLook::Open takes typing; Computed and Closed boxes are read-only.
    box->setReadOnly(look != RowLook::Open);
    QString background;
    // The colour is written as six lowercase hex digits, padded with zeros, so kComputedColour
    // gives "#ffffc0". It stays empty for an open box, which then gets no background rule.
    if (look == RowLook::Computed)
        background = QStringLiteral("#%1").arg(kComputedColour, 6, 16, QLatin1Char('0'));
    else if (look == RowLook::Closed)
        background = QStringLiteral("#%1").arg(kClosedColour, 6, 16, QLatin1Char('0'));
    // The fixed faces carry black (or red) text whatever the theme; an open box keeps the theme's.
    QString sheet;
    // An open box that is not red gets an empty sheet, which also clears a red colour left from an
    // earlier call.
    if (look != RowLook::Open)
        sheet = QStringLiteral("QLineEdit { background-color: %1; color: %2; }")
                    .arg(background, red ? QStringLiteral("#ff0000") : QStringLiteral("#000000"));
    else if (red)
        sheet = QStringLiteral("QLineEdit { color: #ff0000; }");
    // The sheet is applied only when it differs, so calling this on every recompute does not
    // re-apply an identical sheet.
    if (box->styleSheet() != sheet)
        box->setStyleSheet(sheet);
}

CalcButtons MakeCalcButtons(QWidget* parent)
{
    CalcButtons b;
    b.row = new QHBoxLayout;
    b.row->addStretch(1);
    b.hitung = shell::MakeButton(parent, QStringLiteral("Hitung"), QStringLiteral("cmdhitung"), 0);
    b.reset = shell::MakeButton(parent, QStringLiteral("Reset"), QStringLiteral("cmdclear"), 0);
    b.close = shell::MakeButton(parent, QStringLiteral("Tutup"), QStringLiteral("cmdclose"), 0);
    // The minimum width is only a floor; a longer caption still widens its button.
    for (QPushButton* button : {b.hitung, b.reset, b.close}) {
        button->setAutoDefault(false);
        button->setMinimumWidth(81);
        b.row->addWidget(button);
    }
    return b;
}

} // namespace calculators
