// Real RTF written by other tools (tests/interop/rtf): every file reads, its text matches what
// independent readers made of it, and the fuzz entry holds on it.
#include "richtext/rtf.h"
#include "rtf_fuzz_entry.h"
#include "testsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>

namespace {

QString rtfDir()
{
    return testsupport::interopDir() + QStringLiteral("/rtf");
}

QStringList corpus()
{
    QStringList files;
    QDirIterator it(rtfDir(), {QStringLiteral("*.rtf")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// Whitespace-insensitive text: runs of blanks, tabs and breaks become one space.
QString normalised(QString text)
{
    text.replace(QChar(0x00A0), u' ');
    text.replace(QChar::ObjectReplacementCharacter, u' ');
    return text.simplified();
}

TEST(RtfInterop, EveryFileReads)
{
    const QStringList files = corpus();
    ASSERT_GE(files.size(), 40) << "corpus at " << rtfDir().toStdString();
    for (const QString& path : files) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray rtf = testsupport::ReadFile(path);
        QTextDocument doc;
        const richtext::ReadResult result = richtext::readRtf(rtf, &doc);
        EXPECT_TRUE(result.ok);
        EXPECT_TRUE(result.warning.isEmpty()) << result.warning.toStdString();
        EXPECT_FALSE(result.sections.isEmpty());
        EXPECT_GT(doc.characterCount(), 2) << "something was read";
        EXPECT_EQ(richtext::plainTextFromRtf(rtf), richtext::plainText(doc)) << "the fast path agrees";
    }
}

// striprtf's expected texts: cells separated by '|', links followed by ("url").
TEST(RtfInterop, TextMatchesStriprtf)
{
    const QDir dir(rtfDir() + QStringLiteral("/striprtf"));
    const QStringList expectedFiles =
        QDir(dir.filePath(QStringLiteral("expected-text"))).entryList({"*.txt"});
    ASSERT_GE(expectedFiles.size(), 10);
    for (const QString& name : expectedFiles) {
        SCOPED_TRACE(name.toStdString());
        const QString base = name.chopped(4);
        QString expected = QString::fromUtf8(testsupport::ReadFile(dir.filePath(QStringLiteral("expected-text/") + name)));
        expected.remove(QRegularExpression(QStringLiteral("\\(\"[^\"]*\"\\)")));
        if (base == QLatin1String("encoding")) {
            // The file holds two RTF documents one after the other; the document ends with the
            // first one's closing brace, and striprtf went on through the second (mis-decoding
            // its \'hh escapes on the way). The bytes win: we compare the first document only.
            expected = expected.left(expected.indexOf(QLatin1String("Text2:")));
        }
        QString actual = richtext::plainTextFromRtf(testsupport::ReadFile(dir.filePath(base + QStringLiteral(".rtf"))));
        // '|' is striprtf's cell separator; a literal '|' in a file reads the same either way.
        expected.replace(u'|', u' ');
        actual.replace(u'|', u' ');
        EXPECT_EQ(normalised(actual), normalised(expected));
    }
}

// RtfPipe's expected HTML, reduced to its text.
TEST(RtfInterop, TextMatchesRtfPipe)
{
    // Where the expected file and the bytes disagree, the bytes win:
    const QHash<QString, QString> knownDifferences = {
        // "abc" in the Symbol font: the HTML keeps the letters, the page shows Greek letters.
        {QStringLiteral("Test01"), QStringLiteral("symbol font")},
        // The stored HTML belongs to nested_tables.rtf, not to this file.
        {QStringLiteral("image_from_strings"), QStringLiteral("wrong expected file")},
        // \chdate: RtfPipe printed the date of its own run.
        {QStringLiteral("paragraphs_fonts"), QStringLiteral("date field")},
        // \uc2 with a double-byte fallback: RtfPipe skipped one byte too few and shows the
        // trail bytes 'I' and 'W' as letters.
        {QStringLiteral("japanese"), QStringLiteral("fallback count")},
    };
    int compared = 0;
    QDirIterator it(rtfDir() + QStringLiteral("/rtfpipe"), {QStringLiteral("*.html")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString htmlPath = it.next();
        const QString base = QFileInfo(htmlPath).completeBaseName();
        const QString rtfPath =
            QFileInfo(htmlPath).dir().filePath(QStringLiteral("../") + base + QStringLiteral(".rtf"));
        SCOPED_TRACE(rtfPath.toStdString());
        QString html = QString::fromUtf8(testsupport::ReadFile(htmlPath));
        html.remove(QRegularExpression(QStringLiteral("<style.*?</style>"),
                                       QRegularExpression::DotMatchesEverythingOption));
        html.replace(
            QRegularExpression(QStringLiteral("</?(p|div|br|td|th|tr|li|table|h\\d|ul|ol)\\b[^>]*>")),
            QStringLiteral(" "));
        const QString expected = QTextDocumentFragment::fromHtml(html).toPlainText();
        const QString actual = richtext::plainTextFromRtf(testsupport::ReadFile(rtfPath));
        if (knownDifferences.contains(base)) {
            EXPECT_NE(normalised(actual), normalised(expected))
                << "now matches: drop it from the known differences";
            continue;
        }
        EXPECT_EQ(normalised(actual).toStdString(), normalised(expected).toStdString());
        ++compared;
    }
    EXPECT_GE(compared, 18);
}

// Hand-checked facts of the LibreOffice regression inputs.
TEST(RtfInterop, LibreOfficeCases)
{
    const QString dir = rtfDir() + QStringLiteral("/libreoffice/");
    auto text = [&](const char* name) {
        return richtext::plainTextFromRtf(testsupport::ReadFile(dir + QLatin1String(name)));
    };
    EXPECT_EQ(text("bin-skipping.rtf"), QStringLiteral("text")) << "MUST NOT IMPORT sits inside \\bin data";
    EXPECT_EQ(text("copypaste-footnote.rtf"), QStringLiteral("aaa"));
    EXPECT_EQ(text("hyperlink.rtf"), QStringLiteral("Helloworld!"));
    EXPECT_EQ(text("breakpage-table.rtf"), QStringLiteral("Test\r\n\r\nTEST\t\r\n"));

    QTextDocument doc;
    richtext::readRtf(testsupport::ReadFile(dir + QStringLiteral("hyperlink-with-backslashes.rtf")), &doc);
    EXPECT_EQ(doc.find(QStringLiteral("link")).charFormat().anchorHref(),
              QStringLiteral("c:\\temp\\doc1.doc"));
    richtext::readRtf(testsupport::ReadFile(dir + QStringLiteral("cs-bold.rtf")), &doc);
    EXPECT_EQ(doc.find(QStringLiteral("bold")).charFormat().fontWeight(), QFont::Bold);
    const auto sections =
        richtext::readRtf(testsupport::ReadFile(dir + QStringLiteral("breakpage-table.rtf")), &doc).sections;
    ASSERT_EQ(sections.size(), 2);
    EXPECT_EQ(sections[0].page.paperWidth, 11905);
}

TEST(RtfInterop, FuzzEntryHoldsOnEveryFileAndStoredInput)
{
    QStringList inputs = corpus();
    QDirIterator stored(QStringLiteral(VESTARA_RTF_FUZZ_REGRESSIONS), QDir::Files);
    while (stored.hasNext())
        inputs << stored.next();
    for (const QString& path : inputs) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray bytes = testsupport::ReadFile(path);
        EXPECT_EQ(richtext::fuzz::readerEntry(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                              size_t(bytes.size())),
                  0);
    }
}

// Draws documents the way a view would, for a person to look at ($VESTARA_SCREENSHOTS), and
// checks that something was drawn.
TEST(RtfInterop, RendersToPicture)
{
    QTemporaryDir temporary;
    const QString outDir = qEnvironmentVariableIsEmpty("VESTARA_SCREENSHOTS")
                               ? temporary.path()
                               : qEnvironmentVariable("VESTARA_SCREENSHOTS");
    QDir().mkpath(outDir);
    for (const char* name :
         {"striprtf/Example_text.rtf", "rtfpipe/Issue46.rtf", "rtfpipe/phprtflite/nested_tables.rtf"}) {
        QTextDocument doc;
        richtext::readRtf(testsupport::ReadFile(rtfDir() + u'/' + QLatin1String(name)), &doc);
        doc.setTextWidth(800);
        QImage image(800, std::min(4000, int(doc.size().height()) + 1), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            doc.drawContents(&painter);
        }
        int inked = 0;
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4)
                inked += image.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_GT(inked, 100) << name;
        const QString file = QDir(outDir).filePath(
            QStringLiteral("rtf-") + QFileInfo(QLatin1String(name)).baseName() + QStringLiteral(".png"));
        EXPECT_TRUE(image.save(file));
    }
}

} // namespace
