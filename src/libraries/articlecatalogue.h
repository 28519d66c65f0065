#pragma once
// The tax-article catalogue: every record of DFARTIKEL, read once when the window opens, shown
// with the highest ID first. "No." is the running number of the fill (record order) and stays
// with its row whatever the sort.
#include "common/state.h"
#include "docview/cataloguerows.h"
#include "docview/featuretables.h"
#include "libraries/recordcolumns.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace libraries {

docview::FeatureTableSet ArticleTablesSpec();

struct ArticleRow : RecordRow
{
    int number = 0; // "No.": 1, 2, 3 ... in record order
    QString title;  // " " & JUDULARTIKEL without trailing blanks
    QString author;
    QString source;
};

// The catalogue's columns: the hidden "RecNo." and "ID.", then "No.", "Judul", "Penulis" and
// "Sumber", every header centred. A header click sorts the visible ones: "NO" by the number,
// "JUDULARTIKEL", "PENULISARTIKEL" and "SUMBERARTIKEL" by their text, letter case ignored.
QList<docview::RowColumn<ArticleRow>> ArticleColumns();

// The articles in memory, through ArticleColumns(), and by "ID" (the opening order); equal keys
// keep their record order.
class ArticleCatalogue : public docview::RowVector<ArticleRow>
{
public:
    ArticleCatalogue();

    // Every article (the relation's query all records, `recordCount` their number), highest ID
    // first. Yields when the event loop's time slice has passed.
    void loadAll(common::ModDefinition& state, const docview::ProgressFn& progress = {});
};

} // namespace libraries
