// The close of every catalogue window whose own work walks the tables after it has shown (a reload,
// a switch of view, a search run from the window): a close box clicked from inside one of the
// walk's yields is never refused. The window goes at once, the walk ends at that yield, and the
// close path runs once the walk has unwound: the lists empty, every table closed, the main window
// back, nothing published or said afterwards.
#include "common/files.h"
#include "common/messages.h"
#include "common/state.h"
#include "common/tablecalls.h"
#include "common/yield.h"
#include "docview/cataloguewindow.h"
#include "docview/commandids.h"
#include "libraries/frmtaxlearning.h"
#include "libraries/register.h"
#include "rates/register.h"
#include "sampledb/sampledata.h"
#include "shell/dispatch.h"
#include "shell/features.h"
#include "support/standinhost.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace common;
namespace cmd = docview::cmd;

namespace {

class CatalogueClose : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        ASSERT_TRUE(s_dir->isValid());
        s_settings = WithTrailingSeparator(s_dir->filePath(QStringLiteral("Vestara 6.0")));
        s_database = WithTrailingSeparator(s_settings + QStringLiteral("Table"));
        QDir().mkpath(s_database);
        sampledata::Options o;
        o.regulations = 20;
        o.withoutLibraries();
        o.courtDecisions = 60;
        o.learningDocuments = 60;
        o.kmkDecrees = 60;
        o.biYears = 1;
        const ErrorInfo e = sampledata::BuildSampleDatabase(s_settings, s_database, o);
        ASSERT_FALSE(e.failed()) << qPrintable(e.text);
        rates::registerFeatures();
        libraries::registerFeatures();
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override
    {
        resetModDefinition();
        ModDefinition& s = md();
        s.codeEngine = code4initVB();
        s.settingsFolder = s_settings;
        s.databaseFolder = s_database;
        s.productTitle = QStringLiteral("Vestara 6.0");
        s.userName = QStringLiteral("User");
        m_interval = SetYieldInterval(0); // every yield runs the events
    }
    void TearDown() override
    {
        SetYieldInterval(m_interval);
        if (window)
            window->close();
        QApplication::processEvents();
        code4initUndo(md().codeEngine);
        resetModDefinition();
    }
    docview::CatalogueWindow* open(const char* opener)
    {
        (*shell::FeatureRegistry::instance().opener(QLatin1String(opener)))(host);
        window = qobject_cast<docview::CatalogueWindow*>(host.shown.data());
        return window;
    }

    static QTemporaryDir* s_dir;
    static QString s_settings;
    static QString s_database;
    testsupport::StandInHost host;
    QPointer<docview::CatalogueWindow> window;
    int m_interval = 15;
};
QTemporaryDir* CatalogueClose::s_dir = nullptr;
QString CatalogueClose::s_settings;
QString CatalogueClose::s_database;

// Restores the previous yield hook when it goes.
struct YieldHook
{
    explicit YieldHook(std::function<void()> hook) : previous(SetYieldHook(std::move(hook))) {}
    ~YieldHook() { SetYieldHook(previous); }
    std::function<void()> previous;
};

} // namespace

TEST_F(CatalogueClose, AWindowClosedDuringItsFillStopsTheFillClosesAndLeavesTheCloseState)
{
    const struct
    {
        const char* name;
        const char* opener;
        std::function<void(docview::CatalogueWindow*)> work;
    } cases[] = {
        {"Kurs KMK reload", shell::names::OpenKursKMK, [](auto* w) { w->executeCommand(cmd::Reload); }},
        {"Kurs BI reload", shell::names::OpenKursBI, [](auto* w) { w->executeCommand(cmd::Reload); }},
        {"Kurs BI by currency", shell::names::OpenKursBI, [](auto* w) { w->executeCommand(1635); }},
        {"tax court reload", shell::names::OpenTaxCourt, [](auto* w) { w->executeCommand(cmd::Reload); }},
        {"e-learning search", shell::names::OpenELearning,
         [](auto* w) { qobject_cast<libraries::FrmTaxLearning*>(w)->runSearch(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // How long the work walks when nothing closes the window.
        int walkYields = 0;
        {
            docview::CatalogueWindow* w = open(c.opener);
            ASSERT_NE(w, nullptr);
            const YieldHook counting([&walkYields] { ++walkYields; });
            c.work(w);
            w->close();
            QApplication::processEvents();
        }
        ASSERT_GE(walkYields, 6);

        host.closedCount = 0;
        docview::CatalogueWindow* w = open(c.opener);
        ASSERT_NE(w, nullptr);
        MessageCapture messages;
        const int closeAt = walkYields / 2;
        int yields = 0;
        bool busyWhileWalking = true;
        bool hiddenAtClose = false;
        bool tablesOpenAtClose = false;
        int closedAtClose = -1;
        {
            const YieldHook closing([&] {
                busyWhileWalking = busyWhileWalking && w->busy();
                if (++yields != closeAt)
                    return;
                w->close();
                hiddenAtClose = !w->isVisible();
                tablesOpenAtClose = md().mainTable && !md().codeEngine->tables().empty();
                closedAtClose = host.closedCount;
            });
            c.work(w);
        }
        EXPECT_TRUE(hiddenAtClose) << "the close is not refused";
        EXPECT_TRUE(tablesOpenAtClose) << "the walk's tables stay open while it unwinds";
        EXPECT_EQ(closedAtClose, 0) << "the close path waits for the walk";
        EXPECT_EQ(yields, closeAt) << "the walk stopped at the yield that closed the window";
        EXPECT_TRUE(busyWhileWalking) << "the walk runs under the frame's FillHold";
        EXPECT_EQ(host.closedCount, 1);
        EXPECT_EQ(md().recordCount, 0);
        EXPECT_TRUE(md().recordList.empty());
        EXPECT_EQ(md().mainTable, nullptr);
        EXPECT_EQ(md().mainRelation, nullptr);
        EXPECT_TRUE(md().codeEngine->tables().empty());
        EXPECT_EQ(messages.count(), 0);
        // Deleted as the event loop takes it (the test's commands run outside any event).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull()) << "deleted once closed";
    }
}
