#include "libraries/librarytables.h"

#include "common/files.h"
#include "common/tablecalls.h"

#include <QDir>

namespace libraries {

using namespace vestara;

TableHandle OpenNamedTable(ModDefinition& s, const QString& folder, const QString& name, ErrorInfo* failure)
{
    CodeBaseErrorPending(s.codeEngine); // an earlier, handled failure is not this open's
    const QString path = JoinPath(folder, name);
    TableHandle table = d4open(s.codeEngine, path);
    const ErrorInfo reason = EngineError(s.codeEngine);
    if (!CodeBaseErrorPending(s.codeEngine) && table)
        return table;
    if (table)
        d4close(table);
    if (failure) {
        QString text = QStringLiteral("Tabel %1 tidak dapat dibuka.").arg(name);
        text += QStringLiteral("\r\n") + QDir::toNativeSeparators(path);
        if (!reason.text.isEmpty())
            text += QStringLiteral("\r\n") + reason.text;
        *failure = makeError(err::TableOpen, text);
    }
    return nullptr;
}

bool LibraryTableSet::open(ModDefinition& s, ErrorInfo* failure)
{
    close();
    m_state = &s;
    s.mainTable = OpenNamedTable(s, s.databaseFolder, m_spec.mainTable, failure);
    if (!s.mainTable) {
        undo();
        return false;
    }
    if (!m_spec.lookupTable.isEmpty()) {
        s.lookupTable = OpenNamedTable(s, s.databaseFolder, m_spec.lookupTable, failure);
        if (!s.lookupTable) {
            undo();
            return false;
        }
    }
    if (m_spec.relation) {
        s.mainRelation = relate4init(s.mainTable);
        if (!s.mainRelation) {
            undo();
            return false;
        }
        if (s.lookupTable) {
            TagHandle tag = d4tag(s.lookupTable, m_spec.joinTag);
            if (!tag || !relate4createSlave(s.mainRelation, s.lookupTable, m_spec.joinExpression, tag)) {
                if (failure)
                    *failure =
                        makeError(err::TableLayout,
                                  QStringLiteral("Tabel %1 tidak dapat dihubungkan dengan tabel %2 (%3).")
                                      .arg(m_spec.lookupTable, m_spec.mainTable, m_spec.joinTag));
                undo();
                return false;
            }
        }
    }
    if (m_spec.optimise && s.optimizeMemory) {
        if (s.optimizeType == 2)
            s.savedMemoryLimit = code4memStartMax(s.codeEngine, s.memoryAmount);
        s.lastResult = code4optStart(s.codeEngine);
        for (TableHandle t : {s.mainTable, s.lookupTable})
            if (t)
                s.lastResult = d4optimizeVB(t, 1);
        m_optimised = true;
    }
    CodeBaseErrorPending(s.codeEngine);
    s.lastResult = 0;
    return true;
}

void LibraryTableSet::close()
{
    if (m_state)
        undo();
}

void LibraryTableSet::undo()
{
    ModDefinition& s = *m_state;
    if (m_optimised) {
        for (TableHandle t : {s.mainTable, s.lookupTable})
            if (t)
                s.lastResult = d4optimizeVB(t, 0);
        s.lastResult = code4optSuspend(s.codeEngine);
        if (s.optimizeType == 2)
            s.savedMemoryLimit = code4memStartMax(s.codeEngine, s.savedMemoryLimit);
        m_optimised = false;
    }
    if (s.mainRelation)
        relate4freeVB(s.mainRelation, 0);
    if (s.codeEngine)
        s.lastResult = code4close(s.codeEngine);
    CodeBaseErrorPending(s.codeEngine);
    s.mainRelation = nullptr;
    s.mainTable = nullptr;
    s.lookupTable = nullptr;
    m_state = nullptr;
}

} // namespace libraries
