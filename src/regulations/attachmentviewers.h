#pragma once
// The two attachment viewers as the attachment command opens them: a stored RTF text in the text
// viewer (`frmLampTXText`), a page of "AttDAT.chm" in the page viewer (`frmWebLink`). Each viewer
// exists once: a request while it is open refills it in place (caption and content); otherwise it
// is loaded, themed, filled and shown maximised, owned by the window that asked.
//
// Each viewer has its own open flag, so a request for one kind never lands in the viewer of the
// other kind; `attachmentWindowOpen` stays true while either is open.
#include <QByteArray>
#include <QString>

class QWidget;

namespace regulations {

enum class AttachmentViewerKind
{
    Text,
    Page
};

bool AttachmentViewerOpen(AttachmentViewerKind kind);
// Set by each viewer's load and close; keeps `attachmentWindowOpen` as "either is open".
void SetAttachmentViewerOpen(AttachmentViewerKind kind, bool open);

// The regulation window that (directly, or through the linked-document window) owns `widget`:
// it takes the focus back when a viewer closes.
QWidget* OwningRegulationWindow(QWidget* widget);

// The openers (the slots of RegulationServices).
void ShowAttachmentText(QWidget* owner, const QString& caption, const QByteArray& rtf);
void ShowAttachmentPage(QWidget* owner, const QString& caption, const QString& helpFile, const QString& page);

} // namespace regulations
