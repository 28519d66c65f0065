#pragma once
// `frmExportCatalogue` ("Eksport Katalog"): the regulation or treaty catalogue as an RTF or PDF
// report.
#include "output/formatexportdialog.h"

class QLabel;
class QProgressBar;

namespace output {

// `frmExportCatalogue`: the regulation or treaty catalogue as an RTF or PDF report.
class FrmExportCatalogue : public FormatExportDialog
{
    Q_OBJECT
public:
    FrmExportCatalogue(QWidget* owner, const QString& kind);

    QString catalogueKind() const { return m_kind; }
    QProgressBar* bar() const { return m_bar; }
    QLabel* label() const { return m_label; }

protected:
    bool writeExport(const QString& path, ExportFormat format, QString* error) override;
    QString doneText() const override;
    QString busyText() const override;

private:
    QString m_kind;
    QProgressBar* m_bar;
    QLabel* m_label;
};

} // namespace output
