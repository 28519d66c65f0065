#pragma once
// A library catalogue row of rows in memory starts with its record number and its ID, shown in the
// two hidden columns every such catalogue starts with (docview::HiddenRecordColumns). A row type
// adds its own fields and lists its own columns after them:
//
//   struct CourtRow : RecordRow { QString number; ... };
//   QList<docview::RowColumn<CourtRow>> columns = docview::HiddenRecordColumns<CourtRow>();
//   columns << docview::RowColumn<CourtRow>::text(QStringLiteral("Nomor Putusan"), 140, &CourtRow::number);
#include "docview/cataloguerows.h"

#include <cstdint>

namespace libraries {

struct RecordRow
{
    std::int32_t record = 0;
    std::int32_t id = 0;
};

} // namespace libraries
