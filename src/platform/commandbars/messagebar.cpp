/*
 * Shows a themed strip holding a markup label that takes all the row's spare width, plus a close
 * cross that is added only on request. setCloseButton creates the cross once and appends it to the
 * same row. Clicking it hides the bar and then emits closed, and hideEvent in turn emits
 * visibilityChanged(false). The bar's height follows the label's wrapped text through sizeHint.
 */
#include "commandbars/messagebar.h"

#include "commandbars/buttons.h"
#include "commandbars/theme.h"
#include "markup/markuplabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace commandbars {

namespace {

// The bar's close cross.
class CloseButton : public QToolButton
{
public:
    explicit CloseButton(QWidget* parent) : QToolButton(parent)
    {
        setAutoRaise(true);
        setAttribute(Qt::WA_Hover, true);
        setFixedSize(20, 20);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ThemePalette& t = ThemeManager::instance().palette();
        QPainter p(this);
        // Hover and pressed are bit flags combined into one state for the shared button background
        // painter, so a pressed button under the mouse gets both.
        int state = underMouse() ? paint::Hover : paint::Normal;
        if (isDown())
            state |= paint::Pressed;
        paint::buttonBackground(p, QRectF(rect()), state, t);
        p.setRenderHint(QPainter::Antialiasing, true);
        QPen pen(t.text, 1.5);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        // Two diagonals, each spanning 8 px both ways through the centre, form the cross.
        const QPointF c = QRectF(rect()).center();
        p.drawLine(c + QPointF(-4, -4), c + QPointF(4, 4));
        p.drawLine(c + QPointF(-4, 4), c + QPointF(4, -4));
    }
};

} // namespace

MessageBar::MessageBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cmdbarsMessageBar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 6, 4);
    row->setSpacing(6);
    m_label = new markup::MarkupLabel(this);
    m_label->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    row->addWidget(m_label, 1);
    // Theme changes only need a repaint, because paintEvent reads the palette afresh each time.
    connect(&ThemeManager::instance(), &ThemeManager::themeChanged, this, qOverload<>(&QWidget::update));
}

void MessageBar::setMessage(const QString& markupText)
{
    m_label->setMarkup(markupText);
    // New text may wrap to a different number of lines, so the layout is asked to read sizeHint
    // again.
    updateGeometry();
}

QString MessageBar::message() const
{
    return m_label->markup();
}

void MessageBar::setCloseButton(const QString& toolTip)
{
    // Repeat calls only change the tooltip, because the button and its click connection are made
    // once.
    if (!m_close) {
        m_close = new CloseButton(this);
        static_cast<QHBoxLayout*>(layout())->addWidget(m_close, 0, Qt::AlignTop);
        connect(m_close, &QToolButton::clicked, this, [this] {
            hide();
            emit closed();
        });
    }
    m_close->setToolTip(toolTip);
}

QSize MessageBar::sizeHint() const
{
    const int w = std::max(width(), 400);
    // The label gets the bar width less 50, but at least 100. Example: a 600 px bar leaves 550 px
    // for the label; if that wraps to 40 px, the hint is 600 by 50. Short text still gives a
    // height of at least 28.
    const int labelHeight = m_label->heightForWidth(std::max(100, w - 50));
    return {w, std::max(28, labelHeight + 10)};
}

void MessageBar::paintEvent(QPaintEvent*)
{
    const ThemePalette& t = ThemeManager::instance().palette();
    QPainter p(this);
    p.fillRect(rect(), t.messageBar.brush(rect()));
    p.setPen(t.messageBarBorder);
    p.drawLine(0, height() - 1, width(), height() - 1);
}

void MessageBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    emit visibilityChanged(true);
}

void MessageBar::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit visibilityChanged(false);
}

} // namespace commandbars
