#pragma once
// The main window's one table of actions, reached by a home-page element id or by a command id
// (ribbon, pop-up menus, the key "Ctrl+N"), and the dispatcher that runs them.
//
// Widget-free: the dispatcher sets the program-wide inputs of an action (`documentFamily`,
// `otherDocumentRecord`) and hands the action itself to an ActionHandler, which the main window
// implements and tests replace.
#include "commandbars/items.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace shell {

// Names of the feature openers and dialogs the table refers to. Subsystems register their
// openers and dialogs under these names (features.h).
namespace names {
inline constexpr char OpenRegulations[] = "OpenRegulations";
inline constexpr char OpenTreaties[] = "OpenTreaties";
inline constexpr char OpenKursKMK[] = "OpenKursKMK";
inline constexpr char OpenKursBI[] = "OpenKursBI";
inline constexpr char OpenTaxCourt[] = "OpenTaxCourt";
inline constexpr char OpenNewsClippings[] = "OpenNewsClippings";
inline constexpr char OpenArticles[] = "OpenArticles";
inline constexpr char OpenELearning[] = "OpenELearning";
inline constexpr char OpenOtherDocuments[] = "OpenOtherDocuments";
inline constexpr char OpenUpdateHistory[] = "OpenUpdateHistory";

inline constexpr char TaxForms[] = "frmFormulir";
inline constexpr char StandardCalculator[] = "frmKalkulatorstd2009";
inline constexpr char MonthlyCalculator[] = "frmKalkulatorMasa2009";
inline constexpr char FinalPeriodCalculator[] = "frmKalkulatorTahunan2009";
inline constexpr char About[] = "frmaboutVestara";
inline constexpr char OnlineUpdate[] = "frmUpdate";
inline constexpr char Settings[] = "frmSetDB";
} // namespace names

enum class ActionKind
{
    OpenFeature,       // set `documentFamily` when the row names one, then run the opener
    OpenOtherDocument, // `otherDocumentRecord` := record, then OpenOtherDocuments
    OpenDialog,        // a modal dialog owned by the main window
    Popup,             // a pop-up menu of commands
    Help,              // OpenHelp
    WebPage,           // the maker's or the publisher's web site
    HomePage,          // the home page again
    Exit,              // closes the main window
    Theme              // applies and stores a theme
};

enum class HomePopup
{
    Consolidation, // "konsol"
    Address,       // "daka"
    Resume,        // "resumelain"
    Calculator     // "kalkpph21"
};

enum class WebSite
{
    Maker,    // 1037
    Publisher // 1038
};

struct Action
{
    ActionKind kind = ActionKind::OpenFeature;
    QString target;               // opener (OpenFeature) or dialog name (OpenDialog)
    bool setsFamily = false;      // OpenFeature: whether `documentFamily` is set first
    QString documentFamily;       // its value ("" for all regulations)
    int record = 0;               // OpenOtherDocument: the DFDOKLAIN record
    bool testsLoadFailed = false; // OpenDialog: discard the dialog when its load failed
    HomePopup popup = HomePopup::Consolidation;
    WebSite site = WebSite::Maker;
    int theme = 0; // Theme: the theme number (0-7)
};

class DispatchTable
{
public:
    // The action of a home-page element id (exact comparison) or of a command id; null when the
    // id has none.
    static const Action* forElement(const QString& id);
    static const Action* forCommand(int id);
    // Every id with an action, in the order of the tables.
    static QStringList elementIds();
    static QList<int> commandIds();
    // The items of a home-page pop-up menu, in order (captions as the bars write them).
    static QList<commandbars::Item> popupItems(HomePopup popup);
};

// What the actions do; the main window implements it.
class ActionHandler
{
public:
    virtual ~ActionHandler() = default;
    virtual void openFeature(const QString& opener) = 0;
    // Loads the dialog, discards it when `testsLoadFailed` and its load failed, otherwise shows
    // it modal (returning when it has closed).
    virtual void openDialog(const QString& dialog, bool testsLoadFailed) = 0;
    // Shows the menu at the mouse and returns the chosen command id, 0 when it was dismissed.
    virtual int choosePopupItem(const QList<commandbars::Item>& items) = 0;
    virtual void openHelp() = 0;
    virtual void openWebPage(WebSite site) = 0;
    virtual void showHomePage() = 0;
    virtual void exitProgram() = 0;
    virtual void applyTheme(int number) = 0;
};

// Runs the actions of the main window, one at a time, and none while a feature window is open:
// a feature window owns the program-wide tables, relation, record lists and search state, and
// the main window is hidden under it, so whatever still reaches the main window then (the second
// click of a double-click, which the home page reports after the first opener has returned; a
// key) must not open a second window on the same state. The dispatcher holds the window itself
// rather than a flag someone must clear: the guard ends when the window's close path reports
// that it has closed, or when the window is gone, whichever comes first. Once the main window
// has closed nothing runs any more (a click queued behind the close would open a window on an
// engine that is ending).
//
// An action is long work (common/yield.h): a close of the main window meanwhile asks it to stop,
// and the engine ends only once it has unwound (a modal dialog closed, an opener returned).
class Dispatcher
{
public:
    explicit Dispatcher(ActionHandler& handler) : m_handler(handler) {}

    // A click on the home page. Returns true when the id has no action, so the browser keeps its
    // own action for the click; false when the id is known (its click is the program's, whether
    // or not it runs now).
    bool homePageClick(const QString& id);

    // A command. Ignored without a message while another command or home-page action runs, or
    // while a feature window is open; but "Keluar" (1053) closes the main window whenever it is
    // not closed yet, as its close box does.
    void executeCommand(int id);

    // True while an action runs: through an opener's loading and until a modal dialog closes.
    bool isBusy() const { return m_busy; }

    // The feature window an opener has just shown (the main window hides under it). Clicks and
    // commands open nothing until its close path reports that it has closed, or until it is gone.
    void featureWindowShown(QObject* window) { m_featureWindow = window; }
    void featureWindowClosed() { m_featureWindow = nullptr; }
    QObject* openFeatureWindow() const { return m_featureWindow.data(); }

    // The main window has closed: no click or command runs from now on.
    void end() { m_ended = true; }

    // Whether a click or a command would run now: no action running, no feature window open, and
    // the main window not closed.
    bool acceptsActions() const { return !m_busy && !m_ended && m_featureWindow.isNull(); }

private:
    void runGuarded(const Action& action);
    void run(const Action& action);

    ActionHandler& m_handler;
    bool m_busy = false;
    bool m_ended = false;
    QPointer<QObject> m_featureWindow;
};

} // namespace shell
