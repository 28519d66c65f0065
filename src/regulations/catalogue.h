#pragma once
// The regulation catalogue's list rules: sort orders (ribbon commands and header clicks), the
// re-sort that keeps a search result's hits, the reload of the whole family, and the row texts the
// grid draws. Widget-free: everything works on the program-wide state.
#include "common/state.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace regulations {

// Catalogue columns.
enum CatalogueColumn
{
    ColumnNo = 0,
    ColumnNumber = 1, // "Nomor Dokumen": shows NOMORDOKUMEN, sorts by NOMOR
    ColumnDate = 2,
    ColumnType = 3,
    ColumnSubject = 4
};
QStringList CatalogueHeaders();
QList<int> CatalogueColumnWidths();

// The sort of a ribbon command 1015-1020 ("ASCEND(TGL)" ... "DESCEND(LISTJENIS->DESC)"), or
// nothing for another id.
std::optional<QString> SortForCommand(int commandId);

// A header click on a column whose last header sort is `tag` ("" at first): the sort to apply and
// the tag to keep after it. The first click sorts descending, the next ascending, and so on.
// Nothing for the columns that do not sort ("No.", "Perihal").
struct HeaderSort
{
    QString expression;
    QString newTag;
};
std::optional<HeaderSort> ToggleColumnSort(int column, const QString& tag);

// Sets the sort on `mainRelation` and rebuilds `recordList` in that order: the whole family when
// no result is listed, otherwise exactly the current hits (each once, those outside the family
// dropped), with the family filter as the relation's query afterwards. The relation's sort is
// cleared again. Returns the new `recordCount`.
std::int32_t ApplySort(vestara::ModDefinition& state, const QString& sortExpression);

// Lists the whole family again newest first and forgets the search state (`highlightWords`,
// `lastSearchCriteria`, `searchResultActive`, `resultListed`); `keywordHistory` stays.
std::int32_t ReloadDatabase(vestara::ModDefinition& state);

// The texts of one catalogue row for the grid: "No." (row + 1), NOMORDOKUMEN, TGL as
// "DD/MM/CCYY", LISTJENIS DESC and PERIHALSHOW, right-trimmed. Goes to the record and follows the
// relation; an unreadable record gives an empty list.
class CatalogueReader
{
public:
    explicit CatalogueReader(const vestara::ModDefinition& state);
    QStringList row(int rowIndex, std::int32_t record) const;

private:
    const vestara::ModDefinition& m_state;
    vestara::FieldHandle m_number = nullptr;
    vestara::FieldHandle m_date = nullptr;
    vestara::FieldHandle m_subject = nullptr;
    vestara::FieldHandle m_type = nullptr;
};

// Right-trims the way the tables' texts are read.
QString TrimRight(const QString& text);

} // namespace regulations
