#pragma once
// A message the rate windows show, as data: the core decides the words, the window shows them
// through the program's message box.
#include "common/messages.h"

#include <QString>

namespace rates {

struct Notice
{
    QString text;
    QString title;
    vestara::MessageIcon icon = vestara::MessageIcon::Information;

    bool isEmpty() const { return text.isEmpty(); }
    bool operator==(const Notice&) const = default;
};

} // namespace rates
