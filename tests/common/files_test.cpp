// File helpers: FileExists, ReadTextFile, WriteTextFile, path joining, case-insensitive lookup,
// OpenHelp, the desktop opener.
#include "common/files.h"
#include "common/messages.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace common;

namespace {

// Reads a file's raw bytes, so checks compare exactly what was stored with no code-page
// conversion; a file that cannot be opened gives "<missing>" instead of an empty array, so an
// absent file never equals an expected empty content.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Gives each test its own temporary folder, which is removed when the fixture's QTemporaryDir is
// destroyed, so files one test writes never reach the next.
class FilesTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // Builds a path inside the temporary folder; the name may contain '/' to reach subfolders,
    // e.g. path("Table/Update/updver.txt").
    QString path(const QString& name) const { return dir.filePath(name); }
};

} // namespace

TEST_F(FilesTest, FileExistsAnswersForEveryKindOfName)
{
    // The only entries are one file in upper case and one folder, so every other name in the table
    // must answer false.
    testsupport::WriteFile(path(QStringLiteral("DFRULE.DBF")), "x");
    QDir().mkpath(path(QStringLiteral("Folder")));
    const struct
    {
        QString name;
        bool exists;
    } cases[] = {
        {path(QStringLiteral("DFRULE.DBF")), true},
        {path(QStringLiteral("dfrule.dbf")), true}, // names are matched without regard to case
        {path(QStringLiteral("Folder")), false},    // a folder is not a file
        {QString(), false},
        {QStringLiteral("   "), false},
        {path(QStringLiteral("missing/DFRULE.DBF")), false},
        {QStringLiteral("Z:\\no\\drive\\file.txt"), false},
        {path(QStringLiteral("DFRULE.DBF/inside")), false},
    };
    // The capture is opened before the loop so that any message box FileExists raised would be
    // counted; none is allowed, even for the empty, blank and bad-drive names.
    MessageCapture capture;
    for (const auto& c : cases)
        EXPECT_EQ(FileExists(c.name), c.exists) << qPrintable(c.name);
    EXPECT_EQ(capture.count(), 0);
}

TEST_F(FilesTest, ReadTextFileGivesTheWholeFileInTheAnsiCodePage)
{
    // An empty file must read as a success with empty text, not as a failure.
    testsupport::WriteFile(path(QStringLiteral("empty.txt")), {});
    const auto empty = ReadTextFile(path(QStringLiteral("empty.txt")));
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty.value.isEmpty());

    // The content has CRLF line ends and two bytes above 0x7F; the expected string shows the line
    // ends kept and those bytes read through the ANSI code page.
    testsupport::WriteFile(path(QStringLiteral("updver.txt")), "Vestara\r\n20150630\r\n\x80 caf\xe9");
    // Asked for in upper case while the file is stored in lower case, so the read also depends on
    // the case-insensitive lookup.
    const auto text = ReadTextFile(path(QStringLiteral("UPDVER.TXT")));
    ASSERT_TRUE(text.ok());
    EXPECT_EQ(text.value, QStringLiteral("Vestara\r\n20150630\r\n\u20ac caf\u00e9"));
}

TEST_F(FilesTest, ReadTextFileHandsErrorsBack)
{
    // A folder passed as the file name must fail with an access error, not with not-found.
    QDir().mkpath(path(QStringLiteral("Folder")));
    const struct
    {
        QString name;
        int number;
    } cases[] = {
        {path(QStringLiteral("missing.txt")), err::FileNotFound},
        {path(QStringLiteral("no/such/folder/file.txt")), err::PathNotFound},
        {path(QStringLiteral("Folder")), err::PathFileAccess},
        {QString(), err::BadFileName},
    };
    // Each failure must carry both the number the case names and a non-empty text.
    for (const auto& c : cases) {
        const auto r = ReadTextFile(c.name);
        EXPECT_FALSE(r.ok()) << qPrintable(c.name);
        EXPECT_EQ(r.error.number, c.number) << qPrintable(c.name);
        EXPECT_FALSE(r.error.text.isEmpty());
    }
}

TEST_F(FilesTest, WriteTextFileOverwritesOrAppends)
{
    const QString file = path(QStringLiteral("updver.txt"));
    // WriteTextFile's result converts to false on success, which EXPECT_FALSE relies on here and
    // below.
    EXPECT_FALSE(WriteTextFile(QStringLiteral("first"), file, true)); // append creates a missing file
    EXPECT_EQ(readBytes(file), QByteArray("first"));
    EXPECT_FALSE(WriteTextFile(QStringLiteral("+second"), file, true));
    EXPECT_EQ(readBytes(file), QByteArray("first+second"));
    // Overwrite mode replaces the whole content; the euro sign is stored as the single byte 0x80,
    // the same code-page mapping ReadTextFile applies when reading.
    EXPECT_FALSE(WriteTextFile(QStringLiteral("only \u20ac"), file, false));
    EXPECT_EQ(readBytes(file), QByteArray("only \x80"));
}

TEST_F(FilesTest, WriteTextFileRefusesWhatItCannotWriteFaithfully)
{
    const QString file = path(QStringLiteral("keep.txt"));
    testsupport::WriteFile(file, "old");
    // These characters have no mapping in the code page, so the write must fail before the file is
    // touched and the old bytes must remain.
    const ErrorInfo e = WriteTextFile(QStringLiteral("\u4e2d\u6587"), file, false);
    EXPECT_TRUE(e.failed());
    EXPECT_EQ(readBytes(file), QByteArray("old")); // nothing was emptied
    // A missing parent folder is not created; the write reports PathNotFound.
    EXPECT_EQ(WriteTextFile(QStringLiteral("x"), path(QStringLiteral("no/folder/x.txt")), false).number,
              err::PathNotFound);
}

TEST_F(FilesTest, PathsJoinWithOneSeparator)
{
    // A trailing separator on the base and a leading one on the tail collapse, so exactly one '/'
    // joins them.
    EXPECT_EQ(JoinPath(QStringLiteral("/a/b/"), QStringLiteral("DFRULE")), QStringLiteral("/a/b/DFRULE"));
    EXPECT_EQ(JoinPath(QStringLiteral("/a/b"), QStringLiteral("/Update/updver.txt")),
              QStringLiteral("/a/b/Update/updver.txt"));
    // An empty base gives the tail unchanged, with no leading '/'.
    EXPECT_EQ(JoinPath(QString(), QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_EQ(WithTrailingSeparator(QStringLiteral("/a/b")), QStringLiteral("/a/b/"));
    // Several trailing separators collapse to one; the root "/" stays as it is and an empty path
    // stays empty instead of becoming "/".
    EXPECT_EQ(WithTrailingSeparator(QStringLiteral("/a/b//")), QStringLiteral("/a/b/"));
    EXPECT_EQ(WithTrailingSeparator(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(WithTrailingSeparator(QString()), QString());
    // MyDocumentsPath has no trailing separator, so callers join to it with JoinPath or add one
    // with WithTrailingSeparator.
    EXPECT_FALSE(MyDocumentsPath().endsWith(QLatin1Char('/')));
}

TEST_F(FilesTest, ResolvePathMatchesEveryPartWithoutRegardToCase)
{
    // The folders and the file are created in mixed case; the lookups below ask in other cases and
    // must get back the names as stored.
    QDir().mkpath(path(QStringLiteral("Table/Update")));
    testsupport::WriteFile(path(QStringLiteral("Table/Update/updver.txt")), "x");
    EXPECT_EQ(ResolvePath(path(QStringLiteral("TABLE/update/UPDVER.TXT"))),
              path(QStringLiteral("Table/Update/updver.txt")));
    // One component that matches nothing makes the whole result empty, not a partial path.
    EXPECT_TRUE(ResolvePath(path(QStringLiteral("Table/Nothing/updver.txt"))).isEmpty());
    // FindInFolder gives only the entry's stored name, not a full path.
    EXPECT_EQ(FindInFolder(path(QStringLiteral("Table")), QStringLiteral("UPDATE")),
              QStringLiteral("Update"));
}

TEST_F(FilesTest, OpenHelpWithoutTheHelpProgramSaysSoAndStartsNothing)
{
    // Both launchers count their calls, so any attempt to start something would make started
    // nonzero.
    int started = 0;
    // The program folder is the empty temporary folder, so no help program can be found there.
    OverrideProgramFolder(dir.path());
    OverrideLaunchers([&](const QString&) { return ++started > 0; },
                      [&](const QString&) { return ++started > 0; });
    MessageCapture capture;
    OpenHelp();
    ASSERT_EQ(capture.count(), 1);
    EXPECT_EQ(capture.last().text, QStringLiteral("Help file doesn't exist"));
    EXPECT_EQ(capture.last().title, QStringLiteral("Missing Help File"));
    EXPECT_EQ(capture.last().icon, MessageIcon::Warning);
    EXPECT_EQ(started, 0);
    // The launcher and folder overrides are program-wide; clearing them gives later tests the real
    // ones.
    OverrideLaunchers({}, {});
    OverrideProgramFolder({});
}

TEST_F(FilesTest, OpenHelpStartsTheHelpProgramFoundInAnyCase)
{
    // started collects native launches and opened collects hand-offs to the desktop opener, so
    // each assertion can tell which path OpenHelp took.
    QStringList started, opened;
    OverrideProgramFolder(dir.path());
    OverrideLaunchers(
        [&](const QString& p) {
            started << p;
            return true;
        },
        [&](const QString& p) {
            opened << p;
            return true;
        });
    MessageCapture capture;

    // This file has no execute permission; it is found despite its mixed case and passed to the
    // desktop opener.
    testsupport::WriteFile(path(QStringLiteral("vrhelp.EXE")), "MZ");
    OpenHelp(); // not executable here: handed to the desktop's opener
    EXPECT_EQ(opened, QStringList{path(QStringLiteral("vrhelp.EXE"))});

    // A second candidate with the owner's execute bit; once it exists, OpenHelp starts it through
    // the native launcher instead of the desktop opener.
    testsupport::WriteFile(path(QStringLiteral("VRHelp")), "#!/bin/sh\n");
    QFile::setPermissions(path(QStringLiteral("VRHelp")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    OpenHelp(); // a native program wins
    EXPECT_EQ(started, QStringList{path(QStringLiteral("VRHelp"))});
    // Neither call raised a message.
    EXPECT_EQ(capture.count(), 0);
    OverrideLaunchers({}, {});
    OverrideProgramFolder({});
}

// The desktop's opener answers by its exit code, after ShellOpen has returned: a refusal (no
// program for the file's type) or an opener that cannot start reaches `failed` once; a file that
// opened never does.
TEST_F(FilesTest, ShellOpenReportsTheDesktopOpenersRefusal)
{
    // The name contains a space, so the argument check below also shows the whole path reaches the
    // opener as one argument.
    const QString document = path(QStringLiteral("Lampiran PMK.pdf"));
    testsupport::WriteFile(document, "%PDF-1.4\n");
    const struct
    {
        const char* name;
        QByteArray script; // empty: no such program
        bool fails;
    } cases[] = {
        {"opens", "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.arg\"\nexit 0\n", false},
        {"no program for the type", "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.arg\"\nexit 3\n", true},
        {"the program fails", "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.arg\"\nexit 4\n", true},
        {"killed", "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.arg\"\nkill -9 $$\n", true},
        {"no opener", QByteArray(), true},
    };
    for (const auto& c : cases) {
        // Each case gets its own opener named after the case with blanks replaced, e.g. "no
        // program for the type" becomes "no-program-for-the-type"; its script writes its first
        // argument to a sibling ".arg" file.
        const QString opener = path(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('-')));
        // The "no opener" case writes nothing, so the override names a path where no program
        // exists.
        if (!c.script.isEmpty()) {
            testsupport::WriteFile(opener, c.script);
            QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        OverrideDesktopOpener(opener);
        int failures = 0;
        // ShellOpen returns before the opener has answered; the callback is its only way of
        // reporting a failure.
        ShellOpen(document, [&failures] { ++failures; });
        EXPECT_EQ(failures, 0) << c.name << ": the answer comes from the event loop";
        if (!c.script.isEmpty()) {
            // The opener got the file's whole path.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return readBytes(opener + QStringLiteral(".arg")) == document.toUtf8(); }, testsupport::kEventWaitMs))
                << c.name;
        }
        // Failing cases wait, up to the shared event timeout, for the callback to be delivered by
        // the event loop.
        if (c.fails) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return failures > 0; }, testsupport::kEventWaitMs)) << c.name;
        }
        // The extra wait lets a late or repeated callback be counted, so each failing case must
        // end with exactly one call and a successful one with none.
        QTest::qWait(300); // an opener that answered late, or twice, would show here
        EXPECT_EQ(failures, c.fails ? 1 : 0) << c.name;
    }
    // Clears the program-wide opener override for later tests.
    OverrideDesktopOpener({});
}
