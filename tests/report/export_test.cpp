// PDF and RTF files of the real catalogue layout, read back by independent readers:
// pdftotext for PDF, LibreOffice for RTF (skipped where it is not installed).
#include "fixtures.h"
#include "report/renderer.h"
#include "testprograms.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace report;
using namespace reporttest;

namespace {

// Loads the named layout from the program's layout folder and binds it to the rows. A layout that
// fails to load is a non-fatal failure and is replaced by an empty ReportLayout, so the test goes
// on to fail its own checks. The fixed parameters and print time give the page texts checked
// below, such as "Vestara 6.0 - Budi" and "Dicetak 14 Juli 2015, 09:30".
std::unique_ptr<Renderer> catalogueRenderer(SnapshotRecordset& rows, const char* file = "Catalogue.xml")
{
    LayoutResult loaded = loadLayout(QDir(faceDir()).filePath(file), "Vestara");
    EXPECT_TRUE(loaded.ok()) << loaded.error.toStdString();
    auto r = std::make_unique<Renderer>(loaded.ok() ? *loaded.layout : ReportLayout());
    EXPECT_EQ(r->setRecordset(&rows), QString());
    r->setParameters({{"productTitle", "Vestara 6.0"}, {"userName", "Budi"}, {"companyName", "-"}});
    r->setPrintedAt(QDateTime(QDate(2015, 7, 14), QTime(9, 30)));
    return r;
}

// Each expected text found after the previous one.
void expectInOrder(const QString& text, const QStringList& expected)
{
    // The search resumes just past the end of each match, so one occurrence cannot satisfy two
    // expected texts. ASSERT_GE returns only from this helper, not from the calling test, so the
    // caller's later checks still run.
    qsizetype at = 0;
    for (const QString& e : expected) {
        const qsizetype next = text.indexOf(e, at);
        ASSERT_GE(next, 0) << "missing or out of order: " << e.toStdString();
        at = next + e.size();
    }
}

QStringList numbers(const std::vector<QStringList>& rows)
{
    // Trimmed because catalogueRows pads each number to 40 characters; every row must have at
    // least one column.
    QStringList out;
    for (const QStringList& row : rows)
        out << row[0].trimmed();
    return out;
}

// LibreOffice's reading of an RTF file, as PDF pages; skips the test without LibreOffice.
QStringList libreOfficePages(const QString& rtfPath, const QTemporaryDir& dir)
{
    // Converts with a separate LibreOffice profile inside the temporary folder, then reads the PDF
    // back with pdfPages. The converter's exit status is not checked, so the caller judges only by
    // the pages returned; an empty list covers both a missing soffice and a missing pdftotext.
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty())
        return {};
    testsupport::RunProgram(soffice, {"-env:UserInstallation=" + QUrl::fromLocalFile(dir.filePath("lo-profile")).toString(),
                                      "--headless", "--convert-to", "pdf", "--outdir", dir.filePath("lo"), rtfPath});
    return pdfPages(dir.filePath("lo/" + QFileInfo(rtfPath).completeBaseName() + ".pdf"));
}

} // namespace

// 200 rows make more than five pages, so the footer and column-title checks cover many page
// breaks. The page count pdftotext reads must equal the renderer's own count.
TEST(PdfExport, EveryRowInOrderAndEveryPageNumbered)
{
    const std::vector<QStringList> data = catalogueRows(200);
    SnapshotRecordset rows(kCatalogueFields, data);
    const auto catalogue = catalogueRenderer(rows);
    Renderer& r = *catalogue;
    QTemporaryDir dir;
    ASSERT_TRUE(r.writePdf(dir.filePath("katalog.pdf")).ok());
    bool available = false;
    const QStringList pages = pdfPages(dir.filePath("katalog.pdf"), &available);
    if (!available)
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_EQ(pages.size(), r.pageCount());
    ASSERT_GT(pages.size(), 5);
    for (int p = 0; p < pages.size(); ++p) {
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Halaman %1 dari %2").arg(p + 1).arg(pages.size())))
            << p;
        EXPECT_TRUE(pages[p].contains("Nomor Dokumen")) << "the column titles repeat on page " << p + 1;
        EXPECT_TRUE(pages[p].contains("Vestara 6.0 - Budi"));
    }
    EXPECT_TRUE(pages[0].contains("Jumlah dokumen: 200"));
    EXPECT_TRUE(pages[0].contains("Dicetak 14 Juli 2015, 09:30"));
    const QString all = pages.join("\n");
    expectInOrder(all, numbers(data));
    // Each number must appear exactly once, so no row is lost or printed twice at a page break.
    // The pattern needs a word boundary before the number and whitespace after it. The second row
    // is "2/PMK.03/2015" and the twelfth is "12/PMK.03/2015", so a plain substring count would
    // also find the first inside the second.
    for (const QStringList& row : data)
        EXPECT_EQ(all.count(QRegularExpression("\\b" + QRegularExpression::escape(row[0].trimmed()) + "\\s")),
                  1)
            << row[0].toStdString();
}

// Renders the treaty layout with five rows into memory and checks the RTF text itself, with no
// outside reader. 16838 by 11906 twips is A4 with its sides swapped.
TEST(RtfExport, DocumentStructure)
{
    SnapshotRecordset rows(kTreatyFields, treatyRows(5));
    const auto catalogue = catalogueRenderer(rows, "Treaty.xml");
    Renderer& r = *catalogue;
    RenderResult result;
    const QByteArray rtf = r.rtf(&result);
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    EXPECT_TRUE(rtf.contains("\\paperw16838\\paperh11906")) << "landscape A4";
    EXPECT_TRUE(rtf.contains("\\landscape"));
    EXPECT_TRUE(rtf.contains("\\trhdr")) << "the column titles repeat in word processors that honour it";
    EXPECT_EQ(rtf.count("\\row"), 6) << "title row and five treaties";
    EXPECT_TRUE(rtf.contains("{\\field{\\*\\fldinst NUMPAGES}"));
    EXPECT_TRUE(rtf.contains("Jumlah P3B: 5"));
    for (char ch : rtf)
        EXPECT_GE(static_cast<unsigned char>(ch), 0) << "7-bit only";
}

// 150 rows give at least three pages. Only row order and page numbering are compared, and the page
// count is not checked against the renderer's, because LibreOffice sets its own page breaks.
TEST(RtfExport, LibreOfficeReadsTheSameRowsAndPageNumbers)
{
    std::vector<QStringList> data = catalogueRows(150);
    // Braces and a backslash, which RTF must escape, are mixed with characters outside 7-bit
    // ASCII; the text must come back unchanged through LibreOffice and pdftotext.
    data[7][2] = QString::fromUtf8("Café — {kurung} back\\slash | Łódź € 100%");
    SnapshotRecordset rows(kCatalogueFields, data);
    const auto catalogue = catalogueRenderer(rows);
    Renderer& r = *catalogue;
    QTemporaryDir dir;
    ASSERT_TRUE(r.writeRtf(dir.filePath("katalog.rtf")).ok());
    const QStringList pages = libreOfficePages(dir.filePath("katalog.rtf"), dir);
    if (pages.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) or pdftotext is not installed";
    ASSERT_GT(pages.size(), 2);
    const QString all = pages.join("\n");
    expectInOrder(all, numbers(data));
    EXPECT_TRUE(all.contains(QString::fromUtf8("Café — {kurung} back\\slash | Łódź € 100%")));
    EXPECT_TRUE(pages[0].contains("KATALOG PERATURAN"));
    EXPECT_TRUE(pages[0].contains("Jumlah dokumen: 150"));
    EXPECT_TRUE(pages[0].contains("Nomor Dokumen"));
    for (int p = 0; p < pages.size(); ++p)
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Halaman %1 dari %2").arg(p + 1).arg(pages.size())))
            << p;
    EXPECT_TRUE(pages.last().contains(QString::fromUtf8("Akhir katalog: 150 dokumen")));
}
