// vestara-bench-regulations: the regulation library's own figures on the sample database.
//
//   vestara-bench-regulations [--database SETTINGSDIR] [--regulations N] [--repeats N] [--family F]
//
// Without --database a sample database of N regulations (50,000) is built in a temporary folder.
// Prints one line per measurement: name, median milliseconds, fastest milliseconds.
//   open-family       the opener's table work: four tables, relation, the family newest first
//   first-row         reading the first catalogue row and the first regulation (its RTF body laid
//                     out with its links marked), as the window shows it after opening
//   window-open       the whole opener through the regulation window until its first row is drawn
//   resort-number     a header click on "Nomor Dokumen" (DESCEND(NOMOR)) over the whole family
//   resort-type       a sort by the joined type name (ASCEND(LISTJENIS->DESC))
//   resort-hits       a re-sort by date keeping a result of 1,000 hits
#include "commandbars/iconstore.h"
#include "common/files.h"
#include "common/tablecalls.h"
#include "common/yield.h"
#include "docview/cataloguegrid.h"
#include "docview/cataloguerows.h"
#include "regulations/catalogue.h"
#include "regulations/documentformat.h"
#include "regulations/documentlinks.h"
#include "regulations/family.h"
#include "regulations/frmperaturan.h"
#include "regulations/register.h"
#include "regulations/regulationrecord.h"
#include "regulations/regulationtables.h"
#include "richtext/richeditpositions.h"
#include "richtext/rtf.h"
#include "sampledb/sampledata.h"
#include "shell/dispatch.h"
#include "shell/features.h"
#include "shell/host.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace common;
using namespace regulations;

namespace {

// The main window as the opener sees it, without a screen of its own.
class BenchHost : public shell::MainWindowHost
{
public:
    QWidget* mainWindow() override { return &m_window; }
    void showLoadingPanel() override {}
    void hideLoadingPanel() override {}
    bool isLoadingPanelVisible() const override { return false; }
    void setLoadingProgress(int percent) override { m_progress = percent; }
    int loadingProgress() const override { return m_progress; }
    void focusHomePage() override {}
    void showFeatureWindow(QWidget* w) override
    {
        shown = w;
        w->show();
    }
    void featureWindowClosed() override {}
    const commandbars::IconStore& iconStore1() const override { return m_icons; }
    const commandbars::IconStore& iconStore2() const override { return m_icons; }
    QIcon treeImage(const QString&) const override { return {}; }
    QIcon featureWindowIcon() const override { return {}; }
    void themeChildFrame(QWidget*) override {}
    void updateStatusBarMain() override {}
    QWidget* shown = nullptr;

private:
    QWidget m_window;
    commandbars::IconStore m_icons;
    int m_progress = 0;
};

struct Figures
{
    double median = 0, fastest = 0;
};

Figures measure(int repeats, const std::function<void()>& setup, const std::function<void()>& work,
                const std::function<void()>& teardown)
{
    std::vector<double> ms;
    for (int i = 0; i < repeats; ++i) {
        if (setup)
            setup();
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        if (teardown)
            teardown();
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front()};
}

void report(const char* name, const Figures& f)
{
    std::printf("%-16s %10.2f ms (median) %10.2f ms (fastest)\n", name, f.median, f.fastest);
    std::fflush(stdout);
}

void startEngine(const QString& settings, const QString& database, const QString& family)
{
    ModDefinition& s = md();
    if (s.codeEngine)
        code4initUndo(s.codeEngine);
    resetModDefinition();
    s.codeEngine = code4initVB();
    s.settingsFolder = WithTrailingSeparator(settings);
    s.databaseFolder = WithTrailingSeparator(database);
    s.productTitle = QStringLiteral("Vestara 6.0");
    s.documentFamily = family;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("database"), QStringLiteral("Settings folder of a built sample."),
                      QStringLiteral("dir")});
    parser.addOption({QStringLiteral("regulations"), QStringLiteral("Regulations to build."),
                      QStringLiteral("n"), QStringLiteral("50000")});
    parser.addOption({QStringLiteral("repeats"), QStringLiteral("Repeats per measurement."),
                      QStringLiteral("n"), QStringLiteral("7")});
    parser.addOption({QStringLiteral("family"), QStringLiteral("Family flag (empty: all)."),
                      QStringLiteral("flag"), QStringLiteral("DOKPAJAK")});
    parser.process(app);
    const int repeats = std::max(1, parser.value(QStringLiteral("repeats")).toInt());
    const QString family = parser.value(QStringLiteral("family"));

    QTemporaryDir temp;
    QString settings = parser.value(QStringLiteral("database"));
    if (settings.isEmpty()) {
        settings = temp.filePath(QStringLiteral("Vestara 6.0"));
        sampledata::Options o;
        o.regulations = parser.value(QStringLiteral("regulations")).toInt();
        std::printf("building a sample database of %d regulations...\n", o.regulations);
        std::fflush(stdout);
        if (const ErrorInfo e =
                sampledata::BuildSampleDatabase(settings, settings + QStringLiteral("/Table"), o)) {
            std::fprintf(stderr, "%s\n", qPrintable(e.text));
            return 1;
        }
    }
    const QString database = JoinPath(settings, QStringLiteral("Table"));
    SetYieldInterval(15);

    // The opener's table work.
    report("open-family", measure(
                              repeats, [&] { startEngine(settings, database, family); },
                              [] {
                                  if (!OpenRegulationTables(md(), [](int) {}))
                                      qFatal("the tables cannot be opened");
                              },
                              [] { CloseRegulationTables(md()); }));
    std::printf("  family %s: %d regulations\n",
                qPrintable(family.isEmpty() ? QStringLiteral("(all)") : family), md().recordCount);

    // The first row and the first regulation, as shown.
    startEngine(settings, database, family);
    OpenRegulationTables(md());
    report("first-row", measure(repeats, {},
                                [] {
                                    ModDefinition& s = md();
                                    const docview::CatalogueColumnReader reader(s, CatalogueColumns());
                                    const QStringList row = reader.row(0, s.recordList.front());
                                    RegulationFields fields(s.mainTable, s.lookupTable);
                                    GoToRecord(s.mainTable, s.recordList.front());
                                    relate4doAll(s.mainRelation);
                                    const RegulationSnapshot r = fields.read();
                                    QTextDocument doc;
                                    richtext::readRtf(r.body, &doc);
                                    const richtext::RichEditPositions positions(doc);
                                    MarkDocumentLinks(&doc, positions, ParseHyperlinkMemo(r.hyperlink));
                                    doc.setTextWidth(767);
                                    (void)doc.size();
                                    (void)row;
                                },
                                {}));

    // Re-sorts over the open family, as the window's row source makes them.
    docview::RecordListRows rows(md(), CatalogueColumns());
    const auto resort = [&rows](const char* expression) {
        rows.sort(md(), QLatin1String(expression), FamilyFilter(md().documentFamily));
    };
    report("resort-number", measure(repeats, {}, [&] { resort("DESCEND(NOMOR)"); }, {}));
    report("resort-type", measure(repeats, {}, [&] { resort("ASCEND(LISTJENIS->DESC)"); }, {}));
    const std::vector<std::int32_t> family0 = md().recordList;
    report("resort-hits",
           measure(
               repeats,
               [&] {
                   ModDefinition& s = md();
                   s.recordList.clear();
                   for (std::size_t i = 0; i < family0.size() && s.recordList.size() < 1000; i += 7)
                       s.recordList.push_back(family0[i]);
                   s.recordCount = std::int32_t(s.recordList.size());
                   s.resultListed = true;
               },
               [&] { resort("DESCEND(TGL)"); }, [] { md().resultListed = false; }));
    CloseRegulationTables(md());

    // The whole road through the window, until its first row is drawn.
    registerFeatures();
    report("window-open", measure(
                              repeats, [&] { startEngine(settings, database, family); },
                              [] {
                                  BenchHost host;
                                  const shell::Opener* open = shell::FeatureRegistry::instance().opener(
                                      QLatin1String(shell::names::OpenRegulations));
                                  (*open)(host);
                                  auto* w = qobject_cast<FrmPeraturan*>(host.shown);
                                  if (!w)
                                      qFatal("the window did not open");
                                  // Drawing the catalogue reads its visible rows.
                                  (void)w->catalogue()->view()->viewport()->grab();
                                  w->close();
                                  delete w;
                              },
                              {}));
    if (md().codeEngine)
        code4initUndo(md().codeEngine);
    resetModDefinition();
    return 0;
}
