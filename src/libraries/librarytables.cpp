/*
 * Opens a library window's feature tables and joins the lookup table and any extra tables to the
 * main relation as slaves. Any failure during open() calls close(), which undoes whatever was
 * opened.
 */
#include "libraries/librarytables.h"

#include "common/tablecalls.h"

namespace libraries {

using namespace vestara;

bool LibraryTableSet::open(ModDefinition& s, ErrorInfo* failure)
{
    // Opening again first releases whatever an earlier open() left.
    close();
    ErrorInfo reason;
    if (!docview::OpenFeatureTables(s, m_spec.tables, reason, &m_extra)) {
        if (failure)
            *failure = reason;
        return false;
    }
    // Set before the joins because join() reads it, and close() after a failed join needs it to
    // undo the opening.
    m_state = &s;
    // No join is made when `joinTag` is empty or the lookup handle is null. The lookup's name
    // comes from tables.tables[1].
    bool joined = m_spec.joinTag.isEmpty() || !s.lookupTable ||
                  join(s.lookupTable, m_spec.tables.tables.value(1).name, m_spec.joinExpression, m_spec.joinTag,
                       failure);
    for (const ExtraTableJoin& j : m_spec.extraJoins) {
        if (!joined)
            break;
        // An extra index outside the opened handles ends the joining without filling `failure`.
        joined = j.extra < m_extra.size() &&
                 join(m_extra[j.extra], m_spec.tables.extraTables[qsizetype(j.extra)].name, j.joinExpression,
                      j.joinTag, failure);
    }
    if (!joined) {
        close();
        return false;
    }
    CodeBaseErrorPending(s.codeEngine);
    s.lastResult = 0;
    return true;
}

bool LibraryTableSet::join(TableHandle slave, const char* slaveName, const QString& expression,
                           const QString& tagName, ErrorInfo* failure)
{
    ModDefinition& s = *m_state;
    TagHandle tag = d4tag(slave, tagName);
    // A missing tag and a refused slave both yield the same error, naming the slave, the main
    // table (tables[0]) and the tag.
    if (tag && relate4createSlave(s.mainRelation, slave, expression, tag))
        return true;
    if (failure)
        *failure = makeError(err::TableLayout, QStringLiteral("Tabel %1 tidak dapat dihubungkan dengan tabel %2 (%3).")
                                                   .arg(QLatin1String(slaveName),
                                                        QLatin1String(m_spec.tables.tables.value(0).name), tagName));
    return false;
}

void LibraryTableSet::close()
{
    // With nothing open this returns at once, so the destructor after an explicit close() does
    // nothing.
    if (!m_state)
        return;
    docview::CloseFeatureTables(*m_state, m_spec.tables, &m_extra);
    CodeBaseErrorPending(m_state->codeEngine);
    m_state = nullptr;
}

} // namespace libraries
