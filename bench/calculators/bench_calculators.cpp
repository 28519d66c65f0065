// vestara-bench-calculators: the time a user waits after "Hitung" and after opening the form
// browser.
//
//   vestara-bench-calculators [--repeats N] [--nodes N]
//
// Printed per measurement: the median and the slowest of N runs in milliseconds.
//  - the monthly gross-up that runs all 100 passes (the worst case of a click);
//  - the final-period gross-up that converges in 8 passes;
//  - one computation without gross-up, and one subtotal (what every focus change runs);
//  - reading a DFFORMULIR of N nodes (folders of 20 forms) into the tree.
#include "calculators/formtree.h"
#include "calculators/pph21worksheet.h"
#include "xbase/engine.h"
#include "xbase/field.h"
#include "xbase/table.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace calculators;

namespace {

// Runs the work the given number of times, timing each run on its own in nanoseconds and
// converting to milliseconds. The times are then sorted, so the median is the element at size/2
// and the slowest is the last one. With 30 repeats the median is index 15, the upper of the two
// middle runs. repeats must be at least 1, because an empty vector has no element to index; main
// enforces this.
void measure(const char* what, int repeats, const std::function<void()>& work)
{
    std::vector<double> ms;
    for (int i = 0; i < repeats; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-44s median %8.3f ms   slowest %8.3f ms\n", what, ms[ms.size() / 2], ms.back());
}

Pph21Worksheet worksheet(Pph21Window window, const char* salary, bool grossUp)
{
    Pph21Worksheet w(window);
    w.chooseGrossUp(grossUp);
    w.setText(1, QString::fromLatin1(salary));
    return w;
}

// Writes a DFFORMULIR table of exactly `nodes` records into `where`: forms first, then folders,
// then the root "Main". Each group is written in reverse of its tree order. For 2000 nodes there
// are 2000/21 = 95 folders, 2000 - 95 - 1 = 1904 forms (i from 1903 down to 0) and one root. A
// form i belongs to folder D(i/20 % folders), so forms 1900 to 1903 wrap round to D0.
void writeForms(const QString& where, int nodes)
{
    auto field = [](const char* name, char type, int width) {
        xbase::FieldInfo f;
        f.name = name;
        f.type = type;
        f.width = width;
        return f;
    };
    xbase::Engine engine;
    // The eight fields set here are the ones the add lambda fills in below. A failed create stops
    // the program.
    xbase::Table* t = engine.create(QDir(where).filePath(QStringLiteral("DFFORMULIR.dbf")),
                                    {field("NODEKEY", 'C', 20), field("NODENAME", 'C', 80), field("ASFOLDER", 'L', 1),
                                     field("NODELEVEL", 'N', 3), field("POSITION", 'N', 5), field("PARENTKEY", 'C', 20),
                                     field("ALAMATFORM", 'C', 120), field("TYPE", 'N', 2)});
    if (!t)
        qFatal("cannot create DFFORMULIR");
    // Each record is started, blanked, filled field by field and then appended, so every field of
    // every record is set explicitly.
    auto add = [&](const QString& key, const QString& name, bool folder, int level, int position,
                   const QString& parent, const QString& address, int type) {
        t->appendStart();
        t->blank();
        t->field(QStringLiteral("NODEKEY"))->assign(QStringView(key));
        t->field(QStringLiteral("NODENAME"))->assign(QStringView(name));
        t->field(QStringLiteral("ASFOLDER"))->assignLogical(folder);
        t->field(QStringLiteral("NODELEVEL"))->assignLong(level);
        t->field(QStringLiteral("POSITION"))->assignLong(position);
        t->field(QStringLiteral("PARENTKEY"))->assign(QStringView(parent));
        t->field(QStringLiteral("ALAMATFORM"))->assign(QStringView(address));
        t->field(QStringLiteral("TYPE"))->assignLong(type);
        t->append();
    };
    // Forms first and in reverse, so the sort has work to do.
    const int folders = std::max(1, nodes / 21);
    // This loop writes nodes - folders - 1 forms. Within each group of 20, POSITION runs from 20
    // down to 1 and TYPE cycles through 1 to 4. With the minimum of 3 nodes there is one folder
    // and one form (i = 0).
    for (int i = nodes - folders - 2; i >= 0; --i)
        add(QStringLiteral("F%1").arg(i), QStringLiteral("Formulir %1").arg(i), false, 2, 20 - i % 20,
            QStringLiteral("D%1").arg(i / 20 % folders), QStringLiteral("D%1\\form%2.xlsx").arg(i / 20 % folders).arg(i),
            1 + i % 4);
    // Folders sit at level 1 under the root, positioned by their index, with no form address.
    for (int d = folders - 1; d >= 0; --d)
        add(QStringLiteral("D%1").arg(d), QStringLiteral("Folder %1").arg(d), true, 1, d, QStringLiteral("Main"),
            QString(), 0);
    add(QStringLiteral("Main"), QStringLiteral("Formulir Perpajakan"), true, 0, 1, QString(), QString(), 0);
    // The table is closed before the timed loads, which read the folder through an engine of their
    // own.
    engine.close(t);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times the PPh 21 computations and the loading of the form tree."));
    parser.addHelpOption();
    const QCommandLineOption repeatsOpt(QStringLiteral("repeats"), QStringLiteral("Runs per measurement (30)."),
                                        QStringLiteral("N"), QStringLiteral("30"));
    const QCommandLineOption nodesOpt(QStringLiteral("nodes"), QStringLiteral("Nodes of the form tree (2000)."),
                                      QStringLiteral("N"), QStringLiteral("2000"));
    parser.addOptions({repeatsOpt, nodesOpt});
    parser.process(app);
    bool repeatsOk = false, nodesOk = false;
    // toInt reports through the ok flags, so a value that is not a number is rejected below and
    // does not silently become 0.
    const int repeats = parser.value(repeatsOpt).toInt(&repeatsOk);
    const int nodes = parser.value(nodesOpt).toInt(&nodesOk);
    // At least 3 nodes are needed so that writeForms can write the root, one folder and one form.
    // Bad input exits with code 2.
    if (!repeatsOk || repeats < 1 || !nodesOk || nodes < 3) {
        std::fprintf(stderr, "--repeats takes a count of at least 1, --nodes at least 3 (see --help)\n");
        return 2;
    }

    // The pass count is checked, so the measurement fails loudly if this input stops driving the
    // gross-up through all 100 passes.
    measure("monthly gross-up, 100 passes", repeats, [] {
        Pph21Worksheet w = worksheet(Pph21Window::Monthly, "10000000", true);
        w.hitung();
        if (w.grossUpPasses().size() != 100)
            qFatal("expected 100 passes");
    });
    // Unlike the monthly case, the number of passes is not checked here.
    measure("final-period gross-up, 8 passes", repeats, [] {
        Pph21Worksheet w = worksheet(Pph21Window::FinalPeriod, "120000000", true);
        w.hitung();
    });
    measure("monthly computation without gross-up", repeats, [] {
        Pph21Worksheet w = worksheet(Pph21Window::Monthly, "10000000", false);
        w.hitung();
    });
    measure("subtotal (one focus change)", repeats, [] {
        Pph21Worksheet w = worksheet(Pph21Window::Monthly, "10000000", false);
        w.focusOut(1);
    });

    // The temporary folder, and the table written into it, are removed when main returns.
    QTemporaryDir dir;
    writeForms(dir.path(), nodes);
    // The label is kept in a named QByteArray so that its constData stays valid until measure
    // prints it.
    const QByteArray label = QStringLiteral("form tree of %1 nodes").arg(nodes).toLatin1();
    // A fresh engine is created on every run, so each load opens the table from nothing. Any
    // unavailable tree or load error aborts the run with the error text.
    measure(label.constData(), repeats, [&] {
        xbase::Engine engine;
        const FormTreeLoad l = LoadFormTree(engine, dir.path());
        if (!l.available || l.error)
            qFatal("the form tree did not load: %s", qPrintable(l.error.text));
    });
    return 0;
}
