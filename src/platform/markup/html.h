#pragma once
// Conversion of label markup (StackPanel, Grid, Border, TextBlock, Run, Bold, Italic, Underline,
// LineBreak, Image, Hyperlink, ...) into the HTML subset that Qt's rich text understands.
//
// Widget-free: the markup label (markuplabel.h) shows the result; tests check it directly.
#include <QColor>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QString>

namespace markup {

// A linear gradient in the unit square of the box it paints (XAML's StartPoint/EndPoint).
struct Gradient
{
    QPointF start{0, 0};
    QPointF end{0, 1};
    QList<std::pair<qreal, QColor>> stops;
};

// What a Hyperlink element asks for: the name of its Click handler and/or its address.
struct Link
{
    QString handler; // Click='HyperClick' -> "HyperClick"
    QString uri;     // NavigateUri
    QString text;    // the link's visible text
};

struct HtmlResult
{
    QString html;
    // Gradient backgrounds, keyed by the index of the <table> element (in the order the
    // tables start in `html`) whose single cell they fill. Qt's HTML has no gradients, so
    // the label paints them onto the laid-out document.
    QMap<int, Gradient> tableGradients;
    // Links in order; a link's anchor is "markup-link:<index>".
    QList<Link> links;
    bool wellFormed = true;
};

// Scheme of image sources: <Image Source='12'/> becomes <img src="markup-image:12">.
inline constexpr const char* kImageScheme = "markup-image";
// Scheme of hyperlink anchors.
inline constexpr const char* kLinkScheme = "markup-link";

// Converts markup to HTML. Plain text (no elements) becomes one paragraph; text that cannot
// be read as markup is shown as text. Never fails.
HtmlResult toHtml(const QString& markup);

// The text a reader sees: blocks on their own lines, LineBreak as a line break, whitespace
// collapsed as the renderer does.
QString toPlainText(const QString& markup);

// Parses a XAML colour: "#rgb", "#rrggbb", "#aarrggbb" or a name ("Red", "White").
// Returns an invalid colour when the text is none of these.
QColor parseColor(QStringView text);

} // namespace markup
