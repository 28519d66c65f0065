/*
 * Keeps a list of guarded pointers to the open viewers of each kind. Noting a load or a close
 * rewrites that list and recomputes `attachmentWindowOpen` from both kinds, and a lookup returns
 * the first entry that is still alive.
 */
#include "regulations/attachmentwindows.h"

#include "common/state.h"

#include <QList>
#include <QPointer>
#include <array>

namespace regulations {

namespace {

// The open viewers of each kind, in the order they opened.
QList<QPointer<QWidget>>& openViewers(AttachmentViewerKind kind)
{
    // Index 0 holds text viewers and index 1 holds page viewers. The QPointer entries become null
    // when a viewer is destroyed without noting its close.
    static std::array<QList<QPointer<QWidget>>, 2> viewers;
    return viewers[kind == AttachmentViewerKind::Text ? 0 : 1];
}

} // namespace

void NoteAttachmentViewer(AttachmentViewerKind kind, QWidget* viewer, bool open)
{
    QList<QPointer<QWidget>>& viewers = openViewers(kind);
    // Dead entries and any earlier entry for this viewer are dropped first, so each viewer appears
    // at most once and a reopened viewer moves to the end.
    viewers.removeIf([viewer](const QPointer<QWidget>& v) { return v.isNull() || v == viewer; });
    if (open)
        viewers.append(viewer);
    common::md().attachmentWindowOpen =
        AttachmentViewerOpen(AttachmentViewerKind::Text) || AttachmentViewerOpen(AttachmentViewerKind::Page);
}

QWidget* OpenAttachmentViewer(AttachmentViewerKind kind)
{
    for (const QPointer<QWidget>& viewer : std::as_const(openViewers(kind)))
        if (viewer)
            return viewer;
    return nullptr;
}

bool AttachmentViewerOpen(AttachmentViewerKind kind)
{
    return OpenAttachmentViewer(kind) != nullptr;
}

QWidget* OwningRegulationWindow(QWidget* widget)
{
    // Walks up the parent chain, matching by class name, so a widget nested at any depth finds the
    // nearest enclosing FrmPeraturan. Returns null when there is none.
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (w->inherits("regulations::FrmPeraturan"))
            return w;
    return nullptr;
}

} // namespace regulations
