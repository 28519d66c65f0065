#pragma once
// Shared pieces of the update tests: a small sample database to install into, update packages cut
// from the sample generator in the server's layout, the unpacking the update run does before it
// installs, a reporter that records what it is told, and a picture of a folder's files to compare
// before and after.
#include "support/httpserver.h"
#include "update/history.h"
#include "update/reporter.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

namespace sampledata {
struct Options;
class PackageWriter;
} // namespace sampledata

namespace xbase {
class Engine;
class Table;
} // namespace xbase

namespace updatetest {

// The options of the small sample database the tests install into (seed 1).
sampledata::Options SmallOptions();
// A copy of that database in `folder` (built once per test program, then copied).
void CopySampleDatabase(const QString& folder);
// A package writer over the small sample options, with `regulations` regulations and `seed`
// (built once per combination and kept for the test program's life).
sampledata::PackageWriter& Packages(int regulations = 80, std::uint64_t seed = 1);

void CopyFolder(const QString& from, const QString& to);

// What the update run has done by the time it installs: the server's list unpacked into the work
// folder, the packages newer than `lastUpdateDate` listed and each unpacked into a folder of its
// own name.
struct Unpacked
{
    QString work;
    xbase::Table* list = nullptr; // open in the engine given
    std::vector<update::ListedPackage> packages;
};
Unpacked Unpack(xbase::Engine& engine, const QString& server, const QString& database,
                const QString& lastUpdateDate = QStringLiteral("20150630"));

// Every file below `folder` (relative path -> SHA-1 of its bytes), hidden ones included; the work
// folder "Update/Temp" is left out.
QMap<QString, QByteArray> Snapshot(const QString& folder);
// The names that differ between two snapshots.
QStringList Differences(const QMap<QString, QByteArray>& a, const QMap<QString, QByteArray>& b);

// A table's records as text (every field, memos included) and its tags' orders; "" when it does not
// open or its tags disagree with its records (`problem` says why).
QByteArray TableContents(const QString& path, QString* problem = nullptr);

// A table file's bytes edited behind the engine's back: `edit` gets the bytes of the table `base`
// (path without extension), the header's length and record length, and the offset and width of
// the field `field` (when given).
void EditTable(const QString& base, const char* field,
               const std::function<void(QByteArray& dbf, int headerLength, int recordLength, int offset,
                                        int width)>& edit);
// The memo pointer of record `record`'s field `field` in the table `base` set to `pointer` (a text
// pointer of ten characters).
void SetMemoPointer(const QString& base, const char* field, int record, const QByteArray& pointer);
// The package list "UPDHIST.zip" of the server folder `server` unpacked, its table "UPDHIST"
// (path without extension) handed to `edit`, and packed again.
void EditServerList(const QString& server, const std::function<void(const QString& table)>& edit);

// A zip archive with the given raw entry names (written with libzip, which stores any name), each
// of one byte.
void WriteRawZip(const QString& path, const std::vector<const char*>& names);
// An archive of `count` one-byte entries "f<n>.pdf".
void WriteNumberedZip(const QString& path, int count);

// A local update server: the tests' HTTP server, whose "files/VRSRV1" is the first server's folder
// and "files/VRSRV2" the second's; its log ("<path> <status>" per line) proves what was fetched.
struct LocalServer : testsupport::HttpServer
{
    QString folder = root() + QStringLiteral("/files/VRSRV1");

    LocalServer();
    void setVersion(const QByteArray& text) const;
};

// While alive, the points named in `points` (comma-separated, e.g. "rename:DFRULE.dbf") fail, in
// this process and in the processes it starts (VESTARA_TEST_FAIL_AT).
struct FailAt
{
    explicit FailAt(const QByteArray& points) { qputenv("VESTARA_TEST_FAIL_AT", points); }
    ~FailAt() { qunsetenv("VESTARA_TEST_FAIL_AT"); }
    FailAt(const FailAt&) = delete;
    FailAt& operator=(const FailAt&) = delete;
};

struct RecordingReporter : update::Reporter
{
    QStringList statuses;
    QStringList counters;
    std::vector<int> installed;
    int focusReturns = 0;
    int lastMaximum = -1;
    void status(const QString& text) override { statuses << text; }
    void counter(const QString& text) override { counters << text; }
    void progressRange(int maximum) override { lastMaximum = maximum; }
    void packageInstalled(int index, int) override { installed.push_back(index); }
    void returnFocus() override { ++focusReturns; }
    void yield() override {}
};

} // namespace updatetest
