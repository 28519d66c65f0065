/*
 * Shared helpers for the output tests. They build and open the sample regulation tables, list and
 * describe their records, pump events until a condition holds, and read PDF and document text
 * through pdftotext, pdfinfo and LibreOffice. BuildSampleTables writes the generated data with one
 * engine and destroys it before a second engine opens the tables for reading; CloseSampleTables
 * releases that second engine. PrepareState then points the shared definition at those tables and
 * a record list, so a test calls it after building the tables and before opening a window.
 */
#include "fixture.h"

#include "common/files.h"
#include "output/printerhooks.h"
#include "testprograms.h"
#include "testsupport.h"
#include "xbase/engine.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

using namespace common;

namespace outputtest {

std::unique_ptr<SampleTables> BuildSampleTables(int regulations, std::uint64_t seed)
{
    auto t = std::make_unique<SampleTables>();
    t->database = t->dir.filePath(QStringLiteral("Table"));
    QDir().mkpath(t->database);
    sampledata::Options options;
    options.regulations = regulations;
    options.seed = seed;
    t->data = sampledata::GenerateSampleData(options);
    {
        xbase::Engine writer;
        const ErrorInfo e = sampledata::WriteRegulationTables(writer, t->database, t->data);
        EXPECT_FALSE(e.failed()) << qPrintable(e.text);
    }
    t->engine = code4initVB();
    t->rules = d4open(t->engine, JoinPath(t->database, QStringLiteral("DFRULE")));
    t->kinds = d4open(t->engine, JoinPath(t->database, QStringLiteral("LISTJENIS")));
    EXPECT_NE(t->rules, nullptr);
    EXPECT_NE(t->kinds, nullptr);
    return t;
}

void CloseSampleTables(SampleTables& tables)
{
    if (tables.engine)
        code4initUndo(tables.engine);
    tables.engine = nullptr;
    tables.rules = tables.kinds = nullptr;
}

std::vector<std::int32_t> FamilyList(SampleTables& tables, const QString& family)
{
    std::vector<std::int32_t> records;
    RelationHandle r = relate4init(tables.rules);
    if (!r)
        return records;
    // An empty family queries every row; otherwise the family field must equal 1. Rows come sorted
    // by TGL, descending.
    relate4querySet(r, family.isEmpty() ? QString() : family + QStringLiteral("=1"));
    relate4sortSet(r, QStringLiteral("DESCEND(TGL)"));
    // relate4top and relate4skip return 0 while they stand on a row, and any other value ends the
    // loop.
    for (int rc = relate4top(r); rc == 0; rc = relate4skip(r, 1))
        records.push_back(d4recNoLow(tables.rules));
    relate4freeVB(r, 0);
    return records;
}

std::vector<ExpectedRow> ExpectedRows(SampleTables& tables, const std::vector<std::int32_t>& records)
{
    std::vector<ExpectedRow> rows;
    FieldHandle id = d4field(tables.rules, QStringLiteral("ID"));
    for (std::int32_t record : records) {
        EXPECT_EQ(GoToRecord(tables.rules, record), 0);
        // The record's ID looks up the generated regulation, so expected texts come from the
        // source data and not from the table being tested.
        const sampledata::Regulation& r = tables.data.regulation(f4long(id));
        rows.push_back({r.number, r.date.toString(QStringLiteral("dd/MM/yyyy")),
                        sampledata::FullSubject(tables.data, r)});
    }
    return rows;
}

bool WaitFor(const std::function<bool()>& done, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        // One last check after the deadline, so a condition met during the final pass still
        // counts.
        if (deadline.hasExpired())
            return done();
        // Handles events for up to 20 ms, then sleeps 2 ms before checking again.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

bool PdfToTextAvailable()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

QString PdfText(const QString& pdf, bool layout)
{
    QStringList args;
    if (layout)
        args << QStringLiteral("-layout");
    // "-" makes pdftotext write to standard output, which is read back from r.out.
    args << pdf << QStringLiteral("-");
    const testsupport::ProgramRun r = testsupport::RunProgram(QStringLiteral("pdftotext"), args);
    return r.ended ? QString::fromUtf8(r.out) : QString();
}

QString PdfInfoValue(const QString& pdf, const QString& key)
{
    const testsupport::ProgramRun r = testsupport::RunProgram(QStringLiteral("pdfinfo"), {pdf});
    if (!r.ended)
        return {};
    for (const QString& line : QString::fromUtf8(r.out).split(QLatin1Char('\n'))) {
        // pdfinfo prints lines of key, colon and value; e.g. "Pages:   3" with key Pages gives "3"
        // after trimming.
        if (line.startsWith(key + QLatin1Char(':')))
            return line.mid(key.size() + 1).trimmed();
    }
    return {};
}

bool SofficeAvailable()
{
    return !QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty();
}

QString SofficeText(const QString& document)
{
    QTemporaryDir out;
    // A throwaway profile folder, so each soffice run starts from an empty user installation.
    QTemporaryDir profile;
    const testsupport::ProgramRun r = testsupport::RunProgram(
        QStringLiteral("soffice"),
        {QStringLiteral("-env:UserInstallation=file://") + profile.path(), QStringLiteral("--headless"),
         QStringLiteral("--convert-to"), QStringLiteral("txt:Text (encoded):UTF8"), document,
         QStringLiteral("--outdir"), out.path()});
    if (!r.ended)
        return {};
    // soffice names its output after the input's complete base name with a .txt ending.
    QFile f(QDir(out.path()).filePath(QFileInfo(document).completeBaseName() + QStringLiteral(".txt")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = f.readAll();
    // Drops a UTF-8 byte order mark, so comparisons start at the first real character.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return QString::fromUtf8(bytes);
}

::testing::AssertionResult ContainsInOrder(const QString& haystack, const QStringList& needles)
{
    qsizetype from = 0;
    for (qsizetype i = 0; i < needles.size(); ++i) {
        const qsizetype at = haystack.indexOf(needles.at(i), from);
        if (at < 0)
            return ::testing::AssertionFailure()
                   << "item " << i << " \"" << qPrintable(needles.at(i)) << "\" not found after offset "
                   << from << " (text of " << haystack.size() << " characters)";
        // The next search starts after the end of this match, so needles may not overlap; e.g.
        // looking for "ab" then "b" in "ab" fails.
        from = at + needles.at(i).size();
    }
    return ::testing::AssertionSuccess();
}

void PrepareState(SampleTables& tables, const std::vector<std::int32_t>& records)
{
    resetModDefinition();
    ModDefinition& s = md();
    s.productTitle = QStringLiteral("Vestara 6.0");
    s.userName = QStringLiteral("Budi Santoso");
    s.companyName = QStringLiteral("PT Contoh Pajak");
    s.codeEngine = tables.engine;
    s.mainTable = tables.rules;
    s.lookupTable = tables.kinds;
    s.recordList = records;
    s.recordCount = std::int32_t(records.size());
    s.pageUnit = 2;
    // Windows then look up their program files under the test binary folder.
    OverrideProgramFolder(testsupport::binDir());
    output::resetPrinterHooks();
}

} // namespace outputtest
