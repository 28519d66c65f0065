#include "docview/viewerrules.h"

#include "commandbars/theme.h"

#include <algorithm>

namespace docview {

int ZoomAfterSliderCommand(int z, int command, int position)
{
    switch (command) {
    case 0:
        return std::max((z / 10 - 1) * 10, kMinZoom);
    case 1:
        return std::min((z / 10 + 1) * 10, kMaxZoom);
    case 2:
        return std::max(z - 20, kMinZoom);
    case 3:
        return std::min(z + 20, kMaxZoom);
    case 5:
        // The slider only gives positions within its range; a stray one must not leave it.
        return std::clamp(position, kMinZoom, kMaxZoom);
    case 6:
        return kMinZoom;
    case 7:
        return kMaxZoom;
    default:
        return z;
    }
}

QString PagePaneText(bool fullWidthView, int page, int pageCount)
{
    if (fullWidthView)
        return QStringLiteral("Page : -");
    return QStringLiteral("Page : %1/%2").arg(page).arg(pageCount);
}

QString SectionPaneText(int section, int sectionCount)
{
    return QStringLiteral("Section : %1/%2").arg(section).arg(sectionCount);
}

QString ZoomPaneText(int zoom)
{
    return QString::number(zoom) + QLatin1Char('%');
}

std::optional<QColor> ThemePageColour(const QString& themeNumber)
{
    bool ok = false;
    const int number = themeNumber.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return cmdbars::ThemeManager::instance().pageColor(number);
}

} // namespace docview
