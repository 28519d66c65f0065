// Timing of the catalogue report: the regulation layout over N generated rows, written to
// PDF (and RTF), with the peak resident memory after each size. The rows are made on
// demand by the recordset, so the memory figures are the engine's and the PDF writer's,
// not the rows'.
//
//   vestara-bench-report [rows ...]      default: 5000 50000
//
// Prints one line per size and output; the target for 50,000 rows to PDF is under 10 s,
// with a peak that does not grow with the page count.
#include "report/layout.h"
#include "report/recordset.h"
#include "report/renderer.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Rows computed from their index: memory stays flat whatever the count.
class GeneratedCatalogue : public report::IVSReportRecordset
{
public:
    // Row positions run from 0 to m_rows, where m_rows itself is the past-the-end position that
    // EndOfFile reports.
    explicit GeneratedCatalogue(qint32 rows) : m_rows(rows) {}
    // Filter and sort are ignored, so rows always come in index order.
    void ApplyFilter(const QString&) override {}
    void ApplySort(const QString&) override {}
    // The bookmark is only the row index, so SetBookmark returns to exactly that row; a QVariant
    // that is not a number gives toInt() 0, the first row.
    QVariant GetBookmark() const override { return m_current; }
    void SetBookmark(const QVariant& b) override { m_current = b.toInt(); }
    qint32 GetFieldCount() const override { return 3; }
    QString GetFieldName(qint32 i) const override
    {
        // Field indexes must be 0 to 2, matching GetFieldCount.
        static const char* const names[] = {"NomorDokumen", "Tanggal", "Perihal"};
        return QString::fromLatin1(names[i]);
    }
    qint32 GetFieldSize(qint32) const override { return report::kFieldSize; }
    qint32 GetFieldType(qint32) const override { return report::kFieldTypeText; }
    // Each value is computed from the current index alone. For index 100: field 0 is
    // "PER-101/PJ/2015" padded with spaces to 40 characters; field 1 gives day 1 + 100 % 28 = 17,
    // month 1 + (100 / 28) % 12 = 4 and year 2015, so "17/04/2015"; field 2 picks subject (700 +
    // 20) % 4 = 0.
    QVariant GetFieldValue(qint32 i) const override
    {
        static const char* const subjects[] = {
            "Tata Cara Pemotongan, Penyetoran dan Pelaporan Pajak Penghasilan Pasal 21 dan/atau Pasal 26 "
            "sehubungan dengan Pekerjaan, Jasa dan Kegiatan Orang Pribadi",
            "Penyesuaian Besarnya Penghasilan Tidak Kena Pajak",
            "Penetapan Kurs sebagai Dasar Pelunasan Bea Masuk, Pajak Pertambahan Nilai Barang dan Jasa dan "
            "Pajak "
            "Penjualan atas Barang Mewah, Bea Keluar dan Pajak Penghasilan",
            "Batas Waktu Penyampaian Surat Pemberitahuan Tahunan",
        };
        switch (i) {
        case 0:
            // The year drops by one every 3,000 rows, so row 49,999 of a 50,000-row run is dated
            // 1999.
            return QStringLiteral("PER-%1/PJ/%2")
                .arg(m_current + 1)
                .arg(2015 - m_current / 3000)
                .leftJustified(40);
        case 1:
            // Days stay within 1 to 28, so every generated date exists in every month.
            return QStringLiteral("%1/%2/%3")
                .arg(1 + m_current % 28, 2, 10, QLatin1Char('0'))
                .arg(1 + m_current / 28 % 12, 2, 10, QLatin1Char('0'))
                .arg(2015 - m_current / 3000);
        default:
            return QString::fromLatin1(subjects[(m_current * 7 + m_current / 5) % 4]);
        }
    }
    void MoveFirst() override { m_current = 0; }
    // MoveLast lands past the end, not on the last row, so EndOfFile is true right after it.
    void MoveLast() override { m_current = m_rows; }
    // Both moves clamp, so stepping past either end leaves the position at 0 or m_rows.
    void MoveNext() override { m_current = std::min(m_current + 1, m_rows); }
    void MovePrevious() override { m_current = std::max(m_current - 1, 0); }
    bool BegOfFile() const override { return m_current == 0; }
    bool EndOfFile() const override { return m_current >= m_rows; }

private:
    qint32 m_rows;
    qint32 m_current = 0;
};

// ru_maxrss is the highest resident size the process has reached so far. On Linux it is in
// kilobytes, hence the division by 1024 for MB. It never falls, so a smaller size measured after a
// larger one shows the larger one's peak.
long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform lets the bench run without a display, unless the caller has already
    // chosen a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times the catalogue layout over generated rows, to PDF and RTF, for each row count."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("rows"), QStringLiteral("Row counts (5000 50000)."),
                                 QStringLiteral("[rows ...]"));
    parser.process(app);
    QList<int> sizes;
    for (const QString& arg : parser.positionalArguments()) {
        bool ok = false;
        const int rows = arg.toInt(&ok);
        // Any argument that is not a positive integer stops the run with status 2 before anything
        // is timed; repeated counts are each timed.
        if (!ok || rows <= 0) {
            std::fprintf(stderr, "not a row count: %s (see --help)\n", qPrintable(arg));
            return 2;
        }
        sizes << rows;
    }
    if (sizes.isEmpty())
        sizes = {5000, 50000};

    // The layout is read once and shared by every renderer below.
    const report::LayoutResult loaded =
        report::loadLayout(QDir(QStringLiteral(VESTARA_FACE_DIR)).filePath("Catalogue.xml"), "Vestara");
    if (!loaded.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(loaded.error));
        return 1;
    }
    // The outputs stay in the temporary folder until exit, so the file sizes can be read after
    // each write.
    QTemporaryDir dir;
    std::printf("%-8s %-9s %8s %8s %10s %12s\n", "rows", "output", "pages", "seconds", "MB", "peak RSS MB");
    for (int rows : sizes) {
        // One recordset serves the pagination pass and both outputs of this size.
        GeneratedCatalogue recordset(rows);
        {
            // Pagination alone: the share of the PDF time spent reading and measuring rows.
            report::Renderer renderer(*loaded.layout);
            renderer.setRecordset(&recordset);
            QElapsedTimer timer;
            timer.start();
            if (!renderer.paginate().ok())
                return 1;
            // No file is written here, so the MB column shows "-".
            std::printf("%-8d %-9s %8d %8.2f %10s %12.1f\n", rows, "paginate", renderer.pageCount(),
                        timer.elapsed() / 1000.0, "-", peakRssKb() / 1024.0);
        }
        for (const char* kind : {"pdf", "rtf"}) {
            report::Renderer renderer(*loaded.layout);
            renderer.setRecordset(&recordset);
            renderer.setParameters({{"productTitle", "Vestara 6.0"}, {"userName", "Bench"}});
            const QString path = dir.filePath(QStringLiteral("catalogue-%1.%2").arg(rows).arg(kind));
            QElapsedTimer timer;
            timer.start();
            // Comparing as QByteArray compares the text, not the pointer.
            const report::RenderResult r =
                QByteArray(kind) == "pdf" ? renderer.writePdf(path) : renderer.writeRtf(path);
            // The time is read before the error check, so it covers only the write.
            const double seconds = timer.elapsed() / 1000.0;
            if (!r.ok()) {
                std::fprintf(stderr, "%s\n", qPrintable(r.error));
                return 1;
            }
            std::printf("%-8d %-9s %8d %8.2f %10.1f %12.1f\n", rows, kind, renderer.pageCount(), seconds,
                        QFileInfo(path).size() / 1048576.0, peakRssKb() / 1024.0);
            // Flushing shows each line as soon as it is done, even when stdout is piped, while
            // larger sizes are still running.
            std::fflush(stdout);
        }
    }
    return 0;
}
