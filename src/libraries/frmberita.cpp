#include "libraries/frmberita.h"

#include "common/messages.h"
#include "common/state.h"
#include "shell/host.h"

namespace libraries {

using namespace common;

FrmBerita::FrmBerita(shell::MainWindowHost* host)
    : LibraryWindow(NewsWindowConfig(), host), m_rows(std::make_shared<NewsListRows>(md(), NewsColumns()))
{}

void FrmBerita::tablesOpened()
{
    LibraryWindow::tablesOpened();
    // The grid reads its rows through the second handle: painting, even during a search's yields,
    // never moves the table the relation walks.
    m_clippings.setCursor(tables().extraTable(kNewsCursor));
    m_rows->setCursor(tables().extraTable(kNewsCursor));
}

bool FrmBerita::loadContent()
{
    ModDefinition& s = md();
    s.keywordHistory.clear();
    ErrorInfo failure;
    bool built = false;
    {
        FillHold hold(*this);
        built = BuildNewsList(s, fillProgress(), &failure);
    }
    if (!built) {
        ReportError(failure, host() ? host()->mainWindow() : nullptr);
        return false;
    }
    rowsChanged();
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
    rowsChanged();
}

void FrmBerita::reloadNews()
{
    ErrorInfo failure;
    bool reloaded = false;
    {
        FillHold hold(*this);
        reloaded = ReloadNewsList(md(), &failure);
    }
    if (!reloaded)
        ReportError(failure, this);
    rowsChanged();
}

void FrmBerita::openSearch()
{
    OpenLibrarySearch(this, m_search);
}

void FrmBerita::closeTables()
{
    m_clippings.setCursor(nullptr);
    setCatalogueRows(nullptr);
    LibraryWindow::closeTables();
}

} // namespace libraries
