#pragma once
// A library catalogue row of rows in memory starts with its record number and its ID, shown in two
// hidden columns: "RecNo." (right-aligned) and "ID." (centred), their headers centred. A row type
// adds its own fields and lists its own columns after them:
//
//   struct CourtRow : RecordRow { QString number; ... };
//   QList<docview::RowColumn<CourtRow>> columns = HiddenRecordColumns<CourtRow>();
//   columns << docview::RowColumn<CourtRow>::text(QStringLiteral("Nomor Putusan"), 140, &CourtRow::number);
#include "docview/cataloguerows.h"

#include <cstdint>

namespace libraries {

struct RecordRow
{
    std::int32_t record = 0;
    std::int32_t id = 0;
};

template <class Row> QList<docview::RowColumn<Row>> HiddenRecordColumns()
{
    using C = docview::RowColumn<Row>;
    // The row's own fields to the columns (they are RecordRow's).
    using Field = std::int32_t Row::*;
    return {C::number(QStringLiteral("RecNo."), 40, Field(&Row::record))
                .aligned(Qt::AlignRight | Qt::AlignVCenter)
                .centredHeader()
                .hiddenColumn(),
            C::number(QStringLiteral("ID."), 40, Field(&Row::id))
                .aligned(Qt::AlignHCenter | Qt::AlignVCenter)
                .centredHeader()
                .hiddenColumn()};
}

} // namespace libraries
