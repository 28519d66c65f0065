/*
 * Supplies the attachment messages and decides, from a regulation's attachment kind, how its
 * attachment is shown. PlanAttachment returns an AttachmentPlan: for kind 1 a page of AttDAT.chm
 * that is checked to exist, for kind 2 memo text read from the auxiliary table for the regulation
 * id, for kind 3 a PDF found in the LampPDF folder, for kind 4 NotAvailable, and for any other
 * kind the plan as constructed. The caller acts on plan.action, and HelpPageAddress turns a page
 * plan's file and page into the address the viewer loads.
 */
#include "regulations/attachments.h"

#include "chm/chmfile.h"
#include "common/files.h"
#include "common/tablecalls.h"

#include <QDir>
#include <QFileInfo>

namespace regulations {

using namespace common;

QString AttachmentMissingText()
{
    return QStringLiteral("Data Lampiran tidak ditemukan, silahkan install terlebih dahulu");
}

QString AttachmentMissingTitle()
{
    return QStringLiteral("File tidak ditemukan");
}

QString AttachmentNotAvailableText()
{
    return QStringLiteral("Data Lampiran pada Peraturan ini belum kami peroleh") + QStringLiteral("\r\n") +
           QStringLiteral("Hubungi Customer Service kami untuk informasi lebih lanjut");
}

QString PdfNoticeText()
{
    return QStringList{
        QStringLiteral("Data lampiran pada peraturan ini masih dalam proses editing."),
        QStringLiteral("Untuk sementara dokumen ditampilkan dalam format PDF."),
        QStringLiteral("Pastikan komputer Anda telah terinstall Program Adobe Reader"),
        QStringLiteral("Agar dokumen dapat ditampilkan dengan baik."),
        QStringLiteral("Program Adobe Reader dapat Anda peroleh Pada CD Installasi Vestara 6.0.")}
        .join(QStringLiteral("\r\n"));
}

QString AttachmentCaption(const QString& typeName, const QString& number)
{
    return QStringLiteral("Lampiran - ") + typeName + QStringLiteral(" Nomor ") + number;
}

QString HelpPageAddress(const QString& file, const QString& page)
{
    // One leading slash is dropped because the address already puts "::/" before the page: file
    // X.chm and page "/a.htm" give "mk:@MSITStore:X.chm::/a.htm".
    QString p = page;
    if (p.startsWith(QLatin1Char('/')))
        p.remove(0, 1);
    return QStringLiteral("mk:@MSITStore:") + file + QStringLiteral("::/") + p;
}

QString PdfAttachmentPath(const QString& databaseFolder, const QString& name)
{
    const QString n = name.trimmed();
    // Only a bare name ending in .pdf, in any case, passes: no separators, no "." or "..", no NUL,
    // so the name cannot step out of the folder.
    if (n.isEmpty() || n.contains(QLatin1Char('/')) || n.contains(QLatin1Char('\\')) ||
        n == QLatin1String(".") || n == QLatin1String("..") || n.contains(QChar(0)) ||
        !n.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return {};
    const QString folder = ResolvePath(JoinPath(databaseFolder, QStringLiteral("LampPDF")));
    if (folder.isEmpty())
        return {};
    const QString entry = FindInFolder(folder, n);
    if (entry.isEmpty())
        return {};
    const QFileInfo file(JoinPath(folder, entry));
    // A link inside the folder could still point elsewhere: the file itself must live there.
    const QString canonical = file.canonicalFilePath();
    // An entry whose canonical path has another parent folder, such as a link pointing elsewhere,
    // is refused.
    if (!file.isFile() || canonical.isEmpty() ||
        QFileInfo(canonical).absolutePath() != QFileInfo(folder).canonicalFilePath())
        return {};
    return canonical;
}

AttachmentPlan PlanAttachment(ModDefinition& s, int kind, const QString& name, std::int32_t regulationId)
{
    AttachmentPlan plan;
    switch (kind) {
    case 1: {
        const QString file = ResolvePath(JoinPath(s.databaseFolder, QStringLiteral("AttDAT.chm")));
        QString wanted = name.trimmed();
        // Everything from the first "#" is kept apart: the page is normalised and looked up
        // without it, so "a.htm#x" is checked as the normalised page and then gets "#x" back.
        const qsizetype anchor = wanted.indexOf(QLatin1Char('#'));
        const QString fragment = anchor >= 0 ? wanted.mid(anchor) : QString();
        if (anchor >= 0)
            wanted.truncate(anchor);
        const QString page = chm::ChmFile::normalisePath(wanted);
        std::unique_ptr<chm::ChmFile> help =
            file.isEmpty() || page.isEmpty() ? nullptr : chm::ChmFile::open(file);
        if (!help || !help->contains(page)) {
            plan.action = AttachmentAction::MissingFile;
            return plan;
        }
        plan.page = page + fragment;
        plan.action = AttachmentAction::ShowPage;
        plan.file = file;
        return plan;
    }
    case 2: {
        plan.action = AttachmentAction::NotAvailable;
        if (!s.auxiliaryTable)
            return plan;
        FieldHandle text = d4field(s.auxiliaryTable, QStringLiteral("DATALAMPPERATURAN"));
        RelationHandle r = relate4init(s.auxiliaryTable);
        // Both handles are needed; a relation made without the field is freed before giving up,
        // and the plan stays NotAvailable.
        if (!r || !text) {
            if (r)
                relate4freeVB(r, 0);
            CodeBaseErrorPending(s.codeEngine);
            return plan;
        }
        s.lastResult = relate4querySet(r, QStringLiteral("IDPERATURAN=") + IntegerLiteral(regulationId));
        // Only relate4top's result decides: 0, a record found, turns the plan into ShowText.
        s.lastResult = relate4top(r);
        if (s.lastResult == 0) {
            plan.action = AttachmentAction::ShowText;
            plan.text = ReadMemoBytes(text);
        }
        // The relation is freed on the found and not-found paths alike, and then the engine's
        // pending error is handled.
        relate4freeVB(r, 0);
        CodeBaseErrorPending(s.codeEngine);
        return plan;
    }
    case 3:
        // The PDF notice is asked for whether or not the file is found.
        plan.pdfNoticeFirst = true;
        plan.file = PdfAttachmentPath(s.databaseFolder, name);
        plan.action = plan.file.isEmpty() ? AttachmentAction::MissingFile : AttachmentAction::OpenPdf;
        return plan;
    case 4:
        plan.action = AttachmentAction::NotAvailable;
        return plan;
    default:
        return plan;
    }
}

} // namespace regulations
