#pragma once
// Which attachment viewer is open, as the viewers themselves report it: each notes its load and its
// close (or its end without a close) here, so that the openers (attachmentviewers.h) find the open
// viewer of a kind, a request for one kind never lands in the viewer of the other kind, and
// `attachmentWindowOpen` stays true while either is open. The viewers include only this file; the
// openers, which make the viewers, include both.
#include <QWidget>

namespace regulations {

enum class AttachmentViewerKind
{
    Text,
    Page
};

// A viewer of `kind` has loaded (`open`) or closed; called once the viewer's own state is set.
// Keeps `attachmentWindowOpen` as "either is open".
void NoteAttachmentViewer(AttachmentViewerKind kind, QWidget* viewer, bool open);
// The open viewer of `kind` (the first to open, should there be more), or null.
QWidget* OpenAttachmentViewer(AttachmentViewerKind kind);
bool AttachmentViewerOpen(AttachmentViewerKind kind);

// The regulation window that (directly, or through the linked-document window) owns `widget`:
// it takes the focus back when a viewer closes.
QWidget* OwningRegulationWindow(QWidget* widget);

} // namespace regulations
