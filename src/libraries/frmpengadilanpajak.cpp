#include "libraries/frmpengadilanpajak.h"

#include "common/messages.h"
#include "common/tablecalls.h"
#include "docview/cataloguegrid.h"
#include "shell/choices.h"
#include "shell/dialoghelpers.h"
#include "shell/host.h"

namespace libraries {

using namespace common;
using docview::CatalogueColumn;

namespace {

// The grid's columns.
enum Column
{
    RecNo,
    Id,
    Number,
    Year,
    Category
};

// Header-click keys of the sortable columns.
const QString kNumberKey = QStringLiteral("NOMORPUTUSAN");
const QString kYearKey = QStringLiteral("TAHUNPAJAK");
const QString kCategoryKey = QStringLiteral("DESC");

} // namespace

FrmPengadilanPajak::FrmPengadilanPajak(shell::MainWindowHost* host)
    : LibraryWindow(CourtWindowConfig(), host)
{
}

FrmPengadilanPajak::~FrmPengadilanPajak() = default;

QList<CatalogueColumn> FrmPengadilanPajak::catalogueColumns() const
{
    const Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignVCenter;
    return docview::WithCentredHeaders(
        {CatalogueColumn::given(QStringLiteral("RecNo."), 40)
             .aligned(Qt::AlignRight | Qt::AlignVCenter)
             .hiddenColumn(),
         CatalogueColumn::given(QStringLiteral("ID."), 40).aligned(centre).hiddenColumn(),
         CatalogueColumn::given(QStringLiteral("Nomor Putusan"), 140),
         CatalogueColumn::given(QStringLiteral("Tahun"), 50).aligned(centre),
         CatalogueColumn::given(QStringLiteral("Kategori"), 110)});
}

QList<docview::HeaderSortRule> FrmPengadilanPajak::headerSorts() const
{
    return {{Number, kNumberKey, QStringLiteral("NODESC"), QStringLiteral("NOASC")},
            {Year, kYearKey, QStringLiteral("THNDESC"), QStringLiteral("THNASC")},
            {Category, kCategoryKey, QStringLiteral("KATDESC"), QStringLiteral("KATASC")}};
}

QList<docview::SortCommand> FrmPengadilanPajak::sortCommands() const
{
    return CourtSortCommands();
}

std::shared_ptr<docview::CatalogueRows> FrmPengadilanPajak::catalogueRows() const
{
    return m_catalogue;
}

bool FrmPengadilanPajak::loadContent()
{
    setProgressPanelOffset(100); // the reload panel, 100 twips up and left of the centre
    md().keywordHistory.clear();
    // The rows come from the catalogue in memory, in its order: a sort or a search re-orders them
    // without reading the tables again.
    fill(loadingProgress());
    return true;
}

void FrmPengadilanPajak::fill(const ProgressFn& progress)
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
    ProgressFn progress;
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
