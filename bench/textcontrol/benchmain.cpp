// The main of the benchmarks that need widgets (linked in as vestara_benchmain): an application
// on the offscreen platform unless QT_QPA_PLATFORM names another, then Google Benchmark over the
// benchmarks the program registered.
#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
