#include "regulations/catalogue.h"

#include "common/tablecalls.h"
#include "regulations/regulationtables.h"
#include "xbase/relation.h"

#include <QSet>

namespace regulations {

using namespace vestara;

QString TrimRight(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && (text.at(n - 1) == QLatin1Char(' ') || text.at(n - 1) == QChar(0)))
        --n;
    return text.left(n);
}

QStringList CatalogueHeaders()
{
    return {QStringLiteral("No."), QStringLiteral("Nomor Dokumen"), QStringLiteral("Tanggal"),
            QStringLiteral("Jenis"), QStringLiteral("Perihal")};
}

QList<int> CatalogueColumnWidths()
{
    return {40, 120, 75, 150, 750};
}

std::optional<QString> SortForCommand(int id)
{
    switch (id) {
    case 1015:
        return QStringLiteral("ASCEND(TGL)");
    case 1016:
        return QStringLiteral("DESCEND(TGL)");
    case 1017:
        return QStringLiteral("ASCEND(NOMOR)");
    case 1018:
        return QStringLiteral("DESCEND(NOMOR)");
    case 1019:
        return QStringLiteral("ASCEND(LISTJENIS->DESC)");
    case 1020:
        return QStringLiteral("DESCEND(LISTJENIS->DESC)");
    default:
        return std::nullopt;
    }
}

std::optional<HeaderSort> ToggleColumnSort(int column, const QString& tag)
{
    struct Rule
    {
        int column;
        const char* field;
        const char* descTag;
        const char* ascTag;
    };
    static const Rule rules[] = {{ColumnNumber, "NOMOR", "NODESC", "NOASC"},
                                 {ColumnDate, "TGL", "TGLDESC", "TGLASC"},
                                 {ColumnType, "LISTJENIS->DESC", "JENISDESC", "JENISASC"}};
    for (const Rule& r : rules) {
        if (r.column != column)
            continue;
        const QString field = QLatin1String(r.field);
        if (tag == QLatin1String(r.descTag))
            return HeaderSort{QStringLiteral("ASCEND(%1)").arg(field), QLatin1String(r.ascTag)};
        return HeaderSort{QStringLiteral("DESCEND(%1)").arg(field), QLatin1String(r.descTag)};
    }
    return std::nullopt;
}

std::int32_t ApplySort(ModDefinition& s, const QString& sortExpression)
{
    if (!s.mainRelation)
        return s.recordCount;
    if (!s.resultListed)
        return ListInOrder(s, sortExpression);

    // Keep the hits: walk the family in the new order and take each record that is a hit, once.
    QSet<std::int32_t> hits;
    hits.reserve(s.recordCount);
    for (std::int32_t i = 0; i < s.recordCount && i < std::int32_t(s.recordList.size()); ++i)
        if (s.recordList[std::size_t(i)] > 0)
            hits.insert(s.recordList[std::size_t(i)]);
    s.lastResult = relate4querySet(s.mainRelation, FamilyFilter(s.documentFamily));
    s.lastResult = relate4sortSet(s.mainRelation, sortExpression);
    s.lastResult = relate4top(s.mainRelation);
    std::vector<std::int32_t> ordered;
    ordered.reserve(std::size_t(hits.size()));
    if (s.lastResult == 0) {
        for (std::uint32_t record : s.mainRelation->records()) {
            if (hits.remove(std::int32_t(record)))
                ordered.push_back(std::int32_t(record));
        }
    }
    s.recordList = std::move(ordered);
    s.recordCount = std::int32_t(s.recordList.size());
    s.lastResult = relate4sortSet(s.mainRelation, QString());
    return s.recordCount;
}

std::int32_t ReloadDatabase(ModDefinition& s)
{
    if (s.mainRelation)
        s.lastResult = relate4querySet(s.mainRelation, FamilyFilter(s.documentFamily));
    ListInOrder(s, QStringLiteral("DESCEND(TGL)"));
    s.highlightWords = QStringList{QString()};
    s.lastSearchCriteria.clear();
    s.searchResultActive = false;
    s.resultListed = false;
    return s.recordCount;
}

CatalogueReader::CatalogueReader(const ModDefinition& state) : m_state(state)
{
    if (state.mainTable) {
        m_number = d4field(state.mainTable, QStringLiteral("NOMORDOKUMEN"));
        m_date = d4field(state.mainTable, QStringLiteral("TGL"));
        m_subject = d4field(state.mainTable, QStringLiteral("PERIHALSHOW"));
    }
    if (state.lookupTable)
        m_type = d4field(state.lookupTable, QStringLiteral("DESC"));
    CodeBaseErrorPending(state.codeEngine);
}

QStringList CatalogueReader::row(int rowIndex, std::int32_t record) const
{
    if (!m_state.mainTable || GoToRecord(m_state.mainTable, record) != 0) {
        CodeBaseErrorPending(m_state.codeEngine);
        return {};
    }
    if (m_state.mainRelation)
        relate4doAll(m_state.mainRelation);
    return {QString::number(rowIndex + 1), TrimRight(ReadFieldText(m_number)),
            FormatDate(ReadFieldText(m_date)), TrimRight(ReadFieldText(m_type)),
            TrimRight(ReadFieldText(m_subject))};
}

} // namespace regulations
