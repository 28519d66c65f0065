#pragma once
// Feature openers and modal dialogs by name, so that each subsystem plugs its windows into the
// main window's dispatch from its own folder. A catalogue window registers through
// docview::RegisterCatalogueWindow<FrmX>(name, opener), which fills in the opening steps below
// from its opener; a window off that frame states its opening steps itself:
//
//   void x::registerFeatures()      // listed in src/app/libs.cmake
//   {
//       shell::FeatureWindowSpec spec;
//       spec.frame = shell::OpenerFrame::WithTables;
//       spec.prepareTables = [](shell::MainWindowHost& host) { return openXTables(host); };
//       spec.loadWindow = [](shell::MainWindowHost& host) { return loadFrmX(host); };
//       spec.undoTables = [] { closeXTables(); };
//       shell::FeatureRegistry::instance().registerOpener(shell::names::OpenX,
//                                                         shell::MakeFeatureOpener(std::move(spec)));
//   }
//
// A name with nothing registered shows that the feature is not available in this version.
#include <QHash>
#include <QString>
#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace shell {

class MainWindowHost;

// An opener runs on the user-interface thread while the dispatcher's busy flag is set.
using Opener = std::function<void(MainWindowHost& host)>;
// Loads a dialog (not shown yet) owned by `owner`. A load that fails sets `formLoadFailed` (after
// its own message, if any) or returns null; the dispatcher then discards the dialog.
using DialogLoader = std::function<std::unique_ptr<QDialog>(QWidget* owner)>;

class FeatureRegistry
{
public:
    static FeatureRegistry& instance();

    // A later registration under the same name replaces the earlier one.
    void registerOpener(const QString& name, Opener opener);
    void registerDialog(const QString& name, DialogLoader loader);
    void unregister(const QString& name);

    // Null when nothing is registered under the name.
    const Opener* opener(const QString& name) const;
    const DialogLoader* dialog(const QString& name) const;

private:
    QHash<QString, Opener> m_openers;
    QHash<QString, DialogLoader> m_dialogs;
};

// The three frames of `OpenFeatureWindow`.
enum class OpenerFrame
{
    Plain,       // panel, yield, focus, load, test, show
    WithTables,  // as Plain, with the feature's tables opened and its list built before the load
    WithoutPanel // load, test, show: no panel, no yield, no focus move, percent bar untouched
};

struct FeatureWindowSpec
{
    OpenerFrame frame = OpenerFrame::Plain;
    // WithTables only: opens the tables and builds `recordList`, reporting percent through
    // host.setLoadingProgress. False when it failed; it has then closed every table itself.
    std::function<bool(MainWindowHost& host)> prepareTables;
    // Loads the window, not yet shown; a failure sets `formLoadFailed` (after the window has said
    // what went wrong, if its load reports failures) or returns null. The window must not show
    // itself.
    std::function<std::unique_ptr<QWidget>(MainWindowHost& host)> loadWindow;
    // WithTables only: after a failed load, undoes the optimisation, frees the relation and closes
    // every table.
    std::function<void()> undoTables;
    // Last preparation of a loaded window before it is shown (row count of the grid, ...).
    std::function<void(QWidget* window)> beforeShow;
};

// Runs the opener pattern: on success the window is shown modeless, owned by the main window,
// deleted when it closes, and the main window is hidden; on failure nothing is shown, the panel is
// hidden and `formLoadFailed` is False again.
void OpenFeatureWindow(MainWindowHost& host, const FeatureWindowSpec& spec);
Opener MakeFeatureOpener(FeatureWindowSpec spec);

// The one message for a feature or dialog this version does not have.
inline constexpr char kNotAvailableText[] = "Fitur ini belum tersedia pada versi ini.";
void ShowNotAvailable(QWidget* parent);

} // namespace shell
