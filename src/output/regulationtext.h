#pragma once
// The regulation text as it is printed and exported: the plain text of the regulation shown
// (no formatting), in Verdana 8.25 pt on the page's paper and margins, with a three-part footer
// (left, centre, right; "%d" stands for the page number) on the printed pages only.
// Widget-free; the print preview (FrmPrintPeraturan) and the export dialog (frmexport) use it.
#include "textcontrol/pageddocument.h"

#include <QPageLayout>
#include <QString>

class QPainter;
class QPrinter;
class QTextDocument;

namespace output {

// The three parts of a printed footer; "%d" in any part is the page number.
struct FooterParts
{
    QString left;
    QString centre;
    QString right;
    bool isEmpty() const { return left.isEmpty() && centre.isEmpty() && right.isEmpty(); }
};

// Document information of an exported PDF.
struct PdfInfo
{
    QString title;
    QString subject;
    QString author;
};

class RegulationText
{
public:
    RegulationText();

    // The text of a rich-text box as its plain text (paragraphs, tabs between table cells).
    static QString plainTextOf(const QTextDocument& document);

    void setText(const QString& plainText);
    QString text() const { return m_text; }

    // A4 portrait with the printing margins (left and right 1200, top 900, bottom 1200 twips).
    static QPageLayout defaultPageLayout();
    // Paper, orientation and margins (a page-setup dialog's result).
    void setPageLayout(const QPageLayout& layout);
    QPageLayout pageLayout() const { return m_layout; }

    void setFooter(const FooterParts& footer) { m_footer = footer; }
    FooterParts footer() const { return m_footer; }

    int pageCount() const;
    QSizeF pageSizeTwips() const;
    // The whole sheet of page `page` (from 0) scaled into `target`, with the footer when
    // `withFooter` is true.
    void drawPage(QPainter& painter, int page, const QRectF& target, bool withFooter = true) const;

    // Prints the printer's page range (all pages without one) in its number of copies, footers
    // included. False with `error` set when the printer failed.
    bool print(QPrinter* printer, QString* error = nullptr) const;
    // The text without footer as a PDF file carrying `info`; replaced only when complete.
    bool writePdf(const QString& fileName, const PdfInfo& info, QString* error = nullptr) const;
    // The text without footer as an RTF file, page setup included; replaced only when complete.
    bool writeRtf(const QString& fileName, QString* error = nullptr) const;

    const textcontrol::PagedDocument& pages() const { return m_pages; }

private:
    void drawFooter(QPainter& painter, int page, const QRectF& target) const;
    // Pages drawn by drawPage(), failures said in the program's words.
    textcontrol::PrintStyle printStyle(bool withFooter) const;

    QString m_text;
    QPageLayout m_layout;
    FooterParts m_footer;
    textcontrol::PagedDocument m_pages;
};

// The text's font: Verdana 8.25 pt (or the nearest installed sans-serif face).
QFont RegulationTextFont(bool italic = false);

} // namespace output
