#include "regulations/catalogue.h"

#include "docview/recordlists.h"
#include "regulations/commandids.h"
#include "regulations/regulationtables.h"

namespace regulations {

using namespace common;
using docview::CatalogueColumn;
using docview::CellFormat;
using docview::TableSlot;

QList<CatalogueColumn> CatalogueColumns()
{
    return {CatalogueColumn::rowNumber(QStringLiteral("No."), 40),
            CatalogueColumn::field(QStringLiteral("Nomor Dokumen"), 120, TableSlot::Main,
                                   QStringLiteral("NOMORDOKUMEN")),
            CatalogueColumn::field(QStringLiteral("Tanggal"), 75, TableSlot::Main, QStringLiteral("TGL"),
                                   CellFormat::Date),
            CatalogueColumn::field(QStringLiteral("Jenis"), 150, TableSlot::Lookup, QStringLiteral("DESC")),
            CatalogueColumn::field(QStringLiteral("Perihal"), 750, TableSlot::Main,
                                   QStringLiteral("PERIHALSHOW"))};
}

QList<docview::HeaderSortRule> CatalogueHeaderSorts()
{
    return {{ColumnNumber, QStringLiteral("NOMOR"), QStringLiteral("NODESC"), QStringLiteral("NOASC")},
            {ColumnDate, QStringLiteral("TGL"), QStringLiteral("TGLDESC"), QStringLiteral("TGLASC")},
            {ColumnType, QStringLiteral("LISTJENIS->DESC"), QStringLiteral("JENISDESC"),
             QStringLiteral("JENISASC")}};
}

QList<docview::SortCommand> CatalogueSortCommands()
{
    return {{cmd::SortFirstAsc, QStringLiteral("ASCEND(TGL)")},
            {cmd::SortFirstDesc, QStringLiteral("DESCEND(TGL)")},
            {cmd::SortSecondAsc, QStringLiteral("ASCEND(NOMOR)")},
            {cmd::SortSecondDesc, QStringLiteral("DESCEND(NOMOR)")},
            {cmd::SortThirdAsc, QStringLiteral("ASCEND(LISTJENIS->DESC)")},
            {cmd::SortThirdDesc, QStringLiteral("DESCEND(LISTJENIS->DESC)")}};
}

std::int32_t ApplySort(ModDefinition& s, const QString& sortExpression)
{
    return docview::ResortKeepingHits(s, sortExpression, FamilyFilter(s.documentFamily));
}

std::int32_t ReloadDatabase(ModDefinition& s)
{
    docview::ReloadList(s, FamilyFilter(s.documentFamily), QStringLiteral("DESCEND(TGL)"));
    s.highlightWords = QStringList{QString()};
    s.lastSearchCriteria.clear();
    s.searchResultActive = false;
    s.resultListed = false;
    return s.recordCount;
}

} // namespace regulations
