#include "libraries/frmpengadilanpajak.h"

#include "common/messages.h"
#include "common/tablecalls.h"
#include "docview/cataloguegrid.h"
#include "shell/choices.h"
#include "shell/dialoghelpers.h"
#include "shell/host.h"

namespace libraries {

using namespace vestara;
using docview::CatalogueColumn;
using docview::TableSlot;

namespace {

// The grid's columns, in the order of rowTexts().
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
    return {CatalogueColumn::recordNumber(QStringLiteral("RecNo."), 40)
                .aligned(Qt::AlignRight | Qt::AlignVCenter)
                .hiddenColumn(),
            CatalogueColumn::field(QStringLiteral("ID."), 40, TableSlot::Main, QStringLiteral("ID"))
                .aligned(centre)
                .hiddenColumn(),
            CatalogueColumn::field(QStringLiteral("Nomor Putusan"), 140, TableSlot::Main, kNumberKey),
            CatalogueColumn::field(QStringLiteral("Tahun"), 50, TableSlot::Main, kYearKey).aligned(centre),
            CatalogueColumn::field(QStringLiteral("Kategori"), 110, TableSlot::Lookup, kCategoryKey)};
}

QList<docview::HeaderSortRule> FrmPengadilanPajak::headerSorts() const
{
    return {{Number, kNumberKey, QStringLiteral("NODESC"), QStringLiteral("NOASC")},
            {Year, kYearKey, QStringLiteral("THNDESC"), QStringLiteral("THNASC")},
            {Category, kCategoryKey, QStringLiteral("KATDESC"), QStringLiteral("KATASC")}};
}

bool FrmPengadilanPajak::loadContent()
{
    setProgressPanelOffset(100); // the reload panel, 100 twips up and left of the centre
    md().keywordHistory.clear();
    // The rows come from the catalogue in memory, in its order: a sort or a search re-orders them
    // without reading the tables again.
    catalogue()->model()->setRowReader([this](int row, std::int32_t) { return rowTexts(row); });
    fill(loadingProgress());
    return true;
}

void FrmPengadilanPajak::fill(const ProgressFn& progress)
{
    m_catalogue.loadAll(md(), progress);
}

void FrmPengadilanPajak::prepareForShow()
{
    catalogueChanged();
}

QStringList FrmPengadilanPajak::rowTexts(int row) const
{
    const CourtRow* r = m_catalogue.row(row);
    if (!r)
        return {};
    return {QString::number(r->record), QString::number(r->id), r->number, QString::number(r->year),
            r->category};
}

void FrmPengadilanPajak::catalogueChanged()
{
    std::vector<std::int32_t> records;
    records.reserve(m_catalogue.rows().size());
    for (const CourtRow& r : m_catalogue.rows())
        records.push_back(r.record);
    showRecords(std::move(records));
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
    if (const auto sort = CourtSortForCommand(id)) {
        m_catalogue.sortBy(*sort);
        catalogueChanged();
        return true;
    }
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

void FrmPengadilanPajak::applySort(const QString& expression)
{
    const SortExpression sort = ParseSortExpression(expression);
    CourtColumn column;
    if (sort.key == kNumberKey)
        column = CourtColumn::Number;
    else if (sort.key == kYearKey)
        column = CourtColumn::Year;
    else if (sort.key == kCategoryKey)
        column = CourtColumn::Category;
    else
        return;
    m_catalogue.sortBy(CourtSort{column, sort.descending});
    catalogueChanged();
}

void FrmPengadilanPajak::showSelectedRecord(int row)
{
    if (const CourtRow* r = m_catalogue.row(row))
        showRecord(row, r->record, r->number);
}

} // namespace libraries
