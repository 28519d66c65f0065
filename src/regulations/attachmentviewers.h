#pragma once
// The two attachment viewers as the attachment command opens them: a stored RTF text in the text
// viewer (`frmLampTXText`), a page of "AttDAT.chm" in the page viewer (`frmWebLink`). Each viewer
// exists once: a request while it is open refills it in place (caption and content); otherwise it
// is loaded, themed, filled and shown maximised, owned by the window that asked.
//
// The open viewer of each kind is found among the program's windows (the one of that class that has
// loaded and not closed), so no record of it is kept elsewhere and a request for one kind never
// lands in the viewer of the other kind; `attachmentWindowOpen` stays true while either is open.
#include <QApplication>
#include <QByteArray>
#include <QString>
#include <QWidget>

namespace regulations {

enum class AttachmentViewerKind
{
    Text,
    Page
};

// The window of class `Viewer` that has loaded and not closed (`isLoaded()`), or null.
template <class Viewer>
Viewer* LoadedViewer()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows)
        if (auto* viewer = qobject_cast<Viewer*>(window); viewer && viewer->isLoaded())
            return viewer;
    return nullptr;
}

bool AttachmentViewerOpen(AttachmentViewerKind kind);
// Called by each viewer's load and close, once its own state is set: keeps
// `attachmentWindowOpen` as "either is open".
void AttachmentViewersChanged();

// The regulation window that (directly, or through the linked-document window) owns `widget`:
// it takes the focus back when a viewer closes.
QWidget* OwningRegulationWindow(QWidget* widget);

// The openers (the slots of RegulationServices).
void ShowAttachmentText(QWidget* owner, const QString& caption, const QByteArray& rtf);
void ShowAttachmentPage(QWidget* owner, const QString& caption, const QString& helpFile, const QString& page);

} // namespace regulations
