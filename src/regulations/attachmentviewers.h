#pragma once
// The two attachment viewers as the attachment command opens them: a stored RTF text in the text
// viewer (`frmLampTXText`), a page of "AttDAT.chm" in the page viewer (`frmWebLink`). Each viewer
// exists once: a request while it is open refills it in place (caption and content); otherwise it
// is loaded, themed, filled and shown maximised, owned by the window that asked.
//
// The viewers note their load and close in attachmentwindows.h: the open one of each kind is found
// there, so a request for one kind never lands in the viewer of the other kind, and
// `attachmentWindowOpen` stays true while either is open.
#include <QByteArray>
#include <QString>

class QWidget;

namespace regulations {

// The openers (the slots of RegulationServices).
void ShowAttachmentText(QWidget* owner, const QString& caption, const QByteArray& rtf);
void ShowAttachmentPage(QWidget* owner, const QString& caption, const QString& helpFile, const QString& page);

} // namespace regulations
