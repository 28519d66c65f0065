// The programs around the update run as a user runs them: a package that vestara-sampledb cuts
// for a database installs as new records there, and vestara-bench-update takes a relative work
// folder.
#include "testprograms.h"
#include "testsupport.h"
#include "update/installer.h"
#include "update/reporter.h"
#include "updatefixture.h"
#include "xbase/engine.h"
#include "xbase/field.h"
#include "xbase/table.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

QString program(const char* name)
{
    const QString bin = testsupport::binDir().isEmpty() ? QCoreApplication::applicationDirPath() : testsupport::binDir();
    return QDir(bin).filePath(QLatin1String(name));
}

// Runs a program to its end in `folder`; its exit code, or -1 when it did not end normally.
int run(const QString& tool, const QStringList& args, const QString& folder, QByteArray* output = nullptr)
{
    testsupport::ProgramSetup setup;
    setup.workingDirectory = folder;
    setup.mergeOutput = true;
    const testsupport::ProgramRun r = testsupport::RunProgram(tool, args, setup);
    if (output)
        *output = r.out;
    return r.exitCode;
}

struct Rule
{
    QByteArray title;
    QByteArray lamp;
    int statusLamp = 0;
};

// DFRULE by ID: title, attachment and its kind.
std::map<int, Rule> rulesOf(const QString& database)
{
    std::map<int, Rule> out;
    xbase::Engine engine;
    xbase::Table* t = engine.open(QDir(database).filePath(QStringLiteral("DFRULE")));
    if (!t)
        return out;
    for (int rc = t->top(); rc == 0; rc = t->skip(1))
        out[int(t->field(0)->toLong())] = {t->field(u"PERIHALDOK")->memo(), t->field(u"LAMP")->raw().trimmed(),
                                           t->field(u"STATUSLAMP")->toInt()};
    return out;
}

// DFKMK by ID: the decree's regulation.
std::map<int, int> decreesOf(const QString& database)
{
    std::map<int, int> out;
    xbase::Engine engine;
    xbase::Table* t = engine.open(QDir(database).filePath(QStringLiteral("DFKMK")));
    if (!t)
        return out;
    for (int rc = t->top(); rc == 0; rc = t->skip(1))
        out[int(t->field(0)->toLong())] = int(t->field(u"IDPERATURA")->toLong());
    return out;
}

TEST(SampleTool, APackageCutForADatabaseBringsNewRecordsAndChangesNoneOfItsOwn)
{
    const QString tool = program("vestara-sampledb");
    if (!QFileInfo::exists(tool))
        GTEST_SKIP() << "vestara-sampledb is not built";
    QTemporaryDir dir;
    const QStringList small = {QStringLiteral("--court-decisions"), QStringLiteral("0"), QStringLiteral("--news-clippings"),
                               QStringLiteral("0"),     QStringLiteral("--bi-years"),       QStringLiteral("0"),
                               QStringLiteral("--kmk-decrees"), QStringLiteral("12")};
    const QString database = dir.filePath(QStringLiteral("db"));
    QByteArray output;
    ASSERT_EQ(run(tool,
                  QStringList{QStringLiteral("--settings"), dir.filePath(QStringLiteral("settings")),
                              QStringLiteral("--database"), database, QStringLiteral("--regulations"), QStringLiteral("20")} +
                      small,
                  dir.path(), &output),
              0)
        << output.constData();
    // Cut from a larger sample: its regulations 21 to 30 are ordinary ones where the database has
    // decree regulations.
    const QString server = dir.filePath(QStringLiteral("server"));
    ASSERT_EQ(run(tool,
                  QStringList{QStringLiteral("--package"), server, QStringLiteral("--family"), QStringLiteral("PERATURANDATA"),
                              QStringLiteral("--family"), QStringLiteral("KMKDATA"), QStringLiteral("--date"),
                              QStringLiteral("20150701"), QStringLiteral("--regulations"), QStringLiteral("30"),
                              QStringLiteral("--database"), database} +
                      small,
                  dir.path(), &output),
              0)
        << output.constData();

    const auto rulesBefore = rulesOf(database);
    const auto decreesBefore = decreesOf(database);
    ASSERT_EQ(rulesBefore.size(), 32u);
    ASSERT_EQ(decreesBefore.size(), 12u);
    xbase::Engine engine;
    const updatetest::Unpacked unpacked = updatetest::Unpack(engine, server, database);
    ASSERT_NE(unpacked.list, nullptr);
    update::InstallOptions options;
    options.databaseFolder = database;
    const update::InstallOutcome out =
        update::InstallPackages(engine, *unpacked.list, unpacked.packages, options, update::SilentReporter());
    ASSERT_FALSE(out.error) << qPrintable(out.error.text);
    engine.closeAll();

    // Every regulation and decree of the database is as it was; the package's 42 regulations and
    // 12 decrees came in beside them, the decrees naming their own new regulations.
    const auto rules = rulesOf(database);
    const auto decrees = decreesOf(database);
    for (const auto& [id, rule] : rulesBefore) {
        ASSERT_TRUE(rules.count(id)) << id;
        EXPECT_EQ(rules.at(id).title, rule.title) << id;
        EXPECT_EQ(rules.at(id).lamp, rule.lamp) << id;
    }
    EXPECT_EQ(rules.size(), 32u + 42u);
    for (const auto& [id, regulation] : decreesBefore)
        EXPECT_EQ(decrees.at(id), regulation) << id;
    EXPECT_EQ(decrees.size(), 24u);
    for (const auto& [id, regulation] : decrees)
        if (!decreesBefore.count(id)) {
            EXPECT_GT(regulation, 32) << id;
            EXPECT_TRUE(rules.count(regulation)) << id;
        }
    // No regulation points at an attachment file the database does not have.
    for (const auto& [id, rule] : rules)
        if (rule.statusLamp == 3) {
            EXPECT_TRUE(QFileInfo::exists(QDir(database).filePath(QStringLiteral("LampPDF/") + QString::fromLatin1(rule.lamp))))
                << id << " " << rule.lamp.constData();
        }
}

TEST(UpdateBenchmark, TakesARelativeWorkFolder)
{
    const QString bench = program("vestara-bench-update");
    if (!QFileInfo::exists(bench))
        GTEST_SKIP() << "vestara-bench-update is not built";
    QTemporaryDir dir;
    QByteArray output;
    ASSERT_EQ(run(bench,
                  {QStringLiteral("--work"), QStringLiteral("work"), QStringLiteral("--regulations"), QStringLiteral("5"),
                   QStringLiteral("--package"), QStringLiteral("3"), QStringLiteral("--repeats"), QStringLiteral("1")},
                  dir.path(), &output),
              0)
        << output.constData();
    EXPECT_TRUE(output.contains("install 3 regulations into 5")) << output.constData();
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("work/server/UPDHIST.zip"))).isFile());
}

} // namespace
