// The attachment viewers as the regulation window opens them: a stored text in the text viewer, a
// page of "AttDAT.chm" in the page viewer, each refilled in place while open, each with its own open
// flag; and the page viewer's find (whole word on at load, match case, no wrap, starting over after
// a navigation), its layout, commands, menu and file rules.
#include "chm/chmwebview.h"
#include "commandbars/statusbar.h"
#include "commandbars/toolbar.h"
#include "common/messages.h"
#include "common/state.h"
#include "docview/cataloguegrid.h"
#include "docview/textviewer.h"
#include "output/printerhooks.h"
#include "regtestenv.h"
#include "regulations/attachmentviewers.h"
#include "regulations/attachmentwindows.h"
#include "regulations/documentpane.h"
#include "regulations/frmdisplaylink.h"
#include "regulations/frmlamptxtext.h"
#include "regulations/frmperaturan.h"
#include "regulations/frmweblink.h"
#include "regulations/helpfilewriter.h"
#include "regulations/register.h"
#include "regulations/services.h"
#include "regulations/viewersregister.h"
#include "shell/choices.h"
#include "shell/dispatch.h"
#include "shell/features.h"
#include "shell/focusreturn.h"
#include "testsupport.h"
#include "textcontrol/textcontrol.h"
#include "web/prepare.h"
#include "webtesthelpers.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEngineHistory>
#include <gtest/gtest.h>

using namespace common;
using namespace regulations;

void vestaraTestBeforeApplication()
{
    web::prepareBeforeApplication();
}

namespace {

// A stored attachment of two sections.
QByteArray twoSectionRtf(const QString& title, int paragraphs)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Verdana;}}\\f0\\fs20 "
                     "\\pard\\qc\\b LAMPIRAN\\b0\\par ";
    rtf += title.toLatin1() + "\\par ";
    for (int s = 0; s < 2; ++s) {
        if (s)
            rtf += "\\sect\\sectd\\lndscpsxn\\pgwsxn16838\\pghsxn11906 ";
        for (int p = 0; p < paragraphs; ++p)
            rtf += "\\pard\\ql Daftar barang bagian " + QByteArray::number(s + 1) + " nomor " +
                   QByteArray::number(p + 1) + ": mesin pengolah data otomatis dan suku cadangnya.\\par\r\n";
    }
    return rtf + "}";
}

QByteArray page(const QString& title, const QString& body)
{
    return (QStringLiteral("<html><head><meta charset=\"windows-1252\"><title>") + title +
            QStringLiteral("</title></head><body style=\"font-family: Verdana; font-size: 10pt\"><h3>") +
            title + QStringLiteral("</h3>") + body + QStringLiteral("</body></html>"))
        .toLatin1();
}

bool waitLoaded(chm::ChmWebView* view, const QString& page)
{
    return webtest::waitUntil([&] {
        return view->currentPage() == page &&
               webtest::evalText(view, QStringLiteral("document.readyState")) == QLatin1String("complete");
    });
}

FrmPeraturan* openRegulations(testsupport::StandInHost& host)
{
    registerFeatures();
    registerViewers();
    (*shell::FeatureRegistry::instance().opener(QLatin1String(shell::names::OpenRegulations)))(host);
    return qobject_cast<FrmPeraturan*>(host.shown);
}

// Four regulations with attachments, newest first in the catalogue: row 0 is ID 4 and row 1 ID 3
// (pages of "AttDAT.chm"), row 2 ID 2 and row 3 ID 1 (stored texts, the first of two sections).
void buildAttachmentLibrary(RegTestEnv& env)
{
    auto rule = [](int id, int kind, const QString& lamp) {
        TinyRegulation r{id, QStringLiteral("%1/PMK.03/2014").arg(id), QDate(2014, 1, id), id, 2};
        r.statusLamp = kind;
        r.lamp = lamp;
        return r;
    };
    env.buildTiny({rule(1, 2, QString()), rule(2, 2, QString()), rule(3, 1, QStringLiteral("PMK_3_2014.htm")),
                   rule(4, 1, QStringLiteral("lamp/PMK_4_2014.htm"))},
                  {{1, 1, twoSectionRtf(QStringLiteral("PMK 1"), 70)},
                   {2, 2, QByteArrayLiteral("{\\rtf1 Lampiran kedua satu halaman.}")}});
    ASSERT_TRUE(regulations::WriteHelpFile(
        env.database + QStringLiteral("AttDAT.chm"),
        {{QStringLiteral("PMK_3_2014.htm"),
          page(QStringLiteral("Lampiran PMK 3"), QStringLiteral("<p>isi tiga</p>"))},
         {QStringLiteral("lamp/PMK_4_2014.htm"),
          page(QStringLiteral("Lampiran PMK 4"), QStringLiteral("<p>isi empat</p>"))}}));
}

} // namespace

TEST(AttachmentViewers, OpenFromTheRegulationWindowAndRefillInPlace)
{
    RegTestEnv env;
    ASSERT_NO_FATAL_FAILURE(buildAttachmentLibrary(env));
    env.start();
    testsupport::StandInHost host;
    FrmPeraturan* w = openRegulations(host);
    ASSERT_NE(w, nullptr);
    MessageCapture capture;

    // Kind 2: the text viewer, maximised, its content shown 100 ms later.
    w->catalogue()->selectRow(3);
    w->document()->execute(1043);
    FrmLampTXText* text = FrmLampTXText::current();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->windowTitle(),
              QStringLiteral("Lampiran - Peraturan Menteri Keuangan Nomor 1/PMK.03/2014"));
    EXPECT_TRUE(text->isVisible());
    EXPECT_TRUE(text->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(text->parentWidget(), w);
    EXPECT_TRUE(text->client()->isHidden());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !text->client()->isHidden(); }, testsupport::kEventWaitMs));
    EXPECT_TRUE(md().attachmentWindowOpen);
    commandbars::StatusBar* sb = text->viewer()->statusBar();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        bool complete = false;
        text->textControl()->pagedDocument()->pagesSoFar(&complete);
        return complete;
    }, testsupport::kEventWaitMs));
    const int pages = text->textControl()->pageCount();
    EXPECT_GE(pages, 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sb->paneText(1510) == QStringLiteral("Page : 1/%1").arg(pages); },
                                testsupport::kEventWaitMs))
        << qPrintable(sb->paneText(1510));
    EXPECT_EQ(sb->paneText(1511), QStringLiteral("Section : 1/2"));
    EXPECT_EQ(sb->paneText(1502), text->windowTitle());
    EXPECT_EQ(text->textControl()->footer().textFor(pages, pages, 2, 2),
              QStringLiteral("Vestara 6.0 Document - Page : %1").arg(pages));
    EXPECT_TRUE(text->textControl()->pagedDocument()->pageSetup(1).landscape);
    testsupport::screenshot(text, QStringLiteral("attachment-text"));

    // Another stored text while it is open: the same window, new caption and content, in front
    // of the regulation window again.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == w; }, testsupport::kEventWaitMs));
    w->catalogue()->selectRow(2);
    w->document()->execute(1043);
    EXPECT_EQ(FrmLampTXText::current(), text);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == text; }, testsupport::kEventWaitMs));
    EXPECT_EQ(text->windowTitle(),
              QStringLiteral("Lampiran - Peraturan Menteri Keuangan Nomor 2/PMK.03/2014"));
    EXPECT_EQ(sb->paneText(1502), text->windowTitle());
    EXPECT_EQ(sb->paneText(1510), QStringLiteral("Page : 1/1"));
    EXPECT_EQ(sb->paneText(1511), QStringLiteral("Section : 1/1"));
    EXPECT_TRUE(text->textControl()->document()->toPlainText().contains(QStringLiteral("Lampiran kedua")));

    // A help page while the text viewer is open: the page viewer opens beside it.
    w->catalogue()->selectRow(1);
    w->document()->execute(1043);
    FrmWebLink* web = FrmWebLink::current();
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(FrmLampTXText::current(), text);
    EXPECT_EQ(web->windowTitle(),
              QStringLiteral("Lampiran - Peraturan Menteri Keuangan Nomor 3/PMK.03/2014"));
    EXPECT_TRUE(web->windowState() & Qt::WindowMaximized);
    ASSERT_TRUE(waitLoaded(web->browser(), QStringLiteral("/PMK_3_2014.htm")));
    EXPECT_EQ(web->bars().statusBar()->paneText(1502), web->windowTitle());
    EXPECT_EQ(webtest::evalText(web->browser(), QStringLiteral("document.body.innerText")).simplified(),
              QStringLiteral("Lampiran PMK 3 isi tiga"));
    QTest::qWait(100);
    testsupport::screenshot(web, QStringLiteral("attachment-page"));

    // The next page lands in the open page viewer, which comes to the front.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == w; }, testsupport::kEventWaitMs));
    w->catalogue()->selectRow(0);
    w->document()->execute(1043);
    EXPECT_EQ(FrmWebLink::current(), web);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == web; }, testsupport::kEventWaitMs));
    ASSERT_TRUE(waitLoaded(web->browser(), QStringLiteral("/lamp/PMK_4_2014.htm")));
    EXPECT_EQ(web->bars().statusBar()->paneText(1502),
              QStringLiteral("Lampiran - Peraturan Menteri Keuangan Nomor 4/PMK.03/2014"));
    EXPECT_EQ(capture.count(), 0);

    // One flag per viewer; `attachmentWindowOpen` while either is open.
    text->close();
    QApplication::processEvents();
    EXPECT_EQ(FrmLampTXText::current(), nullptr);
    EXPECT_FALSE(AttachmentViewerOpen(AttachmentViewerKind::Text));
    EXPECT_TRUE(md().attachmentWindowOpen);
    web->close();
    QApplication::processEvents();
    EXPECT_FALSE(md().attachmentWindowOpen);
    w->close();
    QApplication::processEvents();
}

TEST(AttachmentViewers, AnOpenViewerThatAMenuRefillsComesToTheFront)
{
    // "Lampiran" from the right-click menu of a document, while the viewer of that kind is open
    // behind: the viewer takes the new attachment and comes to the front with the focus; the
    // window whose menu it was does not take the focus back when the menu has gone.
    RegTestEnv env;
    ASSERT_NO_FATAL_FAILURE(buildAttachmentLibrary(env));
    env.start();
    testsupport::StandInHost host;
    FrmPeraturan* w = openRegulations(host);
    ASSERT_NE(w, nullptr);
    shell::InstallFocusReturn();
    struct Uninstall
    {
        ~Uninstall() { shell::UninstallFocusReturn(); }
    } uninstall;
    MessageCapture capture;
    const auto viewer = [](bool page) -> QWidget* {
        return page ? static_cast<QWidget*>(FrmWebLink::current()) : FrmLampTXText::current();
    };
    enum class From { RegulationWindow, LinkedWindow };
    const struct
    {
        const char* name;
        bool page;       // the page viewer, else the text viewer
        int firstRow;    // the attachment the viewer shows first
        std::int32_t secondId; // the regulation whose attachment the menu asks for
        From from;
    } paths[] = {
        {"text viewer, regulation window's menu", false, 3, 2, From::RegulationWindow},
        {"text viewer, linked window's menu", false, 3, 2, From::LinkedWindow},
        {"page viewer, regulation window's menu", true, 1, 4, From::RegulationWindow},
        {"page viewer, linked window's menu", true, 1, 4, From::LinkedWindow},
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path.name);
        w->catalogue()->selectRow(path.firstRow);
        w->document()->execute(1043);
        const QPointer<QWidget> open = viewer(path.page);
        ASSERT_NE(open, nullptr);
        DocumentPane* document = w->document();
        if (path.from == From::RegulationWindow) {
            w->catalogue()->selectRow(4 - path.secondId);
        } else {
            w->openLinked(path.secondId);
            ASSERT_NE(w->linkedWindow(), nullptr);
            document = w->linkedWindow()->document();
        }
        ASSERT_EQ(document->shown().id, path.secondId);
        QWidget* from = document->window();
        from->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == from; }, testsupport::kEventWaitMs));

        // The real menu, "Lampiran" chosen in it with the keys.
        bool chosen = false;
        auto* poll = new QTimer;
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [&chosen, poll] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible() || QGuiApplication::focusWindow() != menu->windowHandle())
                return;
            poll->stop();
            poll->deleteLater();
            for (QAction* action : menu->actions()) {
                if (action->text().remove(QLatin1Char('&')) == QLatin1String("Lampiran")) {
                    menu->setActiveAction(action);
                    chosen = true;
                    QTest::keyClick(menu, Qt::Key_Return);
                    // As under a window manager, where an activation comes back only after a
                    // round trip: the program's own queued work after the menu runs first.
                    QCoreApplication::sendPostedEvents();
                    return;
                }
            }
            menu->close();
        });
        poll->start();
        emit document->textView()->contextRequested(document->textView()->mapToGlobal(QPoint(20, 20)));
        ASSERT_TRUE(chosen);
        ASSERT_EQ(viewer(path.page), open.data()) << "the open viewer is reused";
        EXPECT_TRUE(open->windowTitle().endsWith(QStringLiteral("%1/PMK.03/2014").arg(path.secondId)))
            << qPrintable(open->windowTitle());
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() != nullptr; }, testsupport::kEventWaitMs));
        for (int turn = 0; turn < 5; ++turn)
            QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), open.data())
            << (QApplication::activeWindow() ? qPrintable(QApplication::activeWindow()->objectName()) : "none");
        if (w->linkedWindow())
            w->linkedWindow()->close();
        open->close();
        QApplication::processEvents();
    }
    EXPECT_EQ(capture.count(), 0);
    w->close();
    QApplication::processEvents();
}

TEST(AttachmentViewers, ViewersMadeWithoutTheOpenersKeepTheFlagToo)
{
    md().attachmentWindowOpen = false;
    auto* text = new FrmLampTXText(nullptr);
    EXPECT_FALSE(md().attachmentWindowOpen);
    ASSERT_TRUE(text->load());
    EXPECT_TRUE(md().attachmentWindowOpen);
    EXPECT_EQ(FrmLampTXText::current(), text);
    EXPECT_EQ(FrmWebLink::current(), nullptr);

    QPointer<FrmWebLink> page = new FrmWebLink(nullptr);
    ASSERT_TRUE(page->load());
    EXPECT_EQ(FrmWebLink::current(), page.data());
    EXPECT_EQ(FrmLampTXText::current(), text);

    // The page viewer closes: the text viewer keeps the flag.
    page->close();
    EXPECT_FALSE(AttachmentViewerOpen(AttachmentViewerKind::Page));
    EXPECT_EQ(FrmWebLink::current(), nullptr);
    EXPECT_TRUE(md().attachmentWindowOpen);
    delete page.data();

    // Deleted without a close, the text viewer's end still counts.
    delete text;
    EXPECT_FALSE(AttachmentViewerOpen(AttachmentViewerKind::Text));
    EXPECT_EQ(FrmLampTXText::current(), nullptr);
    EXPECT_FALSE(md().attachmentWindowOpen);
}

class PageViewer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(regulations::WriteHelpFile(
            chm(),
            {{QStringLiteral("a.htm"),
              page(QStringLiteral("Lampiran"),
                   QStringLiteral("<p>pajak perpajakan</p><p>Pajak <b>pa</b>jak dan PAJAK.</p>"
                                  "<p><a id=\"next\" href=\"b.htm\">berikutnya</a> "
                                  "<a id=\"web\" href=\"https://example.com/\">situs</a></p>"))},
             {QStringLiteral("b.htm"), page(QStringLiteral("Kedua"), QStringLiteral("<p>pajak lagi</p>"))}}));
        window = new FrmWebLink(nullptr);
        ASSERT_TRUE(window->load());
        window->setWindowTitle(QStringLiteral("Lampiran - Uji"));
        window->browser()->setExternalOpener([this](const QUrl& url) { opened << url; });
        window->resize(1200, 800);
        window->showTimer()->start();
        window->show();
        ASSERT_TRUE(window->navigate(chm(), QStringLiteral("a.htm")));
        ASSERT_TRUE(waitLoaded(window->browser(), QStringLiteral("/a.htm")));
        QTest::qWait(150);
    }
    void TearDown() override
    {
        delete window.data();
        output::resetPrinterHooks();
    }
    QString chm() const { return dir.filePath(QStringLiteral("AttDAT.chm")); }
    // One search through the find bar; the hit, or -1.
    int find(int command)
    {
        QSignalSpy done(window.data(), &FrmWebLink::findFinished);
        window->executeCommand(command);
        if (!done.wait(testsupport::kEventWaitMs))
            return -2;
        return done.last().value(0).toInt();
    }
    QString selection()
    {
        return webtest::evalText(window->browser(), QStringLiteral("window.getSelection().toString()"));
    }
    QTemporaryDir dir;
    QPointer<FrmWebLink> window;
    QList<QUrl> opened;
    shell::ChoiceCapture choices;
};

TEST_F(PageViewer, FindsWholeWordsFirstThenAsTickedWithoutWrapping)
{
    // The page's text: "Lampiran pajak perpajakan Pajak pajak dan PAJAK. berikutnya situs".
    MessageCapture capture;
    window->executeCommand(1008);
    EXPECT_TRUE(window->findBarVisible());
    window->setFindText(QStringLiteral("pajak"));
    const struct
    {
        int command; // 1611 forward, 1610 backward, 1702 / 1703 toggle the ticks
        int hit;     // expected start, -1 not found
        QString selected;
    } steps[] = {
        {1611, 9, "pajak"},  {1611, 26, "Pajak"}, {1611, 32, "pajak"}, // "pa" and "jak" in two nodes
        {1611, 42, "PAJAK"}, {1611, -1, ""},      {1611, -1, ""},      // no wrap to the top
        {1610, 42, "PAJAK"}, {1610, 32, "pajak"}, {1702, 0, ""},
        {1610, 26, "Pajak"}, {1610, 18, "pajak"}, // inside "perpajakan" now
        {1703, 0, ""},       {1610, 9, "pajak"},  {1611, 18, "pajak"},
        {1611, 32, "pajak"}, {1611, -1, ""},
    };
    int shownMessages = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.command << " -> " << s.hit);
        if (s.command == 1702 || s.command == 1703) {
            window->executeCommand(s.command);
            continue;
        }
        EXPECT_EQ(find(s.command), s.hit);
        if (s.hit >= 0) {
            EXPECT_EQ(selection(), s.selected);
        } else {
            ++shownMessages;
            EXPECT_EQ(capture.last().text, QStringLiteral("Kata yang Anda cari tidak ditemukan."));
            EXPECT_EQ(capture.last().title, QStringLiteral("Info"));
        }
    }
    EXPECT_EQ(capture.count(), shownMessages);
    testsupport::screenshot(window, QStringLiteral("attachment-page-find"));

    // Another page, then back: the search starts over at the top of the page shown.
    ASSERT_TRUE(webtest::mouseClickElement(window->browser(), QStringLiteral("next")));
    ASSERT_TRUE(waitLoaded(window->browser(), QStringLiteral("/b.htm")));
    window->bars().updateStates();
    EXPECT_TRUE(window->bars().findControl(1625)->isEnabled());
    EXPECT_FALSE(window->bars().findControl(1626)->isEnabled());
    EXPECT_FALSE(window->pageFind().hasRange());
    window->executeCommand(1625);
    ASSERT_TRUE(waitLoaded(window->browser(), QStringLiteral("/a.htm")));
    EXPECT_TRUE(webtest::waitUntil([&] {
        window->bars().updateStates();
        return window->bars().findControl(1626)->isEnabled();
    }));
    EXPECT_EQ(find(1611), 9);
    // A blank find text searches nothing: the next search, whose answer would come after a blank
    // one's, is the only one answered, and goes on from the hit before.
    QSignalSpy answered(window.data(), &FrmWebLink::findFinished);
    window->setFindText(QStringLiteral("   "));
    window->executeCommand(1611);
    EXPECT_EQ(window->pageFind().range()->start, 9);
    window->setFindText(QStringLiteral("pajak"));
    EXPECT_EQ(find(1611), 18); // ticked as the steps above left it: case only
    EXPECT_EQ(answered.count(), 1);
    EXPECT_EQ(capture.count(), shownMessages);

    // A web link goes to the system browser, not into the viewer.
    ASSERT_TRUE(webtest::mouseClickElement(window->browser(), QStringLiteral("web")));
    EXPECT_TRUE(webtest::waitUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(window->browser()->currentPage(), QStringLiteral("/a.htm"));
}

TEST_F(PageViewer, LayoutCommandsMenuAndFiles)
{
    // The page column: 12300 twips when there is room, 75 twips a side when not, nothing when tiny.
    QWidget* area = window->pageArea();
    const struct
    {
        QSize area;
        bool full;
        QRect browser;
    } layouts[] = {
        {{1000, 600}, false, {90, 20, 820, 575}}, {{500, 600}, false, {5, 20, 490, 575}},
        {{10, 600}, false, {0, 0, 0, 0}},         {{500, 25}, false, {0, 0, 0, 0}},
        {{1000, 600}, true, {0, 0, 1000, 600}},
    };
    for (const auto& l : layouts) {
        window->switchPaneClick(l.full ? 1506 : 1505);
        area->setFixedSize(l.area);
        QApplication::processEvents();
        EXPECT_EQ(window->browser()->geometry(), l.browser) << l.area.width() << "x" << l.area.height();
    }
    area->setMinimumSize(0, 0);
    area->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->switchPaneClick(1505);
    EXPECT_EQ(window->bars().statusBar()->pane(1507)->selected(), 1505);
    EXPECT_EQ(window->bars().statusBar()->paneText(1508), QStringLiteral("Panel Posisi Dokumen"));

    // "Salin" only with text selected; "Pilih Semua" selects the page.
    window->bars().updateStates();
    EXPECT_FALSE(window->bars().findControl(1047)->isEnabled());
    window->executeCommand(1058);
    EXPECT_TRUE(webtest::waitUntil([&] {
        window->bars().updateStates();
        return window->bars().findControl(1047)->isEnabled();
    }));

    // The page's own menu gives way to the viewer's.
    emit window->browser()->customContextMenuRequested(QPoint(30, 30));
    ASSERT_EQ(choices.popups().size(), 1u);
    EXPECT_EQ(choices.popups().back().ids(), (QList<int>{1625, 1626, 1609, 1008, 1027, 1047, 1058}));

    QStringList keys;
    for (const auto& [sequence, id] : window->bars().keyBindings())
        keys << sequence.toString() + QLatin1Char('=') + QString::number(id);
    EXPECT_EQ(keys.join(' '), QStringLiteral("Ctrl+P=1048 Ctrl+F=1008 Ctrl+S=1027 Ctrl+A=1058 Ctrl+C=1047"));

    // "Simpan Dokumen" writes the page as the help file holds it.
    const QString saved = dir.filePath(QStringLiteral("halaman"));
    choices.onFile = [&](const shell::FileChoice& request) {
        EXPECT_EQ(request.name, QStringLiteral("a.htm"));
        return saved;
    };
    window->executeCommand(1027);
    QFile file(saved + QStringLiteral(".htm"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("perpajakan"));

    // Print preview and page setup run on the same printer.
    int previews = 0;
    choices.onModal = [&](QDialog& dialog) {
        ++previews;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Cetak Dokumen"));
    };
    window->executeCommand(1048);
    EXPECT_EQ(previews, 1);
    QPrinter* printer = nullptr;
    output::printerHooks().pageSetupDialog = [&](QPrinter& p, QWidget*) {
        printer = &p;
        return true;
    };
    window->executeCommand(1032);
    EXPECT_EQ(printer, window->printer());

    // Only the attachments' help file, and only pages in it.
    EXPECT_FALSE(window->navigate(dir.filePath(QStringLiteral("Lain.chm")), QStringLiteral("a.htm")));
    EXPECT_FALSE(window->navigate(chm(), QStringLiteral("../a.htm")));
    EXPECT_FALSE(window->navigate(chm(), QStringLiteral("tidakada.htm")));
    EXPECT_EQ(window->browser()->currentPage(), QStringLiteral("/a.htm"));
}
