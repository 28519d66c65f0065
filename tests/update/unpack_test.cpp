// Unpacking and checking a package archive: names that escape its folder, a full disk, and the
// memory a large entry takes.
#include "common/errors.h"
#include "testsupport.h"
#include "update/packages.h"
#include "updatefixture.h"
#include "zip/zip.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

namespace {

TEST(Unpack, APackageArchiveThatEscapesItsFolderIsRefusedWhole)
{
    QTemporaryDir dir;
    const QString work = dir.filePath(QStringLiteral("work/Temp"));
    const struct
    {
        std::vector<const char*> entries;
        bool ok;
    } cases[] = {
        {{"PERATURAN.dbf", "Readme.rtf"}, true},
        {{"PERATURAN.dbf", "../evil.dbf"}, false},
        {{"/etc/evil"}, false},
        {{"C:/evil.dbf"}, false},
        {{"sub\\..\\..\\evil"}, false},
        {{"PERATURAN.dbf", "evil\x01.dbf"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries.back());
        const QString archive = dir.filePath(QStringLiteral("p.zip"));
        updatetest::WriteRawZip(archive, c.entries);
        const common::ErrorInfo e = update::UnpackPackage(archive, work, QStringLiteral("UPD1.zip"));
        EXPECT_EQ(!e, c.ok) << qPrintable(e.text);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("work/evil.dbf"))));
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("evil.dbf"))));
        if (!c.ok) {
            EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("/UPD1.zip/PERATURAN.dbf")));
        }
    }
    for (const char* name : {"../UPD1.zip", "a/b.zip", "..", "C:x.zip", "UPDHIST.zip", "peraturan.DBF", ""}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(update::UnpackPackage(dir.filePath(QStringLiteral("p.zip")), work, QLatin1String(name)));
    }
    // More entries than a package may hold: refused before anything is written.
    updatetest::WriteNumberedZip(dir.filePath(QStringLiteral("p.zip")), 10001);
    const common::ErrorInfo e = update::UnpackPackage(dir.filePath(QStringLiteral("p.zip")), work, QStringLiteral("UPD1.zip"));
    EXPECT_TRUE(e.text.contains(QLatin1String("holds 10001 entries, more than the 10000 allowed"))) << qPrintable(e.text);
    EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("/UPD1.zip")));
}

TEST(Unpack, AFullDiskIsSaidAndNoPartOfThePackageIsKept)
{
    QTemporaryDir dir;
    const QString work = dir.filePath(QStringLiteral("work/Temp"));
    const QString archive = dir.filePath(QStringLiteral("p.zip"));
    // Small entries fail as surely as large ones.
    const struct
    {
        const char* name;
        std::vector<int> sizes;
    } cases[] = {{"small entries", {100, 20}}, {"a small entry, then a large one", {100, 200 * 1024}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zipx::Writer w;
        ASSERT_TRUE(w.open(archive));
        for (std::size_t i = 0; i < c.sizes.size(); ++i)
            ASSERT_TRUE(w.addData(QStringLiteral("PERATURAN%1.dbf").arg(i), QByteArray(c.sizes[i], 'x')));
        ASSERT_TRUE(w.commit());
        common::ErrorInfo e;
        {
            testsupport::FileSizeLimit full(10);
            e = update::UnpackPackage(archive, work, QStringLiteral("UPD1.zip"));
        }
        EXPECT_EQ(e.number, common::err::DiskFull) << qPrintable(e.text);
        EXPECT_TRUE(e.text.startsWith(QLatin1String("p.zip tidak dapat dibongkar: Cannot write "))) << qPrintable(e.text);
        EXPECT_TRUE(e.text.endsWith(QLatin1String(": the disk is full"))) << qPrintable(e.text);
        EXPECT_FALSE(QFileInfo::exists(work + QStringLiteral("/UPD1.zip")));
    }
}

// The peak of this process's resident memory from the last reset, and the reset itself (Linux).
bool ResetPeakMemory()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}
qint64 MemoryKb(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

TEST(Unpack, APackageIsCheckedAPieceAtATime)
{
    // One entry of 200 MB (zeros, so the archive stays small).
    QTemporaryDir dir;
    const QString zeros = dir.filePath(QStringLiteral("zeros.bin"));
    {
        QFile f(zeros);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(qint64(200) << 20));
    }
    const QString archive = dir.filePath(QStringLiteral("UPD1.zip"));
    zipx::Writer w;
    ASSERT_TRUE(w.open(archive));
    ASSERT_TRUE(w.addFile(QStringLiteral("PERATURAN.fpt"), zeros));
    ASSERT_TRUE(w.commit());
    QFile::remove(zeros);

    if (!ResetPeakMemory())
        GTEST_SKIP() << "the peak of resident memory cannot be reset here";
    const qint64 before = MemoryKb("VmRSS:");
    EXPECT_EQ(update::ArchiveProblem(archive).toStdString(), "");
    const qint64 grew = MemoryKb("VmHWM:") - before;
    EXPECT_LT(grew, 64 * 1024) << grew << " kB more at the peak";
}

} // namespace
