// The opener pattern against a stand-in main window, and the registry's fallback message.
#include "common/messages.h"
#include "common/state.h"
#include "shell/features.h"
#include "shell/host.h"
#include "support/standinhost.h"

#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace shell;

namespace {

// Probe steers the callbacks of spec: prepareOk is what prepareTables returns, loadFails makes
// loadWindow build a window but raise md().formLoadFailed, and loadReturnsNull makes it return no
// window at all. log points at the host's log, so callback entries interleave with the host's own
// entries in one sequence.
struct Probe
{
    bool prepareOk = true;
    bool loadFails = false;
    bool loadReturnsNull = false;
    QStringList* log = nullptr;
    // A QPointer turns null once the widget is deleted, which lets the test tell that a failed
    // window was destroyed rather than kept.
    QPointer<QWidget> loaded;
};

// Every lambda captures the Probe by reference, so the Probe must outlive each call to
// OpenFeatureWindow made with the returned spec.
FeatureWindowSpec spec(OpenerFrame frame, Probe& p)
{
    FeatureWindowSpec s;
    s.frame = frame;
    s.prepareTables = [&p](MainWindowHost& host) {
        *p.log << QStringLiteral("tables");
        host.setLoadingProgress(100);
        return p.prepareOk;
    };
    s.loadWindow = [&p](MainWindowHost& host) -> std::unique_ptr<QWidget> {
        *p.log << QStringLiteral("load panel=%1").arg(host.isLoadingPanelVisible());
        if (p.loadReturnsNull)
            return nullptr;
        auto w = std::make_unique<QWidget>();
        p.loaded = w.get();
        // The flag is raised while a widget is still returned, so the opener has to read
        // md().formLoadFailed itself, discard the window and clear the flag (checked at 99).
        if (p.loadFails)
            common::md().formLoadFailed = true;
        return w;
    };
    s.undoTables = [&p] { *p.log << QStringLiteral("undo"); };
    s.beforeShow = [&p](QWidget*) { *p.log << QStringLiteral("rows"); };
    return s;
}

class OpenerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clears the shared mod definition so that flags such as formLoadFailed from an earlier
        // test cannot leak into this one.
        common::resetModDefinition();
        // Must run before any spec callback, since each callback writes through this pointer.
        probe.log = &host.log;
    }
    void TearDown() override
    {
        // Deleting through a null QPointer's data() is a no-op, so this is harmless when no window
        // was shown.
        delete host.shown.data();
        common::resetModDefinition();
    }
    testsupport::StandInHost host;
    Probe probe;
};

} // namespace

TEST_F(OpenerTest, FramesInTheirOrder)
{
    struct Case
    {
        OpenerFrame frame;
        bool prepareOk, loadFails, loadReturnsNull;
        const char* log;
        bool shown;
    } cases[] = {
        {OpenerFrame::Plain, true, false, false, "panel|focus|load panel=1|rows|show", true},
        {OpenerFrame::Plain, true, true, false, "panel|focus|load panel=1|hide panel", false},
        {OpenerFrame::Plain, true, false, true, "panel|focus|load panel=1|hide panel", false},
        {OpenerFrame::WithTables, true, false, false, "panel|focus|tables|load panel=1|rows|show", true},
        {OpenerFrame::WithTables, true, true, false, "panel|focus|tables|load panel=1|undo|hide panel",
         false},
        {OpenerFrame::WithTables, false, false, false, "panel|focus|tables|hide panel", false},
        // e-learning: no panel, no focus move, the percent bar untouched.
        {OpenerFrame::WithoutPanel, true, false, false, "load panel=0|rows|show", true},
        {OpenerFrame::WithoutPanel, true, true, false, "load panel=0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        host.log.clear();
        host.shown = nullptr;
        // 37 is only a marker; a failed WithoutPanel opener must leave it unchanged (checked at
        // 109).
        host.progress = 37;
        probe.prepareOk = c.prepareOk;
        probe.loadFails = c.loadFails;
        probe.loadReturnsNull = c.loadReturnsNull;
        OpenFeatureWindow(host, spec(c.frame, probe));
        // For example, WithTables with a failing load must log "panel|focus|tables|load
        // panel=1|undo|hide panel": undo comes before the panel is hidden, and neither "rows" nor
        // "show" appears.
        EXPECT_EQ(host.log.join(u'|').toStdString(), c.log);
        EXPECT_FALSE(common::md().formLoadFailed) << "the next opener starts clean";
        EXPECT_FALSE(host.panelVisible);
        if (c.shown) {
            ASSERT_TRUE(host.shown);
            // The window is deleted here so the next case starts with no window shown.
            EXPECT_TRUE(host.shown->testAttribute(Qt::WA_DeleteOnClose));
            delete host.shown.data();
        } else {
            EXPECT_FALSE(probe.loaded) << "a failed window is unloaded";
        }
        if (c.frame == OpenerFrame::WithoutPanel && !c.shown) {
            EXPECT_EQ(host.progress, 37);
        }
    }
}

// The registry is a process-wide singleton, so the opener registered here is removed again before
// the test ends.
TEST(FeatureRegistry, RegisteredOpenersRunAndOthersAreNotAvailable)
{
    common::resetModDefinition();
    // Gives the fallback message a known title, checked at 133.
    common::md().productTitle = QStringLiteral("Vestara 6.0");
    testsupport::StandInHost host;
    FeatureRegistry& registry = FeatureRegistry::instance();
    int runs = 0;
    registry.registerOpener(QStringLiteral("OpenTestFeature"), [&runs](MainWindowHost&) { ++runs; });
    ASSERT_NE(registry.opener(QStringLiteral("OpenTestFeature")), nullptr);
    (*registry.opener(QStringLiteral("OpenTestFeature")))(host);
    EXPECT_EQ(runs, 1);
    registry.unregister(QStringLiteral("OpenTestFeature"));
    EXPECT_EQ(registry.opener(QStringLiteral("OpenTestFeature")), nullptr);
    EXPECT_EQ(registry.dialog(QStringLiteral("frmNoSuchDialog")), nullptr);

    common::MessageCapture capture;
    ShowNotAvailable(host.mainWindow());
    ASSERT_EQ(capture.count(), 1);
    EXPECT_EQ(capture.last().text.toStdString(), "Fitur ini belum tersedia pada versi ini.");
    EXPECT_EQ(capture.last().title.toStdString(), "Vestara 6.0");
    EXPECT_EQ(capture.last().icon, common::MessageIcon::Information);
    // Reset again so the product title does not leak into later tests.
    common::resetModDefinition();
}
