// The main window closed while a feature window loads: a click on an opener, then the close box
// (or Alt+F4) from inside one of the opener's yields, with the real main window and the real
// openers over a sample database. The close is never refused: the window goes at once, the load
// stops at that yield, no feature window is shown, and the table engine ends only once nothing
// walks its tables any more.
#include "common/messages.h"
#include "common/state.h"
#include "common/yield.h"
#include "libraries/register.h"
#include "rates/register.h"
#include "regulations/register.h"
#include "sampledb/sampledata.h"
#include "shell/frmmain.h"
#include "shell/loadingpanel.h"
#include "shell/startup.h"
#include "shelltestenv.h"
#include "treaties/register.h"

#include <QApplication>
#include <QSignalSpy>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace shell;
using common::md;

namespace {

// Restores the previous yield hook when it goes.
struct YieldHook
{
    explicit YieldHook(std::function<void()> hook) : previous(common::SetYieldHook(std::move(hook))) {}
    ~YieldHook() { common::SetYieldHook(previous); }
    std::function<void()> previous;
};

} // namespace

TEST(CloseWhileLoading, TheMainWindowClosedDuringAnOpenersLoadEndsTheProgramCleanly)
{
    // The openers by their ribbon command: those that build the list themselves (regulations of a
    // family and of all families, treaties, news) and those whose window fills in its own load.
    const struct
    {
        const char* feature;
        int command;
    } openers[] = {
        {"Peraturan Pajak", 1001}, {"Peraturan Bea Cukai", 1002},
        {"Semua Peraturan", 1004}, {"P3B", 1005},
        {"Kurs KMK", 1013},        {"Kurs BI", 1016},
        {"Kliping", 1017},         {"Putusan", 1018},
        {"Artikel", 1055},         {"Dokumen lain", 1007},
        {"Update history", 1072},
    };
    ShellTestEnv env(ShellTestEnv::ProgramFolder::Real);
    sampledata::Options o;
    o.regulations = 60;
    o.courtDecisions = 60;
    o.articles = 60;
    o.newsClippings = 60;
    o.learningDocuments = 20;
    o.kmkDecrees = 60;
    o.biYears = 1;
    o.treaties = 20;
    {
        const common::ErrorInfo e = sampledata::BuildSampleDatabase(env.settings, env.database, o);
        ASSERT_FALSE(e.failed()) << s(e.text);
    }
    regulations::registerFeatures();
    treaties::registerFeatures();
    rates::registerFeatures();
    libraries::registerFeatures();
    const int interval = common::SetYieldInterval(0); // every yield runs the events

    for (const auto& opener : openers) {
        SCOPED_TRACE(opener.feature);
        common::MessageCapture messages;
        std::unique_ptr<FrmMain> w = StartApplication(env.startupEnvironment());
        ASSERT_TRUE(w);

        // How often the opener yields when nothing closes the main window.
        int loadYields = 0;
        {
            const YieldHook counting([&loadYields] { ++loadYields; });
            w->dispatcher().executeCommand(opener.command);
        }
        auto* feature = qobject_cast<QWidget*>(w->dispatcher().openFeatureWindow());
        ASSERT_NE(feature, nullptr) << "the opener shows its window";
        feature->close();
        QApplication::processEvents();
        ASSERT_TRUE(w->isVisible());
        ASSERT_GE(loadYields, 1);

        // Again, the close coming from inside the load's middle yield.
        const int closeAt = (loadYields + 1) / 2;
        QSignalSpy closed(w.get(), &FrmMain::closed);
        int yields = 0;
        bool hiddenAtClose = false;
        bool engineAtClose = false;
        {
            const YieldHook closing([&] {
                if (++yields != closeAt)
                    return;
                w->close();
                hiddenAtClose = !w->isVisible();
                engineAtClose = md().codeEngine != nullptr;
            });
            w->dispatcher().executeCommand(opener.command);
        }
        EXPECT_TRUE(hiddenAtClose) << "the close is not refused";
        EXPECT_TRUE(engineAtClose) << "the engine outlives the walk";
        EXPECT_EQ(yields, closeAt) << "the load stopped at the yield that closed the window (of "
                                   << loadYields << ")";
        EXPECT_EQ(md().codeEngine, nullptr) << "the engine ended once the load had unwound";
        EXPECT_EQ(closed.count(), 1);
        EXPECT_EQ(w->dispatcher().openFeatureWindow(), nullptr);
        EXPECT_FALSE(w->loadingPanel()->isVisible());
        EXPECT_FALSE(md().formLoadFailed);
        QApplication::processEvents();
        EXPECT_TRUE(ShellTestEnv::shownWindows().isEmpty()) << s(ShellTestEnv::shownWindows().join(u','));
        EXPECT_EQ(messages.count(), 0);
    }
    common::SetYieldInterval(interval);
}
