#include "docview/viewerrules.h"

#include "commandbars/theme.h"

namespace docview {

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
