#pragma once
// The tax-article catalogue: every record of DFARTIKEL, read once when the window opens, shown
// with the highest ID first. "No." is the running number of the fill (record order) and stays
// with its row whatever the sort.
#include "common/state.h"
#include "docview/featuretables.h"
#include "libraries/libraryrules.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace libraries {

docview::FeatureTableSet ArticleTablesSpec();

struct ArticleRow
{
    std::int32_t record = 0;
    std::int32_t id = 0;
    int number = 0; // "No.": 1, 2, 3 ... in record order
    QString title;  // " " & JUDULARTIKEL without trailing blanks
    QString author;
    QString source;
};

// The grid's columns, in order; "RecNo." and "ID." are hidden.
enum class ArticleColumn
{
    RecNo,
    Id,
    Number,
    Title,
    Author,
    Source
};

class ArticleCatalogue
{
public:
    const std::vector<ArticleRow>& rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }
    const ArticleRow* row(int index) const;

    // Every article (the relation's query all records, `recordCount` their number), highest ID
    // first. Yields when the event loop's time slice has passed.
    void loadAll(vestara::ModDefinition& state, const ProgressFn& progress = {});

    // A header click: the same rows in another order; equal keys keep their record order. Texts
    // sort without regard to letter case.
    void sortBy(ArticleColumn column, bool descending);
    ArticleColumn sortColumn() const { return m_column; }
    bool sortDescending() const { return m_descending; }

private:
    std::vector<ArticleRow> m_rows;
    ArticleColumn m_column = ArticleColumn::Id;
    bool m_descending = true;
};

// Status pane 1502 for a shown article: "Sumber : " and the source.
QString ArticleStatusText(const ArticleRow& row);

} // namespace libraries
