/*
 * Describes the regulation catalogue's five columns through the docview column builder and reloads
 * the family. ReloadDatabase relists through docview::ReloadList and then clears the search state
 * held in the shared ModDefinition.
 */
#include "regulations/catalogue.h"

#include "docview/recordlists.h"
#include "regulations/regulationtables.h"

namespace regulations {

using namespace common;
using docview::CatalogueColumn;
using docview::CellFormat;
using docview::TableSlot;

QList<CatalogueColumn> CatalogueColumns()
{
    using docview::RibbonSort;
    // The order of this list must match the CatalogueColumnIndex values 0 to 4. Only the three
    // middle columns get sortedBy and inRibbon.
    return {CatalogueColumn::rowNumber(QStringLiteral("No."), 40),
            CatalogueColumn::field(QStringLiteral("Nomor Dokumen"), 120, TableSlot::Main,
                                   QStringLiteral("NOMORDOKUMEN"))
                .sortedBy(QStringLiteral("NOMOR"), QStringLiteral("NO"))
                .inRibbon(RibbonSort::Second, QStringLiteral("Nomor")),
            CatalogueColumn::field(QStringLiteral("Tanggal"), 75, TableSlot::Main, QStringLiteral("TGL"),
                                   CellFormat::Date)
                .sortedBy(QStringLiteral("TGL"))
                .inRibbon(RibbonSort::First),
            CatalogueColumn::field(QStringLiteral("Jenis"), 150, TableSlot::Lookup, QStringLiteral("DESC"))
                .sortedBy(QStringLiteral("LISTJENIS->DESC"), QStringLiteral("JENIS"))
                .inRibbon(RibbonSort::Third),
            CatalogueColumn::field(QStringLiteral("Perihal"), 750, TableSlot::Main,
                                   QStringLiteral("PERIHALSHOW"))};
}

std::int32_t ReloadDatabase(ModDefinition& s)
{
    // "DESCEND(TGL)" orders the relisted family by date, newest first.
    docview::ReloadList(s, FamilyFilter(s.documentFamily), QStringLiteral("DESCEND(TGL)"));
    // A list holding one empty string is the "nothing to highlight" form that HighlightSearchWords
    // checks for; an empty list is not used.
    s.highlightWords = QStringList{QString()};
    s.lastSearchCriteria.clear();
    s.searchResultActive = false;
    s.resultListed = false;
    return s.recordCount;
}

} // namespace regulations
