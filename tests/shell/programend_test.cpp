// The program's end: the main window closed while a feature window loads, as it shows, or once it
// is up, with the real main window and the real openers over a sample database, run to the end
// the way `main` runs the program (RunUntilMainWindowCloses: the event loop, then the application's
// quit, which closes every window still open). Every close of the main window ends the program;
// the main window's close path closes every other window through its own close path, tables
// included, before the engine ends, so the quit finds nothing left to close and nothing reads the
// ended engine (the sanitizer build reports a use after free where something does).
#include "common/messages.h"
#include "common/state.h"
#include "common/yield.h"
#include "docview/cataloguewindow.h"
#include "docview/commandids.h"
#include "libraries/frmsearchberita.h"
#include "libraries/register.h"
#include "regulations/register.h"
#include "sampledb/sampledata.h"
#include "shell/frmmain.h"
#include "shell/startup.h"
#include "shelltestenv.h"
#include "testsupport.h"
#include "treaties/register.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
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

// Watches every event of the run: sends the main window's close where the landing says, and notes
// what the feature window and the quit did.
class EndWatch : public QObject
{
public:
    EndWatch(FrmMain& main, Landing landing) : m_main(main), m_landing(landing)
    {
        QCoreApplication::instance()->installEventFilter(this);
        m_interval = common::SetYieldInterval(0); // every yield runs the events
        m_hook = common::SetYieldHook([this] {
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
        });
        connect(&main, &FrmMain::closed, this, [this] {
            ++closedCount;
            shownAtEnd = ShellTestEnv::shownWindows();
            m_ended = true;
        });
    }
    ~EndWatch() override
    {
        common::SetYieldHook(m_hook);
        common::SetYieldInterval(m_interval);
        QCoreApplication::instance()->removeEventFilter(this);
    }

    QPointer<QWidget> feature;
    bool featureShown = false;
    bool featurePainted = false;
    bool closeSent = false;
    bool closeInOpener = false; // the close came while the opener still ran
    bool paintedBeforeClose = false;
    int closedCount = 0;
    QStringList shownAtEnd; // visible windows as the main window said it had closed
    int closesAfterEnd = 0; // windows the quit still found to close
    int scanYields = 0;     // InASearch: yields of the search dialog's scan
    int searchPercent = 0;  // ... and how far its bar came

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Close && watched->isWidgetType()) {
            if (m_ended)
                ++closesAfterEnd;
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
        return QObject::eventFilter(watched, event);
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

    FrmMain& m_main;
    Landing m_landing;
    bool m_ended = false;
    bool m_searchAsked = false;
    int m_interval = 0;
    std::function<void()> m_hook;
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

// The program's run as `main` runs it, `command` clicked once the loop runs. A close that is lost
// leaves the program running: `lost` says so rather than the test waiting for ever.
int RunProgram(FrmMain& w, int command, bool& lost)
{
    QTimer::singleShot(0, &w, [&w, command] { w.dispatcher().executeCommand(command); });
    QTimer lostClose;
    lostClose.setSingleShot(true);
    QObject::connect(&lostClose, &QTimer::timeout, [&lost] {
        lost = true;
        QCoreApplication::exit(1);
    });
    lostClose.start(2 * testsupport::kEventWaitMs);
    const int code = RunUntilMainWindowCloses(w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return code;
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
    {
        const common::ErrorInfo e = sampledata::BuildSampleDatabase(env.settings, env.database, o);
        ASSERT_FALSE(e.failed()) << s(e.text);
    }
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
        EXPECT_EQ(run.closedCount, 1);
        EXPECT_TRUE(run.shownAtEnd.isEmpty())
            << "still open as the program ended: " << s(run.shownAtEnd.join(u','));
        EXPECT_EQ(run.closesAfterEnd, 0) << "the quit found windows to close";
        EXPECT_TRUE(run.feature.isNull()) << "the feature window is gone";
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
    {
        const common::ErrorInfo e = sampledata::BuildSampleDatabase(env.settings, env.database, o);
        ASSERT_FALSE(e.failed()) << s(e.text);
    }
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
    EXPECT_EQ(run.closedCount, 1);
    EXPECT_TRUE(run.shownAtEnd.isEmpty())
        << "still open as the program ended: " << s(run.shownAtEnd.join(u','));
    EXPECT_EQ(run.closesAfterEnd, 0) << "the quit found windows to close";
    EXPECT_TRUE(run.feature.isNull());
    EXPECT_EQ(md().codeEngine, nullptr);
    EXPECT_EQ(messages.count(), 0) << "nothing was asked on the way out";
}
