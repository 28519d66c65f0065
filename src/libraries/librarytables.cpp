#include "libraries/librarytables.h"

#include "common/tablecalls.h"

namespace libraries {

using namespace vestara;

bool LibraryTableSet::open(ModDefinition& s, ErrorInfo* failure)
{
    close();
    ErrorInfo reason;
    if (!docview::OpenFeatureTables(s, m_spec.tables, reason)) {
        if (failure)
            *failure = reason;
        return false;
    }
    m_state = &s;
    if (!m_spec.joinTag.isEmpty() && s.lookupTable) {
        TagHandle tag = d4tag(s.lookupTable, m_spec.joinTag);
        if (!tag || !relate4createSlave(s.mainRelation, s.lookupTable, m_spec.joinExpression, tag)) {
            if (failure)
                *failure = makeError(err::TableLayout,
                                     QStringLiteral("Tabel %1 tidak dapat dihubungkan dengan tabel %2 (%3).")
                                         .arg(QLatin1String(m_spec.tables.tables.value(1).name),
                                              QLatin1String(m_spec.tables.tables.value(0).name), m_spec.joinTag));
            close();
            return false;
        }
    }
    CodeBaseErrorPending(s.codeEngine);
    s.lastResult = 0;
    return true;
}

void LibraryTableSet::close()
{
    if (!m_state)
        return;
    docview::CloseFeatureTables(*m_state, m_spec.tables);
    CodeBaseErrorPending(m_state->codeEngine);
    m_state = nullptr;
}

} // namespace libraries
