// The main window as the user meets it: themes with their check marks and their record in
// SETTING, the ribbon, real clicks on the home page, the key Ctrl+N and the dialogs it opens.
#include "commandbars/control.h"
#include "commandbars/ribbon.h"
#include "commandbars/theme.h"
#include "common/files.h"
#include "common/messages.h"
#include "common/state.h"
#include "shell/choices.h"
#include "shell/features.h"
#include "shell/frmaboutvestara.h"
#include "shell/frmmain.h"
#include "shell/frmsetdb.h"
#include "shell/homepicture.h"
#include "shell/homepictureview.h"
#include "shell/startup.h"
#include "shell/themedicons.h"
#include "shell/themes.h"
#include "shelltestenv.h"
#include "support/barpictures.h"
#include "testsupport.h"
#include "web/homepageview.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPlatformSurfaceEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

using namespace shell;
using common::md;
using common::MessageCapture;

namespace {

// The themes: command, number, caption.
struct ThemeRow
{
    int command;
    int number;
    const char* caption;
};
const ThemeRow kThemes[] = {
    {2890, 0, "Office 2007 Blue"},   {2891, 2, "Office 2007 Silver"}, {2892, 1, "Office 2007 Black"},
    {2893, 3, "Office 2007 Aqua"},   {2894, 4, "Windows 7 Scenic"},   {2896, 5, "Office 2010 Blue"},
    {2897, 7, "Office 2010 Silver"}, {2898, 6, "Office 2010 Black"},
};

// Checked theme items, by command id, as the bars show them now.
QList<int> tickedThemes(FrmMain& w)
{
    w.commandBars().updateStates();
    QList<int> ticked;
    for (const ThemeRow& t : kThemes) {
        const QList<commandbars::Control*> controls = w.commandBars().findControls(t.command);
        EXPECT_FALSE(controls.isEmpty()) << t.command;
        for (commandbars::Control* c : controls) {
            if (c->isChecked()) {
                ticked << t.command;
                break;
            }
        }
    }
    return ticked;
}

} // namespace

TEST(MainWindow, ThemesApplyTickAndSurviveARestart)
{
    ShellTestEnv env(ShellTestEnv::ProgramFolder::Real);
    env.makeSettingsTables(env.defaultRecord());
    MessageCapture capture;
    {
        std::unique_ptr<FrmMain> w = StartApplication(env.startupEnvironment());
        ASSERT_TRUE(w);
        // Wide enough for every ribbon group to show whole.
        w->setWindowState(Qt::WindowNoState);
        w->resize(1300, 800);
        // An empty SETTING: the built-in look, "Office 2007 Blue" ticked.
        EXPECT_EQ(commandbars::ThemeManager::instance().current(), 0);
        EXPECT_EQ(tickedThemes(*w), QList<int>{2890});
        EXPECT_EQ(ReadSavedSkin(md().codeEngine, md().settingsFolder), std::nullopt);
        for (const ThemeRow& t : kThemes) {
            SCOPED_TRACE(t.caption);
            w->commandBars().execute(t.command);
            EXPECT_EQ(commandbars::ThemeManager::instance().current(), t.number);
            EXPECT_EQ(s(commandbars::ThemeManager::instance().palette().name), t.caption);
            EXPECT_EQ(s(md().themeNumber), s(QString::number(t.number)));
            EXPECT_EQ(tickedThemes(*w), QList<int>{t.command}) << "exactly one tick";
            EXPECT_EQ(ReadSavedSkin(md().codeEngine, md().settingsFolder), t.number);
            // Dialogs keep a light face in every theme: their pictures are never the ones drawn
            // for a dark bar, which would vanish on it.
            EXPECT_FALSE(ThemeBackgroundIsDark(IconBackground::Dialog));
            if (QByteArray(t.caption) == "Office 2010 Black") {
                EXPECT_TRUE(ThemeBackgroundIsDark(IconBackground::Panel));
            }
            // Every picture of the ribbon, the tab row and the quick-access bar can be seen on
            // what it is drawn on.
            QApplication::processEvents();
            EXPECT_FALSE(testsupport::ExpectBarPicturesStandOut(w.get()).isEmpty());
            testsupport::screenshot(w.get(), QStringLiteral("main-window-") +
                                                 QString::fromLatin1(t.caption).replace(u' ', u'-'));
        }
        w->commandBars().execute(2891);
        EXPECT_EQ(ReadSavedSkin(md().codeEngine, md().settingsFolder), 2);
        w->close();
    }
    ApplyTheme(0);
    {
        // The next start shows the stored theme.
        std::unique_ptr<FrmMain> w = StartApplication(env.startupEnvironment());
        ASSERT_TRUE(w);
        EXPECT_EQ(commandbars::ThemeManager::instance().current(), 2);
        EXPECT_EQ(s(md().themeNumber), "2");
        EXPECT_EQ(tickedThemes(*w), QList<int>{2891});
        // Back to the built-in look: 0 is stored, and a restart applies nothing.
        w->commandBars().execute(2890);
        EXPECT_EQ(ReadSavedSkin(md().codeEngine, md().settingsFolder), 0);
        w->close();
    }
    {
        std::unique_ptr<FrmMain> w = StartApplication(env.startupEnvironment());
        ASSERT_TRUE(w);
        EXPECT_EQ(commandbars::ThemeManager::instance().current(), 0);
        EXPECT_EQ(tickedThemes(*w), QList<int>{2890});
    }
    EXPECT_EQ(capture.count(), 0);
}

TEST(MainWindow, ThemesWithoutSettingTableStillChangeTheLook)
{
    ShellTestEnv env;
    env.makeSettingsTables(env.defaultRecord());
    QFile::remove(common::JoinPath(env.settings, QStringLiteral("SETTING.dbf")));
    MessageCapture capture;
    std::unique_ptr<FrmMain> w = StartApplication(env.startupEnvironment());
    ASSERT_TRUE(w);
    w->commandBars().execute(2898);
    EXPECT_EQ(commandbars::ThemeManager::instance().current(), 6);
    EXPECT_EQ(tickedThemes(*w), QList<int>{2898});
    EXPECT_EQ(capture.count(), 0) << "no message either way";
}

TEST(MainWindow, RibbonAndStatusBar)
{
    ShellTestEnv env(ShellTestEnv::ProgramFolder::Real);
    env.makeSettingsTables(env.defaultRecord());
    MessageCapture capture;
    std::unique_ptr<FrmMain> w = StartApplication(env.startupEnvironment());
    ASSERT_TRUE(w);
    commandbars::Ribbon* ribbon = w->commandBars().ribbon();
    ASSERT_EQ(ribbon->tabCount(), 3);
    EXPECT_EQ(s(ribbon->tab(0).caption), "&Direktori");
    EXPECT_EQ(s(ribbon->tab(1).caption), "Aplikasi &Pendukung");
    EXPECT_EQ(s(ribbon->tab(2).caption), "&Informasi Produk");
    EXPECT_EQ(ribbon->tab(0).id, 130);
    // "Sebelumnya" and "Berikutnya" are there and never enabled.
    for (int id : {1042, 1043}) {
        commandbars::Control* c = w->commandBars().findControl(id);
        ASSERT_TRUE(c) << id;
        EXPECT_FALSE(c->isEnabled());
    }
    EXPECT_TRUE(w->commandBars().findControl(1044)->isEnabled());
    // The help text of 1055 names the publisher from the settings.
    commandbars::Control* articles = nullptr;
    for (commandbars::Control* c : w->commandBars().findControls(1055))
        if (!c->description().isEmpty())
            articles = c;
    ASSERT_TRUE(articles);
    EXPECT_TRUE(articles->description().contains(w->settings().publisherFullName));
    EXPECT_TRUE(articles->description().endsWith(w->settings().publisherWebAddress + QStringLiteral(".")));
    // The key binding.
    bool ctrlN = false;
    for (const auto& [keys, id] : w->commandBars().keyBindings())
        ctrlN |= keys == QKeySequence(QStringLiteral("Ctrl+N")) && id == 1034;
    EXPECT_TRUE(ctrlN);
}

TEST(MainWindow, RealClicksOnTheHomePage)
{
    ShellTestEnv env(ShellTestEnv::ProgramFolder::Real);
    env.makeSettingsTables(env.defaultRecord());
    QStringList dialogs;
    ChoiceCapture choices;
    choices.onModal = [&dialogs](QDialog& d) {
        dialogs << d.objectName() + QStringLiteral(": ") + d.windowTitle();
    };
    QList<QList<int>> offered;
    int choice = 0;
    choices.onPopup = [&](const PopupChoice& popup) {
        offered << popup.ids();
        return choice;
    };
    int regulations = 0;
    FeatureRegistry::instance().registerOpener(QLatin1String(names::OpenRegulations),
                                               [&regulations](MainWindowHost&) { ++regulations; });

    MessageCapture capture;
    std::unique_ptr<FrmMain> w = StartApplication(env.startupEnvironment());
    ASSERT_TRUE(w);
    w->resize(1280, 900);
    web::HomePageView* view = w->homePage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isReady(); }, testsupport::kEventWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->picContainer()->isVisible(); }, testsupport::kEventWaitMs));
    ShellTestEnv::screenshotWindow(w.get(), QStringLiteral("shell-main-home"));

    // A registered opener runs with its family set.
    view->clickElement(QStringLiteral("pcukai"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return regulations == 1; }, testsupport::kEventWaitMs));
    EXPECT_EQ(s(md().documentFamily), "DOKBC");

    // The About box from the page and from Ctrl+N.
    view->clickElement(QStringLiteral("about"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.size() == 1; }, testsupport::kEventWaitMs));
    EXPECT_EQ(s(dialogs.last()), "frmaboutVestara: About - Vestara 6.0 (6.2.0 : Juli 2015)");
    w->commandBars().execute(1034);
    EXPECT_EQ(dialogs.size(), 2);
    // The key reaches the window also while the home page has the focus.
    w->activateWindow();
    view->setFocus();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : view, Qt::Key_N,
                    Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialogs.size() == 3; }, testsupport::kEventWaitMs));
    dialogs.removeLast();

    // A feature this version does not have: one clear message, nothing else.
    view->clickElement(QStringLiteral("treaty"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return capture.count() == 1; }, testsupport::kEventWaitMs));
    EXPECT_EQ(s(capture.last().text), "Fitur ini belum tersedia pada versi ini.");
    EXPECT_EQ(s(capture.last().title), "Vestara 6.0");

    // A pop-up of the page: the chosen item runs as its command.
    choice = 1074;
    view->clickElement(QStringLiteral("konsol"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return capture.count() == 2; }, testsupport::kEventWaitMs));
    EXPECT_EQ(offered.size(), 1);
    EXPECT_EQ(md().otherDocumentRecord, 8);

    // The settings dialog through the page's neighbour, the command 1073.
    w->commandBars().execute(1073);
    ASSERT_EQ(dialogs.size(), 3);
    EXPECT_EQ(s(dialogs.last()), "frmSetDB: Konfigurasi");
    EXPECT_FALSE(w->dispatcher().isBusy());

    // A settings table that cannot be opened: the dialog is not shown and the next command runs.
    QFile::remove(common::JoinPath(env.settings, QStringLiteral("DBSOURCE.dbf")));
    w->commandBars().execute(1073);
    EXPECT_EQ(dialogs.size(), 3);
    EXPECT_FALSE(md().formLoadFailed);
    EXPECT_EQ(capture.count(), 2);
    w->commandBars().execute(1034);
    EXPECT_EQ(dialogs.size(), 4);

    // The home page again, with its clicks still reported.
    QSignalSpy ready(view, &web::HomePageView::ready);
    w->commandBars().execute(1044);
    ASSERT_TRUE(ready.wait(testsupport::kEventWaitMs));
    view->clickElement(QStringLiteral("ppajak"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return regulations == 2; }, testsupport::kEventWaitMs));
    EXPECT_EQ(s(md().documentFamily), "DOKPAJAK");

    // Two more looks of the same window.
    w->commandBars().execute(2898);
    ShellTestEnv::screenshotWindow(w.get(), QStringLiteral("shell-main-office2010black"));
    w->commandBars().execute(2893);
    ShellTestEnv::screenshotWindow(w.get(), QStringLiteral("shell-main-office2007aqua"));
    EXPECT_EQ(capture.count(), 2);

    FeatureRegistry::instance().unregister(QLatin1String(names::OpenRegulations));
}

TEST(MainWindow, WebPagesHelpAndExit)
{
    ShellTestEnv env;
    env.makeSettingsTables(env.defaultRecord());
    MessageCapture capture;
    std::unique_ptr<FrmMain> w = StartApplication(env.startupEnvironment());
    ASSERT_TRUE(w);
    QList<QUrl> opened;
    w->setWebPageOpener([&opened](const QUrl& url) { opened << url; });
    w->commandBars().execute(1037);
    w->commandBars().execute(1038);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.at(0), QUrl(w->settings().makerWebAddress));
    EXPECT_EQ(opened.at(1), QUrl(w->settings().publisherWebAddress));

    // No help program in this program folder: its message, and nothing started.
    w->commandBars().execute(1033);
    ASSERT_EQ(capture.count(), 1);
    EXPECT_EQ(s(capture.last().text), "Help file doesn't exist");
    EXPECT_EQ(s(capture.last().title), "Missing Help File");

    // "Keluar" closes the window and ends the engine; nothing is asked.
    QSignalSpy closed(w.get(), &FrmMain::closed);
    w->commandBars().execute(1053);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(md().codeEngine, nullptr);
    EXPECT_EQ(capture.count(), 1);
}

TEST(MainWindow, AboutBox)
{
    ShellTestEnv env(ShellTestEnv::ProgramFolder::Real);
    env.startEngine();
    EXPECT_EQ(
        s(AboutCaption(QStringLiteral("Vestara 6.0"), QStringLiteral("6.2.0"), QStringLiteral("Juli 2015"))),
        "About - Vestara 6.0 (6.2.0 : Juli 2015)");
    EXPECT_EQ(s(ProgramVersionText()), "6.2.0");
    FrmAboutVestara about;
    EXPECT_EQ(s(about.windowTitle()), "About - Vestara 6.0 (6.2.0 : Juli 2015)");
    EXPECT_EQ(about.size(), QSize(599, 374));
    about.show();
    testsupport::screenshot(&about, QStringLiteral("shell-about"));

    // Without its picture the box still opens, empty, with its caption.
    ShellTestEnv bare;
    bare.startEngine();
    FrmAboutVestara empty;
    EXPECT_FALSE(empty.hasPicture());
    EXPECT_EQ(s(empty.windowTitle()), "About - Vestara 6.0 (6.2.0 : Juli 2015)");
}

TEST(MainWindow, TheHomePagesPictureStandsInUntilTheLivePageHasDrawn)
{
    ShellTestEnv env(ShellTestEnv::ProgramFolder::Real);
    env.makeSettingsTables(env.defaultRecord());
    QStringList dialogs;
    ChoiceCapture choices;
    choices.onModal = [&dialogs](QDialog& d) { dialogs << d.objectName(); };
    MessageCapture capture;
    const QSize size(1100, 760);

    // The very first start: nothing to stand in, the live page is asked for at once; once it has
    // drawn, its picture is taken for the next start.
    {
        std::unique_ptr<FrmMain> w = StartApplication(env.startupEnvironment());
        ASSERT_TRUE(w);
        w->resize(size);
        EXPECT_TRUE(w->homePageMade());
        EXPECT_FALSE(w->homePicture()->hasPicture());
        QSignalSpy saved(w.get(), &FrmMain::homePictureSaved);
        ASSERT_TRUE(saved.wait(testsupport::kEventWaitMs));
        EXPECT_TRUE(QFile::exists(HomePictureFile(env.pictures)));
    }

    // The next start shows the picture first; the web view is made after the picture's paint.
    std::unique_ptr<FrmMain> w = StartApplication(env.startupEnvironment());
    ASSERT_TRUE(w);
    w->resize(size);
    QSignalSpy onScreen(w.get(), &FrmMain::homePageOnScreen);
    QSignalSpy saved(w.get(), &FrmMain::homePictureSaved);
    QSignalSpy kept(w.get(), &FrmMain::homePictureKept);
    HomePictureView* picture = w->homePicture();
    EXPECT_FALSE(w->homePageMade());
    ASSERT_TRUE(onScreen.wait(testsupport::kEventWaitMs));
    ASSERT_TRUE(picture->hasPicture());
    EXPECT_TRUE(picture->isVisible());
    EXPECT_TRUE(picture->fits());
    testsupport::screenshot(w.get(), QStringLiteral("shell-main-home-picture")); // the picture paints itself

    // A click on an element's place runs its command as the live page would; elsewhere nothing.
    const QList<HomePictureTarget>& targets = picture->picture()->targets;
    const auto about = std::find_if(targets.begin(), targets.end(), [](const HomePictureTarget& t) {
        return t.id == QLatin1String("about");
    });
    ASSERT_NE(about, targets.end());
    QTest::mouseClick(picture, Qt::LeftButton, {}, about->rect.center());
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("frmaboutVestara")});
    QPoint empty(picture->width() - 3, picture->height() - 3);
    ASSERT_TRUE(picture->picture()->targetAt(empty).isEmpty());
    QTest::mouseClick(picture, Qt::LeftButton, {}, empty);
    EXPECT_EQ(dialogs.size(), 1);
    EXPECT_EQ(capture.count(), 0);

    // The live page replaces the picture once it has drawn: one web view, on screen signalled once,
    // and no new picture when the saved one fitted (judged once the page has settled).
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picture->isVisible(); }, testsupport::kEventWaitMs));
    EXPECT_FALSE(picture->hasPicture());
    EXPECT_EQ(w->findChildren<web::HomePageView*>().size(), 1);
    EXPECT_TRUE(w->homePage()->isReady());
    EXPECT_TRUE(w->homePage()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !kept.isEmpty(); }, testsupport::kEventWaitMs))
        << "the saved picture was not kept; new ones saved: " << saved.count();
    EXPECT_EQ(onScreen.count(), 1);
    EXPECT_EQ(saved.count(), 0);
    ShellTestEnv::screenshotWindow(w.get(), QStringLiteral("shell-main-home-live"));
    w.reset();

    // Asked for before the picture's paint, the live page is made and loaded then, and only then.
    std::unique_ptr<FrmMain> again = StartApplication(env.startupEnvironment());
    ASSERT_TRUE(again);
    again->resize(size);
    ASSERT_FALSE(again->homePageMade());
    web::HomePageView* view = again->homePage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isReady(); }, testsupport::kEventWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !again->homePicture()->isVisible(); }, testsupport::kEventWaitMs));
    EXPECT_EQ(again->homePage(), view);
    EXPECT_EQ(again->findChildren<web::HomePageView*>().size(), 1);
}

// A window manager shows the window at one size and maximises it a moment later, later still on a
// busy machine. The picture is judged at every size the window takes until the live page has
// drawn: it stands in at the size it was taken at, and at any other it is hidden and maps no click.
TEST(MainWindow, TheHomePagesPictureStandsInOnceTheWindowHasItsSize)
{
    ShellTestEnv env(ShellTestEnv::ProgramFolder::Real);
    env.makeSettingsTables(env.defaultRecord());
    QStringList dialogs;
    ChoiceCapture choices;
    choices.onModal = [&dialogs](QDialog& d) { dialogs << d.objectName(); };
    MessageCapture capture;
    const QSize maximised(1100, 760); // where the last run's picture was taken
    const QSize first(900, 620);      // where the window manager first shows the window
    {
        std::unique_ptr<FrmMain> w = StartApplication(env.startupEnvironment());
        ASSERT_TRUE(w);
        w->resize(maximised);
        QSignalSpy saved(w.get(), &FrmMain::homePictureSaved);
        ASSERT_TRUE(saved.wait(testsupport::kEventWaitMs));
    }
    const QString stamp = HomePageStamp(ShellTestEnv::realProgramFolder() + QStringLiteral("/Face/index.html"));
    const std::optional<HomePicture> taken = LoadHomePicture(env.pictures, stamp, 0);
    ASSERT_TRUE(taken);
    const QSize pictureSize = taken->logicalSize();
    const auto about = std::find_if(taken->targets.begin(), taken->targets.end(),
                                    [](const HomePictureTarget& t) { return t.id == QLatin1String("about"); });
    ASSERT_NE(about, taken->targets.end());
    const QPoint onAbout = about->rect.center();

    {
        SCOPED_TRACE("maximised after the picture was read");
        std::unique_ptr<FrmMain> w = StartApplication(env.startupEnvironment());
        ASSERT_TRUE(w);
        w->resize(first);
        QSignalSpy onScreen(w.get(), &FrmMain::homePageOnScreen);
        QSignalSpy saved(w.get(), &FrmMain::homePictureSaved);
        QSignalSpy kept(w.get(), &FrmMain::homePictureKept);
        HomePictureView* picture = w->homePicture();
        // The picture has been read and judged against the first size: kept, not shown.
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->picContainer()->isVisible(); }, testsupport::kEventWaitMs));
        ASSERT_NE(w->picContainer()->size(), pictureSize);
        ASSERT_TRUE(picture->hasPicture()) << "the picture was thrown away at the first size";
        EXPECT_FALSE(picture->isVisible());
        QTest::mouseClick(picture, Qt::LeftButton, {}, onAbout);
        EXPECT_TRUE(dialogs.isEmpty()) << "a click mapped through a picture of another size";

        // The window manager's maximise: the picture stands in and takes the clicks.
        w->resize(maximised);
        ASSERT_EQ(w->picContainer()->size(), pictureSize);
        EXPECT_TRUE(picture->isVisible());
        EXPECT_TRUE(picture->fits());
        ASSERT_TRUE(QTest::qWaitFor([&] { return onScreen.count() == 1; }, testsupport::kEventWaitMs));
        QTest::mouseClick(picture, Qt::LeftButton, {}, onAbout);
        EXPECT_EQ(dialogs, QStringList{QStringLiteral("frmaboutVestara")});

        // The picture stops fitting (the user restores the window): hidden, no click mapped.
        // Back at its size it stands in again, until the live page has drawn.
        w->resize(first);
        EXPECT_FALSE(picture->isVisible());
        QTest::mouseClick(picture, Qt::LeftButton, {}, onAbout);
        EXPECT_EQ(dialogs.size(), 1);
        w->resize(maximised);
        EXPECT_TRUE(picture->isVisible());
        QTest::mouseClick(picture, Qt::LeftButton, {}, onAbout);
        EXPECT_EQ(dialogs.size(), 2);

        // The live page replaces it; the picture fitted the size the page is shown at, so none
        // is taken anew.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !picture->hasPicture(); }, testsupport::kEventWaitMs));
        EXPECT_TRUE(w->homePage()->isVisible());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !kept.isEmpty(); }, testsupport::kEventWaitMs))
            << "the saved picture was not kept; new ones saved: " << saved.count();
        EXPECT_EQ(saved.count(), 0);
        EXPECT_EQ(onScreen.count(), 1);
    }
    {
        SCOPED_TRACE("never maximised");
        std::unique_ptr<FrmMain> w = StartApplication(env.startupEnvironment());
        ASSERT_TRUE(w);
        w->resize(first);
        QSignalSpy onScreen(w.get(), &FrmMain::homePageOnScreen);
        QSignalSpy saved(w.get(), &FrmMain::homePictureSaved);
        // A picture that never fits does not hold the live page back; one is taken at the size the
        // page is shown at.
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->homePageMade(); }, testsupport::kEventWaitMs));
        EXPECT_FALSE(w->homePicture()->isVisible());
        ASSERT_TRUE(saved.wait(testsupport::kEventWaitMs));
        EXPECT_EQ(onScreen.count(), 1);
        const std::optional<HomePicture> retaken = LoadHomePicture(env.pictures, stamp, 0);
        ASSERT_TRUE(retaken);
        EXPECT_EQ(retaken->logicalSize(), w->picContainer()->size());
        EXPECT_NE(retaken->logicalSize(), pictureSize);
    }
    EXPECT_EQ(capture.count(), 0);
}

// On a real X server: from the second start on the picture of the home page stands in while the
// web view is made behind it. The view's arrival must not make the window's native window anew:
// a new one loses the clicks the user made meanwhile (they were queued for the old one) and its
// placement. Offscreen no native window is ever made anew, so there is nothing to see there.
TEST(MainWindowOnScreen, TheWindowIsMadeOnceWhenTheLivePageReplacesThePicture)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (the test_shell_xvfb test runs it under Xvfb)";
    ShellTestEnv env(ShellTestEnv::ProgramFolder::Real);
    env.makeSettingsTables(env.defaultRecord());
    MessageCapture capture;
    const QSize size(1000, 700);
    {
        std::unique_ptr<FrmMain> first = StartApplication(env.startupEnvironment());
        ASSERT_TRUE(first);
        first->resize(size);
        QSignalSpy saved(first.get(), &FrmMain::homePictureSaved);
        ASSERT_TRUE(saved.wait(testsupport::kEventWaitMs));
    }

    struct SurfaceEvents : QObject
    {
        int destroyed = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::PlatformSurface &&
                static_cast<QPlatformSurfaceEvent*>(e)->surfaceEventType() ==
                    QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
                ++destroyed;
            return false;
        }
    } surfaces;
    std::unique_ptr<FrmMain> w = StartApplication(env.startupEnvironment());
    ASSERT_TRUE(w);
    w->resize(size);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get(), testsupport::kEventWaitMs));
    EXPECT_FALSE(w->homePageMade()) << "the picture stands in";
    QWindow* handle = w->windowHandle();
    ASSERT_NE(handle, nullptr);
    handle->installEventFilter(&surfaces);
    const WId id = w->winId();

    // The live page is made, loaded and drawn, and takes the picture's place.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->homePageMade() && w->homePage()->isReady(); }, testsupport::kEventWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->homePicture()->isVisible(); }, testsupport::kEventWaitMs));
    QTest::qWait(300);
    EXPECT_EQ(w->winId(), id) << "the web view made the window anew";
    EXPECT_EQ(w->windowHandle(), handle);
    EXPECT_EQ(surfaces.destroyed, 0);
    EXPECT_EQ(capture.count(), 0);
}
