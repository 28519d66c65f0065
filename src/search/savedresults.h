#pragma once
// Saved search results: the table SAVELIST in the settings folder (one row per saved result: its
// name, family, the summary of its criteria, when it was made and the IDs of its regulations),
// saving the listed result, and the history's browsing, reopening, deleting, backup and restore.
//
// Writes that replace user data go to a new table first: a backup becomes the chosen file only
// when complete and never overwrites a live table; a restore fills a new table of SAVELIST's own
// layout and index and replaces SAVELIST only when every row is in it, so a failure keeps the old
// list whole.
#include "common/errors.h"
#include "common/state.h"
#include "search/criteria.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace search {

// The eleven fields a saved result is made of (also what a table must have to be restored).
inline constexpr std::array<const char*, 11> kSavedResultFields = {
    "FILENAME", "JNSPERATURAN", "TOPIK",  "JENIS",          "TANGGAL", "TAHUN",
    "NOMOR",    "KEYWORD",      "METHOD", "WAKTUPEMBUATAN", "LIST"};
// Names typed for saved results and favourites take at most this many characters.
inline constexpr int kNameLimit = 165;

struct SavedResultRow
{
    QString fileName;
    std::int32_t family = 0; // 0 all, 1 tax, 2 customs, 3 other
    SearchSummary summary;   // topic, kind, dates, year ("-" for 0), number, keyword, method
    QString created;         // "CCYYMMDDhh:mm:ss"
    QString list;            // IDs joined by ","
};

// 0 for all regulations, 1 "DOKPAJAK", 2 "DOKBC", 3 "DOKTAMBAH".
int FamilyCode(const QString& documentFamily);
// The history's query: empty for all regulations, else "JNSPERATURAN=" + the code.
QString HistoryQuery(const QString& documentFamily);
// "dd/MM/yyyy hh:mm:ss" of a stored "CCYYMMDDhh:mm:ss"; "-" when empty.
QString FormatCreated(const QString& stored);
// The words to mark for a saved keyword and method: none for "-", the whole text for "Kalimat",
// else each word once.
QStringList HighlightWordsFor(const QString& keyword, const QString& method);
// A saved result's backup file name: "BSav-" + yyyyMMddHHmmss (the dialog adds ".dbf").
QString DefaultSavedBackupName(const QDateTime& now);
// The message telling that SAVELIST cannot be used, naming where it was looked for.
QString SaveListUnavailableText(const common::ModDefinition& state);

// --- saving the listed result ------------------------------------------------------------------
enum class SaveOutcome
{
    Saved,
    EmptyName,
    Duplicate,        // a row of any family has the name (letter case and trailing blanks aside)
    TableUnavailable, // SAVELIST cannot be opened or lacks a field
    AppendFailed,
    Failed
};

struct SaveResult
{
    SaveOutcome outcome = SaveOutcome::Saved;
    common::ErrorInfo error;
};

// Appends a SAVELIST row: the name as typed, the family of `documentFamily`, the summary, the
// creation time and the IDs of the regulations in `recordList` (in the list's order, each once).
// `progress` gets percent after each record (the walk yields to the event loop).
SaveResult SaveSearchResult(common::ModDefinition& state, const QString& name, const SearchSummary& summary,
                            const QDateTime& created, const std::function<void(int)>& progress = {});

// --- the history ---------------------------------------------------------------------------------
// Percent done after each row; returning false cuts the operation short (as a failure would).
using RowProgress = std::function<bool(int percent)>;

enum class CopyOutcome
{
    Done,
    Refused,        // a backup over a live table, or a restore from SAVELIST itself
    CreateFailed,   // the new table could not be made
    OpenFailed,     // restore: the chosen file is no table
    FormatMismatch, // restore: a field is missing
    SourceEmpty,    // restore: no rows
    CopyFailed      // a row could not be copied (or the copy was cut short): nothing replaced
};

struct CopyResult
{
    CopyOutcome outcome = CopyOutcome::Done;
    common::ErrorInfo error;
    int rows = 0;
};

// SAVELIST with the relation the history dialog browses: the rows of the open family (every row
// for all regulations) in "ASCEND(NOURUT)" order.
class SearchHistory
{
public:
    explicit SearchHistory(common::ModDefinition& state);
    ~SearchHistory();
    SearchHistory(const SearchHistory&) = delete;
    SearchHistory& operator=(const SearchHistory&) = delete;

    // Opens SAVELIST and goes to the first row; false when it cannot be opened or lacks a field.
    bool open();
    bool isOpen() const { return m_table != nullptr; }

    int count() const { return m_count; }
    int position() const { return m_position; } // 1-based; 0 when empty
    std::optional<SavedResultRow> current() const;
    void first();
    void previous(); // stays on the first row
    void next();     // stays on the last row
    void last();

    // The shown row's regulations in the open family, newest first (each listed ID once; IDs no
    // longer in DFRULE are left out), and the words to mark. Publishing is PublishSavedResult.
    struct Reopened
    {
        std::vector<std::int32_t> records;
        QStringList highlightWords;
        SearchSummary summary;
    };
    std::optional<Reopened> reopen(const std::function<void(int)>& progress = {});

    // Deletes the shown row and packs; the history goes back to its first row.
    common::ErrorInfo deleteCurrent();
    // Deletes the rows this history lists (the open family's; every row for all regulations).
    common::ErrorInfo clearListed();
    // Every row of every family into a new table of SAVELIST's fields at `file`.
    CopyResult backup(const QString& file, const RowProgress& progress = {});
    // Replaces every row by the rows of the table at `file` (checked for the eleven fields).
    CopyResult restore(const QString& file, const RowProgress& progress = {});

private:
    void requery();
    void close();
    bool reopenTable();

    common::ModDefinition& m_state;
    common::TableHandle m_table = nullptr;
    common::RelationHandle m_relation = nullptr;
    std::array<common::FieldHandle, kSavedResultFields.size()> m_fields{};
    common::FieldHandle m_nourut = nullptr;
    int m_count = 0;
    int m_position = 0;
};

// Lists a reopened saved result: `recordList`, `recordCount`, `highlightWords`, `resultListed`,
// and `lastSearchCriteria` := the saved result's own criteria (so a save from here stores them);
// the relation's query goes back to the family. `searchResultActive` stays as it was.
void PublishSavedResult(common::ModDefinition& state, SearchHistory::Reopened reopened);

} // namespace search
