#include "libraries/frmartikel.h"

#include "common/messages.h"
#include "common/tablecalls.h"
#include "docview/cataloguegrid.h"
#include "shell/host.h"

namespace libraries {

using namespace common;

FrmArtikel::FrmArtikel(shell::MainWindowHost* host)
    : LibraryWindow(ArticleWindowConfig(), host)
{
}

FrmArtikel::~FrmArtikel() = default;

bool FrmArtikel::loadContent()
{
    m_catalogue->loadAll(md(), loadingProgress());
    return true;
}

void FrmArtikel::prepareForShow()
{
    catalogueChanged();
}

void FrmArtikel::catalogueChanged()
{
    m_catalogue->publish(md());
    showNewList();
}

void FrmArtikel::showSelectedRecord(int row)
{
    if (const ArticleRow* r = m_catalogue->row(row))
        showRecord(row, r->record, r->source);
}

} // namespace libraries
