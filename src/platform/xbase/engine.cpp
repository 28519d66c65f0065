/*
 * Owns every open table and relation and keeps the last error, the reporting switches and the
 * read-optimisation plan. Each table is owned by `m_tables` and listed, in opening order, in
 * `m_tableList`, the list callers see; `adopt`, `close` and `closeAll` keep the two in step and
 * re-plan optimisation after each change. Errors go through `fail`, which stores code and text and
 * calls the handler. The open paths check `m_reportOpen` first, so a silent failed open sets
 * rc::NoOpen without calling the handler. `create` builds the header, writes staged files, swaps
 * them into place and then opens the result through `open`.
 */
#include "xbase/engine.h"

#include "xbase/filestore.h"
#include "xbase/journal.h"
#include "xbase/memo_p.h"
#include "xbase/relation.h"
#include "xbase/table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace xbase {

// Maps each rc code to a short English text; any code not listed gives "unknown".
const char* resultName(int code)
{
    switch (code) {
    case rc::Success:
        return "success";
    case rc::After:
        return "positioned after";
    case rc::Eof:
        return "end of file";
    case rc::Bof:
        return "beginning of file";
    case rc::NoOpen:
        return "not opened";
    case rc::NoCreate:
        return "not created";
    case rc::ErrorClose:
        return "close error";
    case rc::ErrorCreate:
        return "create error";
    case rc::ErrorOpen:
        return "open error";
    case rc::ErrorRead:
        return "read error";
    case rc::ErrorRemove:
        return "remove error";
    case rc::ErrorRename:
        return "rename error";
    case rc::ErrorWrite:
        return "write error";
    case rc::ErrorData:
        return "garbled table";
    case rc::ErrorFieldName:
        return "unknown field";
    case rc::ErrorFieldType:
        return "wrong field type";
    case rc::ErrorFieldWidth:
        return "value too wide";
    case rc::ErrorAppend:
        return "append error";
    case rc::ErrorMemo:
        return "memo error";
    case rc::ErrorIndex:
        return "index error";
    case rc::ErrorIndexMissing:
        return "structural index missing";
    case rc::ErrorTagName:
        return "unknown tag";
    case rc::ErrorUnique:
        return "duplicate key";
    case rc::ErrorTagExpression:
        return "tag expression error";
    case rc::ErrorExpression:
        return "malformed expression";
    case rc::ErrorExpressionType:
        return "expression type error";
    case rc::ErrorFunction:
        return "unknown function";
    case rc::ErrorExpressionField:
        return "unknown field in expression";
    case rc::ErrorRecordNumber:
        return "no such record";
    case rc::ErrorRelation:
        return "relation error";
    case rc::ErrorNoRecord:
        return "no current record";
    case rc::ErrorParameter:
        return "invalid argument";
    case rc::ErrorUnsupported:
        return "unsupported";
    default:
        return "unknown";
    }
}

// The stats block lives on the heap, so the pointer handed to every FileStore through
// `m_stats.get()` stays the same for the engine's whole life.
Engine::Engine() : m_stats(std::make_unique<EngineStats>()) {}

Engine::~Engine()
{
    // Relations are cleared first, so the `relationTableClosed` calls inside `closeAll` find no
    // relation left to tell.
    m_relations.clear();
    closeAll();
}

// The code and text are stored even when no handler is set, and before the handler runs, so
// `errorCode()` inside the handler already returns the new code. Returning `code` lets callers
// write `return fail(...)`.
int Engine::fail(int code, const QString& text)
{
    m_error = code;
    m_errorText = text;
    if (m_handler)
        m_handler(code, text);
    return code;
}

// With open reporting off, the failure is stored as rc::NoOpen and the handler is not called; with
// it on, it goes through `fail` as rc::ErrorOpen.
int Engine::failOpen(const QString& text)
{
    if (!m_reportOpen) {
        m_error = rc::NoOpen;
        m_errorText = text;
        return rc::NoOpen;
    }
    return fail(rc::ErrorOpen, text);
}

int Engine::resetErrorCode(int newValue)
{
    const int old = m_error;
    m_error = newValue;
    // Only a reset to 0 drops the text; setting any other code keeps the previous message.
    if (newValue == 0)
        m_errorText.clear();
    return old;
}

void Engine::setErrorHandler(std::function<void(int, const QString&)> handler)
{
    m_handler = std::move(handler);
}

bool Engine::setReportOpenErrors(bool on)
{
    // The swap puts the new value in the member and leaves the old one in `on`, which is returned;
    // the other setters follow the same pattern.
    std::swap(on, m_reportOpen);
    return on;
}

bool Engine::setSafety(bool on)
{
    std::swap(on, m_safety);
    return on;
}

bool Engine::setReportFieldNameErrors(bool on)
{
    std::swap(on, m_reportFieldName);
    return on;
}

bool Engine::setExact(bool on)
{
    std::swap(on, m_exact);
    return on;
}

QByteArray Engine::setDateFormat(const QByteArray& picture)
{
    QByteArray previous = m_dateFormat;
    m_dateFormat = picture;
    return previous;
}

int Engine::setEpoch(int year)
{
    std::swap(year, m_epoch);
    return year;
}

// The table goes into both lists, then the plan is redone so that the budget accounts for it.
Table* Engine::adopt(std::unique_ptr<Table> table)
{
    Table* raw = table.get();
    m_tables.push_back(std::move(table));
    m_tableList.push_back(raw);
    updateOptimization();
    return raw;
}

Table* Engine::open(const QString& path, MissingIndex missing, MissingMemo missingMemo)
{
    int code = 0;
    QString message;
    auto table = Table::openFiles(*this, path, missing, missingMemo, code, message);
    if (!table) {
        if (!m_reportOpen) {
            m_error = rc::NoOpen;
            m_errorText = message;
            return nullptr;
        }
        // A code from `openFiles` is kept only when negative; zero or a positive code is reported
        // as rc::ErrorOpen.
        fail(code < 0 ? code : rc::ErrorOpen, message);
        return nullptr;
    }
    return adopt(std::move(table));
}

Table* Engine::openMemory(const QString& alias, const QByteArray& dbf, const QByteArray& memo,
                          const QByteArray& index)
{
    int code = 0;
    QString message;
    // The alias is upper-cased. An empty memo or index array gives no store at all, not an empty
    // one.
    auto table = Table::openStores(*this, alias.toUpper(), FileStore::fromBytes(dbf, m_stats.get()),
                                   memo.isEmpty() ? nullptr : FileStore::fromBytes(memo, m_stats.get()),
                                   index.isEmpty() ? nullptr : FileStore::fromBytes(index, m_stats.get()),
                                   code, message);
    if (!table) {
        if (!m_reportOpen) {
            m_error = rc::NoOpen;
            m_errorText = message;
            return nullptr;
        }
        fail(code < 0 ? code : rc::ErrorOpen, message);
        return nullptr;
    }
    return adopt(std::move(table));
}

// The steps run in a fixed order: validate the layout, derive names, refuse existing files (with
// safety on) or a table already open at that path, write the staged files, then swap them in. Any
// failure after a staged file exists removes the staged files written so far.
Table* Engine::create(const QString& path, const std::vector<FieldInfo>& fields, TableFormat format)
{
    auto refuse = [&](int code, const QString& text) -> Table* {
        fail(code, text);
        return nullptr;
    };
    DbfHeader header;
    QString why;
    if (!layoutNewTable(fields, format, header, &why))
        return refuse(rc::ErrorCreate, QStringLiteral("cannot create %1: %2").arg(path, why));
    const QFileInfo given(path);
    const QString dir = given.path();
    const bool hasSuffix = !given.suffix().isEmpty();
    const QString base = hasSuffix ? given.completeBaseName() : given.fileName();
    const QString dbfName = hasSuffix ? given.fileName() : base + QStringLiteral(".dbf");
    // Upper case needs a suffix that has letters and no lower-case ones. "people.DBF" gives base
    // "people", upper true and companions "people.FPT" and "people.CDX". "people" gives
    // "people.dbf" with lower-case companions, and a suffix of "123" does not count as upper.
    const bool upper =
        hasSuffix && given.suffix() == given.suffix().toUpper() && given.suffix() != given.suffix().toLower();
    auto companion = [&](const char* ext) {
        const QString wanted =
            base + QLatin1Char('.') + (upper ? QString::fromLatin1(ext).toUpper() : QString::fromLatin1(ext));
        const QString existing = findFileNoCase(dir, wanted);
        // A file of that name in any case is reused, so an old "PEOPLE.fpt" becomes the target
        // instead of a second file beside it.
        return existing.isEmpty() ? QDir(dir).filePath(wanted) : existing;
    };
    if (const QString blocked = recoverTableFiles(QDir(dir).filePath(dbfName)); !blocked.isEmpty())
        return refuse(rc::ErrorCreate, blocked);
    QString dbfPath = findFileNoCase(dir, dbfName);
    if (dbfPath.isEmpty())
        dbfPath = QDir(dir).filePath(dbfName);
    const QString memoPath = header.memoKind == MemoKind::None
                                 ? QString()
                                 : companion(header.memoKind == MemoKind::Fpt ? "fpt" : "dbt");
    // The index path is only checked by the safety test below; `create` writes no index.
    const QString indexPath = companion("cdx");
    if (m_safety) {
        // With safety on, an existing index file also stops the create, even though `create` would
        // not write one.
        for (const QString& p : {dbfPath, memoPath, indexPath})
            if (!p.isEmpty() && QFileInfo::exists(p))
                return refuse(rc::ErrorCreate, QStringLiteral("%1 exists already").arg(p));
    }
    // This check runs whatever the safety switch. Paths are compared as QFileInfo, so two
    // spellings of the same file match.
    for (Table* t : m_tableList)
        if (QFileInfo(t->path()) == QFileInfo(dbfPath))
            return refuse(rc::ErrorCreate, QStringLiteral("%1 is open").arg(dbfPath));

    // Write the new files under staging names beside their targets, then put them in place
    // together; an index or memo file left from an earlier table of that name goes with them.
    const QString stage = stagingBase(dbfPath);
    // The staged name keeps the target's suffix as spelled; for example, the stage base plus
    // ".DBF" for an upper-case table.
    auto staged = [&](const QString& target) { return stage + QLatin1Char('.') + QFileInfo(target).suffix(); };
    std::vector<FileSwap> swaps;
    auto cleanup = [&]() {
        // Only entries with a staged file are removed; old-file entries, which have an empty fresh
        // name, are skipped.
        for (const auto& s : swaps)
            if (!s.fresh.isEmpty())
                QFile::remove(s.fresh);
    };
    {
        const QString tmp = staged(dbfPath);
        auto store = FileStore::createFile(tmp, m_stats.get(), &why);
        if (!store)
            return refuse(rc::ErrorCreate, QStringLiteral("cannot create %1: %2").arg(dbfPath, why));
        swaps.push_back({tmp, dbfPath});
        QByteArray bytes = buildDbfHeader(header);
        // The header is followed only by the 0x1A end-of-file byte, because the table has no
        // records yet.
        bytes.append(char(0x1A));
        if (!store->write(0, bytes.constData(), bytes.size()) || !store->sync()) {
            why = store->lastError();
            // The store is closed before `cleanup` removes the staged files.
            store.reset();
            cleanup();
            return refuse(rc::ErrorWrite, QStringLiteral("cannot write %1: %2").arg(dbfPath, why));
        }
    }
    if (!memoPath.isEmpty()) {
        const QString tmp = staged(memoPath);
        auto store = FileStore::createFile(tmp, m_stats.get(), &why);
        if (!store) {
            cleanup();
            return refuse(rc::ErrorCreate, QStringLiteral("cannot create %1: %2").arg(memoPath, why));
        }
        swaps.push_back({tmp, memoPath});
        auto memo = MemoFile::create(std::move(store), header.memoKind, 64, &why);
        if (!memo || !memo->store().sync()) {
            // When `MemoFile::create` itself fails, `why` keeps the reason it gave; only a failed
            // sync replaces it with the store's last error.
            if (memo)
                why = memo->store().lastError();
            memo.reset();
            cleanup();
            return refuse(rc::ErrorWrite, QStringLiteral("cannot write %1: %2").arg(memoPath, why));
        }
    }
    // Every .fpt, .dbt or .cdx of the same base, except the memo file just staged, is queued with
    // an empty fresh name, so `replaceFiles` handles it together with the new files. Creating a
    // DBase3 table over "people" with an old "people.fpt" queues that .fpt, while "people.dbt" is
    // the new memo; with no memo field, every such file is queued.
    for (const char* ext : {"fpt", "dbt", "cdx"}) {
        const QString old = findFileNoCase(dir, base + QLatin1Char('.') + QLatin1String(ext));
        if (!old.isEmpty() && QFileInfo(old) != QFileInfo(memoPath))
            swaps.push_back({QString(), old});
    }
    if (!replaceFiles(dbfPath, swaps, &why, "create"))
        return refuse(rc::ErrorCreate, why);
    // The result is opened like any other table, so the open-reporting switch also governs a
    // failure at this step.
    return open(dbfPath);
}

int Engine::close(Table* table)
{
    auto it = std::find(m_tableList.begin(), m_tableList.end(), table);
    // A null or unknown pointer is rc::ErrorParameter. Relations are told before the files are
    // closed. The table leaves both lists whatever `closeFiles` returns, and that code is
    // returned.
    if (!table || it == m_tableList.end())
        return fail(rc::ErrorParameter, QStringLiteral("close of a table that is not open"));
    relationTableClosed(table);
    const int code = table->closeFiles();
    m_tableList.erase(it);
    // Erasing the owning pointer destroys the Table; the caller's pointer dangles from here on.
    m_tables.erase(
        std::find_if(m_tables.begin(), m_tables.end(), [&](const auto& p) { return p.get() == table; }));
    updateOptimization();
    return code;
}

int Engine::closeAll()
{
    int result = 0;
    // Closes from the back, the last opened first. The first negative code is kept, but the
    // remaining tables are still closed.
    while (!m_tableList.empty()) {
        const int c = close(m_tableList.back());
        if (c < 0 && result == 0)
            result = c;
    }
    return result;
}

Table* Engine::findTable(QStringView alias) const
{
    // Matching ignores case; the first match in opening order wins.
    for (Table* t : m_tableList)
        if (t->alias().compare(alias, Qt::CaseInsensitive) == 0)
            return t;
    return nullptr;
}

Relation* Engine::createRelation(Table& master)
{
    // The master must be one of this engine's open tables. The relation is owned here until
    // `freeRelation` destroys it; an unknown pointer passed there is ignored.
    if (std::find(m_tableList.begin(), m_tableList.end(), &master) == m_tableList.end()) {
        fail(rc::ErrorRelation, QStringLiteral("relation over a table that is not open"));
        return nullptr;
    }
    m_relations.push_back(std::make_unique<Relation>(*this, master));
    return m_relations.back().get();
}

void Engine::freeRelation(Relation* relation)
{
    auto it = std::find_if(m_relations.begin(), m_relations.end(),
                           [&](const auto& p) { return p.get() == relation; });
    if (it != m_relations.end())
        m_relations.erase(it);
}

void Engine::relationTableClosed(Table* table)
{
    for (auto& r : m_relations)
        r->tableClosed(table);
}

std::int64_t Engine::setMemoryLimit(std::int64_t bytes)
{
    std::swap(bytes, m_memoryLimit);
    // The plan is redone at once, so lowering the limit can drop tables from memory immediately.
    updateOptimization();
    return bytes;
}

int Engine::startOptimization()
{
    m_optimizing = true;
    updateOptimization();
    return 0;
}

int Engine::suspendOptimization()
{
    m_optimizing = false;
    updateOptimization();
    return 0;
}

void Engine::updateOptimization()
{
    // The budget is given out greedily in opening order. Each marked table whose file bytes fit in
    // what is left is held, and its size is taken from the budget; every other table, and every
    // table while optimisation is off, is told false. With a limit of 100 and marked tables of 60,
    // 50 and 30 bytes: 60 is held (40 left), 50 is not, and 30 is held (10 left).
    std::int64_t budget = m_memoryLimit;
    for (Table* t : m_tableList) {
        const bool wanted = m_optimizing && t->readOptimized();
        if (wanted && t->fileBytes() <= budget) {
            t->applyOptimization(true);
            budget -= t->fileBytes();
        } else {
            t->applyOptimization(false);
        }
    }
}

void Engine::resetStats()
{
    // `memoryInUse` describes memory held now rather than a count, so it survives the reset.
    const std::int64_t inUse = m_stats->memoryInUse;
    *m_stats = EngineStats{};
    m_stats->memoryInUse = inUse;
}

} // namespace xbase
