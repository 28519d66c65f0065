#include "search/keywords.h"

#include "common/files.h"
#include "common/tablecalls.h"
#include "xbase/engine.h"
#include "xbase/table.h"

#include <QFileInfo>
#include <algorithm>
#include <iterator>

namespace search {

using namespace common;

std::vector<std::int32_t> ParseIdList(QByteArrayView list)
{
    std::vector<std::int32_t> ids;
    ids.reserve(std::size_t(list.size() / 5 + 1));
    // One pass over the bytes. A piece is kept when it is plain decimal: digits only, no sign,
    // no blanks, no leading zero (except "0" itself), at most ten digits and within int32.
    const char* p = list.data();
    const char* const end = p + list.size();
    for (;;) {
        const char* const start = p;
        std::uint64_t value = 0; // wraps harmlessly on long garbage, which is refused below
        bool ok = true;
        while (p != end && *p != ',') {
            const std::uint64_t digit = std::uint8_t(*p) - unsigned('0');
            ok = ok && digit <= 9;
            value = value * 10 + digit;
            ++p;
        }
        const std::ptrdiff_t len = p - start;
        if (ok && len > 0 && len <= 10 && !(len > 1 && *start == '0') && value <= INT32_MAX)
            ids.push_back(std::int32_t(value));
        if (p == end)
            break;
        ++p; // the comma
    }
    // The index writes IDs in the order it met them, which is mostly ascending already.
    if (!std::is_sorted(ids.begin(), ids.end()))
        std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

std::vector<std::int32_t> IdsInAllWords(const std::vector<std::vector<std::int32_t>>& lists)
{
    if (lists.empty())
        return {};
    // Intersect from the shortest list: every ID must be in every word's list (a word typed
    // twice is one list twice and changes nothing).
    std::vector<const std::vector<std::int32_t>*> order;
    for (const auto& l : lists)
        order.push_back(&l);
    std::sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->size() < b->size(); });
    std::vector<std::int32_t> out = *order.front();
    std::vector<std::int32_t> next;
    for (std::size_t i = 1; i < order.size() && !out.empty(); ++i) {
        next.clear();
        const auto& other = *order[i];
        auto from = other.begin();
        for (std::int32_t id : out) {
            from = std::lower_bound(from, other.end(), id);
            if (from == other.end())
                break;
            if (*from == id)
                next.push_back(id);
        }
        out.swap(next);
    }
    return out;
}

std::vector<std::int32_t> IdsInAnyWord(const std::vector<std::vector<std::int32_t>>& lists)
{
    std::vector<std::int32_t> out;
    for (const auto& l : lists) {
        std::vector<std::int32_t> merged;
        merged.reserve(out.size() + l.size());
        std::set_union(out.begin(), out.end(), l.begin(), l.end(), std::back_inserter(merged));
        out.swap(merged);
    }
    return out;
}

namespace {

QString indexName(IndexTable which)
{
    return which == IndexTable::Titles ? QStringLiteral("LISTHAL") : QStringLiteral("LISTISI");
}

// The index table when a search of this engine left it open.
TableHandle openIndex(ModDefinition& state, IndexTable which)
{
    if (!state.codeEngine)
        return nullptr;
    const QString dbf = ResolvePath(state.databaseFolder + indexName(which) + QStringLiteral(".dbf"));
    if (dbf.isEmpty())
        return nullptr;
    const QString wanted = QFileInfo(dbf).canonicalFilePath();
    for (xbase::Table* t : state.codeEngine->tables())
        if (t->alias() == indexName(which) && QFileInfo(t->path()).canonicalFilePath() == wanted)
            return t;
    return nullptr;
}

} // namespace

WordIndex::WordIndex(ModDefinition& state, IndexTable which) : m_state(state)
{
    TableHandle table = openIndex(state, which);
    if (!table) {
        table = OpenTable(state.codeEngine, state.databaseFolder + indexName(which));
        if (!table)
            return;
    }
    FieldHandle list = d4field(table, QStringLiteral("List"));
    TagHandle tag = d4tag(table, QStringLiteral("WORD_TG"));
    if (!list || !tag) {
        d4close(table);
        CodeBaseErrorPending(state.codeEngine);
        return;
    }
    d4tagSelect(table, tag);
    m_table = table;
    m_list = list;
}

std::optional<std::vector<std::int32_t>> WordIndex::lookup(const QString& word)
{
    if (!m_table)
        return std::nullopt;
    m_state.lastResult = d4seek(m_table, WordKey(word));
    if (m_state.lastResult != 0)
        return std::nullopt;
    return ParseIdList(QByteArrayView(ReadMemoBytes(m_list)));
}

void CloseWordIndexes(ModDefinition& state)
{
    for (IndexTable which : {IndexTable::Bodies, IndexTable::Titles})
        if (TableHandle t = openIndex(state, which)) {
            state.lastResult = d4close(t);
            CodeBaseErrorPending(state.codeEngine);
        }
}

} // namespace search
