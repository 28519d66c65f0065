#pragma once
// Small parts the calculator dialogs share: the number box and its colours.
#include "calculators/outcome.h"
#include "calculators/pph21worksheet.h"

#include <QString>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace calculators {

// Pale yellow of computed boxes and light blue of closed previous-employer boxes.
inline constexpr unsigned kComputedColour = 0xFFFFC0;
inline constexpr unsigned kClosedColour = 0x8080FF;

// A right-aligned number box showing "0".
QLineEdit* MakeNumberBox(QWidget* parent, const QString& objectName);
// Open boxes take typing on the window background; computed ones are read-only pale yellow,
// closed ones read-only light blue. Read-only boxes still take the focus. `red` paints the text.
void StyleNumberBox(QLineEdit* box, RowLook look, bool red = false);

// The foot of a calculator: "Hitung", "Reset" and "Tutup" at the right of `row`, none of them a
// default button (Enter moves between the boxes).
struct CalcButtons
{
    QHBoxLayout* row = nullptr;
    QPushButton* hitung = nullptr;
    QPushButton* reset = nullptr;
    QPushButton* close = nullptr;
};
CalcButtons MakeCalcButtons(QWidget* parent);

} // namespace calculators
