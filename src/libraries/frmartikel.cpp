/*
 * Fills the article catalogue under a FillHold, then reports the changed rows; a selected row
 * shows its record with its source.
 */
#include "libraries/frmartikel.h"

namespace libraries {

using namespace common;

bool FrmArtikel::loadContent()
{
    {
        FillHold hold(*this);
        m_catalogue->loadAll(md(), fillProgress());
    }
    rowsChanged();
    return true;
}

void FrmArtikel::showSelectedRecord(int row)
{
    if (const ArticleRow* r = m_catalogue->row(row))
        showRecord(row, r->record, r->source);
}

} // namespace libraries
