#pragma once
// RTF <-> QTextDocument, plain text of a document, and rich-edit character positions.
#include <QByteArray>
#include <QList>
#include <QSizeF>
#include <QString>

class QImage;
class QTextDocument;
class QTextImageFormat;

namespace richtext {

// Page layout of one section, in twips (1440 to the inch). Defaults: A4 portrait, 1" margins.
struct PageSetup
{
    int paperWidth = 11906;
    int paperHeight = 16838;
    int marginLeft = 1440;
    int marginRight = 1440;
    int marginTop = 1440;
    int marginBottom = 1440;
    bool landscape = false;
    bool operator==(const PageSetup&) const = default;
};

// A section of a document: where it starts (a QTextDocument position) and its page layout.
struct Section
{
    int startPosition = 0;
    PageSetup page;
    bool operator==(const Section&) const = default;
};

struct ReadResult
{
    bool ok = false;         // false only when the bytes are not RTF at all
    QList<Section> sections; // at least one when ok
    QString warning;         // what was cut short in a truncated or malformed document
};

// Replaces the content of `into` with the document in `rtf`. A truncated or malformed
// document gives whatever could be read (ok stays true); never throws, crashes or hangs.
// Pictures become image resources of `into` under names unique in the process ("rtfimg:N");
// pictures Qt cannot draw (WMF, EMF, OLE objects) become a placeholder of the picture's size.
// Headers, footers, footnotes, comments and hidden text are left out of the document. The
// undo stack stays empty and the document unmodified; the default tab distance of `into`
// becomes the document's (\deftab). Sections give QTextDocument positions.
// Format properties the reader leaves for the writer and the position map: textproperties.h.
ReadResult readRtf(const QByteArray& rtf, QTextDocument* into);

// The document as RTF (\rtf1\ansi\ansicpg1252, every non-ASCII character as \uN?).
// `sections` (optional) gives section breaks and their page layouts.
// Pictures are written as PNG; links as HYPERLINK fields; anchor names as bookmarks. What
// readRtf() makes of the result has the same text and formatting as `doc`.
QByteArray writeRtf(const QTextDocument& doc, const QList<Section>& sections = {});

// The text as the classic rich-text box's Text property gives it: paragraphs separated by
// "\r\n", table cells separated by tabs, no trailing paragraph break.
// In detail (richeditpositions.h has the reasons): every table cell ends in a tab and every
// table row in "\r\n", so a row reads "a\tb\t\r\n"; a line break (\line) is "\n"; a
// picture is one space. Index i of this text is rich-edit position i.
QString plainText(const QTextDocument& doc);

// Plain text straight from RTF bytes (no layout), same rules as plainText(); fast path for
// searches and comparisons over many bodies. Bytes that are not RTF give an empty text.
QString plainTextFromRtf(const QByteArray& rtf);

// The size a document's picture is shown at, in the document's units: the format's width and
// height; one of them missing, from the other by the picture's proportions; both missing, the
// picture's own size. The writers keep it so the text around the picture keeps its shape.
QSizeF ShownImageSize(const QTextImageFormat& format, const QImage& image);

} // namespace richtext
