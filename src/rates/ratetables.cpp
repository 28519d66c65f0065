/*
 * Opens and closes a rate window's table session as one unit, keeping recordCount and the
 * subclass's field handles in step with it.
 */
#include "rates/ratetables.h"

#include "common/tablecalls.h"

namespace rates {

using namespace common;

RateTables::RateTables(ModDefinition& state, docview::FeatureTableSet tables)
    : m_state(state), m_tables(std::move(tables))
{}

RateTables::~RateTables()
{
    // The handles go with the data; only the tables are the engine's.
    closeTables();
}

bool RateTables::open(ErrorInfo* failure)
{
    // Closing first lets a repeated open start clean; a failed open closes again, so handles never
    // outlive their tables.
    close();
    ErrorInfo why;
    if (m_tables.open(m_state, &why) && takeFields(why)) {
        CodeBaseErrorPending(m_state.codeEngine);
        return true;
    }
    close();
    m_state.recordCount = 0;
    if (failure)
        *failure = why;
    return false;
}

void RateTables::close()
{
    closeTables();
    dropFields();
}

void RateTables::closeTables()
{
    if (m_tables.isOpen()) {
        m_tables.close();
        m_state.recordCount = 0;
    }
}

} // namespace rates
