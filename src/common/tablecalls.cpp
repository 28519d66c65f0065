/*
 * Wraps the xbase engine in the classic xBase call names and return codes. Each call turns a null
 * handle into kBadHandle or an empty value, and otherwise forwards to the engine, table, field,
 * tag or relation. A file-local registry owns every engine made by code4initVB and records the
 * engine of each top relation, so relate4freeVB can still reach that engine after the relation's
 * table has closed; code4initUndo clears both records. Settings tables in md().settingsFolder may
 * open without their index and get their tags rebuilt. EndEngine and YieldInWalk work on the
 * shared ModDefinition, and the literal helpers turn typed values into query text.
 */
#include "common/tablecalls.h"

#include "common/state.h"
#include "common/yield.h"

#include "xbase/codepage.h"
#include "xbase/expression.h"
#include "xbase/field.h"
#include "xbase/relation.h"
#include "xbase/table.h"
#include "xbase/tag.h"
#include "xbase/value.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace common {

namespace {

// The code a call returns when it is given a null handle, or an engine handle this registry does
// not hold.
constexpr int kBadHandle = xbase::rc::ErrorParameter;

// Engines started by code4initVB, and the engine of each relation (a relation whose table was
// closed can no longer tell its engine, yet must still be freed).
struct Registry
{
    // Owns the engines; the handles given out are raw pointers into these objects and stay valid
    // until code4initUndo erases the entry.
    std::vector<std::unique_ptr<xbase::Engine>> engines;
    // Only top relations are keys: relate4init inserts them, and relate4freeVB looks up the root
    // of whatever relation it is given.
    QHash<xbase::Relation*, xbase::Engine*> relationEngines;
};

// Created on first use and shared by every call in this file.
Registry& registry()
{
    static Registry r;
    return r;
}

// Saturates instead of wrapping when a 64-bit value narrows: 5,000,000,000 becomes 2,147,483,647,
// and -5,000,000,000 becomes -2,147,483,648.
std::int32_t clamp32(std::int64_t v)
{
    return std::int32_t(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

// Uses the table's own code page, so keys and expressions match the bytes the table stores.
QByteArray toTableBytes(const xbase::Table& table, const QString& text)
{
    return table.codec().encode(text);
}

// Follows parent links to the top relation; a null relation stays null.
xbase::Relation* rootOf(xbase::Relation* r)
{
    while (r && r->parent())
        r = r->parent();
    return r;
}

// Chooses the format for d4create. Any field of type T, I, B, Y, V or Q, or any nullable or binary
// field, gives true. A list that holds only C and N fields gives false.
bool needsVisualFoxPro(const FieldList& fields)
{
    for (const auto& f : fields) {
        switch (f.type) {
        case 'T':
        case 'I':
        case 'B':
        case 'Y':
        case 'V':
        case 'Q':
            return true;
        default:
            break;
        }
        if (f.nullable || f.binary)
            return true;
    }
    return false;
}

} // namespace

// --- engine --------------------------------------------------------------------------------------

EngineHandle code4initVB()
{
    auto engine = std::make_unique<xbase::Engine>();
    // The raw handle is taken before the unique_ptr moves into the registry, which then owns the
    // engine.
    EngineHandle handle = engine.get();
    registry().engines.push_back(std::move(engine));
    return handle;
}

int code4initUndo(EngineHandle engine)
{
    if (!engine)
        return kBadHandle;
    auto& list = registry().engines;
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.get() == engine; });
    // An engine already ended, or never made here, is refused rather than touched.
    if (it == list.end())
        return kBadHandle;
    // Forgets this engine's relations first. A later relate4freeVB on one of them then finds no
    // entry and returns kBadHandle, instead of calling into a destroyed engine.
    for (auto r = registry().relationEngines.begin(); r != registry().relationEngines.end();) {
        if (r.value() == engine)
            r = registry().relationEngines.erase(r);
        else
            ++r;
    }
    // Tables close while the engine still exists; the erase below destroys it.
    const int closed = engine->closeAll();
    list.erase(it);
    // Only a negative close result is passed on; any other result becomes 0.
    return closed < 0 ? closed : 0;
}

int code4close(EngineHandle engine)
{
    return engine ? engine->closeAll() : kBadHandle;
}

int code4errorCode(EngineHandle engine, int newCode)
{
    // A null engine reports 0, so CodeBaseErrorPending answers false for it.
    return engine ? engine->resetErrorCode(newCode) : 0;
}

QString code4errorText(EngineHandle engine)
{
    return engine ? engine->errorText() : QString();
}

ErrorInfo EngineError(EngineHandle engine)
{
    // The error is read here but not reset; the code stays with the engine.
    if (!engine || engine->errorCode() == 0)
        return {};
    QString text = engine->errorText();
    // When the engine recorded no message, the name of its result code stands in as the text.
    if (text.isEmpty())
        text = QString::fromLatin1(xbase::resultName(engine->errorCode()));
    return makeError(engine->errorCode(), text);
}

int code4errOpen(EngineHandle engine, int flag)
{
    return engine ? (engine->setReportOpenErrors(flag != 0) ? 1 : 0) : kBadHandle;
}

int code4safety(EngineHandle engine, int flag)
{
    return engine ? (engine->setSafety(flag != 0) ? 1 : 0) : kBadHandle;
}

int code4errFieldName(EngineHandle engine, int flag)
{
    return engine ? (engine->setReportFieldNameErrors(flag != 0) ? 1 : 0) : kBadHandle;
}

std::int64_t code4memStartMax(EngineHandle engine, std::int64_t bytes)
{
    // A null engine reports 0 as the previous limit.
    return engine ? engine->setMemoryLimit(bytes) : 0;
}

int code4optStart(EngineHandle engine)
{
    return engine ? engine->startOptimization() : kBadHandle;
}

int code4optSuspend(EngineHandle engine)
{
    return engine ? engine->suspendOptimization() : kBadHandle;
}

int d4optimizeVB(TableHandle table, int on)
{
    if (!table)
        return kBadHandle;
    // Only sets a flag on the table; the result is always 0 once the table is non-null.
    table->setReadOptimized(on != 0);
    return 0;
}

// --- tables --------------------------------------------------------------------------------------


namespace {

// The tables of the settings folder and the tags the program gives them.
struct SettingsTable
{
    const char* name;
    // A null tag also means the table's key is null.
    const char* tag; // null: the table has no tag
    // The index expression from which the tag is rebuilt.
    const char* key;
};
// DBSOURCE has no tag. Each of the others has exactly one tag, rebuilt from the name and key given
// here.
constexpr SettingsTable kSettingsTables[] = {{"DBSOURCE", nullptr, nullptr},
                                             {"SETTING", "FITUR_TG", "FITUR"},
                                             {"FAVORITE", "NKEY_TG", "UPPER(NODEKEY)"},
                                             {"SAVELIST", "FNAME_TG", "UPPER(FILENAME)"}};

const SettingsTable* settingsTableAt(const QString& path)
{
    const QString folder = md().settingsFolder;
    // With no settings folder set yet, no path counts as a settings table.
    if (folder.isEmpty())
        return nullptr;
    const QFileInfo info(path);
    // Only a .dbf suffix, in any case, is stripped: "SETTING.DBF" and "SETTING" both give
    // "SETTING", while "SETTING.bak" keeps its full name and matches no entry.
    const QString base =
        info.suffix().compare(QLatin1String("dbf"), Qt::CaseInsensitive) == 0 ? info.completeBaseName() : info.fileName();
    // Resolved paths are compared, so another spelling of the settings folder, or a link to it,
    // still matches.
    if (QFileInfo(info.absolutePath()).canonicalFilePath() != QFileInfo(folder).canonicalFilePath())
        return nullptr;
    for (const SettingsTable& t : kSettingsTables)
        if (base.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// A settings table opened without its structural index gets its tag back (or, having none, loses
// the header's claim of an index), rather than being worked on without it.
bool restoreSettingsTags(TableHandle table, const SettingsTable& kind)
{
    // The engine reported no missing index, so nothing needs rebuilding.
    if (table->missingIndex().isEmpty())
        return true;
    // DBSOURCE has no tag to rebuild, so the header's index flag is cleared instead; this succeeds
    // only when that call returns 0.
    if (!kind.tag)
        return table->dropIndexFlag() == 0;
    xbase::TagInfo info;
    info.name = QLatin1String(kind.tag);
    info.key = kind.key;
    // Success means the engine handed back the new tag.
    return table->createTag(info) != nullptr;
}

} // namespace

TableHandle d4open(EngineHandle engine, const QString& path)
{
    if (!engine)
        return nullptr;
    const SettingsTable* own = settingsTableAt(path);
    // Any other table opens the usual way and fails when its index is missing.
    if (!own)
        return engine->open(path);
    TableHandle table = engine->open(path, xbase::MissingIndex::Allow);
    // If the rebuild fails, the table is closed and null is returned, so a settings table is never
    // handed out without its tag.
    if (table && !restoreSettingsTags(table, *own)) {
        d4close(table);
        return nullptr;
    }
    return table;
}

TableHandle OpenTable(EngineHandle engine, const QString& path)
{
    if (!engine)
        return nullptr;
    TableHandle table = d4open(engine, path);
    // CodeBaseErrorPending also clears the engine's error. A table that opened while an error was
    // recorded is therefore still closed, and null is returned.
    if (CodeBaseErrorPending(engine) || !table) {
        if (table)
            d4close(table);
        return nullptr;
    }
    return table;
}

int d4close(TableHandle table)
{
    // Closes through the engine that owns the table.
    return table ? table->engine().close(table) : kBadHandle;
}

FieldList d4fieldInfo(TableHandle table)
{
    return table ? table->fieldInfo() : FieldList{};
}

TableHandle d4create(EngineHandle engine, const QString& path, const FieldList& fields)
{
    if (!engine)
        return nullptr;
    return engine->create(path, fields,
                          needsVisualFoxPro(fields) ? xbase::TableFormat::VisualFoxPro
                                                    : xbase::TableFormat::FoxPro2);
}

void u4freeDefault(FieldList& fields)
{
    fields.clear();
    // Releases the list's capacity as well as its elements.
    fields.shrink_to_fit();
}

std::int32_t d4recCountDo(TableHandle table)
{
    return table ? clamp32(table->recordCount()) : kBadHandle;
}

int d4top(TableHandle table)
{
    return table ? table->top() : kBadHandle;
}

int d4skip(TableHandle table, int count)
{
    return table ? table->skip(count) : kBadHandle;
}

std::int32_t d4recNoLow(TableHandle table)
{
    return table ? clamp32(table->recordNumber()) : kBadHandle;
}

int GoToRecord(TableHandle table, std::int32_t recordNumber)
{
    if (!table)
        return kBadHandle;
    // Record numbers of 0 or below never reach go(). The engine records ErrorRecordNumber with the
    // number and the table's alias, and the result of fail is returned; GoToRecord(t, 0) fails
    // without moving.
    if (recordNumber <= 0)
        return table->engine().fail(
            xbase::rc::ErrorRecordNumber,
            QStringLiteral("no record %1 in %2").arg(recordNumber).arg(table->alias()));
    // The value is positive here, so the unsigned conversion keeps it unchanged.
    return table->go(std::uint32_t(recordNumber));
}

int d4appendStart(TableHandle table, int useMemoEntries)
{
    Q_UNUSED(useMemoEntries); // memos never carry over to a new record here
    return table ? table->appendStart() : kBadHandle;
}

int d4blank(TableHandle table)
{
    return table ? table->blank() : kBadHandle;
}

int d4append(TableHandle table)
{
    return table ? table->append() : kBadHandle;
}

int d4delete(TableHandle table)
{
    return table ? table->deleteRecord() : kBadHandle;
}

int d4pack(TableHandle table)
{
    return table ? table->pack() : kBadHandle;
}

int d4memoCompress(TableHandle table)
{
    return table ? table->compressMemo() : kBadHandle;
}

// --- fields --------------------------------------------------------------------------------------

FieldHandle d4field(TableHandle table, const QString& name)
{
    if (!table)
        return nullptr;
    // The name is trimmed and turned into Latin-1 bytes for the index lookup.
    const QByteArray bytes = name.trimmed().toLatin1();
    int index = table->fieldIndex(bytes);
    // Only a miss on a name longer than 10 bytes gets a second try on its first 10.
    if (index < 0 && bytes.size() > 10)
        index = table->fieldIndex(bytes.left(10));
    if (index >= 0)
        return table->field(index);
    return table->field(QStringView(name)); // records the error while field-name errors are on
}

int f4int(FieldHandle field)
{
    // Same clamping as f4long, so out-of-range numbers saturate instead of wrapping.
    return field ? int(clamp32(field->toLong())) : 0;
}

std::int32_t f4long(FieldHandle field)
{
    return field ? clamp32(field->toLong()) : 0;
}

int f4assignLong(FieldHandle field, std::int32_t value)
{
    return field ? field->assignLong(value) : kBadHandle;
}

int f4assignDateTime(FieldHandle field, const QString& text)
{
    if (!field)
        return kBadHandle;
    const QByteArray bytes = text.toLatin1();
    // For a date field, the text is parsed and only the first part of the result is assigned as
    // the date. Other field kinds take the whole text as a date-time.
    if (field->type() == 'D') {
        const auto parsed = xbase::parseDateTimeText(bytes);
        if (!parsed)
            return field->assign(QByteArrayView(bytes)); // lets the field refuse it the usual way
        return field->assignDate(parsed->first);
    }
    return field->assignDateTime(QByteArrayView(bytes));
}

int f4memoAssign(FieldHandle field, const QString& text)
{
    return field ? field->assignMemo(QStringView(text)) : kBadHandle;
}

QString ReadFieldText(FieldHandle field)
{
    return field ? field->string() : QString();
}

QString ReadMemoText(FieldHandle field)
{
    return field ? field->memoText() : QString();
}

QByteArray ReadMemoBytes(FieldHandle field)
{
    return field ? field->memo() : QByteArray();
}

QByteArray ReadMemoBytes(FieldHandle field, bool& readable)
{
    // Set to true first, so a null field reads as readable with empty bytes; otherwise the field's
    // memo read may set it to false.
    readable = true;
    return field ? field->memo(&readable) : QByteArray();
}

QString ReadFieldDateTime(FieldHandle field)
{
    return field ? QString::fromLatin1(field->dateTimeText()) : QString();
}

QString ReadFieldName(FieldHandle field)
{
    return field ? field->name() : QString();
}

int AssignFieldText(FieldHandle field, const QString& text)
{
    return field ? field->assign(QStringView(text)) : kBadHandle;
}

int AssignFieldInteger(FieldHandle field, std::int32_t value)
{
    return field ? field->assignLong(value) : kBadHandle;
}

QString TrimRight(const QString& text)
{
    qsizetype n = text.size();
    // Counts back over trailing spaces and NULs: "AB" followed by a space, a NUL and a space gives
    // "AB". Leading blanks stay.
    while (n > 0 && (text.at(n - 1) == QLatin1Char(' ') || text.at(n - 1) == QChar(0)))
        --n;
    return text.left(n);
}

QString TrimTrailingBlanks(const QString& text)
{
    qsizetype n = text.size();
    // Stops at the first character that is not a space, so a trailing tab or NUL ends the trim.
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    return text.left(n);
}

QString TrimTrailingSpace(const QString& text)
{
    qsizetype n = text.size();
    // isSpace also covers tabs and line breaks: "AB\t\n " gives "AB".
    while (n > 0 && text.at(n - 1).isSpace())
        --n;
    return text.left(n);
}

QString FormatDate(const QString& ccyymmdd, const QString& picture)
{
    const QByteArray pic = picture.toLatin1();
    const auto jd = xbase::julianFromDtos(ccyymmdd.toLatin1());
    // When the text is not a date, Julian day 0 is formatted instead.
    return QString::fromLatin1(xbase::formatDate(jd ? *jd : 0, pic));
}

QString CopyCString(const char* text)
{
    if (!text)
        return {};
    qsizetype n = 0;
    // Reads at most 256 bytes even when no NUL comes first, then decodes them as Windows-1252.
    while (n < 256 && text[n] != '\0')
        ++n;
    return xbase::Codec::windows1252()->decode(QByteArrayView(text, n));
}

// --- tags and seeks ------------------------------------------------------------------------------

TagHandle d4tag(TableHandle table, const QString& name)
{
    if (!table)
        return nullptr;
    xbase::Tag* tag = table->tag(QStringView(name));
    // A compound index holds tag names of at most 10 characters; a longer name asked for (such as
    // "IDNEGARA_TG") is the tag that bears its first 10, as with field names.
    if (!tag && name.trimmed().size() > 10)
        tag = table->tag(QStringView(name.trimmed()).left(10));
    // The engine records ErrorTagName only after both lookups miss; null is then returned.
    if (!tag)
        table->engine().fail(xbase::rc::ErrorTagName,
                             QStringLiteral("no tag %1 in %2").arg(name, table->alias()));
    return tag;
}

int d4tagSelect(TableHandle table, TagHandle tag)
{
    if (!table)
        return kBadHandle;
    // A null tag selects record order; for any non-null table the result is 0.
    table->selectTag(tag);
    return 0;
}

int d4seek(TableHandle table, const QString& key)
{
    return table ? table->seek(QStringView(key)) : kBadHandle;
}

int d4seekDouble(TableHandle table, double key)
{
    return table ? table->seekNumber(key) : kBadHandle;
}

int t4seekN(TagHandle tag, const QString& key, int length, int doPosition)
{
    // A negative length is refused like a null tag.
    if (!tag || length < 0)
        return kBadHandle;
    xbase::Table& table = tag->table();
    QByteArray bytes = toTableBytes(table, key);
    // The key bytes are cut or blank-padded to exactly `length`: key "AB" with length 4 seeks "AB
    // ", and "ABCDEF" with length 4 seeks "ABCD".
    if (bytes.size() > length)
        bytes.truncate(length);
    else if (bytes.size() < length)
        bytes.append(QByteArray(length - bytes.size(), ' '));
    // The table itself moves only when this is asked for and this tag is the selected one;
    // otherwise only the tag's own cursor moves.
    if (doPosition != 0 && table.selectedTag() == tag)
        return table.seek(QByteArrayView(bytes));
    return tag->seek(QByteArrayView(bytes));
}

// --- relations -----------------------------------------------------------------------------------

RelationHandle relate4init(TableHandle master)
{
    if (!master)
        return nullptr;
    xbase::Engine& engine = master->engine();
    xbase::Relation* r = engine.createRelation(*master);
    // The new relation is registered with its engine, so relate4freeVB and code4initUndo can find
    // it later.
    if (r)
        registry().relationEngines.insert(r, &engine);
    return r;
}

RelationHandle relate4createSlave(RelationHandle master, TableHandle slave, const QString& masterExpression,
                                  TagHandle slaveTag)
{
    // A relation that is no longer valid gets no new slave.
    if (!master || !slave || !master->valid())
        return nullptr;
    // The master expression is encoded with the master table's code page.
    return master->createSlave(*slave, toTableBytes(master->table(), masterExpression), slaveTag);
}

int relate4querySet(RelationHandle relation, const QString& expression)
{
    if (!relation || !relation->valid())
        return kBadHandle;
    // The expression is encoded with the code page of this relation's table.
    return relation->setQuery(toTableBytes(relation->table(), expression));
}

int relate4sortSet(RelationHandle relation, const QString& expression)
{
    if (!relation || !relation->valid())
        return kBadHandle;
    return relation->setSort(toTableBytes(relation->table(), expression));
}

int relate4skipEnableVB(RelationHandle relation, int on)
{
    if (!relation)
        return kBadHandle;
    // Only sets a flag; the result is 0 for any non-null relation.
    relation->setSkipBackwards(on != 0);
    return 0;
}

int relate4top(RelationHandle relation)
{
    return relation ? relation->top() : kBadHandle;
}

int relate4bottom(RelationHandle relation)
{
    return relation ? relation->bottom() : kBadHandle;
}

int relate4skip(RelationHandle relation, int count)
{
    return relation ? relation->skip(count) : kBadHandle;
}

std::int32_t relate4count(RelationHandle relation)
{
    return relation ? clamp32(relation->count()) : kBadHandle;
}

int relate4doAll(RelationHandle relation)
{
    return relation ? relation->doAll() : kBadHandle;
}

void EndEngine(ModDefinition& s)
{
    if (!s.codeEngine)
        return;
    // The engine's close code goes into lastResult. Every handle the state keeps into this engine
    // is then nulled, so no window reaches objects the engine has freed.
    s.lastResult = code4initUndo(s.codeEngine);
    s.codeEngine = nullptr;
    s.mainTable = nullptr;
    s.lookupTable = nullptr;
    s.auxiliaryTable = nullptr;
    s.favoriteTable = nullptr;
    s.mainRelation = nullptr;
    s.favoriteRelation = nullptr;
    s.regulationIdField = nullptr;
}

bool YieldInWalk(ModDefinition& s, RelationHandle relation)
{
    const TableHandle table = s.mainTable;
    // The table and its record are noted before yielding, so the position can be restored
    // afterwards.
    const std::int32_t record = d4recNoLow(table);
    const bool ran = YieldToEventLoop();
    // A close meanwhile asked the walk to stop: its tables stay open until the walk has unwound.
    if (WorkStopRequested())
        return false;
    // No events ran, so nothing can have moved and the walk goes on as it is.
    if (!ran)
        return true;
    // The main relation or table was replaced during the events; the walk's own handles may be
    // gone, so it must stop.
    if (s.mainRelation != relation || s.mainTable != table)
        return false;
    // Nothing can be restored without both a table and a relation.
    if (!table || !relation)
        return true;
    // The record is restored only when it changed and was a real record. For example, a walk on
    // record 12 whose grid moved the table to 40 goes back to 12.
    if (d4recNoLow(table) != record && record > 0)
        GoToRecord(table, record);
    // Brings the joined tables back in line with the restored record.
    relate4doAll(relation);
    return true;
}

int relate4freeVB(RelationHandle relation, int closeTables)
{
    // Any slave is accepted, because the root is what was registered.
    xbase::Relation* top = rootOf(relation);
    if (!top)
        return kBadHandle;
    const auto it = registry().relationEngines.find(top);
    // A root with no entry, because it was already freed or its engine has ended, gives
    // kBadHandle.
    if (it == registry().relationEngines.end())
        return kBadHandle;
    xbase::Engine* engine = it.value();
    // The entry is removed before freeing, so a second call for the same relation fails instead of
    // freeing it twice.
    registry().relationEngines.erase(it);

    std::vector<xbase::Table*> tables;
    // The tables are gathered before freeRelation, since the tree cannot be walked afterwards. The
    // walk is depth-first, using a stack of pending relations.
    if (closeTables != 0 && top->valid()) {
        std::vector<xbase::Relation*> pending{top};
        while (!pending.empty()) {
            xbase::Relation* r = pending.back();
            pending.pop_back();
            tables.push_back(&r->table());
            for (const auto& s : r->slaves())
                pending.push_back(s.get());
        }
    }
    engine->freeRelation(top);
    int rc = 0;
    for (xbase::Table* t : tables)
        if (int c = engine->close(t); c < 0)
            rc = c;
    return rc;
}

// --- the program's engine --------------------------------------------------------------------------

bool CodeBaseErrorPending()
{
    return CodeBaseErrorPending(md().codeEngine);
}

bool CodeBaseErrorPending(EngineHandle engine)
{
    // code4errorCode swaps the code for 0, so a second ask after the same failure answers false.
    return code4errorCode(engine, 0) < 0;
}

// --- literals --------------------------------------------------------------------------------------

std::optional<QString> TextLiteral(const QString& text)
{
    const auto& codec = *xbase::Codec::windows1252();
    bool lossless = true;
    // The text is encoded only to learn whether any character would be lost in Windows-1252.
    codec.encode(text, &lossless);
    if (!lossless)
        return std::nullopt;
    // quoteText refuses a text it cannot quote; the quoted bytes are then decoded back into a
    // QString.
    const auto quoted = xbase::quoteText(QStringView(text), codec);
    if (!quoted)
        return std::nullopt;
    return codec.decode(*quoted);
}

QString IntegerLiteral(std::int64_t value)
{
    return QString::fromLatin1(xbase::integerLiteral(value));
}

std::optional<QString> DtosLiteral(const QDate& date)
{
    // An invalid QDate never reaches the Julian conversion.
    if (!date.isValid())
        return std::nullopt;
    const auto lit = xbase::dtosLiteral(xbase::julianFromQDate(date));
    if (!lit)
        return std::nullopt;
    return QString::fromLatin1(*lit);
}

QString IdListQuery(const QString& field, const QStringList& ids)
{
    const auto name = xbase::fieldNameLiteral(field.toLatin1());
    // When the field name cannot be made into a literal, the result is empty text, the same as
    // when no ID is valid.
    if (!name)
        return {};
    QStringList terms;
    for (const QString& item : ids) {
        bool ok = false;
        // Items are trimmed and read as 64-bit integers. For {"7 ", "abc", "9"}, the terms are
        // name=7 and name=9, joined by " .OR. "; a single valid item gives a single term with no
        // .OR.
        const qlonglong n = item.trimmed().toLongLong(&ok);
        if (ok)
            terms << QString::fromLatin1(*name) + QLatin1Char('=') + QString::number(n);
    }
    return terms.join(QStringLiteral(" .OR. "));
}

} // namespace common
