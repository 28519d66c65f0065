// The program's end: the main window closed while a feature window loads, as it shows, or once it
// is up, with the real main window and the real openers over a sample database, run to the end
// the way `main` runs the program (RunUntilMainWindowCloses: the event loop, then the application's
// quit, which closes every window still open). Every close of the main window ends the program;
// the main window's close path closes every other window through its own close path, tables
// included, before the engine ends, so the quit finds nothing left to close and nothing reads the
// ended engine (the sanitizer build reports a use after free where something does). Also when the
// feature window's own close waits behind its work and comes before or after the main window's,
// and when the end comes from "Keluar" or while a menu of the main window is open.
#include "commandbars/buttons.h"
#include "commandbars/commandbars.h"
#include "commandbars/ribbon.h"
#include "common/dbsource.h"
#include "common/messages.h"
#include "common/state.h"
#include "common/tablecalls.h"
#include "common/yield.h"
#include "docview/cataloguewindow.h"
#include "docview/commandids.h"
#include "libraries/frmsearchberita.h"
#include "libraries/frmtaxlearning.h"
#include "libraries/librarysearchdialog.h"
#include "libraries/register.h"
#include "rates/register.h"
#include "regulations/register.h"
#include "sampledb/sampledata.h"
#include "shell/frmmain.h"
#include "shell/startup.h"
#include "shelltestenv.h"
#include "testsupport.h"
#include "treaties/register.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <tuple>

using namespace shell;
using common::md;

namespace {

void BuildSample(const ShellTestEnv& env, const sampledata::Options& o)
{
    const common::ErrorInfo e = sampledata::BuildSampleDatabase(env.settings, env.database, o);
    ASSERT_FALSE(e.failed()) << s(e.text);
}

// Where the close of the main window lands.
enum class Landing
{
    InTheLoad,  // at the opener's first yield once its tables are open; where it never yields
                // (e-Learning), sent as the window loads and delivered as the opener returns
    AsItShows,  // delivered once the feature window has shown, before its first paint
    WhenItIsUp, // sent to the hidden main window once the feature window has painted
    InASearch   // with the window up, its modal search dialog scanning: from the scan's yield
};

const char* nameOf(Landing landing)
{
    switch (landing) {
    case Landing::InTheLoad:
        return "InTheLoad";
    case Landing::AsItShows:
        return "AsItShows";
    case Landing::WhenItIsUp:
        return "WhenItIsUp";
    case Landing::InASearch:
        return "InASearch";
    }
    return "";
}

// Watches every event and every yield of a run to the program's end (each yield runs the events),
// and notes what the end did.
class RunWatch : public QObject
{
public:
    explicit RunWatch(FrmMain& main) : m_main(main)
    {
        QCoreApplication::instance()->installEventFilter(this);
        m_interval = common::SetYieldInterval(0);
        m_hook = common::SetYieldHook([this] { onYield(); });
        connect(&main, &FrmMain::closed, this, [this] {
            ++closedCount;
            featureOpenAtEnd = m_main.dispatcher().openFeatureWindow() != nullptr;
            shownAtEnd = ShellTestEnv::shownWindows();
            m_ended = true;
        });
    }
    ~RunWatch() override
    {
        common::SetYieldHook(m_hook);
        common::SetYieldInterval(m_interval);
        QCoreApplication::instance()->removeEventFilter(this);
    }

    // The end came once, after every window's close path, and left nothing to close or show.
    void expectAnEndThatLeftNothing() const
    {
        EXPECT_EQ(closedCount, 1);
        EXPECT_FALSE(featureOpenAtEnd) << "the engine ended before the window's close path ran";
        EXPECT_TRUE(shownAtEnd.isEmpty()) << "still open as the program ended: " << s(shownAtEnd.join(u','));
        EXPECT_EQ(closesAfterEnd, 0) << "the quit found windows to close";
        EXPECT_TRUE(feature.isNull()) << "the feature window is gone";
    }

    // The feature window, as a QWidget: its events come in during its destruction too.
    QPointer<QWidget> feature;
    int closedCount = 0;
    bool featureOpenAtEnd = false; // the feature window had not run its close path as the engine ended
    QStringList shownAtEnd;        // visible windows as the main window said it had closed
    int closesAfterEnd = 0;        // windows the quit still found to close

protected:
    // Each yield that runs the events, before they run.
    virtual void onYield() {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && watched->isWidgetType() && m_ended)
            ++closesAfterEnd;
        return QObject::eventFilter(watched, event);
    }

    FrmMain& m_main;

private:
    bool m_ended = false;
    int m_interval = 0;
    std::function<void()> m_hook;
};

// Sends the main window's close where the landing says, and notes what the feature window did.
class EndWatch : public RunWatch
{
public:
    EndWatch(FrmMain& main, Landing landing) : RunWatch(main), m_landing(landing) {}

    bool featureShown = false;
    bool featurePainted = false;
    bool closeSent = false;
    bool closeInOpener = false; // the close came while the opener still ran
    bool paintedBeforeClose = false;
    int scanYields = 0;    // InASearch: yields of the search dialog's scan
    int searchPercent = 0; // ... and how far its bar came

protected:
    void onYield() override
    {
        if (closeSent)
            return;
        if (m_landing == Landing::InTheLoad && m_main.dispatcher().isBusy() && md().mainTable) {
            // The close box clicked while the opener lists: its yield delivers it.
            closeSent = true;
            m_main.close();
        }
        auto* dialog = qobject_cast<libraries::FrmSearchBerita*>(QApplication::activeModalWidget());
        if (m_landing == Landing::InASearch && dialog && dialog->searching() && ++scanYields == 3) {
            closeSent = true;
            m_main.close();
        }
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Close && watched->isWidgetType()) {
            if (watched == &m_main) {
                closeInOpener = m_main.dispatcher().isBusy();
                paintedBeforeClose = featurePainted;
            }
        }
        if (!feature && m_main.dispatcher().isBusy())
            if (auto* window = qobject_cast<docview::CatalogueWindow*>(watched)) {
                feature = window;
                if (m_landing == Landing::InTheLoad)
                    sendClose();
            }
        if (feature && featureShown && m_landing == Landing::AsItShows && !closeSent &&
            ((watched == feature.data() && type == QEvent::UpdateRequest) ||
             (watched == feature->windowHandle() && type == QEvent::Expose))) {
            // What would paint the window first: the close comes before it.
            closeSent = true;
            m_main.close();
        }
        if (feature && watched == feature.data()) {
            if (type == QEvent::Show) {
                featureShown = true;
            } else if (type == QEvent::Paint && feature->isVisible()) {
                featurePainted = true;
                if (m_landing == Landing::WhenItIsUp && !m_main.isVisible())
                    sendClose();
                if (m_landing == Landing::InASearch && !m_searchAsked) {
                    // "Pencarian Dokumen" (Ctrl+S): the search dialog, modal over the window.
                    m_searchAsked = true;
                    QMetaObject::invokeMethod(
                        feature,
                        [window = qobject_cast<docview::CatalogueWindow*>(feature.data())] {
                            window->executeCommand(docview::cmd::Search);
                        },
                        Qt::QueuedConnection);
                }
            }
        }
        if (type == QEvent::Show && m_landing == Landing::InASearch)
            if (auto* dialog = qobject_cast<libraries::FrmSearchBerita*>(watched)) {
                // A keyword that every clipping's text holds, and "Cari".
                QMetaObject::invokeMethod(
                    dialog,
                    [this, dialog] {
                        connect(dialog->percentBar(), &QProgressBar::valueChanged, this,
                                [this](int percent) { searchPercent = std::max(searchPercent, percent); });
                        dialog->keywordBox()->setCurrentText(QStringLiteral("a"));
                        dialog->searchButton()->click();
                    },
                    Qt::QueuedConnection);
            }
        return RunWatch::eventFilter(watched, event);
    }

private:
    // As a close box or Alt+F4 does: the close is an event of its own, after what runs now (and,
    // posted, before a repaint the window asked for).
    void sendClose()
    {
        if (closeSent)
            return;
        closeSent = true;
        QMetaObject::invokeMethod(
            &m_main, [main = &m_main] { main->close(); }, Qt::QueuedConnection);
    }

    Landing m_landing;
    bool m_searchAsked = false;
};

struct Opener
{
    const char* name;
    int command;
    bool yieldsInLoad; // the load yields to the event loop once the window is being made
};

const Opener kOpeners[] = {
    {"ELearning", 1054, false},      // e-Learning Perpajakan: no loading panel, no yield
    {"DokumentasiP3B", 1005, true},  // the opener lists the treaties under the loading panel
    {"PeraturanLainnya", 1003, true} // the opener lists the regulations under the loading panel
};

void PrintTo(const Opener& opener, std::ostream* out)
{
    *out << opener.name;
}

void PrintTo(Landing landing, std::ostream* out)
{
    *out << nameOf(landing);
}

// The program's run, `command` clicked once the loop runs.
int RunProgram(FrmMain& w, int command, bool& lost)
{
    return ShellTestEnv::runProgram(
        w, [&w, command] { w.dispatcher().executeCommand(command); }, lost);
}

class ProgramEnd : public testing::TestWithParam<std::tuple<Opener, Landing>>
{
};

} // namespace

TEST_P(ProgramEnd, ClosingTheMainWindowClosesEveryWindowBeforeTheEngineEnds)
{
    const auto& [opener, landing] = GetParam();
    ShellTestEnv env(ShellTestEnv::ProgramFolder::Real);
    sampledata::Options o;
    o.regulations = 60;
    o.withoutLibraries();
    o.learningDocuments = 20;
    o.treaties = 20;
    ASSERT_NO_FATAL_FAILURE(BuildSample(env, o));
    regulations::registerFeatures();
    treaties::registerFeatures();
    libraries::registerFeatures();

    common::MessageCapture messages;
    std::unique_ptr<FrmMain> w = StartApplication(env.startupEnvironment());
    ASSERT_TRUE(w);
    int code = -1;
    bool lost = false;
    {
        EndWatch run(*w, landing);
        code = RunProgram(*w, opener.command, lost);

        EXPECT_FALSE(lost) << "the close ended the program";
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(run.closeSent);
        run.expectAnEndThatLeftNothing();
        switch (landing) {
        case Landing::InTheLoad:
            // A load that yields takes the close there and stops: no window shows. One that does
            // not is closed as it shows.
            EXPECT_EQ(run.closeInOpener, opener.yieldsInLoad);
            EXPECT_NE(run.featureShown, opener.yieldsInLoad);
            break;
        case Landing::AsItShows:
            EXPECT_TRUE(run.featureShown);
            EXPECT_FALSE(run.paintedBeforeClose);
            EXPECT_FALSE(run.closeInOpener);
            break;
        case Landing::WhenItIsUp:
        case Landing::InASearch:
            EXPECT_TRUE(run.featurePainted);
            EXPECT_FALSE(run.closeInOpener);
            break;
        }
    }
    EXPECT_EQ(md().codeEngine, nullptr);
    EXPECT_EQ(w->dispatcher().openFeatureWindow(), nullptr);
    EXPECT_TRUE(ShellTestEnv::shownWindows().isEmpty()) << s(ShellTestEnv::shownWindows().join(u','));
    EXPECT_EQ(messages.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(OpenersAndLandings, ProgramEnd,
                         testing::Combine(testing::ValuesIn(kOpeners),
                                          testing::Values(Landing::InTheLoad, Landing::AsItShows,
                                                          Landing::WhenItIsUp)),
                         [](const testing::TestParamInfo<ProgramEnd::ParamType>& param) {
                             return std::string(std::get<0>(param.param).name) + "_" +
                                    nameOf(std::get<1>(param.param));
                         });

TEST(ProgramEnd, AModalDialogsSearchStopsAndTheDialogGoesWithTheProgram)
{
    // The news window up, its search dialog scanning the clippings' texts: the close stops the
    // scan, the dialog goes without a word, then the window and the engine.
    ShellTestEnv env(ShellTestEnv::ProgramFolder::Real);
    sampledata::Options o;
    o.regulations = 10;
    o.withoutLibraries();
    o.newsClippings = 200;
    ASSERT_NO_FATAL_FAILURE(BuildSample(env, o));
    libraries::registerFeatures();

    common::MessageCapture messages;
    std::unique_ptr<FrmMain> w = StartApplication(env.startupEnvironment());
    ASSERT_TRUE(w);
    bool lost = false;
    EndWatch run(*w, Landing::InASearch);
    EXPECT_EQ(RunProgram(*w, 1017, lost), 0); // Kliping Berita
    EXPECT_FALSE(lost) << "the close ended the program";
    EXPECT_TRUE(run.closeSent);
    EXPECT_EQ(run.scanYields, 3) << "the scan stopped at the yield that brought the close";
    EXPECT_LT(run.searchPercent, 100);
    run.expectAnEndThatLeftNothing();
    EXPECT_EQ(md().codeEngine, nullptr);
    EXPECT_EQ(messages.count(), 0) << "nothing was asked on the way out";
}

namespace {

// Work of a feature window that walks its tables after the window is up, and whose close therefore
// waits behind it.
struct WindowWork
{
    const char* name;
    int command; // the main window's command that opens the window
    // Starts the work (a command, a search); runs as an event of its own.
    std::function<void(docview::CatalogueWindow&)> start;
    bool inADialog = false; // the work is a modal search dialog's scan
};

void Search(libraries::LibrarySearchDialog& dialog)
{
    // A keyword that every text holds, and "Cari".
    dialog.keywordBox()->setCurrentText(QStringLiteral("a"));
    dialog.searchButton()->click();
}

const WindowWork kWindowWorks[] = {
    {"ELearningSearch", 1054,
     [](docview::CatalogueWindow& w) {
         auto& learning = dynamic_cast<libraries::FrmTaxLearning&>(w);
         learning.keywordBox()->setCurrentText(QStringLiteral("a"));
         learning.searchButton()->click();
     }},
    {"KursKmkReload", 1013, [](docview::CatalogueWindow& w) { w.executeCommand(docview::cmd::Reload); }},
    {"KursBiReload", 1016, [](docview::CatalogueWindow& w) { w.executeCommand(docview::cmd::Reload); }},
    {"KursBiByCurrency", 1016, [](docview::CatalogueWindow& w) { w.executeCommand(1635); }},
    {"CourtReload", 1018, [](docview::CatalogueWindow& w) { w.executeCommand(docview::cmd::Reload); }},
    {"CourtSearch", 1018, [](docview::CatalogueWindow& w) { w.executeCommand(docview::cmd::Search); }, true},
    {"NewsSearch", 1017, [](docview::CatalogueWindow& w) { w.executeCommand(docview::cmd::Search); }, true},
};

void PrintTo(const WindowWork& work, std::ostream* out)
{
    *out << work.name;
}

enum class CloseOrder
{
    MainFirst,  // the hidden main window's close, then the feature window's
    WindowFirst // the feature window's close, then the main window's
};

// Runs the work once the feature window is up and, at the third yield of its walk, sends the two
// closes as a window manager does: each an event of its own, both reaching the program while the
// work still runs. Notes what the end did.
class BehindWorkWatch : public RunWatch
{
public:
    BehindWorkWatch(FrmMain& main, const WindowWork& work, CloseOrder order)
        : RunWatch(main), m_work(work), m_order(order)
    {}

    bool workStarted = false;
    bool closesSent = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (!feature && m_main.dispatcher().isBusy())
            if (auto* window = qobject_cast<docview::CatalogueWindow*>(watched))
                feature = window;
        if (feature && watched == feature.data() && type == QEvent::Paint && feature->isVisible() &&
            !m_main.isVisible() && !workStarted) {
            workStarted = true;
            QMetaObject::invokeMethod(
                feature,
                [this] {
                    if (auto* window = qobject_cast<docview::CatalogueWindow*>(feature.data()))
                        m_work.start(*window);
                },
                Qt::QueuedConnection);
        }
        if (type == QEvent::Show && m_work.inADialog)
            if (auto* dialog = qobject_cast<libraries::LibrarySearchDialog*>(watched))
                QMetaObject::invokeMethod(
                    dialog, [dialog] { Search(*dialog); }, Qt::QueuedConnection);
        return RunWatch::eventFilter(watched, event);
    }
    void onYield() override
    {
        if (!workStarted || closesSent || !feature || !common::WorkRunning())
            return;
        if (m_work.inADialog) {
            auto* dialog = qobject_cast<libraries::LibrarySearchDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->searching())
                return;
        }
        if (++m_yields < 3)
            return;
        closesSent = true;
        const auto closeMain = [main = &m_main] { main->close(); };
        const auto closeWindow = [window = feature] {
            if (window)
                window->close();
        };
        if (m_order == CloseOrder::MainFirst) {
            QMetaObject::invokeMethod(&m_main, closeMain, Qt::QueuedConnection);
            QMetaObject::invokeMethod(feature, closeWindow, Qt::QueuedConnection);
        } else {
            QMetaObject::invokeMethod(feature, closeWindow, Qt::QueuedConnection);
            QMetaObject::invokeMethod(&m_main, closeMain, Qt::QueuedConnection);
        }
    }

private:
    const WindowWork& m_work;
    CloseOrder m_order;
    int m_yields = 0;
};

class ProgramEndBehindWork : public testing::TestWithParam<std::tuple<WindowWork, CloseOrder, bool>>
{
};

} // namespace

TEST_P(ProgramEndBehindWork, TheEngineEndsAfterEveryWindowsClosePathWhicheverCloseCameFirst)
{
    // A feature window closed while its work walks its tables hides at once and runs its close path
    // (its tables closed, memory optimisation switched off again) once the work has unwound: the
    // engine ends only after that, whether the main window's close came before the window's or after.
    const auto& [work, order, optimised] = GetParam();
    ShellTestEnv env(ShellTestEnv::ProgramFolder::Real);
    sampledata::Options o;
    o.regulations = 60;
    o.withoutLibraries();
    o.courtDecisions = 60;
    o.learningDocuments = 60;
    o.newsClippings = 60;
    o.kmkDecrees = 60;
    o.biYears = 1;
    ASSERT_NO_FATAL_FAILURE(BuildSample(env, o));
    if (optimised) {
        common::DbSourceRecord r;
        r.path = env.database;
        r.optimizeMemory = true;
        r.optimizeType = 1;
        common::EngineHandle engine = common::code4initVB();
        const common::ErrorInfo e = common::WriteDbSource(engine, env.settings, r, env.keys);
        common::code4initUndo(engine);
        ASSERT_FALSE(e.failed()) << s(e.text);
    }
    regulations::registerFeatures();
    rates::registerFeatures();
    libraries::registerFeatures();

    common::MessageCapture messages;
    std::unique_ptr<FrmMain> w = StartApplication(env.startupEnvironment());
    ASSERT_TRUE(w);
    ASSERT_EQ(md().optimizeMemory, optimised);
    bool lost = false;
    {
        BehindWorkWatch run(*w, work, order);
        EXPECT_EQ(RunProgram(*w, work.command, lost), 0);
        EXPECT_FALSE(lost) << "the closes ended the program";
        ASSERT_TRUE(run.closesSent) << "the work ran no walk to close from";
        run.expectAnEndThatLeftNothing();
    }
    EXPECT_EQ(md().codeEngine, nullptr);
    EXPECT_TRUE(ShellTestEnv::shownWindows().isEmpty()) << s(ShellTestEnv::shownWindows().join(u','));
    EXPECT_EQ(messages.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(WorksAndOrders, ProgramEndBehindWork,
                         testing::Combine(testing::ValuesIn(kWindowWorks),
                                          testing::Values(CloseOrder::MainFirst, CloseOrder::WindowFirst),
                                          testing::Bool()),
                         [](const testing::TestParamInfo<ProgramEndBehindWork::ParamType>& param) {
                             return std::string(std::get<0>(param.param).name) +
                                    (std::get<1>(param.param) == CloseOrder::MainFirst ? "_MainFirst"
                                                                                       : "_WindowFirst") +
                                    (std::get<2>(param.param) ? "_Optimised" : "");
                         });

namespace {

// A sample database with regulations and treaties only, the features registered, and the program
// started on it.
struct SmallProgram
{
    ShellTestEnv env{ShellTestEnv::ProgramFolder::Real};
    common::MessageCapture messages;
    std::unique_ptr<FrmMain> main;

    SmallProgram()
    {
        sampledata::Options o;
        o.regulations = 60;
        o.withoutLibraries();
        o.treaties = 20;
        BuildSample(env, o);
        regulations::registerFeatures();
        treaties::registerFeatures();
        main = StartApplication(env.startupEnvironment());
    }
    // The program's run, `act` once the loop runs; the end it came to.
    struct End
    {
        int code = -1;
        bool lost = false;
        bool closed = false;
    };
    End run(const std::function<void()>& act)
    {
        End end;
        QObject::connect(main.get(), &FrmMain::closed, [&end] { end.closed = true; });
        end.code = ShellTestEnv::runProgram(*main, act, end.lost);
        return end;
    }
};

// The "Arsip" menu's item "Keluar".
QAction* ExitItem(FrmMain& main)
{
    for (QAction* a : main.commandBars().ribbon()->systemMenu()->actions())
        if (a->text().remove(u'&') == QLatin1String("Keluar"))
            return a;
    return nullptr;
}

// Opens the "Arsip" menu as a click on its button does (the menu runs its own loop) and clicks
// "Keluar" in it: the menu hides, then the item runs.
void ClickExitInTheArchiveMenu(FrmMain& main)
{
    QAction* exit = ExitItem(main);
    ASSERT_TRUE(exit);
    QMenu* menu = main.commandBars().ribbon()->systemMenu();
    QTimer::singleShot(0, menu, [menu, exit] {
        menu->hide();
        exit->trigger();
    });
    main.commandBars().ribbon()->systemButton()->showMenu();
}

} // namespace

TEST(ProgramEnd, KeluarEndsTheProgramFromWhereverItIsClicked)
{
    // The "Arsip" menu opened while an opener lists under the loading panel, and left open over the
    // feature window that took the main window's place: "Keluar" ends the program from both, as
    // the main window's close does.
    for (const bool windowUp : {false, true}) {
        SCOPED_TRACE(windowUp ? "over the feature window" : "while the opener loads");
        SmallProgram p;
        ASSERT_TRUE(p.main);
        FrmMain& w = *p.main;
        const int interval = common::SetYieldInterval(0);
        bool clicked = false;
        const auto hook = common::SetYieldHook([&] {
            if (!windowUp && !clicked && w.dispatcher().isBusy() && md().mainTable) {
                clicked = true;
                ClickExitInTheArchiveMenu(w);
            }
        });
        QPointer<QWidget> feature;
        const SmallProgram::End end = p.run([&] {
            w.dispatcher().executeCommand(1003); // Peraturan Lainnya
            feature = qobject_cast<QWidget*>(w.dispatcher().openFeatureWindow());
            if (windowUp && feature && !w.isVisible()) {
                clicked = true;
                ClickExitInTheArchiveMenu(w);
            }
        });
        common::SetYieldHook(hook);
        common::SetYieldInterval(interval);
        EXPECT_TRUE(clicked);
        EXPECT_FALSE(end.lost) << "\"Keluar\" did not end the program";
        EXPECT_EQ(end.code, 0);
        EXPECT_TRUE(end.closed);
        EXPECT_TRUE(feature.isNull());
        EXPECT_EQ(md().codeEngine, nullptr);
        EXPECT_TRUE(ShellTestEnv::shownWindows().isEmpty()) << s(ShellTestEnv::shownWindows().join(u','));
    }
}

TEST(ProgramEnd, APopUpOfTheHomePageClosesWithTheProgram)
{
    // A home page's pop-up is open (the click's action waits in its loop) when the main window is
    // closed: the pop-up goes first, so that the action can return and the program end.
    SmallProgram p;
    ASSERT_TRUE(p.main);
    FrmMain& w = *p.main;
    bool popupSeen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!popupSeen && QApplication::activePopupWidget()) {
            popupSeen = true;
            w.close();
        }
    });
    watch.start(10);
    const SmallProgram::End end = p.run([&w] { w.dispatcher().homePageClick(QStringLiteral("daka")); });
    EXPECT_TRUE(popupSeen);
    EXPECT_FALSE(end.lost) << "the pop-up held the program's end up";
    EXPECT_EQ(end.code, 0);
    EXPECT_TRUE(end.closed);
    EXPECT_FALSE(w.dispatcher().isBusy());
    EXPECT_EQ(p.messages.count(), 0);
    EXPECT_TRUE(ShellTestEnv::shownWindows().isEmpty()) << s(ShellTestEnv::shownWindows().join(u','));
}
