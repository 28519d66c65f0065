#pragma once
// The reader's intermediate document: what the RTF said, in the shape the QTextDocument will
// take (flows of paragraphs and tables, tables as rows of cells). Keeping it separate from the
// QTextDocument lets a table be laid out once its rows are all known, and lets the plain-text
// fast path share the parser without building a document. Internal to the library.
#include "richtext/rtf.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QTextFormat>
#include <memory>
#include <vector>

namespace richtext::detail {

struct Span
{
    int start = 0;
    int length = 0;
    int format = 0; // index into Model::charFormats
};

struct Paragraph
{
    QString text;
    std::vector<Span> spans; // cover text, in order
    int blockFormat = 0;     // index into Model::blockFormats
    int markFormat = 0;      // char format of the paragraph mark (height of an empty line)
    int list = -1;           // index into Model::lists
    bool pageBreakBefore = false;
};

struct Table;

// One item of a flow: a paragraph, or a table when `table` is set.
struct Item
{
    Paragraph paragraph;
    std::unique_ptr<Table> table;
};
using Flow = std::vector<Item>;

struct CellDef
{
    int right = 0; // \cellx: right edge in twips from the row's origin
    bool hasRight = false;
    bool mergeFirst = false; // \clmgf
    bool mergeNext = false;  // \clmrg
    bool vmergeFirst = false;
    bool vmergeNext = false;
    QColor background;
    int verticalAlign = 0; // 0 top, 1 centre, 2 bottom
    bool borders = false;
    bool operator==(const CellDef&) const = default;
};

struct RowDef
{
    std::vector<CellDef> cells;
    int left = 0;  // \trleft
    int gap = 0;   // \trgaph: half the space between cells
    int align = 0; // 0 left, 1 centre, 2 right
    bool header = false;
    bool borders = false;
};

struct Cell
{
    Flow flow;
};

struct Row
{
    std::vector<Cell> cells;
    RowDef def;
};

struct Table
{
    std::vector<Row> rows;
    bool pageBreakBefore = false;
};

struct ListDef
{
    QTextListFormat format;
    int indent = 0; // the list level's own left indent (twips), for paragraphs that give none
};

struct Image
{
    QString name;
    QImage image;
};

struct SectionStart
{
    int item = 0; // index into Model::body where the section begins
    PageSetup page;
};

struct Model
{
    Flow body;
    std::vector<QTextCharFormat> charFormats;
    std::vector<QTextBlockFormat> blockFormats;
    std::vector<ListDef> lists;
    std::vector<Image> images;
    std::vector<SectionStart> sections;
    int defaultTab = 720; // \deftab: distance between default tab stops, in twips
};

// Largest number of columns a table gets; further cells share the last column.
constexpr int MaxTableColumns = 63;
// Deepest table nesting kept; deeper tables are read as part of the deepest one.
constexpr int MaxTableDepth = 15;

} // namespace richtext::detail
