/*
 * Shows a fixed-size panel with a bold caption, a word-wrapping label, a bar from 0 to 100 and a
 * Stop button that starts hidden. The panel is kept centred over its parent. The constructor
 * installs the panel as an event filter on the parent, so every parent resize re-centres it, and
 * setStopVisible changes the height and re-centres too. paintEvent draws the whole frame itself
 * from the theme palette: a rounded box with a band behind the caption.
 */
#include "output/progresspanel.h"

#include "commandbars/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace output {

ProgressPanel::ProgressPanel(QWidget* parent)
    : QFrame(parent), m_caption(new QLabel(QStringLiteral("Harap Tunggu ....  "), this)),
      m_label(new QLabel(this)), m_bar(new QProgressBar(this)),
      m_stop(new QPushButton(QStringLiteral("Stop"), this))
{
    setObjectName(QStringLiteral("TabControl1"));
    // 4335 x 1815 twips.
    setFixedSize(289, 121);
    // The background comes only from paintEvent, not from a style sheet.
    setAttribute(Qt::WA_StyledBackground, false);
    m_caption->setObjectName(QStringLiteral("caption"));
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_bar->setObjectName(QStringLiteral("Flood"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(true);
    m_bar->setFixedHeight(18);
    m_stop->setObjectName(QStringLiteral("cmdStop"));
    m_stop->setVisible(false);
    m_stop->setFixedWidth(80);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    buttons->addWidget(m_stop);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 6, 12, 8);
    layout->setSpacing(5);
    layout->addWidget(m_caption);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);

    connect(m_stop, &QPushButton::clicked, this, &ProgressPanel::stopClicked);
    // With no parent there is nothing to watch, and centre() does nothing.
    if (parent)
        parent->installEventFilter(this);
    centre();
}

void ProgressPanel::setText(const QString& text)
{
    m_label->setText(text);
}

QString ProgressPanel::text() const
{
    return m_label->text();
}

void ProgressPanel::setPercent(int percent)
{
    // Out-of-range values are clamped, so 130 shows as 100 and -5 as 0.
    m_bar->setValue(std::clamp(percent, 0, 100));
}

int ProgressPanel::percent() const
{
    return m_bar->value();
}

void ProgressPanel::setBarVisible(bool shown)
{
    m_bar->setVisible(shown);
}

void ProgressPanel::setStopVisible(bool shown)
{
    m_stop->setVisible(shown);
    // The label takes the room the button leaves.
    setFixedHeight(shown ? 121 : 96);
    // The height just changed (121 with the button, 96 without), so the position is recomputed.
    centre();
}

void ProgressPanel::centre()
{
    // Uses integer halves of the spare room. A parent smaller than the panel gives negative
    // coordinates, and the panel then overhangs both edges equally.
    if (QWidget* p = parentWidget())
        move((p->width() - width()) / 2, (p->height() - height()) / 2);
}

bool ProgressPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        centre();
    // The event is passed on and never consumed, so the parent still handles its own resize.
    return QFrame::eventFilter(watched, event);
}

void ProgressPanel::paintEvent(QPaintEvent*)
{
    const commandbars::ThemePalette& t = commandbars::ThemeManager::instance().palette();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the antialiased one-pixel border on pixel centres, so it is not
    // smeared across two rows.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(t.panelBorder);
    p.setBrush(t.panel.brush(r));
    p.drawRoundedRect(r, 4, 4);
    // The caption sits on a band like a single tab's.
    const QRectF band(r.left(), r.top(), r.width(), m_caption->geometry().bottom() + 4);
    p.setPen(Qt::NoPen);
    p.setBrush(t.frame.brush(band));
    p.drawRoundedRect(band, 4, 4);
    // Squares off the band's lower rounded corners, so only its top corners stay round.
    p.fillRect(QRectF(band.left(), band.bottom() - 4, band.width(), 4), t.frame.brush(band));
    p.setPen(t.panelBorder);
    // Draws the line that divides the caption band from the body.
    p.drawLine(QPointF(r.left(), band.bottom()), QPointF(r.right(), band.bottom()));
}

} // namespace output
