#include "regulations/windowplacement.h"

#include <algorithm>
#include <array>

namespace regulations {

namespace {

qint64 area(const QRect& r)
{
    return r.isValid() ? qint64(r.width()) * r.height() : 0;
}

} // namespace

QRect PlaceBeside(const QRect& keepVisible, const QRect& owner, QSize size, const QRect& screen, QSize minimum)
{
    if (keepVisible.isEmpty() || screen.isEmpty() || size.isEmpty())
        return {};
    const QRect pane = keepVisible.intersected(screen);
    if (pane.isEmpty())
        return {};
    // The four parts of the screen beside the pane; the one holding most of the owner is where
    // its document shows.
    enum Side { Right, Left, Below, Above };
    const std::array<QRect, 4> sides{
        QRect(QPoint(pane.right() + 1, screen.top()), screen.bottomRight()),
        QRect(screen.topLeft(), QPoint(pane.left() - 1, screen.bottom())),
        QRect(QPoint(screen.left(), pane.bottom() + 1), screen.bottomRight()),
        QRect(screen.topLeft(), QPoint(screen.right(), pane.top() - 1)),
    };
    // A side that holds the smallest window wins over one that does not; then the side with
    // most of the owner; then the larger side.
    auto holds = [&](const QRect& r) { return r.width() >= minimum.width() && r.height() >= minimum.height(); };
    int best = -1;
    for (int i = 0; i < 4; ++i) {
        const QRect& s = sides[std::size_t(i)];
        if (s.isEmpty())
            continue;
        if (best < 0) {
            best = i;
            continue;
        }
        const QRect& b = sides[std::size_t(best)];
        if (holds(s) != holds(b)) {
            if (holds(s))
                best = i;
            continue;
        }
        const qint64 share = area(s.intersected(owner));
        const qint64 bestShare = area(b.intersected(owner));
        if (share > bestShare || (share == bestShare && area(s) > area(b)))
            best = i;
    }
    if (best < 0)
        return {};
    const QRect side = sides[std::size_t(best)];
    // As large as asked where the side allows, never below the smallest, never beyond the screen.
    const QSize fitted(std::min(std::max(minimum.width(), std::min(size.width(), side.width())), screen.width()),
                       std::min(std::max(minimum.height(), std::min(size.height(), side.height())), screen.height()));
    QPoint at;
    switch (Side(best)) {
    case Right:
        at = QPoint(side.left(), pane.top());
        break;
    case Left:
        at = QPoint(side.right() + 1 - fitted.width(), pane.top());
        break;
    case Below:
        at = QPoint(pane.left(), side.top());
        break;
    case Above:
        at = QPoint(pane.left(), side.bottom() + 1 - fitted.height());
        break;
    }
    // Kept whole on the screen: a window larger than its side covers as little of the pane as
    // the screen allows.
    at.setX(std::clamp(at.x(), screen.left(), screen.right() + 1 - fitted.width()));
    at.setY(std::clamp(at.y(), screen.top(), screen.bottom() + 1 - fitted.height()));
    return QRect(at, fitted);
}

} // namespace regulations
