// Attachments through the document bar's "Lampiran": each kind's messages, in order, and the
// viewer or the PDF it hands over to; both viewers open whatever the other one does.
#include "common/messages.h"
#include "docview/cataloguegrid.h"
#include "markup/markuplabel.h"
#include "regtestenv.h"
#include "regulations/attachments.h"
#include "regulations/documentpane.h"
#include "regulations/frmperaturan.h"
#include "regulations/helpfilewriter.h"
#include "regulations/register.h"
#include "regulations/services.h"
#include "shell/dispatch.h"
#include "shell/features.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace common;
using namespace regulations;

TEST(AttachmentCommand, EachKindAsTheDocumentBarOpensIt)
{
    RegTestEnv env;
    // Builds regulation `id` numbered "id/PMK.03/2014" and dated `id` January 2014, with
    // attachment kind `kind` and attachment file `lamp`.
    auto rule = [](int id, int kind, const QString& lamp) {
        TinyRegulation r{id, QStringLiteral("%1/PMK.03/2014").arg(id), QDate(2014, 1, id), id, 2};
        r.statusLamp = kind;
        r.lamp = lamp;
        return r;
    };
    // Newest first: row 0 is ID 5 (kind 3 missing file), then 4 (kind 3), 3 (kind 2), 2 (kind 1), 1 (kind 4).
    env.buildTiny({rule(1, 4, QString()), rule(2, 1, QStringLiteral("PMK_2_2014.htm")), rule(3, 2, QString()),
                   rule(4, 3, QStringLiteral("PMK_4_2014.pdf")), rule(5, 3, QStringLiteral("none.pdf"))},
                  {{1, 3, QByteArrayLiteral("{\\rtf1 Lampiran tiga}")}});
    // Writes the help file that holds page PMK_2_2014.htm, the page ID 2 (kind 1) points at and
    // the page case expects.
    ASSERT_TRUE(regulations::WriteHelpFile(
        env.database + QStringLiteral("AttDAT.chm"),
        {{QStringLiteral("PMK_2_2014.htm"),
          regulations::AttachmentPage(QStringLiteral("Lampiran"), {QStringLiteral("isi")})}}));
    // Puts a file with only a PDF header at LampPDF/PMK_4_2014.pdf, so ID 4's attachment exists
    // while ID 5's none.pdf does not.
    QDir().mkpath(env.database + QStringLiteral("LampPDF"));
    QFile pdf(env.database + QStringLiteral("LampPDF/PMK_4_2014.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4\n");
    pdf.close();
    env.start();

    QStringList calls;
    // Each viewer service is replaced by a recorder that appends "kind|caption|file" to calls, so
    // each case can compare exactly which viewer was asked for.
    services().showAttachmentPage = [&](QWidget*, const QString& caption, const QString& file,
                                        const QString& page) {
        calls << QStringLiteral("page|") + caption + QLatin1Char('|') + QFileInfo(file).fileName() + page;
    };
    services().showAttachmentText = [&](QWidget*, const QString& caption, const QByteArray& rtf) {
        calls << QStringLiteral("text|") + caption + QLatin1Char('|') + QString::fromLatin1(rtf);
    };
    bool pdfViewerStarts = true;
    // When pdfViewerStarts is false, the failure callback is called, as when the system's PDF
    // program does not start.
    services().openPdf = [&](const QString& file, const std::function<void()>& failed) {
        calls << QStringLiteral("pdf|") + QFileInfo(file).fileName();
        if (!pdfViewerStarts)
            failed();
    };

    testsupport::StandInHost host;
    registerFeatures();
    (*shell::FeatureRegistry::instance().opener(QLatin1String(shell::names::OpenRegulations)))(host);
    // The regulation window is whatever the registered opener handed to the host to show.
    auto* w = qobject_cast<FrmPeraturan*>(host.shown);
    ASSERT_NE(w, nullptr);
    // One viewer being open does not keep the other kind from opening.
    md().attachmentWindowOpen = true;

    const struct
    {
        int row;
        QStringList messages; // titles in order
        QString call;
        bool viewerStarts = true; // kind 3: whether the system's PDF program starts
    } cases[] = {
        {0, {QStringLiteral("Info"), QStringLiteral("File tidak ditemukan")}, QString()},
        {1, {QStringLiteral("Info")}, QStringLiteral("pdf|PMK_4_2014.pdf")},
        {1,
         {QStringLiteral("Info"), QStringLiteral("Lampiran")},
         QStringLiteral("pdf|PMK_4_2014.pdf"),
         false},
        {2,
         {},
         QStringLiteral(
             "text|Lampiran - Peraturan Menteri Keuangan Nomor 3/PMK.03/2014|{\\rtf1 Lampiran tiga}")},
        {3,
         {},
         QStringLiteral(
             "page|Lampiran - Peraturan Menteri Keuangan Nomor 2/PMK.03/2014|AttDAT.chm/PMK_2_2014.htm")},
        {4, {QStringLiteral("Info")}, QString()},
    };
    for (const auto& c : cases) {
        // calls and the message capture are fresh in each pass, so a case sees only what its own
        // run of command 1043 produced.
        w->catalogue()->selectRow(c.row);
        calls.clear();
        pdfViewerStarts = c.viewerStarts;
        MessageCapture capture;
        w->document()->execute(1043);
        QStringList titles;
        for (const MessageRequest& m : capture.messages())
            titles << m.title;
        EXPECT_EQ(titles, c.messages) << c.row;
        // An empty call in the table means no viewer and no PDF may be asked for.
        EXPECT_EQ(calls, c.call.isEmpty() ? QStringList() : QStringList{c.call}) << c.row;
        // Row 1 runs twice, and both times the first message is the notice shown before the PDF is
        // handed over. When the program fails, a second "Lampiran" message follows.
        if (c.row == 1) {
            EXPECT_EQ(capture.messages().front().text,
                      QStringLiteral("Data lampiran pada peraturan ini masih dalam proses editing.\r\n"
                                     "Untuk sementara dokumen ditampilkan dalam format PDF.\r\n"
                                     "Pastikan komputer Anda telah terinstall Program Adobe Reader\r\n"
                                     "Agar dokumen dapat ditampilkan dengan baik.\r\n"
                                     "Program Adobe Reader dapat Anda peroleh Pada CD Installasi Vestara 6.0."));
        }
        // ID 1 has kind 4 and no file: its only message says the attachment has not been obtained
        // yet.
        if (c.row == 4) {
            EXPECT_EQ(capture.last().text, QStringLiteral("Data Lampiran pada Peraturan ini belum kami peroleh\r\n"
                                                          "Hubungi Customer Service kami untuk informasi lebih lanjut"));
        }
    }
    // Processing events after close lets the window's close handling finish before the test's
    // objects go away.
    w->close();
    QApplication::processEvents();
}

TEST(DocumentBar, ButtonsFollowTheShownRegulation)
{
    // A regulation pane built with both pointer arguments null, enough for its bars and text view.
    DocumentPane pane(DocumentPane::Style::Regulation, nullptr, nullptr);
    RegulationSnapshot r;
    r.found = true;
    r.body = PlainRtf(QStringLiteral("Isi peraturan"));
    r.hyperlink = QStringLiteral("5;0;4\r\n"); // in-text links, but no related list
    // A history of spaces alone still leaves 1045 disabled, as the first round of checks shows.
    r.history = QStringLiteral("   ");
    pane.showRegulation(r);
    pane.bars().updateStates();
    auto enabled = [&](int id) { return pane.bars().findControl(id)->isEnabled(); };
    EXPECT_FALSE(enabled(1043));
    EXPECT_FALSE(enabled(1044));
    EXPECT_FALSE(enabled(1045));
    EXPECT_FALSE(enabled(1046));
    EXPECT_EQ(pane.textView()->selectionLength(), 0); // "Salin" has nothing to copy
    // With the related list, status code and attachment kind set, 1043, 1044 and 1046 turn on, and
    // the notice shows. 1045 is not checked again.
    r.linkList = QStringLiteral("7,8");
    r.statusCode = 2;
    r.attachmentKind = 4;
    pane.showRegulation(r);
    pane.bars().updateStates();
    EXPECT_TRUE(enabled(1043));
    EXPECT_TRUE(enabled(1044));
    EXPECT_TRUE(enabled(1046));
    EXPECT_FALSE(pane.notice()->isHidden());
    pane.execute(1058); // "Pilih Semua"
    // After "Pilih Semua" the selection covers the whole plain text, where it was empty before.
    EXPECT_EQ(pane.textView()->selectionLength(), pane.textView()->plainTextRichEdit().size());
}
