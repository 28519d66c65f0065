#pragma once
// The ribbon: an application (system) button with its menu, tabs of groups with large and
// small buttons, drop-downs and split buttons, items at the right end of the tab row, a
// quick-access bar above or below the ribbon, and a minimised state in which a click on a
// tab shows its groups as a pop-up. Built from Item descriptions through CommandBars.
//
//   Ribbon* r = bars.ribbon();
//   r->setSystemButton("&Arsip", {Item::button(1001, "Peraturan Pajak"), ...});
//   r->addTabRowItem(Item::dropDown(0, "Pilihan Tampilan", ThemeManager::menuItems()));
//   r->addTab({130, "&Direktori", {{151, "Dokumentasi Peraturan", {...}}, ...}});
//   r->setQuickAccessItems({Item::button(1044, "Halaman Utama"), ...});
#include "commandbars/items.h"

#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QMenu;
class QStackedWidget;
class QVBoxLayout;

namespace commandbars {

class BarButton;
class ChevronButton;
class CommandBars;
class Control;
class QuickAccessBar;
class RibbonPanelFrame;
class RibbonTabs;

class Ribbon : public QWidget
{
    Q_OBJECT
public:
    Ribbon(CommandBars* bars, QWidget* parent);
    ~Ribbon() override;

    CommandBars* commandBars() const { return m_bars; }

    // The application button at the left of the tab row and its menu (32 px icons).
    void setSystemButton(const QString& caption, const QList<Item>& menuItems, int id = 1500);
    BarButton* systemButton() const { return m_systemButton; }
    QMenu* systemMenu() const { return m_systemMenu; }

    // Tabs. insertTab with an index past the end appends.
    void addTab(const RibbonTab& tab);
    void insertTab(int index, const RibbonTab& tab);
    int tabCount() const;
    RibbonTab tab(int index) const;
    int currentTab() const { return m_current; }
    void setCurrentTab(int index);
    // The tab's rectangle in the ribbon's coordinates (for clicks and tests).
    QRect tabRect(int index) const;

    // Items at the right end of the tab row, in order of addition.
    void addTabRowItem(const Item& item);
    // The quick-access bar's items (replaces any before).
    void setQuickAccessItems(const QList<Item>& items);
    QuickAccessBar* quickAccessBar() const { return m_quickAccess; }

    // Minimised: only the tab row shows; a click on a tab pops its groups up.
    bool isMinimized() const { return m_minimized; }
    void setMinimized(bool minimized);
    bool quickAccessBelow() const { return m_quickAccessBelow; }
    void setQuickAccessBelow(bool below);
    // Whether the pop-up of a minimised ribbon is open.
    bool isPanelPoppedUp() const;
    void closePanelPopup();

    // The texts of the ribbon's own context menu and minimise button (English by default,
    // as the toolkit's; windows may translate them).
    void setContextMenuTexts(const QString& quickAccessBelow, const QString& minimize, const QString& expand);

    // The message bar shown under the ribbon (CommandBars::messageBar places it here).
    void setMessageBar(QWidget* bar);

    // Every group widget's live controls, for tests and diagnostics.
    QList<Control*> groupControls() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void minimizedChanged(bool minimized);
    void quickAccessBelowChanged(bool below);
    void currentTabChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class RibbonTabs;
    void tabClicked(int index);
    void tabDoubleClicked(int index);
    void rebuildLayout();
    void updateGap();
    QWidget* buildPage(const RibbonTab& tab);
    void showPanelPopup();

    CommandBars* m_bars;
    QVBoxLayout* m_layout;
    QWidget* m_tabRow;
    QHBoxLayout* m_tabRowLayout;
    QHBoxLayout* m_rightItems;
    BarButton* m_systemButton = nullptr;
    QMenu* m_systemMenu = nullptr;
    RibbonTabs* m_tabs;
    ChevronButton* m_chevron;
    RibbonPanelFrame* m_panel;
    QStackedWidget* m_pages;
    QuickAccessBar* m_quickAccess;
    QPointer<QWidget> m_popup;
    QPointer<QWidget> m_messageBar;
    QList<RibbonTab> m_tabData;
    int m_current = -1;
    bool m_minimized = false;
    bool m_quickAccessBelow = false;
    QString m_textBelow = QStringLiteral("Show Quick Access Toolbar Below the Ribbon");
    QString m_textMinimize = QStringLiteral("Minimize the Ribbon");
    QString m_textExpand = QStringLiteral("Expand the Ribbon");
};

// The quick-access bar: small icon buttons and drop-downs.
class QuickAccessBar : public QWidget
{
    Q_OBJECT
public:
    QuickAccessBar(CommandBars* bars, QWidget* parent);
    void setItems(const QList<Item>& items);
    QList<BarButton*> buttons() const { return m_buttons; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CommandBars* m_bars;
    QHBoxLayout* m_layout;
    QList<BarButton*> m_buttons;
    QList<int> m_separatorsBefore; // indexes of buttons with a separator before them
};

// One ribbon group: its controls laid out in large columns and small three-row columns,
// with the caption under them.
class RibbonGroupWidget : public QWidget
{
    Q_OBJECT
public:
    RibbonGroupWidget(CommandBars* bars, const RibbonGroup& group, QWidget* parent);
    const RibbonGroup& group() const { return m_group; }
    QList<Control*> controls() const { return m_controls; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void relayout();

    CommandBars* m_bars;
    RibbonGroup m_group;
    struct Entry
    {
        Control* control = nullptr;
        QWidget* widget = nullptr;
        bool large = false;
        bool beginGroup = false;
    };
    QList<Entry> m_entries;
    QList<Control*> m_controls;
    QList<int> m_separatorX;
    QSize m_contentSize;
};

} // namespace commandbars
