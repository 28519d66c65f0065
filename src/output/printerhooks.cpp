/*
 * Routes the three print-system calls through the hooks in printerHooks(). Each call uses its hook
 * when one is set, and otherwise falls back to Qt's printer list, QPrintDialog or
 * QPageSetupDialog. The hooks live in one function-local static, so tests can set them and reset
 * them to empty.
 */
#include "output/printerhooks.h"

#include <QDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

namespace output {

PrinterHooks& printerHooks()
{
    static PrinterHooks installed;
    return installed;
}

void resetPrinterHooks()
{
    printerHooks() = PrinterHooks{};
}

bool PrinterInstalled()
{
    if (printerHooks().printerInstalled)
        return printerHooks().printerInstalled();
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool RunPrintDialog(QPrinter& printer, int pageCount, QWidget* parent)
{
    if (printerHooks().printDialog)
        return printerHooks().printDialog(printer, pageCount, parent);
    QPrintDialog dialog(&printer, parent);
    // Printing to a file is what the export commands are for; a selection means nothing here.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // std::max keeps the upper limit at least 1, so an empty document still gives the range 1 to
    // 1.
    dialog.setMinMax(1, std::max(1, pageCount));
    // From and to both 0 means no range is preset, so the dialog opens on all pages.
    printer.setFromTo(0, 0);
    return dialog.exec() == QDialog::Accepted;
}

bool RunPageSetupDialog(QPrinter& printer, QWidget* parent)
{
    if (printerHooks().pageSetupDialog)
        return printerHooks().pageSetupDialog(printer, parent);
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace output
