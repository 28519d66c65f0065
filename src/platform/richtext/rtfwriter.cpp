// writeRtf: a QTextDocument as RTF that Word, LibreOffice and our own reader read back alike.
#include "documentwalk.h"
#include "richtext/rtf.h"
#include "richtext/textproperties.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace richtext {

namespace {

// Serialises a QTextDocument and a list of page sections into one RTF byte stream. Writer makes
// two passes over the frame tree: collect registers every font, colour and list the document uses,
// then writeFrame emits paragraphs, fragments, images, hyperlinks and tables into m_out. Emitting
// can still add font and colour entries, so write() sets the body aside and puts the header (font,
// colour and list tables plus the first section's page setup) in front of it afterwards.
// Root-level paragraph marks are held back so that a section break can take the place of a \par.
// Tables become RTF rows; rowDefinition and writeTable must produce the same number of cells for
// each row.
int twips(qreal pixels)
{
    return int(std::lround(std::clamp(pixels * 15.0, -1e8, 1e8)));
}

void appendNumber(QByteArray& out, const char* word, qint64 value)
{
    // Writes the control word and its number with no separator, e.g. "\\fs" and 24 give "\\fs24";
    // the caller adds a space where plain text follows.
    out += word;
    out += QByteArray::number(value);
}

// Text as RTF: specials escaped, every non-ASCII character as \uN with a '?' fallback.
void appendEscaped(QByteArray& out, QStringView text)
{
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == u'\t') {
            out += "\\tab ";
        } else if (u == 0x2028) {
            out += "\\line ";
        } else if (u == 0x00A0) {
            out += "\\~";
        } else if (u == 0x00AD) {
            out += "\\-";
        } else if (u == 0x2011) {
            out += "\\_";
        } else if (u < 0x20) {
            continue;
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u";
            out += QByteArray::number(int(qint16(u)));
            out += '?';
        }
    }
}

// Field instructions escape a backslash and a quote with a backslash of their own.
QString fieldQuoted(const QString& s)
{
    QString result;
    // Example: a\b"c becomes a\\b\"c. The caller then runs the result through appendEscaped, which
    // doubles each backslash again for the RTF layer.
    for (const QChar c : s) {
        if (c == u'\\' || c == u'"')
            result += u'\\';
        result += c;
    }
    return result;
}

// Holds all state for one conversion: the lookup tables filled by the first pass and the output
// buffer filled by the second. It is built, used once through write(), and then dropped.
class Writer
{
public:
    // Sections are copied and ordered by start position. stable_sort keeps sections that share a
    // start in the order they were given, so the later one's page setup wins when beforeRootItem
    // writes them in turn.
    Writer(const QTextDocument& document, const QList<Section>& sections) : m_doc(document)
    {
        for (const Section& s : sections)
            m_sections.push_back(s);
        std::stable_sort(m_sections.begin(), m_sections.end(), [](const Section& a, const Section& b) {
            return a.startPosition < b.startPosition;
        });
        // Section 0 is written in the header, so body-time section breaks start at index 1.
        m_nextSection = 1;
        const QFont font = document.defaultFont();
        // Falls back to a fixed family and to 12 pt when the document's default font gives none.
        // Font 0 is this family, and \deff0 in the header points to it.
        m_defaultFamily = font.family().isEmpty() ? QStringLiteral("Times New Roman") : font.family();
        m_defaultSize = font.pointSizeF() > 0 ? font.pointSizeF() : 12.0;
    }

    QByteArray write();

private:
    void collect(QTextFrame* frame);
    void collectBlock(const QTextBlock& block);
    int fontIndex(const QString& family);
    int colorIndex(const QColor& color);
    QString familyOf(const QTextCharFormat& format) const;
    double pointSizeOf(const QTextCharFormat& format) const;

    void writeHeader();
    void writePage(const PageSetup& page, bool section);
    void writeFrame(QTextFrame::iterator it, int level, bool inCell, bool root);
    void writeBlock(const QTextBlock& block, int level);
    void writeCharProps(const QTextCharFormat& format);
    void writeFragments(const QTextBlock& block);
    void writeImage(const QTextImageFormat& format);
    void writeTable(QTextTable* table, int level);
    QByteArray rowDefinition(QTextTable* table, int row, const std::vector<int>& rights);
    void beforeRootItem(int position);

    const QTextDocument& m_doc;
    std::vector<Section> m_sections;
    // Index of the next section whose break has not yet been written. It only moves forward as
    // root items are visited in position order.
    size_t m_nextSection = 1;
    // Set after a root-level paragraph is written. Its \par is held back until the next root item
    // or the end of write(), so that a section break can stand in for it.
    bool m_rootTerminatorPending = false;
    QByteArray m_out;
    QString m_defaultFamily;
    double m_defaultSize = 12.0;
    QStringList m_fonts;
    QHash<QString, int> m_fontIndex;
    // Colour table entries in order of first use. The RTF index of an entry is its position here
    // plus one, because the table opens with an empty "auto" entry.
    QList<QColor> m_colors;
    QHash<QRgb, int> m_colorIndex;
    std::vector<QTextList*> m_lists;
    // Maps each list to its 1-based number, which is used both as \listid/\ls in the header and as
    // \ls on its paragraphs.
    QHash<QTextList*, int> m_listNumber;
};

// ---------------------------------------------------------------------------------------------
// First pass: the fonts, colours and lists the tables at the head of the file must declare.

int Writer::fontIndex(const QString& family)
{
    // Returns the existing index for a family, or appends it. Indices follow first-use order and
    // never change, so \fN written in the body stays valid when the header is built later.
    const auto it = m_fontIndex.constFind(family);
    if (it != m_fontIndex.constEnd())
        return it.value();
    const int index = int(m_fonts.size());
    m_fonts.append(family);
    m_fontIndex.insert(family, index);
    return index;
}

int Writer::colorIndex(const QColor& color)
{
    // Colours are keyed by their opaque RGB value, so colours that differ only in alpha share one
    // entry and the alpha is dropped.
    const QRgb rgb = color.rgb();
    const auto it = m_colorIndex.constFind(rgb);
    if (it != m_colorIndex.constEnd())
        return it.value();
    m_colors.append(QColor(rgb));
    const int index = int(m_colors.size()); // entry 0 is "auto"
    m_colorIndex.insert(rgb, index);
    return index;
}

// Only the first entry of fontFamilies is used. An empty list, or an empty first name, falls back
// to the document default.
QString Writer::familyOf(const QTextCharFormat& format) const
{
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    return m_defaultFamily;
}

double Writer::pointSizeOf(const QTextCharFormat& format) const
{
    // A point size wins over a pixel size. Pixels become points at 0.75, e.g. 16 px gives 12 pt.
    // With neither set, the document default applies.
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        return format.fontPointSize();
    if (format.hasProperty(QTextFormat::FontPixelSize) && format.intProperty(QTextFormat::FontPixelSize) > 0)
        return format.intProperty(QTextFormat::FontPixelSize) * 0.75;
    return m_defaultSize;
}

// Registers everything one block will need in the header: the paragraph mark's format, each
// fragment's format, the block background and its list. Lists are numbered 1, 2, 3 in the order
// they are first met.
void Writer::collectBlock(const QTextBlock& block)
{
    auto note = [this](const QTextCharFormat& f) {
        fontIndex(familyOf(f));
        // Only brushes that are set explicitly and are not NoBrush count, which matches the same
        // tests in writeCharProps.
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
            colorIndex(f.foreground().color());
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
            colorIndex(f.background().color());
    };
    note(block.charFormat());
    for (auto it = block.begin(); !it.atEnd(); ++it)
        note(it.fragment().charFormat());
    const QTextBlockFormat bf = block.blockFormat();
    if (bf.hasProperty(QTextFormat::BackgroundBrush) && bf.background().style() != Qt::NoBrush)
        colorIndex(bf.background().color());
    if (QTextList* list = block.textList(); list && !m_listNumber.contains(list)) {
        m_lists.push_back(list);
        m_listNumber.insert(list, int(m_lists.size()));
    }
}

// Walks the frame tree in document order, going into plain child frames and into table cells.
void Writer::collect(QTextFrame* frame)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            if (auto* table = qobject_cast<QTextTable*>(child)) {
                for (int r = 0; r < table->rows(); ++r) {
                    for (int c = 0; c < table->columns(); ++c) {
                        const QTextTableCell cell = table->cellAt(r, c);
                        // cellAt returns a merged cell at every slot it covers. Only the slot that
                        // is its own top-left corner goes on, so a merged cell's content is
                        // collected once.
                        if (cell.row() != r || cell.column() != c)
                            continue;
                        const QBrush bg = cell.format().background();
                        if (bg.style() != Qt::NoBrush)
                            colorIndex(bg.color());
                        for (auto ci = cell.begin(); !ci.atEnd(); ++ci) {
                            if (QTextFrame* inner = ci.currentFrame()) {
                                // Walk a nested frame through a temporary iteration of its own.
                                collect(inner);
                            } else {
                                collectBlock(ci.currentBlock());
                            }
                        }
                    }
                }
            } else {
                collect(child);
            }
        } else {
            collectBlock(it.currentBlock());
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Header

QByteArray listNumberFormat(QTextListFormat::Style style, int& nfc)
{
    // Fills nfc with the \levelnfc value for the style and returns fixed level text for the bullet
    // styles. Numbered styles return nothing, because writeHeader builds their text from prefix
    // and suffix. Any other style leaves nfc at 0.
    switch (style) {
    case QTextListFormat::ListDisc:
        nfc = 23;
        return "\\u8226 ?";
    case QTextListFormat::ListCircle:
        nfc = 23;
        return "o";
    case QTextListFormat::ListSquare:
        nfc = 23;
        return "\\u9642 ?";
    case QTextListFormat::ListUpperRoman:
        nfc = 1;
        return QByteArray();
    case QTextListFormat::ListLowerRoman:
        nfc = 2;
        return QByteArray();
    case QTextListFormat::ListUpperAlpha:
        nfc = 3;
        return QByteArray();
    case QTextListFormat::ListLowerAlpha:
        nfc = 4;
        return QByteArray();
    default:
        nfc = 0;
        return QByteArray();
    }
}

void Writer::writeHeader()
{
    m_out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1";
    // A tab stop distance of zero or less writes no \deftab, which leaves the reader's default in
    // place.
    const qreal tabDistance = m_doc.defaultTextOption().tabStopDistance();
    if (tabDistance > 0)
        appendNumber(m_out, "\\deftab", twips(tabDistance));
    m_out += "\r\n{\\fonttbl";
    for (int i = 0; i < m_fonts.size(); ++i) {
        m_out += "{\\f";
        m_out += QByteArray::number(i);
        m_out += "\\fnil\\fcharset0 ";
        appendEscaped(m_out, m_fonts.at(i));
        m_out += ";}";
    }
    // The ';' right after \colortbl is the empty auto entry at index 0, which is why colorIndex
    // starts at 1.
    m_out += "}\r\n{\\colortbl;";
    for (const QColor& c : m_colors) {
        appendNumber(m_out, "\\red", c.red());
        appendNumber(m_out, "\\green", c.green());
        appendNumber(m_out, "\\blue", c.blue());
        m_out += ';';
    }
    m_out += "}\r\n";
    if (!m_lists.empty()) {
        m_out += "{\\*\\listtable";
        for (size_t i = 0; i < m_lists.size(); ++i) {
            const QTextListFormat format = m_lists[i]->format();
            int nfc = 0;
            const QByteArray bullet = listNumberFormat(format.style(), nfc);
            m_out += "\r\n{\\list\\listtemplateid";
            m_out += QByteArray::number(qint64(i) + 1);
            // All nine levels use the list's single style. Level L's text points at its own number
            // slot L, and its indent grows by 600 twips per level, so level 0 sits at 600 and
            // level 8 at 5400.
            for (int level = 0; level < 9; ++level) {
                appendNumber(m_out, "{\\listlevel\\levelnfc", nfc);
                appendNumber(m_out, "\\levelnfcn", nfc);
                m_out += "\\leveljc0\\levelfollow0\\levelstartat1{\\leveltext";
                if (nfc == 23) {
                    m_out += "\\'01";
                    m_out += bullet;
                } else {
                    const QString prefix = format.numberPrefix();
                    const QString suffix = format.hasProperty(QTextFormat::ListNumberSuffix)
                                               ? format.numberSuffix()
                                               : QStringLiteral(".");
                    // The level text starts with its own length byte. With no prefix and the
                    // default "." suffix that is 1 + 1 = 2, written as \'02, followed by the \'0L
                    // number placeholder and ".".
                    const int length = int(prefix.size() + 1 + suffix.size());
                    m_out += "\\'";
                    m_out += QByteArray::number(std::min(length, 255), 16).rightJustified(2, '0');
                    appendEscaped(m_out, prefix);
                    m_out += "\\'";
                    m_out += QByteArray::number(level, 16).rightJustified(2, '0');
                    appendEscaped(m_out, suffix);
                }
                m_out += ";}{\\levelnumbers";
                if (nfc != 23) {
                    m_out += "\\'";
                    // \levelnumbers gives the 1-based offset of the number placeholder within the
                    // level text, which is the prefix length plus one.
                    m_out += QByteArray::number(format.numberPrefix().size() + 1, 16).rightJustified(2, '0');
                }
                m_out += ";}";
                // The -360 hanging indent must match the \fi that writeBlock gives list
                // paragraphs.
                appendNumber(m_out, "\\fi", -360);
                appendNumber(m_out, "\\li", 600 * (level + 1));
                m_out += "}";
            }
            // Each list gets listid and override number i + 1. writeBlock's \ls is taken from
            // m_listNumber, which holds the same numbers.
            appendNumber(m_out, "{\\listname ;}\\listid", qint64(i) + 1);
            m_out += '}';
        }
        m_out += "}\r\n{\\*\\listoverridetable";
        for (size_t i = 0; i < m_lists.size(); ++i) {
            appendNumber(m_out, "{\\listoverride\\listid", qint64(i) + 1);
            appendNumber(m_out, "\\listoverridecount0\\ls", qint64(i) + 1);
            m_out += '}';
        }
        m_out += "}\r\n";
    }
    // With no sections at all, a value-initialised PageSetup is used for both the document and the
    // first section.
    const PageSetup first = m_sections.empty() ? PageSetup{} : m_sections.front().page;
    writePage(first, false);
    writePage(first, true);
    m_out += "\r\n";
}

// With section false, writes the document-wide \paperw family. With section true, writes \sectd
// and the section-level \…sxn words. Both take the page's values in twips as they stand.
void Writer::writePage(const PageSetup& page, bool section)
{
    if (section) {
        m_out += "\\sectd";
        appendNumber(m_out, "\\pgwsxn", page.paperWidth);
        appendNumber(m_out, "\\pghsxn", page.paperHeight);
        appendNumber(m_out, "\\marglsxn", page.marginLeft);
        appendNumber(m_out, "\\margrsxn", page.marginRight);
        appendNumber(m_out, "\\margtsxn", page.marginTop);
        appendNumber(m_out, "\\margbsxn", page.marginBottom);
        if (page.landscape)
            m_out += "\\lndscpsxn";
    } else {
        appendNumber(m_out, "\\paperw", page.paperWidth);
        appendNumber(m_out, "\\paperh", page.paperHeight);
        appendNumber(m_out, "\\margl", page.marginLeft);
        appendNumber(m_out, "\\margr", page.marginRight);
        appendNumber(m_out, "\\margt", page.marginTop);
        appendNumber(m_out, "\\margb", page.marginBottom);
        if (page.landscape)
            m_out += "\\landscape";
    }
}

// ---------------------------------------------------------------------------------------------
// Body

void Writer::beforeRootItem(int position)
{
    // Runs before each root-level block or frame. It writes \sect plus the page setup of every
    // section whose start is at or before position. If no section starts, it writes the \par that
    // the previous root paragraph held back.
    bool sectionStarts = false;
    // Several sections can start at or before the same item. Each one's page setup is written, but
    // only one \sect is written, so the last setup is the one in force.
    while (m_nextSection < m_sections.size() && m_sections[m_nextSection].startPosition <= position) {
        if (!sectionStarts) {
            // The break ends the paragraph before it in place of its \par.
            m_out += "\\sect";
            sectionStarts = true;
        }
        writePage(m_sections[m_nextSection].page, true);
        m_out += "\r\n";
        ++m_nextSection;
    }
    if (!sectionStarts && m_rootTerminatorPending)
        m_out += "\\par\r\n";
    m_rootTerminatorPending = false;
}

// Writes the items of one frame in order. level is the table nesting depth (0 outside tables),
// inCell marks the content of a table cell, and root marks the document's top frame. Child tables
// raise the level by one; other child frames are written inline at the same level and not as cell
// content.
void Writer::writeFrame(QTextFrame::iterator it, int level, bool inCell, bool root)
{
    const std::vector<detail::FrameItem> items = detail::frameItems(it);
    for (size_t i = 0; i < items.size(); ++i) {
        const detail::FrameItem& entry = items[i];
        const bool last = i + 1 == items.size();
        if (entry.frame) {
            if (root)
                beforeRootItem(entry.frame->firstPosition());
            if (auto* table = qobject_cast<QTextTable*>(entry.frame))
                writeTable(table, level + 1);
            else
                writeFrame(entry.frame->begin(), level, false, false);
            continue;
        }
        const QTextBlock& block = entry.block;
        if (entry.placeholder)
            continue; // exists for QTextDocument's sake only
        if (root)
            beforeRootItem(block.position());
        writeBlock(block, level);
        // The last paragraph of a cell ends with \cell (or \nestcell at depth 2 and deeper) in
        // place of \par. Root paragraphs leave their mark pending, and all others close with \par
        // at once.
        if (inCell && last)
            m_out += level > 1 ? "\\nestcell\r\n" : "\\cell\r\n";
        else if (root)
            m_rootTerminatorPending = true;
        else
            m_out += "\\par\r\n";
    }
}

// Writes the full character formatting as control words after a \plain reset, so nothing is
// inherited from the format before it. The trailing space ends the last control word before the
// text.
void Writer::writeCharProps(const QTextCharFormat& f)
{
    appendNumber(m_out, "\\f", fontIndex(familyOf(f)));
    // \fs counts half-points. The size is clamped to 1–1638 pt first, so 10.5 pt gives \fs21 and
    // anything larger than 1638 pt gives \fs3276.
    appendNumber(m_out, "\\fs", std::lround(std::clamp(pointSizeOf(f), 1.0, 1638.0) * 2));
    // Weights from DemiBold upward count as bold. RTF has only on and off.
    if (f.fontWeight() >= QFont::DemiBold)
        m_out += "\\b";
    if (f.fontItalic())
        m_out += "\\i";
    switch (f.underlineStyle()) {
    case QTextCharFormat::NoUnderline:
        break;
    case QTextCharFormat::DashUnderline:
        m_out += "\\uldash";
        break;
    case QTextCharFormat::DotLine:
        m_out += "\\uld";
        break;
    case QTextCharFormat::WaveUnderline:
    case QTextCharFormat::SpellCheckUnderline:
        m_out += "\\ulwave";
        break;
    default:
        m_out += "\\ul";
        break;
    }
    if (f.fontStrikeOut())
        m_out += "\\strike";
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        m_out += "\\super";
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        m_out += "\\sub";
    if (f.fontCapitalization() == QFont::AllUppercase)
        m_out += "\\caps";
    else if (f.fontCapitalization() == QFont::SmallCaps)
        m_out += "\\scaps";
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        appendNumber(m_out, "\\cf", colorIndex(f.foreground().color()));
    if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
        appendNumber(m_out, "\\highlight", colorIndex(f.background().color()));
    m_out += ' ';
}

// Embeds the image that the format names as a PNG picture. A QImage, QPixmap or raw encoded bytes
// from the document's resource all work.
void Writer::writeImage(const QTextImageFormat& format)
{
    QImage image;
    const QVariant resource = m_doc.resource(QTextDocument::ImageResource, QUrl(format.name()));
    if (resource.canConvert<QImage>() && resource.typeId() == QMetaType::QImage)
        image = resource.value<QImage>();
    else if (resource.typeId() == QMetaType::QPixmap)
        image = resource.value<QPixmap>().toImage();
    else if (resource.typeId() == QMetaType::QByteArray)
        image = QImage::fromData(resource.toByteArray());
    if (image.isNull()) {
        // A picture we cannot reach still takes its place, so the text around it keeps its shape.
        image = QImage(1, 1, QImage::Format_RGB32);
        image.fill(QColor(0xEE, 0xEE, 0xEE));
    }
    const QSizeF shown = ShownImageSize(format, image);
    const qreal w = shown.width();
    const qreal h = shown.height();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    m_out += "{\\pict\\pngblip";
    appendNumber(m_out, "\\picw", image.width());
    appendNumber(m_out, "\\pich", image.height());
    appendNumber(m_out, "\\picwgoal", twips(w));
    appendNumber(m_out, "\\pichgoal", twips(h));
    m_out += "\r\n";
    const QByteArray hex = png.toHex();
    // The PNG goes out as hex in lines of 128 characters, which is 64 bytes per line.
    for (qsizetype i = 0; i < hex.size(); i += 128) {
        m_out += hex.mid(i, 128);
        m_out += "\r\n";
    }
    m_out += '}';
}

// Writes each fragment as its own group. A hyperlink field opens at the first fragment with an
// href and stays open while the following fragments share that href.
void Writer::writeFragments(const QTextBlock& block)
{
    QString openHref;
    // The "}}" closes both the \fldrslt group and the outer \field group. openHref is a null
    // string whenever no field is open.
    auto closeLink = [&] {
        if (!openHref.isNull())
            m_out += "}}";
        openHref = QString();
    };
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        const QString href = format.isAnchor() ? format.anchorHref() : QString();
        // An empty href always closes any open link. Two runs in a row with the same non-empty
        // href share one field.
        if (href != openHref || href.isEmpty()) {
            closeLink();
            if (!href.isEmpty()) {
                m_out += "{\\field{\\*\\fldinst HYPERLINK ";
                // An href starting with '#' links to a bookmark in this document through the \l
                // switch, with the '#' removed.
                if (href.startsWith(u'#')) {
                    m_out += "\\\\l \"";
                    appendEscaped(m_out, fieldQuoted(href.mid(1)));
                } else {
                    m_out += '"';
                    appendEscaped(m_out, fieldQuoted(href));
                }
                m_out += "\" }{\\fldrslt ";
                openHref = href;
            }
        }
        if (format.isAnchor()) {
            // Each anchor name becomes a bookmark with no length, whose start and end sit at this
            // fragment's start.
            for (const QString& name : format.anchorNames()) {
                m_out += "{\\*\\bkmkstart ";
                appendEscaped(m_out, name);
                m_out += "}{\\*\\bkmkend ";
                appendEscaped(m_out, name);
                m_out += '}';
            }
        }
        const QString text = fragment.text();
        if (format.isImageFormat()) {
            // An image fragment holds one object character per image, so each character writes one
            // picture in its own group.
            for (qsizetype i = 0; i < text.size(); ++i) {
                m_out += "{\\plain ";
                writeCharProps(format);
                writeImage(format.toImageFormat());
                m_out += '}';
            }
            continue;
        }
        m_out += "{\\plain";
        writeCharProps(format);
        appendEscaped(m_out, text);
        m_out += '}';
    }
    closeLink();
}

// Writes the paragraph properties, then the mark's character format, then the list label and
// fragments. \pard\plain reset every property first, so nothing carries over from the paragraph
// before.
void Writer::writeBlock(const QTextBlock& block, int level)
{
    const QTextBlockFormat bf = block.blockFormat();
    m_out += "\\pard\\plain";
    if (level > 0) {
        // \intbl marks table content. \itap gives the nesting depth only from 2 upward, because
        // depth 1 is implied.
        m_out += "\\intbl";
        if (level > 1)
            appendNumber(m_out, "\\itap", level);
    }
    const Qt::Alignment align = bf.alignment() & Qt::AlignHorizontal_Mask;
    // Centre is tested first. Trailing counts as right only when it is not absolute.
    if (align & Qt::AlignHCenter)
        m_out += "\\qc";
    else if (align & Qt::AlignJustify)
        m_out += "\\qj";
    else if ((align & Qt::AlignRight) || ((align & Qt::AlignTrailing) && !(align & Qt::AlignAbsolute)))
        m_out += "\\qr";
    QTextList* list = block.textList();
    // Indent in pixels: margin plus block indent steps plus 40 px per list indent step. A list of
    // indent 1 with no margin gives 40 px = 600 twips, which matches its level-0 \li in the list
    // table.
    qreal left = bf.leftMargin() + bf.indent() * m_doc.indentWidth();
    if (list)
        left += list->format().indent() * 40.0;
    if (twips(left) != 0)
        appendNumber(m_out, "\\li", twips(left));
    if (twips(bf.rightMargin()) != 0)
        appendNumber(m_out, "\\ri", twips(bf.rightMargin()));
    if (list)
        appendNumber(m_out, "\\fi", -360);
    else if (twips(bf.textIndent()) != 0)
        appendNumber(m_out, "\\fi", twips(bf.textIndent()));
    if (bf.topMargin() > 0)
        appendNumber(m_out, "\\sb", twips(bf.topMargin()));
    if (bf.bottomMargin() > 0)
        appendNumber(m_out, "\\sa", twips(bf.bottomMargin()));
    switch (bf.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // 100 % is left out as the default. 150 % gives \sl360\slmult1, i.e. 240 twips per single
        // line.
        if (bf.lineHeight() > 0 && std::lround(bf.lineHeight()) != 100) {
            appendNumber(m_out, "\\sl", std::lround(bf.lineHeight() * 240.0 / 100.0));
            m_out += "\\slmult1";
        }
        break;
    case QTextBlockFormat::FixedHeight:
        // In RTF a negative \sl means exactly this height and a positive one means at least this
        // height, hence the sign for fixed and its absence for minimum.
        appendNumber(m_out, "\\sl", -twips(bf.lineHeight()));
        m_out += "\\slmult0";
        break;
    case QTextBlockFormat::MinimumHeight:
        appendNumber(m_out, "\\sl", twips(bf.lineHeight()));
        m_out += "\\slmult0";
        break;
    default:
        break;
    }
    for (const QTextOption::Tab& tab : bf.tabPositions()) {
        if (tab.type == QTextOption::RightTab)
            m_out += "\\tqr";
        else if (tab.type == QTextOption::CenterTab)
            m_out += "\\tqc";
        else if (tab.type == QTextOption::DelimiterTab)
            m_out += "\\tqdec";
        appendNumber(m_out, "\\tx", twips(tab.position));
    }
    if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        m_out += "\\pagebb";
    if (bf.nonBreakableLines())
        m_out += "\\keep";
    if (bf.layoutDirection() == Qt::RightToLeft)
        m_out += "\\rtlpar";
    if (bf.hasProperty(QTextFormat::BackgroundBrush) && bf.background().style() != Qt::NoBrush)
        appendNumber(m_out, "\\cbpat", colorIndex(bf.background().color()));
    if (list) {
        appendNumber(m_out, "\\ls", m_listNumber.value(list));
        // The list's indent chooses the level: indent 1 is level 0, and anything outside 1–9 is
        // clamped to levels 0–8.
        appendNumber(m_out, "\\ilvl", std::clamp(list->format().indent() - 1, 0, 8));
    }
    // The paragraph mark's own font: it sizes an empty paragraph. The first block of a table
    // cell shares its mark with the cell's format, whose background is the cell's, not a
    // highlight of the text.
    QTextCharFormat mark = block.charFormat();
    mark.clearProperty(QTextFormat::BackgroundBrush);
    writeCharProps(mark);
    if (list) {
        // \listtext holds the label already rendered, for readers that ignore the list table. The
        // \tab reaches the hanging indent.
        m_out += "{\\listtext\\pard\\plain ";
        appendEscaped(m_out, list->itemText(block));
        m_out += "\\tab}";
    }
    writeFragments(block);
}

// Builds the \trowd cell definitions for one row. The number of \cellx entries must equal the
// number of cell ends that writeTable writes for the same row. rights[c] is column c's right edge
// in twips, measured from the table's left margin.
QByteArray Writer::rowDefinition(QTextTable* table, int row, const std::vector<int>& rights)
{
    const QTextTableFormat tf = table->format();
    QByteArray def = "\\trowd";
    appendNumber(def, "\\trgaph", twips(tf.cellPadding()));
    appendNumber(def, "\\trleft", twips(tf.leftMargin()));
    if (tf.alignment() & Qt::AlignHCenter)
        def += "\\trqc";
    else if (tf.alignment() & Qt::AlignRight)
        def += "\\trqr";
    if (row < tf.headerRowCount())
        def += "\\trhdr";
    const bool borders = tf.border() > 0 && tf.borderStyle() != QTextFrameFormat::BorderStyle_None;
    const int offset = twips(tf.leftMargin());
    const int columns = table->columns();
    for (int c = 0; c < columns;) {
        const QTextTableCell cell = table->cellAt(row, c);
        const int span = std::max(1, cell.column() + cell.columnSpan() - c);
        const QVariant marksProperty = cell.format().property(CellMarksProperty);
        // Without the property a cell counts as one RTF cell.
        const int marks = marksProperty.isValid() ? marksProperty.toInt() : 1;
        if (marks == 0 && cell.row() == row) {
            c += span; // a filler slot: the row simply ends earlier
            continue;
        }
        // A cell merged from k RTF cells goes back as k cells: one per column it spans when k is
        // its span, else the cell and k - 1 merged-in parts of no width of their own.
        const bool splitMerge = cell.columnSpan() > 1 && marks == cell.columnSpan();
        const bool topLeft = cell.row() == row && cell.column() == c;
        const int pieces = splitMerge ? span : 1;
        const int extraParts = (!splitMerge && topLeft && marks > 1) ? marks - 1 : 0;
        const QTextTableCellFormat cf = cell.format().toTableCellFormat();
        for (int p = 0; p < pieces + extraParts; ++p) {
            if (cell.rowSpan() > 1)
                def += cell.row() == row ? "\\clvmgf" : "\\clvmrg";
            if (splitMerge || extraParts > 0)
                def += p == 0 ? "\\clmgf" : "\\clmrg";
            if (cf.verticalAlignment() == QTextCharFormat::AlignMiddle)
                def += "\\clvertalc";
            else if (cf.verticalAlignment() == QTextCharFormat::AlignBottom)
                def += "\\clvertalb";
            if (cf.background().style() != Qt::NoBrush)
                appendNumber(def, "\\clcbpat", colorIndex(cf.background().color()));
            // Any border on the table turns into single 10-twip borders on all four sides of every
            // cell. Its width, colour and style are not carried over.
            if (borders)
                def += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\clbrdrr"
                       "\\brdrs"
                       "\\brdrw10";
            const int column = splitMerge ? c + p : c + span - 1;
            appendNumber(def, "\\cellx", offset + rights[size_t(std::min(column, columns - 1))]);
        }
        c += span;
    }
    return def;
}

// Works out column widths once for the table, then writes each row. Top-level rows put the
// definition before the cells. Nested rows put it after them in \nesttableprops, followed by a
// plain \par group for readers that do not handle nesting.
void Writer::writeTable(QTextTable* table, int level)
{
    const QTextTableFormat tf = table->format();
    const int columns = table->columns();
    // Column right edges in twips.
    const QList<QTextLength> constraints = tf.columnWidthConstraints();
    const PageSetup page = m_sections.empty() ? PageSetup{} : m_sections.front().page;
    // Available width in pixels: the first section's text width in twips (at least 1440) divided
    // by 15. For 12240 paper with 1800 margins that is 8640 / 15 = 576 px.
    const qreal available =
        std::max<qint64>(1440, qint64(page.paperWidth) - page.marginLeft - page.marginRight) / 15.0;
    std::vector<qreal> widths(size_t(columns), -1);
    qreal fixed = 0;
    int variable = 0;
    for (int c = 0; c < columns; ++c) {
        const QTextLength length = c < constraints.size() ? constraints.at(c) : QTextLength();
        if (length.type() == QTextLength::FixedLength)
            widths[size_t(c)] = length.rawValue();
        else if (length.type() == QTextLength::PercentageLength)
            widths[size_t(c)] = available * length.rawValue() / 100.0;
        if (widths[size_t(c)] >= 0)
            fixed += widths[size_t(c)];
        else
            ++variable;
    }
    for (auto& w : widths) {
        // Columns without a width share what is left evenly, at least 20 px each. With 576 px, one
        // fixed 100 px column and two free ones, each free column gets 238 px, giving right edges
        // of 1500, 5070 and 8640 twips.
        if (w < 0)
            w = std::max(20.0, (available - fixed) / std::max(1, variable));
    }
    std::vector<int> rights;
    qreal x = 0;
    for (qreal w : widths) {
        x += w;
        rights.push_back(twips(x));
    }

    for (int r = 0; r < table->rows(); ++r) {
        const QByteArray def = rowDefinition(table, r, rights);
        if (level == 1) {
            m_out += def;
            m_out += "\r\n";
        }
        const char* cellEnd = level > 1 ? "\\nestcell\r\n" : "\\cell\r\n";
        for (int c = 0; c < columns;) {
            const QTextTableCell cell = table->cellAt(r, c);
            const int span = std::max(1, cell.column() + cell.columnSpan() - c);
            const QVariant marksProperty = cell.format().property(CellMarksProperty);
            const int marks = marksProperty.isValid() ? marksProperty.toInt() : 1;
            // These branches must write as many cells as rowDefinition declared for row r. A
            // filler cell (marks 0) writes nothing, the merged-in parts are padded with empty
            // cells, and continuation rows write one empty cell, or span empty cells for a merge
            // that was split back into columns.
            if (cell.row() == r && cell.column() == c) {
                if (marks != 0) {
                    writeFrame(cell.begin(), level, true, false);
                    const int extra = (cell.columnSpan() > 1 && marks == cell.columnSpan()) ? span - 1
                                      : marks > 1                                           ? marks - 1
                                                                                            : 0;
                    for (int k = 0; k < extra; ++k) {
                        m_out += "\\pard\\plain\\intbl";
                        if (level > 1)
                            appendNumber(m_out, "\\itap", level);
                        m_out += ' ';
                        m_out += cellEnd;
                    }
                }
            } else if (cell.row() < r && cell.column() == c) {
                const int pieces = (cell.columnSpan() > 1 && marks == cell.columnSpan()) ? span : 1;
                for (int k = 0; k < pieces; ++k) {
                    m_out += "\\pard\\plain\\intbl";
                    if (level > 1)
                        appendNumber(m_out, "\\itap", level);
                    m_out += ' ';
                    m_out += cellEnd;
                }
            }
            c += span;
        }
        if (level == 1) {
            m_out += "\\row\r\n";
        } else {
            m_out += "{\\*\\nesttableprops";
            m_out += def;
            m_out += "\\nestrow}{\\nonesttables\\par}\r\n";
        }
    }
}

// Must run only once per Writer, since it consumes m_out and the section cursor.
QByteArray Writer::write()
{
    // Registering the default family first makes it font 0, the one \deff0 names.
    fontIndex(m_defaultFamily);
    collect(m_doc.rootFrame());
    writeFrame(m_doc.rootFrame()->begin(), 0, false, true);
    if (m_rootTerminatorPending)
        m_out += "\\par\r\n";
    // The body may name a colour or font that the first pass did not meet; the header is
    // written last so that its tables are complete.
    const QByteArray body = std::exchange(m_out, QByteArray());
    writeHeader();
    m_out += body;
    m_out += "}\r\n";
    return m_out;
}

} // namespace

// Entry point: one Writer per call, so repeated calls share no table state.
QByteArray writeRtf(const QTextDocument& doc, const QList<Section>& sections)
{
    Writer writer(doc, sections);
    return writer.write();
}

// Fills in a missing dimension from the image's aspect ratio. For a 200×100 image with only width
// 50 set, height becomes 25. If neither is set, the pixel size is used, and max(1, …) stops an
// empty image from dividing by zero.
QSizeF ShownImageSize(const QTextImageFormat& format, const QImage& image)
{
    qreal w = format.width();
    qreal h = format.height();
    if (w <= 0 && h <= 0) {
        w = image.width();
        h = image.height();
    } else if (w <= 0) {
        w = h * image.width() / std::max(1, image.height());
    } else if (h <= 0) {
        h = w * image.height() / std::max(1, image.width());
    }
    return {w, h};
}

} // namespace richtext
