/*
 * Opens and closes the set of tables a feature uses, through the table engine in ModDefinition.
 * OpenFeatureTables opens the listed tables into their slots and any extra tables into a separate
 * list. It then builds the main relation, joins the slave tables by tag, and optionally starts
 * memory optimisation. Any failure closes everything already opened. CloseFeatureTables undoes the
 * optimisation before closing all tables. TableSession pairs the two calls, and keep() hands the
 * open tables over without closing them.
 */
#include "docview/featuretables.h"

#include "common/files.h"
#include "common/messages.h"
#include "common/tablecalls.h"

#include <QDir>

namespace docview {

using namespace common;

TableHandle& TableOf(ModDefinition& s, TableSlot slot)
{
    switch (slot) {
    case TableSlot::Lookup:
        return s.lookupTable;
    case TableSlot::Auxiliary:
        return s.auxiliaryTable;
    case TableSlot::Favorite:
        return s.favoriteTable;
    case TableSlot::Main:
        break;
    }
    // Main, and any slot value not listed above, map to the main table.
    return s.mainTable;
}

TableHandle TableOf(const ModDefinition& s, TableSlot slot)
{
    // Shares the reference overload; only a copy of the handle is returned, so nothing is written
    // through the cast.
    return TableOf(const_cast<ModDefinition&>(s), slot);
}

TableHandle OpenFeatureTable(ModDefinition& s, const QString& folder, const char* name, ErrorInfo& failure)
{
    CodeBaseErrorPending(s.codeEngine); // an earlier, handled failure is not this open's
    const QString path = JoinPath(folder, QLatin1String(name));
    TableHandle table = d4open(s.codeEngine, path);
    // The reason is taken before CodeBaseErrorPending() is called again, because that call also
    // clears the pending error.
    const ErrorInfo reason = EngineError(s.codeEngine);
    // An open succeeds only when the engine has no pending error and a handle came back; a handle
    // returned alongside an error is closed.
    if (!CodeBaseErrorPending(s.codeEngine) && table)
        return table;
    if (table)
        d4close(table);
    // `failure` is filled only when the engine reports open errors. Otherwise the call returns
    // null and leaves `failure` as it was.
    if (s.codeEngine && s.codeEngine->reportOpenErrors()) {
        QString text = QStringLiteral("Tabel %1 tidak dapat dibuka.").arg(QLatin1String(name));
        text += QStringLiteral("\r\n") + QDir::toNativeSeparators(path);
        if (!reason.text.isEmpty())
            text += QStringLiteral("\r\n") + reason.text;
        failure = makeError(err::TableOpen, text);
    }
    return nullptr;
}

namespace {

// Relations freed, every table closed, every handle null.
void closeEverything(ModDefinition& s)
{
    if (s.mainRelation)
        relate4freeVB(s.mainRelation, 0);
    if (s.favoriteRelation)
        relate4freeVB(s.favoriteRelation, 0);
    if (s.codeEngine)
        s.lastResult = code4close(s.codeEngine);
    // Clears any error that the closing left pending, so the next open starts clean.
    CodeBaseErrorPending(s.codeEngine);
    s.mainRelation = nullptr;
    s.favoriteRelation = nullptr;
    s.mainTable = nullptr;
    s.lookupTable = nullptr;
    s.auxiliaryTable = nullptr;
    s.favoriteTable = nullptr;
    s.regulationIdField = nullptr;
}

// The handle of the set's table `name` after the main one, or of its extra table of that name.
TableHandle slaveNamed(ModDefinition& s, const FeatureTableSet& set, const ExtraTableHandles& extra,
                       const char* name)
{
    // The search starts at 1 because entry 0 of `set.tables` is the master table itself.
    for (qsizetype i = 1; i < set.tables.size(); ++i)
        if (qstrcmp(set.tables[i].name, name) == 0)
            return TableOf(s, set.tables[i].slot);
    // Bounded by both lists, so an extra table that was never opened yields null.
    for (qsizetype i = 0; i < set.extraTables.size() && std::size_t(i) < extra.size(); ++i)
        if (qstrcmp(set.extraTables[i].name, name) == 0)
            return extra[std::size_t(i)];
    return nullptr;
}

bool joinSlave(ModDefinition& s, const FeatureTableSet& set, TableHandle slave, const TableJoin& j,
               ErrorInfo& failure)
{
    // A missing slave, a missing tag or a refused join all end in the same layout error naming
    // both tables and the tag.
    TagHandle tag = slave ? d4tag(slave, j.tag) : nullptr;
    if (tag && relate4createSlave(s.mainRelation, slave, j.masterExpression, tag))
        return true;
    failure = makeError(err::TableLayout,
                        QStringLiteral("Tabel %1 tidak dapat dihubungkan dengan tabel %2 (%3).")
                            .arg(QLatin1String(j.table), QLatin1String(set.tables.value(0).name), j.tag));
    return false;
}

} // namespace

bool OpenFeatureTables(ModDefinition& s, const FeatureTableSet& set, ErrorInfo& failure,
                       ExtraTableHandles* extra)
{
    auto folderOf = [&s](TableFolder folder) -> const QString& {
        return folder == TableFolder::Settings ? s.settingsFolder : s.databaseFolder;
    };
    auto fail = [&] {
        closeEverything(s);
        if (extra)
            extra->clear();
        return false;
    };
    // Cleared first, so on failure the caller never sees handles left from an earlier call.
    if (extra)
        extra->clear();
    // Each failure closes all tables opened so far, so the slots are either all filled or all
    // null.
    for (const FeatureTable& t : set.tables) {
        TableHandle table = OpenFeatureTable(s, folderOf(t.folder), t.name, failure);
        if (!table)
            return fail();
        TableOf(s, t.slot) = table;
    }
    ExtraTableHandles opened;
    for (const ExtraFeatureTable& t : set.extraTables) {
        TableHandle table = OpenFeatureTable(s, folderOf(t.folder), t.name, failure);
        if (!table)
            return fail();
        opened.push_back(table);
    }
    s.mainRelation = relate4init(s.mainTable);
    // The favourite relation is built only when the set asks for one, and only after the main
    // relation succeeded.
    if (s.mainRelation && set.favoriteRelation)
        s.favoriteRelation = relate4init(s.favoriteTable);
    if (!s.mainRelation || (set.favoriteRelation && !s.favoriteRelation))
        return fail();
    for (const TableJoin& j : set.joins)
        if (!joinSlave(s, set, slaveNamed(s, set, opened, j.table), j, failure))
            return fail();
    if (s.optimizeMemory) {
        if (s.optimizeType == 2)
            s.savedMemoryLimit = code4memStartMax(s.codeEngine, s.memoryAmount);
        s.lastResult = code4optStart(s.codeEngine);
        for (TableSlot slot : set.optimised)
            s.lastResult = d4optimizeVB(TableOf(s, slot), 1);
        for (qsizetype i = 0; i < set.extraTables.size(); ++i)
            if (set.extraTables[i].optimised)
                s.lastResult = d4optimizeVB(opened[std::size_t(i)], 1);
    }
    // Extra handles are handed back only after every step has succeeded.
    if (extra)
        *extra = std::move(opened);
    return true;
}

void CloseFeatureTables(ModDefinition& s, const FeatureTableSet& set, ExtraTableHandles* extra)
{
    // Mirrors the open: optimisation is switched off per table and suspended, and the memory limit
    // is restored, before the tables are closed.
    if (s.optimizeMemory) {
        for (TableSlot slot : set.optimised)
            if (TableHandle t = TableOf(s, slot))
                s.lastResult = d4optimizeVB(t, 0);
        if (extra)
            for (std::size_t i = 0; i < extra->size() && i < std::size_t(set.extraTables.size()); ++i)
                if (set.extraTables[qsizetype(i)].optimised && (*extra)[i])
                    s.lastResult = d4optimizeVB((*extra)[i], 0);
        s.lastResult = code4optSuspend(s.codeEngine);
        if (s.optimizeType == 2)
            s.savedMemoryLimit = code4memStartMax(s.codeEngine, s.savedMemoryLimit);
    }
    closeEverything(s);
    if (extra)
        extra->clear();
}

bool TableSession::open(ModDefinition& s, ErrorInfo* failure)
{
    // Opening again first closes whatever this session already holds.
    close();
    ErrorInfo reason;
    if (!OpenFeatureTables(s, m_set, reason, &m_extra)) {
        if (failure)
            *failure = reason;
        return false;
    }
    m_state = &s;
    // Clears errors and the result code that the open left behind, so later calls start from zero.
    CodeBaseErrorPending(s.codeEngine);
    s.lastResult = 0;
    return true;
}

void TableSession::close()
{
    if (!m_state)
        return;
    CloseFeatureTables(*m_state, m_set, &m_extra);
    CodeBaseErrorPending(m_state->codeEngine);
    m_state = nullptr;
}

// Forgets the tables without closing them, so a later close() does nothing and the tables stay
// open for whoever takes them over.
void TableSession::keep()
{
    m_state = nullptr;
    m_extra.clear();
}

// Without a `failure` to fill, a non-empty reason is shown to the user at once. The result is
// always false, so callers can return it directly.
bool OpenFailed(const ErrorInfo& why, ErrorInfo* failure)
{
    if (failure)
        *failure = why;
    else if (why)
        ReportError(why);
    return false;
}

// Empties the feature's lists and resets the record count to zero; the tables are left untouched.
void ClearFeatureLists(ModDefinition& s)
{
    s.recordList.clear();
    s.keywordHistory.clear();
    s.highlightWords.clear();
    s.lastSearchCriteria.clear();
    s.recordCount = 0;
}

} // namespace docview
