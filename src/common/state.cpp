/*
 * Holds the process's single ModDefinition as a function-local static behind md(), and keeps
 * KeywordHistory's ordered key list and position hash in step.
 */
#include "common/state.h"

namespace common {

bool KeywordHistory::add(const QString& key)
{
    if (m_index.contains(key))
        return false;
    // The position is taken before the append, so the first key maps to 0.
    m_index.insert(key, int(m_keys.size()));
    m_keys.append(key);
    return true;
}

void KeywordHistory::clear()
{
    m_keys.clear();
    m_index.clear();
}

namespace {
ModDefinition& instance()
{
    static ModDefinition state;
    return state;
}
} // namespace

ModDefinition& md()
{
    return instance();
}

void resetModDefinition()
{
    instance() = ModDefinition{};
}

} // namespace common
