// Export of a text-control document by file type: the format by the name's ending, the Save
// dialog, each format written and read back, and the messages of success and failure.
#include "common/messages.h"
#include "common/state.h"
#include "fixture.h"
#include "output/fileexport.h"
#include "output/printerhooks.h"
#include "shell/choices.h"
#include "textcontrol/textcontrol.h"

#include <QFile>
#include <QFileInfo>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace common;
using namespace output;
using namespace outputtest;

namespace {

TEST(FileExportTest, FormatByTheNamesEnding)
{
    struct Case
    {
        const char* name;
        int code;
    };
    // Checks that case does not matter and 0 means not understood; .TXM and .txw both give 3;
    // adocx counts because it ends in docx; a dot inside a folder name, as in /tmp/a.b/c, does not
    // count.
    const Case cases[] = {
        {"report.rtf", 5}, {"REPORT.RTF", 5}, {"Report.Rtf", 5}, {"a.htm", 4}, {"a.html", 4},
        {"a.docx", 13},    {"adocx", 13},     {"a.doc", 9},      {"a.txt", 1}, {"a.TXM", 3},
        {"a.txw", 3},      {"a.pdf", 12},     {"a.xml", 10},     {"a.odt", 0}, {"", 0},
        {"x", 0},          {"/tmp/a.b/c", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFromFileName(QString::fromLatin1(c.name)), c.code) << c.name;
    // Code 13 maps to Docx, while 3, which FormatFromFileName does return, has no text-control
    // format.
    EXPECT_EQ(FormatOfCode(13), textcontrol::Format::Docx);
    EXPECT_EQ(FormatOfCode(3), textcontrol::Format::Unknown);
}

class DocumentExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The product title set here is the one that appears as the title of a failed-write
        // message below.
        resetModDefinition();
        md().productTitle = QStringLiteral("Vestara 6.0");
        resetPrinterHooks();
        control = new textcontrol::TextControl(&window);
        // ExportDocument looks up the control by this name in the window; the bare-window case
        // below has no such control and fails.
        control->setObjectName(QStringLiteral("rtf1"));
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(control);
        control->setPlainText(
            QStringLiteral("KEPUTUSAN MENTERI KEUANGAN\nTentang Kurs Pajak\nUSD 12.345,67"));
        // Answers Save dialog questions from answers in order and records each question; an empty
        // queue answers with an empty name, which acts as a cancel.
        choices.onFile = [this](const shell::FileChoice& r) {
            asked.push_back(r);
            if (answers.empty())
                return QString();
            const QString next = answers.front();
            answers.erase(answers.begin());
            return next;
        };
    }
    void TearDown() override { resetPrinterHooks(); }

    QWidget window;
    textcontrol::TextControl* control = nullptr;
    std::vector<shell::FileChoice> asked;
    std::vector<QString> answers;
    QTemporaryDir out;
    shell::ChoiceCapture choices;
};

TEST_F(DocumentExportTest, TheSaveDialog)
{
    answers = {out.filePath(QStringLiteral("kurs"))};
    // A name given without an ending gets the default rtf added.
    EXPECT_EQ(AskExportFileName(&window), out.filePath(QStringLiteral("kurs.rtf"))); // default ending
    ASSERT_EQ(asked.size(), 1u);
    const shell::FileChoice& r = asked.front();
    EXPECT_EQ(r.title, QStringLiteral("Ekspor Dokumen"));
    EXPECT_EQ(r.filters.size(), 6);
    EXPECT_EQ(r.filters.at(r.selectedFilter), QStringLiteral("Rich Text Format (*.rtf)"));
    EXPECT_EQ(r.defaultSuffix, QStringLiteral("rtf"));
    EXPECT_TRUE(r.confirmOverwrite);
    // answers is now empty, so the question is cancelled and an empty string comes back.
    EXPECT_EQ(AskExportFileName(&window), QString()); // cancelled
}

TEST_F(DocumentExportTest, EveryFormatIsWrittenAndSaysSo)
{
    MessageCapture messages;
    // Each ending is exported under its own name, and the messages are cleared so every pass must
    // produce exactly one.
    for (const char* ending : {"docx", "doc", "rtf", "htm", "html", "txt", "pdf", "xml"}) {
        SCOPED_TRACE(ending);
        QString name = out.filePath(QStringLiteral("kurs.%1").arg(QString::fromLatin1(ending)));
        messages.clear();
        EXPECT_TRUE(ExportDocument(&window, name));
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QStringLiteral("Ekspor Dokumen berhasil dijalankan"));
        EXPECT_EQ(messages.last().title, QStringLiteral("Info"));
        EXPECT_EQ(messages.last().icon, MessageIcon::Information);
        ASSERT_GT(QFileInfo(name).size(), 0);
        // The format is found again from the name; formats the control can load are reopened, PDF
        // and DOCX are read with external tools when present, and the rest are checked only for
        // size.
        const textcontrol::Format format = FormatOfCode(FormatFromFileName(name));
        if (textcontrol::canLoad(format)) {
            textcontrol::PagedDocument back;
            ASSERT_TRUE(textcontrol::loadFile(back, name, format).ok);
            EXPECT_TRUE(textcontrol::plainText(*back.document()).contains(QStringLiteral("USD 12.345,67")));
        } else if (format == textcontrol::Format::Pdf && PdfToTextAvailable()) {
            EXPECT_TRUE(PdfText(name).contains(QStringLiteral("Tentang Kurs Pajak")));
        } else if (format == textcontrol::Format::Docx && SofficeAvailable()) {
            EXPECT_TRUE(SofficeText(name).contains(QStringLiteral("USD 12.345,67")));
        }
    }
    EXPECT_TRUE(asked.empty()); // a usable name needs no second question
}

TEST_F(DocumentExportTest, AnEndingNotUnderstoodIsExplainedAndAskedAgain)
{
    MessageCapture messages;
    QString name = out.filePath(QStringLiteral("kurs.odt"));
    // .odt is refused, then .txw (code 3, with no text-control format) is refused too, then .rtf
    // succeeds: two warnings, two questions and one success.
    answers = {out.filePath(QStringLiteral("kurs.txw")), out.filePath(QStringLiteral("kurs.rtf"))};
    EXPECT_TRUE(ExportDocument(&window, name));
    // name is passed by reference and comes back holding the accepted answer.
    EXPECT_EQ(name, out.filePath(QStringLiteral("kurs.rtf"))); // the new name replaces the caller's
    EXPECT_EQ(asked.size(), 2u);
    ASSERT_EQ(messages.count(), 3);
    EXPECT_TRUE(messages.messages()[0].text.contains(QStringLiteral(".odt")));
    EXPECT_EQ(messages.messages()[0].title, QStringLiteral("Perhatian"));
    EXPECT_EQ(messages.messages()[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(messages.messages()[1].text.contains(QStringLiteral(".txw")));
    EXPECT_EQ(messages.last().text, QStringLiteral("Ekspor Dokumen berhasil dijalankan"));
    EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("kurs.odt"))));
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("kurs.rtf"))));

    // Cancelling the second question ends the export without a file or a success message.
    messages.clear();
    // TXM is refused and the answer queue is now empty, so the repeated question is cancelled and
    // a single warning is all that is said.
    name = out.filePath(QStringLiteral("kurs.TXM"));
    EXPECT_FALSE(ExportDocument(&window, name));
    EXPECT_EQ(messages.count(), 1);
    EXPECT_FALSE(QFile::exists(out.filePath(QStringLiteral("kurs.TXM"))));
}

TEST_F(DocumentExportTest, AFailedWriteIsSaid)
{
    MessageCapture messages;
    // The folder is missing, so the write fails; the message names the file, has no icon and uses
    // the product title.
    QString name = out.filePath(QStringLiteral("missing/folder/kurs.rtf"));
    EXPECT_FALSE(ExportDocument(&window, name));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("kurs.rtf")));
    EXPECT_EQ(messages.last().icon, MessageIcon::None);
    EXPECT_EQ(messages.last().title, QStringLiteral("Vestara 6.0"));

    // A folder called taken.pdf stops a file of that name from being created.
    QDir(out.path()).mkdir(QStringLiteral("taken.pdf"));
    name = out.filePath(QStringLiteral("taken.pdf"));
    EXPECT_FALSE(ExportDocument(&window, name));
    EXPECT_EQ(messages.count(), 2);
    EXPECT_NE(messages.last().text, QStringLiteral("Ekspor Dokumen berhasil dijalankan"));

    QWidget bare; // a window without its text control "rtf1"
    name = out.filePath(QStringLiteral("x.rtf"));
    // Without the rtf1 control the export fails and creates no file.
    EXPECT_FALSE(ExportDocument(&bare, name));
    EXPECT_EQ(messages.count(), 3);
    EXPECT_FALSE(QFile::exists(name));
}

} // namespace
