/*
 * Exports a catalogue report of the given kind as RTF or PDF, showing its progress in a label and
 * bar placed in the shared dialog's status column. writeExport runs three stages in order: load
 * the layout, build the rows with caption and percent callbacks, then write the file while the
 * renderer reports percent and yields to the event loop. Each stage that fails fills `error` and
 * returns false, so the dialog stays open.
 */
#include "output/frmexportcatalogue.h"

#include "common/yield.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace output {

// The bar and label are children of page(), so they are disabled together with the page while the
// export runs.
FrmExportCatalogue::FrmExportCatalogue(QWidget* owner, const QString& kind)
    : FormatExportDialog(owner, QStringLiteral("Eksport Katalog"), QStringLiteral("katalog"),
                         QStringLiteral("Ekspor Katalog"), QStringLiteral("Ekspor Katalog dalam format"),
                         QStringLiteral("Pilih Direktori untuk menyimpan hasil Ekspor Katalog")),
      m_kind(kind), m_bar(new QProgressBar(page())), m_label(new QLabel(page()))
{
    setObjectName(QStringLiteral("frmExportCatalogue"));
    m_bar->setObjectName(QStringLiteral("Flood"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setFixedHeight(16);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setText(QString::fromLatin1(kCaptionCatalogue));
    // Both keep their room when hidden, so the dialog does not jump while it works.
    for (QWidget* w : {static_cast<QWidget*>(m_label), static_cast<QWidget*>(m_bar)}) {
        QSizePolicy keep = w->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        w->setSizePolicy(keep);
        w->hide();
    }
    statusLayout()->addWidget(m_label);
    statusLayout()->addWidget(m_bar);
}

bool FrmExportCatalogue::writeExport(const QString& path, ExportFormat format, QString* error)
{
    CatalogueReport report(m_kind, CatalogueUse::Export);
    if (!report.loadLayout()) {
        *error = report.error();
        return false;
    }
    // The caption and bar are reset on every export, since a previous run may have left the last
    // caption or percent behind.
    m_label->setText(QString::fromLatin1(kCaptionCatalogue));
    m_label->show();
    m_bar->setValue(0);
    m_bar->show();
    RowProgress progress;
    // buildRows drives the label and bar through these callbacks; it may hide the bar and change
    // the caption while it runs.
    progress.showBar = [this](bool shown) { m_bar->setVisible(shown); };
    progress.setPercent = [this](int percent) { m_bar->setValue(percent); };
    progress.setCaption = [this](const QString& caption) { m_label->setText(caption); };
    if (!report.buildRows(progress)) {
        m_label->hide();
        m_bar->hide();
        *error = QStringLiteral("Tabel katalog tidak dapat disiapkan:\n%1").arg(report.error());
        return false;
    }
    m_label->setText(QStringLiteral("Menyimpan hasil Ekspor Katalog ..."));
    // Percent and yield callbacks only; the empty third entry leaves the write without a stop
    // check, and the dialog refuses to close until it ends.
    report.renderer().setCallbacks(
        {[this](int percent) { m_bar->setValue(percent); }, [] { common::YieldToEventLoop(); }, {}});
    const report::RenderResult result = report.write(path, format);
    // The label and bar are hidden and reset on both outcomes, so the status column is empty again
    // when a message box appears.
    m_label->hide();
    m_bar->hide();
    m_bar->setValue(0);
    if (!result.ok()) {
        *error = QStringLiteral("Katalog tidak dapat diekspor ke \"%1\":\n%2")
                     .arg(QDir::toNativeSeparators(path), result.error);
        return false;
    }
    return true;
}

QString FrmExportCatalogue::doneText() const
{
    return QString::fromLatin1(kExportDoneCatalogue);
}

QString FrmExportCatalogue::busyText() const
{
    return QString::fromLatin1(kBusyExportCatalogue);
}

} // namespace output
