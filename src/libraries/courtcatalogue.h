#pragma once
// The tax-court catalogue: DFDATACOURT (the decisions) with JENISCOURT (their categories) joined
// on IDJENISPAJAK through the tag IDJNS_TG, listed one row per decision and shown newest tax year
// first. The rows are read once per fill; sorting re-orders them in memory without reading the
// tables again.
#include "common/state.h"
#include "docview/cataloguerows.h"
#include "docview/featuretables.h"
#include "libraries/recordcolumns.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace libraries {

// How the court window opens its tables.
docview::FeatureTableSet CourtTablesSpec();

// One catalogue row: the hidden "RecNo." and "ID.", then "Nomor Putusan", "Tahun", "Kategori".
struct CourtRow : RecordRow
{
    QString number; // NOMORPUTUSAN without trailing blanks
    std::int32_t year = 0;
    QString category; // DESC of the joined category; empty when the category is unknown
};

// The catalogue's columns: the hidden "RecNo." and "ID.", then "Nomor Putusan", "Tahun" and
// "Kategori", every header centred. The three visible ones sort, by a header click (tags "NO",
// "THN", "KAT") and from the ribbon's "Nomor", "Tahun" and "Kategori" (1015-1020); "Nomor
// Putusan" and "Kategori" by their text, letter case ignored, "Tahun" by the year.
QList<docview::RowColumn<CourtRow>> CourtColumns();

// The order a fill and a search's hits are shown in: newest tax year first, one year in fill
// order.
inline const docview::SortExpression kCourtOpening{QStringLiteral("TAHUNPAJAK"), true};

// Reads the row of the record the relation stands on (the slave positioned with it).
class CourtRowReader
{
public:
    explicit CourtRowReader(const common::ModDefinition& state);
    CourtRow read() const;

private:
    // The category's text by JENISCOURT record: a catalogue meets the same few categories
    // thousands of times.
    mutable std::vector<std::pair<std::int32_t, QString>> m_categories;
    const common::ModDefinition& m_state;
    common::FieldHandle m_id = nullptr;
    common::FieldHandle m_number = nullptr;
    common::FieldHandle m_year = nullptr;
    common::FieldHandle m_category = nullptr;
};

// The decisions in memory, through CourtColumns(); equal keys keep their fill order.
class CourtCatalogue : public docview::RowVector<CourtRow>
{
public:
    CourtCatalogue();

    // Rows from the relation's current record (reached with relate4top, `lastResult` 0) to the
    // end, replacing the list, in the opening order. `recordCount` is the number of records the
    // walk meets (the percent's denominator); it and `highlightWords` stay as the caller set them.
    // Yields when the event loop's time slice has passed.
    void generate(common::ModDefinition& state, const docview::ProgressFn& progress = {});

    // Every decision again: `highlightWords` one empty word, the relation's query all records,
    // `recordCount` their number, and the rows newest first (none for an empty table).
    void loadAll(common::ModDefinition& state, const docview::ProgressFn& progress = {});
};

} // namespace libraries
