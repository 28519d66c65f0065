#pragma once
// `frmexport` ("Ekspor Dokumen"): the regulation text (its plain text) as RTF or PDF, without
// footer.
#include "output/formatexportdialog.h"

namespace output {

// `frmexport`: the regulation text (its plain text) as RTF or PDF, without footer.
class FrmExport : public FormatExportDialog
{
    Q_OBJECT
public:
    FrmExport(QWidget* owner, const QString& plainText);

protected:
    bool writeExport(const QString& path, ExportFormat format, QString* error) override;
    QString doneText() const override;
    QString busyText() const override;

private:
    QString m_text;
};

} // namespace output
