/*
 * Exports a regulation's plain text, given at construction, as RTF or PDF through RegulationText,
 * filling the shared export dialog's wording and its three hooks. writeExport builds a fresh
 * document on each call and turns a writer failure into a message that names the target path.
 */
#include "output/frmexport.h"

#include "common/state.h"
#include "output/regulationtext.h"

#include <QDir>

namespace output {

FrmExport::FrmExport(QWidget* owner, const QString& plainText)
    : FormatExportDialog(owner, QStringLiteral("Ekspor Dokumen"), QStringLiteral("dokumen"),
                         QStringLiteral("Ekspor Dokumen"), QStringLiteral("Ekspor Dokumen dalam format"),
                         QStringLiteral("Pilih Direktori untuk menyimpan hasil Ekspor Dokumen")),
      m_text(plainText)
{
    setObjectName(QStringLiteral("frmexport"));
}

// m_text is set into a new RegulationText on each export, so repeated exports never share writer
// state.
bool FrmExport::writeExport(const QString& path, ExportFormat format, QString* error)
{
    RegulationText document;
    document.setText(m_text);
    QString why;
    bool ok = false;
    // Only the PDF writer takes the document details; RTF gets the path alone.
    if (format == ExportFormat::Pdf)
        ok = document.writePdf(
            path,
            {QStringLiteral("Vestara Document"), common::md().productTitle, QStringLiteral("PT Arkedia")},
            &why);
    else
        ok = document.writeRtf(path, &why);
    // `why` comes from the writer; `error` is set only when writing failed, and any writer failure
    // gives a non-empty message.
    if (!ok)
        *error = QStringLiteral("Dokumen tidak dapat diekspor ke \"%1\":\n%2")
                     .arg(QDir::toNativeSeparators(path), why);
    return ok;
}

QString FrmExport::doneText() const
{
    return QString::fromLatin1(kExportDoneDocument);
}

QString FrmExport::busyText() const
{
    return QStringLiteral("Harap tunggu hingga proses Ekspor Dokumen selesai dijalankan.");
}

} // namespace output
