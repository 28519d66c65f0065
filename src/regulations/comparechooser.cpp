/*
 * Builds the comparison chooser's candidate lists and row texts on the shared table state. The
 * catalogue and search lists come from walk, which opens a temporary CodeBase relation with a
 * query, copies its record numbers and frees it. The history, related and status lists come from
 * BuildLinkList. ChooserRowReader looks up its field handles once and then positions DFRULE by
 * record number for each call, so every row or idOf call moves the main table's current record.
 */
#include "regulations/comparechooser.h"

#include "common/tablecalls.h"
#include "regulations/catalogue.h"
#include "regulations/regulationrecord.h"
#include "regulations/regulationtables.h"
#include "xbase/relation.h"

namespace regulations {

using namespace common;

namespace {

// Walks a temporary relation over `table` with `query` (no sort: table order) and frees it.
std::vector<std::int32_t> walk(ModDefinition& s, TableHandle table, const QString& query)
{
    std::vector<std::int32_t> records;
    // A missing table gives an empty list, and no relation is opened.
    if (!table)
        return records;
    RelationHandle r = relate4init(table);
    if (!r) {
        CodeBaseErrorPending(s.codeEngine);
        return records;
    }
    // `lastResult` keeps only the latest call's code. Records are copied only when relate4top
    // returns 0, so a failed or empty selection gives an empty list.
    s.lastResult = relate4querySet(r, query);
    s.lastResult = relate4top(r);
    if (s.lastResult == 0)
        for (std::uint32_t record : r->records())
            records.push_back(std::int32_t(record));
    // The relation is freed on every path that opened it, and the engine is then checked for
    // pending errors.
    s.lastResult = relate4freeVB(r, 0);
    CodeBaseErrorPending(s.codeEngine);
    return records;
}

} // namespace

ChooserList ListCatalogue(ModDefinition& s)
{
    return {walk(s, s.mainTable, FamilyFilter(s.documentFamily))};
}

ChooserList ListLinked(ModDefinition& s, ChooserSource source, std::int32_t regulationId)
{
    LinkListKind kind = LinkListKind::History;
    switch (source) {
    case ChooserSource::History:
        kind = LinkListKind::History;
        break;
    case ChooserSource::Related:
        kind = LinkListKind::Related;
        break;
    case ChooserSource::Status: {
        // A regulation without a status notice has no status list, whatever STATUSLIST holds.
        if (!s.mainTable || !GoToRegulation(s, regulationId))
            return {};
        if (f4long(d4field(s.mainTable, QStringLiteral("REGSTATUS"))) == 0) {
            CodeBaseErrorPending(s.codeEngine);
            return {};
        }
        kind = LinkListKind::Status;
        break;
    }
    // Catalogue and Search are not link lists and have their own functions, so they yield nothing
    // here.
    default:
        return {};
    }
    LinkListResult list = BuildLinkList(s, kind, regulationId);
    return {std::move(list.records)};
}

QString ChooserSearchCondition(const QString& documentFamily, const ChooserCriteria& c)
{
    // Zero criteria are left out, and " .AND. " goes only between terms. With no family term and
    // only a year given, the condition is just the TAHUN term.
    QString condition = FamilySearchTerm(documentFamily);
    const auto add = [&condition](const QString& term) {
        condition = condition.isEmpty() ? term : condition + QStringLiteral(" .AND. ") + term;
    };
    if (c.typeId != 0)
        add(QStringLiteral("IDJENIS=") + IntegerLiteral(c.typeId));
    if (c.year != 0)
        add(QStringLiteral("TAHUN=") + IntegerLiteral(c.year));
    if (c.number != 0)
        add(QStringLiteral("NOMOR=") + IntegerLiteral(c.number));
    return condition;
}

ChooserList ListSearch(ModDefinition& s, const ChooserCriteria& criteria)
{
    return {walk(s, s.mainTable, ChooserSearchCondition(s.documentFamily, criteria))};
}

std::vector<TypeChoice> ChooserTypes(ModDefinition& s)
{
    // "Semua Jenis" with ID 0 always comes first, even when LISTJENIS or its fields are missing,
    // so 0 stays the "all types" choice.
    std::vector<TypeChoice> types{{QStringLiteral("Semua Jenis"), 0}};
    if (!s.lookupTable)
        return types;
    FieldHandle id = d4field(s.lookupTable, QStringLiteral("IDJENIS"));
    FieldHandle desc = d4field(s.lookupTable, QStringLiteral("DESC"));
    CodeBaseErrorPending(s.codeEngine);
    if (!id || !desc)
        return types;
    for (std::int32_t record : walk(s, s.lookupTable, FamilyFilter(s.documentFamily))) {
        // A walked LISTJENIS record that cannot be reached is skipped; it does not end the list.
        if (GoToRecord(s.lookupTable, record) != 0)
            continue;
        types.push_back({TrimRight(ReadFieldText(desc)), f4long(id)});
    }
    CodeBaseErrorPending(s.codeEngine);
    return types;
}

QStringList ChooserYears(std::int32_t newestYear)
{
    QStringList years{QStringLiteral("-")};
    // Years start at 1983, so a newestYear below that leaves only "-".
    for (std::int32_t y = 1983; y <= newestYear; ++y)
        years << QString::number(y);
    return years;
}

ChooserRowReader::ChooserRowReader(const ModDefinition& state) : m_state(state)
{
    // Handles are looked up once; a missing table leaves its handles null.
    if (state.mainTable) {
        m_id = d4field(state.mainTable, QStringLiteral("ID"));
        m_number = d4field(state.mainTable, QStringLiteral("NOMORDOKUMEN"));
        m_date = d4field(state.mainTable, QStringLiteral("TGL"));
    }
    if (state.lookupTable)
        m_type = d4field(state.lookupTable, QStringLiteral("DESC"));
    CodeBaseErrorPending(state.codeEngine);
}

QStringList ChooserRowReader::row(std::int32_t record) const
{
    if (!m_state.mainTable || GoToRecord(m_state.mainTable, record) != 0) {
        CodeBaseErrorPending(m_state.codeEngine);
        return {};
    }
    // relate4doAll refreshes the related records, so m_type reads the type of the record just
    // positioned.
    if (m_state.mainRelation)
        relate4doAll(m_state.mainRelation);
    return {TrimRight(ReadFieldText(m_number)), FormatDate(ReadFieldText(m_date)),
            TrimRight(ReadFieldText(m_type))};
}

std::int32_t ChooserRowReader::idOf(std::int32_t record) const
{
    if (!m_state.mainTable || GoToRecord(m_state.mainTable, record) != 0) {
        CodeBaseErrorPending(m_state.codeEngine);
        return 0;
    }
    // 0 stands for "no regulation", the same value ReadChosenDocument rejects.
    return f4long(m_id);
}

ChosenDocument ReadChosenDocument(ModDefinition& s, std::int32_t regulationId)
{
    ChosenDocument chosen;
    // IDs at or below 0 are rejected before any table access.
    if (regulationId <= 0)
        return chosen;
    const RegulationFields fields(s.mainTable, s.lookupTable);
    CodeBaseErrorPending(s.codeEngine);
    const RegulationSnapshot r = ReadRegulation(s, fields, regulationId);
    if (!r.found)
        return chosen;
    chosen.found = true;
    chosen.id = r.id;
    chosen.body = r.body;
    chosen.bodyUnreadable = r.bodyUnreadable;
    chosen.title = SecondPaneTitle(r.title());
    return chosen;
}

QString FirstPaneTitle(const QString& baseTitle)
{
    return QStringLiteral("Peraturan 1 : ") + baseTitle;
}

QString SecondPaneTitle(const QString& title)
{
    // An empty title gives "Peraturan 2 : -".
    return QStringLiteral("Peraturan 2 : ") + (title.isEmpty() ? QStringLiteral("-") : title);
}

} // namespace regulations
