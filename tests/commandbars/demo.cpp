/*
 * Builds two windows on the commandbars library: a main window and a regulation window, each with
 * its own ribbon, status bar and icon store. Icons are painted in code. drawGlyph draws each Glyph
 * in a 32-unit square, and makeIcon renders it at 16 and 32 pixels into one QIcon. mainIcons and
 * documentIcons map command ids to a glyph and an accent colour. The build functions fill the
 * system menu, tabs, quick-access row, key bindings and status panes with items carrying those
 * same ids. makeMainWindow and makeRegulationWindow create the QMainWindow, attach a CommandBars
 * with its icon store and handlers, then run the builders and set the central content.
 */
#include "demo.h"

#include "commandbars/messagebar.h"
#include "commandbars/ribbon.h"
#include "commandbars/statusbar.h"
#include "commandbars/theme.h"
#include "commandbars/toolbar.h"
#include "markup/markuplabel.h"

#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

using commandbars::ButtonStyle;
using commandbars::Item;
using commandbars::RibbonGroup;
using commandbars::RibbonTab;

namespace demo {

namespace {

// Maps one percentage onto QColor's two helpers. Above 100 it lightens by that factor; otherwise
// it darkens by the mirror value 200 - factor. So shade(c, 150) is c.lighter(150), shade(c, 65) is
// c.darker(135), and shade(c, 100) is c.darker(100), which leaves the colour unchanged.
QColor shade(const QColor& c, int factor)
{
    return factor > 100 ? c.lighter(factor) : c.darker(200 - factor);
}

// Draws a sheet shape used by several glyphs, in drawGlyph's 32-unit space. The body has its
// top-right corner cut from (20,3) to (26,9) and is filled with a diagonal gradient. The painter's
// pen and brush stay changed on return, so callers set their own before drawing more.
void page(QPainter& p, const QColor& accent, bool lines = true)
{
    QPainterPath path;
    path.moveTo(7, 3);
    path.lineTo(20, 3);
    path.lineTo(26, 9);
    path.lineTo(26, 29);
    path.lineTo(7, 29);
    path.closeSubpath();
    QLinearGradient g(7, 3, 26, 29);
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, QColor("#eef2f7"));
    p.setPen(QPen(QColor("#7d8794"), 1));
    p.setBrush(g);
    p.drawPath(path);
    // Drawn after the body so the fold triangle covers the cut corner; it keeps the outline pen
    // set above.
    p.setBrush(QColor("#d9dee6"));
    p.drawPolygon(QPolygonF{QPointF(20, 3), QPointF(20, 9), QPointF(26, 9)});
    // Four accent strokes at y = 13.5, 17.1, 20.7 and 24.3 (step 3.6). The fourth ends at x = 18
    // instead of 23, so it is shorter.
    if (lines) {
        p.setPen(QPen(accent, 1.6));
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(10, 13.5 + i * 3.6), QPointF(i == 3 ? 18 : 23, 13.5 + i * 3.6));
    }
}

// Fills r with a radial gradient running from a lighter accent (shade 150) to the accent, outlined
// with shade 70, i.e. darker(130). The centre is shifted up-left by a fifth of the size and the
// radius is 0.75 of the width. For the common 24×24 rect at (4,4) this gives a centre of (11.2,
// 11.2) and a radius of 18.
void circle(QPainter& p, const QRectF& r, const QColor& accent)
{
    QRadialGradient g(r.center() - QPointF(r.width() / 5, r.height() / 5), r.width() * 0.75);
    g.setColorAt(0, shade(accent, 150));
    g.setColorAt(1, accent);
    p.setPen(QPen(shade(accent, 70), 1));
    p.setBrush(g);
    p.drawEllipse(r);
}

// Paints one glyph in a 32×32 coordinate space with antialiasing on. makeIcon scales the painter
// beforehand, so the same coordinates serve both pixel sizes. Every case sets the pen and brush it
// needs, because helpers like page and circle leave their own state behind.
void drawGlyph(QPainter& p, Glyph glyph, const QColor& accent)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    // Outline colour for several cases: shade 65 is accent.darker(135).
    const QColor dark = shade(accent, 65);
    switch (glyph) {
    // A page with a solid accent badge over its lower-left corner, crossed by two short white
    // strokes.
    case Glyph::Document:
        page(p, accent);
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawRoundedRect(QRectF(3, 17, 12, 12), 2, 2);
        p.setPen(QPen(Qt::white, 1.5));
        p.drawLine(QPointF(6, 21), QPointF(12, 21));
        p.drawLine(QPointF(6, 24.5), QPointF(10, 24.5));
        break;
    case Glyph::List:
    case Glyph::Form:
        page(p, accent, false);
        // Four rows at y = 12, 16, 20 and 24, each with a bullet (round for List, square for Form)
        // and then a grey line from x = 14 to 23. The pen is reset to NoPen each round because the
        // previous round's line left a stroking pen set.
        for (int i = 0; i < 4; ++i) {
            const qreal y = 12 + i * 4;
            p.setPen(Qt::NoPen);
            p.setBrush(accent);
            if (glyph == Glyph::List)
                p.drawEllipse(QPointF(11, y), 1.4, 1.4);
            else
                p.drawRect(QRectF(9.5, y - 1.5, 3, 3));
            p.setPen(QPen(QColor("#6b7583"), 1.4));
            p.drawLine(QPointF(14, y), QPointF(23, y));
        }
        break;
    // An accent disc with translucent white meridian, axes and two half arcs.
    case Glyph::Globe:
        circle(p, QRectF(4, 4, 24, 24), accent);
        p.setPen(QPen(QColor(255, 255, 255, 200), 1.3));
        // NoBrush keeps the meridian ellipse from filling over the disc that circle just painted.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(11, 4.5, 10, 23));
        p.drawLine(QPointF(16, 4.5), QPointF(16, 27.5));
        p.drawLine(QPointF(4.5, 16), QPointF(27.5, 16));
        // drawArc angles are in 1/16 degree, so 180 * 16 is a half turn. The first arc draws the
        // upper half of its ellipse; the second starts at 180° and draws the lower half.
        p.drawArc(QRectF(6, 8, 20, 6), 0, 180 * 16);
        p.drawArc(QRectF(6, 18, 20, 6), 180 * 16, 180 * 16);
        break;
    case Glyph::Coins:
        // Coins are drawn back to front, from i = 2 at (11,18) to i = 0 at (5,8), so the
        // upper-left coin paints last and overlaps the rest. The $ is centred in the same rect as
        // the i = 2 coin.
        for (int i = 2; i >= 0; --i) {
            const QRectF r(5 + i * 3, 8 + i * 5, 20, 12);
            QLinearGradient g(r.topLeft(), r.bottomLeft());
            g.setColorAt(0, QColor("#ffe27a"));
            g.setColorAt(1, QColor("#e0a419"));
            p.setPen(QPen(QColor("#a8740a"), 1));
            p.setBrush(g);
            p.drawEllipse(r);
        }
        p.setPen(QPen(accent, 1.6));
        p.drawText(QRectF(11, 18, 20, 12), Qt::AlignCenter, QStringLiteral("$"));
        break;
    // A roof triangle, four lighter columns at x = 6.5, 12, 17.5 and 23, and a base slab, all with
    // the dark outline pen.
    case Glyph::Court:
        p.setPen(QPen(dark, 1));
        p.setBrush(accent);
        p.drawPolygon(QPolygonF{QPointF(4, 11), QPointF(16, 4), QPointF(28, 11)});
        p.setBrush(shade(accent, 140));
        for (int i = 0; i < 4; ++i)
            p.drawRect(QRectF(6.5 + i * 5.5, 12, 3, 12));
        p.setBrush(accent);
        p.drawRect(QRectF(4, 24.5, 24, 3.5));
        break;
    // A white sheet with an accent headline bar, a light picture block and three grey text lines
    // starting at y = 16, 19.5 and 23.
    case Glyph::News:
        p.setPen(QPen(QColor("#7d8794"), 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(3, 6, 26, 21), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawRect(QRectF(6, 9, 20, 4));
        p.setBrush(shade(accent, 160));
        p.drawRect(QRectF(6, 15, 9, 9));
        p.setPen(QPen(QColor("#6b7583"), 1.2));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(17, 16 + i * 3.5), QPointF(26, 16 + i * 3.5));
        break;
    case Glyph::Book: {
        // The white back cover is drawn first, shifted 3 right and 2 down, so the gradient front
        // cover overlaps it and only its edges show.
        QLinearGradient g(5, 4, 25, 28);
        g.setColorAt(0, shade(accent, 130));
        g.setColorAt(1, accent);
        p.setPen(QPen(dark, 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(8, 6, 19, 22), 2, 2);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(5, 4, 19, 22), 2, 2);
        p.setPen(QPen(QColor(255, 255, 255, 210), 1.4));
        p.drawLine(QPointF(9, 10), QPointF(20, 10));
        p.drawLine(QPointF(9, 13.5), QPointF(17, 13.5));
        break;
    }
    case Glyph::Books: {
        // Three spines at x = 4, 12 and 20, in the accent and two fixed colours. Odd i starts 3
        // lower and is 3 shorter, so every spine ends at y = 28: i = 1 spans 8 to 28, while i = 0
        // and i = 2 span 5 to 28.
        const QColor cols[] = {accent, QColor("#d9822b"), QColor("#4a9b4f")};
        for (int i = 0; i < 3; ++i) {
            p.setPen(QPen(shade(cols[i], 65), 1));
            p.setBrush(cols[i]);
            p.drawRoundedRect(QRectF(4 + i * 8, 5 + (i % 2) * 3, 7, 23 - (i % 2) * 3), 1.5, 1.5);
            p.setPen(QPen(QColor(255, 255, 255, 170), 1.2));
            p.drawLine(QPointF(5.5 + i * 8, 10 + (i % 2) * 3), QPointF(9.5 + i * 8, 10 + (i % 2) * 3));
        }
        break;
    }
    case Glyph::Card:
        p.setPen(QPen(dark, 1));
        p.setBrush(QColor("#fbfcfe"));
        p.drawRoundedRect(QRectF(3, 7, 26, 19), 2.5, 2.5);
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawEllipse(QRectF(6.5, 11, 7, 7));
        p.drawRoundedRect(QRectF(5.5, 18.5, 9, 5), 2.5, 2.5);
        p.setPen(QPen(QColor("#6b7583"), 1.3));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(17, 12.5 + i * 4), QPointF(26, 12.5 + i * 4));
        break;
    // A dark body, a light display, then a 3×3 key grid in 5-unit columns and 4.5-unit rows. Only
    // the bottom-right key (r = 2, c = 2) takes the accent.
    case Glyph::Calculator: {
        QLinearGradient g(6, 3, 26, 29);
        g.setColorAt(0, QColor("#5b6472"));
        g.setColorAt(1, QColor("#363c46"));
        p.setPen(QPen(QColor("#262a31"), 1));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(6, 3, 20, 26), 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(shade(accent, 170));
        p.drawRoundedRect(QRectF(9, 6, 14, 6), 1, 1);
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                p.setBrush(c == 2 && r == 2 ? accent : QColor("#dfe3e8"));
                p.drawRoundedRect(QRectF(9 + c * 5, 14.5 + r * 4.5, 3.6, 3.2), 0.8, 0.8);
            }
        }
        break;
    }
    case Glyph::Help:
    case Glyph::Info: {
        // The letter goes over the disc in a 17-pixel bold font. Pixel size is in painter units,
        // so it shrinks to about 8.5 px in the 16 px icon. If the named family is missing, Qt's
        // font matching substitutes another.
        circle(p, QRectF(4, 4, 24, 24), accent);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(17);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(4, 4, 24, 24), Qt::AlignCenter,
                   glyph == Glyph::Help ? QStringLiteral("?") : QStringLiteral("i"));
        break;
    }
    case Glyph::Shield: {
        // Two cubic curves meet at the bottom point (16,29) to form the shield outline. A
        // round-capped white tick is drawn over it.
        QPainterPath s;
        s.moveTo(16, 3);
        s.lineTo(27, 7);
        s.cubicTo(27, 18, 22, 25, 16, 29);
        s.cubicTo(10, 25, 5, 18, 5, 7);
        s.closeSubpath();
        QLinearGradient g(5, 3, 27, 29);
        g.setColorAt(0, shade(accent, 140));
        g.setColorAt(1, accent);
        p.setPen(QPen(dark, 1));
        p.setBrush(g);
        p.drawPath(s);
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF{QPointF(11, 16), QPointF(15, 20), QPointF(21, 11)});
        break;
    }
    case Glyph::Back:
    case Glyph::Forward:
    case Glyph::Navigate: {
        circle(p, QRectF(4, 4, 24, 24), accent);
        p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // d mirrors the arrow horizontally. For Back, d = -1, so the shaft runs from x = 22 to 10
        // and the head tip sits at x = 9.5. Forward and Navigate use +1 and point right.
        const qreal d = glyph == Glyph::Back ? -1 : 1;
        p.drawLine(QPointF(16 - 6 * d, 16), QPointF(16 + 6 * d, 16));
        p.drawPolyline(
            QPolygonF{QPointF(16 + 1 * d, 10.5), QPointF(16 + 6.5 * d, 16), QPointF(16 + 1 * d, 21.5)});
        break;
    }
    case Glyph::Home: {
        // Walls first, then the six-point roof band: the outer peak is at (16,4.5) and the inner
        // notch at (16,8.5), so the roof is a thick inverted V. The door goes last.
        p.setPen(QPen(dark, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor("#f6f1e3"));
        p.drawRect(QRectF(8, 15, 16, 13));
        p.setBrush(accent);
        p.drawPolygon(QPolygonF{QPointF(3.5, 16.5), QPointF(16, 4.5), QPointF(28.5, 16.5), QPointF(25, 16.5),
                                QPointF(16, 8.5), QPointF(7, 16.5)});
        p.setBrush(QColor("#b06a2b"));
        p.drawRect(QRectF(13.5, 20, 5, 8));
        break;
    }
    case Glyph::Gear: {
        QPainterPath gear;
        const QPointF c(16, 16);
        // Sixteen vertices at 22.5° steps alternate between radius 13 and 10 around (16,16),
        // giving eight teeth. i = 0 starts the path at (29,16).
        for (int i = 0; i < 16; ++i) {
            const qreal a = i * M_PI / 8;
            const qreal r = (i % 2 == 0) ? 13 : 10;
            const QPointF pt = c + QPointF(std::cos(a) * r, std::sin(a) * r);
            if (i == 0)
                gear.moveTo(pt);
            else
                gear.lineTo(pt);
        }
        gear.closeSubpath();
        QLinearGradient g(3, 3, 29, 29);
        g.setColorAt(0, shade(accent, 150));
        g.setColorAt(1, accent);
        p.setPen(QPen(dark, 1));
        p.setBrush(g);
        p.drawPath(gear);
        // The white hub is drawn over the gear with the same dark pen still set.
        p.setBrush(Qt::white);
        p.drawEllipse(c, 4.5, 4.5);
        break;
    }
    case Glyph::Update:
    case Glyph::History: {
        // A database cylinder with a badge.
        QLinearGradient g(6, 0, 24, 0);
        g.setColorAt(0, QColor("#8fa6c2"));
        g.setColorAt(0.5, QColor("#d8e2ee"));
        g.setColorAt(1, QColor("#7f96b3"));
        p.setPen(QPen(QColor("#55677f"), 1));
        p.setBrush(g);
        p.drawRect(QRectF(5, 8, 18, 16));
        p.drawEllipse(QRectF(5, 20, 18, 7));
        p.setPen(Qt::NoPen);
        // Refilling the body 0.5 narrower with no pen hides those inner strokes, but keeps the
        // side outlines at x = 5 and 23 and the lower curve below y = 24.
        p.drawRect(QRectF(5.5, 8, 17, 16));
        p.setPen(QPen(QColor("#55677f"), 1));
        p.setBrush(QColor("#e6edf5"));
        p.drawEllipse(QRectF(5, 4.5, 18, 7));
        // The badge disc is 13×13 at (16,16), centred at (22.5,22.5). Update draws a down arrow
        // inside it; History draws two clock hands from that centre.
        circle(p, QRectF(16, 16, 13, 13), accent);
        p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        if (glyph == Glyph::Update) {
            p.drawLine(QPointF(22.5, 19), QPointF(22.5, 26));
            p.drawPolyline(QPolygonF{QPointF(19.5, 23), QPointF(22.5, 26), QPointF(25.5, 23)});
        } else {
            p.drawLine(QPointF(22.5, 22.5), QPointF(22.5, 19));
            p.drawLine(QPointF(22.5, 22.5), QPointF(25, 23.5));
        }
        break;
    }
    case Glyph::Palette: {
        QPainterPath pal;
        pal.addEllipse(QRectF(3, 5, 26, 22));
        QPainterPath hole;
        hole.addEllipse(QRectF(18, 17, 5, 5));
        p.setPen(QPen(QColor("#8a6d3b"), 1));
        p.setBrush(QColor("#f3e1bd"));
        // Subtracting the small ellipse leaves a hole at (18,17). The icon image starts
        // transparent, so the background shows through it.
        p.drawPath(pal.subtracted(hole));
        // Both arrays hold five entries to match the loop count. Only the last dot uses the
        // accent.
        const QColor dots[] = {QColor("#d9342b"), QColor("#2f7dd1"), QColor("#3c9d46"), QColor("#f0b400"),
                               accent};
        const QPointF pos[] = {QPointF(9, 12), QPointF(15, 9.5), QPointF(21.5, 11), QPointF(8.5, 19),
                               QPointF(13, 23)};
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 5; ++i) {
            p.setBrush(dots[i]);
            p.drawEllipse(pos[i], 2.6, 2.6);
        }
        break;
    }
    case Glyph::Search:
        // The handle is drawn first so the lens disc covers its inner end.
        p.setPen(QPen(QColor("#5a6270"), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(19, 19), QPointF(27, 27));
        circle(p, QRectF(4, 4, 18, 18), QColor("#cfe3f7"));
        p.setPen(QPen(accent, 2.2));
        // NoBrush keeps the accent ring from painting over the lens disc.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(5, 5, 16, 16));
        break;
    case Glyph::Save: {
        // The accent body comes first, then the white label at the top, the grey shutter at the
        // bottom, and a dark slot on the label.
        p.setPen(QPen(dark, 1));
        p.setBrush(accent);
        p.drawRoundedRect(QRectF(4, 4, 24, 24), 2.5, 2.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 5, 14, 9));
        p.setBrush(QColor("#dfe5ee"));
        p.drawRect(QRectF(10, 19, 12, 9));
        p.setBrush(dark);
        p.drawRect(QRectF(18, 6.5, 3, 6));
        break;
    }
    case Glyph::Print: {
        // The paper going in is drawn before the body so the body hides its lower part. The paper
        // coming out is drawn after, so it lies over the body.
        p.setPen(QPen(QColor("#6b7583"), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 3, 14, 10));
        QLinearGradient g(0, 11, 0, 24);
        g.setColorAt(0, QColor("#9aa4b1"));
        g.setColorAt(1, QColor("#5f6977"));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(3, 11, 26, 12), 2.5, 2.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 19, 14, 10));
        p.setPen(QPen(accent, 1.3));
        p.drawLine(QPointF(11, 22.5), QPointF(21, 22.5));
        p.drawLine(QPointF(11, 25.5), QPointF(18, 25.5));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#7ee07e"));
        p.drawEllipse(QPointF(25, 15), 1.3, 1.3);
        break;
    }
    case Glyph::Compare:
    case Glyph::Copy: {
        // Two pages at 0.85 scale, each wrapped in save/restore so the second transform starts
        // from the unscaled painter. Since page spans x 7–26 and y 3–29, the front page at offset
        // (7,5) covers about x 13–29 and y 7.6–29.7, while the back page at (-3,-1) covers about x
        // 3–19 and y 1.6–23.7. Compare gives the back page fixed-colour lines; Copy uses the
        // accent for both.
        p.save();
        p.translate(-3, -1);
        p.scale(0.85, 0.85);
        page(p, glyph == Glyph::Compare ? QColor("#d9822b") : accent);
        p.restore();
        p.save();
        p.translate(7, 5);
        p.scale(0.85, 0.85);
        page(p, accent);
        p.restore();
        break;
    }
    case Glyph::Export:
        // A page with a green right-pointing arrow over its lower half.
        page(p, accent);
        p.setPen(QPen(QColor("#2f9b4a"), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(15, 22), QPointF(28, 22));
        p.drawPolyline(QPolygonF{QPointF(23.5, 17.5), QPointF(28, 22), QPointF(23.5, 26.5)});
        break;
    case Glyph::Sort:
        // An accent down arrow beside four grey bars. The bars end at x = 19, 21.6, 24.2 and 26.8,
        // so each one is longer than the one above.
        p.setPen(QPen(accent, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(9, 5), QPointF(9, 27));
        p.drawPolyline(QPolygonF{QPointF(4.5, 22), QPointF(9, 27), QPointF(13.5, 22)});
        p.setPen(QPen(QColor("#5a6270"), 2.2, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 4; ++i)
            p.drawLine(QPointF(17, 7 + i * 6), QPointF(19 + i * 2.6, 7 + i * 6));
        break;
    case Glyph::Star: {
        QPolygonF star;
        // Ten vertices from the top (-90°) in 36° steps, alternating radius 13.5 for tips and 6
        // for notches around (16,17). This makes a five-pointed star whose first tip is at (16,
        // 3.5).
        for (int i = 0; i < 10; ++i) {
            const qreal a = -M_PI / 2 + i * M_PI / 5;
            const qreal r = i % 2 == 0 ? 13.5 : 6;
            star << QPointF(16 + std::cos(a) * r, 17 + std::sin(a) * r);
        }
        QLinearGradient g(0, 3, 0, 29);
        g.setColorAt(0, QColor("#ffe680"));
        g.setColorAt(1, QColor("#f2a516"));
        p.setPen(QPen(QColor("#c27c0e"), 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(g);
        p.drawPolygon(star);
        break;
    }
    case Glyph::Folder: {
        // The tab is drawn first, so the gradient body drawn over it leaves only its top showing.
        p.setPen(QPen(QColor("#b8861b"), 1));
        p.setBrush(QColor("#f0c04a"));
        p.drawRoundedRect(QRectF(3, 6, 12, 6), 1.5, 1.5);
        QLinearGradient g(0, 9, 0, 27);
        g.setColorAt(0, QColor("#ffe08a"));
        g.setColorAt(1, QColor("#f4b930"));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(3, 9, 26, 18), 2, 2);
        break;
    }
    case Glyph::Exit:
        // Exit ignores the accent argument and uses its own fixed disc colour.
        circle(p, QRectF(4, 4, 24, 24), QColor("#d23b2f"));
        p.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(11.5, 11.5), QPointF(20.5, 20.5));
        p.drawLine(QPointF(11.5, 20.5), QPointF(20.5, 11.5));
        break;
    }
}

} // namespace

// Renders the glyph at 16 and 32 px into transparent premultiplied-ARGB images and adds both
// pixmaps to one QIcon, so Qt can pick the closer size. The painter is scaled by size / 32.0 (0.5,
// then 1.0), so drawGlyph's 32-unit coordinates fill each image.
QIcon makeIcon(Glyph glyph, const QColor& accent)
{
    QIcon icon;
    for (int size : {16, 32}) {
        QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.scale(size / 32.0, size / 32.0);
        drawGlyph(p, glyph, accent);
        // Ends painting so all drawing is finished in img before it is converted.
        p.end();
        icon.addPixmap(QPixmap::fromImage(img));
    }
    return icon;
}

namespace {

// Accent colours shared by both icon stores, built once at static initialisation.
const QColor kBlue("#2f6fc4");
const QColor kGreen("#3a9a4b");
const QColor kOrange("#e07b24");
const QColor kPurple("#7b4fb3");
const QColor kTeal("#1f9aa0");
const QColor kRed("#c9352b");
const QColor kGrey("#6d7a8b");

} // namespace

// Builds the main window's icon store from the ids used by buildMainRibbon. Each add call paints
// one icon per listed id, so ids listed together get identical but separately rendered icons.
// documentIcons gives different glyphs to several of the same numbers (1001 is a Document here but
// a Search there), so an id's icon depends on which store the window uses.
std::unique_ptr<commandbars::IconStore> mainIcons()
{
    auto store = std::make_unique<commandbars::IconStore>();
    // Captures store by reference; the lambda is only used before store is returned.
    auto add = [&](std::initializer_list<int> ids, Glyph g, const QColor& c) {
        for (int id : ids)
            store->addIcon(id, makeIcon(g, c));
    };
    add({1001}, Glyph::Document, kBlue);
    add({1002}, Glyph::Document, kGreen);
    add({1003}, Glyph::Document, kOrange);
    add({1004}, Glyph::Books, kBlue);
    add({1005, 1037}, Glyph::Globe, kBlue);
    add({1038}, Glyph::Globe, kGreen);
    add({1006, 1021}, Glyph::List, kTeal);
    add({1007, 1008, 1009, 1010, 1011, 1012, 1022, 1023, 1024, 1025, 1026}, Glyph::List, kBlue);
    add({1013}, Glyph::Coins, kBlue);
    add({1016}, Glyph::Coins, kGreen);
    add({1018}, Glyph::Court, kPurple);
    add({1017}, Glyph::News, kRed);
    add({1055}, Glyph::News, kTeal);
    add({1054}, Glyph::Book, kGreen);
    add({1019}, Glyph::Books, kPurple);
    add({1056, 1057, 1058, 1059, 1060, 1061, 1062, 1063, 1064, 1074, 1065, 1075, 1076}, Glyph::Document,
        kPurple);
    add({1020}, Glyph::Card, kOrange);
    add({1066, 1067, 1068, 1069, 1070, 1071}, Glyph::Card, kBlue);
    add({1027}, Glyph::Form, kGreen);
    add({1028}, Glyph::Calculator, kOrange);
    add({1029}, Glyph::Calculator, kGreen);
    add({1030}, Glyph::Calculator, kBlue);
    add({1033}, Glyph::Help, kBlue);
    add({1034}, Glyph::Info, kTeal);
    add({1035}, Glyph::Shield, kOrange);
    add({1042}, Glyph::Back, kBlue);
    add({1043}, Glyph::Forward, kBlue);
    add({1044}, Glyph::Home, kRed);
    add({1073}, Glyph::Gear, kGrey);
    add({1039, 1040}, Glyph::Update, kGreen);
    add({1072}, Glyph::History, kBlue);
    add({1053}, Glyph::Exit, kRed);
    add({2890, 2891, 2892, 2893, 2894, 2896, 2897, 2898}, Glyph::Palette, kBlue);
    return store;
}

// Icon store for the regulation window, keyed by the ids in buildRegulationRibbon and
// makeRegulationWindow's toolbars. Commands with the same role share a glyph: 1014, 1022 and 1611
// all get the blue Forward arrow, matching the Navigasi dropdown, its Berikutnya entry and the
// find toolbar's Berikutnya button.
std::unique_ptr<commandbars::IconStore> documentIcons()
{
    auto store = std::make_unique<commandbars::IconStore>();
    auto add = [&](std::initializer_list<int> ids, Glyph g, const QColor& c) {
        for (int id : ids)
            store->addIcon(id, makeIcon(g, c));
    };
    add({1001, 1008}, Glyph::Search, kBlue);
    add({1003}, Glyph::Search, kGreen);
    add({1002, 1027, 1033}, Glyph::Save, kBlue);
    add({1004, 1028}, Glyph::Update, kGreen);
    add({1005}, Glyph::History, kBlue);
    add({1006, 1011, 1048}, Glyph::Print, kBlue);
    add({1007}, Glyph::Compare, kBlue);
    add({1009, 1012}, Glyph::Export, kBlue);
    add({1010, 1047}, Glyph::Copy, kTeal);
    add({1013}, Glyph::Sort, kBlue);
    add({1014, 1022, 1611}, Glyph::Forward, kBlue);
    add({1023, 1610}, Glyph::Back, kBlue);
    add({1021, 1024}, Glyph::Navigate, kTeal);
    add({1025}, Glyph::Star, kOrange);
    add({1026}, Glyph::Folder, kOrange);
    add({1051}, Glyph::Help, kBlue);
    add({1052}, Glyph::Exit, kRed);
    add({1059}, Glyph::Home, kRed);
    add({1032, 1031}, Glyph::Gear, kGrey);
    add({1043}, Glyph::Book, kGreen);
    add({1044}, Glyph::Shield, kOrange);
    add({1045}, Glyph::History, kPurple);
    add({1046}, Glyph::List, kTeal);
    add({1607}, Glyph::Star, kOrange);
    return store;
}

// Fills the main ribbon in this order: system button, tab-row items, three tabs, quick-access row,
// then one key binding. Several ids appear both in the system menu and in the tabs (1001, 1005,
// 1013, 1016, 1054), and 1033 appears in the tab row and the Produk group, so each shares a single
// icon from mainIcons. Tab ids (130–132) and group ids (151–157) are numbered apart from the
// button ids.
void buildMainRibbon(commandbars::CommandBars& bars)
{
    commandbars::Ribbon* ribbon = bars.ribbon();
    ribbon->setSystemButton(QStringLiteral("&Arsip"),
                            {Item::button(1001, QStringLiteral("Peraturan Pajak")),
                             Item::button(1005, QStringLiteral("Dokumentasi P3B")).separated(),
                             Item::button(1013, QStringLiteral("Kurs KMK")).separated(),
                             Item::button(1016, QStringLiteral("Kurs BI")),
                             Item::button(1054, QStringLiteral("e-Learning Perpajakan")).separated(),
                             Item::button(1053, QStringLiteral("Keluar")).separated()});
    // This dropdown's entries come from ThemeManager::menuItems(). makeMainWindow's handlers apply
    // and check them through ThemeManager::themeForCommand.
    ribbon->addTabRowItem(
        Item::dropDown(0, QStringLiteral("Pilihan Tampilan"), commandbars::ThemeManager::menuItems()));
    ribbon->addTabRowItem(Item::button(1033, QStringLiteral("User's Guide")));

    const RibbonTab direktori{
        130,
        QStringLiteral("&Direktori"),
        {RibbonGroup{
             151,
             QStringLiteral("Dokumentasi Peraturan"),
             {Item::button(
                  1001, QStringLiteral("Peraturan Pajak"),
                  QStringLiteral(
                      "Dokumentasi Peraturan Pajak, terdiri dari 6 Kategori (KUP, PPh, PPN, PBB, BPHTB, "
                      "Bea Meterai, Lainnya) dan 24 Jenis Dokumen (Mulai dari UU s/d Surat DJP dan "
                      "Pengumuman).")),
              Item::button(1002, QStringLiteral("Peraturan Bea Cukai")).separated(),
              Item::button(1003, QStringLiteral("Peraturan Lainnya")),
              Item::button(1004, QStringLiteral("Semua Peraturan"))}},
         RibbonGroup{
             152,
             QStringLiteral("Tax Treaty - P3B"),
             {Item::button(1005, QStringLiteral("Dokumentasi P3B")),
              Item::dropDown(1006, QStringLiteral("Resume P3B "),
                             {Item::button(1007, QStringLiteral("Time Test P3B yang Berlaku Efektif")),
                              Item::button(1008, QStringLiteral("Tarif P3B yang Berlaku Efektif")),
                              Item::button(1009, QStringLiteral("Dependent Personal Services (DPS)")),
                              Item::button(1010, QStringLiteral("Independent Personal Services (IPS)")),
                              Item::button(1011, QStringLiteral("Hak Pemajakan atas Penghasilan Tertentu")),
                              Item::button(1012, QStringLiteral("Daftar Competent Authority"))})
                  .separated()}},
         RibbonGroup{153,
                     QStringLiteral("Nilai Kurs"),
                     {Item::button(1013, QStringLiteral(" Kurs KMK")),
                      Item::button(1016, QStringLiteral(" Kurs BI")).separated()}},
         RibbonGroup{
             154,
             QStringLiteral("Direktori Lainnya"),
             {Item::button(1018, QStringLiteral("Putusan Pengadilan Pajak")),
              Item::button(1017, QStringLiteral("Kliping Berita Perpajakan")),
              Item::button(1055, QStringLiteral("Artikel Perpajakan")),
              Item::button(1054, QStringLiteral("e-Learning Perpajakan")).separated(),
              Item::dropDown(
                  1019, QStringLiteral("Konsolidasi Undang-Undang Perpajakan"),
                  {Item::button(1056, QStringLiteral("Konsolidasi UU KUP (Indonesia)")),
                   Item::button(1057, QStringLiteral("Konsolidasi UU KUP (English)")),
                   Item::button(1058, QStringLiteral("Konsolidasi UU PPh (Indonesia)")).separated(),
                   Item::button(1059, QStringLiteral("Konsolidasi UU PPh (English)")),
                   Item::button(1060, QStringLiteral("Konsolidasi UU PPN && PPnBM (Indonesia)")).separated(),
                   Item::button(1061, QStringLiteral("Konsolidasi UU PPN && PPnBM (English)")),
                   Item::button(1062, QStringLiteral("Konsolidasi UU PBB (Indonesia)")).separated(),
                   Item::button(1063, QStringLiteral("Konsolidasi UU PBB (English)")),
                   Item::button(1064, QStringLiteral("Konsolidasi UU BPHTB")).separated(),
                   Item::button(1074, QStringLiteral("Konsolidasi UU Bea Meterai")).separated(),
                   Item::button(1065, QStringLiteral("Konsolidasi UU PPSP")).separated(),
                   Item::button(1075, QStringLiteral("Konsolidasi UU Pengadilan Pajak")).separated(),
                   Item::button(1076, QStringLiteral("Konsolidasi UU Pajak Daerah dan Retribusi Daerah"))
                       .separated()})
                  .separated(),
              Item::dropDown(
                  1020, QStringLiteral("Daftar Alamat && Kode Administrasi"),
                  {Item::button(1066, QStringLiteral("Daftar Alamat && Nomor Telepon Kantor Pajak")),
                   Item::button(1067, QStringLiteral("Daftar KPP PMA Berdasarkan KLU WP")),
                   Item::button(1068, QStringLiteral("Nama, Lokasi && Wilayah Kerja Kanwil DJP")),
                   Item::button(1069, QStringLiteral("Perubahan Kode Akun Pajak pada SSP")),
                   Item::button(1070, QStringLiteral("KLU Wajib Pajak")),
                   Item::button(1071, QStringLiteral("Kode Pemeriksaan Pajak"))}),
              Item::dropDown(1021, QStringLiteral("Resume"),
                             {Item::button(1022, QStringLiteral("Daftar Objek dan Tarif PPh")),
                              Item::button(1023, QStringLiteral("Norma Penghitungan Penghasilan Netto")),
                              Item::button(1024, QStringLiteral("Rangkuman PTKP")),
                              Item::button(1025, QStringLiteral("Batas Waktu Penyetoran/ Pelaporan SPT")),
                              Item::button(1026, QStringLiteral("Standar Gaji Karyawan Asing"))})}}}};
    // Tabs go in at indices 0, 1 and 2 in that order, so each new tab lands after the one before.
    ribbon->insertTab(0, direktori);
    ribbon->insertTab(
        1, RibbonTab{
               131,
               QStringLiteral("Aplikasi &Pendukung"),
               {RibbonGroup{
                   155,
                   QStringLiteral("Aplikasi Pendukung"),
                   {Item::button(1027, QStringLiteral("Formulir Pajak")),
                    Item::button(1029, QStringLiteral("Kalkulator PPh 21 Masa")).separated(),
                    Item::button(1030, QStringLiteral("Kalkulator PPh 21 Masa Pajak Terakhir")).separated(),
                    Item::button(1028, QStringLiteral("Kalkulator Pajak Standar"))}}}});
    ribbon->insertTab(
        2,
        RibbonTab{132,
                  QStringLiteral("&Informasi Produk"),
                  {RibbonGroup{156,
                               QStringLiteral("Produk"),
                               {Item::button(1033, QStringLiteral("User's Guide")),
                                Item::button(1034, QStringLiteral("About")),
                                Item::button(1035, QStringLiteral("Disclaimer"))}},
                   RibbonGroup{157,
                               QStringLiteral("Web Terkait"),
                               {Item::button(1037, QStringLiteral("http://www.example-maker.co.id")),
                                Item::button(1038, QStringLiteral("http://www.example-publisher.com"))}}}});
    // The back and forward buttons start disabled. The configuration button and the update
    // dropdown use ButtonStyle::IconAndCaption; the other items keep the default style. The
    // dropdown's own id, 1039, and its child 1040 share the Update icon.
    ribbon->setQuickAccessItems(
        {Item::button(1042, QStringLiteral("Sebelumnya"), QStringLiteral("Kembali ke halaman sebelumnya"))
             .disabled(),
         Item::button(1043, QStringLiteral("Berikutnya"), QStringLiteral("Maju ke halaman berikutnya"))
             .disabled(),
         Item::button(1044, QStringLiteral("Halaman Utama"), QStringLiteral("Kembali ke Halaman Utama")),
         Item::button(1073, QStringLiteral("Konfigurasi")).separated().withStyle(ButtonStyle::IconAndCaption),
         Item::dropDown(
             1039, QStringLiteral("Update Database"),
             {Item::button(1040, QStringLiteral("Online Update")),
              Item::button(1072, QStringLiteral("Riwayat Update Database (What's New)")).separated()})
             .separated()
             .withStyle(ButtonStyle::IconAndCaption)});
    // Ctrl+N is bound to 1034, the About button in the Produk group.
    bars.addKeyBinding(QKeySequence(QStringLiteral("Ctrl+N")), 1034);
}

// Reorders an eight-character string by position only: characters 6–7, then 4–5, then 0–3, joined
// with slashes. For "ABCDEFGH" it returns "Last Update: GH/EF/ABCD". Nothing is checked, and
// QString::mid yields empty pieces past the end, so "ABCD" gives "Last Update: //ABCD".
QString lastUpdateText(const QString& d)
{
    return QStringLiteral("Last Update: ") + d.mid(6, 2) + u'/' + d.mid(4, 2) + u'/' + d.mid(0, 4);
}

// Shows the status bar and adds three panes in this order: user (1502), company (1504) and last
// update (1501). The first two have their border turned off; all three get setMargins(8, 8).
void buildMainStatusBar(commandbars::CommandBars& bars, const QString& userName, const QString& companyName,
                        const QString& lastUpdateDate)
{
    commandbars::StatusBar* sb = bars.statusBar();
    sb->show();
    commandbars::StatusPane* user = sb->addPane(1502, QStringLiteral("User Name: ") + userName);
    user->setBorder(false);
    user->setMargins(8, 8);
    commandbars::StatusPane* company = sb->addPane(1504, QStringLiteral("Company: ") + companyName);
    company->setBorder(false);
    company->setMargins(8, 8);
    commandbars::StatusPane* last = sb->addPane(1501, lastUpdateText(lastUpdateDate));
    last->setMargins(8, 8);
    sb->setDividerAfter(1);
}

// Fills the regulation ribbon. Every system-menu entry reuses the id of a button in the
// Dokumentasi Peraturan tab, and F1 and Ctrl+X reuse the ids of the User's Guide button and the
// Keluar entry.
void buildRegulationRibbon(commandbars::CommandBars& bars)
{
    commandbars::Ribbon* ribbon = bars.ribbon();
    ribbon->setSystemButton(QStringLiteral("&Berkas"),
                            {Item::button(1001, QStringLiteral("Pencarian Dokumen")),
                             Item::button(1002, QStringLiteral("Simpan Hasil Pencarian")),
                             Item::button(1006, QStringLiteral("Cetak Dokumen")).separated(),
                             Item::button(1007, QStringLiteral("Persandingan Dokumen")),
                             Item::button(1012, QStringLiteral("Ekspor Katalog")).separated(),
                             Item::button(1025, QStringLiteral("Tambah Favorites")),
                             Item::button(1052, QStringLiteral("Keluar")).separated()});
    ribbon->addTabRowItem(Item::button(1051, QStringLiteral("User's Guide")));
    // Builds a dropdown holding an Ascending and a Descending button. For example, sortBy(1056,
    // "Nomor", 1017, 1018) gives dropdown 1056 with buttons 1017 and 1018. The three calls below
    // sit inside dropdown 1013, so the sort menu is two levels deep.
    auto sortBy = [](int id, const QString& caption, int asc, int desc) {
        return Item::dropDown(id, caption,
                              {Item::button(asc, QStringLiteral("Ascending")),
                               Item::button(desc, QStringLiteral("Descending"))});
    };
    ribbon->insertTab(
        0,
        RibbonTab{
            130,
            QStringLiteral("Dokumentasi Peraturan"),
            {RibbonGroup{
                 151,
                 QStringLiteral("Pencarian"),
                 {Item::button(1001, QStringLiteral("Pencarian Dokumen"),
                               QStringLiteral(
                                   "Pencarian Dokumen, digunakan untuk melakukan pencarian dokumen peraturan "
                                   "yang ada pada database Vestara 6.0.")),
                  Item::button(1002, QStringLiteral("Simpan Hasil Pencarian")).separated(),
                  Item::button(1003, QStringLiteral("Pencarian Berikutnya")).separated().small(),
                  Item::button(1004, QStringLiteral("Reload Database")).small(),
                  Item::button(1005, QStringLiteral("Riwayat Pencarian")).small()}},
             RibbonGroup{152,
                         QStringLiteral("Dokumen"),
                         {Item::button(1006, QStringLiteral("Cetak Dokumen")),
                          Item::button(1007, QStringLiteral("Persandingan Dokumen")).separated(),
                          Item::button(1008, QStringLiteral("Pencarian Kata")).separated().small(),
                          Item::button(1009, QStringLiteral("Ekspor Dokumen")).small(),
                          Item::button(1010, QStringLiteral("Salin Isi Dokumen")).small()}},
             RibbonGroup{153,
                         QStringLiteral("Katalog Peraturan"),
                         {Item::button(1012, QStringLiteral("Ekspor Katalog")),
                          Item::button(1011, QStringLiteral("Cetak Katalog")).separated().small(),
                          Item::dropDown(1013, QStringLiteral("Urut Berdasarkan"),
                                         {sortBy(1056, QStringLiteral("Nomor"), 1017, 1018),
                                          sortBy(1055, QStringLiteral("Tanggal"), 1015, 1016),
                                          sortBy(1057, QStringLiteral("Jenis"), 1019, 1020)})
                              .small(),
                          Item::dropDown(1014, QStringLiteral("Navigasi"),
                                         {Item::button(1021, QStringLiteral("Awal")),
                                          Item::button(1023, QStringLiteral("Sebelumnya")),
                                          Item::button(1022, QStringLiteral("Berikutnya")),
                                          Item::button(1024, QStringLiteral("Akhir"))})
                              .small()}},
             RibbonGroup{154,
                         QStringLiteral("Favorites"),
                         {Item::button(1025, QStringLiteral("Tambah Favorites")),
                          Item::button(1026, QStringLiteral("Pengaturan Favorites")).separated().small(),
                          Item::button(1027, QStringLiteral("Backup Favorites")).small(),
                          Item::button(1028, QStringLiteral("Restore Favorites")).small()}}}});
    ribbon->setQuickAccessItems(
        {Item::button(1059, QStringLiteral("Halaman Utama")),
         Item::dropDown(1032, QStringLiteral("Pengaturan"),
                        {Item::button(1033, QStringLiteral("Simpan Pengaturan")),
                         Item::button(1034, QStringLiteral("Reset Pengaturan (default)")),
                         Item::button(1031, QStringLiteral("Ganti Huruf")),
                         Item::button(1035, QStringLiteral("Pindahkan Panel Katalog ke Kiri")).separated(),
                         Item::button(1036, QStringLiteral("Pindahkan Panel Katalog ke Kanan")),
                         Item::button(1029, QStringLiteral("Tampilkan Panel Katalog")).separated()})
             .separated()
             .withStyle(ButtonStyle::IconAndCaption)});
    // Each pair is a Qt key-sequence string and the command id it is bound to; for example,
    // "Ctrl+P" goes to 1006, Cetak Dokumen. The strings are plain ASCII, so fromLatin1 converts
    // them exactly, and QKeySequence parses their portable text form.
    const std::pair<const char*, int> keys[] = {{"Ctrl+S", 1001}, {"Ctrl+N", 1003}, {"Ctrl+R", 1004},
                                                {"Ctrl+P", 1006}, {"Ctrl+F", 1008}, {"Ctrl+E", 1009},
                                                {"Ctrl+K", 1011}, {"Ctrl+X", 1052}, {"F1", 1051}};
    for (const auto& [key, id] : keys)
        bars.addKeyBinding(QKeySequence(QString::fromLatin1(key)), id);
}

// Adds the regulation window's panes in display-building order: four text panes, a two-option
// switch pane, a zoom text pane and a slider pane, then a divider setting and customisation.
void buildRegulationStatusBar(commandbars::CommandBars& bars, const QString& familyName)
{
    commandbars::StatusBar* sb = bars.statusBar();
    // Adds a pane and sets both its text and its value to t, with a separate caption and 8-unit
    // margins. It returns the pane so a caller can chain more setup, as the status pane does with
    // setStretch(true).
    auto text = [&](int id, const QString& t, const QString& caption) {
        commandbars::StatusPane* p = sb->addPane(id, t);
        p->setCaption(caption);
        p->setValue(t);
        p->setMargins(8, 8);
        return p;
    };
    text(1504, familyName, QStringLiteral("Jenis Peraturan"));
    text(1502, QStringLiteral("Peraturan Menteri Keuangan"), QStringLiteral("Jenis Dokumen"));
    text(1503, QStringLiteral("12/PMK.03/2010"), QStringLiteral("Nomor Dokumen"));
    text(1501, QStringLiteral("Status : Sudah tidak berlaku lagi karena diganti atau dicabut"),
         QStringLiteral("Status Peraturan"))
        ->setStretch(true);
    // The switch pane 1507 holds options 1505 and 1506; its last argument repeats option id 1505.
    sb->addSwitchPane(1507,
                      {{1505, QStringLiteral("Tampilkan Dokumen di Tengah"), {}},
                       {1506, QStringLiteral("Tampilkan Dokumen Penuh"), {}}},
                      1505)
        ->setCaption(QStringLiteral("Panel Posisi Dokumen"));
    text(1508, QStringLiteral("100%"), QStringLiteral("Pembesaran"));
    commandbars::StatusPane* slider = sb->addSliderPane(1509, 0, 200, 100, 130);
    slider->setCaption(QStringLiteral("Panel Skala Pembesaran"));
    slider->setToolTip(QStringLiteral("Skala Pembesaran"));
    slider->setButtonToolTips(QStringLiteral("Perkecil"), QStringLiteral("Perbesar"));
    sb->setDividerAfter(3);
    sb->setCustomizable(true);
}

namespace {

// A stand-in for the home page: the window's own background and a title.
class HomePage : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // Fills the widget with a flat background, lays a 140-pixel white-to-transparent band over the
    // top, then draws a title and a subtitle inset 40 units from the left. Each text rect is
    // width() - 80 wide.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(228, 236, 247));
        QLinearGradient g(0, 0, 0, 140);
        g.setColorAt(0, QColor(255, 255, 255, 160));
        g.setColorAt(1, QColor(255, 255, 255, 0));
        p.fillRect(QRect(0, 0, width(), 140), g);
        QFont f = font();
        f.setPointSize(24);
        f.setWeight(QFont::Light);
        p.setFont(f);
        p.setPen(QColor("#2b4a74"));
        p.drawText(QRect(40, 36, width() - 80, 50), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Vestara 6.0"));
        // Reuses f with its Light weight and only shrinks the point size for the subtitle.
        f.setPointSize(11);
        p.setFont(f);
        p.setPen(QColor("#4f6b90"));
        p.drawText(QRect(42, 86, width() - 80, 30), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Perpustakaan referensi perpajakan Indonesia"));
    }
};

} // namespace

// Creates the main window. The CommandBars is parented to the QMainWindow, so Qt deletes it with
// the window. The icon store stays owned by mw->icons, and bars only receives a raw pointer to it.
std::unique_ptr<MainWindow> makeMainWindow()
{
    auto mw = std::make_unique<MainWindow>();
    mw->window = std::make_unique<QMainWindow>();
    mw->window->setWindowTitle(QStringLiteral("Vestara 6.0"));
    mw->icons = mainIcons();
    mw->bars = new commandbars::CommandBars(mw->window.get());
    mw->bars->setIconStore(mw->icons.get());
    // The handlers capture a plain MainWindow pointer. Returning moves the unique_ptr but not the
    // MainWindow it owns, so raw keeps pointing at the live object.
    MainWindow* raw = mw.get();
    // Records every executed id in order, duplicates included. Then, if ThemeManager maps the id
    // to a theme (a result of 0 or more), it applies that theme; a negative result means the id is
    // only recorded.
    mw->bars->setExecuteHandler([raw](int id) {
        raw->executed.append(id);
        const int theme = commandbars::ThemeManager::themeForCommand(id);
        if (theme >= 0)
            commandbars::ThemeManager::instance().apply(theme);
    });
    // Only touches controls whose id maps to a theme: each is checked exactly when its theme
    // equals ThemeManager's current one. Other controls are left as they are.
    mw->bars->setUpdateHandler([](commandbars::Control& c) {
        const int theme = commandbars::ThemeManager::themeForCommand(c.id());
        if (theme >= 0)
            c.setChecked(theme == commandbars::ThemeManager::instance().current());
    });
    buildMainRibbon(*mw->bars);
    // The name, company and date are fixed strings. The date must follow the eight-character
    // layout lastUpdateText expects.
    buildMainStatusBar(*mw->bars, QStringLiteral("Budi Santoso"), QStringLiteral("PT Contoh Konsultan Pajak"),
                       QStringLiteral("20150630"));
    // QMainWindow takes ownership of the central widget.
    mw->window->setCentralWidget(new HomePage);
    return mw;
}

// Creates the regulation window. It installs only an execute handler that records ids, so unlike
// the main window it neither applies nor checks themes.
std::unique_ptr<MainWindow> makeRegulationWindow()
{
    auto mw = std::make_unique<MainWindow>();
    mw->window = std::make_unique<QMainWindow>();
    mw->window->setWindowTitle(QStringLiteral("Vestara 6.0 - Peraturan Pajak"));
    mw->icons = documentIcons();
    mw->bars = new commandbars::CommandBars(mw->window.get());
    mw->bars->setIconStore(mw->icons.get());
    MainWindow* raw = mw.get();
    mw->bars->setExecuteHandler([raw](int id) { raw->executed.append(id); });
    buildRegulationRibbon(*mw->bars);
    buildRegulationStatusBar(*mw->bars, QStringLiteral("Peraturan Pajak"));

    // Catalogue pane with its toolbar and grid.
    auto* dock = new QDockWidget(QStringLiteral("Katalog Peraturan"), mw->window.get());
    // Only DockWidgetMovable is set, so the catalogue dock can be moved but not closed or floated.
    dock->setFeatures(QDockWidget::DockWidgetMovable);
    auto* paneBox = new QWidget(dock);
    auto* paneLayout = new QVBoxLayout(paneBox);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    paneLayout->setSpacing(0);
    // The toolbar is created by bars with paneBox as its parent, then placed at the top of the
    // pane layout. Label 1054 sits between the Sebelumnya and Berikutnya buttons.
    auto* catalogueBar = mw->bars->addToolbar(QStringLiteral("Katalog Peraturan"),
                                              {Item::button(1021, QStringLiteral("Awal")),
                                               Item::button(1023, QStringLiteral("Sebelumnya")),
                                               Item::label(1054, QStringLiteral("1 dari 48.213")).separated(),
                                               Item::button(1022, QStringLiteral("Berikutnya")).separated(),
                                               Item::button(1024, QStringLiteral("Akhir"))},
                                              paneBox);
    paneLayout->addWidget(catalogueBar);
    auto* grid = new QTableView(paneBox);
    // The model starts with zero rows and three columns and is parented to grid, so it is deleted
    // with the table. Rows are appended below.
    auto* model = new QStandardItemModel(0, 3, grid);
    model->setHorizontalHeaderLabels(
        {QStringLiteral("Nomor"), QStringLiteral("Tanggal"), QStringLiteral("Jenis")});
    // Each row holds three Latin-1 strings in the header order Nomor, Tanggal, Jenis.
    const char* rows[][3] = {{"12/PMK.03/2010", "14/01/2010", "Peraturan Menteri Keuangan"},
                             {"PER-31/PJ/2009", "22/04/2009", "Peraturan Dirjen Pajak"},
                             {"36 Tahun 2008", "23/09/2008", "Undang-Undang"},
                             {"SE-05/PJ/2010", "18/02/2010", "Surat Edaran Dirjen Pajak"},
                             {"94/PMK.03/2010", "05/05/2010", "Peraturan Menteri Keuangan"}};
    for (const auto& r : rows) {
        // The items have no owner until appendRow hands them to the model.
        QList<QStandardItem*> items;
        for (const char* c : r)
            items << new QStandardItem(QString::fromLatin1(c));
        model->appendRow(items);
    }
    grid->setModel(model);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Selecting works only after setModel, because the view's selection model comes with the
    // model. SelectRows makes the whole first row highlighted.
    grid->selectRow(0);
    paneLayout->addWidget(grid);
    dock->setWidget(paneBox);
    mw->window->addDockWidget(Qt::LeftDockWidgetArea, dock);

    // Document area: the document bar, the find bar, the status notice and the text.
    auto* doc = new QWidget;
    auto* docLayout = new QVBoxLayout(doc);
    docLayout->setContentsMargins(0, 0, 0, 0);
    docLayout->setSpacing(0);
    // Takes the Item by value and returns a restyled copy. Calls such as .disabled() then chain
    // onto that copy.
    auto iconAndCaption = [](Item i) { return i.withStyle(ButtonStyle::IconAndCaption); };
    docLayout->addWidget(mw->bars->addToolbar(
        QStringLiteral("Dokumen"),
        {iconAndCaption(Item::button(1043, QStringLiteral("Lampiran"))).disabled(),
         iconAndCaption(Item::button(1044, QStringLiteral("Status Peraturan"))).separated(),
         iconAndCaption(Item::button(1045, QStringLiteral("Riwayat Peraturan"))).separated(),
         iconAndCaption(Item::button(1046, QStringLiteral("Daftar Peraturan Terkait"))).separated()},
        doc));
    // The find bar holds a label, an edit box with placeholder text, a Berikutnya button (1611,
    // the Forward icon) and two check boxes.
    docLayout->addWidget(mw->bars->addToolbar(
        QStringLiteral("Find"),
        {Item::label(1700, QStringLiteral("Cari Kata :")),
         Item::edit(1701, QStringLiteral("Pencarian Kata"), 200,
                    QStringLiteral("Ketik kata yang ingin anda cari...")),
         iconAndCaption(Item::button(1611, QStringLiteral("Berikutnya"))),
         Item::checkBox(1702, QStringLiteral("Cari Kata yang Tepat"), true).separated(),
         Item::checkBox(1703, QStringLiteral("Perhatikan BESAR/kecil Huruf")).separated()},
        doc));
    // The notice is given as XAML-style markup: a gradient header block with a bold caption, then
    // a wrapped body block with a Hyperlink whose Click names HyperClick.
    auto* notice = new markup::MarkupLabel(doc);
    notice->setMarkup(QStringLiteral(
        "<Grid x:Name='LayoutRoot'><StackPanel TextBlock.FontFamily='Tahoma'>"
        "<Border BorderThickness='1' BorderBrush='#bdcaea'><Border.Background><LinearGradientBrush "
        "EndPoint='1, 0.5' "
        "StartPoint='0, 0.5'><GradientStop Color='#f1c714' Offset='0'/><GradientStop Color='#fff4df' "
        "Offset='1'/>"
        "</LinearGradientBrush></Border.Background><Grid><TextBlock Foreground='#30486e' FontSize='12' "
        "Margin='12,4,2,2'><Bold>PERHATIAN :</Bold></TextBlock></Grid></Border>"
        "<Border BorderThickness='1, 0, 1, 1' BorderBrush='#e7c597' Background='#fff5e3'><TextBlock "
        "TextWrapping='Wrap' "
        "Margin='12, 4, 12, 12'><Bold>Peraturan Menteri Keuangan Nomor 12/PMK.03/2010 Sudah tidak berlaku "
        "lagi karena "
        "diganti atau dicabut. <Hyperlink Click='HyperClick'>Klik di sini</Hyperlink> atau Klik Status "
        "Peraturan untuk "
        "melihat peraturan yang mengganti atau mencabut Peraturan Menteri Keuangan Nomor "
        "12/PMK.03/2010.</Bold>"
        "</TextBlock></Border></StackPanel></Grid>"));
    // A fixed height keeps the layout from giving the notice more or less than 66 units; the text
    // edit below takes the remaining space.
    notice->setFixedHeight(66);
    docLayout->addWidget(notice);
    auto* text = new QTextEdit(doc);
    text->setFrameShape(QFrame::NoFrame);
    text->setHtml(
        QStringLiteral("<p align=center><b>PERATURAN MENTERI KEUANGAN<br>NOMOR 12/PMK.03/2010</b></p>"
                       "<p align=center><b>TENTANG</b></p><p align=center><b>PENETAPAN SATU TARIF ...</b></p>"
                       "<p>Menimbang : bahwa dalam rangka melaksanakan ketentuan Pasal ... Undang-Undang "
                       "Nomor 36 Tahun 2008 ...</p>"));
    // A stretch of 1, the only non-zero stretch in docLayout, lets the text edit absorb all extra
    // height.
    docLayout->addWidget(text, 1);
    mw->window->setCentralWidget(doc);
    return mw;
}

} // namespace demo
