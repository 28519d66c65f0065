// Opening, paginating, drawing and scrolling a 300-page document in the text control.
// Targets: the document opened with its first page shown under 300 ms (BM_OpenRtfInView), the
// rest paginated in idle steps that each leave the event loop within a frame or two (its
// slowest_step_ms), one page drawn under 16 ms. BM_OpenRtf300Pages is the whole pagination in
// one go, for comparison: the view never waits for it.
#include "bigdocument.h"
#include "richtext/rtf.h"
#include "textcontrol/documentio.h"
#include "textcontrol/textcontrol.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <benchmark/benchmark.h>

using namespace textcontrol;
using benchdoc::bigHtml;
using benchdoc::bigRtf;

namespace {

// What the reader waits for: the document loaded and its first page on screen. The other
// pages are paginated afterwards in short idle steps (BM_PaginateOnly300Pages in total).
void BM_OpenHtmlFirstPage(benchmark::State& state)
{
    bigHtml(); // built once, outside the timing
    QImage image(794, 1123, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        PagedDocument doc;
        doc.setHtml(bigHtml());
        benchmark::DoNotOptimize(doc.pagesSoFar());
        QPainter p(&image);
        doc.renderPage(&p, 0, QRectF(0, 0, 794, 1123));
    }
}
BENCHMARK(BM_OpenHtmlFirstPage)->Unit(benchmark::kMillisecond);

void BM_OpenRtfFirstPage(benchmark::State& state)
{
    const QByteArray& rtf = bigRtf();
    if (rtf.isEmpty()) {
        state.SkipWithError("RTF writer unavailable");
        return;
    }
    QImage image(794, 1123, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        PagedDocument doc;
        const IoResult r = loadData(doc, rtf, Format::Rtf);
        benchmark::DoNotOptimize(r.ok);
        state.counters["sections"] = doc.sectionCount();
        state.counters["chars"] = doc.document()->characterCount();
        QPainter p(&image);
        doc.renderPage(&p, 0, QRectF(0, 0, 794, 1123));
    }
}
BENCHMARK(BM_OpenRtfFirstPage)->Unit(benchmark::kMillisecond);

// The reader's wait in the window: the RTF read into a shown text control and its first page drawn
// (the iteration's time). Then the event loop runs until the idle steps have paginated the rest:
// paginate_ms in all, slowest_step_ms the longest turn of the loop meanwhile (how long a click or
// a key could wait), pages the final count, one_shot_pages the count of a one-go pagination.
void BM_OpenRtfInView(benchmark::State& state)
{
    const QByteArray& rtf = bigRtf();
    if (rtf.isEmpty()) {
        state.SkipWithError("RTF writer unavailable");
        return;
    }
    TextControl control;
    control.resize(1100, 800);
    control.setFooter(Footer::documentFooter(QStringLiteral("Vestara 6.0")));
    control.show();
    QCoreApplication::processEvents();
    QImage frame(control.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    double paginateMs = 0;
    double slowest = 0;
    int steps = 0;
    int firstPages = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(control.loadData(rtf, Format::Rtf).ok);
        control.viewport()->render(&frame);
        state.PauseTiming();
        firstPages = control.pagedDocument()->pagesSoFar();
        QElapsedTimer all;
        all.start();
        bool complete = false;
        steps = 0;
        slowest = 0;
        while (!complete) {
            QElapsedTimer step;
            step.start();
            QCoreApplication::processEvents();
            slowest = std::max(slowest, step.nsecsElapsed() / 1e6);
            ++steps;
            control.pagedDocument()->pagesSoFar(&complete);
        }
        paginateMs = all.nsecsElapsed() / 1e6;
        state.ResumeTiming();
    }
    PagedDocument oneShot;
    loadData(oneShot, rtf, Format::Rtf);
    state.counters["pages_at_first_frame"] = firstPages;
    state.counters["paginate_ms"] = paginateMs;
    state.counters["slowest_step_ms"] = slowest;
    state.counters["loop_turns"] = steps;
    state.counters["pages"] = control.pageCount();
    state.counters["one_shot_pages"] = oneShot.pageCount();
}
BENCHMARK(BM_OpenRtfInView)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ReadRtfOnly(benchmark::State& state)
{
    const QByteArray& rtf = bigRtf();
    int chars = 0;
    for (auto _ : state) {
        QTextDocument doc;
        benchmark::DoNotOptimize(richtext::readRtf(rtf, &doc).ok);
        chars = doc.characterCount();
    }
    state.counters["chars"] = chars;
}
BENCHMARK(BM_ReadRtfOnly)->Unit(benchmark::kMillisecond);

void BM_SetHtmlOnly(benchmark::State& state)
{
    bigHtml(); // built once, outside the timing
    for (auto _ : state) {
        QTextDocument doc;
        doc.setHtml(bigHtml());
        benchmark::DoNotOptimize(doc.characterCount());
    }
}
BENCHMARK(BM_SetHtmlOnly)->Unit(benchmark::kMillisecond);

void BM_OpenHtml300Pages(benchmark::State& state)
{
    bigHtml(); // built once, outside the timing
    int pages = 0;
    for (auto _ : state) {
        PagedDocument doc;
        doc.setHtml(bigHtml());
        pages = doc.pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_OpenHtml300Pages)->Unit(benchmark::kMillisecond);

void BM_PaginateOnly300Pages(benchmark::State& state)
{
    PagedDocument doc;
    doc.setHtml(bigHtml());
    int pages = doc.pageCount();
    bool wide = false;
    for (auto _ : state) {
        // A page-setup change relayouts the whole document.
        wide = !wide;
        doc.setPageSetupAll(makePageSetup(PaperSize::A4, false, wide ? 1400 : 1440));
        pages = doc.pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PaginateOnly300Pages)->Unit(benchmark::kMillisecond);

void BM_OpenRtf300Pages(benchmark::State& state)
{
    const QByteArray& rtf = bigRtf();
    if (rtf.isEmpty()) {
        state.SkipWithError("RTF writer unavailable");
        return;
    }
    int pages = 0;
    for (auto _ : state) {
        PagedDocument doc;
        const IoResult r = loadData(doc, rtf, Format::Rtf);
        pages = doc.pageCount();
        benchmark::DoNotOptimize(r.ok);
    }
    state.counters["pages"] = pages;
    state.counters["rtf_kb"] = rtf.size() / 1024.0;
}
BENCHMARK(BM_OpenRtf300Pages)->Unit(benchmark::kMillisecond);

void BM_OpenThreeSections300Pages(benchmark::State& state)
{
    bigHtml(); // built once, outside the timing
    int pages = 0;
    for (auto _ : state) {
        PagedDocument doc;
        doc.setHtml(bigHtml());
        const int third = doc.document()->characterCount() / 3;
        const int a = doc.document()->findBlock(third).position();
        const int b = doc.document()->findBlock(2 * third).position();
        doc.setSections({Section{0, makePageSetup(PaperSize::A4)},
                         Section{a, makePageSetup(PaperSize::A4, true)},
                         Section{b, makePageSetup(PaperSize::Letter)}});
        pages = doc.pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_OpenThreeSections300Pages)->Unit(benchmark::kMillisecond);

void BM_DrawPageAt100(benchmark::State& state)
{
    PagedDocument doc;
    doc.setHtml(bigHtml());
    doc.setFooter(Footer::documentFooter(QStringLiteral("Vestara 6.0")));
    doc.markAll(QStringLiteral("pajak"));
    const int pages = doc.pageCount();
    QImage image(794, 1123, QImage::Format_ARGB32_Premultiplied);
    RenderOptions options;
    options.marks = true;
    int page = 0;
    for (auto _ : state) {
        page = (page + 37) % pages;
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        doc.renderPage(&p, page, QRectF(0, 0, 794, 1123), options);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_DrawPageAt100)->Unit(benchmark::kMillisecond);

void BM_ScrollPageView(benchmark::State& state)
{
    TextControl control;
    control.resize(1100, 800);
    control.setHtml(bigHtml());
    control.setFooter(Footer::documentFooter(QStringLiteral("Vestara 6.0")));
    control.setZoom(int(state.range(0)));
    control.show();
    QCoreApplication::processEvents();
    QScrollBar* bar = control.verticalScrollBar();
    QImage frame(control.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // One wheel notch, then one frame of the viewport.
        int next = bar->value() + 120;
        if (next >= bar->maximum())
            next = 0;
        bar->setValue(next);
        control.viewport()->render(&frame);
    }
    state.counters["pages"] = control.pageCount();
}
BENCHMARK(BM_ScrollPageView)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_MarkAll300Pages(benchmark::State& state)
{
    PagedDocument doc;
    doc.setHtml(bigHtml());
    int hits = 0;
    for (auto _ : state) {
        hits = doc.markAll(QStringLiteral("penghasilan"));
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_MarkAll300Pages)->Unit(benchmark::kMillisecond);

} // namespace
