/*
 * Converts XAML-like markup into the HTML subset the rich-text layout draws, and into plain text.
 * parse builds a node tree, and Converter walks it. Containers become paragraphs or tables, and
 * inline elements become spans. Two things travel down the walk: an inherited TextStyle, and a
 * Thickness of outer space whose left and right reach every child but whose top and bottom reach
 * only the first and last. Every table takes a number from a shared counter, gradient backgrounds
 * are stored under that number, and hyperlinks are stored by index and referenced through
 * kLinkScheme.
 */
#include "markup/html.h"

#include "markup/parser.h"

#include <QRegularExpression>
#include <optional>

namespace markup {

// Returns an invalid QColor for empty text, bad hex digits, a hex length other than 3, 6 or 8, or
// an unknown name. The name "Transparent" is matched without regard to case and gives alpha 0.
QColor parseColor(QStringView text)
{
    const QString t = text.trimmed().toString();
    if (t.isEmpty())
        return {};
    if (t.startsWith(u'#')) {
        const QString hex = t.mid(1);
        bool ok = false;
        const uint v = hex.toUInt(&ok, 16);
        if (!ok)
            return {};
        switch (hex.size()) {
        case 3:
            // Each digit is repeated by multiplying by 17: "#1a3" gives red 17, green 170, blue
            // 51.
            return QColor(int((v >> 8) & 0xF) * 17, int((v >> 4) & 0xF) * 17, int(v & 0xF) * 17);
        case 6:
            return QColor(int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF));
        case 8:
            // The eight-digit form puts alpha first: "#80FF0000" is red 255 with alpha 128.
            return QColor(int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF), int((v >> 24) & 0xFF));
        default:
            return {};
        }
    }
    if (t.compare(u"Transparent", Qt::CaseInsensitive) == 0)
        return QColor(0, 0, 0, 0);
    // XAML's named colours are the SVG/CSS names.
    QColor c = QColor::fromString(t.toLower());
    return c.isValid() ? c : QColor();
}

namespace {

// Per-side distances in pixels. The + operator adds side by side, which is how a child's own
// margin is stacked onto the space its container passes down.
struct Thickness
{
    qreal left = 0, top = 0, right = 0, bottom = 0;
    bool isZero() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    Thickness operator+(const Thickness& o) const
    {
        return {left + o.left, top + o.top, right + o.right, bottom + o.bottom};
    }
};

// Accepts a plain number or one ending in "px" or "pt"; points convert at 96/72, so "12pt" gives
// 16. Any other suffix, an unparsable number, infinity or NaN gives nullopt.
std::optional<qreal> parseNumber(QStringView s)
{
    QString t = s.trimmed().toString();
    qreal scale = 1;
    if (t.endsWith(u"px", Qt::CaseInsensitive))
        t.chop(2);
    else if (t.endsWith(u"pt", Qt::CaseInsensitive)) {
        t.chop(2);
        scale = 96.0 / 72.0;
    }
    bool ok = false;
    const qreal v = t.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v * scale;
}

// "4" -> all sides; "2,6" -> horizontal, vertical; "12,4,2,2" -> left, top, right, bottom.
Thickness parseThickness(const QString& s)
{
    // An absent attribute, zero parts or exactly three parts all give zero on every side. More
    // than four parts use only the first four.
    if (s.isNull())
        return {};
    // Commas and whitespace both separate parts, so "2, 6" and "2 6" read alike.
    const QStringList parts = s.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts);
    QList<qreal> v;
    for (const QString& p : parts) {
        // An unparsable part becomes 0 but still counts as a part, so "a,4" gives 0 horizontally
        // and 4 vertically.
        const auto n = parseNumber(p);
        // Negative margins cannot be drawn by the rich-text layout; clamp rather than reject.
        v.append(n ? std::clamp(*n, 0.0, 2000.0) : 0.0);
    }
    if (v.size() == 1)
        return {v[0], v[0], v[0], v[0]};
    if (v.size() == 2)
        return {v[0], v[1], v[0], v[1]};
    if (v.size() >= 4)
        return {v[0], v[1], v[2], v[3]};
    return {};
}

// Rounds to whole pixels; qRound takes halves away from zero, so 13.5 gives "14px".
QString px(qreal v)
{
    return QString::number(qRound(v)) + QStringLiteral("px");
}

// An opaque colour becomes #rrggbb. Any other colour becomes rgba(), with alpha as a fraction to
// three places: alpha 128 gives 0.502.
QString cssColor(const QColor& c)
{
    if (c.alpha() == 255)
        return c.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(c.alphaF(), 0, 'f', 3);
}

// Escapes &, <, > and double quotes. Single quotes are left as they are, and every attribute
// written in this file uses double quotes.
QString escape(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case '<':
            out += QStringLiteral("&lt;");
            break;
        case '>':
            out += QStringLiteral("&gt;");
            break;
        case '"':
            out += QStringLiteral("&quot;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Text properties that flow from a container down to its text (XAML's inherited properties).
struct TextStyle
{
    QString family;
    // 0 means not set. styleOf caps sizes that are set at 400.
    qreal sizePx = 0;
    int weight = 0; // 0 = not set
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool overline = false;
    // An invalid colour means not set, and css() then leaves it out.
    QColor color;
    QColor background;

    // Builds an inline style from only the properties that are set, joined by "; ". An empty
    // result tells callers to omit the span. A background with zero alpha is also omitted.
    QString css() const
    {
        QStringList p;
        // Quotes are removed from the family rather than escaped, because the name sits in single
        // quotes inside a double-quoted style attribute.
        if (!family.isEmpty())
            p << QStringLiteral("font-family:'%1'").arg(QString(family).remove(u'\'').remove(u'"'));
        if (sizePx > 0)
            p << QStringLiteral("font-size:%1").arg(px(sizePx));
        if (weight > 0)
            p << QStringLiteral("font-weight:%1").arg(weight);
        if (italic)
            p << QStringLiteral("font-style:italic");
        // All set decorations go into one text-decoration value, since a second declaration of it
        // would replace the first.
        QStringList deco;
        if (underline)
            deco << QStringLiteral("underline");
        if (strike)
            deco << QStringLiteral("line-through");
        if (overline)
            deco << QStringLiteral("overline");
        if (!deco.isEmpty())
            p << QStringLiteral("text-decoration:") + deco.join(u' ');
        if (color.isValid())
            p << QStringLiteral("color:") + cssColor(color);
        if (background.isValid() && background.alpha() > 0)
            p << QStringLiteral("background-color:") + cssColor(background);
        return p.join(QStringLiteral("; "));
    }
};

// Numbers are clamped to 100–900, so "1000" gives 900. Names map to 300, 400, 500, 600, 700 or
// 800, with the thin and light names all 300. Anything else gives 0, which callers treat as not
// set.
int parseWeight(const QString& v)
{
    const QString w = v.trimmed().toLower();
    if (w.isEmpty())
        return 0;
    bool ok = false;
    const int n = w.toInt(&ok);
    if (ok)
        return std::clamp(n, 100, 900);
    if (w == u"thin" || w == u"extralight" || w == u"ultralight" || w == u"light")
        return 300;
    if (w == u"normal" || w == u"regular")
        return 400;
    if (w == u"medium")
        return 500;
    if (w == u"semibold" || w == u"demibold")
        return 600;
    if (w == u"bold")
        return 700;
    if (w == u"extrabold" || w == u"ultrabold" || w == u"black" || w == u"heavy" || w == u"extrablack" ||
        w == u"ultrablack")
        return 800;
    return 0;
}

// Only a LinearGradientBrush gives a gradient. A point needs exactly two comma-separated numbers,
// or it falls back to 0,0 for the start and 1,1 for the end. Stops are gathered from any depth of
// nested elements; stops with an invalid colour are dropped, and offsets are clamped to 0..1, with
// a missing offset taken as 0. The stops are then stably sorted, so equal offsets keep document
// order. No valid stop gives nullopt.
std::optional<Gradient> readGradient(const Node& brush)
{
    if (!brush.is(u"LinearGradientBrush"))
        return std::nullopt;
    Gradient g;
    auto point = [](const QString& s, QPointF fallback) {
        const QStringList parts = s.split(u',', Qt::SkipEmptyParts);
        if (parts.size() != 2)
            return fallback;
        const auto x = parseNumber(parts[0]);
        const auto y = parseNumber(parts[1]);
        return (x && y) ? QPointF(*x, *y) : fallback;
    };
    g.start = point(brush.attribute(u"StartPoint"), QPointF(0, 0));
    g.end = point(brush.attribute(u"EndPoint"), QPointF(1, 1));
    // The lambda receives itself as an argument because a lambda stored in an auto variable cannot
    // name that variable in its own body.
    auto addStops = [&g](const Node& parent, auto& self) -> void {
        for (const auto& child : parent.children) {
            if (child->is(u"GradientStop")) {
                const QColor c = parseColor(child->attribute(u"Color"));
                const auto offset = parseNumber(child->attribute(u"Offset"));
                if (c.isValid())
                    g.stops.append({std::clamp(offset.value_or(0.0), 0.0, 1.0), c});
            } else if (child->isElement()) {
                self(*child, self); // LinearGradientBrush.GradientStops / GradientStopCollection
            }
        }
    };
    addStops(brush, addStops);
    if (g.stops.isEmpty())
        return std::nullopt;
    std::stable_sort(g.stops.begin(), g.stops.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return g;
}

struct Brush
{
    QColor color;
    std::optional<Gradient> gradient;
    bool isSet() const { return color.isValid() || gradient.has_value(); }
};

// A brush given as an attribute (Background='#fff') or a property element
// (<Border.Background><LinearGradientBrush .../></Border.Background>).
Brush brushProperty(const Node& n, QStringView property)
{
    Brush b;
    const QString attr = n.attribute(property);
    if (!attr.isNull())
        b.color = parseColor(attr);
    const QString propertyElement = n.name + u'.' + property.toString();
    // Property elements are matched by name without regard to case. A later brush overrides the
    // attribute and any earlier brush.
    for (const auto& child : n.children) {
        if (!child->isElement() || child->name.compare(propertyElement, Qt::CaseInsensitive) != 0)
            continue;
        for (const auto& brush : child->children) {
            if (brush->is(u"SolidColorBrush")) {
                b.color = parseColor(brush->attribute(u"Color"));
            } else if (auto g = readGradient(*brush)) {
                b.gradient = g;
                // The first stop's colour stands in for callers that use only the plain colour,
                // such as horizontalPanel, inlineNode and a border's line colour.
                b.color = g->stops.first().second;
            }
        }
    }
    return b;
}

// A dotted name such as Border.Background marks a property element: it holds settings, not
// content, so every walker skips it.
bool isPropertyElement(const Node& n)
{
    return n.isElement() && n.name.contains(u'.');
}

// Image counts as inline, so inside blocks() an image joins the surrounding paragraph. block()'s
// own Image case is reached from grid cells.
bool isInlineElement(const Node& n)
{
    static const char16_t* const names[] = {u"Run",   u"Bold",      u"Italic",    u"Underline",
                                            u"Span",  u"Hyperlink", u"LineBreak", u"InlineUIContainer",
                                            u"Image", u"AccessText"};
    for (const char16_t* name : names) {
        if (n.is(name))
            return true;
    }
    return false;
}

bool isBlankText(const Node& n)
{
    return n.kind == Node::Kind::Text && n.text.trimmed().isEmpty();
}

class Converter
{
public:
    // wellFormed is only passed through; conversion goes ahead on whatever tree the parser built.
    // Gradients and links are moved out, and toHtml uses a fresh Converter for each call.
    HtmlResult run(const QString& markup)
    {
        const Document doc = parse(markup);
        HtmlResult r;
        r.wellFormed = doc.wellFormed;
        QString body = blocks(doc.root, TextStyle{}, Thickness{});
        r.html = QStringLiteral("<html><body>") + body + QStringLiteral("</body></html>");
        r.tableGradients = std::move(m_gradients);
        r.links = std::move(m_links);
        return r;
    }

private:
    // Applies, onto a copy of the inherited style, first the attached TextBlock.* properties, then
    // TextElement.*, then (unless includeAttachedOnly) the element's own. Each layer overrides the
    // ones before it. A missing or unparsable value keeps what was already there.
    TextStyle styleOf(const Node& n, TextStyle st, bool includeAttachedOnly = false)
    {
        // Attached TextBlock.* properties flow from panels to the text inside them.
        auto apply = [&](const QString& prefix) {
            const QString family = n.attribute(prefix + QStringLiteral("FontFamily"));
            if (!family.isNull() && !family.trimmed().isEmpty())
                st.family = family.trimmed();
            // Sizes of zero or below are ignored; sizes above 400 px are capped at 400.
            if (const auto size = parseNumber(n.attribute(prefix + QStringLiteral("FontSize")));
                size && *size > 0)
                st.sizePx = std::min(*size, 400.0);
            const QString weight = n.attribute(prefix + QStringLiteral("FontWeight"));
            if (!weight.isNull() && parseWeight(weight) > 0)
                st.weight = parseWeight(weight);
            const QString style = n.attribute(prefix + QStringLiteral("FontStyle"));
            // Any FontStyle other than Italic or Oblique, Normal included, clears italic.
            if (!style.isNull())
                st.italic = style.trimmed().compare(u"Italic", Qt::CaseInsensitive) == 0 ||
                            style.trimmed().compare(u"Oblique", Qt::CaseInsensitive) == 0;
            const QString fg = n.attribute(prefix + QStringLiteral("Foreground"));
            if (!fg.isNull() && parseColor(fg).isValid())
                st.color = parseColor(fg);
            const QString deco = n.attribute(prefix + QStringLiteral("TextDecorations"));
            if (!deco.isNull()) {
                // "None" clears every decoration. Other values only add, so an inherited underline
                // survives "Strikethrough".
                const QString d = deco.toLower();
                if (d.trimmed() == u"none")
                    st.underline = st.strike = st.overline = false;
                if (d.contains(u"underline"))
                    st.underline = true;
                if (d.contains(u"strikethrough"))
                    st.strike = true;
                if (d.contains(u"overline"))
                    st.overline = true;
            }
        };
        apply(QStringLiteral("TextBlock."));
        apply(QStringLiteral("TextElement."));
        if (!includeAttachedOnly)
            apply(QString());
        return st;
    }

    // Children of a container laid out top to bottom. `outer` is the space the container
    // keeps around its content: left and right apply to every child, top to the first and
    // bottom to the last.
    QString blocks(const Node& parent, const TextStyle& st, Thickness outer)
    {
        // Group runs of inline content into paragraphs; drop blank text between blocks.
        struct Piece
        {
            // A piece is either one block element or a run of inline nodes; block stays null for
            // an inline run.
            const Node* block = nullptr;
            QList<const Node*> inlines;
        };
        QList<Piece> pieces;
        // Consecutive text and inline elements share one piece. Each block element gets its own
        // piece, which also ends the current inline run.
        for (const auto& child : parent.children) {
            if (isPropertyElement(*child))
                continue;
            const bool inlineContent = child->kind == Node::Kind::Text || isInlineElement(*child);
            if (inlineContent) {
                if (pieces.isEmpty() || pieces.back().block)
                    pieces.append(Piece{});
                pieces.back().inlines.append(child.get());
            } else {
                pieces.append(Piece{child.get(), {}});
            }
        }
        // Inline groups that are only whitespace are layout noise in the source.
        pieces.removeIf([](const Piece& p) {
            if (p.block)
                return false;
            for (const Node* n : p.inlines) {
                if (!isBlankText(*n))
                    return false;
            }
            return true;
        });
        QString out;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            // With three pieces and an outer space of 8,4,8,6, the first piece gets top 4, the
            // last gets bottom 6, the middle gets neither, and all three get 8 left and right. A
            // single piece gets both.
            Thickness m{outer.left, i == 0 ? outer.top : 0, outer.right,
                        i == pieces.size() - 1 ? outer.bottom : 0};
            const Piece& p = pieces[i];
            if (p.block) {
                out += block(*p.block, st, m);
            } else {
                QString content;
                for (const Node* n : p.inlines)
                    content += inlineNode(*n);
                out += paragraph(content.trimmed(), st, m, QString());
            }
        }
        return out;
    }

    // Margins go on the <p>. The inherited style wraps the content in one span, which is omitted
    // when the style is empty. Alignment is written only when one is given.
    QString paragraph(const QString& content, const TextStyle& st, const Thickness& m, const QString& align)
    {
        QString style = QStringLiteral("margin-top:%1; margin-bottom:%2; margin-left:%3; margin-right:%4")
                            .arg(px(m.top), px(m.bottom), px(m.left), px(m.right));
        if (!align.isEmpty())
            style += QStringLiteral("; text-align:") + align;
        const QString css = st.css();
        QString inner =
            css.isEmpty() ? content : QStringLiteral("<span style=\"%1\">%2</span>").arg(css, content);
        return QStringLiteral("<p style=\"%1\">%2</p>").arg(style, inner);
    }

    // A box drawn as a one-cell table: border, padding, background and outer margin.
    QString box(const QString& content, const Thickness& margin, const Thickness& border,
                const QColor& borderColor, const Thickness& padding, const Brush& background,
                const QString& width, bool stretch)
    {
        // Every table built by box, horizontalPanel or grid takes the next value of m_tableCount.
        // A gradient is stored under the value this box took.
        const int index = m_tableCount++;
        QString tableStyle = QStringLiteral("border-collapse:collapse; margin-top:%1; margin-bottom:%2; "
                                            "margin-left:%3; margin-right:%4")
                                 .arg(px(margin.top), px(margin.bottom), px(margin.left), px(margin.right));
        QString cell = QStringLiteral("padding-top:%1; padding-bottom:%2; padding-left:%3; padding-right:%4")
                           .arg(px(padding.top), px(padding.bottom), px(padding.left), px(padding.right));
        if (!border.isZero()) {
            // The border colour falls back to black when BorderBrush is missing or invalid.
            cell += QStringLiteral("; border-style:solid; border-color:%1; border-top-width:%2; "
                                   "border-bottom-width:%3; border-left-width:%4; border-right-width:%5")
                        .arg(cssColor(borderColor.isValid() ? borderColor : QColor(Qt::black)),
                             px(border.top), px(border.bottom), px(border.left), px(border.right));
        }
        if (background.gradient) {
            // Painted by the label; a colour here would also tint every paragraph inside.
            m_gradients.insert(index, *background.gradient);
        } else if (background.color.isValid() && background.color.alpha() > 0) {
            cell += QStringLiteral("; background-color:") + cssColor(background.color);
        }
        // An explicit Width wins; otherwise stretch makes the table full width.
        QString widthAttr;
        if (!width.isEmpty())
            widthAttr = QStringLiteral(" width=\"%1\"").arg(width);
        else if (stretch)
            widthAttr = QStringLiteral(" width=\"100%\"");
        return QStringLiteral("<table%1 cellspacing=\"0\" cellpadding=\"0\" style=\"%2\"><tr><td "
                              "style=\"%3\">%4</td></tr></table>")
            .arg(widthAttr, tableStyle, cell, content);
    }

    // Dispatches on the element name. Anything not matched, a vertical StackPanel included, is
    // laid out by panel().
    QString block(const Node& n, const TextStyle& inherited, Thickness outer)
    {
        if (n.is(u"TextBlock") || n.is(u"Label") || n.is(u"AccessText"))
            return textBlock(n, inherited, outer);
        if (n.is(u"Border"))
            return border(n, inherited, outer);
        if (n.is(u"Image")) {
            // The image's own Margin is added to the space passed down.
            return paragraph(image(n), inherited, outer + parseThickness(n.attribute(u"Margin")), QString());
        }
        if (n.is(u"StackPanel") &&
            n.attribute(u"Orientation").trimmed().compare(u"Horizontal", Qt::CaseInsensitive) == 0)
            return horizontalPanel(n, inherited, outer);
        if (n.is(u"Grid"))
            return grid(n, inherited, outer);
        // StackPanel, ScrollViewer, DockPanel, WrapPanel, and any element we do not know:
        // its content, top to bottom.
        return panel(n, inherited, outer);
    }

    QString panel(const Node& n, const TextStyle& inherited, Thickness outer)
    {
        // Only attached text properties are read from a panel; its own attributes are not applied
        // as text style.
        const TextStyle st = styleOf(n, inherited, true);
        const Thickness margin = parseThickness(n.attribute(u"Margin"));
        const Brush bg = brushProperty(n, u"Background");
        // A background needs a table to paint on, so the margin moves onto the table and the
        // children get no outer space. Without a background, the margin simply adds to the space
        // the children receive.
        if (bg.isSet()) {
            return box(blocks(n, st, Thickness{}), outer + margin, {}, {}, {}, bg, widthOf(n), true);
        }
        return blocks(n, st, outer + margin);
    }

    QString widthOf(const Node& n)
    {
        // Widths are capped at 10000 and rounded. A width that is zero, negative or unparsable
        // gives an empty string, meaning no width.
        if (const auto w = parseNumber(n.attribute(u"Width")); w && *w > 0)
            return QString::number(qRound(std::min(*w, 10000.0)));
        return {};
    }

    QString textBlock(const Node& n, const TextStyle& inherited, Thickness outer)
    {
        const TextStyle st = styleOf(n, inherited);
        const Thickness margin = parseThickness(n.attribute(u"Margin"));
        const Thickness padding = parseThickness(n.attribute(u"Padding"));
        QString align;
        // Only center, right, justify and left pass; any other value leaves the alignment unset.
        const QString ta = n.attribute(u"TextAlignment").trimmed().toLower();
        if (ta == u"center" || ta == u"right" || ta == u"justify" || ta == u"left")
            align = ta;
        QString content;
        // The Text attribute comes first, then the inline children, all in one paragraph.
        const QString textAttr = n.attribute(u"Text");
        if (!textAttr.isNull())
            content = escape(textAttr);
        for (const auto& child : n.children) {
            if (!isPropertyElement(*child))
                content += inlineNode(*child);
        }
        content = content.trimmed();
        const Brush bg = brushProperty(n, u"Background");
        if (bg.isSet()) {
            // With a background, the padding becomes cell padding inside the table. Without one,
            // margin and padding together become the paragraph's margins.
            const QString para = paragraph(content, st, Thickness{}, align);
            return box(para, outer + margin, {}, {}, padding, bg, widthOf(n), true);
        }
        return paragraph(content, st, outer + margin + padding, align);
    }

    QString border(const Node& n, const TextStyle& inherited, Thickness outer)
    {
        const TextStyle st = styleOf(n, inherited, true);
        const Thickness margin = parseThickness(n.attribute(u"Margin"));
        const Thickness padding = parseThickness(n.attribute(u"Padding"));
        const Thickness thickness = parseThickness(n.attribute(u"BorderThickness"));
        const Brush borderBrush = brushProperty(n, u"BorderBrush");
        const Brush bg = brushProperty(n, u"Background");
        const auto height = parseNumber(n.attribute(u"Height"));
        bool hasContent = false;
        for (const auto& child : n.children) {
            if (!isPropertyElement(*child) && !isBlankText(*child))
                hasContent = true;
        }
        QString content;
        // A Border with no content and a Height of at most 4 becomes a rule. Otherwise Height is
        // not used.
        if (!hasContent && height && *height > 0 && *height <= 4) {
            // A thin rule: a cell holding a one-pixel font, which the rich-text layout
            // draws as a line of about the requested height.
            content = QStringLiteral("<p style=\"margin:0px; font-size:1px\">&nbsp;</p>");
        } else {
            content = blocks(n, st, Thickness{});
            // An empty Border still gets an empty paragraph, so its cell holds content.
            if (content.isEmpty())
                content = QStringLiteral("<p style=\"margin:0px\"></p>");
        }
        return box(content, outer + margin, thickness, borderBrush.color, padding, bg, widthOf(n), true);
    }

    // Maps Center to middle and Bottom to bottom. Top, Stretch and anything else give top.
    QString verticalAlign(const Node& n)
    {
        const QString v = n.attribute(u"VerticalAlignment").trimmed().toLower();
        if (v == u"center")
            return QStringLiteral("middle");
        if (v == u"bottom")
            return QStringLiteral("bottom");
        return QStringLiteral("top");
    }

    // Lays the children side by side as the cells of a one-row table. Each child gets its own
    // paragraph or block, so neighbouring text runs do not merge. A background is applied only as
    // a plain colour (for a gradient, its first stop), and the table is given no width.
    QString horizontalPanel(const Node& n, const TextStyle& inherited, Thickness outer)
    {
        const TextStyle st = styleOf(n, inherited, true);
        const Thickness margin = parseThickness(n.attribute(u"Margin")) + outer;
        QString cells;
        for (const auto& child : n.children) {
            if (isPropertyElement(*child) || isBlankText(*child))
                continue;
            QString content;
            if (child->kind == Node::Kind::Text || (isInlineElement(*child) && !child->is(u"Image")))
                content = paragraph(inlineNode(*child).trimmed(), st, Thickness{}, QString());
            else if (child->is(u"Image"))
                content =
                    paragraph(image(*child), st, parseThickness(child->attribute(u"Margin")), QString());
            else
                content = block(*child, st, Thickness{});
            cells += QStringLiteral("<td valign=\"%1\">%2</td>").arg(verticalAlign(*child), content);
        }
        // A panel with no visible children writes nothing and takes no table number.
        if (cells.isEmpty())
            return {};
        ++m_tableCount;
        const Brush bg = brushProperty(n, u"Background");
        QString tableStyle = QStringLiteral("border-collapse:collapse; margin-top:%1; margin-bottom:%2; "
                                            "margin-left:%3; margin-right:%4")
                                 .arg(px(margin.top), px(margin.bottom), px(margin.left), px(margin.right));
        if (bg.color.isValid() && bg.color.alpha() > 0)
            tableStyle += QStringLiteral("; background-color:") + cssColor(bg.color);
        return QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\" style=\"%1\"><tr>%2</tr></table>")
            .arg(tableStyle, cells);
    }

    // Counts the row and column definitions. With at most one of each, the grid falls back to
    // panel(). Otherwise each element child is placed in the cell named by Grid.Row and
    // Grid.Column, clamped into range, and the rows are written left to right.
    QString grid(const Node& n, const TextStyle& inherited, Thickness outer)
    {
        int rows = 0;
        int cols = 0;
        for (const auto& child : n.children) {
            // The definitions are found under the grid's own element name followed by
            // ".RowDefinitions" or ".ColumnDefinitions".
            if (child->is(QString(n.name + QStringLiteral(".RowDefinitions")))) {
                for (const auto& d : child->children)
                    rows += d->is(u"RowDefinition") ? 1 : 0;
            } else if (child->is(QString(n.name + QStringLiteral(".ColumnDefinitions")))) {
                for (const auto& d : child->children)
                    cols += d->is(u"ColumnDefinition") ? 1 : 0;
            }
        }
        // A grid of 1 row and 3 columns still becomes a table. A 1-by-1 grid, or one with no
        // definitions, stacks its children as a panel.
        if (rows <= 1 && cols <= 1)
            return panel(n, inherited, outer); // one cell: the children stack
        rows = std::max(rows, 1);
        cols = std::max(cols, 1);
        const TextStyle st = styleOf(n, inherited, true);
        const Thickness margin = parseThickness(n.attribute(u"Margin")) + outer;
        // Column widths given in pixels are kept; '*' and 'Auto' share the rest.
        QStringList widths(cols);
        for (const auto& child : n.children) {
            if (!child->is(QString(n.name + QStringLiteral(".ColumnDefinitions"))))
                continue;
            int c = 0;
            for (const auto& d : child->children) {
                if (!d->is(u"ColumnDefinition"))
                    continue;
                if (const auto w = parseNumber(d->attribute(u"Width")); w && *w > 0 && c < cols)
                    widths[c] = QString::number(qRound(*w));
                ++c;
            }
        }
        struct Cell
        {
            QString content;
            int span = 1;
            QString valign = QStringLiteral("top");
            bool used = false;
        };
        QList<QList<Cell>> table(rows, QList<Cell>(cols));
        for (const auto& child : n.children) {
            if (!child->isElement() || isPropertyElement(*child))
                continue;
            auto attached = [&](QStringView name) {
                bool ok = false;
                const int v =
                    child->attribute(QString(QStringLiteral("Grid.") + name.toString())).trimmed().toInt(&ok);
                // A missing or non-numeric attached value counts as 0.
                return ok ? v : 0;
            };
            const int r = std::clamp(attached(u"Row"), 0, rows - 1);
            // The column is clamped first so that cols - c, the room left in the row, is at least
            // 1 when the span is clamped: a span of 5 at column 2 of 4 becomes 2.
            const int c = std::clamp(attached(u"Column"), 0, cols - 1);
            Cell& cell = table[r][c];
            cell.content += block(*child, st, Thickness{});
            // Children sharing a cell stack; the widest span among them wins.
            cell.span = std::max(cell.used ? cell.span : 1, std::clamp(attached(u"ColumnSpan"), 1, cols - c));
            // The last child placed in a cell decides the cell's vertical alignment.
            cell.valign = verticalAlign(*child);
            cell.used = true;
        }
        ++m_tableCount;
        QString html =
            QStringLiteral(
                "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" style=\"border-collapse:collapse; "
                "margin-top:%1; margin-bottom:%2; margin-left:%3; margin-right:%4\">")
                .arg(px(margin.top), px(margin.bottom), px(margin.left), px(margin.right));
        for (int r = 0; r < rows; ++r) {
            html += QStringLiteral("<tr>");
            // c advances by each cell's span, so the cells a span covers are not written out.
            for (int c = 0; c < cols;) {
                const Cell& cell = table[r][c];
                QString attrs = QStringLiteral(" valign=\"%1\"").arg(cell.valign);
                if (cell.span > 1)
                    attrs += QStringLiteral(" colspan=\"%1\"").arg(cell.span);
                if (!widths[c].isEmpty() && cell.span == 1)
                    attrs += QStringLiteral(" width=\"%1\"").arg(widths[c]);
                html += QStringLiteral("<td%1>%2</td>").arg(attrs, cell.content);
                c += cell.span;
            }
            html += QStringLiteral("</tr>");
        }
        return html + QStringLiteral("</table>");
    }

    // Width and height are capped at 4000 and rounded. src joins kImageScheme and the Source with
    // a colon, so Source "12" gives the scheme followed by ":12".
    QString image(const Node& n)
    {
        QString source = n.attribute(u"Source").trimmed();
        QString attrs;
        if (const auto w = parseNumber(n.attribute(u"Width")); w && *w > 0)
            attrs += QStringLiteral(" width=\"%1\"").arg(qRound(std::min(*w, 4000.0)));
        if (const auto h = parseNumber(n.attribute(u"Height")); h && *h > 0)
            attrs += QStringLiteral(" height=\"%1\"").arg(qRound(std::min(*h, 4000.0)));
        // Only the store's numbered images are shown; other sources would reach out to
        // files or the network on behalf of text that came with the data.
        bool numeric = false;
        // Only a Source that parses as an unsigned decimal number is written into src. Any other
        // Source gives an empty string, and the image is dropped.
        source.toUInt(&numeric);
        if (!numeric)
            return {};
        return QStringLiteral("<img src=\"%1:%2\" style=\"vertical-align:middle\"%3/>")
            .arg(QLatin1String(kImageScheme), source, attrs);
    }

    QString inlineChildren(const Node& n)
    {
        QString out;
        for (const auto& child : n.children) {
            if (!isPropertyElement(*child))
                out += inlineNode(*child);
        }
        return out;
    }

    // Inline content carries only what each element adds; the paragraph's span carries
    // the inherited style.
    QString inlineNode(const Node& n)
    {
        // Text is escaped, and LineBreak and Image have fixed forms. Every other element (Run,
        // Span, Bold, Hyperlink and unknown names alike) wraps its Text attribute and its children
        // in a span of its own style. That style is built from an empty one, so inherited
        // properties are not repeated.
        if (n.kind == Node::Kind::Text)
            return escape(n.text);
        if (n.is(u"LineBreak"))
            return QStringLiteral("<br/>");
        if (n.is(u"Image"))
            return image(n);
        QString inner;
        const QString textAttr = n.attribute(u"Text");
        if (!textAttr.isNull())
            inner = escape(textAttr);
        inner += inlineChildren(n);
        // Bold, Italic and Underline add their own meaning on top of any attributes they carry.
        TextStyle own = styleOf(n, TextStyle{});
        if (n.is(u"Bold"))
            own.weight = 700;
        else if (n.is(u"Italic"))
            own.italic = true;
        else if (n.is(u"Underline"))
            own.underline = true;
        const Brush bg = brushProperty(n, u"Background");
        // A gradient background becomes its first stop's colour.
        if (bg.color.isValid())
            own.background = bg.color;
        const QString css = own.css();
        QString wrapped =
            css.isEmpty() ? inner : QStringLiteral("<span style=\"%1\">%2</span>").arg(css, inner);
        // The href carries only an index into links. The handler, the NavigateUri and the
        // simplified text are stored there for the caller.
        if (n.is(u"Hyperlink")) {
            Link link;
            link.handler = n.attribute(u"Click").trimmed();
            link.uri = n.attribute(u"NavigateUri").trimmed();
            link.text = n.textContent().simplified();
            // Children were converted before this point, so a Hyperlink nested inside another gets
            // the lower index.
            const qsizetype index = m_links.size();
            m_links.append(link);
            return QStringLiteral("<a href=\"%1:%2\">%3</a>")
                .arg(QLatin1String(kLinkScheme))
                .arg(index)
                .arg(wrapped);
        }
        return wrapped;
    }

    int m_tableCount = 0;
    QMap<int, Gradient> m_gradients;
    QList<Link> m_links;
};

// Writes text depth first. A named element that is not inline starts and ends on its own line;
// newline() adds a break only when the output is non-empty and does not already end in one, so
// nested blocks give a single break. Inline elements and nameless nodes add no breaks, while each
// LineBreak always adds one.
void plainText(const Node& n, QString& out)
{
    auto newline = [&out] {
        if (!out.isEmpty() && !out.endsWith(u'\n'))
            out += u'\n';
    };
    if (n.kind == Node::Kind::Text) {
        out += n.text;
        return;
    }
    if (isPropertyElement(n))
        return;
    if (n.is(u"LineBreak")) {
        out += u'\n';
        return;
    }
    const bool isBlock = !n.name.isEmpty() && !isInlineElement(n);
    if (isBlock)
        newline();
    // The Text attribute comes before the children, as in textBlock.
    const QString textAttr = n.attribute(u"Text");
    if (!textAttr.isNull())
        out += textAttr;
    for (const auto& child : n.children)
        plainText(*child, out);
    if (isBlock)
        newline();
}

} // namespace

HtmlResult toHtml(const QString& markup)
{
    return Converter().run(markup);
}

QString toPlainText(const QString& markup)
{
    const Document doc = parse(markup);
    QString raw;
    plainText(doc.root, raw);
    // Collapse whitespace within lines as the renderer does; keep the line structure.
    QStringList lines;
    // Blank lines, including those left between back-to-back blocks, are dropped: "a\n\n  b  c"
    // gives "a\nb c".
    for (const QString& line : raw.split(u'\n')) {
        const QString s = line.simplified();
        if (!s.isEmpty())
            lines << s;
    }
    return lines.join(u'\n');
}

} // namespace markup
