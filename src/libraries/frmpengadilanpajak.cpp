#include "libraries/frmpengadilanpajak.h"

namespace libraries {

using namespace common;

bool FrmPengadilanPajak::loadContent()
{
    md().keywordHistory.clear();
    // The rows come from the catalogue in memory, in its order: a sort or a search re-orders them
    // without reading the tables again.
    loadData();
    return true;
}

void FrmPengadilanPajak::loadData()
{
    {
        FillHold hold(*this);
        m_catalogue->loadAll(md(), fillProgress());
    }
    rowsChanged();
}

void FrmPengadilanPajak::reload()
{
    runWithReloadPanel(QStringLiteral("Reload Database  .... "), [this] { loadData(); });
}

void FrmPengadilanPajak::openSearch()
{
    OpenLibrarySearch(this, m_search);
}

void FrmPengadilanPajak::showSelectedRecord(int row)
{
    if (const CourtRow* r = m_catalogue->row(row))
        showRecord(row, r->record, r->number);
}

} // namespace libraries
