// vestara-rtf: every command reads RTF, and bytes that are not RTF fail with a message.
#include "testprograms.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(RtfTool, EveryCommandRefusesBytesThatAreNotRtf)
{
    // The tool is looked up next to the test executable, so both must be built into the same
    // folder; the test stops here if it is not there.
    const QString tool = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vestara-rtf"));
    ASSERT_TRUE(QFileInfo::exists(tool));
    QTemporaryDir dir;
    // Writes `bytes` into the temporary folder under `name` and returns the full path. A failed
    // open is recorded, but the path is still returned.
    const auto file = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const QString plain = file("notes.txt", "Peraturan Menteri Keuangan, not RTF at all\n");
    const QString empty = file("empty.rtf", "");
    // The valid document starts with a UTF-8 byte order mark and blanks before its first group, so
    // the run also checks that the tool skips them.
    const QString rtf = file("doc.rtf", "\xEF\xBB\xBF  {\\rtf1\\ansi Pasal 1\\par Pasal 2}");
    for (const char* command : {"text", "html", "roundtrip"}) {
        SCOPED_TRACE(command);
        // Both the text file and the empty file must give exit code 1, the refusal on stderr and
        // nothing on stdout.
        for (const QString& bad : {plain, empty}) {
            const testsupport::ProgramRun r = testsupport::RunProgram(tool, {QString::fromLatin1(command), bad});
            ASSERT_TRUE(r.ended);
            EXPECT_EQ(r.exitCode, 1);
            EXPECT_TRUE(r.err.contains("is not an RTF document"));
            EXPECT_TRUE(r.out.isEmpty());
        }
        const testsupport::ProgramRun r = testsupport::RunProgram(tool, {QString::fromLatin1(command), rtf});
        ASSERT_TRUE(r.ok()) << r.err.constData();
        EXPECT_TRUE(r.out.contains("Pasal 2"));
    }
}
