#pragma once
// What printing asks of the print system: whether a printer is installed, and the printer's own
// print and page-setup dialogs. Each has a working default; tests script them instead of blocking
// on the system's modal dialogs. (The other choices of the dialogs here, such as the file to
// export to, go through shell/choices.h.)
#include <functional>

class QPrinter;
class QWidget;

namespace output {

struct PrinterHooks
{
    // True when at least one printer is installed. Default: asks the print system.
    std::function<bool()> printerInstalled;
    // The printer dialog over `printer`, offering pages 1 to `pageCount`. True: print (the
    // printer then carries the chosen page range and copies).
    std::function<bool(QPrinter& printer, int pageCount, QWidget* parent)> printDialog;
    // The printer's page-setup dialog. True: the user confirmed the new settings.
    std::function<bool(QPrinter& printer, QWidget* parent)> pageSetupDialog;
};

// The installed hooks; empty members mean "the default".
PrinterHooks& printerHooks();
// Back to the defaults (for tests).
void resetPrinterHooks();

// The calls the dialogs make, each through its hook or the default.
bool PrinterInstalled();
bool RunPrintDialog(QPrinter& printer, int pageCount, QWidget* parent);
bool RunPageSetupDialog(QPrinter& printer, QWidget* parent);

} // namespace output
