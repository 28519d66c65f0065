#pragma once
// The attachments' help file of the sample database: "AttDAT.chm" in the database folder with one
// page for every regulation whose attachment is a help page (STATUSLAMP 1), under its LAMP name.
#include "common/errors.h"
#include "sampledb/sampledata.h"

namespace sampledata {

common::ErrorInfo WriteAttachmentHelpFile(const QString& databaseFolder, const SampleData& data);

} // namespace sampledata
