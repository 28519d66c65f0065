/*
 * Shows regulation plain text in a print preview window and prints it. The constructor loads the
 * text and gives the printer the text's default page layout. renderDocument, run on activation and
 * after an accepted page setup, sets the footer and the printer's layout on the text and hands the
 * preview a Source adapter over it. Page setup and printing check for a printer first and share
 * one QPrinter, so a layout chosen in page setup carries into printing.
 */
#include "output/frmprintperaturan.h"

#include "common/messages.h"
#include "common/state.h"
#include "output/pagepreview.h"
#include "output/printerhooks.h"
#include "shell/dialoghelpers.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>

namespace output {

using common::MessageIcon;
using common::ShowMessage;

// Adapts the RegulationText to PageSource by reference, so it is valid only while `m_text` lives;
// the destructor detaches it from the preview first.
class FrmPrintPeraturan::Source : public PageSource
{
public:
    explicit Source(const RegulationText& text) : m_text(text) {}
    int pageCount() const override { return m_text.pageCount(); }
    QSizeF pageSizeTwips(int page) const override { return m_text.pages().pageSizeTwips(page); }
    bool drawPage(QPainter& painter, int page, const QRectF& target) override
    {
        m_text.drawPage(painter, page, target, true);
        return true;
    }

private:
    const RegulationText& m_text;
};

void BringProgramWindowForward(QWidget* preferred)
{
    QWidget* target = nullptr;
    if (preferred && preferred->isVisible())
        target = preferred->window();
    if (!target) {
        const QString title = common::md().productTitle;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // The empty-title check stops an empty product title from matching every window
            // through startsWith.
            if (w->isVisible() && !title.isEmpty() && w->windowTitle().startsWith(title)) {
                target = w;
                break;
            }
        }
    }
    if (!target)
        return;
    target->raise();
    target->activateWindow();
}

// `m_source` binds to `m_text` here, which is declared earlier and so is already constructed.
FrmPrintPeraturan::FrmPrintPeraturan(QWidget* owner, const QString& plainText)
    : PreviewWindow(owner, QStringLiteral("Cetak Dokumen")), m_source(std::make_unique<Source>(m_text)),
      m_printer(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("frmPrintPeraturan"));
    m_text.setText(plainText);
    m_printer.setPageLayout(RegulationText::defaultPageLayout());
}

FrmPrintPeraturan::~FrmPrintPeraturan()
{
    // Detaches the preview before `m_source` is destroyed, so the preview keeps no pointer to it.
    preview()->setSource(nullptr);
}

void FrmPrintPeraturan::activated()
{
    renderDocument();
}

void FrmPrintPeraturan::renderDocument()
{
    preview()->setCursor(Qt::WaitCursor);
    const common::ModDefinition& state = common::md();
    m_text.setFooter(
        {state.productTitle + QStringLiteral(" - ") + state.userName, QString(), QStringLiteral("%d")});
    m_text.setPageLayout(m_printer.pageLayout());
    preview()->setSource(m_source.get());
    preview()->unsetCursor();
}

void FrmPrintPeraturan::pageSetupAndRender()
{
    if (!PrinterInstalled()) {
        ShowMessage(QString::fromLatin1(kNoPrinterPageSetupText), QString::fromLatin1(kTitleAttention),
                    MessageIcon::Warning, common::MessageButtons::Ok, this);
        return;
    }
    // The dialog opens with the layout the text uses now; the text is laid out again only if the
    // dialog is accepted.
    m_printer.setPageLayout(m_text.pageLayout());
    if (RunPageSetupDialog(m_printer, this))
        renderDocument();
}

void FrmPrintPeraturan::printDocument()
{
    if (!PrinterInstalled()) {
        ShowMessage(QString::fromLatin1(kNoPrinterPrint), QString::fromLatin1(kTitleAttention),
                    MessageIcon::Warning, common::MessageButtons::Ok, this);
        return;
    }
    const int pages = m_text.pageCount();
    // An empty document has nothing to print, and the print dialog is not shown.
    if (pages <= 0)
        return;
    if (!RunPrintDialog(m_printer, pages, this))
        return;
    if (m_printer.docName().isEmpty())
        m_printer.setDocName(common::md().productTitle);
    QString error;
    bool ok = false;
    {
        const shell::BusyPointer busy;
        ok = m_text.print(&m_printer, &error);
    }
    if (!ok)
        common::ShowFailure(QStringLiteral("Dokumen tidak dapat dicetak:\n%1").arg(error),
                            QStringLiteral("Error"), MessageIcon::Critical, this);
}

void FrmPrintPeraturan::done(int result)
{
    // A QPointer reads as null if the owner is destroyed, and BringProgramWindowForward then falls
    // back to the title search.
    QPointer<QWidget> owner = parentWidget();
    PreviewWindow::done(result);
    BringProgramWindowForward(owner);
}

} // namespace output
