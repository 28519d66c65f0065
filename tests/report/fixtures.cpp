/*
 * Builds sample data for the report tests: catalogue rows of regulations, treaty rows and
 * exchange-rate rows, each a vector of string rows whose columns follow the field lists in
 * fixtures.h. Every value comes from arithmetic on the row index, so the same count always gives
 * the same rows. The file also gives the layout folder, parses layouts from XML text, and reads
 * PDF pages back through pdftotext while reporting whether the tool exists.
 */
#include "fixtures.h"

#include "testprograms.h"

#include <QDate>
#include <QLocale>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace reporttest {

QString faceDir()
{
    // The VESTARA_FACE_DIR macro must be defined by the build.
    return QStringLiteral(VESTARA_FACE_DIR);
}

namespace {

// Eight subjects, several of them long; they are indexed modulo 8.
const char* const kSubjects[] = {
    "Tata Cara Pemotongan, Penyetoran dan Pelaporan Pajak Penghasilan Pasal 21 dan/atau Pasal 26 "
    "sehubungan dengan Pekerjaan, Jasa dan Kegiatan Orang Pribadi",
    "Perubahan atas Peraturan Menteri Keuangan Nomor 141/PMK.03/2015 tentang Jenis Jasa Lain",
    "Penetapan Kurs sebagai Dasar Pelunasan Bea Masuk, Pajak Pertambahan Nilai Barang dan Jasa dan "
    "Pajak Penjualan atas Barang Mewah, Bea Keluar dan Pajak Penghasilan yang Berlaku untuk Tanggal "
    "1 Juli 2015 sampai dengan 7 Juli 2015",
    "Batas Waktu Penyampaian Surat Pemberitahuan Tahunan",
    "Penyesuaian Besarnya Penghasilan Tidak Kena Pajak",
    "Tata Cara Pengembalian Kelebihan Pembayaran Pajak yang Seharusnya Tidak Terutang",
    "Pelaksanaan Undang-Undang Nomor 28 Tahun 2007 tentang Ketentuan Umum dan Tata Cara Perpajakan "
    "sebagaimana telah beberapa kali diubah terakhir dengan Undang-Undang Nomor 16 Tahun 2009",
    "Bentuk dan Tata Cara Pembuatan Faktur Pajak Elektronik (e-Faktur)",
};

// Five number patterns, picked in turn by the row index modulo 5; %1 is the running number and %2
// the year.
const char* const kKinds[] = {"PER-%1/PJ/%2", "%1/PMK.03/%2", "SE-%1/PJ/%2", "KEP-%1/PJ/%2",
                              "PP %1 TAHUN %2"};

} // namespace

std::vector<QStringList> catalogueRows(int count)
{
    std::vector<QStringList> rows;
    rows.reserve(static_cast<size_t>(count));
    QDate date(2015, 6, 30);
    for (int i = 0; i < count; ++i) {
        // For example, row 0 gives "PER-1/PJ/2015" and row 3 gives "KEP-4/PJ/2015". The number is
        // padded with spaces to 40 characters, like a fixed-width column.
        const QString number = QString::fromLatin1(kKinds[i % 5]).arg(i + 1).arg(date.year());
        // (i*7 + i/3) % 8 scatters the subjects: rows 0, 1, 2 and 3 get subjects 0, 7, 6 and 6.
        rows.push_back({number.leftJustified(40, u' '), date.toString(QStringLiteral("dd/MM/yyyy")),
                        QString::fromUtf8(kSubjects[(i * 7 + i / 3) % 8])});
        // Steps back 0, 1, 2, 3 days in turn, so dates never rise and some repeat. Rows 0 and 1
        // are both 30/06/2015, row 2 is 29/06 and row 3 is 27/06.
        date = date.addDays(-(i % 4));
    }
    return rows;
}

std::vector<QStringList> treatyRows(int count)
{
    static const char* const countries[] = {"Afrika Selatan", "Aljazair",  "Amerika Serikat",
                                            "Australia",      "Austria",   "Bangladesh",
                                            "Belanda",        "Belgia",    "Brunei Darussalam",
                                            "Bulgaria",       "Ceko",      "Denmark",
                                            "Filipina",       "Finlandia", "Hongaria",
                                            "India",          "Inggris",   "Italia",
                                            "Jepang",         "Jerman",    "Kanada",
                                            "Korea Selatan"};
    static const char* const statuses[] = {"In Force", "Not In Force", "In Force/C", "Terminated"};
    std::vector<QStringList> rows;
    for (int i = 0; i < count; ++i) {
        // Signed dates are 397 days apart. A "-" appears for the signed date when i%9 is 4 and for
        // the effective date when i%5 is 3. The effective date is 300 days after signing, and the
        // status changes every three rows.
        const QDate signedOn = QDate(1975, 3, 1).addDays(i * 397);
        const QString country = QString::fromUtf8(countries[i % 22]);
        rows.push_back(
            {country, QString::fromLatin1(statuses[(i / 3) % 4]),
             i % 9 == 4 ? QStringLiteral("-") : signedOn.toString(QStringLiteral("dd/MM/yyyy")),
             i % 5 == 3 ? QStringLiteral("-") : signedOn.addDays(300).toString(QStringLiteral("dd/MM/yyyy")),
             QStringLiteral("Persetujuan antara Pemerintah Republik Indonesia dan Pemerintah %1 "
                            "tentang Penghindaran Pajak Berganda dan Pencegahan Pengelakan Pajak "
                            "atas Penghasilan")
                 .arg(country)});
    }
    return rows;
}

std::vector<QStringList> rateRows(int count)
{
    std::vector<QStringList> rows;
    QLocale locale(QLocale::English);
    QDate date(2015, 6, 30);
    for (int i = 0; i < count; ++i) {
        // Row 0 has a middle rate of 13300, so its sell rate is "13,366.50" and its buy rate
        // "13,233.50" with English group separators.
        const double middle = 13300 + 25.0 * ((i * 37) % 23) - i * 0.75;
        rows.push_back({date.toString(QStringLiteral("dd/MM/yyyy")), locale.toString(middle + 66.5, 'f', 2),
                        locale.toString(middle - 66.5, 'f', 2), locale.toString(middle, 'f', 2)});
        // 30 June 2015 is a Tuesday. Stepping back three days from each Monday to the Friday
        // before means the dates are weekdays only.
        date = date.addDays(date.dayOfWeek() == 1 ? -3 : -1);
    }
    return rows;
}

report::ReportLayout layoutFrom(const QString& xml, const QString& name)
{
    // "test.xml" is the file name that error messages begin with.
    report::LayoutResult r = report::parseLayout(xml.toUtf8(), name, QStringLiteral("test.xml"));
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    return r.ok() ? *r.layout : report::ReportLayout();
}

QStringList pdfPages(const QString& pdfPath, bool* available)
{
    // Sets *available even when it returns no pages, so a caller can tell a missing tool apart
    // from an empty file.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (available)
        *available = !tool.isEmpty();
    if (tool.isEmpty())
        return {};
    QStringList pages =
        QString::fromUtf8(testsupport::RunProgram(tool, {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")}).out)
            .split(u'\f');
    // pdftotext ends every page with a form feed. For example, "p1\fp2\f" splits into "p1", "p2"
    // and an empty piece, and the empty piece is dropped.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace reporttest
