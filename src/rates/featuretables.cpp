/*
 * Tracks each table, relation and optimised table it sets up, so that close can undo exactly
 * those. Close turns optimisation off per table, suspends it, restores the saved memory limit,
 * frees the relation and then closes the tables. Shared state pointers are cleared only while they
 * still point at this object's own handles.
 */
#include "rates/featuretables.h"

#include "common/files.h"
#include "common/tablecalls.h"

#include <QDir>

namespace rates {

using namespace vestara;

TableHandle FeatureTables::open(const char* name, ErrorInfo& failure)
{
    ModDefinition& s = m_state;
    CodeBaseErrorPending(s.codeEngine); // an earlier, handled failure is not this open's
    const QString path = JoinPath(s.databaseFolder, QLatin1String(name));
    TableHandle table = d4open(s.codeEngine, path);
    const ErrorInfo reason = EngineError(s.codeEngine);
    // The open counts only when the engine has no new pending error and a handle came back. A
    // handle returned together with an error is closed and never recorded.
    if (!CodeBaseErrorPending(s.codeEngine) && table) {
        m_tables.push_back(table);
        return table;
    }
    if (table)
        d4close(table);
    // `failure` is filled only when the engine reports failed opens; otherwise null is returned
    // and `failure` is left as it was.
    if (s.codeEngine && s.codeEngine->reportOpenErrors()) {
        QString text = QStringLiteral("Tabel %1 tidak dapat dibuka.").arg(QLatin1String(name));
        text += QStringLiteral("\r\n") + QDir::toNativeSeparators(path);
        if (!reason.text.isEmpty())
            text += QStringLiteral("\r\n") + reason.text;
        failure = makeError(err::TableOpen, text);
    }
    return nullptr;
}

RelationHandle FeatureTables::makeMainRelation(TableHandle master)
{
    m_relation = relate4init(master);
    m_state.mainRelation = m_relation;
    return m_relation;
}

void FeatureTables::optimise(const std::vector<TableHandle>& tables)
{
    ModDefinition& s = m_state;
    if (!s.optimizeMemory)
        return;
    // The limit is raised once per open cycle, so a second call cannot overwrite the saved limit
    // with the raised one.
    if (s.optimizeType == 2 && !m_limitRaised) {
        s.savedMemoryLimit = code4memStartMax(s.codeEngine, s.memoryAmount);
        m_limitRaised = true;
    }
    s.lastResult = code4optStart(s.codeEngine);
    m_optimisationStarted = true;
    for (TableHandle t : tables) {
        // `lastResult` ends up holding only the last table's result.
        s.lastResult = d4optimizeVB(t, 1);
        m_optimised.push_back(t);
    }
}

void FeatureTables::close()
{
    ModDefinition& s = m_state;
    for (TableHandle t : m_optimised)
        d4optimizeVB(t, 0);
    m_optimised.clear();
    if (m_optimisationStarted)
        code4optSuspend(s.codeEngine);
    m_optimisationStarted = false;
    if (m_limitRaised)
        code4memStartMax(s.codeEngine, s.savedMemoryLimit);
    m_limitRaised = false;
    if (m_relation) {
        relate4freeVB(m_relation, 0);
        if (s.mainRelation == m_relation)
            s.mainRelation = nullptr;
        m_relation = nullptr;
    }
    // Tables, count and pending error are reset only when something was open, so a second close
    // changes nothing.
    if (!m_tables.empty()) {
        for (TableHandle t : m_tables) {
            if (s.mainTable == t)
                s.mainTable = nullptr;
            if (s.lookupTable == t)
                s.lookupTable = nullptr;
            d4close(t);
        }
        m_tables.clear();
        s.recordCount = 0;
        CodeBaseErrorPending(s.codeEngine);
    }
}

} // namespace rates
