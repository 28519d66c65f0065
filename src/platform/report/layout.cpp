/*
 * Reads report layouts from an XML file into ReportLayout values, and supplies the small helpers
 * those values use. loadLayout and reportNames read the file, and parseLayout hands the bytes to a
 * Parser. The Parser walks <reports>, each <report>, its sections and their controls with
 * QXmlStreamReader, checking every attribute through an Attributes wrapper. Any broken rule throws
 * ParseError, which Parser::run catches and prefixes with file, line and column, so a layout is
 * either fully valid or not returned at all. Lengths are held in twips (1440 per inch, 20 per
 * point) and turn into points only when a QPageLayout is built.
 */
#include "report/layout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <cmath>

namespace report {

// A percentage is taken of the given whole and rounded, while an absolute length is only rounded.
// For example, 25% of 9000 twips gives 2250, and 566.93 twips gives 567.
int Length::resolve(int whole) const
{
    return percent ? static_cast<int>(std::lround(value * whole / 100.0))
                   : static_cast<int>(std::lround(value));
}

// Builds a ready Text control with fixed twip geometry, for callers that assemble layouts in code
// rather than from XML.
Control Control::makeText(const QString& id, const QString& text, const QRect& twips, double pointSize,
                          bool bold, Qt::Alignment align)
{
    Control c;
    c.kind = ControlKind::Text;
    c.id = id;
    c.text = text;
    c.setGeometry(twips);
    c.font.pointSize = pointSize;
    c.font.bold = bold;
    c.align = align;
    return c;
}

// Fills left, top, width and height and clears right and bottom. This keeps the parser's rule that
// each axis carries exactly two of its three lengths.
void Control::setGeometry(const QRect& twips)
{
    left = Length{double(twips.left())};
    top = Length{double(twips.top())};
    width = Length{double(twips.width())};
    height = Length{double(twips.height())};
    right.reset();
    bottom.reset();
}

// These four kinds take the font, colour, border, alignment, wrap and padding attributes. Line,
// Box and Image do not.
bool Control::isTextual() const
{
    return kind == ControlKind::Text || kind == ControlKind::Field || kind == ControlKind::PageNumber ||
           kind == ControlKind::Date;
}

// An empty id never matches, so controls without an id cannot be looked up. With duplicate ids,
// the first one in order is returned.
Control* Section::control(const QString& id)
{
    for (Control& c : controls)
        if (!id.isEmpty() && c.id == id)
            return &c;
    return nullptr;
}

// Replaces the control that has the same id in place, keeping its drawing order. Otherwise it
// appends. A control with an empty id is always appended.
void Section::setControl(Control c)
{
    if (Control* existing = control(c.id)) {
        *existing = std::move(c);
        return;
    }
    controls.push_back(std::move(c));
}

// Margins are stored in twips, so dividing by 20 gives points. For example, the parser's default
// of 1134 twips becomes 56.7 pt.
QPageLayout PageSetup::pageLayout() const
{
    return QPageLayout(
        size, orientation,
        QMarginsF(marginLeft / 20.0, marginTop / 20.0, marginRight / 20.0, marginBottom / 20.0),
        QPageLayout::Point);
}

// Only the printer's size, when it is valid, and its orientation are taken. The layout's own
// margins stay as they are.
void PageSetup::adopt(const QPageLayout& printerLayout)
{
    if (printerLayout.pageSize().isValid())
        size = printerLayout.pageSize();
    orientation = printerLayout.orientation();
}

// Each slot of sections is tagged with the SectionKind whose value is its index. sectionByNumber
// and the parser's section lookup rely on that order.
ReportLayout::ReportLayout()
{
    for (int i = 0; i < kSectionCount; ++i)
        sections[static_cast<size_t>(i)].kind = static_cast<SectionKind>(i);
    font.families = {QStringLiteral("DejaVu Sans")};
    font.pointSize = 9;
}

// Out-of-range numbers give null instead of indexing past the array.
Section* ReportLayout::sectionByNumber(int number)
{
    if (number < 0 || number >= kSectionCount)
        return nullptr;
    return &sections[static_cast<size_t>(number)];
}

// Names are compared case-insensitively. The spelling and position of the first occurrence are
// kept, in section order and then control order.
QStringList ReportLayout::boundFields() const
{
    QStringList names;
    for (const Section& s : sections)
        for (const Control& c : s.controls)
            if (c.kind == ControlKind::Field && !names.contains(c.field, Qt::CaseInsensitive))
                names << c.field;
    return names;
}

namespace {

// ---- attribute parsing ---------------------------------------------------------------

struct ParseError
{
    // Thrown anywhere during parsing and caught only in Parser::run, which adds the reader's
    // current position to the message.
    QString message;
};

// Element names are matched case-sensitively, as in XML, so <Detail> is rejected as unexpected.
const QHash<QString, SectionKind>& sectionElements()
{
    static const QHash<QString, SectionKind> map = {
        {QStringLiteral("detail"), SectionKind::Detail},
        {QStringLiteral("reportHeader"), SectionKind::ReportHeader},
        {QStringLiteral("reportFooter"), SectionKind::ReportFooter},
        {QStringLiteral("pageHeader"), SectionKind::PageHeader},
        {QStringLiteral("pageFooter"), SectionKind::PageFooter},
    };
    return map;
}

const QHash<QString, ControlKind>& controlElements()
{
    static const QHash<QString, ControlKind> map = {
        {QStringLiteral("text"), ControlKind::Text},
        {QStringLiteral("field"), ControlKind::Field},
        {QStringLiteral("pageNumber"), ControlKind::PageNumber},
        {QStringLiteral("date"), ControlKind::Date},
        {QStringLiteral("line"), ControlKind::Line},
        {QStringLiteral("box"), ControlKind::Box},
        {QStringLiteral("image"), ControlKind::Image},
    };
    return map;
}

// Geometry, id and pages are allowed on every control. The textual set is added only for the four
// kinds that isTextual() accepts. Any attribute missing from the returned set makes Attributes
// throw.
QSet<QString> allowedAttributes(ControlKind kind)
{
    QSet<QString> a = {"id", "left", "top", "width", "height", "right", "bottom", "pages"};
    const QSet<QString> textual = {"font",   "fontSize",   "bold",    "italic",      "underline",
                                   "color",  "background", "border",  "borderColor", "align",
                                   "valign", "wrap",       "canGrow", "padding"};
    switch (kind) {
    case ControlKind::Text:
        a |= textual;
        break;
    case ControlKind::Field:
        a |= textual;
        a |= QSet<QString>{"name", "format", "trim", "case", "empty"};
        break;
    case ControlKind::PageNumber:
        a |= textual;
        a |= QSet<QString>{"format"};
        break;
    case ControlKind::Date:
        a |= textual;
        a |= QSet<QString>{"format", "pattern"};
        break;
    case ControlKind::Line:
        a |= QSet<QString>{"color", "lineWidth", "style"};
        break;
    case ControlKind::Box:
        a |= QSet<QString>{"color", "lineWidth", "style", "background"};
        break;
    case ControlKind::Image:
        a |= QSet<QString>{"src", "align", "valign"};
        break;
    }
    return a;
}

// Wraps the attributes of the current element. It rejects unknown names at construction, then
// reads typed values, each with a fallback when absent and a ParseError when malformed.
class Attributes
{
public:
    // Checking every attribute up front turns a misspelt name into an error instead of a silently
    // ignored setting.
    Attributes(const QXmlStreamReader& xml, const QSet<QString>& allowed) : m_attrs(xml.attributes())
    {
        for (const QXmlStreamAttribute& a : m_attrs)
            if (!allowed.contains(a.name().toString()))
                throw ParseError{QStringLiteral("unknown attribute \"%1\" on <%2>")
                                     .arg(a.name().toString(), xml.name().toString())};
    }

    bool has(const char* name) const { return m_attrs.hasAttribute(QLatin1String(name)); }
    QString text(const char* name, const QString& fallback = {}) const
    {
        return has(name) ? m_attrs.value(QLatin1String(name)).toString() : fallback;
    }

    std::optional<Length> length(const char* name, bool horizontal) const
    {
        if (!has(name))
            return std::nullopt;
        return parseLength(name, text(name), horizontal);
    }

    // Used for vertical-style lengths, so a percentage is refused by parseLength. resolve(0)
    // therefore only rounds, turning for example "1cm" into 567.
    int twips(const char* name, int fallback) const
    {
        if (!has(name))
            return fallback;
        const Length l = parseLength(name, text(name), false);
        return l.resolve(0);
    }

    // Accepts values greater than 0 and at most 1000. The fallback is returned unchecked, which
    // lets readFont pass 0 to mean "not given".
    double number(const char* name, double fallback) const
    {
        if (!has(name))
            return fallback;
        bool ok = false;
        const double v = text(name).trimmed().toDouble(&ok);
        if (!ok || v <= 0 || v > 1000)
            throw ParseError{QStringLiteral("%1=\"%2\" is not a positive number").arg(name, text(name))};
        return v;
    }

    // Returns nullopt when absent, so callers can tell "not said" apart from false. Accepted words
    // are matched after trimming and lower-casing.
    std::optional<bool> flag(const char* name) const
    {
        if (!has(name))
            return std::nullopt;
        const QString v = text(name).trimmed().toLower();
        if (v == "true" || v == "yes" || v == "1")
            return true;
        if (v == "false" || v == "no" || v == "0")
            return false;
        throw ParseError{QStringLiteral("%1=\"%2\" is not true or false").arg(name, text(name))};
    }

    // Absent or "none" gives an invalid QColor, meaning no colour is drawn.
    QColor color(const char* name) const
    {
        if (!has(name))
            return {};
        const QString v = text(name).trimmed();
        if (v.compare(QLatin1String("none"), Qt::CaseInsensitive) == 0)
            return {};
        static const QRegularExpression hex(QStringLiteral("^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"));
        if (!hex.match(v).hasMatch())
            throw ParseError{QStringLiteral("%1=\"%2\" is not a colour (#rrggbb)").arg(name, v)};
        // The eight-digit form is split by hand because QColor's own string parsing reads eight
        // digits with alpha first. Here alpha is last: #ff000080 is half-transparent red.
        if (v.size() == 9) // #rrggbbaa
            return QColor::fromRgba(qRgba(v.mid(1, 2).toInt(nullptr, 16), v.mid(3, 2).toInt(nullptr, 16),
                                          v.mid(5, 2).toInt(nullptr, 16), v.mid(7, 2).toInt(nullptr, 16)));
        return QColor(v);
    }

    PageFilter pages() const
    {
        // Keys are lower case and the value is lower-cased before lookup, so "notFirst" in the
        // error text also matches.
        static const QHash<QString, PageFilter> map = {{"all", PageFilter::All},
                                                       {"first", PageFilter::First},
                                                       {"notfirst", PageFilter::NotFirst},
                                                       {"last", PageFilter::Last},
                                                       {"notlast", PageFilter::NotLast}};
        if (!has("pages"))
            return PageFilter::All;
        const auto it = map.find(text("pages").trimmed().toLower());
        if (it == map.end())
            throw ParseError{QStringLiteral("pages=\"%1\" is not one of all, first, notFirst, last, notLast")
                                 .arg(text("pages"))};
        return *it;
    }

    // Values match keys case-insensitively. On a miss, the error lists the keys sorted, so the
    // message is the same from run to run.
    template <typename T> T choice(const char* name, const QHash<QString, T>& map, T fallback) const
    {
        if (!has(name))
            return fallback;
        const auto it = map.find(text(name).trimmed().toLower());
        if (it == map.end()) {
            QStringList keys = map.keys();
            keys.sort();
            throw ParseError{QStringLiteral("%1=\"%2\" is not one of %3")
                                 .arg(name, text(name), keys.join(QStringLiteral(", ")))};
        }
        return *it;
    }

    // A number needs a leading digit and allows no exponent. No unit means twips. For example
    // "10mm" gives 10 × 1440 / 25.4 ≈ 566.9 twips, and "12pt" gives 240.
    static Length parseLength(const char* name, const QString& value, bool horizontal)
    {
        static const QRegularExpression re(
            QStringLiteral("^\\s*(-?\\d+(?:\\.\\d+)?)\\s*(tw|mm|cm|in|pt|%)?\\s*$"));
        const QRegularExpressionMatch m = re.match(value);
        if (!m.hasMatch())
            throw ParseError{
                QStringLiteral("%1=\"%2\" is not a length (twips, or a number with mm, cm, in, pt%3)")
                    .arg(name, value, horizontal ? QStringLiteral(" or %") : QString())};
        const double v = m.captured(1).toDouble();
        const QString unit = m.captured(2);
        Length l;
        // Percent stays unconverted and is resolved later against a width through Length::resolve.
        if (unit == "%") {
            if (!horizontal)
                throw ParseError{QStringLiteral("%1=\"%2\": percentages are for horizontal lengths only")
                                     .arg(name, value)};
            l.value = v;
            l.percent = true;
        } else if (unit == "mm") {
            l.value = v * 1440.0 / 25.4;
        } else if (unit == "cm") {
            l.value = v * 1440.0 / 2.54;
        } else if (unit == "in") {
            l.value = v * 1440.0;
        } else if (unit == "pt") {
            l.value = v * 20.0;
        } else {
            l.value = v;
        }
        // The limit of ±1e6 twips, about 694 inches, keeps later int rounding and additions from
        // overflowing.
        if (l.value < -1e6 || l.value > 1e6)
            throw ParseError{QStringLiteral("%1=\"%2\" is out of range").arg(name, value)};
        return l;
    }

private:
    QXmlStreamAttributes m_attrs;
};

// The family list is split on commas, with blank parts dropped, and an attribute naming only
// blanks is an error. Size 0 means unset. Bold, italic and underline are always read under those
// names, whichever family and size attribute names are passed.
FontSpec readFont(const Attributes& a, const char* familyAttr, const char* sizeAttr)
{
    FontSpec f;
    if (a.has(familyAttr)) {
        for (const QString& part : a.text(familyAttr).split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (!part.trimmed().isEmpty())
                f.families << part.trimmed();
        if (f.families.isEmpty())
            throw ParseError{QStringLiteral("%1 names no font family").arg(familyAttr)};
    }
    f.pointSize = a.number(sizeAttr, 0);
    f.bold = a.flag("bold");
    f.italic = a.flag("italic");
    f.underline = a.flag("underline");
    return f;
}

// Horizontal and vertical choices are ORed together into one flag set. The default is left and
// top.
Qt::Alignment readAlignment(const Attributes& a)
{
    static const QHash<QString, Qt::Alignment> h = {{"left", Qt::AlignLeft},
                                                    {"center", Qt::AlignHCenter},
                                                    {"centre", Qt::AlignHCenter},
                                                    {"right", Qt::AlignRight},
                                                    {"justify", Qt::AlignJustify}};
    static const QHash<QString, Qt::Alignment> v = {
        {"top", Qt::AlignTop}, {"middle", Qt::AlignVCenter}, {"bottom", Qt::AlignBottom}};
    return a.choice<Qt::Alignment>("align", h, Qt::AlignLeft) |
           a.choice<Qt::Alignment>("valign", v, Qt::AlignTop);
}

// Parses one file in a single forward pass. It collects every report name and keeps only the
// layout that run() was asked for.
class Parser
{
public:
    Parser(const QByteArray& bytes, QString sourceName, QString baseDir)
        : m_xml(bytes), m_source(std::move(sourceName)), m_baseDir(std::move(baseDir))
    {}

    // Reads the whole file; returns the names of its reports and, for `wanted`, the layout.
    void run(const QString& wanted)
    {
        // The whole file is parsed even after the wanted report is found, so an error in any
        // report fails the load.
        try {
            if (!m_xml.readNextStartElement())
                throw ParseError{m_xml.hasError() ? xmlError()
                                                  : QStringLiteral("the file holds no XML element")};
            if (m_xml.name() != QLatin1String("reports"))
                throw ParseError{
                    QStringLiteral("the root element is <%1>, expected <reports>").arg(m_xml.name())};
            // The version attribute is optional. When present, it must be exactly "1" after
            // trimming.
            Attributes root(m_xml, {"version"});
            if (root.has("version") && root.text("version").trimmed() != QLatin1String("1"))
                throw ParseError{QStringLiteral("layout format version %1 is not supported (expected 1)")
                                     .arg(root.text("version"))};
            while (m_xml.readNextStartElement()) {
                if (m_xml.name() != QLatin1String("report"))
                    throw ParseError{QStringLiteral("unexpected <%1> in <reports>").arg(m_xml.name())};
                readReport(wanted);
            }
            if (m_xml.hasError())
                throw ParseError{xmlError()};
        } catch (const ParseError& e) {
            // where() gives the reader's position at the moment of the throw, which is usually
            // inside the offending element.
            m_error = where() + e.message;
        }
    }

    QString error() const { return m_error; }
    QStringList names() const { return m_names; }
    std::optional<ReportLayout>& layout() { return m_layout; }

private:
    QString xmlError() const { return QStringLiteral("malformed XML: %1").arg(m_xml.errorString()); }

    // Formats as source:line:column: followed by a space, ready to prefix a message.
    QString where() const
    {
        return QStringLiteral("%1:%2:%3: ").arg(m_source).arg(m_xml.lineNumber()).arg(m_xml.columnNumber());
    }

    void readReport(const QString& wanted)
    {
        Attributes a(m_xml, {"name", "title", "locale"});
        const QString name = a.text("name").trimmed();
        if (name.isEmpty())
            throw ParseError{QStringLiteral("<report> has no name")};
        // Report names must be unique regardless of case, matching the case-insensitive lookup of
        // the wanted name below.
        if (m_names.contains(name, Qt::CaseInsensitive))
            throw ParseError{QStringLiteral("a second report named \"%1\"").arg(name)};
        m_names << name;
        ReportLayout layout;
        layout.name = name;
        layout.title = a.text("title", name);
        layout.locale = a.text("locale", layout.locale);
        // Each kind of child element may appear at most once per report, so a second <detail> or
        // <page> is an error.
        QSet<QString> seen;
        while (m_xml.readNextStartElement()) {
            const QString element = m_xml.name().toString();
            if (seen.contains(element))
                throw ParseError{QStringLiteral("a second <%1> in report \"%2\"").arg(element, name)};
            seen.insert(element);
            if (element == QLatin1String("page"))
                readPage(layout.page);
            else if (element == QLatin1String("font"))
                readDefaultFont(layout.font);
            else if (sectionElements().contains(element))
                readSection(layout.section(sectionElements().value(element)));
            else
                throw ParseError{QStringLiteral("unexpected <%1> in <report>").arg(element)};
        }
        if (m_xml.hasError())
            throw ParseError{xmlError()};
        // A report without a detail section is rejected even though all other parts are optional.
        if (!seen.contains(QStringLiteral("detail")))
            throw ParseError{QStringLiteral("report \"%1\" has no <detail> section").arg(name)};
        if (name.compare(wanted, Qt::CaseInsensitive) == 0 && !m_layout)
            m_layout = std::move(layout);
    }

    void readPage(PageSetup& page)
    {
        Attributes a(m_xml, {"size", "width", "height", "orientation", "margins", "marginLeft", "marginTop",
                             "marginRight", "marginBottom"});
        static const QHash<QString, QPageSize::PageSizeId> sizes = {
            {"a3", QPageSize::A3},         {"a4", QPageSize::A4},       {"a5", QPageSize::A5},
            {"letter", QPageSize::Letter}, {"legal", QPageSize::Legal}, {"folio", QPageSize::Folio},
            {"b5", QPageSize::B5}};
        // An explicit width and height replace the named size. Both must be given and each must be
        // at least 1440 twips (1 in). ExactMatch keeps the custom size from being snapped to a
        // nearby standard size.
        if (a.has("width") || a.has("height")) {
            if (a.has("size"))
                throw ParseError{QStringLiteral("<page> gives both size and width/height")};
            const int w = a.twips("width", 0);
            const int h = a.twips("height", 0);
            if (w < 1440 || h < 1440)
                throw ParseError{QStringLiteral("<page> width and height must both be given, at least 1in")};
            page.size =
                QPageSize(QSizeF(w / 20.0, h / 20.0), QPageSize::Point, QString(), QPageSize::ExactMatch);
        } else {
            page.size = QPageSize(a.choice<QPageSize::PageSizeId>("size", sizes, QPageSize::A4));
        }
        static const QHash<QString, QPageLayout::Orientation> orientations = {
            {"portrait", QPageLayout::Portrait}, {"landscape", QPageLayout::Landscape}};
        page.orientation = a.choice("orientation", orientations, QPageLayout::Portrait);
        // The margins attribute sets all four sides, with 1134 twips when absent, and each
        // single-side attribute overrides its own side.
        const int all = a.twips("margins", 1134);
        page.marginLeft = a.twips("marginLeft", all);
        page.marginTop = a.twips("marginTop", all);
        page.marginRight = a.twips("marginRight", all);
        page.marginBottom = a.twips("marginBottom", all);
        for (int m : {page.marginLeft, page.marginTop, page.marginRight, page.marginBottom})
            if (m < 0)
                throw ParseError{QStringLiteral("<page> margins cannot be negative")};
        // Width and height are swapped for landscape before the check. For example, A4 portrait is
        // about 595 × 842 pt, and the default margins take 113.4 pt per axis, which leaves more
        // than the 36 pt required.
        const QSizeF pts = page.size.size(QPageSize::Point);
        const double w = page.orientation == QPageLayout::Portrait ? pts.width() : pts.height();
        const double h = page.orientation == QPageLayout::Portrait ? pts.height() : pts.width();
        if ((page.marginLeft + page.marginRight) / 20.0 >= w - 36 ||
            (page.marginTop + page.marginBottom) / 20.0 >= h - 36)
            throw ParseError{QStringLiteral("<page> margins leave no room to print")};
        // <page> takes attributes only, and anything inside it is skipped unread.
        m_xml.skipCurrentElement();
    }

    // Family and size replace the defaults only when given. The three style flags are copied as
    // read, so an absent one leaves that flag unset.
    void readDefaultFont(FontSpec& font)
    {
        Attributes a(m_xml, {"family", "size", "bold", "italic", "underline"});
        FontSpec f = readFont(a, "family", "size");
        if (!f.families.isEmpty())
            font.families = f.families;
        if (f.pointSize > 0)
            font.pointSize = f.pointSize;
        font.bold = f.bold;
        font.italic = f.italic;
        font.underline = f.underline;
        m_xml.skipCurrentElement();
    }

    // Controls are appended in document order without id checks, so duplicate ids are kept and
    // Section::control finds the first.
    void readSection(Section& section)
    {
        Attributes a(m_xml, {"height", "visible", "background", "alternateBackground", "pages"});
        section.visible = a.flag("visible").value_or(true);
        section.height = a.twips("height", 0);
        if (section.height < 0)
            throw ParseError{QStringLiteral("a section's height cannot be negative")};
        section.background = a.color("background");
        section.alternateBackground = a.color("alternateBackground");
        section.pages = a.pages();
        if (section.kind == SectionKind::Detail && section.pages != PageFilter::All)
            throw ParseError{QStringLiteral("<detail> cannot take pages")};
        // A band's height decides where rows go, before the last page is known.
        if (section.pages == PageFilter::Last || section.pages == PageFilter::NotLast)
            throw ParseError{QStringLiteral("a section's pages can be all, first or notFirst")};
        // Reads each child control until the section's end tag.
        while (m_xml.readNextStartElement()) {
            const QString element = m_xml.name().toString();
            if (!controlElements().contains(element))
                throw ParseError{QStringLiteral("unexpected <%1> in a section").arg(element)};
            section.controls.push_back(readControl(controlElements().value(element), section.kind));
        }
        if (m_xml.hasError())
            throw ParseError{xmlError()};
    }

    // Reads one control and checks its geometry, its placement rules and its kind-specific
    // attributes, then consumes the element's text content.
    Control readControl(ControlKind kind, SectionKind sectionKind)
    {
        Attributes a(m_xml, allowedAttributes(kind));
        const QString element = m_xml.name().toString();
        Control c;
        c.kind = kind;
        c.id = a.text("id");
        c.left = a.length("left", true);
        c.width = a.length("width", true);
        c.right = a.length("right", true);
        c.top = a.length("top", false);
        c.height = a.length("height", false);
        c.bottom = a.length("bottom", false);
        c.pages = a.pages();
        // Example: <line left="0" width="100%" top="720"/> has neither height nor bottom, so
        // height becomes 0, giving a horizontal rule that passes the two-per-axis check.
        if (kind == ControlKind::Line) {
            // A rule needs only its start: it is horizontal or vertical by default.
            if (!c.width && (c.left.has_value() != c.right.has_value()))
                c.width = Length{0};
            if (!c.height && (c.top.has_value() != c.bottom.has_value()))
                c.height = Length{0};
        }
        // Exactly two of the three lengths per axis fix a box unambiguously. One leaves it
        // underdetermined and three may contradict each other.
        const int horizontal = int(c.left.has_value()) + int(c.width.has_value()) + int(c.right.has_value());
        const int vertical = int(c.top.has_value()) + int(c.height.has_value()) + int(c.bottom.has_value());
        if (horizontal != 2)
            throw ParseError{QStringLiteral("<%1> needs exactly two of left, width and right").arg(element)};
        if (vertical != 2)
            throw ParseError{QStringLiteral("<%1> needs exactly two of top, height and bottom").arg(element)};
        if ((c.width && c.width->value < 0) || (c.height && c.height->value < 0))
            throw ParseError{QStringLiteral("<%1> has a negative width or height").arg(element)};
        // Only detail rows have a current record to read field values from.
        if (sectionKind != SectionKind::Detail && (kind == ControlKind::Field))
            throw ParseError{
                QStringLiteral("<field> belongs in <detail>; other sections have no current row")};

        if (c.isTextual()) {
            c.font = readFont(a, "font", "fontSize");
            c.color = a.color("color");
            c.background = a.color("background");
            c.border = a.twips("border", 0);
            c.borderColor = a.color("borderColor");
            c.align = readAlignment(a);
            c.wrap = a.flag("wrap").value_or(false);
            c.canGrow = a.flag("canGrow").value_or(false);
            c.padding = a.twips("padding", 0);
            if (c.border < 0 || c.padding < 0)
                throw ParseError{QStringLiteral("<%1>: border and padding cannot be negative").arg(element)};
            // Growing height is allowed only in detail rows, and it implies wrapping, since
            // unwrapped text cannot grow taller.
            if (c.canGrow && sectionKind != SectionKind::Detail)
                throw ParseError{QStringLiteral("canGrow is for controls of <detail>")};
            if (c.canGrow && !c.wrap)
                c.wrap = true;
        }
        switch (kind) {
        case ControlKind::Text:
            break;
        case ControlKind::Field: {
            c.field = a.text("name").trimmed();
            if (c.field.isEmpty())
                throw ParseError{QStringLiteral("<field> has no name (the recordset field it shows)")};
            // The format is a template holding {value}. An absent "case" keeps the text as it is.
            c.text = a.text("format", QStringLiteral("{value}"));
            c.trim = a.flag("trim").value_or(false);
            static const QHash<QString, TextCase> cases = {
                {"none", TextCase::AsIs}, {"upper", TextCase::Upper}, {"lower", TextCase::Lower}};
            c.textCase = a.choice("case", cases, TextCase::AsIs);
            c.emptyText = a.text("empty");
            break;
        }
        case ControlKind::PageNumber:
            // The defaults carry {page} and {pages} placeholders for the renderer to fill.
            c.text = a.text("format", QStringLiteral("Halaman {page} dari {pages}"));
            break;
        case ControlKind::Date:
            c.datePattern = a.text("pattern", QStringLiteral("dd/MM/yyyy"));
            c.text = a.text("format", QStringLiteral("{value}"));
            break;
        case ControlKind::Line:
        case ControlKind::Box: {
            c.color = a.color("color");
            c.background = a.color("background");
            // The default of 15 twips is 0.75 pt.
            c.lineWidth = a.twips("lineWidth", 15);
            if (c.lineWidth < 0)
                throw ParseError{QStringLiteral("<%1>: lineWidth cannot be negative").arg(element)};
            static const QHash<QString, Qt::PenStyle> styles = {
                {"solid", Qt::SolidLine}, {"dash", Qt::DashLine}, {"dot", Qt::DotLine}, {"none", Qt::NoPen}};
            c.lineStyle = a.choice("style", styles, Qt::SolidLine);
            break;
        }
        case ControlKind::Image: {
            c.imagePath = a.text("src");
            if (c.imagePath.isEmpty())
                throw ParseError{QStringLiteral("<image> has no src")};
            c.align = readAlignment(a);
            // A relative src is resolved against the layout file's directory, or against the
            // current directory when none was given. The image is loaded now, so a missing file
            // fails the parse instead of the print.
            const QString path =
                QDir(m_baseDir.isEmpty() ? QDir::currentPath() : m_baseDir).filePath(c.imagePath);
            if (!c.image.load(path))
                throw ParseError{QStringLiteral("image \"%1\" cannot be read").arg(c.imagePath)};
            break;
        }
        }
        // Texts keep their inner line breaks; the indentation around them is dropped.
        const QString content = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_xml.hasError())
            throw ParseError{xmlError()};
        // Only Text takes its content from the element body. Every other kind must have an empty
        // or whitespace-only body.
        if (kind == ControlKind::Text)
            c.text = content.trimmed();
        else if (!content.trimmed().isEmpty())
            throw ParseError{QStringLiteral("<%1> takes no text content").arg(element)};
        return c;
    }

    QXmlStreamReader m_xml;
    QString m_source;
    QString m_baseDir;
    QString m_error;
    QStringList m_names;
    std::optional<ReportLayout> m_layout;
};

// Non-files, directories included, are reported as not found before any open is tried. Paths in
// messages use native separators.
bool readFile(const QString& filePath, QByteArray* bytes, QString* error)
{
    QFile file(filePath);
    if (!QFileInfo(filePath).isFile()) {
        *error = QStringLiteral("layout file not found: %1").arg(QDir::toNativeSeparators(filePath));
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("layout file cannot be read: %1 (%2)")
                     .arg(QDir::toNativeSeparators(filePath), file.errorString());
        return false;
    }
    *bytes = file.readAll();
    return true;
}

} // namespace

// An empty source name falls back to "layout" in every message. A parse error takes precedence
// over the "no report named" message, which lists the names found.
LayoutResult parseLayout(const QByteArray& xml, const QString& reportName, const QString& sourceName,
                         const QString& baseDir)
{
    Parser parser(xml, sourceName.isEmpty() ? QStringLiteral("layout") : sourceName, baseDir);
    parser.run(reportName);
    LayoutResult result;
    if (!parser.error().isEmpty()) {
        result.error = parser.error();
        return result;
    }
    if (!parser.layout()) {
        result.error = QStringLiteral("%1: no report named \"%2\" (the file holds: %3)")
                           .arg(sourceName.isEmpty() ? QStringLiteral("layout") : sourceName, reportName,
                                parser.names().isEmpty() ? QStringLiteral("no report")
                                                         : parser.names().join(QStringLiteral(", ")));
        return result;
    }
    result.layout = std::move(parser.layout());
    return result;
}

// The layout's own directory becomes the base directory, so image paths resolve relative to the
// XML file whatever the current directory is.
LayoutResult loadLayout(const QString& filePath, const QString& reportName)
{
    QByteArray bytes;
    LayoutResult result;
    if (!readFile(filePath, &bytes, &result.error))
        return result;
    const QFileInfo info(filePath);
    result = parseLayout(bytes, reportName, info.fileName(), info.absolutePath());
    if (result.layout)
        result.layout->sourcePath = info.absoluteFilePath();
    return result;
}

// An empty wanted name never matches a report, because every name is non-empty, so no layout is
// kept. On any error the list is empty, and *error is always overwritten, with an empty text on
// success.
QStringList reportNames(const QString& filePath, QString* error)
{
    QByteArray bytes;
    QString message;
    if (!readFile(filePath, &bytes, &message)) {
        if (error)
            *error = message;
        return {};
    }
    const QFileInfo info(filePath);
    Parser parser(bytes, info.fileName(), info.absolutePath());
    parser.run(QString());
    if (error)
        *error = parser.error();
    return parser.error().isEmpty() ? parser.names() : QStringList();
}

} // namespace report
