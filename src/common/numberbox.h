#pragma once
// The check of a dialog's number box ("Nomor") when the user leaves it, apart from any widget.
#include <QString>
#include <cstdint>

namespace common {

struct NumberBoxCheck
{
    enum class Verdict
    {
        Valid,   // the text stands
        Invalid, // "Nomor tidak valid": the text becomes "0" and the focus stays
        Clamped  // the value was outside the bounds: the text becomes the bound, no message
    };
    Verdict verdict = Verdict::Valid;
    QString text;           // the box's text afterwards
    std::int64_t value = 0; // its value
};

// Blank text and text that is not all digits are invalid; digits are clamped into
// [lower, upper] (however many there are).
NumberBoxCheck CheckNumberBox(const QString& text, std::int64_t lower, std::int64_t upper);

} // namespace common
