#pragma once
// What a calculator handler hands back to its window: at most one message box to show, and
// where the focus goes afterwards.
#include <QString>
#include <optional>

namespace calc {

enum class MessageIcon
{
    Information,
    Warning,
    Critical,
};

struct CalcMessage
{
    QString text;
    QString title;
    MessageIcon icon = MessageIcon::Warning;

    bool operator==(const CalcMessage&) const = default;
};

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
    std::optional<CalcMessage> message;
    FocusTarget focus;
};

} // namespace calc
