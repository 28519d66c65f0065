// The dispatch table and the dispatcher, without windows: every home-page id and command id
// reaches its action with its inputs set, and a running action refuses the next one.
#include "common/state.h"
#include "common/yield.h"
#include "shell/dispatch.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace shell;

namespace {

// Writes each action as one line, with the inputs it found in the program-wide state.
class Recorder : public ActionHandler
{
public:
    QStringList log;
    int popupChoice = 0;
    QList<int> popupOffered;
    std::function<void()> during; // runs inside the next action

    void openFeature(const QString& opener) override
    {
        const auto& st = common::md();
        QString line = QStringLiteral("feature ") + opener;
        if (opener == QLatin1String(names::OpenRegulations))
            line += QStringLiteral(" family=") + st.documentFamily;
        if (opener == QLatin1String(names::OpenOtherDocuments))
            line += QStringLiteral(" record=%1").arg(st.otherDocumentRecord);
        record(line);
    }
    void openDialog(const QString& dialog, bool tests) override
    {
        record(QStringLiteral("dialog %1%2").arg(dialog, tests ? QStringLiteral(" tested") : QString()));
    }
    int choosePopupItem(const QList<commandbars::Item>& items) override
    {
        QStringList ids;
        popupOffered.clear();
        for (const auto& i : items) {
            ids << QString::number(i.id);
            popupOffered << i.id;
        }
        record(QStringLiteral("popup ") + ids.join(u','));
        return popupChoice;
    }
    void openHelp() override { record(QStringLiteral("help")); }
    void openWebPage(WebSite site) override
    {
        record(site == WebSite::Maker ? QStringLiteral("web maker") : QStringLiteral("web publisher"));
    }
    void showHomePage() override { record(QStringLiteral("home")); }
    void exitProgram() override { record(QStringLiteral("exit")); }
    void applyTheme(int n) override { record(QStringLiteral("theme %1").arg(n)); }

private:
    void record(const QString& line)
    {
        log << line;
        if (during) {
            auto f = std::move(during);
            during = nullptr;
            f();
        }
    }
};

struct Expect
{
    const char* element; // nullptr: command only
    int command;         // 0: element only
    const char* action;
};

// The tables as the product defines them.
const Expect kTable[] = {
    {"ppajak", 1001, "feature OpenRegulations family=DOKPAJAK"},
    {"pcukai", 1002, "feature OpenRegulations family=DOKBC"},
    {"plain", 1003, "feature OpenRegulations family=DOKTAMBAH"},
    {"psemua", 1004, "feature OpenRegulations family="},
    {"treaty", 1005, "feature OpenTreaties"},
    {"kmktable", 1013, "feature OpenKursKMK"},
    {"kbi", 1016, "feature OpenKursBI"},
    {"kliping", 1017, "feature OpenNewsClippings"},
    {"putusan", 1018, "feature OpenTaxCourt"},
    {"learning", 1054, "feature OpenELearning"},
    {"artikel", 1055, "feature OpenArticles"},
    {"new", 1072, "feature OpenUpdateHistory"},
    {nullptr, 1057, "feature OpenOtherDocuments record=1"},
    {nullptr, 1056, "feature OpenOtherDocuments record=2"},
    {nullptr, 1059, "feature OpenOtherDocuments record=3"},
    {nullptr, 1058, "feature OpenOtherDocuments record=4"},
    {nullptr, 1060, "feature OpenOtherDocuments record=5"},
    {nullptr, 1062, "feature OpenOtherDocuments record=6"},
    {nullptr, 1064, "feature OpenOtherDocuments record=7"},
    {nullptr, 1074, "feature OpenOtherDocuments record=8"},
    {nullptr, 1065, "feature OpenOtherDocuments record=9"},
    {nullptr, 1075, "feature OpenOtherDocuments record=10"},
    {nullptr, 1076, "feature OpenOtherDocuments record=11"},
    {nullptr, 1061, "feature OpenOtherDocuments record=12"},
    {nullptr, 1063, "feature OpenOtherDocuments record=13"},
    {"timep3b", 1007, "feature OpenOtherDocuments record=15"},
    {"tarifp3b", 1008, "feature OpenOtherDocuments record=16"},
    {"hpapt", 1011, "feature OpenOtherDocuments record=17"},
    {"dca", 1012, "feature OpenOtherDocuments record=18"},
    {"dps", 1009, "feature OpenOtherDocuments record=19"},
    {"ips", 1010, "feature OpenOtherDocuments record=20"},
    {"objek", 1022, "feature OpenOtherDocuments record=21"},
    {"norma", 1023, "feature OpenOtherDocuments record=22"},
    {nullptr, 1024, "feature OpenOtherDocuments record=23"},
    {nullptr, 1025, "feature OpenOtherDocuments record=24"},
    {nullptr, 1026, "feature OpenOtherDocuments record=25"},
    {nullptr, 1069, "feature OpenOtherDocuments record=26"},
    {nullptr, 1067, "feature OpenOtherDocuments record=27"},
    {nullptr, 1066, "feature OpenOtherDocuments record=28"},
    {nullptr, 1068, "feature OpenOtherDocuments record=29"},
    {nullptr, 1071, "feature OpenOtherDocuments record=30"},
    {nullptr, 1070, "feature OpenOtherDocuments record=31"},
    {"disclaimer", 1035, "feature OpenOtherDocuments record=32"},
    {"formpajak", 1027, "dialog frmFormulir tested"},
    {"kalkstandar", 1028, "dialog frmKalkulatorstd2009"},
    {nullptr, 1029, "dialog frmKalkulatorMasa2009"},
    {nullptr, 1030, "dialog frmKalkulatorTahunan2009"},
    {"about", 1034, "dialog frmaboutVestara"},
    {"online", 1040, "dialog frmUpdate"},
    {nullptr, 1073, "dialog frmSetDB tested"},
    {"konsol", 0, "popup 1056,1057,1058,1059,1060,1061,1062,1063,1064,1074,1065,1075,1076"},
    {"daka", 0, "popup 1066,1067,1068,1069,1070,1071"},
    {"resumelain", 0, "popup 1024,1025,1026"},
    {"kalkpph21", 0, "popup 1029,1030"},
    {"manual", 1033, "help"},
    {nullptr, 1037, "web maker"},
    {nullptr, 1038, "web publisher"},
    {nullptr, 1044, "home"},
    {nullptr, 1053, "exit"},
    {nullptr, 2890, "theme 0"},
    {nullptr, 2891, "theme 2"},
    {nullptr, 2892, "theme 1"},
    {nullptr, 2893, "theme 3"},
    {nullptr, 2894, "theme 4"},
    {nullptr, 2896, "theme 5"},
    {nullptr, 2897, "theme 7"},
    {nullptr, 2898, "theme 6"},
};

class DispatchTest : public ::testing::Test
{
protected:
    void SetUp() override { common::resetModDefinition(); }
    void TearDown() override { common::resetModDefinition(); }
    Recorder handler;
    Dispatcher dispatcher{handler};
};

} // namespace

TEST_F(DispatchTest, EveryElementAndCommandReachesItsAction)
{
    QStringList elements;
    QList<int> commands;
    for (const Expect& e : kTable) {
        if (e.element) {
            SCOPED_TRACE(e.element);
            common::md().documentFamily = QStringLiteral("stale");
            handler.log.clear();
            EXPECT_FALSE(dispatcher.homePageClick(QLatin1String(e.element)))
                << "a known id cancels the browser's action";
            ASSERT_EQ(handler.log.size(), 1);
            EXPECT_EQ(handler.log.first().toStdString(), e.action);
            elements << QLatin1String(e.element);
        }
        if (e.command) {
            SCOPED_TRACE(e.command);
            common::md().documentFamily = QStringLiteral("stale");
            handler.log.clear();
            dispatcher.executeCommand(e.command);
            ASSERT_EQ(handler.log.size(), 1);
            EXPECT_EQ(handler.log.first().toStdString(), e.action);
            commands << e.command;
        }
        EXPECT_FALSE(dispatcher.isBusy());
    }
    // The table holds no id beyond these.
    EXPECT_EQ(DispatchTable::elementIds(), elements);
    EXPECT_EQ(DispatchTable::commandIds(), commands);
    EXPECT_EQ(elements.size(), 30);
}

TEST_F(DispatchTest, UnknownIdsAreLeftAlone)
{
    // Ids are compared exactly; unknown and empty ids keep the browser's own action.
    for (const char* id : {"PPAJAK", "", "ppajak ", "header", "Ppajak"})
        EXPECT_TRUE(dispatcher.homePageClick(QLatin1String(id))) << id;
    // Pop-up parents, the disabled history buttons and unused ids do nothing.
    for (int id : {0, 1006, 1019, 1020, 1021, 1039, 1042, 1043, 1500, 2895, 9999})
        dispatcher.executeCommand(id);
    EXPECT_TRUE(handler.log.isEmpty()) << handler.log.join(u'|').toStdString();
}

TEST_F(DispatchTest, PopupChoiceRunsAsACommand)
{
    // "Konsolidasi UU Bea Meterai" shows reference document 8, "KLU Wajib Pajak" record 31.
    handler.popupChoice = 1074;
    dispatcher.homePageClick(QStringLiteral("konsol"));
    handler.popupChoice = 1070;
    dispatcher.homePageClick(QStringLiteral("daka"));
    handler.popupChoice = 1030;
    dispatcher.homePageClick(QStringLiteral("kalkpph21"));
    // Dismissed, or an id the menu did not offer: nothing.
    handler.popupChoice = 0;
    dispatcher.homePageClick(QStringLiteral("resumelain"));
    handler.popupChoice = 1053;
    dispatcher.homePageClick(QStringLiteral("resumelain"));
    EXPECT_EQ(handler.log.join(u'|').toStdString(),
              "popup 1056,1057,1058,1059,1060,1061,1062,1063,1064,1074,1065,1075,1076|"
              "feature OpenOtherDocuments record=8|"
              "popup 1066,1067,1068,1069,1070,1071|feature OpenOtherDocuments record=31|"
              "popup 1029,1030|dialog frmKalkulatorTahunan2009|"
              "popup 1024,1025,1026|popup 1024,1025,1026");
    EXPECT_FALSE(dispatcher.isBusy());
}

TEST_F(DispatchTest, ARunningActionRefusesCommandsAndClicks)
{
    // While an opener loads (it yields to the event loop) a ribbon command, the key and a
    // home-page click all arrive; none starts, and the click's browser action stays cancelled.
    bool busyInside = false;
    bool clickWasKnown = true;
    handler.during = [&] {
        busyInside = dispatcher.isBusy();
        dispatcher.executeCommand(1005);
        dispatcher.executeCommand(1034);
        clickWasKnown = !dispatcher.homePageClick(QStringLiteral("treaty"));
        EXPECT_TRUE(dispatcher.homePageClick(QStringLiteral("unknown")));
    };
    dispatcher.executeCommand(1001);
    EXPECT_TRUE(busyInside);
    EXPECT_TRUE(clickWasKnown);
    EXPECT_EQ(handler.log.join(u'|').toStdString(), "feature OpenRegulations family=DOKPAJAK");

    // A dialog opened from the home page holds the flag until it closes; then the next runs.
    handler.log.clear();
    handler.during = [&] { dispatcher.executeCommand(1034); };
    dispatcher.homePageClick(QStringLiteral("about"));
    EXPECT_FALSE(dispatcher.isBusy());
    dispatcher.executeCommand(1034);
    EXPECT_EQ(handler.log.join(u'|').toStdString(), "dialog frmaboutVestara|dialog frmaboutVestara");

    // "Keluar" is the close box's and is never refused, also not while an action runs; once the
    // main window has closed, nothing runs.
    handler.log.clear();
    handler.during = [&] { dispatcher.executeCommand(1053); };
    dispatcher.executeCommand(1001);
    dispatcher.end();
    dispatcher.executeCommand(1053);
    EXPECT_EQ(handler.log.join(u'|').toStdString(), "feature OpenRegulations family=DOKPAJAK|exit");
}

TEST_F(DispatchTest, AnActionIsWorkThatTheMainWindowsCloseWaitsFor)
{
    // What the main window's close leaves for after the work (the windows' close paths, the
    // engine's end) waits until the action under way has returned, whatever it does meanwhile.
    QStringList order;
    handler.during = [&] {
        EXPECT_TRUE(common::WorkRunning());
        common::RequestWorkStop();
        common::AfterWorkLast([&order] { order << QStringLiteral("end"); });
        order << QStringLiteral("action");
    };
    dispatcher.executeCommand(1034);
    EXPECT_EQ(order, (QStringList{QStringLiteral("action"), QStringLiteral("end")}));
    EXPECT_FALSE(common::WorkStopRequested());
}

TEST_F(DispatchTest, AnOpenFeatureWindowRefusesCommandsAndClicks)
{
    // The opener has shown its window; a click the page reports late, a command and the key all
    // arrive after it returned. None runs until the window has closed, or is gone.
    struct Case
    {
        const char* name;
        std::function<void(std::unique_ptr<QObject>&)> end;
    } cases[] = {
        {"closed", [&](std::unique_ptr<QObject>&) { dispatcher.featureWindowClosed(); }},
        {"gone", [](std::unique_ptr<QObject>& window) { window.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        handler.log.clear();
        auto window = std::make_unique<QObject>();
        handler.during = [&] { dispatcher.featureWindowShown(window.get()); };
        dispatcher.homePageClick(QStringLiteral("kbi"));
        EXPECT_EQ(dispatcher.openFeatureWindow(), window.get());
        EXPECT_FALSE(dispatcher.isBusy());
        EXPECT_FALSE(dispatcher.acceptsActions());

        EXPECT_FALSE(dispatcher.homePageClick(QStringLiteral("kbi"))) << "the click stays the program's";
        EXPECT_FALSE(dispatcher.homePageClick(QStringLiteral("about")));
        EXPECT_TRUE(dispatcher.homePageClick(QStringLiteral("unknown")));
        for (int id : {1016, 1001, 1034, 1073, 2891})
            dispatcher.executeCommand(id);
        EXPECT_EQ(handler.log.join(u'|').toStdString(), "feature OpenKursBI");
        // "Keluar" ends the program from a menu left over the window, as its close box does.
        dispatcher.executeCommand(1053);
        EXPECT_EQ(handler.log.takeLast(), QStringLiteral("exit"));

        c.end(window);
        EXPECT_TRUE(dispatcher.acceptsActions());
        dispatcher.homePageClick(QStringLiteral("kbi"));
        dispatcher.executeCommand(1034);
        EXPECT_EQ(handler.log.join(u'|').toStdString(),
                  "feature OpenKursBI|feature OpenKursBI|dialog frmaboutVestara");
    }
}
