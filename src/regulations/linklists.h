#pragma once
// The three lists of other regulations a regulation carries (HISTORY, LINKLIST, STATUSLIST: memos
// of comma-separated IDs) as the list dialog shows them: the records found, in the list's order.
#include "common/state.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace regulations {

enum class LinkListKind
{
    History, // "Riwayat Peraturan": newest first
    Related, // "Daftar Peraturan Terkait": oldest first
    Status   // "Status Peraturan": oldest first
};

QString LinkListCaption(LinkListKind kind);
QString LinkListSort(LinkListKind kind);      // "DESCEND(TGL)+ASCEND(NOMOR)" or "ASCEND(TGL)+ASCEND(NOMOR)"
const char* LinkListField(LinkListKind kind); // "HISTORY", "LINKLIST", "STATUSLIST"

// The IDs of a memo: the comma-separated items that are whole numbers, in memo order (blank
// items from doubled or trailing commas, and anything else, are left out).
std::vector<std::int32_t> MemoIds(const QString& memo);

struct LinkListResult
{
    bool listed = false;               // false: no relation could be made, or the memo names nothing
    std::vector<std::int32_t> records; // DFRULE record numbers, in the list's order, each once
};

// The list of the regulation `regulationId` (its memo read from DFRULE): a temporary relation over
// `mainTable` with the memo's IDs as the query (numbers only, never the memo's text) and the
// kind's sort. IDs no regulation carries give no row.
LinkListResult BuildLinkList(common::ModDefinition& state, LinkListKind kind, std::int32_t regulationId);

} // namespace regulations
