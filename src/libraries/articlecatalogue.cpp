#include "libraries/articlecatalogue.h"

#include "common/tablecalls.h"
#include "libraries/libraryconfig.h"

#include <algorithm>

namespace libraries {

using namespace vestara;

docview::FeatureTableSet ArticleTablesSpec()
{
    using docview::TableSlot;
    docview::FeatureTableSet spec;
    spec.tables = {{TableSlot::Main, docview::TableFolder::Database, "DFARTIKEL"}};
    spec.optimised = {TableSlot::Main};
    return spec;
}

const ArticleRow* ArticleCatalogue::row(int index) const
{
    return index >= 0 && index < count() ? &m_rows[std::size_t(index)] : nullptr;
}

void ArticleCatalogue::loadAll(ModDefinition& s, const ProgressFn& progress)
{
    m_rows.clear();
    s.lastResult = relate4querySet(s.mainRelation, QString());
    s.recordCount = std::max(0, relate4count(s.mainRelation));
    if (s.recordCount > 0) {
        FieldHandle id = d4field(s.mainTable, QStringLiteral("ID"));
        FieldHandle title = d4field(s.mainTable, QStringLiteral("JUDULARTIKEL"));
        FieldHandle author = d4field(s.mainTable, QStringLiteral("PENULISARTIKEL"));
        FieldHandle source = d4field(s.mainTable, QStringLiteral("SUMBERARTIKEL"));
        CodeBaseErrorPending(s.codeEngine);
        m_rows.reserve(std::size_t(s.recordCount));
        ProgressReporter percent(progress, s.recordCount);
        for (s.lastResult = relate4top(s.mainRelation); s.lastResult == 0;
             s.lastResult = relate4skip(s.mainRelation, 1)) {
            YieldInWalk(s, s.mainRelation);
            ArticleRow r;
            r.record = d4recNoLow(s.mainTable);
            r.id = f4long(id);
            r.number = int(m_rows.size()) + 1;
            r.title = QLatin1Char(' ') + TrimTrailingBlanks(ReadFieldText(title));
            r.author = TrimTrailingBlanks(ReadFieldText(author));
            r.source = TrimTrailingBlanks(ReadFieldText(source));
            m_rows.push_back(std::move(r));
            percent.step(std::int64_t(m_rows.size()));
        }
    }
    CodeBaseErrorPending(s.codeEngine);
    sortBy(ArticleColumn::Id, true);
}

void ArticleCatalogue::sortBy(ArticleColumn column, bool descending)
{
    m_column = column;
    m_descending = descending;
    auto key = [column](const ArticleRow& a, const ArticleRow& b) -> int {
        auto number = [](std::int64_t x, std::int64_t y) { return x < y ? -1 : (x > y ? 1 : 0); };
        switch (column) {
        case ArticleColumn::RecNo:
            return number(a.record, b.record);
        case ArticleColumn::Id:
            return number(a.id, b.id);
        case ArticleColumn::Number:
            return number(a.number, b.number);
        case ArticleColumn::Title:
            return QString::compare(a.title, b.title, Qt::CaseInsensitive);
        case ArticleColumn::Author:
            return QString::compare(a.author, b.author, Qt::CaseInsensitive);
        case ArticleColumn::Source:
            return QString::compare(a.source, b.source, Qt::CaseInsensitive);
        }
        return 0;
    };
    std::sort(m_rows.begin(), m_rows.end(), [&](const ArticleRow& a, const ArticleRow& b) {
        const int c = key(a, b);
        if (c != 0)
            return descending ? c > 0 : c < 0;
        return a.number < b.number;
    });
}

QString ArticleStatusText(const ArticleRow& row)
{
    return StatusPaneText(ArticleWindowConfig().statusPanes.front(), row.source);
}

} // namespace libraries
