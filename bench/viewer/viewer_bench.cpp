// The document viewer (the attachment viewer's window) with a 300-page RTF document.
// Targets: opening (the document replaced, paginated, its panes and footers set, the first frame
// drawn) under 300 ms; each frame while scrolling drawn under 16 ms.
#include "bigdocument.h"
#include "common/state.h"
#include "docview/textviewerwindow.h"
#include "textcontrol/textcontrol.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>

using namespace docview;
using benchdoc::bigRtf;

namespace {

struct Viewer
{
    TextViewerWindow window{nullptr};
    QImage frame;

    Viewer()
    {
        common::md().productTitle = QStringLiteral("Vestara 6.0");
        window.load();
        window.setWindowTitle(QStringLiteral("Lampiran - Peraturan Menteri Keuangan Nomor 1/PMK.03/2014"));
        window.resize(1600, 1000);
        window.showTimer()->start();
        window.show();
        QApplication::processEvents();
        window.client()->show();
        QApplication::processEvents();
    }
    textcontrol::TextControl& text() { return *window.textControl(); }
    // The document as it stands once the background pagination has finished.
    void load(const QByteArray& rtf)
    {
        window.reload(rtf);
        text().pageCount();
        QApplication::processEvents();
    }
    void drawFrame()
    {
        QWidget* vp = text().viewport();
        if (frame.size() != vp->size())
            frame = QImage(vp->size(), QImage::Format_ARGB32_Premultiplied);
        vp->render(&frame);
    }
};

// What the reader waits for after choosing the attachment: `ReloadSB` (the document replaced, its
// panes and footers set) and the first frame on screen. The rest of the pagination follows in
// short idle steps (BM_PaginateInBackground).
void BM_OpenAttachment300Pages(benchmark::State& state)
{
    Viewer v;
    const QByteArray& rtf = bigRtf();
    for (auto _ : state) {
        v.window.reload(rtf);
        v.drawFrame();
    }
    state.counters["pages"] = v.text().pageCount();
    state.counters["rtf_kb"] = rtf.size() / 1024.0;
}
BENCHMARK(BM_OpenAttachment300Pages)->Unit(benchmark::kMillisecond)->Iterations(5);

// The whole pagination after opening, as the viewer does it in idle steps of about 8 ms (the
// page pane's count grows to the exact one meanwhile); each iteration is one complete pass.
void BM_PaginateInBackground(benchmark::State& state)
{
    Viewer v;
    const QByteArray& rtf = bigRtf();
    int steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        v.window.reload(rtf);
        state.ResumeTiming();
        steps = 0;
        while (!v.text().pagedDocument()->layoutMore(8))
            ++steps;
    }
    state.counters["idle_steps"] = steps;
    state.counters["pages"] = v.text().pageCount();
}
BENCHMARK(BM_PaginateInBackground)->Unit(benchmark::kMillisecond)->Iterations(3);

// Scrolling through the whole document one screen at a time (zoom 100 % and 50 %): each iteration
// is one frame; the slowest frame of the run is reported too.
void BM_ScrollFrame(benchmark::State& state)
{
    Viewer v;
    v.load(bigRtf());
    v.window.viewer()->sliderPaneClick(5, int(state.range(0)));
    QApplication::processEvents();
    QScrollBar* bar = v.text().verticalScrollBar();
    QElapsedTimer clock;
    double slowest = 0;
    int frames = 0;
    for (auto _ : state) {
        clock.start();
        int next = bar->value() + bar->pageStep();
        if (next > bar->maximum())
            next = 0;
        bar->setValue(next);
        v.drawFrame();
        slowest = std::max(slowest, clock.nsecsElapsed() / 1e6);
        ++frames;
    }
    state.counters["pages"] = v.text().pageCount();
    state.counters["slowest_ms"] = slowest;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_ScrollFrame)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond);

// One wheel notch at a time, as a reader scrolls line by line.
void BM_WheelFrame(benchmark::State& state)
{
    Viewer v;
    v.load(bigRtf());
    QScrollBar* bar = v.text().verticalScrollBar();
    for (auto _ : state) {
        int next = bar->value() + 120;
        if (next > bar->maximum())
            next = 0;
        bar->setValue(next);
        v.drawFrame();
    }
}
BENCHMARK(BM_WheelFrame)->Unit(benchmark::kMillisecond);

// Mark-all of a frequent word through the find bar, then the next find.
void BM_MarkAllAndFind(benchmark::State& state)
{
    Viewer v;
    v.load(bigRtf());
    v.window.viewer()->setFindText(QStringLiteral("penghasilan"));
    int marked = 0;
    for (auto _ : state) {
        marked = v.window.viewer()->markAllOccurrences();
        v.window.viewer()->findInDocument(true);
        v.drawFrame();
    }
    state.counters["marked"] = marked;
}
BENCHMARK(BM_MarkAllAndFind)->Unit(benchmark::kMillisecond);

} // namespace
