#pragma once
// A regulation's attachment ("Lampiran") by its STATUSLAMP kind: a page of the help file
// "AttDAT.chm", a stored RTF text in DFLAMP, a PDF file in "LampPDF", or a notice that it is not
// available yet. This decides what is to be shown and which messages come first; the windows
// carry it out through the attachment viewers of RegulationServices.
//
// Names come from the data, so they are checked: only a page inside "AttDAT.chm" is shown (no
// address of another file, no climbing out of the file), and only a PDF file that lies directly
// in the database folder's "LampPDF" folder is opened.
#include "common/state.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace regulations {

enum class AttachmentAction
{
    Nothing,     // kind 0 or unknown
    ShowPage,    // kind 1: `file`, `page`
    ShowText,    // kind 2: `text`
    OpenPdf,     // kind 3: `file` (after the information message)
    MissingFile, // kinds 1 and 3: "Data Lampiran tidak ditemukan, ..." (warning)
    NotAvailable // kinds 2 (no DFLAMP record) and 4: "Data Lampiran pada Peraturan ini belum ..."
};

struct AttachmentPlan
{
    AttachmentAction action = AttachmentAction::Nothing;
    bool pdfNoticeFirst = false; // kind 3: the information about PDF attachments comes first
    QString file;                // the help file or the PDF file
    QString page;                // the page inside the help file, as "/path"
    QByteArray text;             // the stored RTF text
};

// The texts of the messages.
QString AttachmentMissingText();      // "Data Lampiran tidak ditemukan, silahkan install terlebih dahulu"
QString AttachmentMissingTitle();     // "File tidak ditemukan"
QString AttachmentNotAvailableText(); // two lines joined by CR LF
QString PdfNoticeText();              // five lines joined by CR LF
// "Lampiran - " & type & " Nomor " & number
QString AttachmentCaption(const QString& typeName, const QString& number);
// The classic address of a help page: "mk:@MSITStore:" & file & "::/" & page.
QString HelpPageAddress(const QString& file, const QString& page);

// The plan for an attachment of kind `kind` named `name` of regulation `regulationId`. Reads DFLAMP
// (`auxiliaryTable`) for kind 2: the first record whose IDPERATURAN is the ID.
AttachmentPlan PlanAttachment(common::ModDefinition& state, int kind, const QString& name,
                              std::int32_t regulationId);

// The PDF file a LAMP name stands for inside `databaseFolder`/LampPDF, or empty when the name is
// not a plain file name ending in ".pdf" or no such file lies in that folder.
QString PdfAttachmentPath(const QString& databaseFolder, const QString& name);

} // namespace regulations
