#pragma once
// Internals shared by the painter path (renderer.cpp) and the RTF writer (rtfexport.cpp).
#include "report/renderer.h"
#include "report/texttemplate.h"

#include <QFont>
#include <QLocale>
#include <QTextLayout>
#include <array>
#include <memory>

namespace report {

// Values a text can show while one section is drawn.
struct TextContext
{
    int page = 0; // 1-based; 0 when unknown
    int pages = 0;
    int row = -1; // 0-based row index in the detail section
    const QString* value = nullptr;
};

struct Renderer::Prepared
{
    struct Item
    {
        const Control* control = nullptr;
        QFont font;
        TextTemplate text;
        int fieldIndex = -1; // Field: the recordset's field index
        std::unique_ptr<QTextLayout> layout;
        // The current row's text and its laid-out height (twips).
        QString shown;
        int textHeight = 0;
        bool laidOut = false;
        // What `layout` holds: the text it was given and the width, so that the same text at the
        // same width (a date repeated down the rows, the page header on every page) is not laid
        // out again.
        QString layoutSource;
        int layoutWidth = -1;
    };
    struct Part
    {
        const Section* section = nullptr;
        bool shown = false;
        int baseHeight = 0;
        bool grows = false;
        std::vector<Item> items;
    };

    PageGeometry geometry;
    QLocale locale;
    std::array<Part, kSectionCount> parts;
    std::vector<int> readFields;          // recordset field indexes read for each row
    std::vector<QString> values;          // by recordset field index
    QHash<QString, int> fieldIndexByName; // lower-case name -> index

    Part& part(SectionKind kind) { return parts[static_cast<size_t>(kind)]; }
};

using Resolver = std::function<QString(const QString& name, const QString& argument, const TextContext&)>;

// The text a control shows in the given context (the current row's values for fields).
QString controlText(const Renderer::Prepared& prepared, const Renderer::Prepared::Item& item,
                    const TextContext& context, const Resolver& resolve);

// Where a control sits in a section of the given height (twips).
QRect controlRect(const Control& control, int bodyWidth, int sectionHeight);
bool pageMatches(PageFilter filter, int pageIndex, int pageCount);
// The font of a control at twips scale (one pixel is one twip).
QFont twipsFont(const FontSpec& base, const FontSpec& own);
// The value of a field control after trim, case and empty-text rules.
QString fieldValue(const Control& control, const QString& raw);

// One operation at a time: a second one asked for during a yield is refused.

class BusyGuard
{
public:
    explicit BusyGuard(Renderer& r) : m_r(r), m_entered(!r.m_busy)
    {
        if (m_entered) {
            m_r.m_busy = true;
            m_r.m_cancelRequested = false;
            m_r.m_lastProgress = -1;
        }
    }
    ~BusyGuard()
    {
        if (m_entered)
            m_r.m_busy = false;
    }
    explicit operator bool() const { return m_entered; }
    static RenderResult refused()
    {
        return {Outcome::Failed, QStringLiteral("The report is busy with another rendering.")};
    }

private:
    Renderer& m_r;
    bool m_entered;
};

} // namespace report
