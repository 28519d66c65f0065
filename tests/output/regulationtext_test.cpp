// The regulation text: its print preview (frmPrintPeraturan) with the footer and page numbers,
// printing and page setup, and its export as RTF or PDF (frmexport) without footer.
#include "common/files.h"
#include "common/yield.h"
#include "fixture.h"
#include "markup/markuplabel.h"
#include "output/frmexport.h"
#include "output/frmprintperaturan.h"
#include "output/output.h"
#include "output/pagepreview.h"
#include "output/printerhooks.h"
#include "richtext/rtf.h"
#include "shell/choices.h"
#include "testprograms.h"
#include "testsupport.h"
#include "textcontrol/documentio.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace common;
using namespace output;
using namespace outputtest;

namespace {

// Each test gets a fresh fixture instance with its own text, temporary folder and choice capture,
// while the parsed regulation body is built once and shared by the whole suite.
class RegulationTextTest : public ::testing::Test
{
protected:
    // Runs once before the suite's first test. The fixed seed of 3 and the count of 40 regulations
    // make the generated data, and so the body taken from the sixth regulation (index 5), the same
    // on every run.
    static void SetUpTestSuite()
    {
        sampledata::Options options;
        options.regulations = 40;
        options.seed = 3;
        const sampledata::SampleData data = sampledata::GenerateSampleData(options);
        // A long regulation: its body read as the rich-text box shows it.
        body = new QTextDocument;
        // The parse result is not checked here; the assertion below catches a body that came out
        // empty.
        richtext::readRtf(sampledata::GenerateBody(data, data.regulations[5]).rtf, body);
        // Every later check on page counts and paragraph openings needs a non-empty body, so the
        // suite stops here without one.
        ASSERT_FALSE(body->isEmpty());
    }
    static void TearDownTestSuite()
    {
        // Runs after the suite's last test. Nulling the static afterwards keeps it from pointing
        // at freed memory.
        delete body;
        body = nullptr;
    }
    void SetUp() override
    {
        // The footer checks expect exactly the product title, " - " and the user name, so both are
        // set to known values on a freshly reset definition before each test.
        resetModDefinition();
        md().productTitle = QStringLiteral("Vestara 6.0");
        md().userName = QStringLiteral("Budi Santoso");
        // Program-folder lookups point at the test binaries; TearDown passes an empty path to undo
        // this.
        OverrideProgramFolder(testsupport::binDir());
        // Hooks left by an earlier test would replace the printer and page-setup dialogs, so they
        // are reset first.
        resetPrinterHooks();
        // The loop below appends a newline and another copy until the text reaches 20000
        // characters. For example, a 7000-character body grows to 14001 and then 21002 characters,
        // which makes three copies.
        text = RegulationText::plainTextOf(*body);
        // Long enough for several pages whatever the sample body's length.
        while (text.size() < 20000)
            text += QStringLiteral("\n") + RegulationText::plainTextOf(*body);
    }
    void TearDown() override
    {
        // Nothing a test set on the hooks or the folder override carries over to the next test.
        resetPrinterHooks();
        OverrideProgramFolder(QString());
    }

    // The first words of each paragraph, which every output must hold in order.
    QStringList openings() const
    {
        QStringList list;
        // Empty lines are skipped. Each remaining line has its whitespace collapsed before its
        // first three space-separated words are taken.
        for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QString words = line.simplified().section(QLatin1Char(' '), 0, 2);
            // Only openings longer than 12 characters are kept, which drops short headings; for
            // example "BAB I" (5 characters) is dropped and "Pasal 1 Wajib" (13) is kept. After 40
            // entries no more are added, but the loop still reads every line.
            if (words.size() > 12 && list.size() < 40)
                list << words;
        }
        return list;
    }

    // An inline static holds one pointer for all fixture instances. SetUpTestSuite fills it and
    // TearDownTestSuite frees it.
    static inline QTextDocument* body = nullptr;
    QString text;
    // QTemporaryDir deletes the folder and its contents when the fixture is destroyed.
    QTemporaryDir out;
    // Tests set its onFile and onModal callbacks to answer the file choices and to drive the modal
    // dialogs that the code under test opens.
    shell::ChoiceCapture choices;
};

TEST_F(RegulationTextTest, PreviewShowsTheTextWithFooterAndPrintsIt)
{
    // The printed PDF is read back with pdftotext, so without the tool the test is skipped before
    // any window is made.
    if (!PdfToTextAvailable())
        GTEST_SKIP() << "pdftotext is not installed";
    MessageCapture messages;
    QWidget owner;
    owner.setWindowTitle(QStringLiteral("Vestara 6.0 - Peraturan Pajak"));
    // The owner is shown so that it can take activation back when the preview closes at the end of
    // the test.
    owner.show();
    FrmPrintPeraturan window(&owner, text);
    window.resize(1280, 860);
    window.show();
    // Page layout is waited for rather than assumed to be done after show(); a timeout fails the
    // test instead of comparing zero pages.
    ASSERT_TRUE(WaitFor([&] { return window.preview()->pageCount() > 0; }));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Cetak Dokumen"));
    const int pages = window.preview()->pageCount();
    // More than two pages means the footer loop below checks a first, a middle and a last page.
    EXPECT_GT(pages, 2);
    EXPECT_EQ(window.document().footer().left, QStringLiteral("Vestara 6.0 - Budi Santoso"));
    window.execute(cmd::WholePage);
    // Events are processed so the screenshot shows the whole-page view after it repaints.
    QCoreApplication::processEvents();
    testsupport::screenshot(&window, QStringLiteral("regulation-text-preview"));

    const QString pdf = out.filePath(QStringLiteral("printed.pdf"));
    // Without this the Print command stops at the no-printer message, as the next test shows.
    printerHooks().printerInstalled = [] { return true; };
    int offered = 0;
    // The fake print dialog records the page count it was offered and sends the output to a PDF
    // file instead of a device. Returning true accepts the dialog.
    printerHooks().printDialog = [&](QPrinter& printer, int pageCount, QWidget*) {
        offered = pageCount;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    window.execute(cmd::Print);
    EXPECT_EQ(messages.count(), 0);
    // The print dialog must be offered the same page count that the preview shows.
    EXPECT_EQ(offered, pages);
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_EQ(PdfInfoValue(pdf, QStringLiteral("Pages")).toInt(), pages);
    // pdftotext separates pages with form feeds; SkipEmptyParts drops the empty piece after the
    // last one, so there is one entry per printed page.
    const QStringList printed = PdfText(pdf, true).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(printed.size(), pages);
    for (int p = 0; p < pages; ++p) {
        // Left: product and user; right: the page number, on one line at the foot of the page.
        const QRegularExpression footer(QStringLiteral("Vestara 6\\.0 - Budi Santoso\\s+%1\\s*$").arg(p + 1));
        const QStringList lines = printed[p].trimmed().split(QLatin1Char('\n'));
        EXPECT_TRUE(footer.match(lines.last()).hasMatch())
            << "page " << p + 1 << ": " << qPrintable(lines.last());
    }
    // The text without the page separators must still hold every collected paragraph opening, in
    // the original order.
    EXPECT_TRUE(ContainsInOrder(PdfText(pdf).simplified(), openings()));

    // Closing brings the window that opened the preview back to the front.
    QWidget other;
    other.show();
    // Another window holds activation when the preview closes, so the check below shows that the
    // owner is activated again rather than just left active.
    other.activateWindow();
    window.close();
    EXPECT_FALSE(window.isVisible());
    // Activation is the window system's to grant; offscreen grants it at once.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        EXPECT_TRUE(WaitFor([&] { return QApplication::activeWindow() == &owner; }));
    }
}

TEST_F(RegulationTextTest, PageSetupLaysTheTextOutAgainAndNoPrinterIsSaid)
{
    // This test has no owner window and does not need pdftotext, because nothing is printed here.
    FrmPrintPeraturan window(nullptr, text);
    window.show();
    ASSERT_TRUE(WaitFor([&] { return window.preview()->pageCount() > 0; }));
    // This count is taken before any page setup, for comparison once the layout changes.
    const int portrait = window.preview()->pageCount();

    MessageCapture messages;
    // With no printer reported, both commands must refuse, each with its own message, in the order
    // they were run.
    printerHooks().printerInstalled = [] { return false; };
    window.execute(cmd::Print);
    window.execute(cmd::PageSetup);
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.messages()[0].text,
              QStringLiteral("Tidak ada printer yang terpasang. Proses cetak tidak dapat dilanjutkan."));
    EXPECT_EQ(messages.messages()[1].text,
              QStringLiteral(
                  "Tidak ada printer yang terpasang. Proses pengaturan halaman tidak dapat dilanjutkan."));
    EXPECT_EQ(messages.messages()[1].title, QStringLiteral("Perhatian"));

    printerHooks().printerInstalled = [] { return true; };
    bool confirm = false;
    // The fake dialog sets landscape on the printer even when it cancels. The cancelled call below
    // must therefore keep that change away from the preview's layout.
    printerHooks().pageSetupDialog = [&](QPrinter& printer, QWidget*) {
        printer.setPageOrientation(QPageLayout::Landscape);
        return confirm;
    };
    window.execute(cmd::PageSetup);
    EXPECT_EQ(window.preview()->pageCount(), portrait); // cancelled: nothing changes
    confirm = true;
    window.execute(cmd::PageSetup);
    // A page wider than it is tall shows that the landscape orientation reached the document.
    const QSizeF page = window.document().pageSizeTwips();
    EXPECT_GT(page.width(), page.height());
    // The text is laid out again on the landscape page, which here needs more pages than before.
    EXPECT_GT(window.preview()->pageCount(), portrait);
    // A confirmed page setup adds no message to the two already counted.
    EXPECT_EQ(messages.count(), 2);
    window.close();
}

// Drives frmexport as a user would.
void exportText(shell::ChoiceCapture& choices, const QString& text, ExportFormat format)
{
    // The handler runs when the export dialog opens modally. dynamic_cast on a reference throws if
    // the dialog has a different type, so a wrong dialog ends the test's expectations at once.
    choices.onModal = [format](QDialog& d) {
        auto& dialog = dynamic_cast<FrmExport&>(d);
        d.show();
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Ekspor Dokumen"));
        // RTF must be the option selected when the dialog opens, before the format is changed.
        EXPECT_TRUE(dialog.rtfOption()->isChecked());
        dialog.setFormat(format);
        dialog.exportButton()->click();
        // If the export leaves the dialog open, rejecting it ends the modal loop so
        // ShowRegulationTextExport returns.
        if (d.isVisible())
            d.reject();
    };
    ShowRegulationTextExport(nullptr, text);
}

TEST_F(RegulationTextTest, TheExportRefusesTheUsersCloseWhileItWritesButNotTheProgramsEnd)
{
    // A close while the file is written: the user's is refused with a word, the program's end
    // closes the dialog; the file is written whole either way.
    QTemporaryDir out;
    MessageCapture messages;
    shell::ChoiceCapture choices;
    const QString target = out.filePath(QStringLiteral("peraturan.rtf"));
    // Every file choice in this test returns the same target path.
    choices.onFile = [&target](const shell::FileChoice&) { return target; };
    // The previous interval is returned, kept, and put back at the end of the test.
    const int interval = common::SetYieldInterval(0);
    // The first pass tests the user's close and the second tests the program's end. The target is
    // removed before each pass, so the size check shows that this pass wrote it.
    for (const bool programEnds : {false, true}) {
        SCOPED_TRACE(programEnds ? "the program's end" : "the user's close");
        QFile::remove(target);
        bool tried = false;
        bool shownAfterClose = false;
        choices.onModal = [&](QDialog& d) {
            auto& dialog = dynamic_cast<FrmExport&>(d);
            d.show();
            // The hook acts only once, and only while the dialog is writing. It first requests a
            // stop if the pass simulates the program's end, then tries to close the dialog and
            // records whether it stayed visible. SetYieldHook returns the previous hook, which is
            // put back after the click.
            const auto hook = common::SetYieldHook([&] {
                if (tried || !dialog.isWorking())
                    return;
                tried = true;
                if (programEnds)
                    common::RequestWorkStop();
                d.close();
                shownAfterClose = d.isVisible();
            });
            {
                // The scope stands for the command that opened the dialog and ends at the closing
                // brace, before the previous hook is restored.
                const common::WorkScope command; // the window's command that opened the dialog
                dialog.exportButton()->click();
            }
            common::SetYieldHook(hook);
            // After a refused close the dialog is still open, so it is rejected to let the modal
            // call return.
            if (d.isVisible())
                d.reject();
        };
        ShowRegulationTextExport(nullptr, text);
        EXPECT_TRUE(tried);
        // The dialog must stay visible only after the user's close; the program's end must close
        // it.
        EXPECT_EQ(shownAfterClose, !programEnds);
        EXPECT_TRUE(QFileInfo(target).size() > 0);
    }
    common::SetYieldInterval(interval);
}

TEST_F(RegulationTextTest, ExportWritesTheTextWithoutFooter)
{
    MessageCapture messages;
    QString target;
    std::vector<shell::FileChoice> asked;
    // Each request is recorded so its title can be checked. The path returned is whatever target
    // holds when the request is made.
    choices.onFile = [&](const shell::FileChoice& r) {
        asked.push_back(r);
        return target;
    };

    target = out.filePath(QStringLiteral("peraturan")); // no ending: the format's own
    exportText(choices, text, ExportFormat::Rtf);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Ekspor Dokumen berhasil dijalankan."));
    EXPECT_EQ(messages.last().title, QStringLiteral("Info"));
    EXPECT_EQ(messages.last().icon, MessageIcon::Information);
    EXPECT_EQ(asked.back().title, QStringLiteral("Pilih Direktori untuk menyimpan hasil Ekspor Dokumen"));
    // The exporter adds the ".rtf" ending to a path given without one.
    const QString rtf = target + QStringLiteral(".rtf");
    QFile file(rtf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("Verdana"));
    // "\margl1200" is the RTF control word for a 1200-twip left margin.
    EXPECT_TRUE(bytes.contains("\\margl1200"));
    EXPECT_FALSE(bytes.contains("Budi Santoso")); // no footer
    QTextDocument back;
    // The file is read back and compared with whitespace collapsed, so it must hold the whole text
    // and nothing else.
    ASSERT_TRUE(richtext::readRtf(bytes, &back).ok);
    EXPECT_EQ(RegulationText::plainTextOf(back).simplified(), text.simplified());

    // This time the path already ends in ".pdf", so the file must exist under exactly that name.
    target = out.filePath(QStringLiteral("peraturan.pdf"));
    exportText(choices, text, ExportFormat::Pdf);
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.last().text, QStringLiteral("Ekspor Dokumen berhasil dijalankan."));
    // The existence check comes before the possible skip, so it counts even when poppler is
    // missing.
    ASSERT_TRUE(QFile::exists(target));
    if (!PdfToTextAvailable())
        GTEST_SKIP() << "poppler-utils are not installed";
    const QString pdfText = PdfText(target);
    EXPECT_TRUE(ContainsInOrder(pdfText.simplified(), openings()));
    EXPECT_FALSE(pdfText.contains(QStringLiteral("Budi Santoso")));
    EXPECT_EQ(PdfInfoValue(target, QStringLiteral("Title")), QStringLiteral("Vestara Document"));
    EXPECT_EQ(PdfInfoValue(target, QStringLiteral("Creator")), QStringLiteral("Vestara 6.0"));
    // pdfinfo -meta prints the XMP metadata, which must carry the expected company name.
    EXPECT_TRUE(testsupport::RunProgram(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), target})
                    .out.contains("PT Arkedia"));
}

TEST_F(RegulationTextTest, ExportDialogHintsCancelAndFailure)
{
    MessageCapture messages;
    // The dialog is made directly instead of through ShowRegulationTextExport, so it is not modal
    // and the test drives it step by step.
    FrmExport dialog(nullptr, text);
    dialog.show();
    QCoreApplication::processEvents();
    testsupport::screenshot(&dialog, QStringLiteral("regulation-text-export"));
    // The hint panel's markup, as the dialog has always worded it.
    const QString expected = QStringLiteral(
        "<Border Padding='4' BorderThickness='1' BorderBrush='#767676' Background='#e4ecf7'>"
        "<StackPanel TextBlock.FontFamily='Tahoma'>"
        "   <StackPanel Margin='1, 7, 1, 3' Orientation='Horizontal'>"
        "   <Image Source='12'/><TextBlock Margin='7, 0, 0, 0' VerticalAlignment='Center' "
        "FontWeight='Bold'>Petunjuk "
        ":</TextBlock>"
        "   </StackPanel>"
        "   <Border Height='1' Background='#9ebbdd' />"
        "   <Border Height='1' Background='White' />"
        "   <StackPanel Margin='10'>"
        "   <TextBlock TextWrapping='Wrap'>Digunakan untuk mengekspor dokumen ke dalam format pdf maupun rtf "
        "yang "
        "kemudian dapat disimpan di lokasi yang diinginkan.</TextBlock>"
        "   <TextBlock Margin='0, 9, 0, 0' TextWrapping='Wrap'>Untuk mengekspor dokumen ke dalam format RTF, "
        "pilih opsi "
        "<Run Foreground='Red' FontWeight='Bold' TextDecorations='Underline'>Rich Text Format (RTF)</Run>, "
        "klik "
        "Tombol Ekspor kemudian tentukan lokasi untuk menyimpan hasil Ekspor Dokumen.</TextBlock>"
        "   <TextBlock Margin='0, 9, 0, 0' TextWrapping='Wrap'>Untuk mengekspor dokumen ke dalam format PDF, "
        "pilih opsi "
        "<Run Foreground='Red' FontWeight='Bold' TextDecorations='Underline'>Adobe PDF Files (PDF)</Run>, "
        "klik "
        "Tombol Ekspor kemudian tentukan lokasi untuk menyimpan hasil Ekspor Dokumen.</TextBlock>"
        "   </StackPanel> "
        "</StackPanel>"
        "</Border>");
    // The markup is compared character for character, so any change to its spaces or wording fails
    // the test.
    EXPECT_EQ(dialog.hintPanel()->markup(), expected);
    EXPECT_EQ(dialog.hintState(), QStringLiteral("Show"));

    // An empty path from the file choice counts as a cancel: no message appears, the dialog stays
    // open and both buttons stay enabled.
    choices.onFile = [](const shell::FileChoice&) { return QString(); };
    dialog.exportButton()->click();
    EXPECT_EQ(messages.count(), 0);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.exportButton()->isEnabled());
    EXPECT_TRUE(dialog.closeButton()->isEnabled());

    // A file that cannot be written: said, and the dialog stays for another try.
    QDir(out.path()).mkdir(QStringLiteral("taken.rtf"));
    // The returned path names the folder made just above, so opening it as a file fails and the
    // error message names it.
    choices.onFile = [&](const shell::FileChoice&) { return out.filePath(QStringLiteral("taken.rtf")); };
    dialog.exportButton()->click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().icon, MessageIcon::Critical);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("taken.rtf")));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.exportButton()->isEnabled());

    // The close button hides the dialog.
    dialog.closeButton()->click();
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
