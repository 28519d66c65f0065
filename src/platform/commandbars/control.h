#pragma once
// A live command-bar control: one placement of an Item (a ribbon button, a menu entry, a
// quick-access button, a toolbar edit box...). Several controls may carry the same id;
// they all run the same command. The window's update handler sets their state.
#include "commandbars/items.h"

#include <QObject>
#include <QPointer>

class QAction;
class QLineEdit;
class QComboBox;

namespace commandbars {

class CommandBars;

enum class Place
{
    Ribbon,
    SystemMenu,
    TabRow,
    QuickAccess,
    Popup,
    Toolbar,
    KeyBinding
};

class Control : public QObject
{
    Q_OBJECT
public:
    Control(CommandBars* bars, const Item& item, Place place, QObject* parent);
    ~Control() override;

    int id() const { return m_item.id; }
    ItemKind kind() const { return m_item.kind; }
    Place place() const { return m_place; }
    const Item& item() const { return m_item; }

    QString caption() const { return m_item.caption; }
    void setCaption(const QString& caption);
    QString description() const { return m_item.description; }
    void setDescription(const QString& description);
    // Labels: the text they keep room for (a counter's largest reading), so the bar does not
    // shift as the shown text grows and shrinks.
    void setWidestText(const QString& text);

    bool isEnabled() const;
    void setEnabled(bool enabled);
    bool isChecked() const;
    void setChecked(bool checked);
    bool isVisible() const;
    void setVisible(bool visible);

    // Edit and combo boxes: their text; labels: their caption.
    QString text() const;
    void setText(const QString& text);

    // The action behind the control: menus show it directly, buttons mirror it.
    QAction* action() const { return m_action; }
    // Edit and combo widgets, when the control is one.
    void attachEditor(QLineEdit* edit);
    void attachCombo(QComboBox* combo);
    QWidget* editorWidget() const;

signals:
    void changed(); // caption, description, icon or state changed

private:
    void syncToolTip();

    CommandBars* m_bars;
    Item m_item;
    Place m_place;
    QAction* m_action;
    QPointer<QLineEdit> m_edit;
    QPointer<QComboBox> m_combo;
    bool m_visible = true;
};

// Tooltip text in the ribbon's style: the caption in bold, the description below it,
// wrapped to a readable width.
QString richToolTip(const QString& caption, const QString& description);

} // namespace commandbars
