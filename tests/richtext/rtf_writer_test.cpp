// The RTF writer: what it writes reads back the same (text, character formats, tables, lists,
// links, pictures, sections), on hand-made documents and on the whole corpus; LibreOffice opens
// it with the same text.
#include "richtext/rtf.h"
#include "rtftestutil.h"
#include "testprograms.h"
#include "testsupport.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <gtest/gtest.h>

using richtext::plainText;
using richtext::readRtf;
using richtext::writeRtf;

namespace {

// Builds one RTF document that exercises each feature the writer must carry: font, colour and list
// tables, page size and margins, character formats, escaped non-ASCII characters, tab stops, list
// paragraphs, an external and an internal link, a bookmark, a PNG picture, a table with
// horizontally and vertically merged cells and a nested table, and a second section in landscape.
QByteArray richDocument()
{
    // A 6x4 image filled with a single colour, so any pixel read back can be compared with that
    // colour.
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(QColor(10, 120, 200));
    return R"({\rtf1\ansi\deff0{\fonttbl{\f0\froman Times New Roman;}{\f1\fswiss Arial;}})"
           R"({\colortbl;\red255\green0\blue0;\red0\green0\blue255;\red255\green255\blue0;\red220\green230\blue240;})"
           R"({\*\listtable{\list\listtemplateid1{\listlevel\levelnfc4{\leveltext\'02\'00.;}\li720}\listid1})"
           R"({\list\listtemplateid2{\listlevel\levelnfc23{\leveltext\'01\u8226 ?;}\li720}\listid2}})"
           R"({\*\listoverridetable{\listoverride\listid1\ls1}{\listoverride\listid2\ls2}})"
           R"(\paperw11906\paperh16838\margl1800\margr1200\margt1000\margb900)"
           R"(\pard\qc\sb240\sa120{\b\fs32 PERATURAN PEMERINTAH}\par)"
           R"(\pard\qj\li720\fi-360\sl360\slmult1 Pasal 1 {\i ayat} (2) {\ul garis}{\strike coret}{\super 2}{\sub x})"
           R"({\cf1 merah}{\highlight3 sorot}{\f1\fs20 Arial} caf\'e9 \u269?\u1055?\u12354?\tab akhir\line baris\par)"
           R"(\pard\tx1440\tqr\tx5000 kolom\tab kanan\par)"
           R"(\pard\ls1 huruf satu\par\pard\ls1 huruf dua\par\pard\ls2 titik\par)"
           R"(\pard Lihat {\field{\*\fldinst HYPERLINK "http://www.pajak.go.id/a?b=1" }{\fldrslt {\ul\cf2 situs pajak}}})"
           R"( dan {\field{\*\fldinst HYPERLINK \\l "pasal2"}{\fldrslt Pasal 2}} dan {\*\bkmkstart pasal2}tanda.\par)"
           R"(\pard gambar {\pict\pngblip\picwgoal900\pichgoal600 )" +
           rtftest::pngHex(image) +
           R"(}\par)"
           R"(\trowd\trgaph108\clcbpat4\clbrdrt\brdrs\cellx2000\clmgf\cellx4000\clmrg\cellx6000\intbl Tarif\cell lebar\cell\cell\row)"
           R"(\trowd\clvmgf\cellx2000\cellx4000\cellx6000\intbl atas\cell {\b 15%}\par kedua\cell c\cell\row)"
           R"(\trowd\clvmrg\cellx2000\cellx4000\cellx6000\intbl \cell d\cell)"
           R"(\pard\intbl\itap2 dalam\nestcell sel\nestcell{\*\nesttableprops\trowd\cellx500\cellx1000\nestrow}{\nonesttables\par})"
           R"(\pard\intbl e\cell\row)"
           R"(\trowd\cellx2000\intbl pendek\cell\row)"
           R"(\pard\pagebb Bagian baru\sect\sectd\lndscpsxn\pgwsxn16838\pghsxn11906\marglsxn1440 Lanskap\par\par})";
}

TEST(RtfWriter, RoundTripKeepsEverything)
{
    QTextDocument original;
    const auto first = readRtf(richDocument(), &original);
    ASSERT_TRUE(first.ok);
    // The \sect in the middle gives two sections. readRtf returns them apart from the document, so
    // they are handed back to writeRtf as its second argument.
    ASSERT_EQ(first.sections.size(), 2);

    const QByteArray written = writeRtf(original, first.sections);
    EXPECT_TRUE(written.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    for (const char c : written)
        ASSERT_LT(uchar(c), 0x80) << "every non-ASCII character is written as \\uN";
    EXPECT_TRUE(written.contains("\\pngblip"));
    EXPECT_TRUE(written.contains("HYPERLINK \"http://www.pajak.go.id/a?b=1\""));

    QTextDocument again;
    const auto second = readRtf(written, &again);
    ASSERT_TRUE(second.ok);
    EXPECT_TRUE(second.warning.isEmpty());
    // Text, per-fragment signature and section list are compared separately, so a failure shows
    // which of the three drifted.
    EXPECT_EQ(plainText(again), plainText(original));
    EXPECT_EQ(rtftest::signature(again).toStdString(), rtftest::signature(original).toStdString());
    EXPECT_EQ(second.sections, first.sections);

    // The picture's pixels survive as PNG.
    const QTextImageFormat image =
        again.find(QString(QChar::ObjectReplacementCharacter)).charFormat().toImageFormat();
    ASSERT_TRUE(image.isValid());
    const QImage pixels = again.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
    ASSERT_EQ(pixels.size(), QSize(6, 4));
    // Pixel (3,2) lies inside the 6x4 image, so it must keep the exact fill colour.
    EXPECT_EQ(pixels.pixelColor(3, 2), QColor(10, 120, 200));

    // Writing again gives the same bytes: nothing drifts from one save to the next.
    EXPECT_EQ(writeRtf(again, second.sections), written);
}

// The document comes from Qt's HTML import rather than from RTF, so the writer meets formats its
// own reader never produced: a link, bold text, a bullet list and a table whose first cell spans
// two columns.
TEST(RtfWriter, DocumentsBuiltInQt)
{
    QTextDocument doc;
    QTextCursor cursor(&doc);
    cursor.insertHtml(QStringLiteral(
        "<p>Satu <b>tebal</b> <a href='http://x.id/'>tautan</a></p>"
        "<ul><li>a</li><li>b</li></ul>"
        "<table border=1><tr><td colspan=2>lebar</td></tr><tr><td>1</td><td>2</td></tr></table>"
        "<p>akhir</p>"));
    QTextDocument again;
    // No sections are passed here, so writeRtf works from the document alone.
    ASSERT_TRUE(readRtf(writeRtf(doc), &again).ok);
    EXPECT_EQ(plainText(again), plainText(doc));
    EXPECT_EQ(again.find(QStringLiteral("tautan")).charFormat().anchorHref(), QStringLiteral("http://x.id/"));
    EXPECT_EQ(again.find(QStringLiteral("tebal")).charFormat().fontWeight(), QFont::Bold);
    // FindWholeWords is needed because a plain search for "b" would stop first at the b inside
    // "tebal".
    ASSERT_NE(again.find(QStringLiteral("b"), 0, QTextDocument::FindWholeWords).block().textList(), nullptr);
    QTextTable* table = again.find(QStringLiteral("lebar")).currentTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 2);
}

// An empty document must still write RTF that reads back successfully and gives an empty document
// again.
TEST(RtfWriter, EmptyDocument)
{
    QTextDocument doc;
    QTextDocument again;
    ASSERT_TRUE(readRtf(writeRtf(doc), &again).ok);
    EXPECT_TRUE(again.isEmpty());
}

// Every corpus document written and read again keeps its text and formatting.
TEST(RtfWriter, CorpusRoundTrip)
{
    // Walks every .rtf file under the interop folder, subfolders included. Each file is compared
    // with its own rewrite, so no per-file expectations are needed.
    QDirIterator it(testsupport::interopDir() + QStringLiteral("/rtf"), {QStringLiteral("*.rtf")},
                    QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        SCOPED_TRACE(path.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QTextDocument doc;
        const auto first = readRtf(file.readAll(), &doc);
        QTextDocument again;
        const auto second = readRtf(writeRtf(doc, first.sections), &again);
        EXPECT_EQ(plainText(again), plainText(doc));
        EXPECT_EQ(rtftest::signature(again).toStdString(), rtftest::signature(doc).toStdString());
        EXPECT_EQ(second.sections, first.sections);
        ++files;
    }
    // At least 41 files must be seen, so an empty or misplaced corpus folder fails instead of
    // passing with nothing checked.
    EXPECT_GT(files, 40);
}

// LibreOffice, converting our RTF to text, finds the same words.
TEST(RtfWriter, LibreOfficeOpensIt)
{
    // The test is skipped, not failed, when soffice cannot be found on the search path.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "soffice is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QTextDocument doc;
    readRtf(richDocument(), &doc);
    const QString rtfPath = dir.filePath(QStringLiteral("ekspor.rtf"));
    {
        QFile out(rtfPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(writeRtf(doc));
    }
    const testsupport::ProgramRun converting = testsupport::RunProgram(
        soffice, {QStringLiteral("-env:UserInstallation=") +
                      QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString(),
                  QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                  QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"), dir.path(), rtfPath});
    ASSERT_TRUE(converting.ended);
    QFile converted(dir.filePath(QStringLiteral("ekspor.txt")));
    // The converter names its output after the input with a .txt extension in --outdir. If that
    // file is missing, its stderr is shown.
    ASSERT_TRUE(converted.open(QIODevice::ReadOnly)) << converting.err.toStdString();
    QByteArray bytes = converted.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QString theirs = QString::fromUtf8(bytes);
    QString ours = plainText(doc);
    // LibreOffice writes list numbers into the text and puts table cells on lines of their own.
    theirs.replace(QRegularExpression(QStringLiteral("(^|\\n)[ \\t]*(a|b|\\x{2022})\\.?[ \\t]+")),
                   QStringLiteral("\\1"));
    // Both texts get object replacement characters and non-breaking spaces turned into blanks,
    // then all whitespace runs collapsed. After that, line breaks, cell separators and the picture
    // placeholder no longer affect the comparison.
    for (QString* s : {&theirs, &ours}) {
        s->replace(QChar::ObjectReplacementCharacter, u' ');
        s->replace(QChar(0x00A0), u' ');
        *s = s->simplified();
    }
    EXPECT_EQ(theirs.toStdString(), ours.toStdString());
}

} // namespace
