#include "updatefixture.h"

#include "sampledb/packages.h"
#include "sampledb/sampledata.h"
#include "testsupport.h"
#include "update/packages.h"
#include "update/stagedfiles.h"
#include "xbase/engine.h"
#include "xbase/filestore.h"
#include "xbase/inspect.h"
#include "xbase/table.h"
#include "xbase/tag.h"
#include "zip/zip.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <zip.h>

namespace updatetest {

sampledata::Options SmallOptions()
{
    sampledata::Options o;
    o.regulations = 60;
    o.courtDecisions = 40;
    o.articles = 30;
    // A few news clippings and e-learning documents take every path their families take; the
    // sample's 30,000 clippings would be most of the bytes every test copies and reads.
    o.newsClippings = 40;
    o.learningDocuments = 20;
    o.kmkDecrees = 20;
    o.biYears = 1;
    o.seed = 1;
    o.updateHistory = false; // the history holds exactly what the tests install
    return o;
}

void CopyFolder(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(path));
        if (it.fileInfo().isDir()) {
            QDir().mkpath(target);
        } else {
            // Not QFile::copy, which waits for every file to reach the disk: on a machine busy
            // writing, that was most of the time a test took to copy the database.
            const common::ErrorInfo e = update::CopyFile(path, target);
            ASSERT_FALSE(e) << qPrintable(e.text);
        }
    }
}

void CopySampleDatabase(const QString& folder)
{
    static QTemporaryDir built;
    static bool ready = false;
    if (!ready) {
        const common::ErrorInfo e = sampledata::BuildSampleDatabase(built.filePath(QStringLiteral("settings")),
                                                                     built.filePath(QStringLiteral("db")), SmallOptions());
        ASSERT_FALSE(e) << qPrintable(e.text);
        ready = true;
    }
    CopyFolder(built.filePath(QStringLiteral("db")), folder);
}

sampledata::PackageWriter& Packages(int regulations, std::uint64_t seed)
{
    static std::map<std::pair<int, std::uint64_t>, std::unique_ptr<sampledata::PackageWriter>> writers;
    auto& w = writers[{regulations, seed}];
    if (!w) {
        sampledata::Options o = SmallOptions();
        o.regulations = regulations;
        o.seed = seed;
        w = std::make_unique<sampledata::PackageWriter>(o);
        EXPECT_FALSE(w->error()) << qPrintable(w->error().text);
    }
    return *w;
}

Unpacked Unpack(xbase::Engine& engine, const QString& server, const QString& database, const QString& lastUpdateDate)
{
    Unpacked u;
    u.work = QDir(database).filePath(QStringLiteral("Update/Temp"));
    auto list = update::OpenPackageList(engine, QDir(server).filePath(QStringLiteral("UPDHIST.zip")), u.work);
    EXPECT_TRUE(list.ok()) << qPrintable(list.error.text);
    if (!list.ok())
        return u;
    u.list = list.value;
    auto listed = update::ListNewerPackages(engine, *u.list, lastUpdateDate);
    EXPECT_TRUE(listed.ok()) << qPrintable(listed.error.text);
    u.packages = listed.value;
    for (const update::ListedPackage& p : u.packages) {
        const common::ErrorInfo e = update::UnpackPackage(QDir(server).filePath(p.name), u.work, p.name);
        EXPECT_FALSE(e) << qPrintable(e.text);
    }
    return u;
}

QMap<QString, QByteArray> Snapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(folder).relativeFilePath(path);
        if (rel.startsWith(QLatin1String("Update/Temp/")))
            continue;
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        files.insert(rel, QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1));
    }
    return files;
}

QStringList Differences(const QMap<QString, QByteArray>& a, const QMap<QString, QByteArray>& b)
{
    QStringList out;
    for (auto it = a.begin(); it != a.end(); ++it)
        if (b.value(it.key()) != it.value())
            out << it.key();
    for (auto it = b.begin(); it != b.end(); ++it)
        if (!a.contains(it.key()))
            out << it.key();
    return out;
}

QByteArray TableContents(const QString& path, QString* problem)
{
    xbase::Engine engine;
    xbase::Table* t = engine.open(path);
    QString why;
    QByteArray out;
    if (!t) {
        why = QStringLiteral("does not open: ") + engine.errorText();
    } else if (const QStringList check = xbase::inspect::check(*t); !check.isEmpty()) {
        why = check.join(QLatin1Char('\n'));
    } else {
        out = xbase::inspect::dumpJson(*t);
        for (int i = 0; i < t->tagCount(); ++i) {
            std::vector<std::uint32_t> recs;
            t->tag(i)->records(recs);
            out += t->tag(i)->name().toLatin1() + ':';
            for (std::uint32_t r : recs)
                out += QByteArray::number(r) + ' ';
            out += '\n';
        }
    }
    if (problem)
        *problem = why;
    return out;
}

LocalServer::LocalServer()
{
    QDir().mkpath(folder);
    QDir().mkpath(root() + QStringLiteral("/files/VRSRV2"));
}

void LocalServer::setVersion(const QByteArray& text) const
{
    ASSERT_TRUE(writeFile(QStringLiteral("files/VRSRV1/updver.txt"), text));
}

void EditTable(const QString& base, const char* field,
               const std::function<void(QByteArray& dbf, int headerLength, int recordLength, int offset,
                                        int width)>& edit)
{
    int offset = 0, width = 0;
    if (field) {
        xbase::Engine engine;
        xbase::Table* t = engine.open(base);
        ASSERT_NE(t, nullptr) << qPrintable(engine.errorText());
        const int i = t->fieldIndex(QByteArray(field));
        ASSERT_GE(i, 0) << field;
        offset = t->desc(i).offset;
        width = t->desc(i).width;
    }
    const QString dbf =
        xbase::findFileNoCase(QFileInfo(base).absolutePath(), QFileInfo(base).fileName() + ".dbf");
    QByteArray bytes = testsupport::ReadFile(dbf);
    ASSERT_GT(bytes.size(), 32);
    const int headerLength = std::uint8_t(bytes[8]) | std::uint8_t(bytes[9]) << 8;
    const int recordLength = std::uint8_t(bytes[10]) | std::uint8_t(bytes[11]) << 8;
    edit(bytes, headerLength, recordLength, offset, width);
    testsupport::WriteFile(dbf, bytes);
}

void SetMemoPointer(const QString& base, const char* field, int record, const QByteArray& pointer)
{
    EditTable(base, field, [&](QByteArray& dbf, int headerLength, int recordLength, int offset, int width) {
        ASSERT_EQ(width, 10) << "the sample's memo pointers are text";
        dbf.replace(headerLength + (record - 1) * recordLength + offset, width,
                    pointer.rightJustified(width, ' '));
    });
}

void EditServerList(const QString& server, const std::function<void(const QString& table)>& edit)
{
    const QString archive = QDir(server).filePath(QStringLiteral("UPDHIST.zip"));
    QTemporaryDir unpacked;
    QStringList names;
    {
        zipx::Archive zip;
        ASSERT_TRUE(zip.open(archive));
        QStringList written;
        ASSERT_TRUE(zip.extractAll(unpacked.path(), {}, &written));
        for (const zipx::Entry& e : zip.entries())
            names << e.name;
    }
    edit(unpacked.filePath(QStringLiteral("UPDHIST")));
    zipx::Writer w;
    ASSERT_TRUE(w.open(archive));
    for (const QString& name : names)
        ASSERT_TRUE(w.addFile(name, unpacked.filePath(name)));
    ASSERT_TRUE(w.commit());
}

void WriteRawZip(const QString& path, const std::vector<const char*>& names)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    static const char data[] = "x";
    for (const char* n : names) {
        zip_source_t* s = zip_source_buffer(z, data, 1, 0);
        const zip_int64_t index = zip_file_add(z, n, s, ZIP_FL_ENC_RAW);
        ASSERT_GE(index, 0) << n;
        // Stored: a compressor set up for each of ten thousand one-byte entries is most of the
        // time such an archive takes to write.
        ASSERT_EQ(zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_STORE, 0), 0) << n;
    }
    ASSERT_EQ(zip_close(z), 0);
}

void WriteNumberedZip(const QString& path, int count)
{
    std::vector<QByteArray> names;
    for (int i = 0; i < count; ++i)
        names.push_back("f" + QByteArray::number(i) + ".pdf");
    std::vector<const char*> pointers;
    for (const QByteArray& n : names)
        pointers.push_back(n.constData());
    WriteRawZip(path, pointers);
}

} // namespace updatetest
