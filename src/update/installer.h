#pragma once
// Installing the packages of an update run: every family each package brings, in the list's order
// and the families' fixed order, then the new regulations into the word indexes and DFRULE, then
// the history of the run. All or nothing: every file the run needs is checked before anything is
// touched, every change goes to a staged copy, and the copies take the place of the tables in one
// journalled step at the end (stagedfiles.h). A failure at any point leaves every table, the
// templates folder, the history and the version file as they were, and says why.
#include "common/errors.h"
#include "update/history.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace xbase {
class Engine;
class Table;
} // namespace xbase

namespace update {

class Reporter;

struct InstallOptions
{
    // The database folder (content tables, word indexes, "Formulir", "Update").
    QString databaseFolder;
    // Where each package is unpacked, in a folder named like the package; empty means the
    // database folder's "Update/Temp". The staging table of new regulations is made here too.
    QString workFolder;
    // When not empty, the database folder's "Update/updver.txt" takes this text in the same step
    // as the tables, so the data date advances exactly when the data do, and no further than the
    // newest package that went in (VersionTextUpTo).
    QByteArray versionText;
    // Names the steps of the final replacement for the crash-test hook.
    const char* label = "install";
};

struct InstallOutcome
{
    common::ErrorInfo error; // set: nothing was changed
    // Installed, but something the user should hear about (the history could not be kept).
    QStringList notices;
    bool regulationsCame = false;
    int filesReplaced = 0;
    // Line 2 of the version file as installed: the data date the database now claims.
    QString dataDate;
};

// The version file's text `versionText` with its data date (line 2, eight digits CCYYMMDD) brought
// back to `latest` when it is later, so the date never claims a package that did not go in; the
// other lines are kept. `date` gets the line 2 the result has.
QByteArray VersionTextUpTo(const QByteArray& versionText, const QDate& latest, QString* date = nullptr);

// Installs `packages` (entries of the open package list `list`, in the run's order, which
// OpenPackageList has checked whole), each unpacked in the work folder and each with its date (a
// package without one is refused: the data date could not say whether it went in). Reports through
// `reporter`: "Install Online Update ..." with one progress step and one grid row per package, then the word
// indexes' and the history's own texts. A missing local history table does not stop the run (it is a notice);
// one that cannot be written does.
InstallOutcome InstallPackages(xbase::Engine& engine, xbase::Table& list, const std::vector<ListedPackage>& packages,
                               const InstallOptions& options, Reporter& reporter);

} // namespace update
