#pragma once
// Data-driven description of command-bar items: what a window declares for its ribbon,
// quick-access bar, system menu, pop-up menus and toolbars. The same Item list can be shown
// in any of them; CommandBars turns each placement into a live Control (control.h).
//
//   using commandbars::Item;
//   QList<Item> items{
//       Item::button(1001, "Peraturan Pajak", "Dokumentasi Peraturan Pajak..."),
//       Item::button(1002, "Peraturan Bea Cukai").separated(),
//       Item::dropDown(1006, "Resume P3B ", {Item::button(1007, "Time Test"), ...}),
//   };
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

namespace commandbars {

enum class ItemKind
{
    Button,      // executes its id
    DropDown,    // opens its items; its own id executes nothing
    SplitButton, // the main part executes its id, the arrow opens its items
    CheckBox,    // a check item; the window's handlers set its tick
    Label,       // text only
    Edit,        // a one-line edit box; Enter executes the id, text changes are notified
    ComboBox     // an editable combo box; choosing or Enter executes the id
};

enum class ButtonStyle
{
    Automatic,     // as the place suggests (ribbon large: icon over caption; quick-access: icon)
    IconOnly,      // icon alone (caption shown when there is no icon)
    CaptionOnly,   // caption alone
    IconAndCaption // icon with the caption beside it
};

enum class ItemSize
{
    Automatic, // buttons and drop-downs large in ribbon groups; the rest small
    Large,     // 32 px icon with the caption below (ribbon groups only)
    Small      // 16 px icon with the caption beside; three to a column in ribbon groups
};

struct Item
{
    int id = 0;
    ItemKind kind = ItemKind::Button;
    QString caption;         // "&" marks the access key, "&&" shows one "&"
    QString description;     // help text, shown as the tooltip's description
    bool beginGroup = false; // a separator line before the item
    ButtonStyle style = ButtonStyle::Automatic;
    ItemSize size = ItemSize::Automatic;
    bool enabled = true;
    bool checked = false;
    bool visible = true;
    int width = 0;       // edit and combo boxes, in pixels (0: a default width)
    QString placeholder; // edit box hint shown while empty
    QString text;        // edit/combo start text
    QString widestText;  // labels: never narrower than this text, whatever they show
    QStringList choices; // combo box list
    QIcon icon;          // own icon; normally empty: the icon store supplies it by id
    QList<Item> items;   // drop-down and split-button entries (may nest)

    static Item button(int id, const QString& caption, const QString& description = {})
    {
        Item i;
        i.id = id;
        i.caption = caption;
        i.description = description;
        return i;
    }
    static Item dropDown(int id, const QString& caption, QList<Item> entries, const QString& description = {})
    {
        Item i = button(id, caption, description);
        i.kind = ItemKind::DropDown;
        i.items = std::move(entries);
        return i;
    }
    static Item splitButton(int id, const QString& caption, QList<Item> entries,
                            const QString& description = {})
    {
        Item i = dropDown(id, caption, std::move(entries), description);
        i.kind = ItemKind::SplitButton;
        return i;
    }
    static Item checkBox(int id, const QString& caption, bool ticked = false)
    {
        Item i = button(id, caption);
        i.kind = ItemKind::CheckBox;
        i.checked = ticked;
        return i;
    }
    static Item label(int id, const QString& caption)
    {
        Item i = button(id, caption);
        i.kind = ItemKind::Label;
        return i;
    }
    static Item edit(int id, const QString& caption, int width = 0, const QString& placeholder = {})
    {
        Item i = button(id, caption);
        i.kind = ItemKind::Edit;
        i.width = width;
        i.placeholder = placeholder;
        return i;
    }
    static Item comboBox(int id, const QString& caption, const QStringList& choices, int width = 0)
    {
        Item i = button(id, caption);
        i.kind = ItemKind::ComboBox;
        i.choices = choices;
        i.width = width;
        return i;
    }

    // Modifiers for declaring items in one expression.
    [[nodiscard]] Item separated(bool on = true) const
    {
        return with([on](Item& i) { i.beginGroup = on; });
    }
    [[nodiscard]] Item large() const
    {
        return with([](Item& i) { i.size = ItemSize::Large; });
    }
    [[nodiscard]] Item small() const
    {
        return with([](Item& i) { i.size = ItemSize::Small; });
    }
    [[nodiscard]] Item disabled() const
    {
        return with([](Item& i) { i.enabled = false; });
    }
    [[nodiscard]] Item ticked(bool on = true) const
    {
        return with([on](Item& i) { i.checked = on; });
    }
    [[nodiscard]] Item hidden() const
    {
        return with([](Item& i) { i.visible = false; });
    }
    [[nodiscard]] Item withStyle(ButtonStyle s) const
    {
        return with([s](Item& i) { i.style = s; });
    }
    [[nodiscard]] Item withHelp(const QString& d) const
    {
        return with([&d](Item& i) { i.description = d; });
    }
    [[nodiscard]] Item withIcon(const QIcon& ic) const
    {
        return with([&ic](Item& i) { i.icon = ic; });
    }
    [[nodiscard]] Item withWidth(int w) const
    {
        return with([w](Item& i) { i.width = w; });
    }
    [[nodiscard]] Item withText(const QString& t) const
    {
        return with([&t](Item& i) { i.text = t; });
    }

private:
    template <typename F> Item with(F f) const
    {
        Item copy = *this;
        f(copy);
        return copy;
    }
};

struct RibbonGroup
{
    int id = 0;
    QString caption;
    QList<Item> items;
};

struct RibbonTab
{
    int id = 0;
    QString caption; // "&" marks the access key
    QList<RibbonGroup> groups;
};

// The caption as shown: single "&" removed, "&&" shown as "&".
QString displayText(const QString& caption);
// The access-key character of a caption ("&Arsip" -> 'A'), or a null QChar.
QChar accessKey(const QString& caption);

} // namespace commandbars
