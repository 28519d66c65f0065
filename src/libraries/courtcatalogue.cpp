#include "libraries/courtcatalogue.h"

#include "common/tablecalls.h"
#include "libraries/libraryconfig.h"

#include <algorithm>

namespace libraries {

using namespace vestara;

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

std::optional<CourtSort> CourtSortForCommand(int commandId)
{
    switch (commandId) {
    case cmd::SortFirstAsc:
        return CourtSort{CourtColumn::Number, false};
    case cmd::SortFirstDesc:
        return CourtSort{CourtColumn::Number, true};
    case cmd::SortSecondAsc:
        return CourtSort{CourtColumn::Year, false};
    case cmd::SortSecondDesc:
        return CourtSort{CourtColumn::Year, true};
    case cmd::SortThirdAsc:
        return CourtSort{CourtColumn::Category, false};
    case cmd::SortThirdDesc:
        return CourtSort{CourtColumn::Category, true};
    default:
        return std::nullopt;
    }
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

const CourtRow* CourtCatalogue::row(int index) const
{
    return index >= 0 && index < count() ? &m_rows[std::size_t(index)] : nullptr;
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
        m_rows.clear();
        CodeBaseErrorPending(s.codeEngine);
    }
}

void CourtCatalogue::setRows(std::vector<CourtRow> rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].order = int(i);
    m_rows = std::move(rows);
    sortBy(CourtSort{CourtColumn::Year, true});
}

void CourtCatalogue::sortBy(CourtSort sort)
{
    m_sort = sort;
    // Indices are sorted, then the rows moved once: cheaper than swapping rows around.
    std::vector<int> index(m_rows.size());
    for (std::size_t i = 0; i < index.size(); ++i)
        index[i] = int(i);
    auto compare = [sort, this](int ia, int ib) {
        const CourtRow& a = m_rows[std::size_t(ia)];
        const CourtRow& b = m_rows[std::size_t(ib)];
        int c = 0;
        switch (sort.column) {
        case CourtColumn::Number:
            c = QString::compare(a.number, b.number, Qt::CaseInsensitive);
            break;
        case CourtColumn::Year:
            c = a.year < b.year ? -1 : (a.year > b.year ? 1 : 0);
            break;
        case CourtColumn::Category:
            c = QString::compare(a.category, b.category, Qt::CaseInsensitive);
            break;
        }
        if (c != 0)
            return sort.descending ? c > 0 : c < 0;
        return a.order < b.order;
    };
    std::sort(index.begin(), index.end(), compare);
    std::vector<CourtRow> sorted;
    sorted.reserve(m_rows.size());
    for (int i : index)
        sorted.push_back(std::move(m_rows[std::size_t(i)]));
    m_rows = std::move(sorted);
}

QString CourtStatusText(const CourtRow& row)
{
    return StatusPaneText(CourtWindowConfig().statusPanes.front(), row.number);
}

} // namespace libraries
