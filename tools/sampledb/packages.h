#pragma once
// Update packages cut from the sample database, in the update server's layout: each package a zip
// archive holding the tables of the families it brings (under the names the installation looks
// for) and its notes "Readme.rtf"; beside them "UPDHIST.zip" listing every package and
// "updver.txt" carrying the newest package's date. Tests, benchmarks and the local test server of
// the online update install real packages made this way.
//
// Every family of update/families.h is cut the same way from whatever the sample database writes:
// a family whose tables the sample database has needs nothing more here.
#include "common/errors.h"
#include "sampledb/sampledata.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <memory>
#include <vector>

namespace xbase {
class Engine;
}

namespace sampledata {

struct PackageSpec
{
    QString name;         // NAMAFILE; empty gives "UPD<CCYYMMDD>.zip"
    QDate date;           // TGL, the package's date
    QStringList families; // flags, e.g. "PERATURANDATA", "KMKREPLACE"
    // The records the record families (regulations and the merged ones) bring, by ID; empty
    // brings every record of the sample table.
    std::vector<std::int32_t> ids;
    // The database folder the package is meant for. When set and `ids` is empty, the records the
    // package brings are new records there: each table's records are numbered on from the largest
    // ID that table has in that database or in the sample, in record order, so none takes the
    // place of a record the database has. References between the package's records (a decree's
    // or an attachment's regulation, a regulation's history, status, related and in-text links)
    // follow the new numbers, and a regulation's attachment file that the database does not have
    // (a PDF or an attachment page, which no package brings) is left out.
    QString newRecordsFor;
    bool readme = true;    // with "Readme.rtf"
    // Files of the families left out of the package (e.g. "DFFORMULIR.dbf"), matched without regard
    // to case; a family whose files are all left out needs no table in the sample database.
    QStringList leaveOut;
    QByteArray readmeRtf;  // its text; empty: a short note naming what the package brings
};

class PackageWriter
{
public:
    // Builds the sample database the packages are cut from (once, in a temporary folder).
    explicit PackageWriter(const Options& options);
    ~PackageWriter();
    // Why the sample database could not be built (number 0 when it was).
    common::ErrorInfo error() const { return m_error; }
    QString sampleFolder() const;

    // Writes the package into `serverFolder` (created when missing), adds its record to the folder's
    // "UPDHIST.zip" (a package of the same name is replaced) and sets "updver.txt" to the newest
    // date listed.
    common::ErrorInfo write(const QString& serverFolder, const PackageSpec& spec);

private:
    std::unique_ptr<QTemporaryDir> m_scratch;
    common::ErrorInfo m_error;
};

// The database folder's local update history: "Update/UPDHIST" with its memo and the tag
// NAMAFILE_TG (NAMAFILE_T in the file), without records.
common::ErrorInfo WriteUpdateHistoryTable(xbase::Engine& engine, const QString& databaseFolder);

// "a-b,c,..." into IDs (ranges inclusive); nullopt-like empty result with `ok` false when malformed.
std::vector<std::int32_t> ParseIdList(const QString& text, bool* ok);

} // namespace sampledata
