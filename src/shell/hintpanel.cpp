/*
 * Builds the markup strings of help pages from fixed fragments and provides the panel that pages
 * through them, plus the button that hides and shows it. HelpPage and NoticePage join the
 * fragments into one string per page; setPages stores the list, and showPage puts the page at
 * m_index into the label and emits pageChanged. m_index and the enabled state of the two paging
 * buttons are kept in step by setPages, showNextHint and showPreviousHint only. heightForPages
 * loads every page into the label to measure it, so it needs setPages first.
 */
#include "shell/hintpanel.h"

#include "commandbars/iconstore.h"
#include "markup/markuplabel.h"
#include "shell/dialogicons.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace shell {

namespace hint {

namespace {

// Opens a Border and a StackPanel that tipsAndEnd closes, so every page must start here and end
// there for its markup to balance.
QString frameStart()
{
    return QStringLiteral(
        "<Border Padding='4' BorderThickness='1' BorderBrush='#767676' Background='#e4ecf7'>"
        "<StackPanel TextBlock.FontFamily='Tahoma'>");
}

// Two one-pixel lines, the blue one above the white one.
QString rules()
{
    return QStringLiteral(
        "   <Border Height='1' Background='#9ebbdd' />   <Border Height='1' Background='White' />");
}

// The text goes in as markup, not escaped, so it may hold runs such as Emphasis.
QString heading(const QString& text)
{
    return QStringLiteral("   <StackPanel Margin='1, 7, 1, 3' Orientation='Horizontal'>"
                          "   <Image Source='12'/><TextBlock Margin='7, 0, 0, 0' VerticalAlignment='Center' "
                          "FontWeight='Bold'>") +
           text + QStringLiteral("</TextBlock>   </StackPanel>");
}

// Tips are joined with no separator: the gap between them comes only from each Tip's own margin.
// Closes the tip stack, the frame's stack and the Border.
QString tipsAndEnd(const QStringList& tips)
{
    return QStringLiteral("   <StackPanel Margin='10'>") + tips.join(QString()) +
           QStringLiteral("   </StackPanel> </StackPanel></Border>");
}

} // namespace

QString Tip(const QString& text, bool spaced)
{
    return (spaced ? QStringLiteral("   <TextBlock Margin='0, 9, 0, 0' TextWrapping='Wrap'>")
                   : QStringLiteral("   <TextBlock TextWrapping='Wrap'>")) +
           text + QStringLiteral("</TextBlock>");
}

QString HelpPage(const QString& title, const QString& description, const QStringList& tips)
{
    return frameStart() + QStringLiteral("   <TextBlock Padding='1, 3, 1, 3' FontWeight='Bold'>") + title +
           QStringLiteral("</TextBlock>") +
           QStringLiteral("   <TextBlock Padding='9, 6, 1, 7' TextWrapping='Wrap'>") + description +
           QStringLiteral("</TextBlock>") + rules() + heading(QStringLiteral("Petunjuk :")) +
           tipsAndEnd(tips);
}

// Unlike HelpPage, where the rules come before the heading, here the heading stands above the
// rules, and there is no title or description.
QString NoticePage(const QString& headingText, const QStringList& tips)
{
    return frameStart() + heading(headingText) + rules() + tipsAndEnd(tips);
}

QString Emphasis(const QString& text)
{
    return QStringLiteral("<Run Foreground='Red' FontWeight='Bold'TextDecorations='Underline'>") + text +
           QStringLiteral("</Run>");
}

} // namespace hint

namespace {

// Panel and toggle button both start with this store; setIconStore replaces it.
const commandbars::IconStore* defaultStore()
{
    return &DialogIcons();
}

QToolButton* pagingButton(const QString& toolTip, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setToolTip(toolTip);
    b->setAutoRaise(false);
    // 405 x 375 twips.
    b->setFixedSize(27, 25);
    b->setIconSize(QSize(16, 16));
    return b;
}

} // namespace

HintPanel::HintPanel(QWidget* parent)
    : QWidget(parent), m_label(new markup::MarkupLabel(this)),
      m_previous(pagingButton(QStringLiteral("Petunjuk Sebelumnya"), this)),
      m_next(pagingButton(QStringLiteral("Petunjuk Berikutnya"), this))
{
    setObjectName(QStringLiteral("LabelMarkup"));
    m_previous->setObjectName(QStringLiteral("cmdPreviousInfo"));
    m_next->setObjectName(QStringLiteral("cmdNextInfo"));
    m_previous->setText(QStringLiteral("<"));
    m_next->setText(QStringLiteral(">"));
    m_label->setFrameShape(QFrame::NoFrame);
    // The panel's small type, as dialogs' help panels have it.
    QFont small = m_label->font();
    small.setPixelSize(11);
    m_label->setFont(small);
    m_label->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_label->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(4);
    // The stretch pushes both paging buttons to the right edge.
    buttons->addStretch(1);
    buttons->addWidget(m_previous);
    buttons->addWidget(m_next);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // Stretch 1: the label takes all spare height and the buttons keep their own.
    layout->addWidget(m_label, 1);
    layout->addLayout(buttons);

    connect(m_next, &QToolButton::clicked, this, &HintPanel::showNextHint);
    connect(m_previous, &QToolButton::clicked, this, &HintPanel::showPreviousHint);
    // An empty page list leaves the label empty and both buttons hidden. pageChanged(0) is emitted
    // here, before any caller can have connected to it.
    setIconStore(defaultStore());
    setPages({});
}

void HintPanel::setIconStore(const commandbars::IconStore* store)
{
    // A null store or a missing icon gives a null icon; the style below then falls back to the "<"
    // and ">" text set in the constructor.
    const QIcon previous = store ? store->icon(kIconPreviousHint) : QIcon();
    const QIcon next = store ? store->icon(kIconNextHint) : QIcon();
    m_previous->setIcon(previous);
    m_next->setIcon(next);
    m_previous->setToolButtonStyle(previous.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    m_next->setToolButtonStyle(next.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
}

void HintPanel::setPages(const QStringList& pages)
{
    m_pages = pages;
    m_index = 0;
    // Buttons show only for two or more pages, so with 0 or 1 pages both are hidden and next is
    // disabled.
    const bool paged = m_pages.size() > 1;
    m_previous->setVisible(paged);
    m_next->setVisible(paged);
    m_previous->setEnabled(false);
    m_next->setEnabled(paged);
    showPage();
}

// Measures each page by loading it into the label and then restores the current page, without
// emitting pageChanged. Example: pages 120 and 180 high at this width, a visible button hint 25
// high and spacing 6 give 180 + 25 + 6 + 6 = 217.
int HintPanel::heightForPages(int width)
{
    int tallest = 0;
    for (const QString& page : m_pages) {
        m_label->setMarkup(page);
        tallest = qMax(tallest, m_label->heightForWidth(width));
    }
    m_label->setMarkup(m_pages.isEmpty() ? QString() : m_pages.at(m_index));
    // isVisibleTo(this) holds as soon as setPages made the button visible, even before the dialog
    // is shown, so the height can be measured ahead of showing.
    const int buttons = m_next->isVisibleTo(this) ? m_next->sizeHint().height() + layout()->spacing() : 0;
    // A few pixels more than the text needs, so no scroll bar appears for rounding.
    return tallest + buttons + 6;
}

void HintPanel::showNextHint()
{
    // Also returns for an empty list (0 + 1 >= 0), so m_index never leaves the list.
    if (m_index + 1 >= m_pages.size())
        return;
    ++m_index;
    if (m_index == m_pages.size() - 1)
        m_next->setEnabled(false);
    m_previous->setEnabled(true);
    showPage();
}

void HintPanel::showPreviousHint()
{
    // Stops at page 0.
    if (m_index <= 0)
        return;
    --m_index;
    if (m_index == 0)
        m_previous->setEnabled(false);
    m_next->setEnabled(true);
    showPage();
}

void HintPanel::showPage()
{
    // With no pages the label gets empty markup, and index 0 is still emitted.
    m_label->setMarkup(m_pages.isEmpty() ? QString() : m_pages.at(m_index));
    emit pageChanged(m_index);
}

// Starts in the shown state, since m_shown is initialised true.
HintToggleButton::HintToggleButton(Side side, QWidget* parent)
    : QPushButton(QStringLiteral("Petunjuk"), parent), m_side(side)
{
    setObjectName(QStringLiteral("cmdshow"));
    connect(this, &QPushButton::clicked, this, &HintToggleButton::flip);
    setIconStore(defaultStore());
}

void HintToggleButton::setIconStore(const commandbars::IconStore* store)
{
    m_icons = store;
    syncIcon();
}

QString HintToggleButton::state() const
{
    return m_shown ? QStringLiteral("Show") : QStringLiteral("Hide");
}

// The icon changes before toggled is emitted, so the dialog's handlers already see the new state.
void HintToggleButton::flip()
{
    m_shown = !m_shown;
    syncIcon();
    emit toggled(m_shown);
}

void HintToggleButton::syncIcon()
{
    int id = 0;
    if (m_side == Side::Left)
        id = m_shown ? kIconHintShownLeft : kIconHintHiddenLeft;
    else
        id = m_shown ? kIconHintShownTop : kIconHintHiddenTop;
    // With no store the button shows only its "Petunjuk" text.
    setIcon(m_icons ? m_icons->icon(id) : QIcon());
}

} // namespace shell
