/*
 * Routes printer checks, print, page setup, save and modal dialogs, frame theming and the icon
 * store through one process-wide Hooks record. Each function calls its hook when one is set and
 * otherwise uses the standard Qt dialog or lookup. resetHooks clears all hooks at once and brings
 * back the defaults.
 */
#include "output/hooks.h"

#include "commandbars/iconstore.h"
#include "common/files.h"

#include <QDialog>
#include <QFileDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

namespace output {

Hooks& hooks()
{
    // A function-local static, created on first use and shared by every caller.
    static Hooks installed;
    return installed;
}

void resetHooks()
{
    hooks() = Hooks{};
}

bool PrinterInstalled()
{
    if (hooks().printerInstalled)
        return hooks().printerInstalled();
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool RunPrintDialog(QPrinter& printer, int pageCount, QWidget* parent)
{
    if (hooks().printDialog)
        return hooks().printDialog(printer, pageCount, parent);
    QPrintDialog dialog(&printer, parent);
    // Printing to a file is what the export commands are for; a selection means nothing here.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // max(1) keeps the range valid for an empty document (1 to 1).
    dialog.setMinMax(1, std::max(1, pageCount));
    // Clears any range from an earlier print, so the dialog opens on all pages.
    printer.setFromTo(0, 0);
    return dialog.exec() == QDialog::Accepted;
}

bool RunPageSetupDialog(QPrinter& printer, QWidget* parent)
{
    if (hooks().pageSetupDialog)
        return hooks().pageSetupDialog(printer, parent);
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

QString RunSaveDialog(const SaveFileRequest& request)
{
    if (hooks().saveFileName)
        return hooks().saveFileName(request);
    QFileDialog dialog(request.parent, request.title, request.directory);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The request asks for confirmation, while the option turns confirmation off, so the flag is
    // inverted.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    dialog.setNameFilters(request.filters);
    // An out-of-range filter index is ignored, and the dialog's own default stays.
    if (request.selectedFilter >= 0 && request.selectedFilter < request.filters.size())
        dialog.selectNameFilter(request.filters.at(request.selectedFilter));
    dialog.setDefaultSuffix(request.defaultSuffix);
    // A name typed without an ending takes the ending of the format the user picked.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, &request](const QString& filter) {
                         const int index = int(request.filters.indexOf(filter));
                         if (index >= 0 && index < request.suffixes.size())
                             dialog.setDefaultSuffix(request.suffixes.at(index));
                     });
    // Cancel or no selection returns an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void RunModal(QDialog& dialog)
{
    if (hooks().runDialog) {
        hooks().runDialog(dialog);
        return;
    }
    dialog.exec();
}

void ThemeChildFrame(QWidget* dialog)
{
    if (hooks().themeChildFrame)
        hooks().themeChildFrame(dialog);
}

const cmdbars::IconStore& IconStore2()
{
    if (hooks().iconStore)
        return *hooks().iconStore;
    // Loaded once per program folder (tests point the program folder elsewhere).
    static cmdbars::IconStore store;
    static QString loadedFrom;
    const QString folder = vestara::ProgramFolder();
    // Reloads only when the program folder differs from the folder last loaded.
    if (folder != loadedFrom) {
        loadedFrom = folder;
        store.clear();
        const QString icons = vestara::ResolvePath(vestara::JoinPath(folder, QStringLiteral("Icons/IM2")));
        // A path that does not resolve leaves the store empty.
        if (!icons.isEmpty())
            store.addFolder(icons);
    }
    return store;
}

} // namespace output
