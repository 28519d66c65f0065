#include "output/frmexport.h"

#include "common/files.h"
#include "common/messages.h"
#include "common/state.h"
#include "common/yield.h"
#include "markup/markuplabel.h"
#include "output/regulationtext.h"
#include "shell/choices.h"
#include "shell/dialoghelpers.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace output {

using vestara::MessageButtons;
using vestara::MessageIcon;
using vestara::ShowMessage;

FrmExport::FrmExport(QWidget* owner, const QString& plainText)
    : FormatExportDialog(owner, QStringLiteral("Ekspor Dokumen"), QStringLiteral("dokumen"),
                         QStringLiteral("Ekspor Dokumen"), QStringLiteral("Ekspor Dokumen dalam format"),
                         QStringLiteral("Pilih Direktori untuk menyimpan hasil Ekspor Dokumen")),
      m_text(plainText)
{
    setObjectName(QStringLiteral("frmexport"));
}

bool FrmExport::writeExport(const QString& path, ExportFormat format, QString* error)
{
    RegulationText document;
    document.setText(m_text);
    QString why;
    bool ok = false;
    if (format == ExportFormat::Pdf)
        ok = document.writePdf(
            path,
            {QStringLiteral("Vestara Document"), vestara::md().productTitle, QStringLiteral("PT Arkedia")},
            &why);
    else
        ok = document.writeRtf(path, &why);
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
