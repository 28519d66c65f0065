/*
 * Stores and browses saved search results in the SAVELIST table in the settings folder.
 * SaveSearchResult appends one row holding the name, family code, criteria summary, year, creation
 * moment and a memo of comma-joined regulation IDs; it refuses a name already present.
 * SearchHistory keeps SAVELIST open with a relation limited to the current family and sorted by
 * NOURUT when that field exists. It tracks a 1-based position, with 0 meaning no row, and
 * navigation, delete, clear, backup and restore each end by calling requery() or first(). reopen()
 * turns a stored ID list back into records. Engine result codes go into the shared state's
 * lastResult.
 */
#include "search/savedresults.h"

#include "common/files.h"
#include "common/progress.h"
#include "common/tablecalls.h"
#include "common/tablefiles.h"
#include "common/yield.h"
#include "regulations/family.h"
#include "search/keywords.h"
#include "search/searchrun.h"
#include "xbase/table.h"

#include <QFileInfo>
#include <unordered_set>

namespace search {

using namespace common;

namespace {

// The enumerators index the Fields array, so their order follows kSavedResultFields.
enum Field
{
    FFileName,
    FFamily,
    FTopic,
    FKind,
    FDates,
    FYear,
    FNumber,
    FKeyword,
    FMethod,
    FCreated,
    FList
};

using Fields = std::array<FieldHandle, kSavedResultFields.size()>;

// The eleven fields; a missing one leaves a null handle and raises no engine error.
Fields fieldsOf(EngineHandle engine, TableHandle table)
{
    return OptionalFields(engine, table, kSavedResultFields);
}

QString saveListPath(const ModDefinition& s)
{
    // settingsFolder is joined without a separator, so it must already end with one.
    return s.settingsFolder + QStringLiteral("SAVELIST");
}

// Copies the eleven fields of the current source row into the new row (texts right-trimmed).
int copyRow(const Fields& from, const Fields& to)
{
    // worst starts at 0 and keeps the most negative code, so any failed assignment makes the
    // result negative; callers test for >= 0.
    int worst = 0;
    auto keep = [&worst](int rc) { worst = std::min(worst, rc); };
    for (Field f : {FFileName, FTopic, FKind, FDates, FNumber, FKeyword, FMethod})
        keep(AssignFieldText(to[f], TrimTrailingBlanks(ReadFieldText(from[f]))));
    for (Field f : {FFamily, FYear})
        keep(f4assignLong(to[f], f4long(from[f])));
    const QString created = ReadFieldDateTime(from[FCreated]);
    // A blank creation moment is left unassigned rather than written as an empty date-time.
    if (!created.trimmed().isEmpty())
        keep(f4assignDateTime(to[FCreated], created));
    keep(f4memoAssign(to[FList], ReadMemoText(from[FList])));
    return worst;
}

} // namespace

// Families other than these three give 0, which HistoryQuery turns into no filter, so every
// family's results are shown.
int FamilyCode(const QString& family)
{
    if (family == QLatin1String("DOKPAJAK"))
        return 1;
    if (family == QLatin1String("DOKBC"))
        return 2;
    if (family == QLatin1String("DOKTAMBAH"))
        return 3;
    return 0;
}

QString HistoryQuery(const QString& family)
{
    const int code = FamilyCode(family);
    // "DOKBC" gives "JNSPERATURAN=2".
    return code == 0 ? QString() : QStringLiteral("JNSPERATURAN=") + QString::number(code);
}

QString FormatCreated(const QString& stored)
{
    if (stored.trimmed().isEmpty())
        return QStringLiteral("-");
    // The stored moment is eight date digits followed by HH:mm:ss, as SaveSearchResult writes it.
    // The first eight characters go through FormatDate, and the time follows after a space.
    return (FormatDate(stored.left(8)) + QLatin1Char(' ') + stored.mid(8)).trimmed();
}

QStringList HighlightWordsFor(const QString& keyword, const QString& method)
{
    const QString k = keyword.trimmed();
    // Returns one empty string, not an empty list, when there is no keyword or it is "-".
    if (k.isEmpty() || k == QLatin1String("-"))
        return {QString()};
    // "Kalimat" highlights the whole phrase; any other method highlights each distinct word.
    if (method.trimmed() == QLatin1String("Kalimat"))
        return {k};
    return UniqueIds(k.split(QLatin1Char(' '), Qt::SkipEmptyParts));
}

QString DefaultSavedBackupName(const QDateTime& now)
{
    return QStringLiteral("BSav-") + now.toString(QStringLiteral("yyyyMMddHHmmss"));
}

QString SaveListUnavailableText(const ModDefinition& s)
{
    return QStringLiteral("Tabel Riwayat Pencarian (SAVELIST) tidak ditemukan atau tidak dapat dibuka di "
                          "folder pengaturan:\r\n") +
           s.settingsFolder;
}

// --- saving --------------------------------------------------------------------------------------

SaveResult SaveSearchResult(ModDefinition& s, const QString& name, const SearchSummary& summary,
                            const QDateTime& created, const std::function<void(int)>& progress)
{
    SaveResult result;
    if (name.trimmed().isEmpty()) {
        result.outcome = SaveOutcome::EmptyName;
        return result;
    }
    // After a successful open, every exit goes through finish(), which closes the table.
    TableHandle table = OpenTable(s.codeEngine, saveListPath(s));
    if (!table) {
        result.outcome = SaveOutcome::TableUnavailable;
        return result;
    }
    auto finish = [&](SaveOutcome outcome) {
        d4close(table);
        CodeBaseErrorPending(s.codeEngine);
        result.outcome = outcome;
        return result;
    };
    const Fields f = fieldsOf(s.codeEngine, table);
    if (!AllFound(f))
        return finish(SaveOutcome::TableUnavailable);
    // Without NOURUT, rows are not numbered and the history keeps the table's own order.
    FieldHandle nourut = OptionalField(s.codeEngine, table, "NOURUT");

    // A name is unique in the whole table, whatever its family and letter case.
    const QString key = TrimTrailingBlanks(name).toUpper();
    bool taken = false;
    // The setting returned by code4errFieldName is restored right after the FNAME_TG lookup, so
    // the change covers only that call.
    const int oldTagErrors = code4errFieldName(s.codeEngine, 0);
    TagHandle tag = d4tag(table, QStringLiteral("FNAME_TG"));
    code4errFieldName(s.codeEngine, oldTagErrors);
    CodeBaseErrorPending(s.codeEngine);
    std::int32_t lastNumber = 0;
    if (tag)
        taken = t4seekN(tag, key.leftJustified(180, QLatin1Char(' ')), 180, 0) == 0;
    // One pass serves both the fallback name check when the tag is missing and the highest NOURUT:
    // numbers 1, 2 and 5 give the new row 6.
    for (int rc = d4top(table); rc == 0; rc = d4skip(table, 1)) {
        // Compared trimmed and upper-cased like key, so "Laporan " and "LAPORAN" count as the same
        // name.
        if (!tag && TrimTrailingBlanks(ReadFieldText(f[FFileName])).toUpper() == key)
            taken = true;
        if (nourut)
            lastNumber = std::max(lastNumber, f4long(nourut));
    }
    CodeBaseErrorPending(s.codeEngine);
    if (taken)
        return finish(SaveOutcome::Duplicate);

    // The IDs of the listed regulations, in the list's order.
    FieldHandle id = s.regulationIdField ? s.regulationIdField : d4field(s.mainTable, QStringLiteral("ID"));
    QStringList ids;
    std::unordered_set<std::int32_t> seen;
    const std::int64_t total = std::int64_t(s.recordList.size());
    std::int64_t done = 0;
    for (std::int32_t record : s.recordList) {
        YieldToEventLoop();
        // A record listed twice is stored once, and a record that cannot be reached is skipped.
        // Progress still counts every entry, so it reaches 100 at the end.
        if (seen.insert(record).second && GoToRecord(s.mainTable, record) == 0)
            ids << QString::number(f4long(id));
        if (progress)
            progress(PercentOf(++done, total));
    }
    CodeBaseErrorPending(s.codeEngine);

    if (d4appendStart(table, 0) != 0)
        return finish(SaveOutcome::AppendFailed);
    // rc starts from the blank-row result and keeps the lowest code of all assignments; any
    // negative value stops the append.
    int rc = d4blank(table);
    auto keep = [&rc](int code) { rc = std::min(rc, code); };
    keep(AssignFieldText(f[FFileName], name));
    keep(f4assignLong(f[FFamily], FamilyCode(s.documentFamily)));
    keep(AssignFieldText(f[FTopic], summary.topic));
    keep(AssignFieldText(f[FKind], summary.kind));
    keep(AssignFieldText(f[FDates], summary.dates));
    // "-" means no year and is stored as 0, which current() turns back into "-".
    keep(f4assignLong(f[FYear], summary.year == QLatin1String("-") ? 0 : summary.year.toInt()));
    keep(AssignFieldText(f[FNumber], summary.number));
    keep(AssignFieldText(f[FKeyword], summary.keyword));
    keep(AssignFieldText(f[FMethod], summary.method));
    // Date digits run straight into HH:mm:ss, the shape FormatCreated splits after eight
    // characters.
    keep(f4assignDateTime(f[FCreated], created.toString(QStringLiteral("yyyyMMddHH:mm:ss"))));
    // ParseIdList reads this comma-joined list back in reopen().
    keep(f4memoAssign(f[FList], ids.join(QLatin1Char(','))));
    // Numbered in the order saved, so the history lists the oldest first.
    if (nourut)
        keep(f4assignLong(nourut, lastNumber + 1));
    if (rc < 0 || d4append(table) != 0) {
        // The engine error is taken before finish() closes the table.
        result.error = EngineError(s.codeEngine);
        return finish(SaveOutcome::AppendFailed);
    }
    return finish(SaveOutcome::Saved);
}

// --- the history -----------------------------------------------------------------------------------

SearchHistory::SearchHistory(ModDefinition& state) : m_state(state) {}

SearchHistory::~SearchHistory()
{
    close();
}

// The relation is freed before its table is closed, and all handles are cleared, so current() and
// the other methods see no table.
void SearchHistory::close()
{
    if (m_relation)
        relate4freeVB(m_relation, 0);
    m_relation = nullptr;
    if (m_table)
        d4close(m_table);
    m_table = nullptr;
    m_fields = {};
    m_nourut = nullptr;
    CodeBaseErrorPending(m_state.codeEngine);
}

// On any failure the table it opened is closed and the members keep their previous values; on
// success all handles are replaced. Used by open() and by restore's reopenLive.
bool SearchHistory::reopenTable()
{
    TableHandle table = OpenTable(m_state.codeEngine, saveListPath(m_state));
    if (!table)
        return false;
    const Fields f = fieldsOf(m_state.codeEngine, table);
    RelationHandle relation = AllFound(f) ? relate4init(table) : nullptr;
    if (!relation) {
        d4close(table);
        CodeBaseErrorPending(m_state.codeEngine);
        return false;
    }
    m_table = table;
    m_relation = relation;
    m_fields = f;
    m_nourut = OptionalField(m_state.codeEngine, table, "NOURUT");
    return true;
}

bool SearchHistory::open()
{
    close();
    if (!reopenTable())
        return false;
    requery();
    return true;
}

void SearchHistory::requery()
{
    m_state.lastResult = relate4querySet(m_relation, HistoryQuery(m_state.documentFamily));
    relate4sortSet(m_relation, m_nourut ? QStringLiteral("ASCEND(NOURUT)") : QString());
    relate4skipEnableVB(m_relation, 1);
    // A negative count from the engine is treated as no rows.
    m_count = std::max(0, relate4count(m_relation));
    first();
}

void SearchHistory::first()
{
    if (!m_relation || m_count == 0) {
        m_position = 0;
        return;
    }
    m_state.lastResult = relate4top(m_relation);
    m_position = 1;
}

void SearchHistory::last()
{
    if (!m_relation || m_count == 0) {
        m_position = 0;
        return;
    }
    m_state.lastResult = relate4bottom(m_relation);
    m_position = m_count;
}

void SearchHistory::previous()
{
    if (m_count == 0)
        return;
    // Skipping before the first row returns non-zero; the history then returns to the top with
    // position 1.
    m_state.lastResult = relate4skip(m_relation, -1);
    if (m_state.lastResult != 0)
        first();
    else
        --m_position;
}

void SearchHistory::next()
{
    if (m_count == 0)
        return;
    // Skipping past the end returns non-zero; the history then goes to the bottom with position
    // m_count.
    m_state.lastResult = relate4skip(m_relation, 1);
    if (m_state.lastResult != 0)
        last();
    else
        ++m_position;
}

std::optional<SavedResultRow> SearchHistory::current() const
{
    if (!m_table || m_position == 0)
        return std::nullopt;
    const Fields& f = m_fields;
    SavedResultRow row;
    row.fileName = TrimTrailingBlanks(ReadFieldText(f[FFileName]));
    row.family = f4long(f[FFamily]);
    row.summary.topic = TrimTrailingBlanks(ReadFieldText(f[FTopic]));
    row.summary.kind = TrimTrailingBlanks(ReadFieldText(f[FKind]));
    row.summary.dates = TrimTrailingBlanks(ReadFieldText(f[FDates]));
    const std::int32_t year = f4long(f[FYear]);
    row.summary.year = year == 0 ? QStringLiteral("-") : QString::number(year);
    row.summary.number = TrimTrailingBlanks(ReadFieldText(f[FNumber]));
    row.summary.keyword = TrimTrailingBlanks(ReadFieldText(f[FKeyword]));
    row.summary.method = TrimTrailingBlanks(ReadFieldText(f[FMethod]));
    row.created = ReadFieldDateTime(f[FCreated]);
    row.list = ReadMemoText(f[FList]);
    return row;
}

std::optional<SearchHistory::Reopened> SearchHistory::reopen(const std::function<void(int)>& progress)
{
    const auto row = current();
    if (!row)
        return std::nullopt;
    // Records come from the IDs in the memo, filtered by the current family, so IDs whose records
    // no longer pass the filter are dropped. Progress is reported only at 0 and 100.
    const std::vector<std::int32_t> ids = ParseIdList(QByteArrayView(row->list.toLatin1()));
    const std::unordered_set<std::int32_t> set(ids.begin(), ids.end());
    if (progress)
        progress(0);
    Reopened out;
    out.records = RecordsPassing(m_state, regulations::FamilyFilter(m_state.documentFamily), &set);
    out.highlightWords = HighlightWordsFor(row->summary.keyword, row->summary.method);
    out.summary = row->summary;
    if (progress)
        progress(100);
    return out;
}

ErrorInfo SearchHistory::deleteCurrent()
{
    if (!m_table || m_position == 0)
        return {};
    ErrorInfo error;
    // The || chain stops at the first failure: a failed delete skips pack and memo compression.
    if (d4delete(m_table) < 0 || d4pack(m_table) < 0 || d4memoCompress(m_table) < 0)
        error = EngineError(m_state.codeEngine);
    CodeBaseErrorPending(m_state.codeEngine);
    // requery() moves the history back to its first row.
    requery();
    return error;
}

ErrorInfo SearchHistory::clearListed()
{
    if (!m_table)
        return {};
    // Only the rows this history shows: a family window leaves the other families' results alone.
    std::vector<std::int32_t> records;
    // Record numbers are gathered first and deleted in a second pass, so no row is deleted while
    // the relation is being walked; the table is packed once at the end.
    for (m_state.lastResult = relate4top(m_relation); m_state.lastResult == 0;
         m_state.lastResult = relate4skip(m_relation, 1))
        records.push_back(d4recNoLow(m_table));
    ErrorInfo error;
    for (std::int32_t r : records) {
        YieldToEventLoop();
        if (GoToRecord(m_table, r) != 0 || d4delete(m_table) < 0) {
            error = EngineError(m_state.codeEngine);
            break;
        }
    }
    // A delete error is kept in preference to a later pack or compress error.
    if (d4pack(m_table) < 0 || d4memoCompress(m_table) < 0)
        if (!error)
            error = EngineError(m_state.codeEngine);
    CodeBaseErrorPending(m_state.codeEngine);
    requery();
    return error;
}

CopyResult SearchHistory::backup(const QString& file, const RowProgress& progress)
{
    CopyResult result;
    if (!m_table) {
        result.outcome = CopyOutcome::CreateFailed;
        return result;
    }
    const QString target = WithDbf(file);
    // Refuses a target that is a table the program has open.
    if (IsLiveTable(m_state, target)) {
        result.outcome = CopyOutcome::Refused;
        return result;
    }
    // The copy is made under a name of its own beside the target and takes the chosen name only
    // when complete.
    TableCopy how;
    how.fillInto = [&](TableHandle copy) -> std::function<bool(int)> {
        const Fields to = fieldsOf(m_state.codeEngine, copy);
        // The per-row copier holds its own copy of both field arrays, so it does not depend on
        // this lambda's locals.
        return [from = m_fields, to](int) { return copyRow(from, to) >= 0; };
    };
    how.progress = progress;
    const BackupResult backed = BackupTableRows(m_state.codeEngine, m_table, target, how, m_state.lastResult);
    result.rows = backed.rows;
    if (backed.end == BackupEnd::CreateFailed) {
        result.outcome = CopyOutcome::CreateFailed;
    } else if (backed.end != BackupEnd::Done) {
        result.outcome = CopyOutcome::CopyFailed;
        result.error = backed.error;
    }
    // Returns the history to its first row after the copy.
    first();
    return result;
}

CopyResult SearchHistory::restore(const QString& file, const RowProgress& progress)
{
    CopyResult result;
    if (!m_table) {
        result.outcome = CopyOutcome::OpenFailed;
        return result;
    }
    const QString live = m_table->path();
    // Refuses a source file that names SAVELIST itself.
    if (NamesTable(file, live)) {
        result.outcome = CopyOutcome::Refused;
        return result;
    }
    TableHandle source = OpenTable(m_state.codeEngine, file);
    if (!source) {
        result.outcome = CopyOutcome::OpenFailed;
        return result;
    }
    auto finish = [&](CopyOutcome outcome) {
        d4close(source);
        CodeBaseErrorPending(m_state.codeEngine);
        result.outcome = outcome;
        return result;
    };
    const Fields from = fieldsOf(m_state.codeEngine, source);
    if (!AllFound(from))
        return finish(CopyOutcome::FormatMismatch);
    // A source needs all eleven fields and at least one row before SAVELIST is touched.
    if (d4recCountDo(source) <= 0)
        return finish(CopyOutcome::SourceEmpty);

    // The new list goes into a table of SAVELIST's layout and index beside it, which replaces
    // SAVELIST only when complete; the rows are numbered in the order they come.
    TableRestore how;
    how.fillInto = [&](TableHandle fresh) -> std::function<bool(int)> {
        const Fields to = fieldsOf(m_state.codeEngine, fresh);
        FieldHandle nourut = OptionalField(m_state.codeEngine, fresh, "NOURUT");
        return [from, to, nourut](int row) {
            // NOURUT is renumbered from the row argument, not copied from the source.
            return copyRow(from, to) >= 0 && (!nourut || f4assignLong(nourut, row) >= 0);
        };
    };
    how.progress = progress;
    // These let RestoreTableRows close the history while SAVELIST is replaced and reopen it
    // afterwards.
    how.closeLive = [&] { close(); };
    how.reopenLive = [&] { return reopenTable(); };
    const RestoreResult restored = RestoreTableRows(m_state.codeEngine, m_table, source, how);
    m_state.lastResult = restored.lastResult;
    result.rows = restored.rows;
    result.error = restored.error;
    switch (restored.end) {
    case RestoreEnd::Done:
        break;
    case RestoreEnd::CreateFailed:
        result.outcome = CopyOutcome::CreateFailed;
        break;
    case RestoreEnd::ReopenFailed:
        result.outcome = CopyOutcome::CopyFailed;
        // A failed reopen is reported with the same SAVELIST-unavailable text the save dialog
        // uses.
        result.error = makeError(err::TableOpen, SaveListUnavailableText(m_state));
        break;
    default:
        result.outcome = CopyOutcome::CopyFailed;
        break;
    }
    finish(result.outcome);
    // requery() runs only if the table was reopened; otherwise the history stays closed.
    if (m_table)
        requery();
    return result;
}

void PublishSavedResult(ModDefinition& s, SearchHistory::Reopened reopened)
{
    // Replaces the current result list, its count and the highlight words with the reopened ones.
    s.recordList = std::move(reopened.records);
    s.recordCount = std::int32_t(s.recordList.size());
    s.highlightWords = reopened.highlightWords;
    SearchCriteria criteria;
    criteria.saved = reopened.summary;
    // The criteria hold only the saved summary and become the single entry in lastSearchCriteria;
    // ResetBaseQuery runs after the state is replaced.
    s.lastSearchCriteria = {std::make_shared<SearchCriteria>(criteria)};
    ResetBaseQuery(s);
}

} // namespace search
