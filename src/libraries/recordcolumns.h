#pragma once
// The two hidden columns a library catalogue of rows in memory starts with: the row's record
// number ("RecNo.", right-aligned) and its ID ("ID.", centred), their headers centred. A row type
// with `record` and `id` lists its own columns after them:
//
//   QList<docview::RowColumn<CourtRow>> columns = HiddenRecordColumns<CourtRow>();
//   columns << docview::RowColumn<CourtRow>::text(QStringLiteral("Nomor Putusan"), 140, &CourtRow::number);
#include "docview/cataloguerows.h"

namespace libraries {

template <class Row> QList<docview::RowColumn<Row>> HiddenRecordColumns()
{
    using C = docview::RowColumn<Row>;
    return {C::number(QStringLiteral("RecNo."), 40, &Row::record)
                .aligned(Qt::AlignRight | Qt::AlignVCenter)
                .centredHeader()
                .hiddenColumn(),
            C::number(QStringLiteral("ID."), 40, &Row::id)
                .aligned(Qt::AlignHCenter | Qt::AlignVCenter)
                .centredHeader()
                .hiddenColumn()};
}

} // namespace libraries
