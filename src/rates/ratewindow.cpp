/*
 * Supplies the configuration pieces shared by the rate windows and the RateWindow base that ties
 * their load to RateTables. loadContent opens the subclass's tables and then calls loadRows. A
 * subclass's fill goes through fillRows, so rows are written under a FillHold and announced once
 * afterwards. closeTables closes the same tables.
 */
#include "rates/ratewindow.h"

#include "docview/commandtexts.h"
#include "rates/ratedocumentcontrol.h"

namespace rates {

namespace cmd = docview::cmd;

std::vector<docview::CommandSpec> RateSystemMenu(std::vector<docview::CommandSpec> lead)
{
    return docview::FileMenu(std::move(lead), {docview::MenuCommand(cmd::Export).separated()},
                             QStringLiteral("Data"));
}

docview::RibbonGroupSpec RateCatalogueGroup(const QString& name,
                                            const QList<docview::CatalogueColumn>& columns,
                                            const QString& searchHow)
{
    return docview::SearchedCatalogueGroup(name, QStringLiteral("Data"), QStringLiteral("Tanggal"),
                                           docview::SortMenu(columns), searchHow);
}

void SetRateStatusPanes(docview::WindowConfig& bars, const QString& status, docview::StatusPaneSpec middle,
                        docview::StatusPaneSpec detail)
{
    docview::StatusPaneSpec first;
    // The three pane ids are fixed here, overriding any id the caller's middle and detail carried.
    first.id = docview::pane::Status;
    first.initialText = first.caption = status;
    first.margins = true;
    middle.id = docview::pane::Caption;
    middle.stretch = true;
    detail.id = docview::pane::Detail;
    bars.statusPanes = {first, middle, detail};
    bars.statusDividerAfter = 1;
}

docview::CatalogueWindowConfig RateWindowConfig(const docview::WindowConfig& bars, const QString& caption,
                                                const QString& paneTitle)
{
    docview::CatalogueWindowConfig c;
    // Copies the bars into the WindowConfig base part first, so the frame's fields set below win
    // over them.
    static_cast<docview::WindowConfig&>(c) = bars;
    c.caption = caption;
    docview::CatalogueConfig catalogue;
    catalogue.newRowsClearArrow = false; // a reload or a search keeps the header's arrow
    c.catalogue = catalogue;
    c.panes = {{docview::pane::Catalogue, paneTitle}};
    c.placement = docview::DocumentPlacement::Column;
    c.zoom = std::nullopt;
    c.tablesOpenedBy = docview::TablesOpenedBy::Window;
    c.progressPanelOffset = 100;
    return c;
}

RateWindow::RateWindow(docview::CatalogueWindowConfig config, shell::MainWindowHost* host)
    : CatalogueWindow(std::move(config), host)
{}

docview::DocumentHalf* RateWindow::createDocument()
{
    // Only a raw pointer is returned, so m_half keeps the half alive for as long as the window.
    m_half = std::make_unique<docview::WidgetHalf>(createMainArea());
    m_rtf1 = MakeRateDocumentControl(this);
    return m_half.get();
}

bool RateWindow::loadContent()
{
    common::ErrorInfo failure;
    if (!rateTables().open(&failure)) {
        reportOpenFailure(failure); // the tables are closed again
        return false;
    }
    loadRows();
    return true;
}

void RateWindow::fillRows(const std::function<bool(const docview::ProgressFn&)>& fill)
{
    // The fill runs in its own scope so FillHold is released before rowsChanged; a fill that found
    // no record leaves the shown rows untouched.
    bool filled = false;
    {
        FillHold hold(*this);
        filled = fill(fillProgress());
    }
    if (filled)
        rowsChanged();
}

void RateWindow::closeTables()
{
    rateTables().close();
}

} // namespace rates
