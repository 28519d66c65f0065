#pragma once
// What a calculator handler hands back to its window: at most one message box to show, and
// where the focus goes afterwards.
#include "calculators/numbertext.h"
#include "common/notice.h"

#include <QString>
#include <optional>

namespace calculators {

// A box left empty or not a number: the text (e.g. "Gaji harus diisi"), titled "Required".
inline common::Notice RequiredMessage(const QString& text)
{
    return {text, QStringLiteral("Required"), common::MessageIcon::Warning};
}

// A figure with more digits than a box keeps (`kMaxFigureDigits`): "<name> tidak boleh lebih dari
// 15 digit", titled "Invalid". The box keeps the figure and gets the focus.
inline common::Notice TooManyDigitsMessage(const QString& name)
{
    return {name + QStringLiteral(" tidak boleh lebih dari %1 digit").arg(kMaxFigureDigits),
            QStringLiteral("Invalid"), common::MessageIcon::Warning};
}

struct FocusTarget
{
    enum class Kind
    {
        Unchanged,
        Box,        // the box with `index` (0-based: box i, or PPh 21 row i + 1)
        StatusList, // the PPh 21 status list
    };
    Kind kind = Kind::Unchanged;
    int index = 0;

    static FocusTarget box(int index) { return {Kind::Box, index}; }
    static FocusTarget statusList() { return {Kind::StatusList, 0}; }
    bool operator==(const FocusTarget&) const = default;
};

struct Outcome
{
    std::optional<common::Notice> message;
    FocusTarget focus;
};

} // namespace calculators
