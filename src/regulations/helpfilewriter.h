#pragma once
// Writes a compiled HTML Help file (.chm) that holds files as they are, uncompressed: enough for
// the attachment pages of "AttDAT.chm" in the sample database and in tests, which any HTML Help
// reader (chmlib, the system's viewer) opens. No table of contents, index or full-text search.
#include <QByteArray>
#include <QList>
#include <QString>

namespace regulations {

struct HelpFileEntry
{
    QString path;     // inside the file, "/page.htm" or "page.htm" ("/" is added)
    QByteArray bytes; // stored as given
};

// Writes `entries` into `chmPath` (replaced only when the new file is complete). False, with a
// reason in *error, when it cannot be written or two entries share a path.
bool WriteHelpFile(const QString& chmPath, const QList<HelpFileEntry>& entries, QString* error = nullptr);

// An attachment page in the sample's style: a titled HTML page (Windows-1252) with the lines as
// paragraphs and a table of two columns when `rows` has any.
QByteArray AttachmentPage(const QString& title, const QStringList& lines,
                          const QList<QPair<QString, QString>>& rows = {});

} // namespace regulations
