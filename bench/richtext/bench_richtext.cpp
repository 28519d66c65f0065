// Reading a regulation body: RTF to document, RTF to plain text, and the rich-edit position map.
// Targets on a 200 KB body: reading under 20 ms, plain text under 5 ms.
#include "richtext/richeditpositions.h"
#include "richtext/rtf.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

// A body shaped like the regulations in the database: chapters, articles with numbered
// paragraphs of Indonesian legal text, bold headings, italic terms, rate tables and links.
QByteArray regulationBody(qsizetype targetSize)
{
    // The header declares two fonts and a colour table whose entry 1 is the blue that \cf1 uses
    // for links. Paper and margins are given in twips, at 1440 per inch, and \fs24 sets 12 pt,
    // since font sizes are in half-points.
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
                     "{\\f1\\fswiss\\fcharset0 Arial;}}{\\colortbl;\\red0\\green0\\blue255;}"
                     "\\paperw11906\\paperh16838\\margl1440\\margr1440\\margt1440\\margb1440\\f0\\fs24\r\n";
    // Each paragraph uses sentence (article + ayat) % 4, so neighbouring paragraphs differ.
    const char* sentences[] = {
        "Dalam Peraturan Pemerintah ini yang dimaksud dengan penghasilan adalah setiap tambahan kemampuan "
        "ekonomis yang diterima atau diperoleh Wajib Pajak, baik yang berasal dari Indonesia maupun dari "
        "luar "
        "Indonesia, yang dapat dipakai untuk konsumsi atau untuk menambah kekayaan Wajib Pajak yang "
        "bersangkutan.",
        "Atas penghasilan sebagaimana dimaksud pada ayat (1) dikenai Pajak Penghasilan yang bersifat final "
        "dengan tarif sebesar 0,5% (nol koma lima persen) dari jumlah peredaran bruto setiap bulan.",
        "Ketentuan lebih lanjut mengenai tata cara pemotongan, penyetoran, dan pelaporan diatur dengan "
        "Peraturan Menteri Keuangan, dengan memperhatikan ketentuan dalam {\\i Undang-Undang} Nomor 36 Tahun "
        "2008.",
        "Pengusaha Kena Pajak wajib memungut, menyetor, dan melaporkan Pajak Pertambahan Nilai yang terutang "
        "atas penyerahan Barang Kena Pajak dan/atau Jasa Kena Pajak di dalam Daerah Pabean."};
    int article = 1;
    // Whole articles are appended until the size reaches the target, so the body ends up slightly
    // over it, plus the closing brace.
    while (rtf.size() < targetSize) {
        // A chapter opens at articles 1, 11, 21 and so on, numbered article / 10 + 1: article 11
        // gives BAB 2.
        if (article % 10 == 1)
            rtf += "\\pard\\qc\\sb240\\sa120{\\b BAB " + QByteArray::number(article / 10 + 1) +
                   "\\line KETENTUAN UMUM}\\par\r\n";
        rtf += "\\pard\\qc\\sb120{\\b Pasal " + QByteArray::number(article) + "}\\par\r\n";
        for (int ayat = 1; ayat <= 4; ++ayat) {
            rtf += "\\pard\\qj\\li567\\fi-567 (" + QByteArray::number(ayat) + ")\\tab ";
            rtf += sentences[(article + ayat) % 4];
            if (ayat == 2 && article % 7 == 0)
                rtf += " Lihat {\\field{\\*\\fldinst HYPERLINK \"http://www.pajak.go.id/pp-" +
                       QByteArray::number(article) + "\"}{\\fldrslt {\\ul\\cf1 Peraturan Pemerintah Nomor " +
                       QByteArray::number(article) + "}}} untuk caf\\'e9 dan \\u269?ontoh.";
            rtf += "\\par\r\n";
        }
        // Every twelfth article gets a five-row table with a bold header row. Its two bordered
        // cells end at 5000 and 7500 twips, and a blank paragraph stands on each side of it.
        if (article % 12 == 0) {
            rtf += "\\pard\\par\r\n";
            const char* rows[][2] = {{"{\\b Lapisan Penghasilan Kena Pajak}", "{\\b Tarif Pajak}"},
                                     {"sampai dengan Rp60.000.000,00", "5%"},
                                     {"di atas Rp60.000.000,00 sampai dengan Rp250.000.000,00", "15%"},
                                     {"di atas Rp250.000.000,00 sampai dengan Rp500.000.000,00", "25%"},
                                     {"di atas Rp500.000.000,00", "30%"}};
            for (const auto& row : rows) {
                rtf += "\\trowd\\trgaph108\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\c"
                       "ellx5000"
                       "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx7500\r\n"
                       "\\pard\\intbl ";
                rtf += row[0];
                rtf += "\\cell\\pard\\intbl\\qc ";
                rtf += row[1];
                rtf += "\\cell\\row\r\n";
            }
            rtf += "\\pard\\par\r\n";
        }
        ++article;
    }
    rtf += "}";
    return rtf;
}

const QByteArray& body()
{
    // The static is built on the first call and reused by every benchmark; main calls body()
    // first, so the building is never inside a timing.
    static const QByteArray rtf = regulationBody(200 * 1024);
    return rtf;
}

void BM_ReadRtf(benchmark::State& state)
{
    const QByteArray& rtf = body();
    for (auto _ : state) {
        // A fresh document each iteration times reading into an empty document; DoNotOptimize on
        // the character count keeps the result in use.
        QTextDocument doc;
        richtext::readRtf(rtf, &doc);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    // Bytes processed lets the library report throughput over the RTF size.
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_ReadRtf)->Unit(benchmark::kMillisecond);

void BM_PlainTextFromRtf(benchmark::State& state)
{
    const QByteArray& rtf = body();
    // This path goes straight from the RTF bytes to plain text, to compare with
    // BM_PlainTextOfDocument, which starts from a document already read.
    for (auto _ : state)
        benchmark::DoNotOptimize(richtext::plainTextFromRtf(rtf));
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_PlainTextFromRtf)->Unit(benchmark::kMillisecond);

void BM_PlainTextOfDocument(benchmark::State& state)
{
    QTextDocument doc;
    // The document is read once outside the loop, so only the plain-text extraction is timed.
    richtext::readRtf(body(), &doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(richtext::plainText(doc));
}
BENCHMARK(BM_PlainTextOfDocument)->Unit(benchmark::kMillisecond);

void BM_BuildPositionMap(benchmark::State& state)
{
    QTextDocument doc;
    richtext::readRtf(body(), &doc);
    for (auto _ : state) {
        // The map is rebuilt from the same document in every iteration, so each iteration times
        // one full build.
        const richtext::RichEditPositions positions(doc);
        benchmark::DoNotOptimize(positions.length());
    }
}
BENCHMARK(BM_BuildPositionMap)->Unit(benchmark::kMillisecond);

void BM_PositionLookup(benchmark::State& state)
{
    QTextDocument doc;
    richtext::readRtf(body(), &doc);
    const richtext::RichEditPositions positions(doc);
    // The fixed seed gives the same sequence of positions in every run. bounded(end) returns 0 to
    // end - 1, and each lookup converts to a rich-edit position and back.
    QRandomGenerator random(7);
    const int end = doc.characterCount();
    for (auto _ : state) {
        const int p = int(random.bounded(end));
        benchmark::DoNotOptimize(positions.toDocument(positions.toRichEdit(p)));
    }
}
// A single lookup is far shorter than a millisecond, hence nanoseconds.
BENCHMARK(BM_PositionLookup)->Unit(benchmark::kNanosecond);

void BM_WriteRtf(benchmark::State& state)
{
    QTextDocument doc;
    // The sections returned by the reader are passed back to the writer, and only the writing is
    // timed.
    const auto result = richtext::readRtf(body(), &doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(richtext::writeRtf(doc, result.sections));
}
BENCHMARK(BM_WriteRtf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // This line builds the body before any benchmark and reports its size on stderr, leaving
    // stdout to the benchmark library.
    std::fprintf(stderr, "regulation body: %lld bytes of RTF\n", static_cast<long long>(body().size()));
    // Initialize takes the library's own flags from the command line before the benchmarks run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
