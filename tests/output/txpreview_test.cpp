// The text-control print preview (frmPrintTXText): its geometry in twips, its page and zoom
// commands over a real text control, printing a page range, and the caller's zoom left alone.
#include "common/messages.h"
#include "common/state.h"
#include "fixture.h"
#include "output/frmprinttxtext.h"
#include "output/output.h"
#include "output/printerhooks.h"
#include "output/txpreviewlayout.h"
#include "shell/choices.h"
#include "testsupport.h"
#include "textcontrol/textcontrol.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace common;
using namespace output;
using namespace outputtest;

namespace {

const QSizeF kA4(11906, 16838);

TEST(TxPreviewLayoutTest, FitAndZoomedPlacement)
{
    struct Case
    {
        const char* name;
        QSizeF window;
        int level;
        QPointF position; // scroll positions
        QRectF box;       // expected page box in the preview area
        bool horizontalEnabled;
        bool verticalEnabled;
    };
    const double fitH = 20000 - 420 - 300;
    const double fitW = std::nearbyint(fitH * kA4.width() / kA4.height());
    const double narrowH = std::nearbyint(4700 * kA4.height() / kA4.width());
    const Case cases[] = {
        // Fit by height, centred across, 100 twips from the top.
        {"fit tall", {30000, 20000}, 0, {}, {(30000 - fitW) / 2, 100, fitW, fitH}, false, false},
        // Too narrow for the height: fit by width, 100 twips from the left, centred down.
        {"fit narrow", {5000, 20000}, 0, {}, {100, (19580 - narrowH) / 2, 4700, narrowH}, false, false},
        // 75 % in a large window: centred, nothing to scroll.
        {"75 % large",
         {30000, 30000},
         1,
         {},
         {std::nearbyint((30000 - 255 - 8929.5) / 2), std::nearbyint((29580 - 255 - 12628.5) / 2), 8929.5,
          12628.5},
         false,
         false},
        // 100 % in a small window: both bars work and the box starts at 100 minus their positions.
        {"100 % small",
         {8000, 9000},
         2,
         {400, 1000},
         {100 - 400, 100 - 1000, kA4.width(), kA4.height()},
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TxPreviewInput in;
        in.window = c.window;
        in.page = kA4;
        in.level = c.level;
        in.horizontalPosition = c.position.x();
        in.verticalPosition = c.position.y();
        const TxPreviewGeometry g = LayoutTxPreview(in);
        EXPECT_EQ(g.pageBox, c.box);
        EXPECT_EQ(g.horizontal.enabled, c.horizontalEnabled);
        EXPECT_EQ(g.vertical.enabled, c.verticalEnabled);
        EXPECT_EQ(g.vertical.visible, c.level > 0);
        EXPECT_EQ(g.previewArea.top(), 420);
        if (c.verticalEnabled) {
            // The bar reaches the box's far edge plus 100 twips of workspace.
            EXPECT_EQ(g.vertical.range, kA4.height() + 200 - (c.window.height() - 420 - 255));
            EXPECT_NEAR(g.vertical.smallChange, g.vertical.range * 0.2, 1e-9);
        }
    }
    // A window too small for any box keeps the box it had.
    TxPreviewInput tiny;
    tiny.window = QSizeF(200, 600);
    tiny.page = kA4;
    tiny.lastBox = QSizeF(3000, 4000);
    EXPECT_EQ(LayoutTxPreview(tiny).pageBox.size(), QSizeF(3000, 4000));

    EXPECT_EQ(TxFitZoom(TxPageBoxSize(kA4, 1), kA4), 75);
    EXPECT_EQ(TxFitZoom(TxPageBoxSize(kA4, 2), kA4), 100);
    EXPECT_EQ(TxFitZoom(QSizeF(1000, 1000), kA4), 6); // below 10: left white
}

class TxPreviewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetModDefinition();
        md().productTitle = QStringLiteral("Vestara 6.0");
        resetPrinterHooks();
        QString text;
        for (int i = 1; i <= 260; ++i)
            text +=
                QStringLiteral("Pasal %1\nWajib Pajak menyampaikan Surat Pemberitahuan sesuai ketentuan yang "
                               "berlaku dalam peraturan ini.\n")
                    .arg(i);
        control.setPlainText(text);
        control.setFooter(textcontrol::Footer::documentFooter(QStringLiteral("Vestara 6.0"), true));
        control.setZoom(150);
        control.resize(800, 600);
    }
    void TearDown() override { resetPrinterHooks(); }

    textcontrol::TextControl control;
    QTemporaryDir out;
    shell::ChoiceCapture choices;
};

TEST_F(TxPreviewTest, PagesAndZoomLevels)
{
    const int pages = control.pageCount();
    ASSERT_GE(pages, 3);
    FrmPrintTXText window(&control);
    window.resize(1200, 860);
    window.show();
    QCoreApplication::processEvents();
    testsupport::screenshot(&window, QStringLiteral("textcontrol-preview"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Cetak Dokumen"));
    EXPECT_EQ(window.pageText(), QStringLiteral("Halaman 1 dari %1").arg(pages));
    EXPECT_FALSE(window.previousButton()->isEnabled());
    EXPECT_TRUE(window.nextButton()->isEnabled());
    EXPECT_FALSE(window.zoomOutButton()->isEnabled());
    EXPECT_FALSE(window.verticalBar()->isVisible());

    window.nextButton()->click();
    EXPECT_EQ(window.pageText(), QStringLiteral("Halaman 2 dari %1").arg(pages));
    EXPECT_TRUE(window.previousButton()->isEnabled());
    for (int p = 2; p < pages; ++p)
        window.nextButton()->click();
    EXPECT_EQ(window.currentPage(), pages);
    EXPECT_FALSE(window.nextButton()->isEnabled());

    // 75 % and 100 %: the box is that share of the page, in pixels at the screen's resolution.
    const double pixelsPerTwip = window.logicalDpiX() / 1440.0;
    window.zoomInButton()->click();
    EXPECT_EQ(window.zoomLevel(), 1);
    EXPECT_NEAR(window.pageBoxRect().width(), 11906 * 0.75 * pixelsPerTwip, 1.0);
    EXPECT_TRUE(window.verticalBar()->isVisible());
    window.zoomInButton()->click();
    EXPECT_EQ(window.zoomLevel(), 2);
    EXPECT_NEAR(window.pageBoxRect().height(), 16838 * pixelsPerTwip, 1.0);
    EXPECT_FALSE(window.zoomInButton()->isEnabled());
    // The page is taller than the window: the vertical bar scrolls it.
    EXPECT_TRUE(window.verticalBar()->isEnabled());
    const int top = window.pageBoxRect().top();
    window.verticalBar()->setValue(window.verticalBar()->maximum());
    EXPECT_LT(window.pageBoxRect().top(), top);
    QCoreApplication::processEvents();
    testsupport::screenshot(&window, QStringLiteral("textcontrol-preview-100"));
    window.zoomOutButton()->click();
    window.zoomOutButton()->click();
    EXPECT_EQ(window.zoomLevel(), 0);
    EXPECT_FALSE(window.verticalBar()->isVisible());

    // The caller's zoom is as it was, during the preview and after it.
    EXPECT_EQ(control.zoom(), 150);
    window.closeButton()->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(control.zoom(), 150);
}

TEST_F(TxPreviewTest, OnePageDocument)
{
    textcontrol::TextControl single;
    single.setPlainText(QStringLiteral("Satu halaman saja."));
    FrmPrintTXText window(&single);
    window.show();
    EXPECT_EQ(window.pageText(), QStringLiteral("Halaman 1 dari 1"));
    EXPECT_FALSE(window.previousButton()->isEnabled());
    EXPECT_FALSE(window.nextButton()->isEnabled());
    // A window too small to read the page leaves it white but never gives it no size.
    window.resize(60, 60);
    QCoreApplication::processEvents();
    EXPECT_GT(window.pageBoxRect().width(), 0);
    EXPECT_GT(window.pageBoxRect().height(), 0);
}

TEST_F(TxPreviewTest, PrintsTheChosenPagesThroughTheEntryPoint)
{
    MessageCapture messages;
    const QString pdf = out.filePath(QStringLiteral("range.pdf"));
    printerHooks().printerInstalled = [] { return true; };
    int offered = 0;
    printerHooks().printDialog = [&](QPrinter& printer, int pageCount, QWidget*) {
        offered = pageCount;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        return true;
    };
    bool shown = false;
    choices.onModal = [&](QDialog& d) {
        shown = true;
        auto& window = dynamic_cast<FrmPrintTXText&>(d);
        EXPECT_TRUE(window.isMaximized() || window.windowState().testFlag(Qt::WindowMaximized));
        d.show();
        window.printButton()->click();
        d.reject();
    };
    ShowPreview(&control);
    EXPECT_TRUE(shown);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(offered, control.pageCount());
    ASSERT_TRUE(QFile::exists(pdf));
    if (PdfToTextAvailable()) {
        EXPECT_EQ(PdfInfoValue(pdf, QStringLiteral("Pages")).toInt(), 2);
        const QString printed = PdfText(pdf);
        EXPECT_TRUE(printed.contains(QStringLiteral("Vestara 6.0 Document - Page : 2")));
        EXPECT_FALSE(printed.contains(QStringLiteral("Page : 1")));
    }
    EXPECT_EQ(control.zoom(), 150);

    // Without a printer the command says so and prints nothing.
    printerHooks().printerInstalled = [] { return false; };
    offered = 0;
    ShowPreview(&control);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text,
              QStringLiteral("Tidak ada printer yang terpasang. Proses cetak tidak dapat dilanjutkan."));
    EXPECT_EQ(offered, 0);
}

} // namespace
