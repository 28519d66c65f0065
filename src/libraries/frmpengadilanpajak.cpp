#include "libraries/frmpengadilanpajak.h"

#include "common/messages.h"
#include "common/tablecalls.h"
#include "docview/cataloguegrid.h"
#include "shell/choices.h"
#include "shell/dialoghelpers.h"
#include "shell/host.h"

namespace libraries {

using namespace common;

FrmPengadilanPajak::FrmPengadilanPajak(shell::MainWindowHost* host)
    : LibraryWindow(CourtWindowConfig(), host)
{
}

FrmPengadilanPajak::~FrmPengadilanPajak() = default;

bool FrmPengadilanPajak::loadContent()
{
    setProgressPanelOffset(100); // the reload panel, 100 twips up and left of the centre
    md().keywordHistory.clear();
    // The rows come from the catalogue in memory, in its order: a sort or a search re-orders them
    // without reading the tables again.
    fill(loadingProgress());
    return true;
}

void FrmPengadilanPajak::fill(const docview::ProgressFn& progress)
{
    m_catalogue->loadAll(md(), progress);
}

void FrmPengadilanPajak::prepareForShow()
{
    catalogueChanged();
}

void FrmPengadilanPajak::catalogueChanged()
{
    m_catalogue->publish(md());
    showNewList();
}

void FrmPengadilanPajak::loadData()
{
    docview::ProgressFn progress;
    if (progressPanel()->isVisible())
        progress = [this](int percent) { progressPanel()->setPercent(percent); };
    fill(progress);
    catalogueChanged();
}

void FrmPengadilanPajak::reload()
{
    progressPanel()->setCaption(QStringLiteral("Reload Database  .... "));
    progressPanel()->setPercent(0);
    progressPanel()->show();
    progressPanel()->raise();
    loadData();
    progressPanel()->setPercent(0);
    progressPanel()->hide();
}

void FrmPengadilanPajak::openSearch()
{
    OpenLibrarySearch(this, m_search);
}

bool FrmPengadilanPajak::ownCommand(int id)
{
    switch (id) {
    case cmd::Search:
        openSearch();
        return true;
    case cmd::Reload:
        reload();
        return true;
    default:
        return false;
    }
}

void FrmPengadilanPajak::showSelectedRecord(int row)
{
    if (const CourtRow* r = m_catalogue->row(row))
        showRecord(row, r->record, r->number);
}

} // namespace libraries
