#pragma once
// The sample database's local update history ("Update/UPDHIST"): the packages that brought the
// shipped data, each with its notes, recorded as the online update records an installed package.
// The entries are fixed, so every sample database lists the same history.
#include "common/errors.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace xbase {
class Engine;
}

namespace sampledata {

struct UpdateHistoryEntry
{
    std::int64_t id = 0;       // IDHISTORY
    QString name;              // NAMAFILE
    QDate date;                // TGL; an invalid date is written empty
    QString size;              // SIZE as the list shows it ("2,4 MB")
    std::int64_t realSize = 0; // REALSIZE in bytes
    QStringList families;      // the family flags set to true
    QString title;             // JUDUL
    QByteArray notes;          // KETERANGAN (RTF); empty for none
};

// The history of the sample database: five packages from March to June 2015, two of them dated
// 01/06/2015 (the later correction with the larger IDHISTORY).
std::vector<UpdateHistoryEntry> SampleUpdateHistory();

// Writes the database folder's history table (WriteUpdateHistoryTable) holding `entries` in their
// order.
common::ErrorInfo WriteUpdateHistory(xbase::Engine& engine, const QString& databaseFolder,
                                      const std::vector<UpdateHistoryEntry>& entries);

} // namespace sampledata
