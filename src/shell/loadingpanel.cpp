/*
 * Draws the main window's loading panel and its percent bar with QPainter. The panel is a
 * fixed-size frame that holds a bold label and a PercentBar child, with size and positions given
 * in twips and converted to pixels. The bar keeps a whole-number percent that is clamped before
 * storing, and it repaints only when that number changes. placeIn is a pure calculation that
 * callers use to position the panel in a client area.
 */
#include "shell/loadingpanel.h"

#include "common/twips.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace shell {

using common::TwipsToPixels;

PercentBar::PercentBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Flood"));
}

void PercentBar::setPercent(int percent)
{
    percent = qBound(0, percent, 100);
    // Clamping comes before the comparison, so an out-of-range call after a limit is reached is a
    // no-op: 120 arriving after 100 becomes 100, matches, and causes no repaint.
    if (percent == m_percent)
        return;
    m_percent = percent;
    update();
}

void PercentBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel antialiased outline on pixel centres, so the edge is
    // not smeared across two pixel rows.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath frame;
    frame.addRoundedRect(r, 3, 3);
    p.fillPath(frame, QColor(0xf4, 0xf7, 0xfb));
    if (m_percent > 0) {
        QRectF filled = r.adjusted(1, 1, -1, -1);
        // The fill width is proportional to the inner width. With an inner width of 200 pixels and
        // 37 percent, the fill is 200 * 37 / 100 = 74 pixels wide.
        filled.setWidth(filled.width() * m_percent / 100.0);
        QLinearGradient g(filled.topLeft(), filled.bottomLeft());
        g.setColorAt(0, QColor(0x6f, 0xa8, 0xea));
        g.setColorAt(1, QColor(0x2f, 0x6f, 0xc4));
        QPainterPath bar;
        bar.addRoundedRect(filled, 2, 2);
        p.fillPath(bar, g);
    }
    p.setPen(QColor(0x9d, 0xb3, 0xcf));
    p.drawPath(frame);
    QFont f = font();
    // The text height follows the bar's height. A 17-pixel bar gets 12-pixel text, and any bar
    // under 14 pixels high still gets the 9-pixel minimum.
    f.setPixelSize(qMax(9, height() - 5));
    f.setBold(true);
    p.setFont(f);
    // From 50 percent the fill reaches the centre where the text is drawn, so the text switches to
    // white to stand against the darker fill.
    p.setPen(m_percent >= 50 ? QColor(Qt::white) : QColor(0x27, 0x40, 0x5f));
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("%1%").arg(m_percent));
}

LoadingPanel::LoadingPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("TabControl1"));
    setFixedSize(TwipsToPixels(4335), TwipsToPixels(1815));
    m_label = new QLabel(QStringLiteral("Load Database..."), this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setAttribute(Qt::WA_TranslucentBackground);
    QFont f = m_label->font();
    f.setBold(true);
    m_label->setFont(f);
    m_label->adjustSize();
    // The 4-pixel lift is subtracted after the twips conversion, so it stays exactly 4 pixels at
    // any scale.
    m_label->move(TwipsToPixels(150), TwipsToPixels(1065) - 4);
    m_flood = new PercentBar(this);
    // The bar's geometry is fixed here in twips, so callers only set its percent through flood().
    m_flood->setGeometry(TwipsToPixels(120), TwipsToPixels(1320), TwipsToPixels(4095), TwipsToPixels(250));
}

QString LoadingPanel::text() const
{
    return m_label->text();
}

QPoint LoadingPanel::placeIn(const QSize& area, const QSize& panel)
{
    return {(area.width() - panel.width()) / 2 - TwipsToPixels(100),
            (area.height() - panel.height()) / 2 - TwipsToPixels(2200)};
}

void LoadingPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(r, 6, 6);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(0xff, 0xff, 0xff));
    g.setColorAt(1, QColor(0xe4, 0xec, 0xf7));
    p.fillPath(path, g);
    p.setPen(QColor(0x8d, 0xa9, 0xcc));
    p.drawPath(path);
    // A title band with the product's colour, above the text.
    QPainterPath band;
    band.addRoundedRect(QRectF(r.left() + 8, r.top() + 8, r.width() - 16, 40), 4, 4);
    QLinearGradient bg(0, r.top() + 8, 0, r.top() + 48);
    bg.setColorAt(0, QColor(0x3d, 0x84, 0xdf));
    bg.setColorAt(1, QColor(0x1e, 0x5a, 0xae));
    p.fillPath(band, bg);
    QFont f = font();
    f.setPixelSize(15);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(r.left() + 20, r.top() + 8, r.width() - 40, 40), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("Vestara 6.0"));
    f.setPixelSize(11);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRectF(r.left() + 20, r.top() + 8, r.width() - 40, 40), Qt::AlignVCenter | Qt::AlignRight,
               QStringLiteral("Mohon tunggu"));
}

} // namespace shell
