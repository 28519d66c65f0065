#include "libraries/frmartikel.h"

#include "common/messages.h"
#include "common/tablecalls.h"
#include "docview/cataloguegrid.h"
#include "shell/host.h"

namespace libraries {

using namespace vestara;
using docview::CatalogueColumn;
using docview::TableSlot;

namespace {

// Header-click keys of the visible columns ("No.", "Judul", "Penulis", "Sumber").
struct ColumnKey
{
    int column;
    const char* key;
    ArticleColumn sortColumn;
};
constexpr ColumnKey kColumnKeys[] = {{2, "NO", ArticleColumn::Number},
                                     {3, "JUDULARTIKEL", ArticleColumn::Title},
                                     {4, "PENULISARTIKEL", ArticleColumn::Author},
                                     {5, "SUMBERARTIKEL", ArticleColumn::Source}};

} // namespace

FrmArtikel::FrmArtikel(shell::MainWindowHost* host)
    : LibraryWindow(ArticleWindowConfig(), host)
{
}

FrmArtikel::~FrmArtikel() = default;

QList<CatalogueColumn> FrmArtikel::catalogueColumns() const
{
    return {CatalogueColumn::recordNumber(QStringLiteral("RecNo."), 40)
                .aligned(Qt::AlignRight | Qt::AlignVCenter)
                .hiddenColumn(),
            CatalogueColumn::field(QStringLiteral("ID."), 40, TableSlot::Main, QStringLiteral("ID"))
                .aligned(Qt::AlignHCenter | Qt::AlignVCenter)
                .hiddenColumn(),
            CatalogueColumn::field(QStringLiteral("No."), 30, TableSlot::Main, QString())
                .aligned(Qt::AlignRight | Qt::AlignVCenter),
            CatalogueColumn::field(QStringLiteral("Judul"), 300, TableSlot::Main, QStringLiteral("JUDULARTIKEL")),
            CatalogueColumn::field(QStringLiteral("Penulis"), 150, TableSlot::Main,
                                   QStringLiteral("PENULISARTIKEL")),
            CatalogueColumn::field(QStringLiteral("Sumber"), 80, TableSlot::Main, QStringLiteral("SUMBERARTIKEL"))};
}

QList<docview::HeaderSortRule> FrmArtikel::headerSorts() const
{
    QList<docview::HeaderSortRule> rules;
    for (const ColumnKey& k : kColumnKeys) {
        const QString key = QLatin1String(k.key);
        rules.push_back({k.column, key, key + QStringLiteral("DESC"), key + QStringLiteral("ASC")});
    }
    return rules;
}

bool FrmArtikel::loadContent()
{
    catalogue()->model()->setRowReader([this](int row, std::int32_t) { return rowTexts(row); });
    m_catalogue.loadAll(md(), loadingProgress());
    return true;
}

void FrmArtikel::prepareForShow()
{
    catalogueChanged();
}

QStringList FrmArtikel::rowTexts(int row) const
{
    const ArticleRow* r = m_catalogue.row(row);
    if (!r)
        return {};
    return {QString::number(r->record), QString::number(r->id), QString::number(r->number), r->title,
            r->author, r->source};
}

void FrmArtikel::catalogueChanged()
{
    std::vector<std::int32_t> records;
    records.reserve(m_catalogue.rows().size());
    for (const ArticleRow& r : m_catalogue.rows())
        records.push_back(r.record);
    showRecords(std::move(records));
}

void FrmArtikel::applySort(const QString& expression)
{
    const SortExpression sort = ParseSortExpression(expression);
    for (const ColumnKey& k : kColumnKeys)
        if (sort.key == QLatin1String(k.key)) {
            m_catalogue.sortBy(k.sortColumn, sort.descending);
            catalogueChanged();
            return;
        }
}

void FrmArtikel::showSelectedRecord(int row)
{
    if (const ArticleRow* r = m_catalogue.row(row))
        showRecord(row, r->record, r->source);
}

} // namespace libraries
