#pragma once
// The help shown beside a dialog: pages of label markup (a bordered panel with a title, a
// description, two rules, the heading "Petunjuk :" with image 12, and the tips), stepped by a
// previous and a next button; optionally hidden and shown again with a "Petunjuk" button. The
// same frame without title and description is a one-page notice ("Perhatian :", ...).
//
//   auto* hints = new shell::HintPanel(this);
//   hints->setPages({shell::hint::HelpPage("Konfigurasi", description,
//                                          {shell::hint::Tip(tip1, false), shell::hint::Tip(tip2, true)}),
//                    ...});
#include <QPushButton>
#include <QStringList>
#include <QWidget>

class QToolButton;

namespace commandbars {
class IconStore;
}
namespace markup {
class MarkupLabel;
}

namespace shell {

namespace hint {
// One tip: a wrapped text block, directly under the block before it, or (`spaced`) 9 pixels lower.
QString Tip(const QString& text, bool spaced);
// A complete help page. `tips` are whole text blocks (see Tip).
QString HelpPage(const QString& title, const QString& description, const QStringList& tips);
// A one-page notice: the heading ("Perhatian :", "Keterangan :", "PERHATIAN :") above the rules.
QString NoticePage(const QString& heading, const QStringList& tips);
// An emphasised run of a tip: red, bold and underlined.
QString Emphasis(const QString& text);
} // namespace hint

// Icon ids of the paging and toggle buttons in the second icon store.
inline constexpr int kIconNextHint = 1022;
inline constexpr int kIconPreviousHint = 1023;
inline constexpr int kIconHintShownLeft = 1622;
inline constexpr int kIconHintHiddenLeft = 1621;
inline constexpr int kIconHintShownTop = 1619;
inline constexpr int kIconHintHiddenTop = 1620;

class HintPanel : public QWidget
{
    Q_OBJECT
public:
    explicit HintPanel(QWidget* parent = nullptr);

    // Icons of the paging buttons (by default the main window's second store, when there is one).
    void setIconStore(const commandbars::IconStore* store);

    // Replaces the pages and shows page 0: previous disabled, next enabled. A dialog with a single
    // page has no paging buttons.
    void setPages(const QStringList& pages);
    const QStringList& pages() const { return m_pages; }
    int pageIndex() const { return m_index; }
    int pageCount() const { return int(m_pages.size()); }

    // The height that shows the tallest page whole at this width, paging buttons included.
    int heightForPages(int width);

    void showNextHint();
    void showPreviousHint();

    markup::MarkupLabel* label() const { return m_label; }
    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }

signals:
    void pageChanged(int index);

private:
    void showPage();

    markup::MarkupLabel* m_label;
    QToolButton* m_previous;
    QToolButton* m_next;
    QStringList m_pages;
    int m_index = 0;
};

// The "Petunjuk" button that hides and shows a dialog's hint panel; its state starts "Show".
// The dialog moves its controls in answer to toggled().
class HintToggleButton : public QPushButton
{
    Q_OBJECT
public:
    enum class Side
    {
        Left,
        Top
    };
    explicit HintToggleButton(Side side, QWidget* parent = nullptr);
    void setIconStore(const commandbars::IconStore* store);

    // "Show" or "Hide", as the button's tag.
    QString state() const;

signals:
    void toggled(bool panelShown);

private:
    void flip();
    void syncIcon();

    Side m_side;
    bool m_shown = true;
    const commandbars::IconStore* m_icons = nullptr;
};

} // namespace shell
