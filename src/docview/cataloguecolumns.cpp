/*
 * Builds a catalogue's column declarations and turns them into what the grid and the sorts need:
 * header texts, widths, per-row cell texts, header-click sort rules, ribbon sort commands and
 * their pop-ups. CatalogueColumnReader resolves each field column's handle once in its constructor
 * and reuses those handles in row(). HeaderSorts, SortCommands and SortMenu each read the `sort`
 * that a column declares. HeaderToggle remembers the last tag of each column, so that successive
 * clicks on the same column flip between descending and ascending.
 */
#include "docview/cataloguecolumns.h"

#include "common/tablecalls.h"
#include "docview/commandids.h"

#include <algorithm>

namespace docview {

using namespace common;

CatalogueColumn CatalogueColumn::rowNumber(const QString& header, int width)
{
    CatalogueColumn c;
    c.header = header;
    c.width = width;
    c.source = Source::RowNumber;
    return c;
}

CatalogueColumn CatalogueColumn::recordNumber(const QString& header, int width)
{
    // Starts from rowNumber so that only header, width and source differ from the defaults: table
    // Main, format Text, no formatter and no sort.
    CatalogueColumn c = rowNumber(header, width);
    c.source = Source::RecordNumber;
    return c;
}

CatalogueColumn CatalogueColumn::given(const QString& header, int width)
{
    CatalogueColumn c = rowNumber(header, width);
    c.source = Source::Given;
    return c;
}

CatalogueColumn CatalogueColumn::field(const QString& header, int width, TableSlot table,
                                       const QString& field, CellFormat format)
{
    // The source is left at its default, Field.
    CatalogueColumn c;
    c.header = header;
    c.width = width;
    c.table = table;
    c.fieldName = field;
    c.format = format;
    return c;
}

QStringList ColumnHeaders(const QList<CatalogueColumn>& columns)
{
    QStringList headers;
    for (const CatalogueColumn& c : columns)
        headers << c.header;
    return headers;
}

QList<int> ColumnWidths(const QList<CatalogueColumn>& columns)
{
    QList<int> widths;
    for (const CatalogueColumn& c : columns)
        widths << c.width;
    return widths;
}

QList<int> ColumnWidths(const QList<CatalogueColumn>& columns,
                        const std::function<int(const QString&)>& textWidth)
{
    QList<int> widths;
    for (const CatalogueColumn& c : columns)
        widths << (c.fitText.isEmpty() || !textWidth ? c.width
                                                     : std::max(c.width, textWidth(c.fitText) + 18));
    return widths;
}

CatalogueColumnReader::CatalogueColumnReader(const ModDefinition& state,
                                             const QList<CatalogueColumn>& columns, TableHandle cursor)
    : m_state(state), m_cursor(cursor), m_columns(columns)
{
    // m_fields gets one entry per column, in column order, so row() can index it by the column's
    // position; it is null for columns that read no field.
    for (const CatalogueColumn& c : columns) {
        FieldHandle f = nullptr;
        // `&&` binds tighter than `?:`. Main-table fields go through the cursor when one is given;
        // every other table comes from TableOf. If that yields no table, the handle stays null.
        if (c.source == CatalogueColumn::Source::Field)
            if (TableHandle t = cursor && c.table == TableSlot::Main ? cursor : TableOf(state, c.table))
                f = d4field(t, c.fieldName);
        m_fields.push_back(f);
        // Set when at least one column reads a field; row() uses it to decide whether to move any
        // table at all.
        m_readsTable = m_readsTable || c.source == CatalogueColumn::Source::Field;
    }
    // Clears any engine error left by a failed field lookup, so it is not reported later as
    // someone else's.
    CodeBaseErrorPending(state.codeEngine);
}

QStringList CatalogueColumnReader::row(int rowIndex, std::int32_t record) const
{
    // Columns of numbers alone (a window that formats them from rows of its own) leave the tables
    // where they stand: painting never moves the record a walk over them stands on.
    if (m_readsTable && m_cursor) {
        // Moves the cursor only when it is not already on the record. A failed move gives an empty
        // list rather than texts from the wrong record.
        if (d4recNoLow(m_cursor) != record && GoToRecord(m_cursor, record) != 0) {
            CodeBaseErrorPending(m_state.codeEngine);
            return {};
        }
    } else if (m_readsTable) {
        // Without a cursor, the shared main table is moved. The relation is then followed again so
        // that the joined tables stand on the rows matching the new record.
        if (!m_state.mainTable || GoToRecord(m_state.mainTable, record) != 0) {
            CodeBaseErrorPending(m_state.codeEngine);
            return {};
        }
        if (m_state.mainRelation)
            relate4doAll(m_state.mainRelation);
    }
    QStringList texts;
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        const CatalogueColumn& c = m_columns[i];
        switch (c.source) {
        case CatalogueColumn::Source::RowNumber:
        case CatalogueColumn::Source::RecordNumber: {
            const QString number =
                QString::number(c.source == CatalogueColumn::Source::RowNumber ? rowIndex + 1 : record);
            texts << (c.formatter ? c.formatter(number) : number);
            continue;
        }
        case CatalogueColumn::Source::Given:
            // An empty placeholder keeps the list's length equal to the column count; the rows
            // held in memory supply this text.
            texts << QString();
            continue;
        case CatalogueColumn::Source::Field:
            break;
        }
        const FieldHandle f = m_fields[std::size_t(i)];
        const QString stored = ReadFieldText(f);
        // A formatter replaces `format` entirely and receives the stored text untrimmed.
        if (c.formatter) {
            texts << c.formatter(stored);
            continue;
        }
        switch (c.format) {
        case CellFormat::Text:
            texts << TrimRight(stored);
            break;
        case CellFormat::Date:
            texts << FormatDate(stored);
            break;
        case CellFormat::Integer:
            // Reads the field's numeric value rather than its text; a null handle gives an empty
            // cell.
            texts << (f ? QString::number(f4long(f)) : QString());
            break;
        case CellFormat::AsStored:
            texts << stored;
            break;
        }
    }
    return texts;
}

QString CounterText(int row, std::int32_t count)
{
    // Row 2 of 120 gives "3 dari 120"; a negative row, meaning no selection, gives an empty
    // string.
    return row < 0 ? QString() : QStringLiteral("%1 dari %2").arg(row + 1).arg(count);
}

HeaderSortRule HeaderSortOn(int column, const QString& key)
{
    // HeaderSortOn(0, "TGL") gives {0, "TGL", "TGLDESC", "TGLASC"}.
    return {column, key, key + QStringLiteral("DESC"), key + QStringLiteral("ASC")};
}

std::optional<HeaderSort> ToggleHeaderSort(const QList<HeaderSortRule>& rules, int column, const QString& tag)
{
    for (const HeaderSortRule& r : rules) {
        if (r.column != column)
            continue;
        // Only the rule's descending tag leads to ascending. An empty tag, the ascending tag or
        // any other tag leads to descending, so the first click on a column always sorts
        // descending.
        if (tag == r.descTag)
            return HeaderSort{QStringLiteral("ASCEND(%1)").arg(r.expression), r.ascTag, false};
        return HeaderSort{QStringLiteral("DESCEND(%1)").arg(r.expression), r.descTag, true};
    }
    return std::nullopt;
}

std::optional<QString> SortForCommand(const QList<SortCommand>& commands, int id)
{
    // The first command with a matching id wins; an unknown id gives nothing.
    for (const SortCommand& c : commands)
        if (c.id == id)
            return c.expression;
    return std::nullopt;
}

namespace {

// The ids of a ribbon slot: its pop-up, its ascending and its descending command.
struct RibbonIds
{
    int popup, ascending, descending;
};

RibbonIds ribbonIds(RibbonSort slot)
{
    switch (slot) {
    case RibbonSort::First:
        return {cmd::SortColumnFirst, cmd::SortFirstAsc, cmd::SortFirstDesc};
    case RibbonSort::Second:
        return {cmd::SortColumnSecond, cmd::SortSecondAsc, cmd::SortSecondDesc};
    case RibbonSort::Third:
        return {cmd::SortColumnThird, cmd::SortThirdAsc, cmd::SortThirdDesc};
    case RibbonSort::None:
        break;
    }
    // RibbonSort::None maps to zero ids.
    return {0, 0, 0};
}

} // namespace

QList<HeaderSortRule> HeaderSorts(const QList<CatalogueColumn>& columns)
{
    QList<HeaderSortRule> rules;
    for (int i = 0; i < columns.size(); ++i) {
        const std::optional<ColumnSort>& sort = columns[i].sort;
        // A column without a key gets no header rule, even when it is placed in the ribbon.
        if (!sort || sort->key.isEmpty())
            continue;
        // Key "LISTJENIS->DESC" with tag "NO" gives the tags "NODESC" and "NOASC"; with no tag
        // they would be "LISTJENIS->DESCDESC" and "LISTJENIS->DESCASC".
        const QString stem = sort->tag.isEmpty() ? sort->key : sort->tag;
        rules.push_back({i, sort->key, stem + QStringLiteral("DESC"), stem + QStringLiteral("ASC")});
    }
    return rules;
}

QList<SortCommand> SortCommands(const QList<CatalogueColumn>& columns)
{
    QList<SortCommand> commands;
    // The outer loop runs over the slots, so commands come out ordered First, Second, Third
    // whatever the order of the columns.
    for (RibbonSort slot : {RibbonSort::First, RibbonSort::Second, RibbonSort::Third})
        for (const CatalogueColumn& c : columns) {
            if (!c.sort || c.sort->ribbon != slot || c.sort->key.isEmpty())
                continue;
            const RibbonIds ids = ribbonIds(slot);
            commands.push_back({ids.ascending, QStringLiteral("ASCEND(%1)").arg(c.sort->key)});
            commands.push_back({ids.descending, QStringLiteral("DESCEND(%1)").arg(c.sort->key)});
        }
    return commands;
}

std::vector<SortColumnSpec> SortMenu(const QList<CatalogueColumn>& columns)
{
    std::vector<SortColumnSpec> menu;
    for (const CatalogueColumn& c : columns) {
        if (!c.sort || c.sort->ribbon == RibbonSort::None)
            continue;
        const RibbonIds ids = ribbonIds(c.sort->ribbon);
        // Entries follow column order; an empty ribbon caption falls back to the column's header.
        menu.push_back({ids.popup, c.sort->ribbonCaption.isEmpty() ? c.header : c.sort->ribbonCaption,
                        ids.ascending, ids.descending});
    }
    return menu;
}

std::optional<HeaderSort> HeaderToggle::next(int column) const
{
    // A column with no remembered tag reads as "", which yields the descending sort.
    return ToggleHeaderSort(m_rules, column, m_tags.value(column));
}

std::optional<HeaderSort> HeaderToggle::click(int column)
{
    std::optional<HeaderSort> sort = next(column);
    // A tag is stored only when the column has a rule, so clicks on other columns leave m_tags
    // unchanged.
    if (sort)
        keep(column, *sort);
    return sort;
}

} // namespace docview
