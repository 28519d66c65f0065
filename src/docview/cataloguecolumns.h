#pragma once
// What a catalogue shows, declared rather than coded: its columns (header, width, alignment and
// where each cell comes from: the row's position, or a field of one of the feature's tables with
// a format), the sorts a header click toggles and the sorts of the ribbon's commands.
//
//   const QList<docview::CatalogueColumn> columns{
//       docview::CatalogueColumn::rowNumber("No.", 30),
//       docview::CatalogueColumn::field("Negara", 170, docview::TableSlot::Lookup, "NEGARA"),
//       docview::CatalogueColumn::field("Tanggal", 75, docview::TableSlot::Main, "TGL",
//                                        docview::CellFormat::Date)};
//
// A column that sorts says so where it is declared, and every sort of the catalogue comes from
// there: the header click's rule (HeaderSorts), the ribbon's commands (SortCommands) and their
// pop-ups under "Urut Berdasarkan" (SortMenu):
//
//   CatalogueColumn::field("Tanggal", 75, TableSlot::Main, "TGL", CellFormat::Date)
//       .sortedBy("TGL").inRibbon(RibbonSort::First)
//
// A CatalogueColumnReader reads one row's texts: it goes to the row's record, follows the relation
// to the joined tables and formats each cell. Widget-free.
#include "common/state.h"
#include "docview/commandtexts.h"
#include "docview/featuretables.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace docview {

// The ribbon's sort of a column: its pop-up under "Urut Berdasarkan" and its two commands.
enum class RibbonSort
{
    None,
    First,  // 1055, ascending 1015, descending 1016
    Second, // 1056, 1017 and 1018
    Third   // 1057, 1019 and 1020
};

// How a column sorts: the key of the header click's sort and of the ribbon's, the tag the header
// leaves on the column, and the ribbon's place and caption.
struct ColumnSort
{
    QString key; // "TGL", "LISTJENIS->DESC": the sort expressions' key
    QString tag; // the tag's stem: "NO" tags the column "NODESC" / "NOASC"; empty: the key
    RibbonSort ribbon = RibbonSort::None;
    QString ribbonCaption; // the pop-up's caption ("Tanggal Awal"); empty: the column's header
};

enum class CellFormat
{
    Text,    // trailing blanks removed
    Date,    // "CCYYMMDD" as "DD/MM/CCYY" (blank for an empty date)
    Integer, // the number as a whole number
    AsStored // the field's text exactly as stored
};

struct CatalogueColumn
{
    enum class Source
    {
        RowNumber,    // the row's position counted from 1
        RecordNumber, // the row's record number
        Field,        // a field of one of the feature's tables
        Given         // the row source's own text (rows kept in memory)
    };

    QString header;
    int width = 100; // pixels at the designs' 8-point font; the grid widens it to fit its texts
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool hidden = false;
    Source source = Source::Field;
    TableSlot table = TableSlot::Main;
    QString fieldName;
    CellFormat format = CellFormat::Text;
    // When set, the cell is this function of the field's stored text (in place of `format`), or of
    // the number's text for the row and record numbers ("1." for "1").
    std::function<QString(const QString& stored)> formatter;
    Qt::Alignment headerAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    // A cell text the column shows whole at the font in use (the grid widens it): "99999".
    QString widestText;
    // The designs' widths were made for an 8-point font: the column is at least as wide as this
    // text at the window's font and 18 pixels ("999,9 MB"); empty: `width` as it stands.
    QString fitText;
    // The column's sort; none: a header click on it does nothing.
    std::optional<ColumnSort> sort;

    static CatalogueColumn rowNumber(const QString& header, int width);
    static CatalogueColumn recordNumber(const QString& header, int width);
    // A column of a catalogue whose rows give their own texts (a docview::RowVector).
    static CatalogueColumn given(const QString& header, int width);
    static CatalogueColumn field(const QString& header, int width, TableSlot table, const QString& field,
                                 CellFormat format = CellFormat::Text);
    CatalogueColumn& aligned(Qt::Alignment a)
    {
        alignment = a;
        return *this;
    }
    CatalogueColumn& centredHeader()
    {
        headerAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
        return *this;
    }
    CatalogueColumn& fitting(const QString& widest)
    {
        widestText = widest;
        return *this;
    }
    CatalogueColumn& hiddenColumn()
    {
        hidden = true;
        return *this;
    }
    CatalogueColumn& formattedBy(std::function<QString(const QString&)> f)
    {
        formatter = std::move(f);
        return *this;
    }
    CatalogueColumn& wideEnoughFor(const QString& text)
    {
        fitText = text;
        return *this;
    }
    // A header click sorts by `key` (first descending, then the other way each time), tagging the
    // column `tag` & "DESC" / "ASC" (`tag` empty: the key).
    CatalogueColumn& sortedBy(const QString& key, const QString& tag = {})
    {
        if (!sort)
            sort.emplace();
        sort->key = key;
        sort->tag = tag;
        return *this;
    }
    // The ribbon sorts by the column's key too, from the pop-up of `slot` captioned `caption`
    // (empty: the header); sortedBy() gives the key.
    CatalogueColumn& inRibbon(RibbonSort slot, const QString& caption = {})
    {
        if (!sort)
            sort.emplace();
        sort->ribbon = slot;
        sort->ribbonCaption = caption;
        return *this;
    }
};

QStringList ColumnHeaders(const QList<CatalogueColumn>& columns);
QList<int> ColumnWidths(const QList<CatalogueColumn>& columns);
// The widths with each column's fitText measured by `textWidth` (the window's font): at least the
// text's width and 18 pixels.
QList<int> ColumnWidths(const QList<CatalogueColumn>& columns,
                        const std::function<int(const QString&)>& textWidth);

// Reads catalogue rows from the program-wide state's tables (the field handles are taken once).
class CatalogueColumnReader
{
public:
    // With a `cursor` (a second handle on the main table) the main table's fields are read through
    // it and the relation is not followed: `mainTable` stays where a walk or a search left it.
    CatalogueColumnReader(const common::ModDefinition& state, const QList<CatalogueColumn>& columns,
                          common::TableHandle cursor = nullptr);
    // The texts of the row at `rowIndex` showing record `record`, by column. Goes to the record and
    // follows `mainRelation` (or goes to it on the cursor); a record that cannot be reached gives
    // an empty list. Columns that read no field (row and record numbers, formatted or not) touch
    // no table.
    QStringList row(int rowIndex, std::int32_t record) const;

private:
    const common::ModDefinition& m_state;
    common::TableHandle m_cursor = nullptr;
    QList<CatalogueColumn> m_columns;
    std::vector<common::FieldHandle> m_fields;
    bool m_readsTable = false;
};

// The catalogue bar's counter for the selected row (from 0) of `count` rows: "3 dari 120"; empty
// when no row is selected.
QString CounterText(int row, std::int32_t count);

// A column whose header click sorts the catalogue: the first click sorts descending on
// `expression`, the next ascending, and so on; the column keeps the tag of the last click.
struct HeaderSortRule
{
    int column = 0;
    QString expression; // "TGL", "LISTJENIS->DESC"
    QString descTag;    // "TGLDESC"
    QString ascTag;     // "TGLASC"
};

// The rule of a column sorted by `key` whose tags are `key` & "DESC" and `key` & "ASC".
HeaderSortRule HeaderSortOn(int column, const QString& key);

struct HeaderSort
{
    QString expression; // "DESCEND(TGL)"
    QString newTag;
    bool descending = true;
};

// The sort of a click on `column` whose tag is `tag` ("" at first): after a descending click it
// sorts ascending, after anything else descending. Nothing for a column without a rule.
std::optional<HeaderSort> ToggleHeaderSort(const QList<HeaderSortRule>& rules, int column,
                                           const QString& tag);

// A ribbon command that sorts the catalogue.
struct SortCommand
{
    int id = 0;
    QString expression; // "ASCEND(TGL)"
};
std::optional<QString> SortForCommand(const QList<SortCommand>& commands, int id);

// --- the sorts a catalogue's columns declare -------------------------------------------------------

// The header rules of the columns that sort: {column, key, stem & "DESC", stem & "ASC"}.
QList<HeaderSortRule> HeaderSorts(const QList<CatalogueColumn>& columns);
// The ribbon's sort commands, by slot: {ascending id, "ASCEND(key)"}, {descending id,
// "DESCEND(key)"}.
QList<SortCommand> SortCommands(const QList<CatalogueColumn>& columns);
// The pop-ups under "Urut Berdasarkan" (SortByCommand), in column order.
std::vector<SortColumnSpec> SortMenu(const QList<CatalogueColumn>& columns);

// The header-click sorts of one catalogue: its rules and the tag each column keeps.
//
//   HeaderToggle toggle(HeaderSorts(columns));
//   if (const auto sort = toggle.click(column)) sortBy(sort->expression);
class HeaderToggle
{
public:
    explicit HeaderToggle(QList<HeaderSortRule> rules = {}) : m_rules(std::move(rules)) {}
    const QList<HeaderSortRule>& rules() const { return m_rules; }

    // The sort a click on `column` gives (ToggleHeaderSort from the column's tag); the tag stays.
    std::optional<HeaderSort> next(int column) const;
    // The column keeps the tag of `sort` (once it ran).
    void keep(int column, const HeaderSort& sort) { m_tags[column] = sort.newTag; }
    // next() and keep() in one.
    std::optional<HeaderSort> click(int column);
    // The tag the last click left on `column` ("" before any).
    QString tag(int column) const { return m_tags.value(column); }

private:
    QList<HeaderSortRule> m_rules;
    QHash<int, QString> m_tags;
};

} // namespace docview
