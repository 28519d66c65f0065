/*
 * Keeps a regulation's plain text in a paginated text control together with a QPageLayout, and
 * renders, prints and exports it. Layouts given in points are converted to the control's twip
 * PageSetup, and setText and setPageLayout both push that setup into the control. Drawing a page
 * renders the control's page without its own footer, then optionally paints this class's
 * three-part footer with the page number filled in. print and writePdf share that drawing through
 * printStyle, writeRtf saves through the control, and all three report failure through an optional
 * error string.
 */
#include "output/regulationtext.h"

#include "richtext/rtf.h"
#include "textcontrol/documentio.h"
#include "textcontrol/pagesetup.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace output {

namespace {

using textcontrol::kTwipsPerPoint;

// Multiplies points by kTwipsPerPoint and rounds. For example, A4's 595.276 pt width becomes 11906
// twips.
textcontrol::PageSetup pageSetupOf(const QPageLayout& layout)
{
    const QRectF paper = layout.fullRect(QPageLayout::Point);
    const QMarginsF margins = layout.margins(QPageLayout::Point);
    textcontrol::PageSetup page;
    page.paperWidth = int(std::lround(paper.width() * kTwipsPerPoint));
    page.paperHeight = int(std::lround(paper.height() * kTwipsPerPoint));
    page.marginLeft = int(std::lround(margins.left() * kTwipsPerPoint));
    page.marginRight = int(std::lround(margins.right() * kTwipsPerPoint));
    page.marginTop = int(std::lround(margins.top() * kTwipsPerPoint));
    page.marginBottom = int(std::lround(margins.bottom() * kTwipsPerPoint));
    page.landscape = layout.orientation() == QPageLayout::Landscape;
    return page;
}

// Replaces every %d with the page number. A part without %d comes back unchanged.
QString expand(const QString& part, int page)
{
    QString text = part;
    return text.replace(QLatin1String("%d"), QString::number(page));
}

} // namespace

QFont RegulationTextFont(bool italic)
{
    QFont font;
    // The families are tried in order, so text still renders where the first one is missing.
    font.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"), QStringLiteral("Arial")});
    font.setPointSizeF(8.25);
    font.setItalic(italic);
    return font;
}

// Starts with an empty footer, the default font and layout, and empty text.
RegulationText::RegulationText() : m_layout(defaultPageLayout())
{
    m_pages.setFooter(textcontrol::Footer{QString()});
    m_pages.document()->setDefaultFont(RegulationTextFont());
    m_pages.setDefaultPageSetup(pageSetupOf(m_layout));
    m_pages.setPlainText(QString());
}

QString RegulationText::plainTextOf(const QTextDocument& document)
{
    // Turns both CRLF and lone CR into LF, so "a\r\nb\rc" becomes "a\nb\nc". CRLF must be replaced
    // first, or each CRLF would become two breaks.
    QString text = richtext::plainText(document);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QPageLayout RegulationText::defaultPageLayout()
{
    // Gives A4 portrait margins of 1200 twips on the left, right and bottom and 900 at the top,
    // expressed in points: 1200 / 20 = 60 pt and 900 / 20 = 45 pt.
    return QPageLayout(
        QPageSize(QPageSize::A4), QPageLayout::Portrait,
        QMarginsF(1200 / kTwipsPerPoint, 900 / kTwipsPerPoint, 1200 / kTwipsPerPoint, 1200 / kTwipsPerPoint),
        QPageLayout::Point);
}

void RegulationText::setText(const QString& plainText)
{
    m_text = plainText;
    // Font and page setup are set before the text, so the new text is laid out with them.
    m_pages.document()->setDefaultFont(RegulationTextFont());
    m_pages.setDefaultPageSetup(pageSetupOf(m_layout));
    m_pages.setPlainText(plainText);
}

void RegulationText::setPageLayout(const QPageLayout& layout)
{
    // An invalid layout is ignored and the old one is kept.
    if (!layout.isValid())
        return;
    m_layout = layout;
    const textcontrol::PageSetup page = pageSetupOf(layout);
    m_pages.setDefaultPageSetup(page);
    // The setup goes both to the control's default and through setPageSetupAll.
    m_pages.setPageSetupAll(page);
}

int RegulationText::pageCount() const
{
    return m_pages.pageCount();
}

QSizeF RegulationText::pageSizeTwips() const
{
    // The first page's size is reported for the whole document.
    return m_pages.pageSizeTwips(0);
}

void RegulationText::drawFooter(QPainter& painter, int page, const QRectF& target) const
{
    if (m_footer.isEmpty())
        return;
    const QSizeF twips = m_pages.pageSizeTwips(page);
    const textcontrol::PageSetup setup = m_pages.pageSetupOfPage(page);
    // Returns early when there is nothing to draw into, and so never divides by a zero twip width
    // in the scale below.
    if (twips.width() <= 0 || target.width() <= 0)
        return;
    // The footer stands in the bottom margin, between the left and right margins, drawn in
    // twips and scaled like the page.
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / twips.width(), target.height() / twips.height());
    QFont font = RegulationTextFont(true);
    // Twips are the painter's unit now: a point is 20 of them.
    font.setPixelSize(std::max(1, int(std::lround(font.pointSizeF() * kTwipsPerPoint))));
    painter.setFont(font);
    painter.setPen(QColor(64, 64, 64));
    const double lineHeight = QFontMetricsF(font).height();
    // The footer band is the bottom margin but at least two line heights, and the line is centred
    // in it. For example, a margin of 1200 with a line of 240 gives y = height − 1200 + 480.
    const double bottom = std::max<double>(setup.marginBottom, lineHeight * 2);
    const double y = twips.height() - bottom + (bottom - lineHeight) / 2.0;
    const QRectF line(setup.marginLeft, y, twips.width() - setup.marginLeft - setup.marginRight, lineHeight);
    const int number = page + 1;
    // All three parts share one line rectangle with left, centre and right alignment, so long
    // parts can overlap.
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, expand(m_footer.left, number));
    painter.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter, expand(m_footer.centre, number));
    painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, expand(m_footer.right, number));
    painter.restore();
}

void RegulationText::drawPage(QPainter& painter, int page, const QRectF& target, bool withFooter) const
{
    textcontrol::RenderOptions options;
    // The control's own footer is switched off, and drawFooter paints this class's footer instead.
    options.footer = false;
    m_pages.renderPage(&painter, page, target, options);
    if (withFooter)
        drawFooter(painter, page, target);
}

textcontrol::PrintStyle RegulationText::printStyle(bool withFooter) const
{
    textcontrol::PrintStyle style;
    // The paint function captures this, so the style must not outlive the object.
    style.paint = [this, withFooter](QPainter& painter, int page, const QRectF& target) {
        drawPage(painter, page, target, withFooter);
    };
    style.noPages = QStringLiteral("Dokumen tidak memiliki halaman.");
    style.cannotBegin = QStringLiteral("Printer atau file tidak dapat dibuka untuk ditulis.");
    style.newPageRefused = QStringLiteral("Halaman baru tidak dapat dimulai.");
    style.cannotFinish = QStringLiteral("Pencetakan tidak dapat diselesaikan.");
    return style;
}

bool RegulationText::print(QPrinter* printer, QString* error) const
{
    // Printed pages include the footer, while the PDF export passes false.
    return m_pages.print(printer, error, printStyle(true));
}

bool RegulationText::writePdf(const QString& fileName, const PdfInfo& info, QString* error) const
{
    // QSaveFile writes to a temporary file and replaces fileName only on commit(), so a failed
    // export leaves any existing file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    bool ok = false;
    {
        // The writer lives in its own block and is destroyed before the file is committed or
        // cancelled.
        QPdfWriter writer(&file);
        writer.setResolution(600);
        writer.setTitle(info.title);
        // The creator field receives the subject, which the XMP CreatorTool entry repeats.
        writer.setCreator(info.subject);
        // The subject and the author travel in the document's XMP metadata, which PDF readers
        // show beside the title.
        const auto esc = [](const QString& s) { return s.toHtmlEscaped().toUtf8(); };
        QByteArray xmp =
            "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
            "<x:xmpmeta xmlns:x='adobe:ns:meta/'>\n"
            "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>\n"
            "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/' "
            "xmlns:pdf='http://ns.adobe.com/pdf/1.3/' xmlns:xmp='http://ns.adobe.com/xap/1.0/'>\n"
            "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>" +
            esc(info.title) +
            "</rdf:li></rdf:Alt></dc:title>\n"
            "<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>" +
            esc(info.subject) +
            "</rdf:li></rdf:Alt></dc:description>\n"
            "<dc:creator><rdf:Seq><rdf:li>" +
            esc(info.author) +
            "</rdf:li></rdf:Seq></dc:creator>\n"
            "<xmp:CreatorTool>" +
            esc(info.subject) +
            "</xmp:CreatorTool>\n"
            "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end='w'?>";
        writer.setDocumentXmpMetadata(xmp);
        // The PDF pages leave the footer off.
        ok = m_pages.print(&writer, 0, 0, 1, error, printStyle(false));
    }
    if (!ok) {
        // Discards the temporary file, so nothing partial reaches fileName.
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool RegulationText::writeRtf(const QString& fileName, QString* error) const
{
    // Saves the control's content as RTF. The error text is copied only when error is non-null.
    const textcontrol::IoResult result = textcontrol::saveFile(m_pages, fileName, textcontrol::Format::Rtf);
    if (!result.ok && error)
        *error = result.error;
    return result.ok;
}

} // namespace output
