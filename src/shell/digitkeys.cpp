/*
 * Decides whether a key pressed in a number field is refused: only single digits, control keys and
 * clipboard keys pass.
 */
#include "shell/digitkeys.h"

#include <QApplication>
#include <QKeyEvent>

namespace shell {

bool RefuseNonDigitKey(const QKeyEvent* key)
{
    const QString text = key->text();
    // Keys with no text (arrows, Home) or a first character below 32 count as control keys. Typing
    // "a" is neither control nor digit, so it beeps and returns true.
    const bool control = text.isEmpty() || text.at(0).unicode() < 32 || key->matches(QKeySequence::Copy) ||
                         key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut) ||
                         key->matches(QKeySequence::SelectAll) || key->matches(QKeySequence::Undo);
    const bool digit = text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
    if (control || digit)
        return false;
    QApplication::beep();
    return true;
}

} // namespace shell
