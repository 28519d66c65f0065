// The engine on small layouts whose geometry is known: pagination, repeated bands and
// page numbers, growing and page-spanning rows, errors, cancel, progress, printers.
#include "fixtures.h"
#include "report/renderer.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QPageRanges>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace report;
using namespace reporttest;

namespace {

// A 6 x 4 inch page with half-inch margins: a 7200 x 4320 twips body. The page header
// and footer take 720 each, so 2880 remain for 360-twips rows: 8 rows a page.
QString smallLayout(const QString& reportHeader = {}, const QString& reportFooter = {})
{
    // %1 takes report-header XML before the page header, and %2 takes report-footer XML after the
    // detail. Perihal starts at 2000 and runs to the right edge (right="0") with canGrow, so a
    // long value wraps and makes its row taller than 360; NomorDokumen is trimmed.
    return QStringLiteral(R"(<reports><report name="Vestara" title="Uji">
  <page width="6in" height="4in" margins="0.5in"/>
  <font family="DejaVu Sans" size="9"/>
  %1
  <pageHeader height="720"><text left="0" top="0" width="3000" height="720">KOLOM NOMOR</text></pageHeader>
  <detail height="360">
    <field name="NomorDokumen" left="0" top="0" width="2000" height="360" trim="true"/>
    <field name="Perihal" left="2000" top="0" right="0" height="360" canGrow="true"/>
  </detail>
  %2
  <pageFooter height="720"><pageNumber right="0" top="0" width="4000" height="720" align="right"/></pageFooter>
</report></reports>)")
        .arg(reportHeader, reportFooter);
}

// Values follow the field order of kCatalogueFields. Numbers are zero-padded to three digits, so
// index 0 gives "NO-001" and index 8 gives "NO-009"; the short Perihal keeps every row one line
// high.
std::vector<QStringList> shortRows(int count)
{
    std::vector<QStringList> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({QStringLiteral("NO-%1").arg(i + 1, 3, 10, QLatin1Char('0')), "01/07/2015", "Pendek"});
    return rows;
}

// Gives each page as (firstRow, rowCount) so a whole pagination compares against one expected
// list.
std::vector<std::pair<int, int>> spans(const Renderer& r)
{
    std::vector<std::pair<int, int>> out;
    for (int p = 0; p < r.pageCount(); ++p)
        out.emplace_back(r.pageSpan(p).firstRow, r.pageSpan(p).rowCount);
    return out;
}

// Every row on exactly one page (a row cut over pages counts on each), in order.
void expectContiguous(const Renderer& r, int rows)
{
    int next = 0;
    for (int p = 0; p < r.pageCount(); ++p) {
        const Renderer::PageSpan s = r.pageSpan(p);
        if (s.rowCount == 0)
            continue;
        // A page that opens with the remainder of a cut row (firstRowOffset > 0) starts with the
        // row the previous page ended on. For example, page 1 holds rows 0 to 3 (next = 4), and
        // page 2 then has firstRow 3. Pages without rows, such as a footer-only page, are skipped.
        EXPECT_EQ(s.firstRow, s.firstRowOffset > 0 ? next - 1 : next) << "page " << p + 1;
        next = s.firstRow + s.rowCount;
    }
    EXPECT_EQ(next, rows);
}

} // namespace

// Worked cases with 2880 twips for rows. A 720 report header leaves 2160, so 6 rows on page one,
// giving 6, 8 and 6 for 20 rows. A 1000 footer after 4 rows (1440 used) fits in the 1440 left.
// After 16 rows fill two pages exactly, it needs a third page with no rows.
TEST(Pagination, FixedRowsFillPagesBetweenRepeatedBands)
{
    struct Case
    {
        const char* what;
        QString reportHeader;
        QString reportFooter;
        int rows;
        std::vector<std::pair<int, int>> expected;
        bool footerOnLastPage;
    };
    const std::vector<Case> cases = {
        {"plain", {}, {}, 20, {{0, 8}, {8, 8}, {16, 4}}, false},
        {"exactly full", {}, {}, 16, {{0, 8}, {8, 8}}, false},
        {"report header on page one",
         "<reportHeader height=\"720\"/>",
         {},
         20,
         {{0, 6}, {6, 8}, {14, 6}},
         false},
        {"report footer fits", {}, "<reportFooter height=\"1000\"/>", 20, {{0, 8}, {8, 8}, {16, 4}}, true},
        {"report footer needs a page",
         {},
         "<reportFooter height=\"1000\"/>",
         16,
         {{0, 8}, {8, 8}, {16, 0}},
         true},
        {"no rows", "<reportHeader height=\"720\"/>", "<reportFooter height=\"300\"/>", 0, {{0, 0}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SnapshotRecordset rows(kCatalogueFields, shortRows(c.rows));
        Renderer r(layoutFrom(smallLayout(c.reportHeader, c.reportFooter)));
        ASSERT_EQ(r.setRecordset(&rows), QString());
        ASSERT_TRUE(r.paginate().ok());
        // The 4 inch page less two half-inch margins leaves 3 inches, or 4320 twips at 1440 per
        // inch.
        EXPECT_EQ(r.geometry().bodyHeight, 4320);
        EXPECT_EQ(spans(r), c.expected);
        EXPECT_EQ(r.rowCount(), c.rows);
        // Expected flag says whether the last page carries the report footer.
        EXPECT_EQ(r.pageSpan(r.pageCount() - 1).reportFooter, c.footerOnLastPage);
    }
}

// The repeated sentence wraps Perihal over several lines, so row index 2 is taller and page one
// holds fewer than 8 rows. Row index 11 is twice as long. Forty rows at 8 a page would need
// exactly 5 pages, so more than 5 shows that the taller rows moved later rows on.
TEST(Pagination, WrappingRowsGrowAndPushLaterRowsOn)
{
    std::vector<QStringList> data = shortRows(40);
    const QString long1 =
        QString("Tata Cara Pemotongan, Penyetoran dan Pelaporan Pajak Penghasilan ").repeated(4);
    data[2][2] = long1;
    data[11][2] = long1 + long1;
    SnapshotRecordset rows(kCatalogueFields, data);
    Renderer r(layoutFrom(smallLayout()));
    r.setRecordset(&rows);
    ASSERT_TRUE(r.paginate().ok());
    EXPECT_LT(r.pageSpan(0).rowCount, 8) << "the tall third row leaves room for fewer rows";
    EXPECT_GT(r.pageCount(), 5);
    expectContiguous(r, 40);
    for (int p = 0; p < r.pageCount(); ++p)
        EXPECT_EQ(r.pageSpan(p).firstRowOffset, 0) << "no row here is taller than a page";
}

TEST(Pagination, ARowTallerThanAPageGoesOnOverPagesWithoutLosingALine)
{
    // Six hundred distinct words, "w001" to "w600", make row index 3 taller than a whole page. The
    // zero padding keeps each word at three digits so the regex below matches each word exactly
    // once.
    QStringList words;
    for (int i = 1; i <= 600; ++i)
        words << QStringLiteral("w%1").arg(i, 3, 10, QLatin1Char('0'));
    std::vector<QStringList> data = shortRows(6);
    data[3][2] = words.join(' ');
    SnapshotRecordset rows(kCatalogueFields, data);
    Renderer r(layoutFrom(smallLayout()));
    r.setRecordset(&rows);
    ASSERT_TRUE(r.paginate().ok());
    int continued = 0;
    for (int p = 0; p < r.pageCount(); ++p)
        continued += r.pageSpan(p).firstRowOffset > 0 ? 1 : 0;
    // At least two pages open with a continuation, so the tall row is cut at least twice.
    EXPECT_GE(continued, 2);
    expectContiguous(r, 6);
    // Screenshots of the second and third pages are taken only when the variable is set.
    for (int p = 1; p <= 2; ++p)
        if (const QString shots = qEnvironmentVariable("VESTARA_SCREENSHOTS"); !shots.isEmpty())
            r.pageImage(p, 96).save(
                QDir(shots).filePath(QStringLiteral("report-tall-row-page%1.png").arg(p + 1)));

    QTemporaryDir dir;
    const QString pdf = dir.filePath("tall.pdf");
    ASSERT_TRUE(r.writePdf(pdf).ok());
    bool havePdfToText = false;
    // Text of each PDF page as extracted by pdftotext; the flag reports whether the tool could be
    // run.
    const QStringList pages = pdfPages(pdf, &havePdfToText);
    if (!havePdfToText)
        GTEST_SKIP() << "pdftotext is not installed";
    QStringList found;
    static const QRegularExpression word(QStringLiteral("\\bw\\d{3}\\b"));
    for (const QString& page : pages)
        for (const QRegularExpressionMatch& m : word.globalMatch(page))
            found << m.captured();
    // Comparing the whole joined sequence catches a line lost at a cut, a line drawn on both sides
    // of a cut, and lines out of order.
    EXPECT_EQ(found.join(" ").toStdString(), words.join(" ").toStdString())
        << "every line of the cut row once, in order";
}

TEST(Rendering, BandsAndPageNumbersOnEveryPage)
{
    SnapshotRecordset rows(kCatalogueFields, shortRows(30));
    // By the pagination rules above, 30 rows go 6, 8, 8 and 8, filling the last of those pages
    // exactly. The 400-twips report footer then needs a fifth page with no rows, which the row
    // loop below handles because its rowCount is 0.
    Renderer r(
        layoutFrom(smallLayout("<reportHeader height=\"720\"><text left=\"0\" top=\"0\" width=\"5000\" "
                               "height=\"720\">JUDUL LAPORAN</text></reportHeader>",
                               "<reportFooter height=\"400\"><text left=\"0\" top=\"0\" width=\"5000\" "
                               "height=\"400\">Jumlah {rows} baris</text></reportFooter>")));
    r.setRecordset(&rows);
    QTemporaryDir dir;
    ASSERT_TRUE(r.writePdf(dir.filePath("bands.pdf")).ok());
    bool available = false;
    const QStringList pages = pdfPages(dir.filePath("bands.pdf"), &available);
    if (!available)
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_EQ(pages.size(), r.pageCount());
    int row = 0;
    for (int p = 0; p < pages.size(); ++p) {
        const QString& text = pages[p];
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(text.count("KOLOM NOMOR"), 1);
        // The footer's page number includes the total page count, so the total is known before
        // page 1 is drawn.
        EXPECT_TRUE(text.contains(QStringLiteral("Halaman %1 dari %2").arg(p + 1).arg(pages.size())));
        EXPECT_EQ(text.contains("JUDUL LAPORAN"), p == 0);
        // The {rows} placeholder in the footer text is replaced by the number of rows, here 30.
        EXPECT_EQ(text.contains("Jumlah 30 baris"), p == pages.size() - 1);
        // Search start for the next row number. Each number must be found after the previous one,
        // and the first after position 0, because the page header text precedes the rows. A number
        // that is missing gives -1 and fails the check.
        qsizetype at = 0;
        for (int k = 0; k < r.pageSpan(p).rowCount; ++k, ++row) {
            const qsizetype next =
                text.indexOf(QStringLiteral("NO-%1").arg(row + 1, 3, 10, QLatin1Char('0')), at);
            EXPECT_GT(next, at) << "row " << row + 1 << " on page " << p + 1 << ", in order";
            at = next;
        }
    }
    EXPECT_EQ(row, 30);
}

TEST(Rendering, TextsPrintParametersDatesAndTheProgramsTitles)
{
    LayoutResult loaded = loadLayout(QDir(faceDir()).filePath("BI.xml"), "Vestara");
    ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
    SnapshotRecordset rows(kRateFields, rateRows(80));
    Renderer r(*loaded.layout);
    r.setRecordset(&rows);
    r.setParameters({{"productTitle", "Vestara 6.0"}, {"UserName", "Budi"}});
    r.setPrintedAt(QDateTime(QDate(2015, 7, 14), QTime(9, 5)));
    QTemporaryDir dir;
    bool available = false;
    ASSERT_TRUE(r.writePdf(dir.filePath("a.pdf")).ok());
    QStringList pages = pdfPages(dir.filePath("a.pdf"), &available);
    if (!available)
        GTEST_SKIP() << "pdftotext is not installed";
    // Header section 1 of BI.xml prints nothing until it is made visible and its titles are set.
    EXPECT_FALSE(pages.join("").contains("KURS BANK INDONESIA"))
        << "the report header is hidden until the program fills it";
    // The layout joins productTitle and the user name parameter, and prints the setPrintedAt date
    // as day/month/year.
    EXPECT_TRUE(pages.value(0).contains("Vestara 6.0 - Budi"));
    EXPECT_TRUE(pages.value(0).contains("Kurs Bank Indonesia · 14/07/2015"));

    // Each rendering sets the four titles again; each shows once.
    for (int rendering = 0; rendering < 2; ++rendering) {
        // The same four names are set twice on the same renderer. Counting one of each title below
        // proves setControl with an existing name does not add a second control.
        Section* header = r.editLayout().sectionByNumber(1);
        header->visible = true;
        header->setControl(
            Control::makeText("FldTitle1", "KURS BANK INDONESIA", QRect(0, 0, 10000, 800), 14, true));
        header->setControl(
            Control::makeText("FldTitle2", "Kurs Uang Kertas Asing", QRect(0, 400, 10000, 600), 10, true));
        header->setControl(Control::makeText("FldTitle3", "Mata Uang : Euro [EUR] / 1,-",
                                             QRect(0, 650, 10000, 600), 10, true));
        header->setControl(Control::makeText("FldTitle4", "Tanggal : 02/01/2001 s/d 30/06/2015",
                                             QRect(0, 900, 10000, 400), 10, true));
        ASSERT_TRUE(r.writePdf(dir.filePath("b.pdf")).ok());
    }
    // pdftotext's availability was already checked above; without it the test has been skipped.
    pages = pdfPages(dir.filePath("b.pdf"));
    const QString all = pages.join("");
    for (const char* title : {"KURS BANK INDONESIA", "Kurs Uang Kertas Asing", "Mata Uang : Euro [EUR] / 1,-",
                              "Tanggal : 02/01/2001 s/d 30/06/2015"})
        EXPECT_EQ(all.count(title), 1) << title;
    // Report-header titles belong on the first page only.
    EXPECT_TRUE(pages.value(0).contains("KURS BANK INDONESIA"));
}

TEST(Binding, FieldsTheRecordsetLacksAreNamed)
{
    // The first detail control is bound to a name the recordset lacks. The error quotes that name
    // and lists every offered field. Paginating still succeeds, but with nothing bound there are
    // no rows.
    ReportLayout layout = layoutFrom(smallLayout());
    layout.section(SectionKind::Detail).controls[0].field = "Nomor";
    Renderer r(layout);
    SnapshotRecordset rows(kCatalogueFields, shortRows(3));
    const QString error = r.setRecordset(&rows);
    EXPECT_TRUE(error.contains("\"Nomor\"")) << error.toStdString();
    EXPECT_TRUE(error.contains("offers: NomorDokumen, Tanggal, Perihal")) << error.toStdString();
    ASSERT_TRUE(r.paginate().ok()) << "nothing bound: no rows";
    EXPECT_EQ(r.rowCount(), 0);

    // Names compare case-insensitively.
    layout.section(SectionKind::Detail).controls[0].field = "nomordokumen";
    // setLayout replaces the layout, so binding is checked again by the following setRecordset,
    // this time finding "nomordokumen" despite the case.
    r.setLayout(layout);
    EXPECT_EQ(r.setRecordset(&rows), QString());
    ASSERT_TRUE(r.paginate().ok());
    EXPECT_EQ(r.rowCount(), 3);

    // A field added after binding is caught when the report renders.
    Control extra = layout.section(SectionKind::Detail).controls[0];
    extra.field = "Status";
    r.editLayout().section(SectionKind::Detail).controls.push_back(extra);
    const RenderResult result = r.paginate();
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_TRUE(result.error.contains("\"Status\"")) << result.error.toStdString();
}

TEST(Binding, RecordsetErrorsEndTheRenderingWithTheirNumber)
{
    // Throws once the cursor reaches row 12, which falls on the second page (8 rows a page), so
    // the failure comes partway through the export.
    class Broken : public SnapshotRecordset
    {
    public:
        Broken() : SnapshotRecordset(kCatalogueFields, shortRows(20)) {}
        QVariant GetFieldValue(qint32 index) const override
        {
            if (currentRow() == 12)
                throw RecordsetError(666, "Invalid Index in IVSReportRecordset_GetFieldName");
            return SnapshotRecordset::GetFieldValue(index);
        }
    } rows;
    Renderer r(layoutFrom(smallLayout()));
    r.setRecordset(&rows);
    QTemporaryDir dir;
    // Filled beforehand so the test can tell whether the failed export touched the file.
    QFile old(dir.filePath("old.pdf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier export");
    old.close();
    const RenderResult result = r.writePdf(old.fileName());
    EXPECT_EQ(result.outcome, Outcome::Failed);
    // The renderer's message begins with the recordset error's number.
    EXPECT_TRUE(result.error.startsWith("Recordset error 666")) << result.error.toStdString();
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "earlier export") << "a failed export leaves the earlier file alone";
}

TEST(Operations, CancelStopsPaginationAndEachOutput)
{
    SnapshotRecordset rows(kCatalogueFields, shortRows(3000));
    QTemporaryDir dir;
    enum Op
    {
        Paginate,
        Pdf,
        Rtf,
        Print
    };
    for (Op op : {Paginate, Pdf, Rtf, Print}) {
        SCOPED_TRACE(op);
        Renderer r(layoutFrom(smallLayout()));
        r.setRecordset(&rows);
        // Counts calls of the yield callback, the middle member; Paginate and Rtf cancel on the
        // 500th yield, Pdf and Print on the 3050th.
        int yields = 0;
        // Stop from the Stop button's handler while the event loop runs in a yield.
        r.setCallbacks({{},
                        [&] {
                            if (++yields == (op == Paginate || op == Rtf ? 500 : 3050))
                                r.cancel();
                        },
                        {}});
        // Each operation gets its own "out-N" file filled with "keep me". It is checked even for
        // Paginate and Print, which are not given this path.
        const QString path = dir.filePath(QStringLiteral("out-%1").arg(op));
        QFile existing(path);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("keep me");
        existing.close();
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("printed.pdf"));
        const RenderResult result = op == Paginate ? r.paginate()
                                    : op == Pdf    ? r.writePdf(path)
                                    : op == Rtf    ? r.writeRtf(path)
                                                   : r.print(&printer);
        EXPECT_EQ(result.outcome, Outcome::Cancelled);
        // A cancelled operation also clears the busy state.
        EXPECT_FALSE(r.isBusy());
        ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
        EXPECT_EQ(existing.readAll(), "keep me");
        existing.close();
    }
    // The callback form: polled, not pushed.
    Renderer r(layoutFrom(smallLayout()));
    r.setRecordset(&rows);
    int polls = 0;
    // The third member is polled; returning true asks for cancellation, which here happens on the
    // fourth poll.
    r.setCallbacks({{}, {}, [&] { return ++polls > 3; }});
    EXPECT_EQ(r.paginate().outcome, Outcome::Cancelled);
    // No pages are kept from a cancelled pagination.
    EXPECT_EQ(r.pageCount(), 0);
    r.setCallbacks({});
    EXPECT_TRUE(r.paginate().ok()) << "a new operation starts afresh";
}

TEST(Operations, ProgressClimbsTo100AndSecondRenderingsAreRefused)
{
    SnapshotRecordset rows(kCatalogueFields, shortRows(500));
    QTemporaryDir dir;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    const std::vector<std::pair<const char*, std::function<RenderResult(Renderer&)>>> ops = {
        {"paginate", [](Renderer& r) { return r.paginate(); }},
        {"pdf", [&](Renderer& r) { return r.writePdf(dir.filePath("p.pdf")); }},
        {"rtf", [&](Renderer& r) { return r.writeRtf(dir.filePath("p.rtf")); }},
        {"print", [&](Renderer& r) { return r.print(&printer); }},
    };
    for (const auto& [name, op] : ops) {
        SCOPED_TRACE(name);
        Renderer r(layoutFrom(smallLayout()));
        r.setRecordset(&rows);
        std::vector<int> seen;
        RenderResult nested;
        // The yield callback tries a nested paginate while the outer operation runs. A default
        // RenderResult must count as ok for that first attempt to happen; once it has failed,
        // later yields skip it, so one refusal is recorded.
        r.setCallbacks({[&](int percent) { seen.push_back(percent); },
                        [&] {
                            if (nested.ok())
                                nested = r.paginate();
                        },
                        {}});
        ASSERT_TRUE(op(r).ok());
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), 100);
        // Percentages never go down, are reported more than five times, and end at 100.
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
        EXPECT_GT(seen.size(), 5u);
        EXPECT_EQ(nested.outcome, Outcome::Failed);
        EXPECT_TRUE(nested.error.contains("busy"));
    }
}

TEST(Operations, ALayoutChangedDuringAYieldEndsTheRendering)
{
    SnapshotRecordset rows(kCatalogueFields, shortRows(300));
    Renderer r(layoutFrom(smallLayout()));
    r.setRecordset(&rows);
    int yields = 0;
    r.setCallbacks({{},
                    [&] {
                        // Changing the page in the middle of a pagination ends it with an error
                        // that mentions the change.
                        if (++yields == 100)
                            r.editLayout().page.orientation = QPageLayout::Landscape;
                    },
                    {}});
    const RenderResult result = r.paginate();
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_TRUE(result.error.contains("changed")) << result.error.toStdString();
    r.setCallbacks({});
    ASSERT_TRUE(r.paginate().ok());
    // Landscape turns this 6 x 4 inch page so it is 4 inches wide; less the margins, that leaves 3
    // inches, or 4320 twips.
    EXPECT_EQ(r.geometry().bodyWidth, 4320) << "the changed page is the one paginated";
}

TEST(Operations, PrinterPageRangesAndThePreviewWidget)
{
    SnapshotRecordset rows(kCatalogueFields, shortRows(20));
    Renderer r(layoutFrom(smallLayout()));
    r.setRecordset(&rows);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("range.pdf"));
    QPageRanges ranges;
    // Page ranges count from 1, so pages 2 and 3 are printed. Twenty rows give pages of 8, 8 and 4
    // rows, so printed page 2 starts at row index 8, "NO-009", and its footer still shows the
    // total of 3.
    ranges.addRange(2, 3);
    printer.setPageRanges(ranges);
    ASSERT_TRUE(r.print(&printer).ok());
    bool available = false;
    const QStringList pages = pdfPages(dir.filePath("range.pdf"), &available);
    if (available) {
        ASSERT_EQ(pages.size(), 2);
        EXPECT_TRUE(pages[0].contains("Halaman 2 dari 3"));
        EXPECT_TRUE(pages[0].contains("NO-009"));
        EXPECT_TRUE(pages[1].contains("Halaman 3 dari 3"));
    }

    QPrinter previewPrinter;
    QPrintPreviewWidget preview(&previewPrinter);
    // The preview asks for its pages through paintRequested, and print draws all three into its
    // printer.
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, [&](QPrinter* p) { r.print(p); });
    preview.resize(900, 700);
    preview.setViewMode(QPrintPreviewWidget::FacingPagesView);
    preview.updatePreview();
    EXPECT_EQ(preview.pageCount(), 3);
    testsupport::screenshot(&preview, "report-preview-widget");
}

TEST(Operations, PageImagesAtTheAskedResolution)
{
    SnapshotRecordset rows(kCatalogueFields, catalogueRows(60));
    LayoutResult loaded = loadLayout(QDir(faceDir()).filePath("Catalogue.xml"), "Vestara");
    ASSERT_TRUE(loaded.ok());
    Renderer r(*loaded.layout);
    r.setRecordset(&rows);
    // Asking for an image paginates on demand. At 96 dpi an A4 page is 794 x 1123 pixels, and an
    // index equal to pageCount is past the last page, so the image is null.
    const QImage page = r.pageImage(0, 96);
    EXPECT_EQ(page.size(), QSize(794, 1123)); // A4
    EXPECT_TRUE(r.isPaginated());
    EXPECT_TRUE(r.pageImage(r.pageCount(), 96).isNull());
    // Something is drawn inside the margins, and the margins stay white.
    EXPECT_EQ(page.pixelColor(5, 5), QColor(Qt::white));
    int dark = 0;
    for (int y = 100; y < 400; ++y)
        for (int x = 60; x < 730; ++x)
            dark += page.pixelColor(x, y).lightness() < 128 ? 1 : 0;
    // Counts dark pixels inside the margins, in a band from y 100 to 399 and x 60 to 729; more
    // than 500 shows that something was drawn.
    EXPECT_GT(dark, 500);

    // After the orientation changes, the next image takes the landscape size, and the geometry
    // becomes wider than it is tall.
    r.editLayout().page.orientation = QPageLayout::Landscape;
    EXPECT_EQ(r.pageImage(0, 96).size(), QSize(1123, 794));
    EXPECT_GT(r.geometry().bodyWidth, r.geometry().bodyHeight);
}
