#include "libraries/frmberita.h"

#include "common/messages.h"
#include "common/state.h"
#include "docview/cataloguegrid.h"
#include "shell/choices.h"
#include "shell/dialoghelpers.h"
#include "shell/host.h"

namespace libraries {

using namespace common;

FrmBerita::FrmBerita(shell::MainWindowHost* host)
    : LibraryWindow(NewsWindowConfig(), host), m_rows(std::make_shared<NewsListRows>(md(), NewsColumns()))
{}

FrmBerita::~FrmBerita() = default;

bool FrmBerita::loadContent()
{
    ModDefinition& s = md();
    // The grid reads its rows through the second handle: painting, even during a search's yields,
    // never moves the table the relation walks.
    m_clippings.setCursor(tables().extraTable(kNewsCursor));
    m_rows->setCursor(tables().extraTable(kNewsCursor));
    s.keywordHistory.clear();
    ErrorInfo failure;
    if (!BuildNewsList(s, loadingProgress(), &failure)) {
        ReportError(failure, host() ? host()->mainWindow() : nullptr);
        return false;
    }
    return true;
}

void FrmBerita::showSelectedRecord(int row)
{
    const std::optional<std::int32_t> record = NewsRecordAt(md(), row);
    if (!record) {
        // An empty list (an empty table): an empty document, nothing named.
        if (row < 0) {
            showBody({});
            showInfo(docview::pane::Caption, QString());
        }
        return;
    }
    const std::optional<NewsRow> r = m_clippings.row(*record);
    showBody(m_clippings.body(*record));
    showCounter(row);
    showInfo(docview::pane::Caption, r ? r->source : QString());
}

void FrmBerita::newsListChanged()
{
    // A search's hits in record order, or the whole list newest first: no column's order.
    clearSortArrow();
    refreshCatalogueGrid();
}

void FrmBerita::reloadNews()
{
    ErrorInfo failure;
    if (!ReloadNewsList(md(), &failure))
        ReportError(failure, this);
    clearSortArrow();
    refreshCatalogueGrid();
}

void FrmBerita::openSearch()
{
    OpenLibrarySearch(this, m_search);
}

bool FrmBerita::ownCommand(int id)
{
    switch (id) {
    case cmd::Search:
        openSearch();
        return true;
    case cmd::Reload:
        reloadNews();
        return true;
    default:
        return false;
    }
}

void FrmBerita::closeTables()
{
    m_clippings.setCursor(nullptr);
    setCatalogueRows(nullptr);
    LibraryWindow::closeTables();
}

} // namespace libraries
