/*
 * Opens or refills the two attachment viewers. Each opener first asks attachmentwindows whether a
 * viewer of its kind is open; if so, it retitles and refills that viewer in place. Otherwise it
 * builds a new viewer owned by the caller, loads it and shows it maximised in front. A failed load
 * deletes the new window and resets `formLoadFailed`, and the page opener shows the missing-file
 * warning when it cannot reach a page.
 */
#include "regulations/attachmentviewers.h"

#include "common/messages.h"
#include "common/state.h"
#include "regulations/attachments.h"
#include "regulations/attachmentwindows.h"
#include "regulations/frmlamptxtext.h"
#include "regulations/frmweblink.h"
#include "shell/dialoghelpers.h"
#include "shell/focusreturn.h"

#include <QTimer>

namespace regulations {

using namespace common;

void ShowAttachmentText(QWidget* owner, const QString& caption, const QByteArray& rtf)
{
    // The open state is looked up by kind, so a text request never refills the page viewer. If the
    // kind counts as open but no window of the class is current, nothing is shown.
    if (AttachmentViewerOpen(AttachmentViewerKind::Text)) {
        if (FrmLampTXText* open = FrmLampTXText::current()) {
            open->setWindowTitle(caption);
            open->reloadSB(rtf);
            shell::ShowInFront(open);
        }
        return;
    }
    auto* window = new FrmLampTXText(owner);
    if (!window->load()) {
        // Unloading clears the viewer's flag again.
        delete window;
        // The failed load is dealt with here, so the shared `formLoadFailed` flag is set back to
        // false before returning.
        md().formLoadFailed = false;
        return;
    }
    window->setWindowTitle(caption);
    shell::ThemeChildFrame(window);
    window->showTimer()->start();
    window->reloadSB(rtf);
    window->showMaximized();
    shell::ShowInFront(window);
}

void ShowAttachmentPage(QWidget* owner, const QString& caption, const QString& helpFile, const QString& page)
{
    const auto missing = [owner] {
        ShowMessage(AttachmentMissingText(), AttachmentMissingTitle(), MessageIcon::Warning,
                    MessageButtons::Ok, owner);
    };
    if (AttachmentViewerOpen(AttachmentViewerKind::Page)) {
        if (FrmWebLink* open = FrmWebLink::current()) {
            open->setWindowTitle(caption);
            // An open viewer stays up when navigation fails: the warning appears, then the status
            // bar is refreshed and the window is brought forward.
            if (!open->navigate(helpFile, page))
                missing();
            open->reloadSB();
            shell::ShowInFront(open);
        }
        return;
    }
    auto* window = new FrmWebLink(owner);
    if (!window->load()) {
        delete window;
        md().formLoadFailed = false;
        return;
    }
    window->setWindowTitle(caption);
    // Navigation comes before theming and showing, so an unreachable page leaves no empty viewer
    // behind.
    if (!window->navigate(helpFile, page)) {
        // The plan checked the page; a file that changed since then opens nothing.
        delete window;
        missing();
        return;
    }
    shell::ThemeChildFrame(window);
    window->showTimer()->start();
    window->reloadSB();
    window->showMaximized();
    shell::ShowInFront(window);
}

} // namespace regulations
