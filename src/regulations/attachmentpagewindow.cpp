/*
 * Keeps at most one attachment page viewer. g_current tracks it through a QPointer, which becomes
 * null once the window, deleted on close, is gone. open reuses that window or makes a new one,
 * loads the page into its web view and status pane, and only then shows it. The constructor and
 * destructor keep the shared attachmentWindowOpen flag in step with the window's life.
 */
#include "regulations/attachmentpagewindow.h"

#include "chm/chmwebview.h"
#include "common/messages.h"
#include "common/state.h"
#include "regulations/attachments.h"
#include "shell/host.h"

#include <QLabel>
#include <QVBoxLayout>

namespace regulations {

namespace {
QPointer<AttachmentPageWindow> g_current;
}

AttachmentPageWindow::AttachmentPageWindow(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("frmWebLink"));
    // Deleting on close is what clears g_current and runs the destructor that resets the flag.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Lampiran"));
    if (shell::MainWindowHost* host = shell::mainWindowHost())
        setWindowIcon(host->featureWindowIcon());
    resize(900, 680);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_view = new chm::ChmWebView(this);
    layout->addWidget(m_view, 1);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("pane1502"));
    m_status->setContentsMargins(8, 3, 8, 3);
    layout->addWidget(m_status);
    vestara::md().attachmentWindowOpen = true;
}

AttachmentPageWindow::~AttachmentPageWindow()
{
    vestara::md().attachmentWindowOpen = false;
}

bool AttachmentPageWindow::showPage(const QString& caption, const QString& helpFile, const QString& page)
{
    setWindowTitle(caption);
    m_status->setText(caption);
    return m_view->showAddress(HelpPageAddress(helpFile, page));
}

AttachmentPageWindow* AttachmentPageWindow::current()
{
    return g_current.data();
}

void AttachmentPageWindow::open(QWidget* owner, const QString& caption, const QString& helpFile,
                                const QString& page)
{
    AttachmentPageWindow* window = g_current.data();
    const bool fresh = !window;
    if (fresh) {
        window = new AttachmentPageWindow(owner);
        g_current = window;
    }
    // A fresh window that fails is closed unseen, which deletes it; a reused viewer stays open,
    // but its title and status already show the new caption.
    if (!window->showPage(caption, helpFile, page)) {
        if (fresh)
            window->close();
        vestara::ShowMessage(AttachmentMissingText(), AttachmentMissingTitle(), vestara::MessageIcon::Warning,
                             vestara::MessageButtons::Ok, owner);
        return;
    }
    if (fresh)
        window->show();
    // raise brings a reused viewer back to the front.
    window->raise();
}

} // namespace regulations
