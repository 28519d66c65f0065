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
// A CatalogueColumnReader reads one row's texts: it goes to the row's record, follows the relation
// to the joined tables and formats each cell. Widget-free.
#include "common/state.h"
#include "docview/featuretables.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace docview {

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
};

QStringList ColumnHeaders(const QList<CatalogueColumn>& columns);
// The same columns, every header centred.
QList<CatalogueColumn> WithCentredHeaders(QList<CatalogueColumn> columns);
QList<int> ColumnWidths(const QList<CatalogueColumn>& columns);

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

} // namespace docview
