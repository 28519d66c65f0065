#pragma once
// The document viewer's small rules, apart from any widget: the texts of the page, section and
// zoom panes, and the page colour of a theme. The zoom steps are commandbars/zoomslider.h's.
#include <QColor>
#include <QString>
#include <optional>

namespace docview {

// "Page : 3/12", or "Page : -" in full-width view.
QString PagePaneText(bool fullWidthView, int page, int pageCount);
// "Section : 1/2".
QString SectionPaneText(int section, int sectionCount);
// "120%".
QString ZoomPaneText(int zoom);

// The colour around the pages for the program-wide `themeNumber` ("0".."7"); nothing (the colour
// stays as it is) for any other value.
std::optional<QColor> ThemePageColour(const QString& themeNumber);

// The colour of a text drawn straight on `background` (a heading on the page colour): `preferred`
// (the theme's text colour) where it reads well, with a contrast of at least 4.5 to 1, else white
// or black, whichever stands out more.
QColor ReadableTextColour(const QColor& background, const QColor& preferred);

} // namespace docview
