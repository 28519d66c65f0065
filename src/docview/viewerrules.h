#pragma once
// The document viewer's small rules, apart from any widget: the zoom slider's steps, the texts of
// the page, section and zoom panes, and the page colour of a theme.
#include <QColor>
#include <QString>
#include <optional>

namespace docview {

inline constexpr int kMinZoom = 10;
inline constexpr int kMaxZoom = 400;

// The zoom after a command of the zoom slider (the scroll-bar codes: 0 one step smaller, 1 one
// step larger, 2 and 3 twenty smaller or larger, 5 the dragged position, 6 the left end, 7 the
// right end; 4, 8 and anything else keep `zoom`). Steps go to the next multiple of ten: 95 gives
// 80 smaller and 100 larger. The result stays within 10-400.
int ZoomAfterSliderCommand(int zoom, int command, int position);

// "Page : 3/12", or "Page : -" in full-width view.
QString PagePaneText(bool fullWidthView, int page, int pageCount);
// "Section : 1/2".
QString SectionPaneText(int section, int sectionCount);
// "120%".
QString ZoomPaneText(int zoom);

// The colour around the pages for the program-wide `themeNumber` ("0".."7"); nothing (the colour
// stays as it is) for any other value.
std::optional<QColor> ThemePageColour(const QString& themeNumber);

} // namespace docview
