/*
 * Checks RTF loading and saving through TextControl and PagedDocument. The first test covers
 * per-section paper and margins taken from `\sectd` groups, a manual `\page` break, and the page
 * and section that the caret lands on. It then saves and reloads the document, which must keep its
 * sections, text and page count. The other tests open a file from another text control and compare
 * its paper and first words. They also open every RTF file under the interop folder and one level
 * below it, each of which must paginate and render its last page.
 */
#include "fixtures.h"
#include "testsupport.h"
#include "textcontrol/documentio.h"
#include "textcontrol/textcontrol.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace textcontrol;

namespace {

// Splits on runs of ordinary whitespace, no-break space (U+00A0) and thin space (U+2009), so texts
// that differ only in the kind of space compare equal word by word. SkipEmptyParts drops the empty
// piece that a leading separator would give.
QStringList wordsOf(const QString& text)
{
    return text.split(QRegularExpression(QStringLiteral("[\\s\\x{00A0}\\x{2009}]+")), Qt::SkipEmptyParts);
}

// Three sections: A4 portrait, A4 landscape with a manual page break, Letter.
QByteArray threeSections()
{
    // Sizes are in twips. 11906 x 16838 is A4 portrait, section two swaps them for landscape, and
    // 12240 x 15840 is the Letter section. Section two's `\margtsxn720` is the 720-twip top margin
    // that the test reads back.
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
                     "\\paperw11906\\paperh16838\\margl1440\\margr1440\\margt1440\\margb1440\n"
                     "\\sectd\\pgwsxn11906\\pghsxn16838\\pard\\plain\\f0\\fs20 Bagian satu paragraf 1\\par\n";
    for (int i = 2; i <= 80; ++i)
        rtf += "Bagian satu paragraf " + QByteArray::number(i) + "\\par\n";
    rtf +=
        "\\sect\\sectd\\lndscpsxn\\pgwsxn16838\\pghsxn11906\\margtsxn720\\margbsxn720\\pard\\plain\\f0\\fs20 "
        "Bagian dua halaman pertama\\par\\page Bagian dua halaman kedua\\par\n"
        "\\sect\\sectd\\pgwsxn12240\\pghsxn15840\\pard\\plain\\f0\\fs20 Bagian tiga\\par}";
    return rtf;
}

TEST(TextControlRtf, SectionsWithTheirOwnPaperAndAPageBreak)
{
    TextControl control;
    const IoResult r = control.loadData(threeSections(), Format::Rtf);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    PagedDocument* doc = control.pagedDocument();
    ASSERT_EQ(control.sectionCount(), 3);
    // 80 short paragraphs take two A4 pages, the page break gives section 2 two pages.
    EXPECT_EQ(control.pageCount(), 5);
    // pageSizeTwips takes a 0-based page index. Pages 0 and 1 are section one, pages 2 and 3 are
    // the landscape section split by `\page`, and page 4 is the Letter section.
    EXPECT_EQ(doc->pageSizeTwips(0), QSizeF(11906, 16838));
    EXPECT_EQ(doc->pageSizeTwips(2), QSizeF(16838, 11906));
    EXPECT_EQ(doc->pageSizeTwips(3), QSizeF(16838, 11906));
    EXPECT_EQ(doc->pageSizeTwips(4), QSizeF(12240, 15840));
    // pageSetup takes a 0-based section index, unlike pageSizeTwips: index 1 is section two, whose
    // `\margtsxn720` replaces the document's 1440-twip top margin.
    EXPECT_EQ(doc->pageSetup(1).marginTop, 720);

    // selectionStart is the first character of the match. currentPage and currentSection report
    // 1-based numbers, so the second landscape page is page 4 in section 2.
    const int second = control.document()->find(QStringLiteral("Bagian dua halaman kedua")).selectionStart();
    control.setCursorPosition(second);
    EXPECT_EQ(control.currentPage(), 4);
    EXPECT_EQ(control.currentSection(), 2);
    control.setCursorPosition(control.document()->find(QStringLiteral("Bagian tiga")).selectionStart());
    EXPECT_EQ(control.currentPage(), 5);
    EXPECT_EQ(control.currentSection(), 3);

    // The footer goes on every page of every section, numbered through the document.
    control.setFooter(Footer::documentFooter(QStringLiteral("Vestara 6.0")));
    // QTemporaryDir removes the folder and the saved file when the test ends. The reload goes
    // through loadFile into a PagedDocument that has no widget.
    QTemporaryDir dir;
    ASSERT_TRUE(control.save(dir.filePath(QStringLiteral("three.rtf"))));
    PagedDocument back;
    ASSERT_TRUE(loadFile(back, dir.filePath(QStringLiteral("three.rtf"))));
    EXPECT_EQ(back.sections(), doc->sections()) << "sections survive an RTF round trip";
    EXPECT_EQ(back.document()->toPlainText(), control.document()->toPlainText());
    EXPECT_EQ(back.pageCount(), 5);
}

TEST(TextControlRtf, OpensAFileWrittenByTheOtherTextControl)
{
    // The files of the other text control sit in this subfolder, with their expected plain text in
    // expected-text beside them.
    const QString folder = testsupport::interopDir() + QStringLiteral("/rtf/striprtf/");
    PagedDocument doc;
    const IoResult r = loadFile(doc, folder + QStringLiteral("TX_RTF32_18.0.541.501.rtf"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    // The exact twips the file declares are expected, not a nearby standard paper size.
    EXPECT_EQ(doc.pageSetup(0).paperWidth, 11905);
    EXPECT_EQ(doc.pageSetup(0).paperHeight, 15307);
    const QString expected =
        QString::fromUtf8(testsupport::ReadFile(folder + QStringLiteral("expected-text/TX_RTF32_18.0.541.501.txt")));
    // Only the first six words are compared, and both sides are split the same way, so line breaks
    // and space kinds in the expected text do not matter.
    EXPECT_EQ(wordsOf(plainText(*doc.document())).mid(0, 6), wordsOf(expected).mid(0, 6));
    EXPECT_EQ(doc.pageCount(), 1);
}

TEST(TextControlRtf, EveryInteropFileOpensAndPaginates)
{
    const QString root = testsupport::interopDir() + QStringLiteral("/rtf");
    int files = 0;
    // Collects the .rtf files of each subfolder and of each folder one level below it. Names from
    // the deeper level keep their folder prefix so that dir.filePath still resolves them.
    for (const QString& sub : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QDir dir(root + QLatin1Char('/') + sub);
        QStringList names = dir.entryList({QStringLiteral("*.rtf")}, QDir::Files);
        for (const QString& d : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QString& n : QDir(dir.filePath(d)).entryList({QStringLiteral("*.rtf")}, QDir::Files))
                names << d + QLatin1Char('/') + n;
        for (const QString& name : names) {
            SCOPED_TRACE(name.toStdString());
            PagedDocument doc;
            const IoResult r = loadFile(doc, dir.filePath(name));
            // SCOPED_TRACE names the file in any failure. ASSERT_TRUE ends the whole test at the
            // first file that fails to load.
            ASSERT_TRUE(r.ok) << r.error.toStdString();
            EXPECT_GE(doc.pageCount(), 1);
            EXPECT_GE(doc.sectionCount(), 1);
            // The image is discarded; the call only has to render the file's last page without
            // failing.
            doc.pageImage(doc.pageCount() - 1, 25);
            ++files;
        }
    }
    // More than 20 files must have been opened, so an empty or moved interop folder fails the test
    // instead of passing with no checks.
    EXPECT_GT(files, 20);
}

} // namespace
