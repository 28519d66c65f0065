/*
 * Wraps the shared text viewer window as the attachment viewer. load() marks it open and registers
 * it through NoteAttachmentViewer. Closing or destroying it unregisters it exactly once, guarded
 * by m_open. current() looks up the registered viewer.
 */
#include "regulations/frmlamptxtext.h"

#include "regulations/attachmentwindows.h"

#include <QCloseEvent>

namespace regulations {

namespace {
// Printing goes through the printer dialog, and the page counter follows the caret.
docview::TextViewerOptions attachmentOptions()
{
    docview::TextViewerOptions o;
    o.printPath = docview::PrintPath::PrinterDialog;
    o.pageCounter = docview::PageCounter::Caret;
    o.printJobName = QStringLiteral("VR DOC");
    return o;
}
} // namespace

FrmLampTXText::FrmLampTXText(QWidget* owner) : docview::TextViewerWindow(owner, attachmentOptions())
{
    setObjectName(QStringLiteral("frmLampTXText"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Lampiran"));
}

FrmLampTXText::~FrmLampTXText()
{
    // Deletion without a close event still unregisters. After closeEvent() the m_open guard makes
    // this call do nothing.
    closed();
}

FrmLampTXText* FrmLampTXText::current()
{
    // Null when no text viewer is registered or the registered widget is not of this class.
    return qobject_cast<FrmLampTXText*>(OpenAttachmentViewer(AttachmentViewerKind::Text));
}

bool FrmLampTXText::load()
{
    m_open = true;
    NoteAttachmentViewer(AttachmentViewerKind::Text, this, true);
    return docview::TextViewerWindow::load();
}

void FrmLampTXText::closed()
{
    if (!m_open)
        return;
    m_open = false;
    NoteAttachmentViewer(AttachmentViewerKind::Text, this, false);
}

void FrmLampTXText::closeEvent(QCloseEvent* event)
{
    closed();
    event->accept();
    // The regulation window takes the focus back (also when the linked-document window opened the
    // viewer); a hidden one simply does not.
    if (QWidget* regulations = OwningRegulationWindow(parentWidget()))
        if (regulations->isVisible())
            regulations->activateWindow();
}

} // namespace regulations
