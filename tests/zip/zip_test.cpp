/*
 * Tests the zipx Writer and Archive end to end on archives written into a temporary folder or kept
 * in memory. Archives are made through zipx::Writer, or directly through libzip where a test needs
 * names or attributes the Writer would refuse. They are then opened, listed, read, verified and
 * extracted through zipx::Archive. The checks cover round trips, case-insensitive lookup, selected
 * extraction, progress and cancelling, entry name rules, count and size limits, a full disk, links
 * in the target folder and in the archive, damaged input and fixed entry times. Each extraction
 * that fails is also checked to leave nothing behind.
 */
#include "zip/zip.h"

#include "testprograms.h"
#include "testsupport.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

// Fills the array from a seeded linear congruential generator and keeps the top byte of each
// state. The same size and seed always give the same bytes, and different seeds give different
// content.
QByteArray pattern(int size, int seed)
{
    QByteArray b(size, Qt::Uninitialized);
    quint32 x = quint32(seed) * 2654435761u + 1;
    for (int i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        b[i] = char(x >> 24);
    }
    return b;
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    // Fails both when the file cannot be opened and when fewer bytes are written than were given.
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Writes an archive with raw (unchecked) entry names through libzip directly, as a hostile
// package would be made: our Writer refuses such names.
void writeRawArchive(const QString& path, const QList<QPair<QByteArray, QByteArray>>& entries)
{
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, data] : entries) {
        // The final 0 tells libzip not to free the buffer. The data stays alive in the caller's
        // list until zip_close reads the sources and writes the archive. ZIP_FL_ENC_RAW stores the
        // name bytes as given.
        zip_source_t* s = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        ASSERT_GE(zip_file_add(z, name.constData(), s, ZIP_FL_ENC_RAW), 0) << name.constData();
    }
    // The archive is written only at close, so a write error shows up here.
    ASSERT_EQ(zip_close(z), 0);
}

// Each test gets its own temporary folder, which is removed along with the fixture; path builds
// names inside it.
class ZipTest : public ::testing::Test
{
protected:
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }
};

TEST_F(ZipTest, RoundTripFromMemoryAndFiles)
{
    // 300 KiB of generated bytes are used both for a stored entry and for an entry added from a
    // file.
    const QByteArray big = pattern(300 * 1024, 1);
    const QByteArray text = QByteArray("Peraturan Menteri Keuangan\r\n").repeated(500);
    ASSERT_TRUE(writeFile(path("source.bin"), big));

    zipx::Writer w;
    ASSERT_TRUE(w.open(path("a.zip")));
    EXPECT_TRUE(w.addData(QStringLiteral("docs/readme.txt"), text));
    // The false argument stores this entry uncompressed, which the compressedSize check below
    // depends on.
    EXPECT_TRUE(w.addData(QStringLiteral("stored.bin"), big, false));
    EXPECT_TRUE(w.addFile(QStringLiteral("data/Table/DFRULE.dbf"), path("source.bin")));
    EXPECT_TRUE(w.addData(QStringLiteral("empty.txt"), QByteArray()));
    EXPECT_TRUE(w.addData(QStringLiteral("Café ü.txt"), "unicode name"));
    EXPECT_TRUE(w.addFolder(QStringLiteral("emptyfolder/")));
    ASSERT_TRUE(w.commit());

    zipx::Archive a;
    ASSERT_TRUE(a.open(path("a.zip")));
    const QList<zipx::Entry> entries = a.entries();
    // Entries come back in the order they were added, so the folder added last sits at index 5.
    ASSERT_EQ(entries.size(), 6);
    EXPECT_EQ(entries[0].name, QStringLiteral("docs/readme.txt"));
    EXPECT_EQ(entries[0].size, text.size());
    // Five hundred copies of one line must compress to less than a tenth of their size.
    EXPECT_LT(entries[0].compressedSize, text.size() / 10);
    EXPECT_EQ(entries[1].compressedSize, big.size()); // stored
    EXPECT_TRUE(entries[5].isFolder);

    QByteArray out;
    ASSERT_TRUE(a.read(QStringLiteral("data/Table/DFRULE.dbf"), &out));
    EXPECT_EQ(out, big);
    ASSERT_TRUE(a.read(QStringLiteral("DOCS/README.TXT"), &out)) << "names are found case-insensitively";
    EXPECT_EQ(out, text);
    EXPECT_FALSE(a.read(QStringLiteral("missing"), &out));

    QStringList written;
    const QString target = path("out");
    ASSERT_TRUE(a.extractAll(target, {}, &written));
    // The folder entry makes a directory but is not listed among the written files, so six entries
    // give five names.
    EXPECT_EQ(written.size(), 5);
    EXPECT_EQ(testsupport::ReadFile(target + "/data/Table/DFRULE.dbf"), big);
    EXPECT_EQ(testsupport::ReadFile(target + "/stored.bin"), big);
    EXPECT_EQ(testsupport::ReadFile(target + QStringLiteral("/Café ü.txt")), QByteArray("unicode name"));
    EXPECT_TRUE(QFileInfo::exists(target + "/empty.txt"));
    EXPECT_TRUE(QFileInfo(target + "/emptyfolder").isDir());

    // The system's unzip reads what we write.
    if (!QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty()) {
        // unzip -tq tests every entry quietly; if the test fails, its output is shown.
        const testsupport::ProgramRun r = testsupport::RunProgram(QStringLiteral("unzip"), {QStringLiteral("-tq"), path("a.zip")});
        EXPECT_TRUE(r.ok()) << r.out.constData();
    }
}

TEST_F(ZipTest, OpensFromMemoryAndExtractsSelectedEntries)
{
    zipx::Writer w;
    ASSERT_TRUE(w.open(path("m.zip")));
    ASSERT_TRUE(w.addData(QStringLiteral("UPDHIST.dbf"), "hist"));
    ASSERT_TRUE(w.addData(QStringLiteral("other.dbf"), "other"));
    ASSERT_TRUE(w.commit());

    zipx::Archive a;
    ASSERT_TRUE(a.openData(testsupport::ReadFile(path("m.zip"))));
    QStringList written;
    // Only the entries named in the last argument are extracted, matched without regard to case:
    // "updhist.dbf" selects UPDHIST.dbf, and the file keeps its stored name.
    ASSERT_TRUE(a.extractAll(path("sel"), {}, &written, {QStringLiteral("updhist.dbf")}));
    EXPECT_EQ(written, QStringList{path("sel/UPDHIST.dbf")});
    EXPECT_FALSE(QFileInfo::exists(path("sel/other.dbf")));

    // An archive built in memory reads back the same.
    zipx::Writer mw;
    ASSERT_TRUE(mw.openInMemory());
    ASSERT_TRUE(mw.addData(QStringLiteral("word/document.xml"), "<w:document/>"));
    QByteArray bytes;
    // An in-memory commit hands the archive bytes to the caller; a zip archive begins with "PK".
    ASSERT_TRUE(mw.commit(&bytes));
    ASSERT_TRUE(bytes.startsWith("PK"));
    // The same Archive object is opened again on new data, and the earlier archive is replaced.
    ASSERT_TRUE(a.openData(bytes));
    QByteArray out;
    ASSERT_TRUE(a.read(QStringLiteral("word/document.xml"), &out));
    EXPECT_EQ(out, QByteArray("<w:document/>"));
}

TEST_F(ZipTest, ProgressCoversEveryByteAndCancelLeavesNoPartialFile)
{
    zipx::Writer w;
    ASSERT_TRUE(w.open(path("p.zip")));
    ASSERT_TRUE(w.addData(QStringLiteral("one.bin"), pattern(200 * 1024, 2)));
    ASSERT_TRUE(w.addData(QStringLiteral("two.bin"), pattern(500 * 1024, 3)));
    ASSERT_TRUE(w.commit());

    zipx::Archive a;
    ASSERT_TRUE(a.open(path("p.zip")));

    qint64 last = -1;
    int calls = 0;
    // Progress must never go backwards, must always carry the 700 KiB total of both entries, and
    // must end at that total. More than five calls for two entries show that progress is reported
    // in steps within the entries.
    ASSERT_TRUE(a.extractAll(path("all"), [&](const zipx::Progress& p) {
        EXPECT_GE(p.bytesDone, last);
        EXPECT_EQ(p.bytesTotal, 700 * 1024);
        last = p.bytesDone;
        ++calls;
        return true;
    }));
    EXPECT_EQ(last, 700 * 1024);
    EXPECT_GT(calls, 5);

    QStringList written;
    const zipx::Result r = a.extractAll(
        path("cancel"), [](const zipx::Progress& p) { return p.entryIndex == 0 || p.bytesDone < 300 * 1024; },
        &written);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(written, QStringList{path("cancel/one.bin")});
    EXPECT_EQ(QDir(path("cancel")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("one.bin")})
        << "the cancelled entry leaves no partial or temporary file";
}

TEST(ZipNames, SafeAndUnsafeEntryNames)
{
    struct Case
    {
        const char* name;
        bool safe;
    };
    // Relative names made of ordinary segments pass, and ".." inside a segment, as in "a..b", is
    // allowed. The table refuses any segment that is "." or "..", a leading slash or backslash, a
    // drive letter, an empty segment, "...", a colon, a control byte, DEL and the empty name.
    const Case cases[] = {
        {"file.txt", true},      {"Table/DFRULE.dbf", true},
        {"folder/", true},       {"a..b/c", true},
        {"..", false},           {"../evil", false},
        {"a/../../evil", false}, {"a/./b", false},
        {"/etc/passwd", false},  {"\\windows\\system32", false},
        {"..\\evil.dll", false}, {"a\\..\\..\\evil", false},
        {"C:/evil", false},      {"c:evil", false},
        {"a//b", false},         {"...", false},
        {".. /x", false},        {"a/b:stream", false},
        {"bad\x01name", false},  {"bad\x7fname", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zipx::isSafeEntryName(QString::fromUtf8(c.name)), c.safe) << c.name;
}

TEST_F(ZipTest, TraversalNamesAreRefusedBeforeAnythingIsWritten)
{
    // Each of these names would resolve outside the target: by going up, by being absolute,
    // through backslashes or through a drive letter.
    const char* hostile[] = {"../escape.txt", "/tmp/absolute.txt", "..\\escape.txt", "C:/x.txt",
                             "ok/../../x.txt"};
    for (const char* name : hostile) {
        SCOPED_TRACE(name);
        const QString archive = path("hostile.zip");
        // A harmless entry comes first, so the test shows the whole archive is refused before even
        // the good file is written.
        writeRawArchive(archive, {{"good.txt", "fine"}, {name, "evil"}});
        zipx::Archive a;
        ASSERT_TRUE(a.open(archive));
        const QString target = path("target");
        // The target is cleared each round, so each name is judged only by its own extraction.
        QDir(target).removeRecursively();
        const zipx::Result r = a.extractAll(target);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(name))) << r.error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(target + "/good.txt")) << "nothing is written from a hostile archive";
        // escape.txt beside the target is where "../escape.txt" would land.
        EXPECT_FALSE(QFileInfo::exists(path("escape.txt")));
    }

    // A control byte in a stored name stays itself: an old code page would make "\x01" a glyph
    // that passes for a letter.
    for (const char* name : {"ctl\x01.txt", "del\x7f.txt", "dir\x1f/x.txt"}) {
        SCOPED_TRACE(name);
        writeRawArchive(path("control.zip"), {{"good.txt", "fine"}, {name, "odd"}});
        zipx::Archive a;
        ASSERT_TRUE(a.open(path("control.zip")));
        ASSERT_EQ(a.entries().size(), 2);
        // Names are read as Latin-1 bytes, so each control byte keeps its own code point.
        EXPECT_EQ(a.entries()[1].name, QString::fromLatin1(name));
        const QString target = path("control");
        QDir(target).removeRecursively();
        EXPECT_FALSE(a.extractAll(target));
        // Extraction fails and leaves the target empty, with neither the good file nor any folder
        // in it.
        EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    zipx::Writer w;
    ASSERT_TRUE(w.open(path("w.zip")));
    // The Writer refuses a name that goes up as soon as it is added.
    EXPECT_FALSE(w.addData(QStringLiteral("../x"), "x"));
}

TEST_F(ZipTest, LimitsHoldBeforeAnythingIsWritten)
{
    zipx::Writer w;
    ASSERT_TRUE(w.open(path("sizes.zip")));
    ASSERT_TRUE(w.addData(QStringLiteral("a.bin"), pattern(1000, 5)));
    ASSERT_TRUE(w.addData(QStringLiteral("b.bin"), pattern(3000, 6)));
    ASSERT_TRUE(w.addData(QStringLiteral("c.bin"), QByteArray()));
    ASSERT_TRUE(w.commit());
    // The cases show the order of the limit fields: entry count, largest entry and total unpacked
    // size, with 0 meaning no limit. The three entries hold 1000, 3000 and 0 bytes, 4000 in all,
    // so {3, 3000, 4000} fits exactly and one less than any real figure fails.
    const struct
    {
        zipx::Limits limits;
        const char* error; // part of it; empty when the archive keeps within the limits
    } cases[] = {
        {{}, ""},
        {{3, 3000, 4000}, ""},
        {{2, 0, 0}, "holds 3 entries, more than the 2 allowed"},
        {{0, 2999, 0}, "The entry \"b.bin\" of "},
        {{0, 0, 3999}, "unpacks to more than the 3999 bytes allowed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        zipx::Archive a;
        ASSERT_TRUE(a.open(path("sizes.zip")));
        a.setLimits(c.limits);
        // An empty expected message means the archive keeps within its limits.
        const bool fits = *c.error == '\0';
        const QString target = path("sizes");
        QDir(target).removeRecursively();
        // checkLimits, verifyAll and extractAll must all agree, so the limits hold before anything
        // is read or written. Extraction then writes all three files or none of them.
        for (const zipx::Result& r : {a.checkLimits(), a.verifyAll(), a.extractAll(target)}) {
            EXPECT_EQ(r.ok, fits) << r.error.toStdString();
            EXPECT_TRUE(r.error.contains(QLatin1String(c.error))) << r.error.toStdString();
        }
        EXPECT_EQ(QDir(target).entryList(QDir::Files | QDir::Hidden).size(), fits ? 3 : 0);
    }
}

TEST_F(ZipTest, AFullDiskFailsTheExtractionAndKeepsNoPartOfIt)
{
    // Small entries fail as surely as large ones: no empty file is taken for an extracted one.
    const struct
    {
        const char* name;
        std::vector<int> sizes;
    } cases[] = {{"small entries", {100, 20}}, {"a small entry, then a large one", {100, 200 * 1024}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zipx::Writer w;
        ASSERT_TRUE(w.open(path("full.zip")));
        for (std::size_t i = 0; i < c.sizes.size(); ++i)
            ASSERT_TRUE(w.addData(QStringLiteral("e%1.bin").arg(i), pattern(c.sizes[i], int(i))));
        ASSERT_TRUE(w.commit());
        zipx::Archive a;
        ASSERT_TRUE(a.open(path("full.zip")));
        const QString target = path("full");
        QDir(target).removeRecursively();
        // The target exists beforehand, so the failure comes from writing the files and not from
        // making the folder.
        ASSERT_TRUE(QDir().mkpath(target));
        QStringList written;
        zipx::Result r;
        {
            // While full is in scope, file sizes are held to a limit below the sizes of these
            // entries. The scope ends before the checks, so they run without it.
            testsupport::FileSizeLimit full(10);
            r = a.extractAll(target, {}, &written);
        }
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.diskFull());
        EXPECT_TRUE(r.error.endsWith(QLatin1String("the disk is full"))) << r.error.toStdString();
        // No entry counts as written, not even one whose file was created but stayed empty.
        EXPECT_EQ(written, QStringList());
        EXPECT_EQ(QDir(target).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

TEST_F(ZipTest, DoesNotWriteThroughALinkInTheTargetFolder)
{
    const QString outside = path("outside");
    ASSERT_TRUE(QDir().mkpath(outside));
    const QString target = path("t");
    ASSERT_TRUE(QDir().mkpath(target));
    // sub inside the target is a symbolic link to a folder outside it.
    ASSERT_TRUE(QFile::link(outside, target + "/sub"));
    // Files, and folders to be made below the link (as a folder entry or a file's parents):
    // nothing is created through it, not even an empty folder.
    const struct
    {
        const char* entry;
        const char* made; // what must not appear outside
    } cases[] = {{"sub/x.txt", "/x.txt"}, {"sub/new/deeper/", "/new"}, {"sub/new/deeper/y.txt", "/new"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        writeRawArchive(path("l.zip"), {{c.entry, "x"}});
        zipx::Archive a;
        ASSERT_TRUE(a.open(path("l.zip")));
        const zipx::Result r = a.extractAll(target);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(QStringLiteral("outside the target folder"))) << r.error.toStdString();
        // Whatever the entry would create first below the link must not appear in the outside
        // folder.
        EXPECT_FALSE(QFileInfo::exists(outside + QLatin1String(c.made)));
    }
    // Below a real folder of the target, folders are made as before.
    writeRawArchive(path("l.zip"), {{"real/new/z.txt", "z"}, {"real/empty/", ""}});
    zipx::Archive a;
    ASSERT_TRUE(a.open(path("l.zip")));
    EXPECT_TRUE(a.extractAll(target));
    EXPECT_TRUE(QFileInfo::exists(target + "/real/new/z.txt"));
    EXPECT_TRUE(QFileInfo(target + "/real/empty").isDir());
}

TEST_F(ZipTest, AnArchiveHoldingALinkIsRefusedWhole)
{
    // Made as a Unix zip tool stores a link: the mode in the high half of the attributes.
    const QString archive = path("link.zip");
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    static const char good[] = "fine";
    static const char link[] = "/etc/passwd";
    zip_source_t* s1 = zip_source_buffer(z, good, sizeof good - 1, 0);
    ASSERT_GE(zip_file_add(z, "good.txt", s1, 0), 0);
    zip_source_t* s2 = zip_source_buffer(z, link, sizeof link - 1, 0);
    const zip_int64_t index = zip_file_add(z, "passwd", s2, 0);
    ASSERT_GE(index, 0);
    // The upper 16 bits of the external attributes carry the Unix mode. 0120777 is a symbolic link
    // with every permission bit set, so passwd becomes a link whose content is its target path.
    ASSERT_EQ(zip_file_set_external_attributes(z, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, (0120777u) << 16), 0);
    ASSERT_EQ(zip_close(z), 0);

    zipx::Archive a;
    ASSERT_TRUE(a.open(archive));
    const QList<zipx::Entry> entries = a.entries();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_FALSE(entries[0].isLink);
    EXPECT_TRUE(entries[1].isLink);
    const zipx::Result r = a.extractAll(path("target"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("passwd"))) << r.error.toStdString();
    // The whole archive is refused, so even the good entry is not extracted.
    EXPECT_FALSE(QFileInfo::exists(path("target/good.txt")));
    EXPECT_FALSE(QFileInfo::exists(path("target/passwd")));
}

TEST_F(ZipTest, CorruptArchivesGiveErrors)
{
    zipx::Archive a;
    EXPECT_FALSE(a.open(path("missing.zip")));

    ASSERT_TRUE(writeFile(path("garbage.zip"), pattern(5000, 4)));
    zipx::Result r = a.open(path("garbage.zip"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("not a zip archive"))) << r.error.toStdString();
    // Empty data and a bare local header signature with nothing behind it are both refused.
    EXPECT_FALSE(a.openData(QByteArray()));
    EXPECT_FALSE(a.openData("PK\x03\x04 truncated"));

    // A good archive cut short, and one whose compressed data is damaged.
    zipx::Writer w;
    ASSERT_TRUE(w.open(path("good.zip")));
    const QByteArray text = QByteArray("Kurs Bank Indonesia ").repeated(5000);
    ASSERT_TRUE(w.addData(QStringLiteral("kurs.txt"), text));
    ASSERT_TRUE(w.commit());
    const QByteArray good = testsupport::ReadFile(path("good.zip"));

    // Half of a good archive lacks the central directory at the end of the file, so it cannot be
    // opened.
    EXPECT_FALSE(a.openData(good.left(good.size() / 2)));

    QByteArray damaged = good;
    // Bytes 60 to 119 are XORed. Depending on what they hit, the archive may still open, so the
    // read checks run only when it does.
    for (int i = 60; i < 120; ++i)
        damaged[i] = char(damaged[i] ^ 0x5A);
    if (a.openData(damaged)) {
        QByteArray out;
        // A failed read by index leaves the output empty rather than partly filled.
        EXPECT_FALSE(a.read(0, &out));
        EXPECT_TRUE(out.isEmpty());
        EXPECT_FALSE(a.extractAll(path("damaged")));
        EXPECT_FALSE(QFileInfo::exists(path("damaged/kurs.txt")));
        EXPECT_FALSE(a.verifyAll());
    }

    // An entry larger than the caller allows is refused, not read into memory.
    ASSERT_TRUE(a.openData(good));
    QByteArray out;
    // The third argument caps the size of the read. The 100,000-byte text is above 1000, so the
    // read is refused.
    EXPECT_FALSE(a.read(0, &out, 1000));
}

TEST(ZipWriter, AFixedEntryTimeIsStoredInsteadOfTheCurrentTime)
{
    const QDateTime fixed(QDate(2015, 6, 30), QTime(12, 0));
    zipx::Writer w;
    ASSERT_TRUE(w.openInMemory());
    // The fixed time is set before any entry is added, so every entry takes it in place of the
    // current time.
    w.setEntryTime(fixed);
    ASSERT_TRUE(w.addFolder(QStringLiteral("word/")));
    ASSERT_TRUE(w.addData(QStringLiteral("word/document.xml"), QByteArray("<w:document/>")));
    QByteArray bytes;
    ASSERT_TRUE(w.commit(&bytes));

    zip_error_t error;
    zip_error_init(&error);
    // The buffer source reads the committed bytes without taking ownership, so bytes must outlive
    // the handle that is closed below.
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    zip_t* z = zip_open_from_source(source, ZIP_RDONLY, &error);
    ASSERT_NE(z, nullptr);
    for (zip_uint64_t i = 0; i < 2; ++i) {
        zip_stat_t st;
        ASSERT_EQ(zip_stat_index(z, i, 0, &st), 0);
        // Both the folder and the file entry, read back through libzip itself, carry the fixed
        // time exactly. Zip times keep even seconds, so a time on the hour survives unchanged.
        EXPECT_EQ(QDateTime::fromSecsSinceEpoch(st.mtime), fixed) << st.name;
    }
    zip_close(z);
    zip_error_fini(&error);
}

} // namespace
