/*
 * Reads court decisions from DFDATACOURT, each with the category text of its related JENISCOURT
 * record, and fills the RowVector base. CourtTablesSpec() declares both tables and the join
 * between them. CourtRowReader resolves field handles once and reads one row per visited record,
 * caching category texts by lookup record number. generate() walks the relation, loadAll() walks
 * every record; both share one reader per fill and finish with kCourtOpening.
 */
#include "libraries/courtcatalogue.h"

#include "common/tablecalls.h"
#include "docview/cataloguefill.h"

#include <algorithm>

namespace libraries {

using namespace common;

docview::FeatureTableSet CourtTablesSpec()
{
    using docview::TableSlot;
    docview::FeatureTableSet spec;
    spec.tables = {{TableSlot::Main, docview::TableFolder::Database, "DFDATACOURT"},
                   {TableSlot::Lookup, docview::TableFolder::Database, "JENISCOURT"}};
    spec.optimised = {TableSlot::Main, TableSlot::Lookup};
    // The join relates JENISCOURT to the main table through IDJENISPAJAK and IDJNS_TG, so the
    // lookup table's current record is the row's category when read() runs.
    spec.joins = {{"JENISCOURT", QStringLiteral("IDJENISPAJAK"), QStringLiteral("IDJNS_TG")}};
    return spec;
}

QList<docview::RowColumn<CourtRow>> CourtColumns()
{
    using C = docview::RowColumn<CourtRow>;
    using docview::RibbonSort;
    QList<C> columns = docview::HiddenRecordColumns<CourtRow>();
    // Each column carries two sort names and a place among the ribbon's sort choices: number
    // first, year second, category third.
    columns << C::text(QStringLiteral("Nomor Putusan"), 140, &CourtRow::number)
                   .centredHeader()
                   .sortedBy(QStringLiteral("NOMORPUTUSAN"), QStringLiteral("NO"))
                   .inRibbon(RibbonSort::First, QStringLiteral("Nomor"))
            << C::number(QStringLiteral("Tahun"), 50, &CourtRow::year)
                   .aligned(Qt::AlignHCenter | Qt::AlignVCenter)
                   .centredHeader()
                   .sortedBy(QStringLiteral("TAHUNPAJAK"), QStringLiteral("THN"))
                   .inRibbon(RibbonSort::Second)
            << C::text(QStringLiteral("Kategori"), 110, &CourtRow::category)
                   .centredHeader()
                   .sortedBy(QStringLiteral("DESC"), QStringLiteral("KAT"))
                   .inRibbon(RibbonSort::Third);
    return columns;
}

CourtRowReader::CourtRowReader(const ModDefinition& s) : m_state(s)
{
    m_id = d4field(s.mainTable, QStringLiteral("ID"));
    m_number = d4field(s.mainTable, QStringLiteral("NOMORPUTUSAN"));
    m_year = d4field(s.mainTable, QStringLiteral("TAHUNPAJAK"));
    // DESC is a field of the lookup table, not of the main one.
    m_category = d4field(s.lookupTable, QStringLiteral("DESC"));
    // A missing field reads as empty; it is not an error to keep pending.
    CodeBaseErrorPending(s.codeEngine);
}

CourtRow CourtRowReader::read() const
{
    CourtRow r;
    r.record = d4recNoLow(m_state.mainTable);
    r.id = f4long(m_id);
    r.number = TrimTrailingBlanks(ReadFieldText(m_number));
    r.year = f4long(m_year);
    // The cache holds at most 256 entries, so the linear scan stays short; a hit returns without
    // reading the field.
    const std::int32_t categoryRecord = d4recNoLow(m_state.lookupTable);
    for (const auto& [record, text] : m_categories)
        if (record == categoryRecord) {
            r.category = text;
            return r;
        }
    // On a miss the text is read from the lookup record the relation currently stands on.
    r.category = TrimTrailingBlanks(ReadFieldText(m_category));
    // An unmatched category stands on the blank record after the last: read, never kept.
    if (categoryRecord >= 1 && categoryRecord <= d4recCountDo(m_state.lookupTable) &&
        m_categories.size() < 256)
        m_categories.emplace_back(categoryRecord, r.category);
    return r;
}

CourtCatalogue::CourtCatalogue() : RowVector(CourtColumns()) {}

void CourtCatalogue::generate(ModDefinition& s, const docview::ProgressFn& progress)
{
    // A fresh reader per fill means its category cache lasts only for this walk.
    const CourtRowReader reader(s);
    // WalkRelation hands back the rows directly, while WalkAll below returns them as an optional.
    setRows(docview::WalkRelation(s, s.recordCount, progress, [&reader](int) { return reader.read(); }),
            kCourtOpening);
}

void CourtCatalogue::loadAll(ModDefinition& s, const docview::ProgressFn& progress)
{
    // Set to a list holding one empty string, not to an empty list, before every record is loaded.
    s.highlightWords = QStringList{QString()};
    const CourtRowReader reader(s);
    // When the walk yields no vector, the catalogue is set empty with the same opening order.
    setRows(docview::WalkAll(s, {}, progress, [&reader](int) { return reader.read(); })
                .value_or(std::vector<CourtRow>{}),
            kCourtOpening);
}

} // namespace libraries
