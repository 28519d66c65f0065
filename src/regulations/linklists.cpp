/*
 * Maps each link-list kind to its caption, its memo field and its sort expression, and builds a
 * list for the list dialog. GoToRegulation first makes the regulation current. The kind's memo is
 * then parsed into IDs, and a temporary relation over the main table queries those IDs in the
 * kind's sort. The record numbers it yields are collected in sorted order, and the relation is
 * freed.
 */
#include "regulations/linklists.h"

#include "common/tablecalls.h"
#include "regulations/regulationrecord.h"
#include "xbase/relation.h"

namespace regulations {

using namespace common;

QString LinkListCaption(LinkListKind kind)
{
    switch (kind) {
    case LinkListKind::History:
        return QStringLiteral("Riwayat Peraturan");
    case LinkListKind::Related:
        return QStringLiteral("Daftar Peraturan Terkait");
    case LinkListKind::Status:
        return QStringLiteral("Status Peraturan");
    }
    // Reached only for a value outside the enumeration.
    return {};
}

QString LinkListSort(LinkListKind kind)
{
    return kind == LinkListKind::History ? QStringLiteral("DESCEND(TGL)+ASCEND(NOMOR)")
                                         : QStringLiteral("ASCEND(TGL)+ASCEND(NOMOR)");
}

const char* LinkListField(LinkListKind kind)
{
    switch (kind) {
    case LinkListKind::History:
        return "HISTORY";
    case LinkListKind::Related:
        return "LINKLIST";
    case LinkListKind::Status:
        return "STATUSLIST";
    }
    return "";
}

std::vector<std::int32_t> MemoIds(const QString& memo)
{
    std::vector<std::int32_t> ids;
    // Example: " 12, ,x,7," gives 12 and 7, because toInt rejects blank and non-numeric items.
    for (const QString& item : memo.split(QLatin1Char(','))) {
        bool ok = false;
        const int id = item.trimmed().toInt(&ok);
        if (ok)
            ids.push_back(id);
    }
    return ids;
}

LinkListResult BuildLinkList(ModDefinition& s, LinkListKind kind, std::int32_t regulationId)
{
    LinkListResult out;
    if (!s.mainTable || !GoToRegulation(s, regulationId))
        return out;
    const QString memo = ReadMemoText(d4field(s.mainTable, QLatin1String(LinkListField(kind))));
    const std::vector<std::int32_t> ids = MemoIds(memo);
    // An empty ID list returns with listed false, so the caller shows no dialog.
    if (ids.empty())
        return out;
    QStringList terms;
    for (std::int32_t id : ids)
        terms << QString::number(id);
    RelationHandle r = relate4init(s.mainTable);
    if (!r) {
        CodeBaseErrorPending(s.codeEngine);
        return out;
    }
    // The list's sort names LISTJENIS nowhere, so the temporary relation needs no slave.
    s.lastResult = relate4querySet(r, IdListQuery(QStringLiteral("ID"), terms));
    s.lastResult = relate4sortSet(r, LinkListSort(kind));
    s.lastResult = relate4top(r);
    if (s.lastResult == 0)
        for (std::uint32_t record : r->records())
            out.records.push_back(std::int32_t(record));
    // The relation is freed before returning, and pending engine errors are reported after that.
    s.lastResult = relate4freeVB(r, 0);
    CodeBaseErrorPending(s.codeEngine);
    out.listed = true;
    return out;
}

} // namespace regulations
