/*
 * Reads every DFARTIKEL record into ArticleRow values and hands them to the RowVector base, which
 * sorts and shows them through the columns built here. ArticleTablesSpec() declares the single
 * table the load needs. The constructor wires the columns, fill-order ties and the named "ID"
 * order. loadAll() resolves the field handles once, then builds one row per record the walk
 * visits.
 */
#include "libraries/articlecatalogue.h"

#include "common/tablecalls.h"
#include "docview/cataloguefill.h"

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

QList<docview::RowColumn<ArticleRow>> ArticleColumns()
{
    using C = docview::RowColumn<ArticleRow>;
    // "Judul", "Penulis" and "Sumber" sort by their field's text.
    const auto byText = [](const char* header, int width, QString ArticleRow::*field, const char* key) {
        // Each text column gets a centred header and, as its sort key, the name of its field.
        return C::text(QLatin1String(header), width, field).centredHeader().sortedBy(QLatin1String(key));
    };
    // The hidden record columns come first; the visible ones follow in the order added here.
    QList<C> columns = docview::HiddenRecordColumns<ArticleRow>();
    columns << C::number(QStringLiteral("No."), 30, &ArticleRow::number)
                   .aligned(Qt::AlignRight | Qt::AlignVCenter)
                   .centredHeader()
                   .sortedBy(QStringLiteral("NO"))
            << byText("Judul", 300, &ArticleRow::title, "JUDULARTIKEL")
            << byText("Penulis", 150, &ArticleRow::author, "PENULISARTIKEL")
            << byText("Sumber", 80, &ArticleRow::source, "SUMBERARTIKEL");
    return columns;
}

// FillOrder keeps equal rows in the order they were read; the "ID" order is the one loadAll() asks
// setRows() for.
ArticleCatalogue::ArticleCatalogue()
    : RowVector(ArticleColumns(), docview::EqualRows::FillOrder,
                {docview::NumberOrder<ArticleRow, std::int32_t>("ID", &ArticleRow::id)})
{
}

void ArticleCatalogue::loadAll(ModDefinition& s, const docview::ProgressFn& progress)
{
    // The handles are looked up once, before the walk, instead of for each record.
    FieldHandle id = d4field(s.mainTable, QStringLiteral("ID"));
    FieldHandle title = d4field(s.mainTable, QStringLiteral("JUDULARTIKEL"));
    FieldHandle author = d4field(s.mainTable, QStringLiteral("PENULISARTIKEL"));
    FieldHandle source = d4field(s.mainTable, QStringLiteral("SUMBERARTIKEL"));
    CodeBaseErrorPending(s.codeEngine);
    const auto read = [&](int index) {
        ArticleRow r;
        // The record number and ID are taken while the walk stands on the record, so each row can
        // find its record again.
        r.record = d4recNoLow(s.mainTable);
        r.id = f4long(id);
        // `index` is the zero-based visit position, so the first record read gets No. 1 and the
        // tenth No. 10.
        r.number = index + 1;
        // Trailing blanks are cut first, then one space is put in front of the title.
        r.title = QLatin1Char(' ') + TrimTrailingBlanks(ReadFieldText(title));
        r.author = TrimTrailingBlanks(ReadFieldText(author));
        r.source = TrimTrailingBlanks(ReadFieldText(source));
        return r;
    };
    // When the walk yields no vector, the catalogue is set empty; otherwise the rows are ordered
    // by "ID".
    setRows(docview::WalkAll(s, {}, progress, read).value_or(std::vector<ArticleRow>{}),
            {QStringLiteral("ID"), true});
}

} // namespace libraries
