// A process for the update's crash test to kill: it installs the packages of a server folder
// into a database folder as an update run does (list, unpack, install with the new version
// text). What a killed one left is settled by the program's start-up.
//
//   vestara-updatechild install SERVER DATABASE LASTDATE   prints "installed" when done
#include "update/installer.h"
#include "update/packages.h"
#include "update/reporter.h"
#include "xbase/engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 4 || args[0] != QLatin1String("install")) {
        std::fputs("usage: see the head of updatechild.cpp\n", stderr);
        return 2;
    }
    const QString server = args[1];
    const QString database = args[2];
    const QString work = QDir(database).filePath(QStringLiteral("Update/Temp"));
    xbase::Engine engine;
    auto list = update::OpenPackageList(engine, QDir(server).filePath(QStringLiteral("UPDHIST.zip")), work);
    if (!list.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(list.error.text));
        return 1;
    }
    auto packages = update::ListNewerPackages(engine, *list.value, args[3]);
    if (!packages.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(packages.error.text));
        return 1;
    }
    for (const update::ListedPackage& p : packages.value)
        if (const common::ErrorInfo e = update::UnpackPackage(QDir(server).filePath(p.name), work, p.name)) {
            std::fprintf(stderr, "%s\n", qPrintable(e.text));
            return 1;
        }
    QFile version(QDir(server).filePath(QStringLiteral("updver.txt")));
    update::InstallOptions options;
    options.databaseFolder = database;
    options.versionText = version.open(QIODevice::ReadOnly) ? version.readAll() : QByteArray("new");
    const update::InstallOutcome out =
        update::InstallPackages(engine, *list.value, packages.value, options, update::SilentReporter());
    if (out.error) {
        std::fprintf(stderr, "%s\n", qPrintable(out.error.text));
        return 1;
    }
    std::puts("installed");
    return 0;
}
