// One feature window at a time. While a feature window is open it owns the program-wide tables,
// relation, record list and search state, and the main window is hidden under it: nothing the
// main window still receives then opens a second window or a dialog. That is the late second
// click of a double-click, which the web page reports after the first opener has returned, a
// click on the page's picture, a ribbon command or a key. The same holds while a modal dialog of
// the main window is open. Once the window has closed, the main window opens things again.
#include "common/messages.h"
#include "common/state.h"
#include "shell/choices.h"
#include "shell/features.h"
#include "shell/frmmain.h"
#include "shell/homepictureview.h"
#include "shell/startup.h"
#include "shelltestenv.h"
#include "testsupport.h"
#include "web/homepageview.h"

#include <QCloseEvent>
#include <QDialog>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace shell;
using common::md;

namespace {

// A feature window as the real ones behave: its close path drops the record list it was given
// and gives the main window back.
class StandInFeatureWindow : public QWidget
{
public:
    explicit StandInFeatureWindow(MainWindowHost& host) : QWidget(host.mainWindow(), Qt::Window), m_host(host)
    {}

protected:
    void closeEvent(QCloseEvent* event) override
    {
        md().recordList.clear();
        md().recordCount = 0;
        m_host.featureWindowClosed();
        QWidget::closeEvent(event);
    }

private:
    MainWindowHost& m_host;
};

// Regulations open their tables and build their list before the window loads; Kurs BI's window
// does that in its own load.
struct Feature
{
    const char* opener;
    const char* element;
    int command;
    OpenerFrame frame;
};
const Feature kFeatures[] = {
    {names::OpenRegulations, "ppajak", 1001, OpenerFrame::WithTables},
    {names::OpenKursBI, "kbi", 1016, OpenerFrame::Plain},
};

// Stand-in openers for both features, run through the real opener frame; each window they show
// is counted and gets a record list of its own.
class Features
{
public:
    Features()
    {
        for (const Feature& f : kFeatures) {
            FeatureWindowSpec spec;
            spec.frame = f.frame;
            spec.prepareTables = [this](MainWindowHost&) {
                fillList();
                return true;
            };
            spec.loadWindow = [this, frame = f.frame](MainWindowHost& host) -> std::unique_ptr<QWidget> {
                if (frame != OpenerFrame::WithTables)
                    fillList();
                auto window = std::make_unique<StandInFeatureWindow>(host);
                windows << window.get();
                return window;
            };
            FeatureRegistry::instance().registerOpener(QLatin1String(f.opener),
                                                       MakeFeatureOpener(std::move(spec)));
        }
        FeatureRegistry::instance().registerDialog(
            QLatin1String(names::StandardCalculator), [](QWidget* owner) {
                auto dialog = std::make_unique<QDialog>(owner);
                dialog->setObjectName(QLatin1String(names::StandardCalculator));
                return dialog;
            });
    }
    ~Features()
    {
        for (const Feature& f : kFeatures)
            FeatureRegistry::instance().unregister(QLatin1String(f.opener));
        FeatureRegistry::instance().unregister(QLatin1String(names::StandardCalculator));
    }

    int opened() const { return int(windows.size()); }
    int visible() const
    {
        int n = 0;
        for (const QPointer<QWidget>& w : windows)
            n += w && w->isVisible();
        return n;
    }
    QWidget* last() const { return windows.isEmpty() ? nullptr : windows.last().data(); }

    QList<QPointer<QWidget>> windows;
    int lists = 0;

private:
    void fillList()
    {
        ++lists;
        md().recordList.assign(3, lists);
        md().recordCount = 3;
    }
};

// Everything that could still reach the main window's dispatch: the home page's clicks (each
// feature's, a dialog's) and the same places on its picture, the ribbon's commands and Ctrl+N.
void tryToOpenMore(FrmMain& w)
{
    for (const Feature& f : kFeatures) {
        EXPECT_FALSE(w.dispatcher().homePageClick(QLatin1String(f.element)))
            << "the click stays the program's, not the browser's";
        emit w.homePicture()->elementClicked(QLatin1String(f.element));
        w.commandBars().execute(f.command);
    }
    for (const char* id : {"about", "kalkstandar"}) {
        w.dispatcher().homePageClick(QLatin1String(id));
        emit w.homePicture()->elementClicked(QLatin1String(id));
    }
    for (int command : {1028, 1034, 1073})
        w.commandBars().execute(command);
}

} // namespace

TEST(OneFeatureWindow, NothingOpensWhileAFeatureWindowIsOpen)
{
    ShellTestEnv env;
    env.makeSettingsTables(env.defaultRecord());
    ChoiceCapture choices;
    common::MessageCapture capture;
    Features features;
    std::unique_ptr<FrmMain> w = StartApplication(env.startupEnvironment());
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->isVisible());

    struct Case
    {
        const char* name;
        std::function<void(const Feature&)> open;
    } cases[] = {
        {"home page", [&](const Feature& f) { w->dispatcher().homePageClick(QLatin1String(f.element)); }},
        {"picture",
         [&](const Feature& f) { emit w->homePicture()->elementClicked(QLatin1String(f.element)); }},
        {"ribbon", [&](const Feature& f) { w->commandBars().execute(f.command); }},
    };
    for (const Feature& f : kFeatures) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(f.element) + " by " + c.name);
            const int before = features.opened();
            c.open(f);
            ASSERT_EQ(features.opened(), before + 1);
            QWidget* window = features.last();
            ASSERT_TRUE(window && window->isVisible());
            EXPECT_TRUE(w->isHidden());
            const std::vector<std::int32_t> list = md().recordList;

            tryToOpenMore(*w);
            EXPECT_EQ(features.opened(), before + 1);
            EXPECT_EQ(features.visible(), 1);
            EXPECT_EQ(md().recordList, list) << "the open window's list is its own";
            EXPECT_TRUE(choices.modals().isEmpty()) << s(choices.modals().join(u','));
            EXPECT_TRUE(w->isHidden());

            // Closed, the main window is back and the next click opens again.
            window->close();
            EXPECT_TRUE(w->isVisible());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    EXPECT_EQ(capture.count(), 0);
}

TEST(OneFeatureWindow, TheWebPagesLateClicksOpenNothing)
{
    ShellTestEnv env(ShellTestEnv::ProgramFolder::Real);
    env.makeSettingsTables(env.defaultRecord());
    ChoiceCapture choices;
    common::MessageCapture capture;
    Features features;
    std::unique_ptr<FrmMain> w = StartApplication(env.startupEnvironment());
    ASSERT_TRUE(w);
    w->resize(1280, 900);
    web::HomePageView* view = w->homePage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isReady(); }, testsupport::kEventWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->picContainer()->isVisible(); }, testsupport::kEventWaitMs));
    QSignalSpy reported(view, &web::HomePageView::elementClicked);

    // A double-click on the card: the page reports both clicks, the second after the first
    // opener has shown its window.
    view->clickElement(QStringLiteral("kbi"));
    view->clickElement(QStringLiteral("kbi"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reported.count() == 2; }, testsupport::kEventWaitMs));
    ASSERT_EQ(features.opened(), 1);
    ASSERT_TRUE(features.last()->isVisible());
    EXPECT_TRUE(w->isHidden());

    // Clicks the page under the hidden main window still reports.
    for (const char* id : {"kbi", "ppajak", "about", "kalkstandar"})
        view->clickElement(QLatin1String(id));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reported.count() == 6; }, testsupport::kEventWaitMs));
    EXPECT_EQ(features.opened(), 1);
    EXPECT_EQ(features.visible(), 1);
    EXPECT_TRUE(choices.modals().isEmpty()) << s(choices.modals().join(u','));

    // Closed: the home page returns and a click on it opens the window again.
    features.last()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->picContainer()->isVisible(); }, testsupport::kEventWaitMs));
    view->clickElement(QStringLiteral("kbi"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return features.opened() == 2; }, testsupport::kEventWaitMs));
    EXPECT_EQ(features.visible(), 1);
    features.last()->close();
    EXPECT_EQ(capture.count(), 0);
}

TEST(OneFeatureWindow, NothingOpensWhileADialogOfTheMainWindowIsOpen)
{
    ShellTestEnv env(ShellTestEnv::ProgramFolder::Real);
    env.makeSettingsTables(env.defaultRecord());
    ChoiceCapture choices;
    common::MessageCapture capture;
    Features features;
    std::unique_ptr<FrmMain> w = StartApplication(env.startupEnvironment());
    ASSERT_TRUE(w);
    web::HomePageView* view = w->homePage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isReady(); }, testsupport::kEventWaitMs));

    // While the calculator is open: the page's second click of the double-click and clicks on
    // other cards, the picture, the ribbon and Ctrl+N.
    int runs = 0;
    choices.onModal = [&](QDialog&) {
        if (++runs > 1)
            return;
        QSignalSpy meanwhile(view, &web::HomePageView::elementClicked);
        for (const char* id : {"kalkstandar", "kbi", "about"})
            view->clickElement(QLatin1String(id));
        EXPECT_TRUE(QTest::qWaitFor([&] { return meanwhile.count() == 3; }, testsupport::kEventWaitMs))
            << "the clicks made while the dialog is open are reported while it is open";
        tryToOpenMore(*w);
    };
    // Every click has been reported once this one's report is through.
    QSignalSpy all(view, &web::HomePageView::elementClicked);
    view->clickElement(QStringLiteral("kalkstandar"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return all.count() == 4; }, testsupport::kEventWaitMs));
    EXPECT_EQ(s(choices.modals().join(u',')), "frmKalkulatorstd2009");
    EXPECT_EQ(features.opened(), 0);

    // Closed: the next click opens it again.
    view->clickElement(QStringLiteral("kalkstandar"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs == 2; }, testsupport::kEventWaitMs));
    EXPECT_EQ(features.opened(), 0);
    EXPECT_EQ(capture.count(), 0);
}
