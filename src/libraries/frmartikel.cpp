#include "libraries/frmartikel.h"

#include "common/messages.h"
#include "common/tablecalls.h"
#include "docview/cataloguegrid.h"
#include "shell/host.h"

namespace libraries {

using namespace common;
using docview::CatalogueColumn;

namespace {

// Header-click keys of the visible columns ("No.", "Judul", "Penulis", "Sumber"), from column 2.
constexpr const char* kArticleSortKeys[] = {"NO", "JUDULARTIKEL", "PENULISARTIKEL", "SUMBERARTIKEL"};

} // namespace

FrmArtikel::FrmArtikel(shell::MainWindowHost* host)
    : LibraryWindow(ArticleWindowConfig(), host)
{
}

FrmArtikel::~FrmArtikel() = default;

QList<CatalogueColumn> FrmArtikel::catalogueColumns() const
{
    return docview::WithCentredHeaders(
        {CatalogueColumn::given(QStringLiteral("RecNo."), 40)
             .aligned(Qt::AlignRight | Qt::AlignVCenter)
             .hiddenColumn(),
         CatalogueColumn::given(QStringLiteral("ID."), 40)
             .aligned(Qt::AlignHCenter | Qt::AlignVCenter)
             .hiddenColumn(),
         CatalogueColumn::given(QStringLiteral("No."), 30).aligned(Qt::AlignRight | Qt::AlignVCenter),
         CatalogueColumn::given(QStringLiteral("Judul"), 300),
         CatalogueColumn::given(QStringLiteral("Penulis"), 150),
         CatalogueColumn::given(QStringLiteral("Sumber"), 80)});
}

QList<docview::HeaderSortRule> FrmArtikel::headerSorts() const
{
    QList<docview::HeaderSortRule> rules;
    int column = 2;
    for (const char* key : kArticleSortKeys)
        rules.push_back(docview::HeaderSortOn(column++, QLatin1String(key)));
    return rules;
}

std::shared_ptr<docview::CatalogueRows> FrmArtikel::catalogueRows() const
{
    return m_catalogue;
}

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
