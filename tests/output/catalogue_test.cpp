// The catalogue print preview (frmKatalog) and export (frmExportCatalogue) over a sample
// regulation database: every listed row, page headers and numbers, printing, PDF and RTF files,
// and the refusals and messages around them.
#include "commandbars/control.h"
#include "commandbars/toolbar.h"
#include "common/files.h"
#include "common/yield.h"
#include "fixture.h"
#include "output/frmexportcatalogue.h"
#include "output/frmkatalog.h"
#include "output/output.h"
#include "output/pagepreview.h"
#include "output/printerhooks.h"
#include "output/progresspanel.h"
#include "shell/choices.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>

using namespace common;
using namespace output;
using namespace outputtest;

namespace {

// Fixture over the sample family. SetUp zeroes the yield interval once the base is ready. TearDown
// restores that interval, resets the printer hooks and clears the program-folder override, so no
// test carries its changes into the next.
class CatalogueTest : public SampleFamilyTest<400, 100>
{
protected:
    void SetUp() override
    {
        SampleFamilyTest::SetUp();
        // A fatal failure in the base may leave no tables; returning here leaves m_interval at its
        // default, and TearDown writes that back.
        if (HasFatalFailure())
            return;
        // The returned value is kept and handed back in TearDown.
        m_interval = SetYieldInterval(0);
    }
    void TearDown() override
    {
        SetYieldInterval(m_interval);
        resetPrinterHooks();
        OverrideProgramFolder(QString());
    }

    // Maps record numbers to the regulation numbers the report should print, in the same order,
    // ready for ContainsInOrder.
    QStringList numbers(const std::vector<std::int32_t>& records) const
    {
        QStringList list;
        for (const ExpectedRow& row : ExpectedRows(*tables, records))
            list << row.number;
        return list;
    }

    // A printer that writes to `path` whatever the dialog would have asked.
    void printTo(const QString& path)
    {
        printerHooks().printerInstalled = [] { return true; };
        // The dialog hook never asks anything: it turns the printer into a PDF writer aimed at
        // path and returns true as if the user had confirmed.
        printerHooks().printDialog = [path](QPrinter& printer, int, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            return true;
        };
    }

    // Per-test folder for the PDFs and exports, removed with the fixture.
    QTemporaryDir out;
    int m_interval = 15;
    // Tests set onFile or onModal on it to answer file and modal questions in place of a user.
    shell::ChoiceCapture choices;
};

// Opens the preview as its caller would and waits for its pages.
std::unique_ptr<FrmKatalog> openPreview(const QString& kind = QStringLiteral("Peraturan"))
{
    auto window = std::make_unique<FrmKatalog>(nullptr, kind);
    window->resize(1280, 860);
    window->show();
    // EXPECT, not ASSERT, because ASSERT cannot be used in a function that returns a value; a
    // timeout is reported and the window is still returned.
    EXPECT_TRUE(WaitFor([&] { return window->preview()->pageCount() > 0 && !window->isWorking(); }));
    return window;
}

TEST_F(CatalogueTest, PreviewShowsEveryRowWithHeadersAndPageNumbersAndPrints)
{
    if (!PdfToTextAvailable())
        GTEST_SKIP() << "pdftotext is not installed";
    // Takes every fourth record starting at index 1 and inserts each at the front, which reverses
    // the family's order; e.g. with 10 records it takes indices 1, 5 and 9 and yields family[9],
    // family[5], family[1].
    std::vector<std::int32_t> result; // a search result: a subset of the family in its own order
    for (size_t i = 1; i < family.size(); i += 4)
        result.insert(result.begin(), family[i]);
    struct Case
    {
        const char* name;
        std::vector<std::int32_t> records;
    };
    // Both cases run the same checks, so the report has to follow the given record list, including
    // a reversed subset, and not the table order.
    for (const Case& c : {Case{"family", family}, Case{"search result", result}}) {
        SCOPED_TRACE(c.name);
        // Resets the shared definition and points it at these records, so each case starts fresh.
        PrepareState(*tables, c.records);
        // Created before the window, so any message raised while it opens is counted.
        MessageCapture messages;
        auto window = openPreview();
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Cetak Katalog"));
        EXPECT_EQ(messages.count(), 0);
        EXPECT_FALSE(window->progressPanel()->isVisible());
        const int pages = window->preview()->pageCount();
        EXPECT_EQ(window->report()->rowCount(), int(c.records.size()));
        EXPECT_GT(pages, 1);
        // Once rendering ends, the status text reports page 1 of the total.
        EXPECT_TRUE(window->statusText().startsWith(QStringLiteral("Halaman 1 dari %1").arg(pages)));

        const QString pdf = out.filePath(QStringLiteral("%1.pdf").arg(QString::fromLatin1(c.name)));
        printTo(pdf);
        // Print goes through the printTo hooks and writes the PDF without showing a dialog.
        window->execute(cmd::Print);
        EXPECT_EQ(messages.count(), 0);
        ASSERT_TRUE(QFile::exists(pdf));
        // The PDF has as many pages as the preview, which shows that printing keeps the same
        // pagination.
        EXPECT_EQ(PdfInfoValue(pdf, QStringLiteral("Pages")).toInt(), pages);
        const QString text = PdfText(pdf);
        EXPECT_TRUE(ContainsInOrder(text, numbers(c.records)));
        QStringList headers;
        // Every page must carry the column header and its own page number, in page order; e.g.
        // with 3 pages the sequence is header, 1 of 3, header, 2 of 3, header, 3 of 3.
        for (int p = 1; p <= pages; ++p)
            headers << QStringLiteral("Nomor Dokumen")
                    << QStringLiteral("Halaman %1 dari %2").arg(p).arg(pages);
        EXPECT_TRUE(ContainsInOrder(text, headers));
        // The footer joins the product title and user name that PrepareState set.
        EXPECT_TRUE(text.contains(QStringLiteral("Vestara 6.0 - Budi Santoso")));
        window->close();
        EXPECT_FALSE(window->isVisible());
    }
}

TEST_F(CatalogueTest, ViewModesAndZoom)
{
    auto window = openPreview();
    PagePreview* preview = window->preview();
    struct Mode
    {
        int command;
        PagePreview::ZoomMode mode;
        const char* screenshot;
    };
    // Each view command must switch the zoom mode; processEvents lets the new layout paint before
    // the screenshot is taken.
    for (const Mode& m :
         {Mode{cmd::WholePage, PagePreview::ZoomMode::WholePage, "catalogue-preview-whole-page"},
          Mode{cmd::PageWidth, PagePreview::ZoomMode::PageWidth, "catalogue-preview-page-width"},
          Mode{cmd::TwoPages, PagePreview::ZoomMode::TwoPages, "catalogue-preview-two-pages"},
          Mode{cmd::Thumbnails, PagePreview::ZoomMode::Thumbnails, "catalogue-preview-thumbnails"}}) {
        window->execute(m.command);
        EXPECT_EQ(preview->zoomMode(), m.mode);
        QCoreApplication::processEvents();
        testsupport::screenshot(window.get(), QString::fromLatin1(m.screenshot));
    }
    // Two pages stand side by side; thumbnails put several on a row.
    window->execute(cmd::TwoPages);
    // The pages share a top edge and the first ends left of where the second begins, so they stand
    // side by side and are not stacked.
    EXPECT_EQ(preview->pageRect(0).top(), preview->pageRect(1).top());
    EXPECT_LT(preview->pageRect(0).right(), preview->pageRect(1).left());
    window->execute(cmd::PageWidth);
    const int width = preview->pageRect(0).width();
    // Page width must fill more than nine tenths of the viewport; e.g. a 1000-pixel viewport needs
    // a page wider than 900 pixels.
    EXPECT_GT(width, preview->viewport()->width() * 9 / 10);
    const int before = preview->zoom();
    window->execute(cmd::ZoomIn);
    EXPECT_EQ(preview->zoomMode(), PagePreview::ZoomMode::Percent);
    // Zooming in from a fitted zoom rounds up to the next multiple of kZoomStep; e.g. with a step
    // of 10 and a zoom of 87, integer division gives (8 + 1) * 10 = 90.
    EXPECT_EQ(preview->zoom(), (before / PagePreview::kZoomStep + 1) * PagePreview::kZoomStep);
    window->execute(cmd::ZoomOut);
    window->execute(cmd::ZoomOut);
    // Two steps out from one step above the start must end below the starting zoom.
    EXPECT_LT(preview->zoom(), before);
    window->close();
}

TEST_F(CatalogueTest, ToolbarAndPanelTexts)
{
    FrmKatalog window(nullptr, QStringLiteral("Peraturan"));
    window.resize(1000, 700);
    QSet<QString> panelTexts;
    // A zero-interval timer samples the progress panel on every event-loop pass during
    // preparation, because its texts change and the panel is hidden again before the test could
    // look afterwards.
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (window.progressPanel()->isVisible())
            panelTexts << window.progressPanel()->text();
    });
    watch.start();
    window.show();
    // WaitFor pumps events, which is what lets the watch timer fire.
    ASSERT_TRUE(WaitFor([&] { return window.preview()->pageCount() > 0 && !window.isWorking(); }));
    watch.stop();
    EXPECT_TRUE(panelTexts.contains(QStringLiteral("Menyiapkan Tabel Katalog Peraturan ...")));
    EXPECT_TRUE(panelTexts.contains(
        QStringLiteral("Membuka Tabel Katalog Peraturan ...\nKlik Stop untuk menghentikan proses.")));
    EXPECT_EQ(window.progressPanel()->findChild<QLabel*>(QStringLiteral("caption"))->text(),
              QStringLiteral("Harap Tunggu ....  "));

    QList<std::pair<int, QString>> shown;
    // Controls are compared in order as id and caption pairs, so a reordered, renamed or
    // renumbered button fails the test.
    for (const commandbars::Control* c : window.toolbar()->controls())
        shown.append({c->id(), c->caption()});
    const QList<std::pair<int, QString>> expected{
        {1612, QStringLiteral("Pengaturan Halaman")},
        {1048, QStringLiteral("Cetak")},
        {1613, QStringLiteral("Perbesar")},
        {1614, QStringLiteral("Perkecil")},
        {1615, QStringLiteral("Tampilkan halaman di tengah")},
        {1616, QStringLiteral("Tampilkan halaman penuh")},
        {1617, QStringLiteral("Tampilkan per dua halaman")},
        {1618, QStringLiteral("Tampilkan banyak halaman")},
        {1602, QStringLiteral("Tutup")},
    };
    EXPECT_EQ(shown, expected);
    window.execute(cmd::Close);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(CatalogueTest, WithoutAPrinterTheCommandsSaySoAndChangeNothing)
{
    printerHooks().printerInstalled = [] { return false; };
    bool asked = false;
    // Both dialog hooks set asked if they are ever reached; without a printer neither may be
    // reached.
    printerHooks().printDialog = [&](QPrinter&, int, QWidget*) { return asked = true; };
    printerHooks().pageSetupDialog = [&](QPrinter&, QWidget*) { return asked = true; };
    auto window = openPreview();
    const int pages = window->preview()->pageCount();
    // Captured only after opening, so the two counted messages come from Print and Page Setup
    // alone.
    MessageCapture messages;
    window->execute(cmd::Print);
    window->execute(cmd::PageSetup);
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.messages()[0].text,
              QStringLiteral("Tidak ada printer yang terpasang. Proses cetak tidak dapat dilanjutkan."));
    EXPECT_EQ(
        messages.messages()[1].text,
        QStringLiteral("Tidak ada printer yang terpasang. Proses atur halaman tidak dapat dilanjutkan."));
    for (const MessageRequest& m : messages.messages()) {
        EXPECT_EQ(m.title, QStringLiteral("Perhatian"));
        EXPECT_EQ(m.icon, MessageIcon::Warning);
    }
    EXPECT_FALSE(asked);
    // An unchanged page count shows that neither command rendered again.
    EXPECT_EQ(window->preview()->pageCount(), pages);
    window->close();
}

TEST_F(CatalogueTest, PageSetupRendersAgainInTheNewOrientation)
{
    printerHooks().printerInstalled = [] { return true; };
    bool confirm = false;
    // The hook always switches the printer to landscape but returns confirm; the first call
    // returns false, so that change has to be dropped.
    printerHooks().pageSetupDialog = [&](QPrinter& printer, QWidget*) {
        printer.setPageOrientation(QPageLayout::Landscape);
        return confirm;
    };
    auto window = openPreview();
    const int portraitPages = window->preview()->pageCount();
    window->execute(cmd::PageSetup); // cancelled: nothing happens
    EXPECT_EQ(window->report()->renderer().layout().page.orientation, QPageLayout::Portrait);
    confirm = true;
    window->execute(cmd::PageSetup);
    // A confirmed page setup renders again, so the test waits for that before reading the
    // geometry.
    EXPECT_TRUE(WaitFor([&] { return !window->isWorking(); }));
    const report::PageGeometry g = window->report()->renderer().geometry();
    EXPECT_GT(g.pageWidth, g.pageHeight);
    EXPECT_GT(window->preview()->pageCount(), portraitPages); // fewer rows fit a landscape page
    window->close();
}

TEST_F(CatalogueTest, ClosingAndRenderingAgainAreRefusedWhileItWorksAndStopEndsIt)
{
    MessageCapture messages;
    FrmKatalog window(nullptr, QStringLiteral("Peraturan"));
    window.resize(1000, 700);
    bool poked = false;
    // Runs during the first yield of the catalogue's preparation.
    QTimer::singleShot(0, &window, [&] {
        // Queued from the outer shot, this one runs one event-loop pass later, once preparation is
        // under way.
        QTimer::singleShot(0, &window, [&] {
            poked = true;
            EXPECT_TRUE(window.isWorking());
            EXPECT_TRUE(window.progressPanel()->isVisible());
            testsupport::screenshot(&window, QStringLiteral("catalogue-preview-working"));
            // close and renderCatalog are each refused with one of the two messages checked below;
            // stop comes last and ends the work.
            window.close();
            window.renderCatalog();
            window.stop();
        });
    });
    window.show();
    // poked makes sure the inner shot actually ran, and not only that the work finished.
    ASSERT_TRUE(WaitFor([&] { return poked && !window.isWorking(); }));
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.messages()[0].text,
              QStringLiteral("Harap tunggu hingga proses Buka Katalog selesai dijalankan."));
    EXPECT_EQ(messages.messages()[1].text,
              QStringLiteral("Harap tunggu hingga proses Buka Katalog Peraturan selesai dijalankan."));
    EXPECT_EQ(messages.messages()[1].title, QStringLiteral("Perhatian"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.progressPanel()->isVisible());
    EXPECT_EQ(window.preview()->pageCount(), 0); // stopped: nothing rendered, nothing said
    window.close();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(CatalogueTest, AMissingOrBrokenLayoutIsReported)
{
    QTemporaryDir program;
    // An empty Face folder holds no layout file, so the preview cannot load its layout.
    QDir().mkpath(program.filePath(QStringLiteral("Face")));
    OverrideProgramFolder(program.path());
    {
        MessageCapture messages;
        FrmKatalog window(nullptr, QStringLiteral("Peraturan"));
        window.show();
        // Waits for the message, not for pages, because this preview never renders.
        ASSERT_TRUE(WaitFor([&] { return messages.count() > 0; }));
        EXPECT_EQ(messages.last().icon, MessageIcon::Critical);
        EXPECT_TRUE(messages.last().text.contains(QStringLiteral("Catalogue.xml")))
            << qPrintable(messages.last().text);
        window.close();
    }
    QFile broken(program.filePath(QStringLiteral("Face/catalogue.XML")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The height is not a number, so the file is there but its layout cannot be read.
    broken.write("<reports><report name=\"Vestara\"><detail height=\"x\"/></report></reports>");
    broken.close();
    MessageCapture messages;
    // The export use loads the same layout, so it fails on the broken file too.
    CatalogueReport report(QStringLiteral("Peraturan"), CatalogueUse::Export);
    EXPECT_FALSE(report.loadLayout());
    EXPECT_TRUE(report.error().contains(QStringLiteral("tidak dapat dibaca"))) << qPrintable(report.error());

    FrmExportCatalogue dialog(nullptr, QStringLiteral("Peraturan"));
    // The file question is answered, so the failure comes from the layout and not from a cancelled
    // dialog.
    choices.onFile = [&](const shell::FileChoice&) { return out.filePath(QStringLiteral("x.rtf")); };
    dialog.show();
    dialog.exportButton()->click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, QStringLiteral("Error"));
    EXPECT_TRUE(dialog.isVisible()); // stays open for another try
    EXPECT_TRUE(dialog.exportButton()->isEnabled());
    // A failed layout leaves no file behind.
    EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("x.rtf"))));
}

TEST_F(CatalogueTest, KursBITitlesShowOnceAndTheLayoutFollowsThePreviewPage)
{
    KursBIReport source;
    source.kursLabel = QStringLiteral("Kurs Transaksi");
    source.mataUangLabel = QStringLiteral("USD - Dolar Amerika Serikat");
    source.tanggalLabel = QStringLiteral("01/01/2015 s/d 31/01/2015");
    // Twenty rows whose day is zero-padded to two digits; e.g. d = 5 gives 05.
    for (int d = 1; d <= 20; ++d)
        source.rows.push_back({QStringLiteral("%1/01/2015").arg(d, 2, 10, QLatin1Char('0')),
                               QStringLiteral("12.600,00"), QStringLiteral("12.400,00"),
                               QStringLiteral("12.500,00")});
    CatalogueReport report(QStringLiteral("KURSBI"), CatalogueUse::Preview);
    report.setKursBI(source);
    ASSERT_TRUE(report.loadLayout()) << qPrintable(report.error());
    QPageLayout landscape(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF());
    // Building and paginating twice checks that a second pass over the same report still leaves a
    // single set of titles.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(report.buildRows({}, landscape)) << qPrintable(report.error());
        ASSERT_TRUE(report.renderer().paginate().ok());
    }
    const report::Section& header = report.renderer().layout().section(report::SectionKind::ReportHeader);
    EXPECT_TRUE(header.visible);
    int titles = 0;
    for (const report::Control& c : header.controls)
        titles += c.id.startsWith(QStringLiteral("FldTitle")) ? 1 : 0;
    // Four header controls whose id starts with FldTitle, counted after both passes.
    EXPECT_EQ(titles, 4);
    EXPECT_EQ(report.renderer().layout().page.orientation, QPageLayout::Landscape);

    // The regulation export is portrait whatever the preview was.
    CatalogueReport exported(QStringLiteral("Peraturan"), CatalogueUse::Export);
    ASSERT_TRUE(exported.loadLayout());
    ASSERT_TRUE(exported.buildRows({}, landscape));
    EXPECT_EQ(exported.renderer().layout().page.orientation, QPageLayout::Portrait);
    // Kurs BI rates are not exported through the catalogue export.
    EXPECT_FALSE(CatalogueReport(QStringLiteral("KURSBI"), CatalogueUse::Export).loadLayout());

    if (PdfToTextAvailable()) {
        const QString pdf = out.filePath(QStringLiteral("kursbi.pdf"));
        // Written straight from the report object, with no window involved.
        ASSERT_TRUE(report.write(pdf, ExportFormat::Pdf).ok());
        const QString text = PdfText(pdf);
        EXPECT_TRUE(ContainsInOrder(
            text, {QStringLiteral("KURS BANK INDONESIA"), QStringLiteral("Kurs Transaksi"),
                   QStringLiteral("USD - Dolar Amerika Serikat"), QStringLiteral("01/01/2015 s/d 31/01/2015"),
                   QStringLiteral("20/01/2015")}));
        // The heading appears once in the whole PDF, not once per page or per pass.
        EXPECT_EQ(text.count(QStringLiteral("KURS BANK INDONESIA")), 1);
    }
}

// Drives the export dialog as a user would: choose the format, press Ekspor.
void exportCatalogue(shell::ChoiceCapture& choices, ExportFormat format)
{
    // onModal receives the dialog that ShowCatalogueExport opens; it checks the initial state,
    // picks the format and presses export.
    choices.onModal = [format](QDialog& d) {
        // A reference dynamic_cast throws std::bad_cast if some other dialog arrives, so a wrong
        // dialog fails loudly.
        auto& dialog = dynamic_cast<FrmExportCatalogue&>(d);
        d.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Eksport Katalog"));
        EXPECT_TRUE(dialog.rtfOption()->isChecked()); // every opening starts with RTF
        dialog.setFormat(format);
        dialog.exportButton()->click();
        // A failed export keeps the dialog open; rejecting it ends the modal call so the helper
        // returns.
        if (d.isVisible())
            d.reject();
    };
    ShowCatalogueExport(nullptr, QStringLiteral("Peraturan"));
}

TEST_F(CatalogueTest, ExportWritesEveryRowToPdfAndRtf)
{
    std::vector<shell::FileChoice> asked;
    QString target;
    // Every file question is recorded and answered with whatever target holds at that moment.
    choices.onFile = [&](const shell::FileChoice& r) {
        asked.push_back(r);
        return target;
    };
    MessageCapture messages;
    const QStringList expected = numbers(family);

    target = out.filePath(QStringLiteral("katalog")); // typed without an ending
    exportCatalogue(choices, ExportFormat::Pdf);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.back().title, QStringLiteral("Pilih Direktori untuk menyimpan hasil Ekspor Katalog"));
    EXPECT_EQ(asked.back().defaultSuffix, QStringLiteral("pdf"));
    EXPECT_TRUE(asked.back().confirmOverwrite);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Ekspor Katalog berhasil dijalankan."));
    EXPECT_EQ(messages.last().title, QStringLiteral("Info"));
    EXPECT_EQ(messages.last().icon, MessageIcon::Information);
    // The default suffix is added to a name typed without one, so the file is katalog.pdf.
    const QString pdf = target + QStringLiteral(".pdf");
    ASSERT_TRUE(QFile::exists(pdf));
    if (PdfToTextAvailable()) {
        EXPECT_TRUE(ContainsInOrder(PdfText(pdf), expected));
        const QString pages = PdfInfoValue(pdf, QStringLiteral("Page size"));
        EXPECT_TRUE(pages.contains(QStringLiteral("595"))) << qPrintable(pages); // A4 portrait
    }

    // A name that already ends in .rtf is used as given.
    target = out.filePath(QStringLiteral("katalog.rtf"));
    exportCatalogue(choices, ExportFormat::Rtf);
    // Messages accumulate across both exports, so the second success makes two.
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(asked.back().defaultSuffix, QStringLiteral("rtf"));
    ASSERT_TRUE(QFile::exists(target));
    // Turning the RTF into text needs LibreOffice; without it the test is skipped only after the
    // file has been checked.
    if (!SofficeAvailable())
        GTEST_SKIP() << "LibreOffice is not installed";
    const QString text = SofficeText(target);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(ContainsInOrder(text, expected));
}

TEST_F(CatalogueTest, ExportDialogCancelHintsAndFailure)
{
    MessageCapture messages;
    FrmExportCatalogue dialog(nullptr, QStringLiteral("Peraturan"));
    dialog.show();
    testsupport::screenshot(&dialog, QStringLiteral("catalogue-export"));
    // The label text is set in advance but stays hidden until an export runs.
    EXPECT_EQ(dialog.label()->text(), QStringLiteral("Menyiapkan Tabel Katalog Peraturan ..."));
    EXPECT_FALSE(dialog.label()->isVisible());

    choices.onFile = [](const shell::FileChoice&) { return QString(); };
    dialog.exportButton()->click();
    EXPECT_EQ(messages.count(), 0); // a cancelled Save dialog is silent
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.exportButton()->isEnabled());

    // The hint button toggles: hiding shrinks the dialog, and showing again restores its exact
    // earlier height.
    const int fullHeight = dialog.height();
    dialog.hintButton()->click();
    EXPECT_EQ(dialog.hintState(), QStringLiteral("Hide"));
    EXPECT_LT(dialog.height(), fullHeight);
    dialog.hintButton()->click();
    EXPECT_EQ(dialog.hintState(), QStringLiteral("Show"));
    EXPECT_EQ(dialog.height(), fullHeight);

    // A file that cannot be written is reported and the dialog stays usable.
    choices.onFile = [&](const shell::FileChoice&) {
        // The folder under out does not exist, so writing the file fails.
        return out.filePath(QStringLiteral("no/such/folder/k.pdf"));
    };
    dialog.exportButton()->click();
    ASSERT_EQ(messages.count(), 1);
    // The failure is a warning, unlike the silent cancel above.
    EXPECT_EQ(messages.last().icon, MessageIcon::Warning);
    EXPECT_TRUE(dialog.isVisible());
    dialog.close();
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
