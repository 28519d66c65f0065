#include "libraries/articlecatalogue.h"

#include "common/tablecalls.h"

#include <algorithm>

namespace libraries {

using namespace common;

docview::FeatureTableSet ArticleTablesSpec()
{
    using docview::TableSlot;
    docview::FeatureTableSet spec;
    spec.tables = {{TableSlot::Main, docview::TableFolder::Database, "DFARTIKEL"}};
    spec.optimised = {TableSlot::Main};
    return spec;
}

ArticleCatalogue::ArticleCatalogue()
    : RowVector({docview::NumberOrder("ID", &ArticleRow::id), docview::NumberOrder("NO", &ArticleRow::number),
                 docview::TextOrder("JUDULARTIKEL", &ArticleRow::title),
                 docview::TextOrder("PENULISARTIKEL", &ArticleRow::author),
                 docview::TextOrder("SUMBERARTIKEL", &ArticleRow::source)},
                docview::EqualRows::FillOrder,
                [](const ArticleRow& r, int) {
                    return QStringList{QString::number(r.record), QString::number(r.id), QString::number(r.number),
                                       r.title, r.author, r.source};
                })
{
}

void ArticleCatalogue::loadAll(ModDefinition& s, const ProgressFn& progress)
{
    std::vector<ArticleRow> rows;
    s.lastResult = relate4querySet(s.mainRelation, QString());
    s.recordCount = std::max(0, relate4count(s.mainRelation));
    if (s.recordCount > 0) {
        FieldHandle id = d4field(s.mainTable, QStringLiteral("ID"));
        FieldHandle title = d4field(s.mainTable, QStringLiteral("JUDULARTIKEL"));
        FieldHandle author = d4field(s.mainTable, QStringLiteral("PENULISARTIKEL"));
        FieldHandle source = d4field(s.mainTable, QStringLiteral("SUMBERARTIKEL"));
        CodeBaseErrorPending(s.codeEngine);
        rows.reserve(std::size_t(s.recordCount));
        ProgressReporter percent(progress, s.recordCount);
        for (s.lastResult = relate4top(s.mainRelation); s.lastResult == 0;
             s.lastResult = relate4skip(s.mainRelation, 1)) {
            YieldInWalk(s, s.mainRelation);
            ArticleRow r;
            r.record = d4recNoLow(s.mainTable);
            r.id = f4long(id);
            r.number = int(rows.size()) + 1;
            r.title = QLatin1Char(' ') + TrimTrailingBlanks(ReadFieldText(title));
            r.author = TrimTrailingBlanks(ReadFieldText(author));
            r.source = TrimTrailingBlanks(ReadFieldText(source));
            rows.push_back(std::move(r));
            percent.step(std::int64_t(rows.size()));
        }
    }
    CodeBaseErrorPending(s.codeEngine);
    setRows(std::move(rows));
    sortBy(QStringLiteral("ID"), true);
}

} // namespace libraries
