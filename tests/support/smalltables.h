#pragma once
// Small tables made by code, for test fixtures: a table's fields, its rows as values and its tags
// in one call, so a test shows the few rows that matter to it.
//
//   testsupport::WriteTable(dir + "/DFTREATYNEGARA.dbf",
//                           {testsupport::Field("IDNEGARA", 'N', 5), testsupport::Field("NEGARA", 'C', 60)},
//                           {{1, "Singapura"}, {2, "Jepang"}},
//                           {testsupport::Tag("IDNEG_TG", "IDNEGARA")});
#include "xbase/engine.h"
#include "xbase/tag.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

namespace testsupport {

xbase::FieldInfo Field(const char* name, char type, int width = 0, int decimals = 0);
xbase::TagInfo Tag(const QString& name, const QByteArray& key, bool candidate = false);

// One row: a value per field, in the fields' order (fewer values leave the rest blank). Texts go
// into character, memo and date-time fields ("yyyymmddhh:mm:ss"), QByteArray into memos as bytes,
// numbers into numeric fields, QDate into dates, bool (or the stored letter) into logicals; a null
// QVariant leaves the field blank.
using Row = QList<QVariant>;

// Creates the table at `path` (replacing it), appends the rows, makes the tags and closes it. A
// refusal of the engine fails the running test.
void WriteTable(const QString& path, const std::vector<xbase::FieldInfo>& fields,
                const std::vector<Row>& rows, const std::vector<xbase::TagInfo>& tags = {},
                xbase::TableFormat format = xbase::TableFormat::FoxPro2);

// The settings table SETTING of a settings folder, empty, with its tag (as start-up makes it),
// replacing one that is there.
void WriteSettingTable(const QString& settingsFolder);

} // namespace testsupport
