/*
 * Maps file names to formats and moves a PagedDocument's content to and from bytes or files in
 * each format. Loading first checks that the bytes look like the chosen format, then hands them
 * on: RTF and DOC both go to the RTF reader, text goes through an encoding-guessing decoder, HTML
 * goes to Qt's HTML import and XML goes to readXml. Saving mirrors this: saveData builds the bytes
 * in memory and saveFile writes them through QSaveFile, except PDF, which the paged document
 * writes to the file itself. plainText walks the frame tree recursively and flattens tables into
 * tab-separated rows.
 */
#include "textcontrol/documentio.h"

#include "richtext/rtf.h"
#include "textcontrol/docxwriter.h"
#include "textcontrol/xmlformat.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

namespace textcontrol {

Format formatFromFileName(const QString& fileName)
{
    // Only the last four characters are compared, so "HTML" and "DOCX" need no dot: "Report.docx"
    // gives "DOCX", "page.html" gives "HTML" and "notes.txt" gives ".TXT". A name shorter than
    // four characters is compared whole.
    const QString tail = fileName.right(4).toUpper();
    if (tail == QLatin1String(".TXT"))
        return Format::Text;
    if (tail == QLatin1String(".RTF"))
        return Format::Rtf;
    if (tail == QLatin1String(".DOC"))
        return Format::Doc;
    if (tail == QLatin1String("HTML") || tail == QLatin1String(".HTM"))
        return Format::Html;
    if (tail == QLatin1String("DOCX"))
        return Format::Docx;
    if (tail == QLatin1String(".PDF"))
        return Format::Pdf;
    if (tail == QLatin1String(".XML"))
        return Format::Xml;
    return Format::Unknown;
}

QString formatName(Format format)
{
    switch (format) {
    case Format::Text:
        return QStringLiteral("Text");
    case Format::Rtf:
        return QStringLiteral("RTF");
    case Format::Doc:
        return QStringLiteral("Word 97-2003 (DOC)");
    case Format::Docx:
        return QStringLiteral("Word (DOCX)");
    case Format::Html:
        return QStringLiteral("HTML");
    case Format::Pdf:
        return QStringLiteral("PDF");
    case Format::Xml:
        return QStringLiteral("XML");
    case Format::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

// DOCX and PDF can be written but not read, so loadFile sends them, like Unknown, straight to
// loadData for their own message.
bool canLoad(Format format)
{
    switch (format) {
    case Format::Text:
    case Format::Rtf:
    case Format::Doc:
    case Format::Html:
    case Format::Xml:
        return true;
    default:
        return false;
    }
}

// PDF counts as savable although only saveFile can write it; saveData refuses it.
bool canSave(Format format)
{
    return format != Format::Unknown;
}

// ---------------------------------------------------------------------------------------------
// Plain text

namespace {

void appendFrameText(QTextFrame* frame, QString& out);

// Flattens one block for plain text. Line separators (soft breaks) become "\n", non-breaking
// spaces become ordinary spaces, and object replacement characters, which stand for images, are
// dropped.
void appendBlockText(const QTextBlock& block, QString& out)
{
    QString text = block.text();
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    text.remove(QChar::ObjectReplacementCharacter);
    out += text;
}

// Each row gives one line, with a tab before every column but the first, so columns stay aligned
// where cells are merged. A row whose first cell spans two of three columns yields "A\t\tC\n". A
// cell spanning several rows writes its text only in the row where it starts.
void appendTableText(QTextTable* table, QString& out)
{
    for (int r = 0; r < table->rows(); ++r) {
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            if (c > 0)
                out += QLatin1Char('\t');
            // At covered positions cellAt returns the spanning cell, whose own row or column
            // differs from r and c, so only the tab is written.
            if (cell.row() != r || cell.column() != c)
                continue; // covered by a merged cell
            QString cellText;
            for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
                if (QTextFrame* f = it.currentFrame()) {
                    appendFrameText(f, cellText);
                } else {
                    // Blocks inside one cell are joined by a space, unless the text so far already
                    // ends in a newline from a nested frame.
                    if (!cellText.isEmpty() && !cellText.endsWith(QLatin1Char('\n')))
                        cellText += QLatin1Char(' ');
                    appendBlockText(it.currentBlock(), cellText);
                }
            }
            // Folding newlines into spaces keeps the whole cell, nested tables included, on its
            // row's single line; trimming drops padding left at either end.
            cellText.replace(QLatin1Char('\n'), QLatin1Char(' '));
            out += cellText.trimmed();
        }
        out += QLatin1Char('\n');
    }
}

void appendFrameText(QTextFrame* frame, QString& out)
{
    // Every block ends in "\n", the last one too, so a one-paragraph document gives "text\n".
    // Child frames that are tables go to appendTableText; other frames are walked the same way.
    for (QTextFrame::iterator it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* f = it.currentFrame()) {
            if (auto* t = qobject_cast<QTextTable*>(f))
                appendTableText(t, out);
            else
                appendFrameText(f, out);
        } else {
            appendBlockText(it.currentBlock(), out);
            out += QLatin1Char('\n');
        }
    }
}

QString decodeText(const QByteArray& data)
{
    // A UTF-8 byte order mark settles the encoding and is dropped before decoding.
    if (data.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(data.mid(3));
    // UTF-16 byte order marks choose little- or big-endian decoding, and the two mark bytes are
    // skipped.
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
        QStringDecoder d(data.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                         QStringDecoder::Flag::Stateless);
        return d(data.mid(2));
    }
    // Without a mark the data is first tried as UTF-8. Any invalid sequence sets the decoder's
    // error, and the whole buffer is then decoded again as Windows-1252, or as Latin-1 where that
    // codec is not available.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(data);
    if (!utf8.hasError())
        return text;
    // The old program's files are Windows-1252.
    QStringDecoder cp1252("windows-1252");
    return cp1252.isValid() ? cp1252(data) : QString::fromLatin1(data);
}

bool looksBinary(const QByteArray& data)
{
    // UTF-16 text with a byte order mark has a zero byte in nearly every ASCII character, so it is
    // never counted as binary.
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF"))
        return false;
    // Only the first 8192 bytes are scanned, and a single zero byte there marks the data as
    // binary.
    return data.left(8192).contains('\0');
}

bool isRtf(const QByteArray& data)
{
    // Skips an optional UTF-8 mark and any leading spaces, tabs and line ends, then requires the
    // five characters "{\rtf". Data too short for that gives a shorter slice and no match.
    int i = 0;
    if (data.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < data.size() &&
           (data.at(i) == ' ' || data.at(i) == '\r' || data.at(i) == '\n' || data.at(i) == '\t'))
        ++i;
    return data.mid(i, 5) == "{\\rtf";
}

// HTML whose pictures are document resources carries them along as data URLs, so the file
// stands on its own.
QString htmlWithEmbeddedImages(const QTextDocument& source)
{
    // The clone is changed and the source is not, so saving never alters the edited document;
    // picture data is still looked up in the source's resources.
    std::unique_ptr<QTextDocument> doc(source.clone());
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            const QString name = image.name();
            // Names that are already data URLs or start with "http" are left as they are.
            if (name.startsWith(QLatin1String("data:")) || name.startsWith(QLatin1String("http")))
                continue;
            const QVariant resource = source.resource(QTextDocument::ImageResource, QUrl(name));
            // A resource may be held as a QImage, a QPixmap or encoded bytes, and each is tried in
            // turn. A fragment whose picture cannot be obtained keeps its old name.
            QImage picture;
            if (resource.canConvert<QImage>())
                picture = resource.value<QImage>();
            if (picture.isNull() && resource.canConvert<QPixmap>())
                picture = resource.value<QPixmap>().toImage();
            if (picture.isNull() && resource.canConvert<QByteArray>())
                picture.loadFromData(resource.toByteArray());
            if (picture.isNull())
                continue;
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            picture.save(&buffer, "PNG");
            // Re-encoding as PNG gives one MIME type for every picture, whatever it was loaded
            // from. The new name is applied only to that image's own fragment range.
            image.setName(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64()));
            QTextCursor c(doc.get());
            c.setPosition(fragment.position());
            c.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            c.setCharFormat(image);
        }
    }
    return doc->toHtml();
}

} // namespace

QString plainText(const QTextDocument& doc)
{
    QString out;
    appendFrameText(doc.rootFrame(), out);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Loading

IoResult loadData(PagedDocument& doc, const QByteArray& data, Format format)
{
    switch (format) {
    case Format::Rtf:
    case Format::Doc: {
        // RTF and DOC both require RTF bytes. Data that starts with the four bytes checked below
        // is reported as a Word 97-2003 binary rather than as "not RTF", so the message tells the
        // user to convert it.
        if (!isRtf(data)) {
            if (data.startsWith("\xD0\xCF\x11\xE0"))
                return IoResult::failure(
                    QStringLiteral("This is a Word 97-2003 binary document, which cannot be opened here. "
                                   "Save it as RTF or DOCX first."));
            return IoResult::failure(QStringLiteral("The file is not an RTF document."));
        }
        doc.suspendLayout();
        // A failed read gives the general message. A successful one hands the reader's section
        // list to the paged document and passes its warning on, so a file that was cut short still
        // loads, with a notice.
        const richtext::ReadResult r = richtext::readRtf(data, doc.document());
        if (!r.ok)
            return IoResult::failure(QStringLiteral("The file is not an RTF document."));
        doc.setSections(r.sections);
        IoResult result;
        result.warning = r.warning;
        return result;
    }
    case Format::Text:
        if (looksBinary(data))
            return IoResult::failure(QStringLiteral("The file is not a text file."));
        doc.setPlainText(decodeText(data));
        return IoResult::success();
    case Format::Html: {
        if (looksBinary(data))
            return IoResult::failure(QStringLiteral("The file is not an HTML document."));
        // decoderForHtml picks the encoding from the bytes (a byte order mark or a charset
        // declaration). When it gives no valid decoder, or meets invalid input, decodeText's
        // guessing is used instead.
        QStringDecoder decoder = QStringDecoder::decoderForHtml(data);
        QString html;
        if (decoder.isValid())
            html = decoder(data);
        if (!decoder.isValid() || decoder.hasError())
            html = decodeText(data);
        // At least one tag-like sequence is required: "<", optional whitespace, then a letter, "!"
        // or "/". "<p>", "< /b>" and "<!DOCTYPE" match and "a < 3" does not, so plain prose saved
        // as .htm is rejected.
        static const QRegularExpression tag(QStringLiteral("<\\s*[a-zA-Z!/]"));
        if (!html.contains(tag))
            return IoResult::failure(QStringLiteral("The file is not an HTML document."));
        doc.setHtml(html);
        return IoResult::success();
    }
    case Format::Xml:
        return readXml(data, doc);
    case Format::Docx:
        return IoResult::failure(QStringLiteral("Word (DOCX) documents can be saved but not opened here."));
    case Format::Pdf:
        return IoResult::failure(QStringLiteral("PDF documents can be saved but not opened here."));
    case Format::Unknown:
        break;
    }
    return IoResult::failure(
        QStringLiteral("The file type is not known. Use RTF, DOC, HTM, HTML, TXT or XML."));
}

IoResult loadFile(PagedDocument& doc, const QString& fileName, Format format)
{
    if (format == Format::Unknown)
        format = formatFromFileName(fileName);
    // For formats that cannot be loaded the file is never opened; loadData with empty data returns
    // that format's own message.
    if (!canLoad(format))
        return loadData(doc, {}, format); // the message for the format
    QFile file(fileName);
    if (!file.exists())
        return IoResult::failure(QStringLiteral("The file %1 does not exist.").arg(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return IoResult::failure(
            QStringLiteral("The file %1 cannot be read: %2").arg(fileName, file.errorString()));
    const QByteArray data = file.readAll();
    // readAll can stop short on a device error, and that shows only in file.error().
    if (file.error() != QFileDevice::NoError)
        return IoResult::failure(
            QStringLiteral("The file %1 cannot be read: %2").arg(fileName, file.errorString()));
    IoResult r = loadData(doc, data, format);
    // Errors from loadData get the bare file name in front; the earlier errors already name the
    // full path.
    if (!r.ok)
        r.error = QFileInfo(fileName).fileName() + QStringLiteral(": ") + r.error;
    return r;
}

// ---------------------------------------------------------------------------------------------
// Saving

IoResult saveData(const PagedDocument& doc, Format format, QByteArray* out)
{
    // The output is cleared first, so every format that fails leaves it empty.
    out->clear();
    switch (format) {
    case Format::Rtf:
    case Format::Doc:
        *out = richtext::writeRtf(*doc.document(), doc.sections());
        return IoResult::success();
    case Format::Text:
        *out = plainText(*doc.document()).toUtf8();
        return IoResult::success();
    case Format::Html:
        *out = htmlWithEmbeddedImages(*doc.document()).toUtf8();
        return IoResult::success();
    case Format::Docx: {
        QString error;
        *out = writeDocx(doc, &error);
        // writeDocx signals failure only by returning no bytes, with its message in error.
        if (out->isEmpty())
            return IoResult::failure(error);
        return IoResult::success();
    }
    case Format::Xml:
        *out = writeXml(doc);
        return IoResult::success();
    case Format::Pdf:
        return IoResult::failure(QStringLiteral("PDF is written to a file only."));
    case Format::Unknown:
        break;
    }
    return IoResult::failure(
        QStringLiteral("The file type is not known. Use DOCX, DOC, RTF, HTM, HTML, TXT, PDF or XML."));
}

IoResult saveFile(const PagedDocument& doc, const QString& fileName, Format format)
{
    if (format == Format::Unknown)
        format = formatFromFileName(fileName);
    // PDF never passes through saveData; the paged document writes it to the file itself.
    if (format == Format::Pdf) {
        QString error;
        if (!doc.writePdf(fileName, &error))
            return IoResult::failure(error);
        return IoResult::success();
    }
    QByteArray data;
    IoResult r = saveData(doc, format, &data);
    if (!r)
        return r;
    // QSaveFile writes to a temporary file and replaces fileName only on commit. A short write
    // returns before commit is called, so the temporary file is discarded and the old file
    // survives.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return IoResult::failure(QStringLiteral("Cannot write %1: %2").arg(fileName, file.errorString()));
    if (file.write(data) != data.size() || !file.commit())
        return IoResult::failure(QStringLiteral("Cannot write %1: %2").arg(fileName, file.errorString()));
    return IoResult::success();
}

} // namespace textcontrol
