/*
 * Turns a WindowConfig's command lists into commandbars items and installs them. Items() converts
 * specs recursively. BuildRibbon() fills the system menu, tab, help button and quick-access bar
 * from those items and adds the key bindings. AddStatusPanes() appends the information panes,
 * which must be added before the view panes the window adds afterwards.
 */
#include "docview/windowbars.h"

#include "commandbars/commandbars.h"
#include "commandbars/ribbon.h"
#include "commandbars/statusbar.h"
#include "docview/commandids.h"

#include <QKeySequence>

namespace docview {

using commandbars::Item;

QList<Item> Items(const std::vector<CommandSpec>& commands)
{
    QList<Item> items;
    for (const CommandSpec& c : commands) {
        Item item;
        // The kind chooses the item factory; a popup's children go through Items() again, so
        // nested menus convert to any depth.
        switch (c.kind) {
        case CommandSpec::Kind::Button:
            item = Item::button(c.id, c.caption, c.help);
            break;
        case CommandSpec::Kind::Popup:
            item = Item::dropDown(c.id, c.caption, Items(c.items), c.help);
            break;
        case CommandSpec::Kind::Label:
            item = Item::label(c.id, c.caption);
            break;
        }
        // Style and size are applied on top of whichever kind was built, and only switch away from
        // the factory's defaults.
        if (c.iconAndCaption)
            item.style = commandbars::ButtonStyle::IconAndCaption;
        if (c.smallSize)
            item.size = commandbars::ItemSize::Small;
        items << item.separated(c.beginGroup);
    }
    return items;
}

void BuildRibbon(commandbars::CommandBars& bars, const WindowConfig& config)
{
    commandbars::Ribbon* ribbon = bars.ribbon();
    ribbon->setContextMenuTexts(QStringLiteral("Tampilkan Quick Access Toolbar di Bawah Ribbon"),
                                QStringLiteral("Perkecil Ribbon"), QStringLiteral("Perbesar Ribbon"));
    ribbon->setSystemButton(QStringLiteral("&Berkas"), Items(config.systemMenu), cmd::FileMenu);
    // An id of 0 means no help button; otherwise the single spec is converted and its one item
    // placed in the tab row.
    if (config.helpButton.id != 0)
        ribbon->addTabRowItem(Items({config.helpButton}).first());
    commandbars::RibbonTab tab;
    tab.id = ribbon::Tab;
    tab.caption = config.tabCaption;
    for (const RibbonGroupSpec& group : config.groups)
        tab.groups << commandbars::RibbonGroup{group.id, group.caption, Items(group.items)};
    // Inserting at index 0 and selecting it puts the configured tab first and in front, before any
    // tab the ribbon already holds.
    ribbon->insertTab(0, tab);
    ribbon->setCurrentTab(0);
    ribbon->setQuickAccessItems(Items(config.quickAccess));
    // Each text such as "Ctrl+P" is parsed by QKeySequence and bound to its command id.
    for (const KeySpec& key : config.keys)
        bars.addKeyBinding(QKeySequence(key.sequence), key.command);
}

void AddStatusPanes(commandbars::StatusBar& statusBar, const WindowConfig& config)
{
    for (const StatusPaneSpec& p : config.statusPanes) {
        // Panes are appended in the configured order, so statusDividerAfter indexes into this same
        // sequence.
        commandbars::StatusPane* pane = statusBar.addPane(p.id, p.initialText);
        pane->setCaption(p.caption);
        pane->setValue(p.initialValue);
        pane->setToolTip(p.toolTip);
        // stretch and margins only switch features on; false leaves the bar's defaults.
        if (p.stretch)
            pane->setStretch(true);
        if (p.margins)
            pane->setMargins(8, 8);
    }
    statusBar.setDividerAfter(config.statusDividerAfter);
    // Customisable makes a right-click on the bar show the pane list with each pane's caption and
    // value.
    statusBar.setCustomizable(true);
}

} // namespace docview
