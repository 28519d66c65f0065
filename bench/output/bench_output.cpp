// The regulation catalogue as the program prints it: a sample database of N regulations
// (DFRULE with its memos), the whole list in "DESCEND(TGL)" order, ClassKatalog reading every
// listed record, and the catalogue layout written to PDF (and RTF) through the report engine.
//
//   vestara-bench-output [rows ...] [--db FOLDER] [--keep FOLDER]     default: 5000 50000
//
// --db keeps the generated tables in FOLDER (made on first use, reused afterwards); --keep keeps
// the written files there ("catalogue-N.pdf", "catalogue-N.rtf"). For each size
// it prints the time of the rows (ClassKatalog) and of the PDF, the peak resident memory of each
// step above what the process held before it, and the process's own (anonymous) memory after it,
// so that a larger page count can be seen not to cost more memory. The target for 50,000 rows is
// rows + PDF under 10 s.
#include "common/files.h"
#include "common/state.h"
#include "common/tablecalls.h"
#include "common/yield.h"
#include "output/cataloguereport.h"
#include "output/recordsets.h"
#include "sampledb/sampledata.h"
#include "xbase/engine.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

namespace {

using namespace common;

// Resident memory now and its peak, in MB (Linux /proc); the peak can be reset between steps.
double statusMb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}
double rssMb()
{
    return statusMb("VmRSS:");
}
double peakMb()
{
    return statusMb("VmHWM:");
}
// Memory of the process's own (not the mapped table files' pages, which the engine maps and the
// system may drop at will).
double anonMb()
{
    return statusMb("RssAnon:");
}
bool resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

bool ensureTables(const QString& folder, int rows)
{
    if (QFileInfo::exists(QDir(folder).filePath(QStringLiteral("DFRULE.dbf"))))
        return true;
    QDir().mkpath(folder);
    std::printf("building a sample database of %d regulations in %s ...\n", rows, qPrintable(folder));
    std::fflush(stdout);
    QElapsedTimer timer;
    timer.start();
    sampledata::Options options;
    options.regulations = rows;
    options.seed = 11;
    const sampledata::SampleData data = sampledata::GenerateSampleData(options);
    xbase::Engine engine;
    const ErrorInfo e = sampledata::WriteRegulationTables(engine, folder, data);
    if (e.failed()) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text));
        return false;
    }
    std::printf("  built in %.1f s\n", timer.elapsed() / 1000.0);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times the regulation catalogue printed to PDF and RTF for each row count."));
    parser.addHelpOption();
    const QCommandLineOption dbOpt(QStringLiteral("db"),
                                   QStringLiteral("Keep the generated tables in FOLDER and reuse them."),
                                   QStringLiteral("FOLDER"));
    parser.addOption(dbOpt);
    const QCommandLineOption keepOpt(QStringLiteral("keep"),
                                     QStringLiteral("Keep the written PDF and RTF files in FOLDER."),
                                     QStringLiteral("FOLDER"));
    parser.addOption(keepOpt);
    parser.addPositionalArgument(QStringLiteral("rows"), QStringLiteral("Row counts (5000 50000)."),
                                 QStringLiteral("[rows ...]"));
    parser.process(app);
    QString dbRoot = parser.value(dbOpt);
    QList<int> sizes;
    for (const QString& arg : parser.positionalArguments()) {
        bool ok = false;
        const int rows = arg.toInt(&ok);
        if (!ok || rows <= 0) {
            std::fprintf(stderr, "not a row count: %s (see --help)\n", qPrintable(arg));
            return 2;
        }
        sizes << rows;
    }
    if (sizes.isEmpty())
        sizes = {5000, 50000};
    QTemporaryDir scratch;
    if (dbRoot.isEmpty())
        dbRoot = scratch.path();
    const QString keep = parser.value(keepOpt);
    if (!keep.isEmpty() && !QDir().mkpath(keep)) {
        std::fprintf(stderr, "%s cannot be made\n", qPrintable(keep));
        return 1;
    }
    const QDir outFolder(keep.isEmpty() ? scratch.path() : keep);
    // The layouts are the program folder's, beside this executable in the build tree.
    OverrideProgramFolder(QCoreApplication::applicationDirPath());

    std::printf("%-8s %-10s %8s %9s %10s %10s %10s\n", "rows", "step", "pages", "seconds", "file MB",
                "peak +MB", "anon MB");
    for (int rows : sizes) {
        const QString folder = QDir(dbRoot).filePath(QStringLiteral("db-%1").arg(rows));
        if (!ensureTables(folder, rows))
            return 1;
        EngineHandle engine = code4initVB();
        TableHandle rules = d4open(engine, JoinPath(folder, QStringLiteral("DFRULE")));
        if (!rules) {
            std::fprintf(stderr, "DFRULE cannot be opened in %s\n", qPrintable(folder));
            return 1;
        }
        resetModDefinition();
        ModDefinition& state = md();
        state.productTitle = QStringLiteral("Vestara 6.0");
        state.userName = QStringLiteral("Bench");
        state.codeEngine = engine;
        state.mainTable = rules;
        RelationHandle all = relate4init(rules);
        relate4sortSet(all, QStringLiteral("DESCEND(TGL)"));
        for (int rc = relate4top(all); rc == 0; rc = relate4skip(all, 1))
            state.recordList.push_back(d4recNoLow(rules));
        relate4freeVB(all, 0);
        state.recordCount = std::int32_t(state.recordList.size());

        output::CatalogueReport report(QStringLiteral("Peraturan"), output::CatalogueUse::Preview);
        if (!report.loadLayout()) {
            std::fprintf(stderr, "%s\n", qPrintable(report.error()));
            return 1;
        }
        // Rows: ClassKatalog, the recordset of the print preview.
        double before = rssMb();
        const bool peakReset = resetPeak();
        QElapsedTimer timer;
        timer.start();
        if (!report.buildRows({})) {
            std::fprintf(stderr, "%s\n", qPrintable(report.error()));
            return 1;
        }
        const double rowSeconds = timer.elapsed() / 1000.0;
        std::printf("%-8d %-10s %8s %9.2f %10s %10.1f %10.1f\n", rows, "rows", "-", rowSeconds, "-",
                    peakReset ? peakMb() - before : -1.0, anonMb());

        for (const auto format : {output::ExportFormat::Pdf, output::ExportFormat::Rtf}) {
            const bool pdf = format == output::ExportFormat::Pdf;
            const QString path =
                outFolder.filePath(QStringLiteral("catalogue-%1.%2").arg(rows).arg(pdf ? "pdf" : "rtf"));
            report.renderer().setCallbacks({{}, [] { YieldToEventLoop(); }, {}});
            before = rssMb();
            resetPeak();
            timer.restart();
            const report::RenderResult r = report.write(path, format);
            const double seconds = timer.elapsed() / 1000.0;
            if (!r.ok()) {
                std::fprintf(stderr, "%s\n", qPrintable(r.error));
                return 1;
            }
            std::printf("%-8d %-10s %8d %9.2f %10.1f %10.1f %10.1f\n", rows, pdf ? "pdf" : "rtf",
                        report.renderer().pageCount(), seconds, QFileInfo(path).size() / 1048576.0,
                        peakReset ? peakMb() - before : -1.0, anonMb());
            if (pdf)
                std::printf("%-8d %-10s %8s %9.2f %10s %10s %10s   target < 10 s\n", rows, "rows+pdf", "-",
                            rowSeconds + seconds, "-", "-", "-");
            if (keep.isEmpty())
                QFile::remove(path);
            std::fflush(stdout);
        }
        code4initUndo(engine);
    }
    std::printf("peak RSS of the last step: %.1f MB (mapped table files included)\n", peakMb());
    return 0;
}
