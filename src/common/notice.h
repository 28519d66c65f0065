#pragma once
// A message as data: a widget-free core decides the words, its window shows them (ShowNotice).
#include "common/messages.h"

#include <QString>

namespace common {

struct Notice
{
    QString text;
    QString title;
    MessageIcon icon = MessageIcon::Information;

    bool isEmpty() const { return text.isEmpty(); }
    bool operator==(const Notice&) const = default;
};

// Shows `notice` with an Ok button; an empty notice shows nothing.
void ShowNotice(const Notice& notice, QWidget* parent = nullptr);

} // namespace common
