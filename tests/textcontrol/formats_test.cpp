/*
 * Tests loading and saving a paged document in each file format. It covers format detection from
 * file names, load errors that leave the document unchanged, plain text and HTML round trips, PDF
 * and DOCX output checked with outside tools or by unzipping, a full XML round trip of formats,
 * and save errors. Before each fixture test, the fixture fills a document with the fixtures'
 * regulation and sets a document footer, and files go into a temporary directory. Tests that need
 * pdftotext or soffice are skipped when that program is not on the path.
 */
#include "fixtures.h"
#include "testprograms.h"
#include "testsupport.h"
#include "textcontrol/documentio.h"
#include "textcontrol/pageddocument.h"
#include "zip/zip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace textcontrol;

namespace {

// True only when the file opens and every byte is written; a short write counts as failure.
bool writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Words only, so that line breaking, hyphenation and spacing do not matter.
QStringList words(const QString& text)
{
    // U+FEFF is turned into a space before splitting, so it never joins two words or stands as a
    // word of its own.
    QString t = text;
    t.replace(QChar(0xFEFF), QLatin1Char(' '));
    // Splits on any run of whitespace or no-break spaces and drops empty parts, so leading and
    // trailing spaces give no empty words.
    return t.split(QRegularExpression(QStringLiteral("[\\s\\x{00A0}]+")), Qt::SkipEmptyParts);
}

QString run(const QString& program, const QStringList& args)
{
    // Standard output and error are merged, so the returned text holds both.
    testsupport::ProgramSetup setup;
    setup.mergeOutput = true;
    const testsupport::ProgramRun r = testsupport::RunProgram(program, args, setup);
    // A run that did not end returns a marker text instead of partial output.
    return r.ended ? QString::fromUtf8(r.out) : QStringLiteral("<did not end>");
}

// Converts the files to text with LibreOffice (one start for all of them, which is most of its
// time) into `outDir`; gives the text of each or null strings when soffice is not installed.
QStringList sofficeToText(const QStringList& files, const QString& outDir)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // Without soffice each file still gets an entry, a null string, so the result stays as long as
    // files.
    if (soffice.isEmpty())
        return QStringList(files.size(), QString());
    // A profile folder under outDir keeps this conversion apart from any other profile soffice
    // might use.
    const QString profile =
        QStringLiteral("-env:UserInstallation=file://") + outDir + QStringLiteral("/lo-profile");
    // One soffice start converts every file. Its own output is ignored; only the text files it
    // writes are read.
    run(soffice, QStringList{profile, QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                             QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"), outDir} +
                     files);
    // Each text is read from outDir under the input's base name plus .txt, so inputs with the same
    // base name would overwrite each other's results.
    QStringList texts;
    for (const QString& file : files)
        texts << QString::fromUtf8(
            testsupport::ReadFile(outDir + QLatin1Char('/') + QFileInfo(file).completeBaseName() + QStringLiteral(".txt")));
    return texts;
}

TEST(TextControlFormats, FromFileName)
{
    struct Case
    {
        const char* name;
        Format format;
    };
    // Letter case does not matter: .rtf, .RTF and .Rtf all give Rtf. An empty name, a name that is
    // only "rtf", and a path whose dot is in a folder name all give Unknown.
    const Case cases[] = {
        {"report.rtf", Format::Rtf}, {"REPORT.RTF", Format::Rtf}, {"Report.Rtf", Format::Rtf},
        {"a.htm", Format::Html},     {"a.html", Format::Html},    {"a.HTML", Format::Html},
        {"a.docx", Format::Docx},    {"adocx", Format::Docx},     {"a.doc", Format::Doc},
        {"a.txt", Format::Text},     {"a.pdf", Format::Pdf},      {"a.xml", Format::Xml},
        {"a.odt", Format::Unknown},  {"a.txm", Format::Unknown},  {"a.TXW", Format::Unknown},
        {"", Format::Unknown},       {"rtf", Format::Unknown},    {"/tmp/x.y/noext", Format::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatFromFileName(QString::fromUtf8(c.name)), c.format) << c.name;
    // Loading and saving are separate capabilities: PDF can be written but not read, and Unknown
    // can be neither.
    EXPECT_TRUE(canLoad(Format::Rtf));
    EXPECT_FALSE(canLoad(Format::Pdf));
    EXPECT_TRUE(canSave(Format::Pdf));
    EXPECT_FALSE(canSave(Format::Unknown));
}

class TextControlFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Thirty paragraphs with the table and picture make a document of several pages.
        fixtures::buildRegulation(m_doc.document(), 30);
        m_doc.setSections({});
        // Every page then carries the footer text that the PDF and DOCX tests search for.
        m_doc.setFooter(Footer::documentFooter(QStringLiteral("Vestara 6.0")));
    }
    // Paths inside the temporary directory, which QTemporaryDir deletes when the fixture is
    // destroyed.
    QString path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    PagedDocument m_doc;
};

TEST_F(TextControlFiles, LoadErrorsAreReportedAndLeaveTheDocumentAlone)
{
    // The text before any load; each failing load must leave it exactly as it is.
    const QString before = m_doc.document()->toPlainText();
    ASSERT_TRUE(writeAll(path("fake.rtf"), "This is not RTF at all"));
    ASSERT_TRUE(writeAll(path("binary.txt"), QByteArray("MZ\0\0\x90\0binary", 12)));
    ASSERT_TRUE(writeAll(path("word97.doc"),
                         QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(100, '\0')));
    ASSERT_TRUE(writeAll(path("plain.html"), "no tags in here"));
    ASSERT_TRUE(
        writeAll(path("bad.xml"), "<document xmlns=\"urn:vestara:textcontrol\"><section><p>unclosed"));
    ASSERT_TRUE(writeAll(path("other.xml"), "<?xml version=\"1.0\"?><catalog/>"));
    struct Case
    {
        const char* file;
        const char* words;
    };
    // Each file is paired with words its error message must contain. missing.rtf, x.pdf, x.docx
    // and x.odt are never written, yet the last three must name the format or say it is not known
    // rather than only that the file is missing.
    const Case cases[] = {
        {"missing.rtf", "does not exist"},
        {"fake.rtf", "not an RTF"},
        {"binary.txt", "not a text"},
        {"word97.doc", "Word 97-2003"},
        {"plain.html", "not an HTML"},
        {"bad.xml", "damaged"},
        {"other.xml", "not a Vestara XML"},
        {"x.pdf", "PDF"},
        {"x.docx", "DOCX"},
        {"x.odt", "not known"},
    };
    for (const Case& c : cases) {
        // One document serves every case, so a load that changed it would also show up in the text
        // checks of all later cases.
        const IoResult r = loadFile(m_doc, path(QString::fromUtf8(c.file)));
        EXPECT_FALSE(r.ok) << c.file;
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.words))) << c.file << ": " << r.error.toStdString();
        EXPECT_EQ(m_doc.document()->toPlainText(), before) << c.file;
    }
}

TEST_F(TextControlFiles, PlainTextAndHtmlRoundTrip)
{
    ASSERT_TRUE(saveFile(m_doc, path("out.txt")));
    const QString text = QString::fromUtf8(testsupport::ReadFile(path("out.txt")));
    EXPECT_TRUE(text.startsWith(QStringLiteral("PERATURAN MENTERI KEUANGAN")));
    // Table cells come out separated by tabs, one row per line.
    EXPECT_TRUE(text.contains(QStringLiteral("Lapisan penghasilan\tTarif\tKeterangan\n")))
        << "cells are tab-separated";

    PagedDocument back;
    ASSERT_TRUE(loadFile(back, path("out.txt")));
    // Compared as word lists, because tabs and line breaks need not come back in the same places
    // after reloading.
    EXPECT_EQ(words(back.document()->toPlainText()), words(text));

    // Windows-1252 text from the old program is read as such.
    ASSERT_TRUE(writeAll(path("old.txt"), "Caf\xE9 \x93kutip\x94 \x80 100"));
    // The same document is loaded again; afterwards its text must be only the new file's text,
    // with nothing left of the earlier load.
    ASSERT_TRUE(loadFile(back, path("old.txt")));
    EXPECT_EQ(back.document()->toPlainText(), QStringLiteral("Café “kutip” € 100"));

    ASSERT_TRUE(saveFile(m_doc, path("out.html")));
    const QByteArray html = testsupport::ReadFile(path("out.html"));
    EXPECT_TRUE(html.contains("data:image/png;base64,")) << "pictures travel inside the HTML";
    ASSERT_TRUE(loadFile(back, path("out.html")));
    EXPECT_EQ(words(plainText(*back.document())), words(plainText(*m_doc.document())));
    // The table must come back as a table in the HTML, not only as its text.
    EXPECT_NE(back.document()->toHtml().indexOf(QStringLiteral("<table")), -1);
}

TEST_F(TextControlFiles, PdfHasTheTextAndAFooterOnEveryPage)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    ASSERT_TRUE(saveFile(m_doc, path("out.pdf")));
    // When VESTARA_SCREENSHOTS names a folder, a copy of the PDF is kept there. An existing copy
    // is removed first, because QFile::copy does not overwrite.
    if (const QString shots = qEnvironmentVariable("VESTARA_SCREENSHOTS"); !shots.isEmpty()) {
        QDir().mkpath(shots);
        QFile::remove(shots + QStringLiteral("/textcontrol-export.pdf"));
        QFile::copy(path("out.pdf"), shots + QStringLiteral("/textcontrol-export.pdf"));
    }
    // The page count comes from the document's own layout, and the PDF must contain exactly that
    // many pages.
    const int pages = m_doc.pageCount();
    ASSERT_GE(pages, 2);
    run(pdftotext, {path("out.pdf"), path("out-pdf.txt")});
    const QString text = QString::fromUtf8(testsupport::ReadFile(path("out-pdf.txt")));
    // pdftotext separates pages with form feeds, so splitting on them gives one text per page.
    // Empty parts are dropped so a trailing form feed adds no page.
    const QStringList pageTexts = text.split(QChar(0x0C), Qt::SkipEmptyParts);
    ASSERT_EQ(pageTexts.size(), pages);
    // Footer page numbers count from 1, while the loop index counts from 0.
    for (int i = 0; i < pages; ++i)
        EXPECT_TRUE(pageTexts[i].contains(QStringLiteral("Vestara 6.0 Document - Page : %1").arg(i + 1)))
            << "page " << i + 1;
    // The body text, without the footers, comes out word for word.
    QString body = text;
    body.remove(QRegularExpression(QStringLiteral("Vestara 6.0 Document - Page : \\d+")));
    EXPECT_EQ(words(body), words(plainText(*m_doc.document())));

    // Sections of other paper give pages of that size.
    PagedDocument mixed;
    // Two paragraphs; the second starts a landscape A4 section at its first position.
    QTextCursor c(mixed.document());
    c.insertText(QStringLiteral("Portrait page"));
    c.insertBlock();
    const int second = c.position();
    c.insertText(QStringLiteral("Landscape page"));
    mixed.setSections(
        {Section{0, makePageSetup(PaperSize::A4)}, Section{second, makePageSetup(PaperSize::A4, true)}});
    ASSERT_TRUE(saveFile(mixed, path("mixed.pdf")));
    // pdfinfo reports page sizes in points. A4 portrait is 595 by 842, and landscape swaps them;
    // any decimals are allowed.
    const QString info = run(QStandardPaths::findExecutable(QStringLiteral("pdfinfo")),
                             {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                              QStringLiteral("2"), path("mixed.pdf")});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page +1 size: +595(\\.\\d*)? x 842"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page +2 size: +842(\\.\\d*)? x 595"))))
        << info.toStdString();
}

TEST_F(TextControlFiles, XmlRoundTripKeepsTextAndFormats)
{
    // Sections, a list, a link and a merged cell on top of the regulation.
    QTextCursor c(m_doc.document());
    c.movePosition(QTextCursor::End);
    c.insertBlock();
    // The second section starts at the first list item, the block just inserted.
    const int second = c.position();
    QTextListFormat lf;
    lf.setStyle(QTextListFormat::ListDecimal);
    c.insertText(QStringLiteral("Butir pertama"));
    // createList turns the current block into the first item. The next block inserted joins the
    // same list.
    c.createList(lf);
    c.insertBlock();
    c.insertText(QStringLiteral("Butir kedua"));
    // A plain block format ends the list before the link paragraph.
    c.insertBlock(QTextBlockFormat());
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(QStringLiteral("https://example.org/pmk"));
    link.setForeground(Qt::blue);
    link.setFontUnderline(true);
    c.insertText(QStringLiteral("tautan"), link);
    // A tab and a line separator inside one paragraph check that the XML keeps these characters as
    // they are.
    c.insertText(QStringLiteral("\tsetelah tab"), QTextCharFormat());
    c.insertText(QString(QChar::LineSeparator) + QStringLiteral("baris baru"), QTextCharFormat());
    QTextTable* t = c.insertTable(2, 3);
    // The first two cells of row 0 become one cell spanning two columns; the round trip must keep
    // that span.
    t->mergeCells(0, 0, 1, 2);
    t->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("gabungan"));
    t->cellAt(1, 2).firstCursorPosition().insertText(QStringLiteral("akhir"));
    // Legal landscape with 1000-twip margins for the second section, so the saved section list
    // differs from plain A4.
    m_doc.setSections({Section{0, makePageSetup(PaperSize::A4)},
                       Section{second, makePageSetup(PaperSize::Legal, true, 1000)}});

    ASSERT_TRUE(saveFile(m_doc, path("out.xml")));
    PagedDocument back;
    const IoResult r = loadFile(back, path("out.xml"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    QTextDocument* a = m_doc.document();
    QTextDocument* b = back.document();
    EXPECT_EQ(b->toPlainText(), a->toPlainText());
    EXPECT_EQ(back.sections(), m_doc.sections());
    // Equal page counts show that the sections' paper is used in the reloaded layout, not only
    // kept in the list.
    EXPECT_EQ(back.pageCount(), m_doc.pageCount());

    // Every block keeps its paragraph format and every run its character format.
    QTextBlock x = a->begin();
    QTextBlock y = b->begin();
    int blocks = 0;
    // Walks both documents block by block in step. The loop stops at the shorter one, and the
    // check after the loop demands that both ended together.
    for (; x.isValid() && y.isValid(); x = x.next(), y = y.next(), ++blocks) {
        ASSERT_EQ(x.text(), y.text()) << "block " << blocks;
        EXPECT_EQ(x.blockFormat().alignment(), y.blockFormat().alignment()) << x.text().toStdString();
        EXPECT_DOUBLE_EQ(x.blockFormat().bottomMargin(), y.blockFormat().bottomMargin());
        EXPECT_EQ(bool(x.textList()), bool(y.textList())) << x.text().toStdString();
        if (x.textList() && y.textList()) {
            EXPECT_EQ(x.textList()->format().style(), y.textList()->format().style());
        }
        // Fragments are runs of one character format. Comparing them pairwise also requires the
        // text to be split into the same runs.
        auto fx = x.begin();
        auto fy = y.begin();
        for (; !fx.atEnd() && !fy.atEnd(); ++fx, ++fy) {
            const QTextCharFormat cx = fx.fragment().charFormat();
            const QTextCharFormat cy = fy.fragment().charFormat();
            ASSERT_EQ(fx.fragment().text(), fy.fragment().text());
            EXPECT_EQ(cx.fontWeight(), cy.fontWeight()) << fx.fragment().text().toStdString();
            EXPECT_EQ(cx.fontItalic(), cy.fontItalic());
            EXPECT_EQ(cx.fontUnderline(), cy.fontUnderline());
            EXPECT_DOUBLE_EQ(cx.fontPointSize(), cy.fontPointSize());
            EXPECT_EQ(cx.foreground(), cy.foreground());
            EXPECT_EQ(cx.background(), cy.background());
            EXPECT_EQ(cx.anchorHref(), cy.anchorHref());
            EXPECT_EQ(cx.isImageFormat(), cy.isImageFormat());
        }
        EXPECT_TRUE(fx.atEnd() && fy.atEnd()) << "same number of runs in " << x.text().toStdString();
    }
    EXPECT_FALSE(x.isValid() || y.isValid()) << "same number of blocks";

    // The picture and the merged cell come back.
    const QTextImageFormat image = [&] {
        for (QTextBlock blk = b->begin(); blk.isValid(); blk = blk.next())
            for (auto it = blk.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isImageFormat())
                    return it.fragment().charFormat().toImageFormat();
        return QTextImageFormat();
    }();
    ASSERT_TRUE(image.isValid());
    EXPECT_DOUBLE_EQ(image.width(), 240);
    // The image name must resolve to a stored resource, so the picture data came back and not only
    // a reference to it.
    EXPECT_FALSE(b->resource(QTextDocument::ImageResource, QUrl(image.name())).isNull());
    QTextCursor tc(b);
    // The cursor is placed at the merged cell's text to reach the table that holds it.
    tc.setPosition(b->find(QStringLiteral("gabungan")).selectionStart());
    ASSERT_TRUE(tc.currentTable());
    EXPECT_EQ(tc.currentTable()->cellAt(0, 0).columnSpan(), 2);
}

TEST_F(TextControlFiles, DocxIsAValidPackage)
{
    ASSERT_TRUE(saveFile(m_doc, path("out.docx")));
    zipx::Archive zip;
    // The saved file is opened as a zip archive, and the names of its entries are collected.
    ASSERT_TRUE(zip.open(path("out.docx")));
    QStringList names;
    for (const zipx::Entry& e : zip.entries())
        names << e.name;
    // Content types, package and document relationships, body, styles, footer and picture must all
    // be present.
    for (const char* part : {"[Content_Types].xml", "_rels/.rels", "word/document.xml", "word/styles.xml",
                             "word/_rels/document.xml.rels", "word/footer1.xml", "word/media/image1.png"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(part))) << part;
    QByteArray document;
    ASSERT_TRUE(zip.read(QStringLiteral("word/document.xml"), &document));
    QXmlStreamReader xml(document);
    // Reading to the end with QXmlStreamReader checks that document.xml is well-formed XML.
    while (!xml.atEnd())
        xml.readNext();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // The body's page size is A4 portrait in twips, 11906 by 16838, the same numbers pageSizeTwips
    // gives for A4.
    EXPECT_TRUE(document.contains("<w:pgSz w:w=\"11906\" w:h=\"16838\"/>"));
    EXPECT_TRUE(document.contains("<w:tbl>"));
    EXPECT_TRUE(document.contains("<w:drawing>"));
    QByteArray footer;
    ASSERT_TRUE(zip.read(QStringLiteral("word/footer1.xml"), &footer));
    EXPECT_TRUE(footer.contains("Vestara 6.0 Document - Page : "));
    // The page number is a PAGE field, so the reader fills in each page's number instead of fixed
    // text.
    EXPECT_TRUE(footer.contains("w:instr=\" PAGE \""));
}

// LibreOffice as an independent reader: what it finds in our DOCX and RTF is our text.
TEST_F(TextControlFiles, DocxAndRtfOpenInLibreOfficeWithTheSameText)
{
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    // The expected words come from the document itself; each converted file must give exactly
    // these.
    const QStringList expected = words(plainText(*m_doc.document()));
    // Three names, so that the three text files do not overwrite each other.
    const QStringList names = {QStringLiteral("lo-docx.docx"), QStringLiteral("lo-rtf.rtf"),
                               QStringLiteral("lo-doc.doc")};
    QStringList files;
    for (const QString& name : names) {
        const IoResult saved = saveFile(m_doc, path(name));
        ASSERT_TRUE(saved.ok) << qPrintable(name) << saved.error.toStdString();
        files << path(name);
    }
    // soffice writes its text files and its profile into this folder.
    QDir().mkpath(path(QStringLiteral("lo")));
    const QStringList texts = sofficeToText(files, path(QStringLiteral("lo")));
    // texts has one entry per file, in the order of names.
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(words(texts[i]), expected) << qPrintable(names[i]);
}

TEST_F(TextControlFiles, SaveErrors)
{
    // An unknown extension, and RTF or PDF into a folder that does not exist, must each fail.
    EXPECT_FALSE(saveFile(m_doc, path("out.odt")).ok);
    EXPECT_FALSE(saveFile(m_doc, path("no/such/folder/out.rtf")).ok);
    EXPECT_FALSE(saveFile(m_doc, path("no/such/folder/out.pdf")).ok);
    ASSERT_TRUE(writeAll(path("keep.txt"), "old content"));
    // With owner-read-only permission the save is expected to fail. Where it still succeeds, only
    // a failed save's effect is checked.
    QFile::setPermissions(path("keep.txt"), QFile::ReadOwner);
    // Whatever happens, a failed save never leaves a half-written file behind.
    const IoResult r = saveFile(m_doc, path("keep.txt"));
    if (!r.ok) {
        EXPECT_EQ(testsupport::ReadFile(path("keep.txt")), QByteArray("old content"));
    }
}

} // namespace
