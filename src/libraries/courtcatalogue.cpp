#include "libraries/courtcatalogue.h"

#include "common/tablecalls.h"
#include "docview/commandids.h"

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
    spec.joins = {{"JENISCOURT", QStringLiteral("IDJENISPAJAK"), QStringLiteral("IDJNS_TG")}};
    return spec;
}

QList<docview::SortCommand> CourtSortCommands()
{
    return {{docview::cmd::SortFirstAsc, QStringLiteral("ASCEND(NOMORPUTUSAN)")},
            {docview::cmd::SortFirstDesc, QStringLiteral("DESCEND(NOMORPUTUSAN)")},
            {docview::cmd::SortSecondAsc, QStringLiteral("ASCEND(TAHUNPAJAK)")},
            {docview::cmd::SortSecondDesc, QStringLiteral("DESCEND(TAHUNPAJAK)")},
            {docview::cmd::SortThirdAsc, QStringLiteral("ASCEND(DESC)")},
            {docview::cmd::SortThirdDesc, QStringLiteral("DESCEND(DESC)")}};
}

CourtRowReader::CourtRowReader(const ModDefinition& s) : m_state(s)
{
    m_id = d4field(s.mainTable, QStringLiteral("ID"));
    m_number = d4field(s.mainTable, QStringLiteral("NOMORPUTUSAN"));
    m_year = d4field(s.mainTable, QStringLiteral("TAHUNPAJAK"));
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
    const std::int32_t categoryRecord = d4recNoLow(m_state.lookupTable);
    for (const auto& [record, text] : m_categories)
        if (record == categoryRecord) {
            r.category = text;
            return r;
        }
    r.category = TrimTrailingBlanks(ReadFieldText(m_category));
    // An unmatched category stands on the blank record after the last: read, never kept.
    if (categoryRecord >= 1 && categoryRecord <= d4recCountDo(m_state.lookupTable) &&
        m_categories.size() < 256)
        m_categories.emplace_back(categoryRecord, r.category);
    return r;
}

CourtCatalogue::CourtCatalogue()
    : RowVector({docview::TextOrder("NOMORPUTUSAN", &CourtRow::number),
                 docview::NumberOrder("TAHUNPAJAK", &CourtRow::year),
                 docview::TextOrder("DESC", &CourtRow::category)},
                docview::EqualRows::FillOrder,
                [](const CourtRow& r, int) {
                    return QStringList{QString::number(r.record), QString::number(r.id), r.number,
                                       QString::number(r.year), r.category};
                })
{
}

void CourtCatalogue::generate(ModDefinition& s, const ProgressFn& progress)
{
    std::vector<CourtRow> rows;
    rows.reserve(std::size_t(std::max(0, s.recordCount)));
    const CourtRowReader reader(s);
    ProgressReporter percent(progress, s.recordCount);
    while (s.lastResult == 0) {
        YieldInWalk(s, s.mainRelation);
        rows.push_back(reader.read());
        percent.step(std::int64_t(rows.size()));
        s.lastResult = relate4skip(s.mainRelation, 1);
    }
    CodeBaseErrorPending(s.codeEngine);
    setRows(std::move(rows));
}

void CourtCatalogue::loadAll(ModDefinition& s, const ProgressFn& progress)
{
    s.highlightWords = QStringList{QString()};
    s.lastResult = relate4querySet(s.mainRelation, QString());
    s.recordCount = std::max(0, relate4count(s.mainRelation));
    if (s.recordCount > 0) {
        s.lastResult = relate4top(s.mainRelation);
        generate(s, progress);
    } else {
        clear();
        CodeBaseErrorPending(s.codeEngine);
    }
}

void CourtCatalogue::setRows(std::vector<CourtRow> rows)
{
    RowVector::setRows(std::move(rows));
    sortBy(QStringLiteral("TAHUNPAJAK"), true);
}

} // namespace libraries
