// vestara-sampledb: lays down a sample settings folder and database.
//
//   vestara-sampledb --settings DIR --database DIR [--regulations N] [--court-decisions N] [--news-clippings N] [--treaties N] [--seed S] [RATES]
//   vestara-sampledb --default-folders [--regulations N] [--court-decisions N] [--news-clippings N] [--treaties N] [--seed S] [RATES]
//
// RATES: [--kmk-decrees N] (600 weekly KMK rate decrees) [--bi-years N] (15 years of daily
// Bank Indonesia rates).
//
//   vestara-sampledb --package DIR --family FLAG [--family FLAG ...] --date CCYYMMDD [--name FILE]
//                    [--ids LIST | --database DB] [--no-readme] [--regulations N] [--seed S] [RATES] ...
// writes an update package cut from the sample database made with the given options into the
// server folder DIR, lists it in DIR's "UPDHIST.zip" and sets DIR's "updver.txt" to the newest
// package's date. FLAG is a family flag (PERATURANDATA, KMKREPLACE, ...); LIST ("50001-55000,777")
// chooses the records by ID that the record families bring, as updates of the records of those
// IDs. Without it the package brings every record of its tables as new records of the database
// it is meant for, DB or else the default sample database (the one --default-folders writes): they
// take IDs that database does not use, so none of its records is changed.
//
// Explicit folders must be missing or empty. --default-folders uses the documents folder's
// "Vestara 6.0" (database in its "Table"), and leaves an existing folder alone: it says so and
// exits 0. The default folders are built under a temporary name and moved into place when
// complete, so an interrupted run leaves nothing half-made behind.
#include "common/files.h"
#include "sampledb/packages.h"
#include "sampledb/sampledata.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

void say(const QString& text)
{
    std::fprintf(stdout, "%s\n", qPrintable(text));
    std::fflush(stdout);
}

void complain(const QString& text)
{
    std::fprintf(stderr, "vestara-sampledb: %s\n", qPrintable(text));
}

bool missingOrEmpty(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.exists())
        return true;
    return info.isDir() &&
           QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vestara-sampledb"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a sample Vestara settings folder and database."));
    parser.addHelpOption();
    const QCommandLineOption settingsOpt(QStringLiteral("settings"),
                                         QStringLiteral("Settings folder to write."), QStringLiteral("DIR"));
    const QCommandLineOption databaseOpt(QStringLiteral("database"),
                                         QStringLiteral("Database folder to write."), QStringLiteral("DIR"));
    const QCommandLineOption defaultsOpt(
        QStringLiteral("default-folders"),
        QStringLiteral("Use the documents folder's \"Vestara 6.0\" and its \"Table\"."));
    const QCommandLineOption countOpt(QStringLiteral("regulations"),
                                      QStringLiteral("Number of regulations (60)."), QStringLiteral("N"),
                                      QStringLiteral("60"));
    const QCommandLineOption courtOpt(QStringLiteral("court-decisions"),
                                      QStringLiteral("Number of tax-court decisions (2000)."), QStringLiteral("N"),
                                      QStringLiteral("2000"));
    const QCommandLineOption newsOpt(QStringLiteral("news-clippings"),
                                     QStringLiteral("Number of news clippings (30000)."), QStringLiteral("N"),
                                     QStringLiteral("30000"));
    const QCommandLineOption seedOpt(QStringLiteral("seed"), QStringLiteral("Seed of the generator (1)."),
                                     QStringLiteral("S"), QStringLiteral("1"));
    const QCommandLineOption kmkOpt(QStringLiteral("kmk-decrees"),
                                    QStringLiteral("Number of weekly KMK rate decrees (600)."),
                                    QStringLiteral("N"), QStringLiteral("600"));
    const QCommandLineOption biOpt(QStringLiteral("bi-years"),
                                   QStringLiteral("Years of daily Bank Indonesia rates (15)."),
                                   QStringLiteral("N"), QStringLiteral("15"));
    const QCommandLineOption treatiesOpt(QStringLiteral("treaties"),
                                         QStringLiteral("Number of treaties (0: one set per partner country)."),
                                         QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption packageOpt(QStringLiteral("package"),
                                        QStringLiteral("Write an update package into this server folder."),
                                        QStringLiteral("DIR"));
    const QCommandLineOption familyOpt(QStringLiteral("family"),
                                       QStringLiteral("A family the package brings (repeatable), e.g. PERATURANDATA."),
                                       QStringLiteral("FLAG"));
    const QCommandLineOption dateOpt(QStringLiteral("date"), QStringLiteral("The package's date."),
                                     QStringLiteral("CCYYMMDD"));
    const QCommandLineOption nameOpt(QStringLiteral("name"),
                                     QStringLiteral("The package's file name (UPD<date>.zip)."), QStringLiteral("FILE"));
    const QCommandLineOption idsOpt(QStringLiteral("ids"),
                                    QStringLiteral("IDs of the records the package brings, e.g. 50001-55000,777."),
                                    QStringLiteral("LIST"));
    const QCommandLineOption noReadmeOpt(QStringLiteral("no-readme"), QStringLiteral("Leave out Readme.rtf."));
    parser.addOptions({settingsOpt, databaseOpt, defaultsOpt, countOpt, courtOpt, newsOpt, seedOpt, kmkOpt,
                       biOpt, treatiesOpt, packageOpt, familyOpt, dateOpt, nameOpt, idsOpt, noReadmeOpt});
    parser.process(app);

    bool ok = false;
    const int count = parser.value(countOpt).toInt(&ok);
    if (!ok || count < 1 || count > 10000000) {
        complain(QStringLiteral("--regulations takes a whole number from 1 to 10000000"));
        return 2;
    }
    const int decisions = parser.value(courtOpt).toInt(&ok);
    if (!ok || decisions < 0 || decisions > 1000000) {
        complain(QStringLiteral("--court-decisions takes a whole number from 0 to 1000000"));
        return 2;
    }
    const int clippings = parser.value(newsOpt).toInt(&ok);
    if (!ok || clippings < 0 || clippings > 1000000) {
        complain(QStringLiteral("--news-clippings takes a whole number from 0 to 1000000"));
        return 2;
    }
    const qulonglong seed = parser.value(seedOpt).toULongLong(&ok);
    if (!ok) {
        complain(QStringLiteral("--seed takes a whole number"));
        return 2;
    }
    const int kmkDecrees = parser.value(kmkOpt).toInt(&ok);
    if (!ok || kmkDecrees < 0 || kmkDecrees > 5000) {
        complain(QStringLiteral("--kmk-decrees takes a whole number from 0 to 5000"));
        return 2;
    }
    const int biYears = parser.value(biOpt).toInt(&ok);
    if (!ok || biYears < 0 || biYears > 15) {
        complain(QStringLiteral("--bi-years takes a whole number from 0 to 15"));
        return 2;
    }
    const int treaties = parser.value(treatiesOpt).toInt(&ok);
    if (!ok || treaties < 0 || treaties > 1000000) {
        complain(QStringLiteral("--treaties takes a whole number from 0 to 1000000"));
        return 2;
    }
    sampledata::Options options;
    options.regulations = count;
    options.courtDecisions = decisions;
    options.newsClippings = clippings;
    options.kmkDecrees = kmkDecrees;
    options.biYears = biYears;
    options.treaties = treaties;
    options.seed = seed;
    options.progress = [](const QString& step) { say(QStringLiteral("  ") + step); };

    QElapsedTimer clock;
    clock.start();
    if (parser.isSet(packageOpt)) {
        if (parser.isSet(settingsOpt) || parser.isSet(defaultsOpt)) {
            complain(QStringLiteral("--package cannot be combined with --settings or --default-folders"));
            return 2;
        }
        if (parser.isSet(databaseOpt) && parser.isSet(idsOpt)) {
            complain(QStringLiteral("--database names the database whose IDs new records avoid; --ids brings "
                                    "records of given IDs: give one of them"));
            return 2;
        }
        sampledata::PackageSpec spec;
        spec.families = parser.values(familyOpt);
        spec.date = QDate::fromString(parser.value(dateOpt), QStringLiteral("yyyyMMdd"));
        spec.name = parser.value(nameOpt);
        spec.readme = !parser.isSet(noReadmeOpt);
        if (spec.families.isEmpty() || !spec.date.isValid()) {
            complain(QStringLiteral("--package needs at least one --family and a --date CCYYMMDD"));
            return 2;
        }
        if (parser.isSet(idsOpt)) {
            spec.ids = sampledata::ParseIdList(parser.value(idsOpt), &ok);
            if (!ok) {
                complain(QStringLiteral("--ids takes IDs and ranges such as 50001-55000,777"));
                return 2;
            }
        }
        const QString server = QDir::cleanPath(QDir(parser.value(packageOpt)).absolutePath());
        say(QStringLiteral("Cutting a package from a sample database of %1 regulations (seed %2) ...").arg(count).arg(seed));
        sampledata::PackageWriter writer(options);
        // The database the package's records come into as new records: the one given, or the
        // default sample database (this sample itself when it is made with the default options).
        QTemporaryDir standardScratch;
        if (!parser.isSet(idsOpt)) {
            bool standard = true;
            for (const QCommandLineOption* o : {&countOpt, &courtOpt, &newsOpt, &seedOpt, &kmkOpt, &biOpt, &treatiesOpt})
                standard = standard && parser.value(*o) == o->defaultValues().value(0);
            if (parser.isSet(databaseOpt)) {
                spec.newRecordsFor = QDir::cleanPath(QDir(parser.value(databaseOpt)).absolutePath());
            } else if (standard) {
                spec.newRecordsFor = writer.sampleFolder();
            } else {
                say(QStringLiteral("Writing the default sample database, whose IDs the new records avoid ..."));
                sampledata::Options defaults;
                defaults.regulations = countOpt.defaultValues().value(0).toInt();
                defaults.courtDecisions = courtOpt.defaultValues().value(0).toInt();
                defaults.newsClippings = newsOpt.defaultValues().value(0).toInt();
                defaults.seed = seedOpt.defaultValues().value(0).toULongLong();
                defaults.kmkDecrees = kmkOpt.defaultValues().value(0).toInt();
                defaults.biYears = biOpt.defaultValues().value(0).toInt();
                defaults.treaties = treatiesOpt.defaultValues().value(0).toInt();
                spec.newRecordsFor = standardScratch.filePath(QStringLiteral("database"));
                if (const common::ErrorInfo e = sampledata::BuildSampleDatabase(
                        standardScratch.filePath(QStringLiteral("settings")), spec.newRecordsFor, defaults)) {
                    complain(e.text);
                    return 1;
                }
            }
        }
        if (const common::ErrorInfo e = writer.write(server, spec)) {
            complain(e.text);
            return 1;
        }
        say(QStringLiteral("Done in %1 s: %2")
                .arg(double(clock.elapsed()) / 1000.0, 0, 'f', 1)
                .arg(server));
        return 0;
    }
    if (parser.isSet(defaultsOpt)) {
        if (parser.isSet(settingsOpt) || parser.isSet(databaseOpt)) {
            complain(QStringLiteral("--default-folders cannot be combined with --settings or --database"));
            return 2;
        }
        const QString documents = common::MyDocumentsPath();
        if (documents.isEmpty()) {
            complain(QStringLiteral("the documents folder is unknown"));
            return 1;
        }
        const QString settings = common::JoinPath(documents, QStringLiteral("Vestara 6.0"));
        if (QFileInfo::exists(settings)) {
            say(QStringLiteral("%1 already exists; it is left as it is.").arg(settings));
            return 0;
        }
        if (!QDir().mkpath(documents)) {
            complain(QStringLiteral("%1 cannot be created").arg(documents));
            return 1;
        }
        QTemporaryDir staging(common::JoinPath(documents, QStringLiteral(".vestara-sample-XXXXXX")));
        if (!staging.isValid()) {
            complain(QStringLiteral("no temporary folder can be made in %1").arg(documents));
            return 1;
        }
        const QString stagedSettings = common::JoinPath(staging.path(), QStringLiteral("Vestara 6.0"));
        // DBSOURCE names the database folder where it will be once moved into place.
        options.recordedDatabaseFolder = common::JoinPath(settings, QStringLiteral("Table"));
        say(QStringLiteral("Writing the sample settings and database for %1 ...").arg(settings));
        if (const common::ErrorInfo e = sampledata::BuildSampleDatabase(
                stagedSettings, common::JoinPath(stagedSettings, QStringLiteral("Table")), options)) {
            complain(e.text);
            return 1;
        }
        if (!QDir().rename(stagedSettings, settings)) {
            complain(QStringLiteral("%1 cannot be moved to %2").arg(stagedSettings, settings));
            return 1;
        }
        say(QStringLiteral("Done in %1 s: %2")
                .arg(double(clock.elapsed()) / 1000.0, 0, 'f', 1)
                .arg(settings));
        return 0;
    }

    if (!parser.isSet(settingsOpt) || !parser.isSet(databaseOpt)) {
        complain(QStringLiteral("give --settings and --database, or --default-folders (see --help)"));
        return 2;
    }
    const QString settings = QDir::cleanPath(QDir(parser.value(settingsOpt)).absolutePath());
    const QString database = QDir::cleanPath(QDir(parser.value(databaseOpt)).absolutePath());
    // Nothing is added to a folder that holds anything, except that the settings folder may
    // already hold the (empty) database folder.
    auto usable = [&](const QString& folder) {
        if (missingOrEmpty(folder))
            return true;
        const QStringList entries =
            QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        return folder == settings && entries.size() == 1 &&
               common::JoinPath(settings, entries.front()) == database && missingOrEmpty(database);
    };
    for (const QString& folder : {settings, database}) {
        if (!usable(folder)) {
            complain(QStringLiteral("%1 is not empty; nothing was written").arg(folder));
            return 1;
        }
    }
    say(QStringLiteral("Writing %1 regulations (seed %2) ...").arg(count).arg(seed));
    if (const common::ErrorInfo e = sampledata::BuildSampleDatabase(settings, database, options)) {
        complain(e.text);
        return 1;
    }
    say(QStringLiteral("Done in %1 s: settings %2, database %3")
            .arg(double(clock.elapsed()) / 1000.0, 0, 'f', 1)
            .arg(settings, database));
    return 0;
}
