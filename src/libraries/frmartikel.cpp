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
    : LibraryWindow(ArticleWindowConfig(), host), m_tables(ArticleTablesSpec())
{
}

FrmArtikel::~FrmArtikel() = default;

QList<CatalogueColumn> FrmArtikel::catalogueColumns() const
{
    CatalogueColumn recNo = CatalogueColumn::rowNumber(QStringLiteral("RecNo."), 40);
    recNo.source = CatalogueColumn::Source::RecordNumber;
    return {recNo.aligned(Qt::AlignRight | Qt::AlignVCenter).hiddenColumn(),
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
    ModDefinition& s = md();
    ErrorInfo failure;
    if (!m_tables.open(s, &failure)) {
        if (failure)
            ReportError(failure, host() ? host()->mainWindow() : nullptr);
        return false;
    }
    m_body = d4field(s.mainTable, QStringLiteral("BODYDOKUMEN"));
    CodeBaseErrorPending(s.codeEngine);
    catalogue()->model()->setRowReader([this](int row, std::int32_t) { return rowTexts(row); });
    shell::MainWindowHost* h = host();
    m_catalogue.loadAll(s, [h](int percent) {
        if (h)
            h->setLoadingProgress(percent);
    });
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
    ModDefinition& s = md();
    s.recordList.clear();
    s.recordList.reserve(m_catalogue.rows().size());
    for (const ArticleRow& r : m_catalogue.rows())
        s.recordList.push_back(r.record);
    catalogue()->refresh(&s.recordList, m_catalogue.count());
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
    ModDefinition& s = md();
    const ArticleRow* r = m_catalogue.row(row);
    if (!r)
        return;
    if (GoToRecord(s.mainTable, r->record) != 0) {
        s.lastResult = code4errorCode(s.codeEngine, 0);
        return;
    }
    bool readable = true;
    showBody(ReadMemoBytes(m_body, readable));
    showCounter(row);
    showInfo(pane::Info, r->source);
}

void FrmArtikel::closeTables()
{
    m_tables.close();
}

} // namespace libraries
