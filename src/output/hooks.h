#pragma once
// What the printing and export dialogs ask of the world outside them: whether a printer is
// installed, the printer's own dialogs, the Save dialog, how a modal dialog runs, the icons of
// their buttons and the theming of their frame. Each has a working default; the main window
// installs its icon store and theming, and tests script the rest instead of blocking on modal
// system dialogs.
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QPrinter;
class QWidget;

namespace cmdbars {
class IconStore;
}

namespace output {

// One Save dialog. `filters` are Qt name filters ("Rich Text Format (*.rtf)"); the chosen file
// gets `defaultSuffix` (that of the selected filter once the user changes it) when typed
// without an ending.
struct SaveFileRequest
{
    QWidget* parent = nullptr;
    QString title;
    QStringList filters;
    QStringList suffixes; // the default ending of each filter, same order
    int selectedFilter = 0;
    QString defaultSuffix;
    QString directory;
    bool confirmOverwrite = true;
};

struct Hooks
{
    // True when at least one printer is installed. Default: asks the print system.
    std::function<bool()> printerInstalled;
    // The printer dialog over `printer`, offering pages 1 to `pageCount`. True: print (the
    // printer then carries the chosen page range and copies).
    std::function<bool(QPrinter& printer, int pageCount, QWidget* parent)> printDialog;
    // The printer's page-setup dialog. True: the user confirmed the new settings.
    std::function<bool(QPrinter& printer, QWidget* parent)> pageSetupDialog;
    // The Save dialog: the chosen path, or empty when cancelled.
    std::function<QString(const SaveFileRequest& request)> saveFileName;
    // Runs a modal dialog until it closes. Default: exec().
    std::function<void(QDialog& dialog)> runDialog;
    // Before a dialog is shown: it takes the look of the window that opens it.
    std::function<void(QWidget* dialog)> themeChildFrame;
    // The main window's second icon store (IM2); null: the program folder's "Icons/IM2",
    // loaded on first use.
    const cmdbars::IconStore* iconStore = nullptr;
};

// The installed hooks; empty members mean "the default".
Hooks& hooks();
// Back to the defaults (for tests).
void resetHooks();

// The calls the dialogs make, each through its hook or the default.
bool PrinterInstalled();
bool RunPrintDialog(QPrinter& printer, int pageCount, QWidget* parent);
bool RunPageSetupDialog(QPrinter& printer, QWidget* parent);
QString RunSaveDialog(const SaveFileRequest& request);
void RunModal(QDialog& dialog);
void ThemeChildFrame(QWidget* dialog);
const cmdbars::IconStore& IconStore2();

} // namespace output
