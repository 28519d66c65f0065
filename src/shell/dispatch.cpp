/*
 * Maps home-page element ids and command ids to actions through one static table, and runs those
 * actions through an ActionHandler. The table is indexed once into two hashes and two ordered id
 * lists, and lookups return pointers into it. The Dispatcher checks acceptsActions before a click
 * or command runs, stays busy for the whole run inside a work scope, and runs a pop-up menu's
 * chosen item in that same busy period. Only Exit bypasses the guard.
 */
#include "shell/dispatch.h"

#include "common/state.h"
#include "common/yield.h"

#include <QHash>

namespace shell {

namespace {

// One action, reached by a home-page element id, by a command id or by both; pop-up rows have no
// command, and many reference-document rows have no element.
struct Row
{
    const char* element; // nullptr: command only
    int command;         // 0: element only
    Action action;
};

// An action that runs the named opener and leaves documentFamily untouched.
Action feature(const char* opener)
{
    Action a;
    a.kind = ActionKind::OpenFeature;
    a.target = QLatin1String(opener);
    return a;
}

// Like feature, but on the regulations opener, and it also writes the family: regulations("")
// still sets documentFamily, to an empty value.
Action regulations(const char* family)
{
    Action a = feature(names::OpenRegulations);
    a.setsFamily = true;
    a.documentFamily = QLatin1String(family);
    return a;
}

// Every reference-document row shares the OpenOtherDocuments target and differs only in the record
// stored before the opener runs.
Action document(int record)
{
    Action a;
    a.kind = ActionKind::OpenOtherDocument;
    a.target = QLatin1String(names::OpenOtherDocuments);
    a.record = record;
    return a;
}

Action dialog(const char* name, bool testsLoadFailed)
{
    Action a;
    a.kind = ActionKind::OpenDialog;
    a.target = QLatin1String(name);
    a.testsLoadFailed = testsLoadFailed;
    return a;
}

Action popup(HomePopup p)
{
    Action a;
    a.kind = ActionKind::Popup;
    a.popup = p;
    return a;
}

Action simple(ActionKind kind)
{
    Action a;
    a.kind = kind;
    return a;
}

Action web(WebSite site)
{
    Action a = simple(ActionKind::WebPage);
    a.site = site;
    return a;
}

Action theme(int number)
{
    Action a = simple(ActionKind::Theme);
    a.theme = number;
    return a;
}

// Built once on the first call. The order of the rows fixes the order of elementIds and
// commandIds, and every command id offered by popupItems needs a row here, or choosing it runs
// nothing.
const QList<Row>& rows()
{
    static const QList<Row> table{
        // Feature windows.
        {"ppajak", 1001, regulations("DOKPAJAK")},
        {"pcukai", 1002, regulations("DOKBC")},
        {"plain", 1003, regulations("DOKTAMBAH")},
        {"psemua", 1004, regulations("")},
        {"treaty", 1005, feature(names::OpenTreaties)},
        {"kmktable", 1013, feature(names::OpenKursKMK)},
        {"kbi", 1016, feature(names::OpenKursBI)},
        {"kliping", 1017, feature(names::OpenNewsClippings)},
        {"putusan", 1018, feature(names::OpenTaxCourt)},
        {"learning", 1054, feature(names::OpenELearning)},
        {"artikel", 1055, feature(names::OpenArticles)},
        {"new", 1072, feature(names::OpenUpdateHistory)},
        // Reference documents (DFDOKLAIN records); record 14 is never asked for.
        {nullptr, 1057, document(1)},
        {nullptr, 1056, document(2)},
        {nullptr, 1059, document(3)},
        {nullptr, 1058, document(4)},
        {nullptr, 1060, document(5)},
        {nullptr, 1062, document(6)},
        {nullptr, 1064, document(7)},
        {nullptr, 1074, document(8)},
        {nullptr, 1065, document(9)},
        {nullptr, 1075, document(10)},
        {nullptr, 1076, document(11)},
        {nullptr, 1061, document(12)},
        {nullptr, 1063, document(13)},
        {"timep3b", 1007, document(15)},
        {"tarifp3b", 1008, document(16)},
        {"hpapt", 1011, document(17)},
        {"dca", 1012, document(18)},
        {"dps", 1009, document(19)},
        {"ips", 1010, document(20)},
        {"objek", 1022, document(21)},
        {"norma", 1023, document(22)},
        {nullptr, 1024, document(23)},
        {nullptr, 1025, document(24)},
        {nullptr, 1026, document(25)},
        {nullptr, 1069, document(26)},
        {nullptr, 1067, document(27)},
        {nullptr, 1066, document(28)},
        {nullptr, 1068, document(29)},
        {nullptr, 1071, document(30)},
        {nullptr, 1070, document(31)},
        {"disclaimer", 1035, document(32)},
        // Modal dialogs.
        {"formpajak", 1027, dialog(names::TaxForms, true)},
        {"kalkstandar", 1028, dialog(names::StandardCalculator, false)},
        {nullptr, 1029, dialog(names::MonthlyCalculator, false)},
        {nullptr, 1030, dialog(names::FinalPeriodCalculator, false)},
        {"about", 1034, dialog(names::About, false)},
        {"online", 1040, dialog(names::OnlineUpdate, false)},
        {nullptr, 1073, dialog(names::Settings, true)},
        // Pop-up menus of the home page.
        {"konsol", 0, popup(HomePopup::Consolidation)},
        {"daka", 0, popup(HomePopup::Address)},
        {"resumelain", 0, popup(HomePopup::Resume)},
        {"kalkpph21", 0, popup(HomePopup::Calculator)},
        // Other actions.
        {"manual", 1033, simple(ActionKind::Help)},
        {nullptr, 1037, web(WebSite::Maker)},
        {nullptr, 1038, web(WebSite::Publisher)},
        {nullptr, 1044, simple(ActionKind::HomePage)},
        {nullptr, 1053, simple(ActionKind::Exit)},
        // Themes: the numbers do not follow the order of the ids.
        {nullptr, 2890, theme(0)},
        {nullptr, 2891, theme(2)},
        {nullptr, 2892, theme(1)},
        {nullptr, 2893, theme(3)},
        {nullptr, 2894, theme(4)},
        {nullptr, 2896, theme(5)},
        {nullptr, 2897, theme(7)},
        {nullptr, 2898, theme(6)},
    };
    return table;
}

// The hashes answer lookups; the lists keep the table's order, which QHash does not.
struct Index
{
    QHash<QString, const Action*> byElement;
    QHash<int, const Action*> byCommand;
    QStringList elements;
    QList<int> commands;
};

const Index& index()
{
    // Built once on first use. The Action pointers point into the static table, which is never
    // changed, so they stay valid; a repeated id would keep only the later row in the hash but
    // list the id twice.
    static const Index idx = [] {
        Index i;
        for (const Row& r : rows()) {
            if (r.element) {
                i.byElement.insert(QLatin1String(r.element), &r.action);
                i.elements.append(QLatin1String(r.element));
            }
            if (r.command) {
                i.byCommand.insert(r.command, &r.action);
                i.commands.append(r.command);
            }
        }
        return i;
    }();
    return idx;
}

using commandbars::Item;

} // namespace

const Action* DispatchTable::forElement(const QString& id)
{
    return index().byElement.value(id, nullptr);
}

const Action* DispatchTable::forCommand(int id)
{
    return index().byCommand.value(id, nullptr);
}

QStringList DispatchTable::elementIds()
{
    return index().elements;
}

QList<int> DispatchTable::commandIds()
{
    return index().commands;
}

// run looks each id here up again through forCommand, so every id must match a table row: for
// example, 1058 leads to document(4).
QList<commandbars::Item> DispatchTable::popupItems(HomePopup popup)
{
    auto b = [](int id, const char* caption) { return Item::button(id, QString::fromUtf8(caption)); };
    switch (popup) {
    case HomePopup::Consolidation:
        return {b(1056, "Konsolidasi UU KUP (Indonesia)"),
                b(1057, "Konsolidasi UU KUP (English)"),
                b(1058, "Konsolidasi UU PPh (Indonesia)").separated(),
                b(1059, "Konsolidasi UU PPh (English)"),
                b(1060, "Konsolidasi UU PPN && PPnBM (Indonesia)").separated(),
                b(1061, "Konsolidasi UU PPN && PPnBM (English)"),
                b(1062, "Konsolidasi UU PBB (Indonesia)").separated(),
                b(1063, "Konsolidasi UU PBB (English)"),
                b(1064, "Konsolidasi UU BPHTB").separated(),
                b(1074, "Konsolidasi UU Bea Meterai").separated(),
                b(1065, "Konsolidasi UU PPSP").separated(),
                b(1075, "Konsolidasi UU Pengadilan Pajak").separated(),
                b(1076, "Konsolidasi UU Pajak Daerah dan Retribusi Daerah").separated()};
    case HomePopup::Address:
        return {b(1066, "Daftar Alamat && Nomor Telepon Kantor Pajak"),
                b(1067, "Daftar KPP PMA Berdasarkan KLU WP"),
                b(1068, "Nama, Lokasi && Wilayah Kerja Kanwil DJP"),
                b(1069, "Perubahan Kode Akun Pajak pada SSP"),
                b(1070, "KLU Wajib Pajak"),
                b(1071, "Kode Pemeriksaan Pajak")};
    case HomePopup::Resume:
        return {b(1024, "Rangkuman PTKP"), b(1025, "Batas Waktu Penyetoran/ Pelaporan SPT"),
                b(1026, "Standar Gaji Karyawan Asing")};
    case HomePopup::Calculator:
        return {b(1029, "Kalkulator PPh 21 Masa"), b(1030, "Kalkulator PPh 21 Masa Pajak Terakhir")};
    }
    // Reached only by a value outside the four enumerators, and gives an empty menu.
    return {};
}

bool Dispatcher::homePageClick(const QString& id)
{
    // An unknown id returns true before the guard is checked, so the browser keeps its own action
    // even while busy.
    const Action* action = DispatchTable::forElement(id);
    if (!action)
        return true;
    // Refused like a command: a click that arrives while an opener yields, while a dialog is
    // open or once a feature window has been shown would open a second window on the same
    // program-wide tables.
    if (acceptsActions())
        runGuarded(*action);
    // False even when the guard refused the action, so a refused click is still not handed to the
    // browser.
    return false;
}

void Dispatcher::executeCommand(int id)
{
    const Action* action = DispatchTable::forCommand(id);
    // "Keluar" is the close box's: the close is never refused, so neither is it, from a menu left
    // open while an opener loads or over the feature window that took the main window's place.
    if (action && action->kind == ActionKind::Exit) {
        // Once end() has been called, a further "Keluar" does nothing.
        if (!m_ended)
            m_handler.exitProgram();
        return;
    }
    // A command is refused here without a message; an unknown command id that passes the guard
    // also does nothing.
    if (!acceptsActions())
        return;
    if (action)
        runGuarded(*action);
}

void Dispatcher::runGuarded(const Action& action)
{
    // The scope ends after the busy flag: what a close of the main window left to do runs last.
    const common::WorkScope work;
    // Clears m_busy on every way out of run, including an exception.
    struct Busy
    {
        bool& flag;
        explicit Busy(bool& f) : flag(f) { flag = true; }
        ~Busy() { flag = false; }
    } busy(m_busy);
    // While run waits in a modal dialog or in an opener that yields, m_busy keeps acceptsActions
    // false, so clicks and commands that arrive through that event loop are refused.
    run(action);
}

void Dispatcher::run(const Action& action)
{
    // The program-wide inputs are written before the handler is called, so the opener finds them;
    // an action that sets none leaves the earlier values in place.
    common::ModDefinition& state = common::md();
    switch (action.kind) {
    case ActionKind::OpenFeature:
        // For "pcukai" (1002), documentFamily becomes "DOKBC" before the regulations opener runs.
        if (action.setsFamily)
            state.documentFamily = action.documentFamily;
        m_handler.openFeature(action.target);
        break;
    case ActionKind::OpenOtherDocument:
        state.otherDocumentRecord = action.record;
        m_handler.openFeature(action.target);
        break;
    case ActionKind::OpenDialog:
        m_handler.openDialog(action.target, action.testsLoadFailed);
        break;
    case ActionKind::Popup: {
        const QList<commandbars::Item> items = DispatchTable::popupItems(action.popup);
        const int chosen = m_handler.choosePopupItem(items);
        // Only an item of this menu runs, inside the same busy period.
        for (const commandbars::Item& item : items) {
            // The id must be non-zero and belong to this menu, so a dismissed menu or a foreign id
            // runs nothing. Example: "konsol" then 1058 sets otherDocumentRecord to 4 and opens
            // OpenOtherDocuments.
            if (item.id == chosen && chosen != 0) {
                if (const Action* next = DispatchTable::forCommand(chosen))
                    run(*next);
                break;
            }
        }
        break;
    }
    case ActionKind::Help:
        m_handler.openHelp();
        break;
    case ActionKind::WebPage:
        m_handler.openWebPage(action.site);
        break;
    case ActionKind::HomePage:
        m_handler.showHomePage();
        break;
    case ActionKind::Exit:
        m_handler.exitProgram();
        break;
    case ActionKind::Theme:
        // For example, command 2891 applies theme 2 and 2892 applies theme 1.
        m_handler.applyTheme(action.theme);
        break;
    }
}

} // namespace shell
