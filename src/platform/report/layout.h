#pragma once
// Report layouts: the page, the default font and the five sections with their controls,
// loaded from our own XML layout files (format in README.md beside this file). Lengths
// are twips (1440 to the inch) unless a length says otherwise.
#include <QColor>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace report {

// Section numbers are fixed: the report header is section 1, the detail section 0.
enum class SectionKind
{
    Detail = 0,
    ReportHeader = 1,
    ReportFooter = 2,
    PageHeader = 3,
    PageFooter = 4,
};
inline constexpr int kSectionCount = 5;

enum class ControlKind
{
    Text,       // static text (a template: see README "Texts")
    Field,      // a recordset field's value
    PageNumber, // "Halaman {page} dari {pages}" unless its format says otherwise
    Date,       // the printing date and time
    Line,
    Box,
    Image,
};

// Which pages show a section or control.
enum class PageFilter
{
    All,
    First,
    NotFirst,
    Last,
    NotLast,
};

enum class TextCase
{
    AsIs,
    Upper,
    Lower,
};

// A length in twips, or (horizontal lengths only) a percentage of the printable width.
struct Length
{
    double value = 0;
    bool percent = false;
    int resolve(int whole) const;
    bool operator==(const Length&) const = default;
};

// Unset parts come from the report's default font.
struct FontSpec
{
    QStringList families;
    double pointSize = 0; // 0: inherit
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
};

struct Control
{
    ControlKind kind = ControlKind::Text;
    QString id;
    // Placement within the section: horizontally two of left/width/right, vertically two of
    // top/height/bottom; right and bottom are distances from the printable area's right
    // edge and the section's (grown) bottom.
    std::optional<Length> left, top, width, height, right, bottom;
    PageFilter pages = PageFilter::All;

    QString text;        // Text: the template; Field/PageNumber/Date: the format ({value} = value)
    QString field;       // Field: the bound recordset field
    QString datePattern; // Date: a QDateTime pattern
    bool trim = false;   // Field: trailing and leading blanks removed
    TextCase textCase = TextCase::AsIs;
    QString emptyText; // Field: shown when the value is empty

    FontSpec font;
    QColor color;      // text or line colour; invalid: black
    QColor background; // invalid: none
    QColor borderColor;
    int border = 0;     // text controls: border width; 0 = none
    int lineWidth = 15; // lines and boxes
    Qt::PenStyle lineStyle = Qt::SolidLine;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    bool wrap = false;
    bool canGrow = false; // a detail control that may make its row taller to show all lines
    int padding = 0;

    QString imagePath; // Image: as written in the file
    QImage image;      // Image: loaded with the layout

    // A static text at a fixed place, as the program adds titles at run time.
    static Control makeText(const QString& id, const QString& text, const QRect& twips, double pointSize,
                            bool bold, Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop);
    void setGeometry(const QRect& twips);
    bool isTextual() const;
};

struct Section
{
    SectionKind kind = SectionKind::Detail;
    bool visible = false; // sections missing from the file are hidden
    int height = 0;       // the drawn height is at least the lowest control's bottom
    QColor background;
    QColor alternateBackground; // detail: every second row (the 2nd, 4th, ...)
    PageFilter pages = PageFilter::All;
    std::vector<Control> controls;

    Control* control(const QString& id);
    // Replaces the control with the same id (when it has one), or appends it.
    void setControl(Control control);
};

struct PageSetup
{
    QPageSize size = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int marginLeft = 1134;
    int marginTop = 1134;
    int marginRight = 1134;
    int marginBottom = 1134;

    QPageLayout pageLayout() const;
    // Takes the paper size and orientation of a printer's page layout; margins stay.
    void adopt(const QPageLayout& printerLayout);
};

struct ReportLayout
{
    QString name;
    QString title;                            // document title of PDF and RTF files
    QString locale = QStringLiteral("id_ID"); // month and day names of dates
    QString sourcePath;                       // the file it was loaded from (empty when built in code)
    PageSetup page;
    FontSpec font; // the default font: families and size always set after loading
    std::array<Section, kSectionCount> sections;

    ReportLayout();
    Section& section(SectionKind kind) { return sections[static_cast<size_t>(kind)]; }
    const Section& section(SectionKind kind) const { return sections[static_cast<size_t>(kind)]; }
    // Section by its number 0..4, nullptr otherwise.
    Section* sectionByNumber(int number);
    // The recordset field names the layout's field controls bind, in order of appearance.
    QStringList boundFields() const;
};

struct LayoutResult
{
    std::optional<ReportLayout> layout;
    QString error; // when !ok(): what is wrong and where ("file:line:column: ...")
    bool ok() const { return layout.has_value(); }
};

// Loads the report named `reportName` from a layout file. Image paths are relative to
// the file's folder.
LayoutResult loadLayout(const QString& filePath, const QString& reportName);
// Same from bytes; `sourceName` names the source in errors, `baseDir` resolves images.
LayoutResult parseLayout(const QByteArray& xml, const QString& reportName, const QString& sourceName = {},
                         const QString& baseDir = {});
// The names of the reports a layout file holds; empty with `error` set when it cannot be read.
QStringList reportNames(const QString& filePath, QString* error = nullptr);

} // namespace report
