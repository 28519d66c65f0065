#pragma once
// The update history viewer's rules, without widgets: the local history "Update/UPDHIST" as a
// catalogue (newest package first, packages of one date by falling IDHISTORY), the grid's header
// sorts, and the "What's New" document of the program folder.
#include "common/errors.h"
#include "common/state.h"
#include "docview/cataloguerows.h"
#include "docview/featuretables.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstdint>
#include <vector>

namespace libraries {

// The history table of the database folder, opened as `mainTable` with its relation; the engine's
// memory optimisation stays off whatever the settings say.
docview::FeatureTableSet UpdateHistoryTablesSpec();

// The catalogue's order: newest date first, and among packages of one date the larger IDHISTORY.
inline constexpr char kUpdateHistorySort[] = "DESCEND(TGL) + DESCEND(IDHISTORY)";

struct UpdateHistoryRow
{
    std::int32_t record = 0; // the UPDHIST record
    int number = 0;          // "No.": 1, 2, 3 ... in the catalogue's first order
    QString name;            // NAMAFILE without trailing blanks
    QDate date;              // TGL; invalid for an empty or malformed date
    QString size;            // SIZE as stored, without trailing blanks
    std::int64_t bytes = -1; // REALSIZE when recorded (the size column sorts by it); -1 otherwise
};

// The catalogue's columns: the hidden "RecNo.", then "No.", "File Name", "Date" and "Size", each at
// least as wide as a usual entry at the window's font. A header click sorts the visible ones: "NO"
// by the number, "NAMAFILE" by the name (letter case ignored), "TGL" by the date (no date before
// every date, so not the catalogues' usual date order) and "SIZE" by the bytes when known, else by
// the size the text names.
QList<docview::RowColumn<UpdateHistoryRow>> UpdateHistoryColumns();

// The cell texts of a row, by column: record number, "1.", name, "DD/MM/CCYY" (blank for no date),
// size.
QStringList UpdateHistoryCells(const UpdateHistoryRow& row);

// The history in memory, through UpdateHistoryColumns(); equal keys keep their first order, and
// every row keeps its "No.".
class UpdateHistoryCatalogue : public docview::RowVector<UpdateHistoryRow>
{
public:
    UpdateHistoryCatalogue();

    // Every history record through `mainRelation` sorted by kUpdateHistorySort, in that order;
    // `recordCount` becomes their number. Reports the percent of the walk and yields to the event
    // loop now and then. Fails, naming the field, when the table lacks one of the fields the viewer
    // reads, or when the relation refuses the sort.
    common::ErrorInfo loadAll(common::ModDefinition& state, const docview::ProgressFn& progress = {});
};

// The bytes a size text stands for ("940 KB", "2,4 MB", "512 B", a bare number of bytes); -1 when
// the text is not a size.
std::int64_t SizeTextBytes(const QString& size);

// The update history viewer's own command, "What's New On CD".
inline constexpr int kWhatsNewCommand = 1639;

// "WhatsNew.rtf" in the program folder.
QString WhatsNewPath();

// The "What's New" document, read whole.
struct WhatsNewDocument
{
    enum class State
    {
        Read,
        Missing,   // no such file
        Unreadable // there, but it could not be read (`problem` says why)
    };
    State state = State::Missing;
    QByteArray rtf;
    QString problem;
};
WhatsNewDocument ReadWhatsNew();

// A short RTF page that says the notes of `packageName` could not be read and why; shown in place
// of notes stored in a damaged memo file.
QByteArray UnreadableNotesRtf(const QString& packageName);

} // namespace libraries
