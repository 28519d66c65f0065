#pragma once
// Numbers as the calculators' boxes hold them.
//
// A box's text is the only store of its figure: every step reads the text as a number and writes
// its result back as text. Two forms are written:
// - plain text, between steps: no grouping, at most 15 significant digits, decimals only where
//   the value has them, never an exponent and never "-0";
// - display text "#,##0": grouping, no decimals, a fraction rounded to the nearest whole number
//   with halves away from zero; a figure that rounds to zero shows "0".
// Both round on the value's 15-significant-digit decimal form, so a figure reads back as the
// decimal number a person sees, and reading accepts exactly what either form writes (plus the
// blanks and sign a pasted text may carry), and no figure of more digits than a box keeps.
#include <QLocale>
#include <QString>
#include <QStringView>
#include <optional>

namespace calculators {

// The grouping and decimal marks of the boxes' texts.
struct NumberStyle
{
    QString group = QStringLiteral(",");
    QString decimal = QStringLiteral(".");

    // The marks of a locale (the program uses the system's).
    static NumberStyle fromLocale(const QLocale& locale);
    // "," grouping and "." decimals, whatever the locale (the command-line tool).
    static NumberStyle fixed() { return {}; }
};

// The most significant digits a figure may carry: a box keeps 15, and every figure of up to 15
// significant digits reads back exactly as typed. Zeros before the first and after the last
// other digit do not count (1,000,000,000,000,000,000 has one).
inline constexpr int kMaxFigureDigits = 15;

enum class NumberKind
{
    Number,
    NotANumber,
    // Written as a number, but with more significant digits than a box keeps, or too large for
    // any: reading it would change the figure.
    TooManyDigits,
};

// What a text is. A number: blanks around it, an optional "+" or "-", ASCII digits with grouping
// marks between digits of the whole part, and an optional decimal mark with more digits; at
// least one digit; at most 15 significant digits. An empty text is not a number.
NumberKind ClassifyNumber(QStringView text, const NumberStyle& style);

// The value of a text that is a number (above); nothing otherwise, so a figure with too many
// digits is never read as a rounded one.
std::optional<double> ReadNumber(QStringView text, const NumberStyle& style);

// The plain text of a value; nothing for an infinite or undefined value (the step that would
// write it is skipped).
std::optional<QString> PlainText(double value, const NumberStyle& style);

// The "#,##0" text of a value; nothing for an infinite or undefined value.
std::optional<QString> DisplayText(double value, const NumberStyle& style);

// Two decimals, a half going to the even digit (0.125 gives 0.12, 0.375 gives 0.38).
double RoundToCents(double value);

// The largest multiple of 1,000 not above the value: floor(value / 1,000) x 1,000.
double FloorToThousands(double value);

} // namespace calculators
