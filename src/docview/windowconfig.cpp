/*
 * Implements the CommandSpec builders and the lookups over a WindowConfig. The factories make a
 * fresh spec, and the const modifiers return an altered copy, so a command can be declared and
 * varied in one expression. FindCommand() searches every menu and bar of a window, and
 * NamedViewPaneTexts() supplies one fixed set of view-pane names.
 */
#include "docview/windowconfig.h"

namespace docview {

CommandSpec CommandSpec::button(int id, const QString& caption, const QString& help)
{
    CommandSpec c;
    c.id = id;
    c.caption = caption;
    c.help = help;
    return c;
}

CommandSpec CommandSpec::fromUtf8(int id, const char* caption, const char* help)
{
    // A null help pointer becomes an empty string, which the spec treats as no tooltip
    // description.
    return button(id, QString::fromUtf8(caption), help ? QString::fromUtf8(help) : QString());
}

CommandSpec CommandSpec::popup(int id, const QString& caption, std::vector<CommandSpec> items, const QString& help)
{
    // Starting from button() sets id, caption and help in one place before the kind is switched.
    CommandSpec c = button(id, caption, help);
    c.kind = Kind::Popup;
    c.items = std::move(items);
    return c;
}

CommandSpec CommandSpec::separated() const
{
    // The copy leaves the original untouched, so one shared spec can be varied per window.
    CommandSpec c = *this;
    c.beginGroup = true;
    return c;
}

CommandSpec CommandSpec::small() const
{
    CommandSpec c = *this;
    c.smallSize = true;
    return c;
}

CommandSpec CommandSpec::withHelp(const QString& text) const
{
    CommandSpec c = *this;
    c.help = text;
    return c;
}

CommandSpec CommandSpec::withIconAndCaption() const
{
    CommandSpec c = *this;
    c.iconAndCaption = true;
    return c;
}

namespace {

const CommandSpec* findIn(const std::vector<CommandSpec>& list, int id)
{
    for (const CommandSpec& c : list) {
        if (c.id == id)
            return &c;
        // Depth-first: a popup's children are searched before its next sibling, so the first match
        // in menu order wins.
        if (const CommandSpec* inner = findIn(c.items, id))
            return inner;
    }
    return nullptr;
}

} // namespace

const CommandSpec* FindCommand(const WindowConfig& c, int id)
{
    // The search order is system menu, ribbon groups in order, quick access, context menu, then
    // the help button. With a duplicate id the earliest in that order is returned, and the pointer
    // is valid only while `c` lives unchanged.
    if (const CommandSpec* found = findIn(c.systemMenu, id))
        return found;
    for (const RibbonGroupSpec& group : c.groups)
        if (const CommandSpec* found = findIn(group.items, id))
            return found;
    for (const std::vector<CommandSpec>* list : {&c.quickAccess, &c.contextMenu})
        if (const CommandSpec* found = findIn(*list, id))
            return found;
    // Checked last; looking up id 0 can match an unset help button.
    if (c.helpButton.id == id)
        return &c.helpButton;
    return nullptr;
}

QString StatusPaneText(const StatusPaneSpec& pane, const QString& value)
{
    // A prefix "Jumlah: " with the value "12" gives "Jumlah: 12"; an empty prefix leaves the value
    // alone.
    return pane.prefix + value;
}

ViewPaneTexts NamedViewPaneTexts()
{
    ViewPaneTexts t;
    t.switchToolTip = QStringLiteral("Panel Posisi Dokumen");
    t.zoomToolTip = QStringLiteral("Pembesaran");
    t.sliderCaption = QStringLiteral("Skala Pembesaran");
    t.sliderToolTip = QStringLiteral("Panel Skala Pembesaran");
    return t;
}

} // namespace docview
