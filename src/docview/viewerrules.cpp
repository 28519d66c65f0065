/*
 * Builds the viewer's status-pane texts, maps a theme number to a page colour through the theme
 * manager, and picks a heading colour that stays legible on a background by a luminance-contrast
 * test.
 */
#include "docview/viewerrules.h"

#include "commandbars/theme.h"

#include <cmath>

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
    // trimmed() lets " 3" parse as 3; any text toInt() rejects, such as an empty string or
    // letters, gives no colour.
    const int number = themeNumber.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return commandbars::ThemeManager::instance().pageColor(number);
}

namespace {

// Relative luminance of a colour on a screen (sRGB), 0 for black to 1 for white.
double luminance(const QColor& c)
{
    // Linearises one 0..1 channel: values up to 0.03928 scale by 1/12.92, larger ones follow the
    // 2.4 power curve, so 1 stays 1 and 0 stays 0.
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    // Adding 0.05 to both keeps black from dividing by zero; the ratio runs from 1 for equal
    // colours to 21 for white against black.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

QColor ReadableTextColour(const QColor& background, const QColor& preferred)
{
    if (preferred.isValid() && contrast(preferred, background) >= 4.5)
        return preferred;
    const QColor white(255, 255, 255), black(0, 0, 0);
    // On a white background black scores 21 and white 1, so black is chosen; a tie goes to white.
    return contrast(white, background) >= contrast(black, background) ? white : black;
}

} // namespace docview
