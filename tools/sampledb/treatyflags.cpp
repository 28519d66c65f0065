// The partner countries' flags, drawn from simple shapes (bands, discs, stars, crescents, crosses)
// so that each reads as its country at the size of the treaty window's info strip.
#include "sampledb/treaties.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <functional>
#include <initializer_list>

namespace sampledata {

namespace {

// Draws in flag units: x and y from 0 to 1 across the flag's width and height.
class Flag
{
public:
    // Keeps a reference to the caller's painter, so a Flag must not outlive it. The pixel width
    // and height given here turn every unit coordinate into pixels. Coordinates use x times m_w
    // and y times m_h, while radii and line widths use m_h alone, so round shapes stay round
    // whatever the aspect.
    explicit Flag(QPainter& p, QSizeF size) : m_p(p), m_w(size.width()), m_h(size.height()) {}

    double w() const { return m_w; }
    double h() const { return m_h; }

    void fill(const QColor& c) { rect(0, 0, 1, 1, c); }
    // Converts a unit rectangle to pixels. For example, on a 96×64 flag, rect(0.5, 0.25, 0.5, 0.5)
    // fills the pixels from (48, 16), 48 wide and 32 high. Anything outside the image is clipped
    // by the painter.
    void rect(double x, double y, double rw, double rh, const QColor& c)
    {
        m_p.fillRect(QRectF(x * m_w, y * m_h, rw * m_w, rh * m_h), c);
    }
    // Horizontal bands from the top, each with its weight.
    void bands(std::initializer_list<std::pair<QColor, double>> parts)
    {
        // Weights are relative. {1, 2, 1} sums to 4 and gives bands a quarter, half and quarter of
        // the height.
        double total = 0;
        for (const auto& part : parts)
            total += part.second;
        double y = 0;
        for (const auto& [c, weight] : parts) {
            // Each band is drawn 0.002 taller than its share, so it overlaps the next. The next
            // band paints over the overlap, and no antialiased hairline of the white ground shows
            // between bands. The last band simply spills past the bottom edge.
            rect(0, y, 1, weight / total + 0.002, c);
            y += weight / total;
        }
    }
    void bands(std::initializer_list<QColor> colours)
    {
        // Equal shares: three colours give bands of a third each, every one with the same 0.002
        // overlap as the weighted form.
        const double share = 1.0 / double(colours.size());
        double y = 0;
        for (const QColor& c : colours) {
            rect(0, y, 1, share + 0.002, c);
            y += share;
        }
    }
    // Vertical bands from the hoist.
    void pales(std::initializer_list<std::pair<QColor, double>> parts)
    {
        // Same weighting as bands, along x. For example, {{red, 1}, {white, 2}, {red, 1}} gives
        // pales of 0.25, 0.5 and 0.25 of the width.
        double total = 0;
        for (const auto& part : parts)
            total += part.second;
        double x = 0;
        for (const auto& [c, weight] : parts) {
            rect(x, 0, weight / total + 0.002, 1, c);
            x += weight / total;
        }
    }
    void pales(std::initializer_list<QColor> colours)
    {
        const double share = 1.0 / double(colours.size());
        double x = 0;
        for (const QColor& c : colours) {
            rect(x, 0, share + 0.002, 1, c);
            x += share;
        }
    }
    // A disc centred at (x, y) with radius r in units of the flag's height.
    void disc(double x, double y, double r, const QColor& c)
    {
        // The centre's x is scaled by the width, but both radii are scaled by the height, so the
        // disc is a circle in pixels.
        m_p.setPen(Qt::NoPen);
        m_p.setBrush(c);
        m_p.drawEllipse(QPointF(x * m_w, y * m_h), r * m_h, r * m_h);
    }
    void ring(double x, double y, double r, double width, const QColor& c)
    {
        // The pen is centred on the circle, so the ring covers radius r ± width/2 in height units.
        // The brush is cleared so the inside stays as drawn before.
        m_p.setPen(QPen(c, width * m_h));
        m_p.setBrush(Qt::NoBrush);
        m_p.drawEllipse(QPointF(x * m_w, y * m_h), r * m_h, r * m_h);
    }
    // A star of `points` points, outer radius r (height units), one point up unless turned.
    void star(double x, double y, double r, const QColor& c, int points = 5, double turnDegrees = 0,
              double inner = 0.382)
    {
        QPainterPath path;
        // Walks 2 × points vertices, alternating the outer radius r and the inner radius r ×
        // inner. Consecutive vertices are 180/points degrees apart, so a 5-point star has a vertex
        // every 36°.
        for (int i = 0; i < points * 2; ++i) {
            const double radius = (i % 2 == 0 ? r : r * inner) * m_h;
            // Screen y grows downward, so −90° puts the first outer point straight up, and a
            // positive turnDegrees rotates clockwise. With turnDegrees −90, the first point lies
            // at −180°, facing the hoist.
            const double angle = qDegreesToRadians(-90.0 + turnDegrees + 180.0 * i / points);
            const QPointF pt(x * m_w + radius * std::cos(angle), y * m_h + radius * std::sin(angle));
            if (i == 0)
                path.moveTo(pt);
            else
                path.lineTo(pt);
        }
        path.closeSubpath();
        m_p.setPen(Qt::NoPen);
        m_p.setBrush(c);
        m_p.drawPath(path);
    }
    // A crescent: a disc with a disc of the ground colour taken out, shifted by `shift` (height
    // units) towards the fly.
    void crescent(double x, double y, double r, const QColor& c, double shift, double innerR, double turnDegrees = 0)
    {
        // The outer disc minus an inner disc whose centre moves `shift` along the angle
        // turnDegrees. At 0° the inner disc moves towards the fly and the crescent opens that way.
        // At 90° it moves down, so a negative shift moves it up. With shift 0 and a smaller
        // innerR, a ring is left.
        QPainterPath outer;
        outer.addEllipse(QPointF(x * m_w, y * m_h), r * m_h, r * m_h);
        const double a = qDegreesToRadians(turnDegrees);
        QPainterPath inner;
        inner.addEllipse(QPointF(x * m_w + shift * m_h * std::cos(a), y * m_h + shift * m_h * std::sin(a)),
                         innerR * m_h, innerR * m_h);
        m_p.setPen(Qt::NoPen);
        m_p.setBrush(c);
        m_p.drawPath(outer.subtracted(inner));
    }
    void polygon(std::initializer_list<QPointF> units, const QColor& c)
    {
        QPolygonF poly;
        // Points may lie outside 0 to 1, as some flags use −0.05 or 1.05; the painter clips the
        // overflow.
        for (const QPointF& u : units)
            poly << QPointF(u.x() * m_w, u.y() * m_h);
        m_p.setPen(Qt::NoPen);
        m_p.setBrush(c);
        m_p.drawPolygon(poly);
    }
    // A triangle at the hoist reaching `depth` of the width.
    void hoistTriangle(double depth, const QColor& c) { polygon({{0, 0}, {depth, 0.5}, {0, 1}}, c); }
    // A Nordic cross: its upright at `x` (width units), both arms `width` (height units) wide.
    void nordicCross(double x, double width, const QColor& c)
    {
        rect(0, 0.5 - width / 2, 1, width, c);
        // The arm width is given in height units, so for the upright it is converted to width
        // units by h/w. On 96×64 with width 0.14, both arms come out 8.96 pixels wide.
        const double uw = width * m_h / m_w;
        rect(x - uw / 2, 0, uw, 1, c);
    }
    // A centred cross of arms `width` (height units) wide, `length` (height units) long.
    void greekCross(double width, double length, const QColor& c)
    {
        // Both arm dimensions are converted the same way, so the horizontal arm is as thick in
        // pixels as the vertical one, and both are as long.
        const double ww = width * m_h / m_w, lw = length * m_h / m_w;
        rect(0.5 - lw / 2, 0.5 - width / 2, lw, width, c);
        rect(0.5 - ww / 2, 0.5 - length / 2, ww, length, c);
    }
    void line(QPointF a, QPointF b, double width, const QColor& c)
    {
        // A flat cap ends the stroke exactly at a and b instead of extending it by half the pen
        // width.
        m_p.setPen(QPen(c, width * m_h, Qt::SolidLine, Qt::FlatCap));
        m_p.drawLine(QPointF(a.x() * m_w, a.y() * m_h), QPointF(b.x() * m_w, b.y() * m_h));
    }
    // The Union flag in the rectangle (x, y, rw, rh) of the flag.
    void unionFlag(double x, double y, double rw, double rh)
    {
        const QColor blue(1, 33, 105), red(200, 16, 46);
        // The save/restore pair limits the clip to `area`. Diagonals drawn corner to corner with
        // thick pens would otherwise bleed outside the canton.
        m_p.save();
        const QRectF area(x * m_w, y * m_h, rw * m_w, rh * m_h);
        m_p.setClipRect(area);
        m_p.fillRect(area, blue);
        // All stroke widths are fractions of the area's height u. Order matters: white diagonals
        // (0.2u), then narrower red diagonals (0.067u) over them, then the white cross (0.333u),
        // then the red cross (0.2u). Each later stroke covers the middle of the earlier one.
        const double u = area.height();
        auto seg = [&](QPointF a, QPointF b, double width, const QColor& c) {
            m_p.setPen(QPen(c, width, Qt::SolidLine, Qt::FlatCap));
            m_p.drawLine(a, b);
        };
        seg(area.topLeft(), area.bottomRight(), u * 0.2, Qt::white);
        seg(area.bottomLeft(), area.topRight(), u * 0.2, Qt::white);
        seg(area.topLeft(), area.bottomRight(), u * 0.067, red);
        seg(area.bottomLeft(), area.topRight(), u * 0.067, red);
        const QPointF c = area.center();
        seg(QPointF(area.left(), c.y()), QPointF(area.right(), c.y()), u * 0.333, Qt::white);
        seg(QPointF(c.x(), area.top()), QPointF(c.x(), area.bottom()), u * 0.333, Qt::white);
        seg(QPointF(area.left(), c.y()), QPointF(area.right(), c.y()), u * 0.2, red);
        seg(QPointF(c.x(), area.top()), QPointF(c.x(), area.bottom()), u * 0.2, red);
        // Restores the clip, pen and brush, so later shapes drawn outside the canton, such as
        // Australia's stars, are not clipped away.
        m_p.restore();
    }
    // A row of small stars or dots for a canton of many stars.
    void starField(double x, double y, double rw, double rh, int cols, int rows, double r, const QColor& c)
    {
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < cols; ++i) {
                // Odd rows shift half a column towards the fly and drop their last star. With 6
                // columns and 5 rows that gives 6+5+6+5+6 = 28 stars; 4 by 3 gives 4+3+4 = 11.
                const double offset = (j % 2) ? 0.5 : 0.0;
                if (offset > 0 && i == cols - 1)
                    continue;
                // Star centres sit at the middles of the cells: column i at (i + 0.5 +
                // offset)/cols of the field's width, row j at (j + 0.5)/rows of its height.
                star(x + rw * (i + 0.5 + offset) / cols, y + rh * (j + 0.5) / rows, r, c);
            }
    }
    // Exposes the raw painter for shapes the helpers cannot draw. Callers then work in pixels and
    // set their own pen and brush.
    QPainter& painter() { return m_p; }

private:
    QPainter& m_p;
    double m_w, m_h;
};

// Shared colours used by several painters; flags needing other shades build their own QColor
// inline.
const QColor kRed(206, 17, 38), kWhite(255, 255, 255), kBlue(0, 56, 147), kGreen(0, 122, 61),
    kYellow(252, 209, 22), kBlack(20, 20, 20), kNavy(0, 36, 125), kOrange(255, 153, 51), kGold(255, 196, 0);

void sun(Flag& f, double x, double y, double r, const QColor& c, int rays)
{
    // A many-pointed star with a fat inner ratio of 0.62 gives short rays. The disc of 0.55 r then
    // fills the centre.
    f.star(x, y, r, c, rays, 0, 0.62);
    f.disc(x, y, r * 0.55, c);
}

void emblem(Flag& f, double x, double y, double r, const QColor& c, const QColor& inner)
{
    // Three concentric discs, in c, inner and c again, give a ring around a dot. The radii are 1,
    // 0.62 and 0.3 of r.
    f.disc(x, y, r, c);
    f.disc(x, y, r * 0.62, inner);
    f.disc(x, y, r * 0.3, c);
}

using Painter = std::function<void(Flag&)>;

// The flags by country ID (the order of the country list).
const std::vector<Painter>& painters()
{
    // Built once, on the first call, as a function-local static. The position in this list is the
    // country ID minus one, so entries must stay in the order of the country list. DrawFlag checks
    // the index against the size.
    static const std::vector<Painter> all = {
        // 1 Algeria
        [](Flag& f) {
            // Pales of equal width; the crescent's inner disc moves 0.07 towards the fly, and the
            // star's turn of −90 makes one point face the hoist.
            f.pales({QColor(0, 98, 51), kWhite});
            f.crescent(0.5, 0.5, 0.25, kRed, 0.07, 0.21);
            f.star(0.56, 0.5, 0.1, kRed, 5, -90);
        },
        // 2 Armenia
        [](Flag& f) { f.bands({QColor(217, 0, 18), QColor(0, 51, 160), QColor(242, 168, 0)}); },
        // 3 Australia
        [](Flag& f) {
            f.fill(QColor(0, 0, 139));
            // The Union flag fills the top-left quarter over the blue ground. The large
            // seven-point star sits below it.
            f.unionFlag(0, 0, 0.5, 0.5);
            f.star(0.25, 0.75, 0.11, kWhite, 7);
            f.star(0.75, 0.2, 0.05, kWhite, 7);
            f.star(0.63, 0.47, 0.05, kWhite, 7);
            f.star(0.87, 0.42, 0.05, kWhite, 7);
            f.star(0.75, 0.83, 0.055, kWhite, 7);
            f.star(0.81, 0.56, 0.03, kWhite, 5);
        },
        // 4 Austria
        [](Flag& f) { f.bands({QColor(237, 41, 57), kWhite, QColor(237, 41, 57)}); },
        // 5 Bangladesh
        [](Flag& f) {
            f.fill(QColor(0, 106, 78));
            f.disc(0.45, 0.5, 0.3, QColor(244, 42, 65));
        },
        // 6 Belgium
        [](Flag& f) { f.pales({kBlack, QColor(253, 218, 36), QColor(239, 51, 64)}); },
        // 7 Brunei Darussalam
        [](Flag& f) {
            f.fill(QColor(247, 224, 23));
            // The two parallelograms slope down towards the fly. The white one is drawn first, and
            // the black one overlaps its lower edge.
            f.polygon({{0, 0.2}, {1, 0.62}, {1, 0.82}, {0, 0.4}}, kWhite);
            f.polygon({{0, 0.4}, {1, 0.82}, {1, 0.98}, {0, 0.56}}, kBlack);
            // With turn 90 the shift direction is downward, and the negative shift −0.08 moves the
            // inner disc upward, so the crescent opens up. The thin rectangle then stands in its
            // middle.
            f.crescent(0.5, 0.55, 0.2, QColor(207, 17, 38), -0.08, 0.16, 90);
            f.rect(0.485, 0.3, 0.03, 0.3, QColor(207, 17, 38));
        },
        // 8 Bulgaria
        [](Flag& f) { f.bands({kWhite, QColor(0, 150, 110), QColor(214, 38, 18)}); },
        // 9 Canada
        [](Flag& f) {
            const QColor red(216, 6, 33);
            // Weights 1, 2, 1 give red pales of 0.25 at each side and a white centre of 0.5. The
            // leaf polygon is then drawn centred on x 0.5.
            f.pales({{red, 1}, {kWhite, 2}, {red, 1}});
            f.polygon({{0.5, 0.16},   {0.46, 0.26}, {0.41, 0.23}, {0.43, 0.42}, {0.37, 0.33},
                       {0.35, 0.38},  {0.3, 0.36},  {0.32, 0.48}, {0.29, 0.5},  {0.4, 0.6},
                       {0.38, 0.65},  {0.49, 0.63}, {0.49, 0.8},  {0.51, 0.8},  {0.51, 0.63},
                       {0.62, 0.65},  {0.6, 0.6},   {0.71, 0.5},  {0.68, 0.48}, {0.7, 0.36},
                       {0.65, 0.38},  {0.63, 0.33}, {0.57, 0.42}, {0.59, 0.23}, {0.54, 0.26}},
                      red);
        },
        // 10 China
        [](Flag& f) {
            f.fill(QColor(238, 28, 37));
            const QColor y(255, 255, 0);
            f.star(0.17, 0.25, 0.15, y);
            // Each small star gets its own turn, so their points face different ways around the
            // large star.
            f.star(0.33, 0.1, 0.05, y, 5, 23);
            f.star(0.4, 0.2, 0.05, y, 5, 45);
            f.star(0.4, 0.35, 0.05, y, 5, 0);
            f.star(0.33, 0.45, 0.05, y, 5, 23);
        },
        // 11 Czech Republic
        [](Flag& f) {
            f.bands({kWhite, QColor(215, 20, 26)});
            // The triangle is drawn after the bands, so it covers their hoist ends up to half the
            // width.
            f.hoistTriangle(0.5, QColor(17, 69, 126));
        },
        // 12 Denmark
        [](Flag& f) {
            f.fill(QColor(200, 16, 46));
            f.nordicCross(0.37, 0.14, kWhite);
        },
        // 13 Egypt
        [](Flag& f) {
            f.bands({QColor(206, 17, 38), kWhite, kBlack});
            emblem(f, 0.5, 0.5, 0.1, QColor(192, 147, 0), kWhite);
        },
        // 14 Finland
        [](Flag& f) {
            f.fill(kWhite);
            f.nordicCross(0.36, 0.27, QColor(0, 47, 108));
        },
        // 15 France
        [](Flag& f) { f.pales({QColor(0, 35, 149), kWhite, QColor(237, 41, 57)}); },
        // 16 Germany
        [](Flag& f) { f.bands({kBlack, QColor(221, 0, 0), QColor(255, 206, 0)}); },
        // 17 Hong Kong
        [](Flag& f) {
            f.fill(QColor(222, 41, 16));
            for (int i = 0; i < 5; ++i) {
                const double a = qDegreesToRadians(-90.0 + 72.0 * i);
                // The x offset is multiplied by h/w, so the five disc centres lie on a pixel
                // circle rather than an ellipse. Each disc's radius equals the centre distance, so
                // neighbours overlap. The small star in the ground colour is drawn over the middle
                // afterwards.
                f.disc(0.5 + 0.12 * std::cos(a) * f.h() / f.w(), 0.5 + 0.12 * std::sin(a), 0.12, kWhite);
            }
            f.star(0.5, 0.5, 0.05, QColor(222, 41, 16));
        },
        // 18 Hungary
        [](Flag& f) { f.bands({QColor(206, 41, 57), kWhite, QColor(71, 112, 80)}); },
        // 19 India
        [](Flag& f) {
            f.bands({kOrange, kWhite, QColor(19, 136, 8)});
            f.ring(0.5, 0.5, 0.13, 0.025, kNavy);
            // Twelve diameters at 15° steps, each crossing the centre, give 24 spokes. The h/w
            // factor on dx keeps the spokes reaching the round ring.
            for (int i = 0; i < 12; ++i) {
                const double a = qDegreesToRadians(15.0 * i);
                const double dx = 0.13 * std::cos(a) * f.h() / f.w(), dy = 0.13 * std::sin(a);
                f.line({0.5 - dx, 0.5 - dy}, {0.5 + dx, 0.5 + dy}, 0.01, kNavy);
            }
        },
        // 20 Iran
        [](Flag& f) {
            f.bands({QColor(35, 159, 64), kWhite, QColor(218, 0, 0)});
            // A shift of 0 with an inner radius of 0.07 inside 0.1 removes a centred disc, leaving
            // a ring. The thin rectangle then crosses it vertically.
            f.crescent(0.5, 0.5, 0.1, QColor(218, 0, 0), 0.0, 0.07);
            f.rect(0.492, 0.4, 0.016, 0.2, QColor(218, 0, 0));
        },
        // 21 Italy
        [](Flag& f) { f.pales({QColor(0, 146, 70), kWhite, QColor(206, 43, 55)}); },
        // 22 Japan
        [](Flag& f) {
            f.fill(kWhite);
            f.disc(0.5, 0.5, 0.3, QColor(188, 0, 45));
        },
        // 23 Jordan
        [](Flag& f) {
            f.bands({kBlack, kWhite, QColor(0, 122, 61)});
            f.hoistTriangle(0.5, QColor(206, 17, 38));
            f.star(0.17, 0.5, 0.09, kWhite, 7);
        },
        // 24 Korea, Republic of
        [](Flag& f) {
            f.fill(kWhite);
            const QColor red(205, 46, 58), blue(0, 71, 160);
            // Draws the blue disc, then covers it with a red path. The path runs over the top half
            // from left to right. It returns through a half circle of radius r/2 below the centre
            // line on the right, then a half circle above it on the left. The red part is
            // therefore S-shaped.
            QPainter& p = f.painter();
            const QPointF c(0.5 * f.w(), 0.5 * f.h());
            const double r = 0.25 * f.h();
            p.setPen(Qt::NoPen);
            p.setBrush(blue);
            p.drawEllipse(c, r, r);
            QPainterPath top;
            top.moveTo(c.x() - r, c.y());
            top.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 180, -180);
            top.arcTo(QRectF(c.x(), c.y() - r / 2, r, r), 0, -180);
            top.arcTo(QRectF(c.x() - r, c.y() - r / 2, r, r), 0, 180);
            p.setBrush(red);
            p.drawPath(top);
            for (int k = 0; k < 4; ++k) {
                // k picks the corner: odd k goes to x 0.8, and k below 2 goes to y 0.22. Each
                // corner gets three bars 0.045 high, 0.075 apart, starting 0.1 above the corner's
                // centre.
                const double x = k % 2 ? 0.8 : 0.2, y = k < 2 ? 0.22 : 0.78;
                for (int b = 0; b < 3; ++b)
                    f.rect(x - 0.07, y - 0.1 + b * 0.075, 0.14, 0.045, kBlack);
            }
        },
        // 25 Korea, Democratic People's Republic of
        [](Flag& f) {
            // Weights 6, 1, 15, 1, 6 sum to 29, so the red band takes 15/29 of the height.
            f.bands({{QColor(2, 79, 162), 6}, {kWhite, 1}, {QColor(237, 28, 39), 15}, {kWhite, 1}, {QColor(2, 79, 162), 6}});
            f.disc(0.36, 0.5, 0.18, kWhite);
            f.star(0.36, 0.5, 0.17, QColor(237, 28, 39));
        },
        // 26 Kuwait
        [](Flag& f) {
            f.bands({QColor(0, 122, 61), kWhite, QColor(206, 17, 38)});
            // A trapezium from the full hoist edge narrowing to the middle third at a quarter of
            // the width.
            f.polygon({{0, 0}, {0.25, 0.333}, {0.25, 0.667}, {0, 1}}, kBlack);
        },
        // 27 Luxembourg
        [](Flag& f) { f.bands({QColor(237, 41, 57), kWhite, QColor(0, 161, 222)}); },
        // 28 Malaysia
        [](Flag& f) {
            // Stripes are drawn by hand rather than with bands, so the even ones are red. Each is
            // 1/14 high plus the same 0.002 overlap.
            for (int i = 0; i < 14; ++i)
                f.rect(0, i / 14.0, 1, 1 / 14.0 + 0.002, i % 2 ? kWhite : QColor(204, 0, 1));
            const QColor blue(1, 0, 102);
            // The canton covers the top eight stripes over half the width; the crescent and the
            // 14-point star with inner ratio 0.45 sit inside it.
            f.rect(0, 0, 0.5, 8 / 14.0, blue);
            f.crescent(0.2, 0.29, 0.2, QColor(255, 204, 0), 0.06, 0.17);
            f.star(0.32, 0.29, 0.14, QColor(255, 204, 0), 14, 0, 0.45);
        },
        // 29 Mexico
        [](Flag& f) {
            f.pales({QColor(0, 104, 71), kWhite, QColor(206, 17, 38)});
            emblem(f, 0.5, 0.5, 0.14, QColor(140, 90, 40), kWhite);
            f.disc(0.5, 0.5, 0.05, QColor(0, 104, 71));
        },
        // 30 Mongolia
        [](Flag& f) {
            const QColor red(218, 32, 50);
            f.pales({red, QColor(0, 102, 179), red});
            f.disc(0.165, 0.24, 0.06, kGold);
            f.crescent(0.165, 0.38, 0.07, kGold, -0.03, 0.06, 90);
            f.rect(0.13, 0.47, 0.07, 0.04, kGold);
            f.disc(0.165, 0.62, 0.08, kGold);
            f.rect(0.13, 0.74, 0.07, 0.04, kGold);
        },
        // 31 Morocco
        [](Flag& f) {
            f.fill(QColor(193, 39, 45));
            f.star(0.5, 0.52, 0.22, QColor(0, 98, 51), 5, 0, 0.55);
            // The green star is drawn first. A smaller star in the ground colour then covers its
            // inside, leaving a green outline.
            f.star(0.5, 0.52, 0.16, QColor(193, 39, 45), 5, 0, 0.5);
        },
        // 32 Netherlands
        [](Flag& f) { f.bands({QColor(174, 28, 40), kWhite, QColor(33, 70, 139)}); },
        // 33 New Zealand
        [](Flag& f) {
            f.fill(QColor(1, 33, 105));
            f.unionFlag(0, 0, 0.5, 0.5);
            for (auto [x, y, r] : std::initializer_list<std::tuple<double, double, double>>{
                     {0.75, 0.22, 0.07}, {0.64, 0.45, 0.07}, {0.86, 0.42, 0.06}, {0.75, 0.8, 0.08}}) {
                // Each white star is drawn first, then a red star at 70% of its size on top, so
                // every red star shows a white border.
                f.star(x, y, r, kWhite);
                f.star(x, y, r * 0.7, QColor(204, 20, 43));
            }
        },
        // 34 Norway
        [](Flag& f) {
            f.fill(QColor(186, 12, 47));
            f.nordicCross(0.36, 0.25, kWhite);
            // The blue cross shares the white cross's upright at 0.36, at half its width, leaving
            // a white border around it.
            f.nordicCross(0.36, 0.125, QColor(0, 32, 91));
        },
        // 35 Pakistan
        [](Flag& f) {
            f.fill(QColor(1, 65, 28));
            f.rect(0, 0, 0.25, 1, kWhite);
            // A turn of −40° has a positive cosine and a negative sine, so the inner disc moves up
            // and towards the fly, and the crescent opens that way.
            f.crescent(0.63, 0.5, 0.3, kWhite, 0.09, 0.26, -40);
            f.star(0.72, 0.38, 0.09, kWhite, 5, 20);
        },
        // 36 Papua New Guinea
        [](Flag& f) {
            f.fill(kBlack);
            // The red triangle covers the half above the diagonal from the top-left to the
            // bottom-right corner.
            f.polygon({{0, 0}, {1, 0}, {1, 1}}, QColor(206, 17, 38));
            for (auto [x, y] : std::initializer_list<std::pair<double, double>>{
                     {0.22, 0.5}, {0.13, 0.68}, {0.3, 0.67}, {0.22, 0.86}, {0.2, 0.7}})
                f.star(x, y, 0.05, kWhite);
            f.polygon({{0.6, 0.2}, {0.85, 0.15}, {0.78, 0.28}, {0.88, 0.42}, {0.7, 0.36}, {0.62, 0.45}},
                      QColor(252, 209, 22));
        },
        // 37 Philippines
        [](Flag& f) {
            f.bands({QColor(0, 56, 168), QColor(206, 17, 38)});
            f.hoistTriangle(0.43, kWhite);
            sun(f, 0.15, 0.5, 0.16, QColor(252, 209, 22), 8);
            f.star(0.04, 0.12, 0.045, QColor(252, 209, 22));
            f.star(0.04, 0.88, 0.045, QColor(252, 209, 22));
            f.star(0.37, 0.5, 0.045, QColor(252, 209, 22));
        },
        // 38 Poland
        [](Flag& f) { f.bands({kWhite, QColor(220, 20, 60)}); },
        // 39 Portugal
        [](Flag& f) {
            // Weights 2 and 3 put the green/red border at x 0.4, where the ring and discs are
            // centred.
            f.pales({{QColor(0, 102, 0), 2}, {QColor(255, 0, 0), 3}});
            f.ring(0.4, 0.5, 0.17, 0.04, kYellow);
            f.disc(0.4, 0.5, 0.1, kWhite);
            f.disc(0.4, 0.5, 0.06, QColor(255, 0, 0));
        },
        // 40 Qatar
        [](Flag& f) {
            f.fill(QColor(138, 21, 56));
            f.rect(0, 0, 0.27, 1, kWhite);
            // Nine triangles, each spanning one ninth of the height with its apex at x 0.37, make
            // the serrated white edge.
            for (int i = 0; i < 9; ++i) {
                const double y0 = i / 9.0, y1 = (i + 1) / 9.0;
                f.polygon({{0.27, y0}, {0.37, (y0 + y1) / 2}, {0.27, y1}}, kWhite);
            }
        },
        // 41 Romania
        [](Flag& f) { f.pales({QColor(0, 43, 127), QColor(252, 209, 22), QColor(206, 17, 38)}); },
        // 42 Russia
        [](Flag& f) { f.bands({kWhite, QColor(0, 57, 166), QColor(213, 43, 30)}); },
        // 43 Saudi Arabia
        [](Flag& f) {
            f.fill(QColor(0, 108, 53));
            // Heights alternate between 0.05 and 0.09 on even and odd i.
            for (int i = 0; i < 5; ++i)
                f.rect(0.2 + i * 0.13, 0.3, 0.09, 0.05 + 0.04 * (i % 2), kWhite);
            f.rect(0.2, 0.45, 0.6, 0.035, kWhite);
            f.line({0.22, 0.66}, {0.76, 0.66}, 0.04, kWhite);
            f.polygon({{0.76, 0.62}, {0.82, 0.66}, {0.76, 0.7}}, kWhite);
        },
        // 44 Seychelles
        [](Flag& f) {
            f.fill(QColor(0, 122, 61));
            // Every polygon starts at the bottom hoist corner (0, 1). The later fans cover the
            // green ground, and the green shows only in the last wedge towards the bottom right.
            f.polygon({{0, 1}, {0, 0}, {0.333, 0}}, QColor(0, 63, 135));
            f.polygon({{0, 1}, {0.333, 0}, {0.667, 0}}, QColor(252, 216, 86));
            f.polygon({{0, 1}, {0.667, 0}, {1, 0}, {1, 0.333}}, QColor(214, 40, 40));
            f.polygon({{0, 1}, {1, 0.333}, {1, 0.667}}, kWhite);
        },
        // 45 Singapore
        [](Flag& f) {
            f.bands({QColor(239, 51, 64), kWhite});
            f.crescent(0.17, 0.25, 0.15, kWhite, 0.05, 0.13);
            for (int i = 0; i < 5; ++i) {
                const double a = qDegreesToRadians(-90.0 + 72.0 * i);
                f.star(0.26 + 0.07 * std::cos(a) * f.h() / f.w(), 0.25 + 0.07 * std::sin(a), 0.03, kWhite);
            }
        },
        // 46 Slovakia
        [](Flag& f) {
            f.bands({kWhite, QColor(11, 78, 162), QColor(238, 28, 37)});
            f.polygon({{0.2, 0.23}, {0.44, 0.23}, {0.44, 0.6}, {0.32, 0.78}, {0.2, 0.6}}, kWhite);
            // The red shield is slightly smaller than the white one drawn first, so a white border
            // remains around it.
            f.polygon({{0.22, 0.26}, {0.42, 0.26}, {0.42, 0.59}, {0.32, 0.74}, {0.22, 0.59}}, QColor(238, 28, 37));
            f.rect(0.31, 0.3, 0.02, 0.34, kWhite);
            f.rect(0.27, 0.38, 0.1, 0.035, kWhite);
            f.rect(0.28, 0.47, 0.08, 0.035, kWhite);
        },
        // 47 South Africa
        [](Flag& f) {
            f.bands({QColor(224, 60, 49), QColor(0, 35, 149)});
            // Points at −0.05 and 1.05 push the white arms past the corners; the image clips them.
            f.polygon({{0, -0.05}, {0.45, 0.4}, {1, 0.4}, {1, 0.6}, {0.45, 0.6}, {0, 1.05}}, kWhite);
            f.polygon({{0, 0.05}, {0.42, 0.46}, {1, 0.46}, {1, 0.54}, {0.42, 0.54}, {0, 0.95}}, QColor(0, 122, 77));
            f.polygon({{0, 0.18}, {0.3, 0.5}, {0, 0.82}}, QColor(255, 182, 18));
            f.polygon({{0, 0.25}, {0.25, 0.5}, {0, 0.75}}, kBlack);
        },
        // 48 Spain
        [](Flag& f) {
            // Weights 1, 2, 1 make the yellow band half the height.
            f.bands({{QColor(170, 21, 27), 1}, {QColor(241, 191, 0), 2}, {QColor(170, 21, 27), 1}});
            f.rect(0.22, 0.38, 0.1, 0.26, QColor(170, 21, 27));
            f.rect(0.24, 0.42, 0.06, 0.18, QColor(241, 191, 0));
        },
        // 49 Sri Lanka
        [](Flag& f) {
            f.fill(QColor(255, 190, 41));
            f.rect(0.04, 0.06, 0.11, 0.88, QColor(0, 83, 78));
            f.rect(0.15, 0.06, 0.11, 0.88, QColor(255, 90, 0));
            f.rect(0.3, 0.06, 0.66, 0.88, QColor(141, 21, 58));
            f.polygon({{0.5, 0.3}, {0.7, 0.3}, {0.76, 0.45}, {0.7, 0.72}, {0.52, 0.72}, {0.46, 0.5}},
                      QColor(255, 190, 41));
        },
        // 50 Sudan
        [](Flag& f) {
            f.bands({QColor(210, 16, 52), kWhite, kBlack});
            f.hoistTriangle(0.4, QColor(0, 114, 41));
        },
        // 51 Suriname
        [](Flag& f) {
            f.bands({{QColor(55, 126, 63), 2}, {kWhite, 1}, {QColor(180, 10, 45), 4}, {kWhite, 1}, {QColor(55, 126, 63), 2}});
            f.star(0.5, 0.5, 0.19, QColor(236, 200, 29));
        },
        // 52 Sweden
        [](Flag& f) {
            f.fill(QColor(0, 106, 167));
            f.nordicCross(0.375, 0.2, QColor(254, 204, 0));
        },
        // 53 Switzerland
        [](Flag& f) {
            f.fill(QColor(218, 41, 28));
            f.greekCross(0.18, 0.6, kWhite);
        },
        // 54 Syria
        [](Flag& f) {
            f.bands({QColor(206, 17, 38), kWhite, kBlack});
            f.star(0.36, 0.5, 0.1, QColor(0, 122, 61));
            f.star(0.64, 0.5, 0.1, QColor(0, 122, 61));
        },
        // 55 Taiwan
        [](Flag& f) {
            f.fill(QColor(254, 0, 0));
            f.rect(0, 0, 0.5, 0.5, QColor(0, 0, 149));
            sun(f, 0.25, 0.25, 0.17, kWhite, 12);
            f.disc(0.25, 0.25, 0.085, QColor(0, 0, 149));
            f.disc(0.25, 0.25, 0.07, kWhite);
        },
        // 56 Thailand
        [](Flag& f) {
            f.bands({{QColor(165, 25, 49), 1}, {kWhite, 1}, {QColor(45, 42, 74), 2}, {kWhite, 1}, {QColor(165, 25, 49), 1}});
        },
        // 57 Tunisia
        [](Flag& f) {
            f.fill(QColor(231, 0, 19));
            f.disc(0.5, 0.5, 0.25, kWhite);
            f.crescent(0.5, 0.5, 0.19, QColor(231, 0, 19), 0.06, 0.155);
            f.star(0.54, 0.5, 0.1, QColor(231, 0, 19), 5, -90);
        },
        // 58 Turkey
        [](Flag& f) {
            f.fill(QColor(227, 10, 23));
            f.crescent(0.38, 0.5, 0.25, kWhite, 0.0625, 0.2);
            f.star(0.52, 0.5, 0.125, kWhite, 5, -90);
        },
        // 59 Ukraine
        [](Flag& f) { f.bands({QColor(0, 87, 183), QColor(255, 215, 0)}); },
        // 60 United Arab Emirates
        [](Flag& f) {
            f.bands({QColor(0, 115, 47), kWhite, kBlack});
            f.rect(0, 0, 0.25, 1, QColor(255, 0, 0));
        },
        // 61 United Kingdom
        [](Flag& f) { f.unionFlag(0, 0, 1, 1); },
        // 62 United States of America
        [](Flag& f) {
            // Thirteen stripes, with even i red, so the top and bottom are both red.
            for (int i = 0; i < 13; ++i)
                f.rect(0, i / 13.0, 1, 1 / 13.0 + 0.002, i % 2 ? kWhite : QColor(178, 34, 52));
            // The canton covers the top seven stripes over 0.4 of the width. Its star field is
            // inset by 0.01, and the stagger gives 28 stars.
            f.rect(0, 0, 0.4, 7 / 13.0, QColor(60, 59, 110));
            f.starField(0.01, 0.01, 0.38, 7 / 13.0 - 0.02, 6, 5, 0.035, kWhite);
        },
        // 63 Uzbekistan
        [](Flag& f) {
            f.bands({{QColor(0, 153, 181), 10}, {QColor(206, 17, 38), 1}, {kWhite, 10}, {QColor(206, 17, 38), 1},
                     {QColor(30, 181, 58), 10}});
            f.crescent(0.13, 0.17, 0.11, kWhite, 0.04, 0.1);
            // The 4 by 3 field with its staggered middle row draws 11 stars.
            f.starField(0.2, 0.04, 0.2, 0.26, 4, 3, 0.025, kWhite);
        },
        // 64 Venezuela
        [](Flag& f) {
            f.bands({QColor(255, 204, 0), QColor(0, 36, 125), QColor(207, 20, 43)});
            for (int i = 0; i < 8; ++i) {
                // Eight angles from 200° to 340° in 20° steps all have a negative sine, so the
                // stars form an arch above y 0.62. The h/w factor keeps the arch round.
                const double a = qDegreesToRadians(200.0 + 140.0 * i / 7);
                f.star(0.5 + 0.2 * std::cos(a) * f.h() / f.w(), 0.62 + 0.2 * std::sin(a), 0.035, kWhite);
            }
        },
        // 65 Vietnam
        [](Flag& f) {
            f.fill(QColor(218, 37, 29));
            f.star(0.5, 0.5, 0.3, QColor(255, 255, 0));
        },
        // 66 Zimbabwe
        [](Flag& f) {
            const QColor g(49, 145, 52), y(255, 210, 0), r(214, 40, 40);
            // Seven equal bands. The black triangle drawn next, with a slightly smaller white one
            // over it, leaves a black edge around the white.
            f.bands({g, y, r, kBlack, r, y, g});
            f.polygon({{0, 0}, {0.43, 0.5}, {0, 1}}, kBlack);
            f.polygon({{0, 0.03}, {0.4, 0.5}, {0, 0.97}}, kWhite);
            f.star(0.14, 0.5, 0.12, r);
        },
        // 67 Croatia
        [](Flag& f) {
            f.bands({QColor(255, 0, 0), kWhite, QColor(23, 23, 150)});
            // Checks alternate on (i + j) % 2, so the top-left check and the corners are red.
            for (int j = 0; j < 5; ++j)
                for (int i = 0; i < 5; ++i)
                    f.rect(0.42 + i * 0.032, 0.28 + j * 0.08, 0.032, 0.08, (i + j) % 2 ? kWhite : QColor(255, 0, 0));
        },
        // 68 Serbia
        [](Flag& f) {
            f.bands({QColor(198, 54, 60), QColor(12, 64, 118), kWhite});
            f.polygon({{0.27, 0.22}, {0.4, 0.22}, {0.4, 0.62}, {0.335, 0.76}, {0.27, 0.62}}, QColor(198, 54, 60));
            f.rect(0.325, 0.3, 0.02, 0.36, kWhite);
            f.rect(0.29, 0.45, 0.09, 0.035, kWhite);
        },
        // 69 Tajikistan
        [](Flag& f) {
            f.bands({{QColor(204, 0, 0), 2}, {kWhite, 3}, {QColor(0, 102, 0), 2}});
            // With shift 0 and inner radius 0, nothing is taken out, so a full disc is drawn. The
            // white rectangle is then drawn over its lower half.
            f.crescent(0.5, 0.52, 0.1, QColor(248, 200, 0), 0.0, 0.0);
            f.rect(0.46, 0.5, 0.08, 0.05, kWhite);
            // Seven stars at angles from 200° to 340° in steps of 140/6° form an arch above y
            // 0.56.
            for (int i = 0; i < 7; ++i) {
                const double a = qDegreesToRadians(200.0 + 140.0 * i / 6);
                f.star(0.5 + 0.2 * std::cos(a) * f.h() / f.w(), 0.56 + 0.2 * std::sin(a), 0.03, QColor(248, 200, 0));
            }
        },
        // 70 Kyrgyzstan
        [](Flag& f) {
            f.fill(QColor(232, 17, 45));
            // Forty short rays from the sun helper, then a red disc and a yellow disc, which leave
            // a red ring inside.
            sun(f, 0.5, 0.5, 0.3, QColor(255, 239, 0), 40);
            f.disc(0.5, 0.5, 0.12, QColor(232, 17, 45));
            f.disc(0.5, 0.5, 0.095, QColor(255, 239, 0));
        },
        // 71 Lao People's Democratic Republic
        [](Flag& f) {
            f.bands({{QColor(206, 17, 38), 1}, {QColor(0, 40, 104), 2}, {QColor(206, 17, 38), 1}});
            f.disc(0.5, 0.5, 0.2, kWhite);
        },
        // 72 Cambodia
        [](Flag& f) {
            f.bands({{QColor(3, 46, 161), 1}, {QColor(224, 0, 37), 2}, {QColor(3, 46, 161), 1}});
            f.polygon({{0.3, 0.66}, {0.3, 0.5}, {0.36, 0.44}, {0.4, 0.5}, {0.44, 0.38}, {0.5, 0.28},
                       {0.56, 0.38}, {0.6, 0.5}, {0.64, 0.44}, {0.7, 0.5}, {0.7, 0.66}},
                      kWhite);
        },
        // 73 Estonia
        [](Flag& f) { f.bands({QColor(0, 114, 206), kBlack, kWhite}); },
        // 74 Mauritius
        [](Flag& f) { f.bands({QColor(234, 40, 57), QColor(26, 32, 110), QColor(255, 214, 0), QColor(0, 165, 81)}); },
    };
    return all;
}

} // namespace

QImage DrawFlag(std::int32_t countryId, int width)
{
    // Integer division: a width of 96 gives a height of 64, and 100 gives 66.
    const int height = width * 2 / 3;
    QImage image(width, height, QImage::Format_RGB32);
    // Filling with white first means an ID outside the list still yields a white flag with the
    // sheen and edge.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const auto& all = painters();
    // IDs outside 1 to the list's size skip the painter entirely.
    if (countryId >= 1 && std::size_t(countryId) <= all.size()) {
        Flag flag(p, QSizeF(width, height));
        all[std::size_t(countryId - 1)](flag);
    }
    // A little cloth: light from the top left, a soft fold across the middle, a thin edge.
    QLinearGradient sheen(0, 0, width, height);
    sheen.setColorAt(0.0, QColor(255, 255, 255, 46));
    sheen.setColorAt(0.45, QColor(255, 255, 255, 0));
    sheen.setColorAt(0.55, QColor(0, 0, 0, 18));
    sheen.setColorAt(1.0, QColor(0, 0, 0, 34));
    p.fillRect(image.rect(), sheen);
    // Antialiasing is turned off so the one-pixel edge lands on whole pixels.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(0, 0, 0, 70));
    p.setBrush(Qt::NoBrush);
    // Shrinking by one pixel keeps the outline of a one-pixel pen inside the image; without it,
    // the right and bottom edges would fall outside.
    p.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

QByteArray FlagFile(const TreatyCountry& country)
{
    // Always drawn at the default width of 96, so stored flags are 96×64.
    const QImage image = DrawFlag(country.id);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The country's jpeg flag selects JPEG at quality 92; all others are saved as PNG. Both are
    // written through the buffer into the returned bytes.
    if (country.jpeg)
        image.save(&buffer, "JPG", 92);
    else
        image.save(&buffer, "PNG");
    return bytes;
}

} // namespace sampledata
