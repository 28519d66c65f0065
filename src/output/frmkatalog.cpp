/*
 * Shows a catalogue report in a modal print preview: the report's rendered pages reach the preview
 * through the nested Source, and renderCatalog loads the layout once, builds the rows, then
 * paginates. Building, paginating and printing each run inside m_work, so the progress panel's
 * Stop ends them; m_building, m_rendering and the renderer's busy state together make isWorking.
 * While it works, another rendering, printing, and closing are each refused with a message. Page
 * setup changes m_printer and renders again, and the rows are built for that printer's page
 * layout.
 */
#include "output/frmkatalog.h"

#include "common/messages.h"
#include "common/yield.h"
#include "output/pagepreview.h"
#include "output/printerhooks.h"
#include "output/progresspanel.h"

#include <QPainter>

namespace output {

using common::MessageIcon;
using common::ShowMessage;

// The rendered report as the preview's pages.
class FrmKatalog::Source : public PageSource
{
public:
    explicit Source(CatalogueReport& report) : m_report(report) {}

    // Zero pages until paginate has run, so the preview shows nothing before the first rendering.
    int pageCount() const override
    {
        const report::Renderer& r = m_report.renderer();
        return r.isPaginated() ? r.pageCount() : 0;
    }
    // All pages share the layout's single page size; the page index is ignored.
    QSizeF pageSizeTwips(int) const override
    {
        const report::PageGeometry g = m_report.renderer().geometry();
        return {double(g.pageWidth), double(g.pageHeight)};
    }
    // Returns false only while the renderer is busy; when the report is not paginated or its page
    // size is not positive, it draws nothing and still returns true.
    bool drawPage(QPainter& painter, int page, const QRectF& target) override
    {
        report::Renderer& r = m_report.renderer();
        // While the report prints or paginates its rows are in use; the preview waits.
        if (r.isBusy())
            return false;
        if (!r.isPaginated())
            return true;
        const report::PageGeometry g = r.geometry();
        if (g.pageWidth <= 0 || g.pageHeight <= 0)
            return true;
        painter.save();
        painter.translate(target.topLeft());
        // The scale maps page twips onto the target rectangle: a 12000-twip page drawn 600 px wide
        // gets a factor of 0.05. The margin translation is applied after scaling, so it is in
        // twips as well.
        painter.scale(target.width() / g.pageWidth, target.height() / g.pageHeight);
        painter.translate(g.marginLeft, g.marginTop);
        r.drawPage(painter, page);
        painter.restore();
        return true;
    }

private:
    CatalogueReport& m_report;
};

FrmKatalog::FrmKatalog(QWidget* owner, const QString& kind, std::optional<KursBIReport> kursBI)
    : PreviewWindow(owner, QStringLiteral("Cetak Katalog")), m_kind(kind), m_kursBI(std::move(kursBI)),
      m_report(std::make_unique<CatalogueReport>(kind, CatalogueUse::Preview)),
      m_source(std::make_unique<Source>(*m_report)), m_printer(QPrinter::HighResolution),
      m_panel(new ProgressPanel(body()))
{
    setObjectName(QStringLiteral("frmKatalog"));
    // The rate report is set only when given; the header asks for it with the "KURSBI" kind.
    if (m_kursBI)
        m_report->setKursBI(*m_kursBI);
    m_panel->setText(QString::fromLatin1(kCaptionCatalogue));
    m_panel->hide();
    connect(m_panel, &ProgressPanel::stopClicked, this, &FrmKatalog::stop);
    // Until the layout is loaded, the preview's page is the default printer page.
    m_printer.setPageLayout(report::PageSetup().pageLayout());
}

FrmKatalog::~FrmKatalog()
{
    // The preview must not draw from a report that is going away.
    preview()->setSource(nullptr);
}

bool FrmKatalog::isWorking() const
{
    // The renderer's own busy state is included, so work that the renderer still reports also
    // counts.
    return m_building || m_rendering || m_report->renderer().isBusy();
}

QString FrmKatalog::workingText() const
{
    return QStringLiteral("Harap tunggu hingga proses Buka Katalog %1 selesai dijalankan.").arg(m_kind);
}

void FrmKatalog::showError(const QString& text)
{
    ShowMessage(text, QStringLiteral("Error"), MessageIcon::Critical, common::MessageButtons::Ok, this);
}

void FrmKatalog::activated()
{
    renderCatalog();
}

// Stop while idle is ignored.
void FrmKatalog::stop()
{
    if (!isWorking())
        return;
    // The renderer hears it through its shouldCancel callback (WorkStopRequested).
    m_work.stop();
}

void FrmKatalog::renderCatalog()
{
    if (isWorking()) {
        ShowMessage(workingText(), QString::fromLatin1(kTitleAttention), MessageIcon::Warning,
                    common::MessageButtons::Ok, this);
        return;
    }
    // A layout that is missing or unreadable is said, instead of leaving the preview empty.
    if (!m_layoutLoaded) {
        if (!m_report->loadLayout()) {
            showError(m_report->error());
            return;
        }
        m_layoutLoaded = true;
        // After loading, the printer takes the layout's page; a later page setup changes
        // m_printer, and the next build uses that.
        m_printer.setPageLayout(m_report->renderer().layout().page.pageLayout());
    }

    // The source is detached while the rows are rebuilt and reattached on each way out, so the
    // preview never draws rows that are being built.
    preview()->setSource(nullptr);
    preview()->setCursor(Qt::WaitCursor);
    m_panel->setText(QString::fromLatin1(kCaptionCatalogue));
    m_panel->setPercent(0);
    m_panel->setBarVisible(true);
    m_panel->setStopVisible(true);
    m_panel->show();
    m_panel->raise();

    RowProgress progress;
    progress.showBar = [this](bool shown) { m_panel->setBarVisible(shown); };
    progress.setPercent = [this](int percent) { m_panel->setPercent(percent); };
    progress.setCaption = [this](const QString& caption) { m_panel->setText(caption); };
    m_building = true;
    const bool built = m_work.run([&] { return m_report->buildRows(progress, m_printer.pageLayout()); });
    m_building = false;
    if (!built) {
        m_panel->hide();
        preview()->unsetCursor();
        preview()->setSource(m_source.get());
        // A stopped build closes quietly; only a real failure shows the report's error.
        if (!m_report->cancelled())
            showError(QStringLiteral("Tabel katalog tidak dapat disiapkan:\n%1").arg(m_report->error()));
        return;
    }

    m_panel->setText(
        QStringLiteral("Membuka Tabel Katalog %1 ...\nKlik Stop untuk menghentikan proses.").arg(m_kind));
    m_panel->setPercent(0);
    m_panel->setBarVisible(true);
    m_panel->setStopVisible(true);
    report::Renderer& renderer = m_report->renderer();
    // The third callback lets Stop reach the pagination, which the first build cannot stop in the
    // same way.
    renderer.setCallbacks({[this](int percent) { m_panel->setPercent(percent); },
                           [] { common::YieldToEventLoop(); }, [] { return common::WorkStopRequested(); }});
    m_rendering = true;
    const report::RenderResult result = m_work.run([&] { return renderer.paginate(); });
    m_rendering = false;
    m_panel->setStopVisible(false);
    m_panel->hide();
    preview()->setSource(m_source.get());
    preview()->unsetCursor();
    // Only a failed outcome is reported; any other outcome ends silently with whatever pages were
    // paginated.
    if (result.outcome == report::Outcome::Failed)
        showError(QStringLiteral("Katalog tidak dapat ditampilkan:\n%1").arg(result.error));
}

void FrmKatalog::printDocument()
{
    if (!PrinterInstalled()) {
        ShowMessage(QString::fromLatin1(kNoPrinterPrint), QString::fromLatin1(kTitleAttention),
                    MessageIcon::Warning, common::MessageButtons::Ok, this);
        return;
    }
    if (isWorking()) {
        ShowMessage(workingText(), QString::fromLatin1(kTitleAttention), MessageIcon::Warning,
                    common::MessageButtons::Ok, this);
        return;
    }
    report::Renderer& renderer = m_report->renderer();
    // Printing needs rows and a paginated report; without them the command does nothing and shows
    // no message.
    if (!m_report->hasRows() || !renderer.isPaginated())
        return;
    // The printer takes the report layout's page before the print dialog, which gets the page
    // count for its range.
    m_printer.setPageLayout(renderer.layout().page.pageLayout());
    if (!RunPrintDialog(m_printer, renderer.pageCount(), this))
        return;
    m_panel->setText(
        QStringLiteral("Mencetak Katalog %1 ...\nKlik Stop untuk menghentikan proses.").arg(m_kind));
    m_panel->setPercent(0);
    m_panel->setBarVisible(true);
    m_panel->setStopVisible(true);
    m_panel->show();
    m_panel->raise();
    m_rendering = true;
    const report::RenderResult result = m_work.run([&] { return renderer.print(&m_printer); });
    m_rendering = false;
    m_panel->setStopVisible(false);
    m_panel->hide();
    // Printing paginates for the printer's page, which may hold the rows differently.
    preview()->refresh();
    if (result.outcome == report::Outcome::Failed)
        common::ShowFailure(QStringLiteral("Katalog tidak dapat dicetak:\n%1").arg(result.error),
                            QStringLiteral("Error"), MessageIcon::Critical, this);
}

void FrmKatalog::pageSetupAndRender()
{
    if (!PrinterInstalled()) {
        ShowMessage(QString::fromLatin1(kNoPrinterPageSetupCatalogue), QString::fromLatin1(kTitleAttention),
                    MessageIcon::Warning, common::MessageButtons::Ok, this);
        return;
    }
    // A cancelled page setup leaves the preview as it is; an accepted one builds and renders again
    // for the new page.
    if (RunPageSetupDialog(m_printer, this))
        renderCatalog();
}

// The close is allowed when RefuseCloseDuringWork returns false; otherwise the busy message is
// shown and the window stays open.
bool FrmKatalog::mayClose()
{
    if (!common::RefuseCloseDuringWork(isWorking()))
        return true;
    ShowMessage(QString::fromLatin1(kBusyCloseCatalogue), QString::fromLatin1(kTitleAttention),
                MessageIcon::Warning, common::MessageButtons::Ok, this);
    return false;
}

} // namespace output
