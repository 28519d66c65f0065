/*
 * Parses the sort expressions that header rules and ribbon commands use, and sorts a relation's
 * record list through ResortKeepingHits.
 */
#include "docview/cataloguerows.h"

#include "docview/recordlists.h"

namespace docview {

SortExpression ParseSortExpression(const QString& expression)
{
    SortExpression sort;
    QString e = expression.trimmed();
    for (const auto& [prefix, descending] : {std::pair{QStringLiteral("DESCEND("), true},
                                             std::pair{QStringLiteral("ASCEND("), false}}) {
        // The prefix matches in any letter case: "descend( tgl )" gives the key "TGL", descending.
        // A bare "nomor" stays ascending, with the key "NOMOR".
        if (e.startsWith(prefix, Qt::CaseInsensitive)) {
            if (!e.endsWith(QLatin1Char(')')))
                return {};
            e = e.mid(prefix.size(), e.size() - prefix.size() - 1).trimmed();
            sort.descending = descending;
            break;
        }
    }
    // Any parenthesis still left, as in "SORT(X)" or "ASCEND(A(B))", makes the key empty.
    if (e.contains(QLatin1Char('(')) || e.contains(QLatin1Char(')')))
        return {};
    sort.key = e.toUpper();
    return sort;
}

// Always true, so applySort refreshes the grid after every resort of the list.
bool RecordListRows::sort(common::ModDefinition& state, const QString& expression, const QString& listQuery)
{
    ResortKeepingHits(state, expression, listQuery);
    return true;
}

} // namespace docview
