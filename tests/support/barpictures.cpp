/*
 * Measures, on a grab of a window, how many pixels of each bar picture differ strongly from the
 * surface behind them, and turns too few into test failures. ExpectBarPicturesStandOut works out
 * where each qualifying button and status-bar switch draws its picture. It maps that rectangle
 * into the grab and counts with StandingOutPixels against a minimum set by picture size, naming
 * the theme in each failure.
 */
#include "support/barpictures.h"

#include "commandbars/buttons.h"
#include "commandbars/commandbars.h"
#include "commandbars/statusbar.h"
#include "commandbars/theme.h"

#include <QHash>
#include <QWidget>
#include <gtest/gtest.h>

namespace testsupport {

namespace {
// A colour distance a reader sees at a glance (a quarter of the largest): dark strokes on a dark
// grey bar stay well under it, an orange arrow on light grey well over.
constexpr int kStandOut = 110;
} // namespace

// Distance is Euclidean over red, green and blue, compared squared to avoid a square root: a black
// pixel on grey 128 gives 3·128² = 49152, above 110² = 12100, so it counts.
int StandingOutPixels(const QImage& image, const QRect& icon)
{
    int count = 0;
    for (int y = icon.top(); y <= icon.bottom(); ++y) {
        // The column left of the icon must lie inside the image; ExpectBarPicturesStandOut checks
        // this before calling.
        const QColor behind = image.pixelColor(icon.left() - 1, y);
        for (int x = icon.left(); x <= icon.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int dr = c.red() - behind.red(), dg = c.green() - behind.green(), db = c.blue() - behind.blue();
            if (dr * dr + dg * dg + db * db >= kStandOut * kStandOut)
                ++count;
        }
    }
    return count;
}

int StandingOutFromSurface(const QImage& image, const QRect& area)
{
    // Clipping to the image measures only the part of the area inside the grab; an empty
    // intersection counts nothing.
    const QRect inside = area.intersected(image.rect());
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y)];
    // The surface is the colour with the most pixels; on a tie, whichever the hash yields first
    // wins.
    QRgb surface = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            surface = it.key();
        }
    const QColor behind = QColor::fromRgb(surface);
    int count = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int dr = c.red() - behind.red(), dg = c.green() - behind.green(), db = c.blue() - behind.blue();
            if (dr * dr + dg * dg + db * db >= kStandOut * kStandOut)
                ++count;
        }
    }
    return count;
}

QStringList ExpectBarPicturesStandOut(QWidget* window)
{
    const QString theme = commandbars::ThemeManager::instance().palette().name;
    const QImage shot = window->grab().toImage();
    QStringList checked;
    for (commandbars::BarButton* b : window->findChildren<commandbars::BarButton*>()) {
        // Skips buttons that are hidden, disabled, without a picture or a command, or owned by
        // another top-level window.
        if (!b->isVisible() || b->window() != window || !b->isEnabled() || !b->showsIcon() || !b->control())
            continue;
        const bool large = b->mode() == commandbars::ButtonMode::Large;
        const int side = large ? 32 : 16;
        const bool centred = b->mode() == commandbars::ButtonMode::IconOnly && !b->showsCaption() &&
                             b->control()->kind() == commandbars::ItemKind::Button;
        // A large button draws a 32-pixel picture centred across its width, 3 pixels from the top.
        // An icon-only plain button centres a 16-pixel one, and any other sits 3 pixels from the
        // left, centred vertically: a 40×22 small button gives (3, 3, 16, 16).
        const QRect icon = large     ? QRect((b->width() - side) / 2, 3, side, side)
                           : centred ? QRect((b->width() - side) / 2, (b->height() - side) / 2, side, side)
                                     : QRect(3, (b->height() - side) / 2, side, side);
        const QRect inShot = icon.translated(b->mapTo(window, QPoint(0, 0)));
        // Widening by one pixel on the left keeps the background column that StandingOutPixels
        // reads inside the grab.
        if (!shot.rect().contains(inShot.adjusted(-1, 0, 0, 0)) || !b->visibleRegion().contains(icon))
            continue; // cut off by a narrow window
        const int standing = StandingOutPixels(shot, inShot);
        // A large picture needs at least 40 standing-out pixels, a small one 12; the message names
        // the theme, the command id and the text shown.
        EXPECT_GE(standing, large ? 40 : 12) << theme.toStdString() << ": " << b->control()->id() << " "
                                             << b->shownText().toStdString();
        checked << QString::number(b->control()->id());
    }
    for (commandbars::StatusPane* pane : window->findChildren<commandbars::StatusPane*>()) {
        if (pane->kind() != commandbars::StatusPane::Kind::Switch || !pane->isVisible() || pane->window() != window)
            continue;
        for (const commandbars::SwitchItem& item : pane->switchItems()) {
            if (item.icon.isNull())
                continue;
            const QRect r = pane->switchRect(item.id);
            // The switch picture is taken as 16 pixels square, starting 7 pixels left of and above
            // its rectangle's centre.
            const QRect icon(r.center().x() - 7, r.center().y() - 7, 16, 16);
            EXPECT_GE(StandingOutPixels(shot, icon.translated(pane->mapTo(window, QPoint(0, 0)))), 12)
                << theme.toStdString() << ": switch " << item.id;
            checked << QString::number(item.id);
        }
    }
    return checked;
}

} // namespace testsupport
