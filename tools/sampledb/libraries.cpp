// The sample document libraries: tax-court decisions, tax articles and reference documents.
#include "sampledb/libraries.h"

#include "common/files.h"
#include "sampledb/rng.h"
#include "sampledb/rtfbuilder.h"
#include "sampledb/sampledata.h"
#include "sampledb/tablewriter.h"
#include "sampledb/textbank.h"

#include <QDate>
#include <algorithm>

namespace sampledata {

using common::ErrorInfo;

namespace {

// "1.234.567.890", the way amounts are written in Indonesian documents.
QString rupiah(std::int64_t amount)
{
    // Inserts a dot before each group of three digits, working from the right so each insert
    // leaves the positions still to be visited unchanged. For 1234567 the string has size 7: i=4
    // gives "1234.567", i=1 gives "1.234.567", and the loop stops once i is no longer above zero,
    // so no leading dot is added.
    QString digits = QString::number(amount);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char('.'));
    return digits;
}

// Draws a mantissa and one of four powers of ten, divides by ten, then adds a thousands part. For
// example, mantissa 250 with scale 10000000 gives 250000000, and a thousands draw of 437 makes it
// 250437000. The range runs from 1100000 up to 99900999000.
std::int64_t someAmount(Rng& rng)
{
    static const std::int64_t scales[] = {1000000, 10000000, 100000000, 1000000000};
    // The cast to 64 bits comes before the multiply because 999 times 1000000000 overflows a
    // 32-bit int.
    return std::int64_t(rng.between(11, 999)) * scales[rng.below(4)] / 10 + rng.below(1000) * 1000;
}

// Spells only 1 to 20 from the table. The callers pass chapter numbers (at most 9) and draws
// between 1 and 20.
QString roman(int n)
{
    static const char* numerals[] = {"I",  "II",  "III",  "IV",  "V",  "VI",  "VII",  "VIII",  "IX",  "X",
                                     "XI", "XII", "XIII", "XIV", "XV", "XVI", "XVII", "XVIII", "XIX", "XX"};
    // (n - 1) % 20 wraps values above 20, so 21 prints "I" again.
    return QString::fromLatin1(numerals[(n - 1) % 20]);
}

// --- tax-court decisions ----------------------------------------------------------------------

struct CategoryText
{
    int code;            // the tax code inside the decision number
    // Each decision draws one of these phrases for its subject line and another for its dispute
    // paragraph. The two draws are independent, so they can differ.
    QStringList matters; // what the dispute is about
};

// Maps a court category id to its text block by position.
const CategoryText& categoryText(std::int32_t id)
{
    // Entry k belongs to category id k + 1, in the same order as the names in CourtCategories. Id
    // 1 ("PPh Badan") gets code 15, and ids 3 and 4 both carry code 13. Adding a category here
    // means adding it in CourtCategories in the same position.
    static const std::vector<CategoryText> texts{
        {15, words({"koreksi positif peredaran usaha", "koreksi biaya promosi dan entertainment",
                    "koreksi biaya bunga pinjaman dari pihak afiliasi",
                    "koreksi transfer pricing atas pembayaran royalti", "koreksi penyusutan aktiva tetap"})},
        {16, words({"koreksi Dasar Pengenaan Pajak atas penyerahan Barang Kena Pajak",
                    "pengkreditan Pajak Masukan atas perolehan jasa dari luar Daerah Pabean",
                    "penolakan restitusi Pajak Pertambahan Nilai",
                    "koreksi ekspor jasa yang dianggap penyerahan di dalam negeri"})},
        {13, words({"koreksi objek PPh Pasal 21 atas imbalan tenaga ahli",
                    "koreksi tunjangan dan natura yang dibayarkan kepada pegawai",
                    "koreksi PPh Pasal 21 atas honorarium komisaris"})},
        {13, words({"koreksi objek PPh Pasal 23 atas jasa teknik dan manajemen",
                    "koreksi objek PPh Pasal 23 atas sewa peralatan", "koreksi PPh Pasal 23 atas bunga"})},
        {14, words({"koreksi PPh Pasal 26 atas royalti kepada pihak luar negeri",
                    "penerapan tarif Persetujuan Penghindaran Pajak Berganda",
                    "keabsahan Surat Keterangan Domisili (SKD)"})},
        {17, words({"koreksi PPh Final Pasal 4 ayat (2) atas jasa konstruksi",
                    "koreksi PPh Final atas sewa tanah dan/atau bangunan"})},
        {18, words({"koreksi Nilai Jual Objek Pajak atas bumi dan bangunan",
                    "keberatan atas Surat Pemberitahuan Pajak Terutang"})},
        {19, words({"penetapan nilai pabean atas barang impor", "penetapan klasifikasi pos tarif",
                    "tagihan kekurangan pembayaran bea masuk dan sanksi administrasi"})},
        {20,
         words({"penetapan tarif cukai hasil tembakau", "sanksi administrasi berupa denda di bidang cukai"})},
        {21, words({"Surat Tagihan Pajak atas bunga penagihan",
                    "sanksi administrasi karena keterlambatan penyetoran"})},
        {22, words({"gugatan atas pelaksanaan penagihan pajak dengan Surat Paksa",
                    "gugatan atas keputusan penolakan pengurangan sanksi administrasi"})},
        {23, words({"koreksi PPnBM atas penyerahan kendaraan bermotor", "penetapan kelompok barang mewah"})},
        {24, words({"koreksi PPh Pasal 22 atas impor barang",
                    "koreksi PPh Pasal 22 atas pembelian oleh bendahara"})},
        {25, words({"koreksi Bea Perolehan Hak atas Tanah dan Bangunan atas hibah wasiat",
                    "penetapan Nilai Perolehan Objek Pajak"})},
    };
    // Ids at or below zero clamp to the first entry, and ids past the end wrap with the modulo.
    // For example, id 15 gives (15 - 1) % 14 = 0, which is the first entry again.
    return texts[std::size_t(std::max(0, id - 1)) % texts.size()];
}

// Joins three independent picks after "PT ". With 13, 11 and 10 words that allows 1430 names, so
// the same company can appear in several decisions.
QString companyName(Rng& rng)
{
    static const QStringList first = words({"Sinar", "Mitra", "Karya", "Cahaya", "Bumi", "Graha", "Prima",
                                            "Tirta", "Surya", "Bintang", "Nusa", "Mega", "Anugerah"});
    static const QStringList second = words({"Abadi", "Sejahtera", "Makmur", "Perkasa", "Mandiri", "Lestari",
                                             "Utama", "Jaya", "Sentosa", "Gemilang", "Persada"});
    static const QStringList third = words({"Indonesia", "Nusantara", "Industri", "Logistik", "Energi",
                                            "Farma", "Tekstil", "Properti", "Teknologi", "Agro"});
    return QStringLiteral("PT ") + pickOne(first, rng) + QLatin1Char(' ') + pickOne(second, rng) +
           QLatin1Char(' ') + pickOne(third, rng);
}

QString decisionOutcome(Rng& rng)
{
    static const QStringList verdicts =
        words({"Mengabulkan seluruhnya", "Mengabulkan sebagian", "Menolak",
               "Menambah pajak yang harus dibayar", "Menyatakan tidak dapat diterima"});
    // The weights sum to 100 and follow the order of verdicts. Each of the first three outcomes
    // has weight 30, the "add tax" verdict 3 and "not admissible" 7.
    return verdicts[rng.weighted({30, 30, 30, 3, 7})];
}

// Builds the decision body as RTF in a fixed section order: header and parties, the facts, the
// calculation table, the grounds, the considerations, the laws cited and the ruling. Every random
// value comes from rng in program order. Adding, removing or reordering a draw therefore changes
// every later value of this decision, though not other decisions. category is the display name;
// d.category is only used to find the matter phrases.
QByteArray courtBody(const CourtDecision& d, const QString& category, Rng& rng)
{
    const CategoryText& text = categoryText(d.category);
    const QString company = companyName(rng);
    // Builds the value for the NPWP row in a dotted pattern. Only the first group is zero-padded
    // to two digits, so a draw of 7 prints "07". The other groups are printed as drawn, and the
    // trailing ".000" is fixed.
    const QString npwp = QStringLiteral("%1.%2.%3.%4-%5.000")
                             .arg(rng.between(1, 99), 2, 10, QLatin1Char('0'))
                             .arg(rng.between(100, 999))
                             .arg(rng.between(100, 999))
                             .arg(rng.below(10))
                             .arg(rng.between(10, 99));
    // The decision date falls two to four years after the tax year, capped at 2015. It is drawn
    // here separately from the year written into d.number, which GenerateCourtDecision derives
    // from index % 3.
    const int decisionYear = std::min(2015, d.year + rng.between(2, 4));
    // Days stop at 28, so every month, February included, yields a valid QDate.
    const QDate decided(decisionYear, rng.between(1, 12), rng.between(1, 28));
    const QString matter = pickOne(text.matters, rng);
    const QString verdict = decisionOutcome(rng);

    RtfBuilder b;
    b.heading(QStringLiteral("PUTUSAN"), 1);
    b.paragraph(Align::Center);
    b.bold(QStringLiteral("Nomor : ") + d.number);
    b.paragraph(Align::Center);
    b.bold(QStringLiteral("PENGADILAN PAJAK"));
    b.paragraph(Align::Justify);
    b.text(QStringLiteral("Majelis Hakim Pengadilan Pajak telah memeriksa dan memutus sengketa banding "
                          "antara pihak-pihak sebagai berikut:"));
    b.table({2600, 6400},
            {{QStringLiteral("Pemohon Banding"), company},
             {QStringLiteral("NPWP"), npwp},
             {QStringLiteral("Jenis Pajak"), category.isEmpty() ? QStringLiteral("-") : category},
             {QStringLiteral("Tahun Pajak"), QString::number(d.year)},
             {QStringLiteral("Terbanding"), QStringLiteral("Direktur Jenderal Pajak")}},
            false);

    b.heading(QStringLiteral("Duduk Perkara"), 2);
    b.paragraph();
    // The keberatan reference zero-pads its second number to two digits and uses the year after
    // the tax year. The SKP sentence then repeats the category and the tax year.
    b.text(QStringLiteral(
               "Bahwa Pemohon Banding mengajukan banding atas Keputusan Terbanding Nomor KEP-%1/WPJ.%2/"
               "BD.05/%3 tentang keberatan atas Surat Ketetapan Pajak Kurang Bayar %4 Tahun Pajak %5.")
               .arg(rng.between(100, 2999))
               .arg(rng.between(1, 31), 2, 10, QLatin1Char('0'))
               .arg(d.year + 1)
               .arg(category)
               .arg(d.year));
    b.paragraph();
    b.text(QStringLiteral("Bahwa yang menjadi pokok sengketa adalah ") + matter +
           QStringLiteral(" yang menurut Terbanding belum dilaporkan sebagaimana mestinya dalam Surat "
                          "Pemberitahuan Tahunan, sedangkan menurut Pemohon Banding telah sesuai dengan "
                          "ketentuan peraturan perundang-undangan perpajakan yang berlaku."));
    b.paragraph();
    b.text(QStringLiteral("Bahwa atas ketetapan tersebut Pemohon Banding telah melunasi sebagian pajak yang "
                          "terutang sebelum mengajukan banding sesuai dengan ketentuan Pasal 36 ayat (4) "
                          "Undang-Undang Nomor 14 Tahun 2002 tentang Pengadilan Pajak."));

    b.heading(QStringLiteral("Perhitungan Pajak Menurut Para Pihak"), 2);
    // The header row goes first; each item loop iteration appends one data row below it.
    std::vector<QStringList> rows{{QStringLiteral("Uraian"), QStringLiteral("Menurut Terbanding (Rp)"),
                                   QStringLiteral("Menurut Pemohon Banding (Rp)"),
                                   QStringLiteral("Koreksi (Rp)")}};
    static const QStringList items =
        words({"Peredaran Usaha", "Harga Pokok Penjualan", "Biaya Usaha", "Penghasilan Neto",
               "Dasar Pengenaan Pajak", "Pajak Masukan", "Kredit Pajak", "Pajak yang masih harus dibayar"});
    // Between three and six rows. The count is drawn once here, unlike the loop bounds in
    // articleBody and lawBody.
    const int itemCount = rng.between(3, 6);
    for (int i = 0; i < itemCount; ++i) {
        const std::int64_t theirs = someAmount(rng);
        // The appellant's figure is the authority's figure minus a third of a fresh amount, so it
        // can go below zero before the clamp below.
        const std::int64_t ours = theirs - someAmount(rng) / 3;
        // The correction is computed from the clamped figure, so the second and fourth columns add
        // up to the first and the correction never exceeds it. With 250437000 and a second draw of
        // 30000000 the row shows 240437000 and a correction of 10000000. The label index adds an
        // offset from below(3) to i and wraps over the eight items, so a label can repeat within
        // one table.
        rows.push_back({items[(i + rng.below(3)) % items.size()], rupiah(theirs),
                        rupiah(std::max<std::int64_t>(0, ours)),
                        rupiah(theirs - std::max<std::int64_t>(0, ours))});
    }
    // Four column widths for the four header cells. Every row pushed above must keep four cells.
    b.table({3000, 2000, 2200, 1800}, rows);

    b.heading(QStringLiteral("Alasan Banding"), 2);
    static const QStringList reasons = words(
        {"Pemohon Banding telah menyerahkan bukti pendukung berupa faktur, kontrak dan rekening koran yang "
         "menunjukkan bahwa transaksi tersebut benar-benar terjadi.",
         "Koreksi Terbanding hanya didasarkan pada ekualisasi tanpa memperhatikan penjelasan dan dokumen "
         "yang telah disampaikan pada saat pemeriksaan.",
         "Biaya yang dikoreksi merupakan biaya untuk mendapatkan, menagih dan memelihara penghasilan "
         "sebagaimana dimaksud dalam Pasal 6 ayat (1) Undang-Undang Pajak Penghasilan.",
         "Transaksi dengan pihak yang mempunyai hubungan istimewa telah dilakukan sesuai dengan prinsip "
         "kewajaran dan kelaziman usaha (arm's length principle).",
         "Penyerahan jasa dilakukan dan dimanfaatkan di luar Daerah Pabean sehingga tidak terutang Pajak "
         "Pertambahan Nilai.",
         "Terbanding tidak memberikan kesempatan yang cukup kepada Pemohon Banding untuk menghadiri "
         "pembahasan akhir hasil pemeriksaan.",
         "Nilai pabean yang diberitahukan adalah nilai transaksi yang sebenarnya dibayar atau yang "
         "seharusnya dibayar oleh pembeli.",
         "Dokumen transfer pricing (TP documentation) telah disusun dan disampaikan sebelum keberatan "
         "diputus."});
    // The list takes three to five consecutive reasons from a random start, wrapping past the end.
    // Five of eight is the most taken, so no reason repeats within one decision.
    const int reasonCount = rng.between(3, 5);
    const int firstReason = rng.below(int(reasons.size()));
    for (int i = 0; i < reasonCount; ++i)
        b.listItem(reasons[(firstReason + i) % reasons.size()], ListKind::Numbered);

    b.heading(QStringLiteral("Pertimbangan Majelis"), 2);
    static const QStringList considerations =
        words({"Bahwa Majelis telah memeriksa bukti-bukti yang diajukan oleh para pihak dalam persidangan.",
               "Bahwa berdasarkan keterangan saksi dan dokumen yang diperiksa, Majelis berpendapat transaksi "
               "tersebut dapat dibuktikan kebenarannya.",
               "Bahwa Terbanding tidak dapat menunjukkan dasar hukum yang kuat atas koreksi yang dilakukan.",
               "Bahwa Pemohon Banding tidak dapat menyerahkan dokumen asli pada saat uji bukti.",
               "Bahwa koreksi Terbanding hanya didasarkan pada asumsi dan tidak didukung data yang memadai.",
               "Bahwa Majelis berkesimpulan koreksi Terbanding sebagian tidak dapat dipertahankan."});
    const int considerationCount = rng.between(3, 5);
    // Each paragraph draws a fresh start and adds i, so, unlike the reasons list, the same
    // consideration can be printed twice.
    for (int i = 0; i < considerationCount; ++i) {
        b.paragraph(Align::Justify, 360);
        b.text(considerations[(rng.below(int(considerations.size())) + i) % considerations.size()]);
    }
    b.paragraph();
    b.text(QStringLiteral("Mengingat:"));
    static const QStringList laws = words(
        {"Undang-Undang Nomor 6 Tahun 1983 tentang Ketentuan Umum dan Tata Cara Perpajakan sebagaimana telah "
         "beberapa kali diubah terakhir dengan Undang-Undang Nomor 16 Tahun 2009",
         "Undang-Undang Nomor 7 Tahun 1983 tentang Pajak Penghasilan sebagaimana telah beberapa kali diubah "
         "terakhir dengan Undang-Undang Nomor 36 Tahun 2008",
         "Undang-Undang Nomor 8 Tahun 1983 tentang Pajak Pertambahan Nilai Barang dan Jasa dan Pajak "
         "Penjualan "
         "atas Barang Mewah sebagaimana telah diubah terakhir dengan Undang-Undang Nomor 42 Tahun 2009",
         "Undang-Undang Nomor 14 Tahun 2002 tentang Pengadilan Pajak",
         "Undang-Undang Nomor 10 Tahun 1995 tentang Kepabeanan sebagaimana telah diubah dengan Undang-Undang "
         "Nomor 17 Tahun 2006"});
    // The tax-court law at index 3 is always cited first. One of the first three laws follows, and
    // the customs law at index 4 is added with chance(40). Reordering laws changes which ones are
    // fixed.
    b.listItem(laws[3], ListKind::Bulleted);
    b.listItem(laws[rng.below(3)], ListKind::Bulleted);
    if (rng.chance(40))
        b.listItem(laws[4], ListKind::Bulleted);

    b.heading(QStringLiteral("MEMUTUSKAN"), 1);
    b.paragraph();
    // The verdict phrase is bold and the rest of the sentence continues in plain text in the same
    // paragraph.
    b.bold(verdict);
    // The final amount is a separate draw and is not taken from the calculation table.
    b.text(QStringLiteral(" banding Pemohon Banding terhadap Keputusan Terbanding tersebut, sehingga jumlah "
                          "pajak yang masih harus dibayar menjadi sebesar Rp") +
           rupiah(someAmount(rng)) + QStringLiteral("."));
    b.paragraph();
    // The closing line combines the decision date from above, a Roman-numeral panel number between
    // 1 and 20, and a drawn signatory name with fixed title suffixes.
    b.text(QStringLiteral("Demikian diputus di Jakarta pada tanggal ") + IndonesianDate(decided) +
           QStringLiteral(" oleh Majelis %1 Pengadilan Pajak, dengan Hakim Ketua ")
               .arg(roman(rng.between(1, 20))) +
           SignatoryName(rng) + QStringLiteral(", S.H., M.Si."));
    return b.finish();
}

// --- articles ----------------------------------------------------------------------------------

QByteArray articleBody(const LibraryArticle& a, Rng& rng)
{
    // Opening sentences for the first paragraph. The two picks below are independent, so the same
    // sentence can appear twice in a row.
    static const QStringList openings = words(
        {"Perkembangan peraturan perpajakan beberapa tahun terakhir menuntut Wajib Pajak untuk lebih cermat "
         "dalam memenuhi kewajibannya.",
         "Banyak Wajib Pajak yang masih memahami ketentuan ini secara keliru sehingga menimbulkan sengketa "
         "dengan fiskus.",
         "Tulisan ini membahas ketentuan yang berlaku, praktik di lapangan dan beberapa putusan Pengadilan "
         "Pajak "
         "yang relevan.",
         "Dalam praktik, pemeriksaan pajak sering kali berakhir dengan koreksi yang sebenarnya dapat "
         "dihindari "
         "apabila dokumentasi disiapkan sejak awal."});
    // Six practical points. At most five are listed, taken consecutively from a random start, so
    // none repeats within one article.
    static const QStringList points =
        words({"Pastikan setiap transaksi didukung oleh kontrak dan bukti pembayaran.",
               "Lakukan rekonsiliasi antara laporan keuangan dan SPT secara berkala.",
               "Simpan Faktur Pajak dan bukti potong sesuai jangka waktu penyimpanan dokumen.",
               "Perhatikan batas waktu penyetoran dan pelaporan untuk menghindari sanksi administrasi.",
               "Gunakan hak untuk mengajukan keberatan dan banding apabila koreksi tidak berdasar.",
               "Dokumentasikan penentuan harga wajar atas transaksi dengan pihak afiliasi."});
    RtfBuilder b;
    // The heading uses the trimmed title, while the stored a.title keeps whatever GenerateArticle
    // produced.
    b.heading(a.title.trimmed(), 1);
    b.paragraph(Align::Center);
    b.italic(QStringLiteral("Oleh: ") + a.author + QStringLiteral(" - ") + a.source);
    b.paragraph();
    b.text(pickOne(openings, rng));
    // The leading space joins the second opening sentence into the same paragraph.
    b.text(QStringLiteral(" ") + pickOne(openings, rng));
    b.heading(QStringLiteral("Ketentuan yang Berlaku"), 2);
    // The loop bound calls rng.between on every check, so the paragraph count is not one fixed
    // draw and each check uses up a value from the stream. The i + 1 passed on is the paragraph's
    // number within this section.
    for (int i = 0; i < rng.between(2, 4); ++i) {
        b.paragraph();
        b.text(ArticleSentence(Topic::Pph, rng, QStringLiteral("Wajib Pajak"), rng.between(1, 30), i + 1));
    }
    b.heading(QStringLiteral("Beberapa Hal yang Perlu Diperhatikan"), 2);
    const int first = rng.below(int(points.size()));
    // Here too the bound is drawn again on each check. Since it never exceeds 5, at most five of
    // the six points appear.
    for (int i = 0; i < rng.between(3, 5); ++i)
        b.listItem(points[(first + i) % points.size()], ListKind::Bulleted);
    // The illustration section appears with chance(60). When it is skipped, its draws are not
    // made, so the values drawn after it differ.
    if (rng.chance(60)) {
        b.heading(QStringLiteral("Ilustrasi"), 2);
        const std::int64_t gross = someAmount(rng);
        const int rate = rng.pick(std::vector<int>{2, 4, 10, 15, 20});
        b.table({4000, 3000}, {{QStringLiteral("Uraian"), QStringLiteral("Jumlah (Rp)")},
                               {QStringLiteral("Penghasilan bruto"), rupiah(gross)},
                               {QStringLiteral("Tarif"), QString::number(rate) + QLatin1Char('%')},
                               {QStringLiteral("Pajak terutang"), rupiah(gross * rate / 100)}});
    }
    b.heading(QStringLiteral("Penutup"), 2);
    b.paragraph();
    b.text(
        QStringLiteral("Dengan memahami ketentuan di atas, Wajib Pajak dapat mengelola risiko perpajakannya "
                       "dengan lebih baik. Tulisan ini merupakan pendapat pribadi penulis dan tidak "
                       "mencerminkan pendapat instansi tempat penulis bekerja."));
    return b.finish();
}

// --- reference documents -------------------------------------------------------------------------

enum class ReferenceKind
{
    // Indonesian headings and text, built by lawBody.
    Law,
    // The same law layout with English headings. The article text and definitions still come from
    // the same generators.
    LawEnglish,
    // The body comes from tableBody, which picks its layout by record number, not by title.
    Table,
    // Fixed content from disclaimerBody, which uses no generator.
    Disclaimer,
    // Keeps its record number but gets an empty body, and WriteReferenceTable then writes no memo
    // for it.
    Unused
};

struct ReferenceSpec
{
    // Converted with QString::fromUtf8 in ReferenceDocuments; an empty title is kept as an empty
    // record title.
    const char* title;
    ReferenceKind kind;
};

// Record order of DFDOKLAIN: the main window's commands address the documents by record number.
const std::vector<ReferenceSpec>& referenceSpecs()
{
    // ReferenceDocuments numbers these entries from 1 by position, and tableBody's switch keys on
    // those numbers. Record 15 is the time-test layout, 16 and 17 the rate layout, 18 the
    // competent-authority list, 19 and 20 reuse the time-test layout, 23 is the PTKP table and 24
    // the deadlines; the rest fall to the default. The empty entry at 14 holds the later numbers
    // in place. Inserting, removing or moving an entry changes both the record numbers and the
    // layout each table gets.
    static const std::vector<ReferenceSpec> specs{
        {"Konsolidasi UU KUP (English)", ReferenceKind::LawEnglish},
        {"Konsolidasi UU KUP (Indonesia)", ReferenceKind::Law},
        {"Konsolidasi UU PPh (English)", ReferenceKind::LawEnglish},
        {"Konsolidasi UU PPh (Indonesia)", ReferenceKind::Law},
        {"Konsolidasi UU PPN & PPnBM (Indonesia)", ReferenceKind::Law},
        {"Konsolidasi UU PBB (Indonesia)", ReferenceKind::Law},
        {"Konsolidasi UU BPHTB", ReferenceKind::Law},
        {"Konsolidasi UU Bea Meterai", ReferenceKind::Law},
        {"Konsolidasi UU PPSP", ReferenceKind::Law},
        {"Konsolidasi UU Pengadilan Pajak", ReferenceKind::Law},
        {"Konsolidasi UU Pajak Daerah dan Retribusi Daerah", ReferenceKind::Law},
        {"Konsolidasi UU PPN & PPnBM (English)", ReferenceKind::LawEnglish},
        {"Konsolidasi UU PBB (English)", ReferenceKind::LawEnglish},
        {"", ReferenceKind::Unused},
        {"Time Test P3B yang Berlaku Efektif", ReferenceKind::Table},
        {"Tarif P3B yang Berlaku Efektif", ReferenceKind::Table},
        {"Hak Pemajakan atas Penghasilan Tertentu", ReferenceKind::Table},
        {"Daftar Competent Authority", ReferenceKind::Table},
        {"Dependent Personal Services (DPS)", ReferenceKind::Table},
        {"Independent Personal Services (IPS)", ReferenceKind::Table},
        {"Daftar Objek dan Tarif PPh", ReferenceKind::Table},
        {"Norma Penghitungan Penghasilan Netto", ReferenceKind::Table},
        {"Rangkuman PTKP", ReferenceKind::Table},
        {"Batas Waktu Penyetoran/ Pelaporan SPT", ReferenceKind::Table},
        {"Standar Gaji Karyawan Asing", ReferenceKind::Table},
        {"Perubahan Kode Akun Pajak pada SSP", ReferenceKind::Table},
        {"Daftar KPP PMA Berdasarkan KLU WP", ReferenceKind::Table},
        {"Daftar Alamat & Nomor Telepon Kantor Pajak", ReferenceKind::Table},
        {"Nama, Lokasi & Wilayah Kerja Kanwil DJP", ReferenceKind::Table},
        {"Kode Pemeriksaan Pajak", ReferenceKind::Table},
        {"KLU Wajib Pajak", ReferenceKind::Table},
        {"Disclaimer", ReferenceKind::Disclaimer},
    };
    return specs;
}

const QStringList& countries()
{
    // Forty names shared by the three treaty-style layouts in tableBody. Each of those tables
    // emits one row per name in this order.
    static const QStringList c =
        words({"Algeria",   "Amerika Serikat", "Australia",       "Austria",  "Bangladesh", "Belanda",
               "Belgia",    "Brunei",          "Bulgaria",        "Ceko",     "Denmark",    "Filipina",
               "Finlandia", "Hongaria",        "India",           "Inggris",  "Italia",     "Jepang",
               "Jerman",    "Kanada",          "Korea Selatan",   "Malaysia", "Mesir",      "Norwegia",
               "Pakistan",  "Perancis",        "Polandia",        "Qatar",    "Rusia",      "Selandia Baru",
               "Singapura", "Spanyol",         "Swedia",          "Swiss",    "Taiwan",     "Thailand",
               "Tiongkok",  "Turki",           "Uni Emirat Arab", "Vietnam"});
    return c;
}

QByteArray lawBody(const QString& title, bool english, Rng& rng)
{
    RtfBuilder b;
    // Takes the text after the first "UU " and cuts it at " (". So "Konsolidasi UU PPh (English)"
    // gives "PPh", and "Konsolidasi UU BPHTB", which has no parenthesis, gives "BPHTB".
    const QString subject = title.section(QStringLiteral("UU "), 1).section(QStringLiteral(" ("), 0, 0);
    b.heading(english ? QStringLiteral("LAW OF THE REPUBLIC OF INDONESIA")
                      : QStringLiteral("UNDANG-UNDANG REPUBLIK INDONESIA"),
              1);
    b.heading((english ? QStringLiteral("CONCERNING ") : QStringLiteral("TENTANG ")) + subject.toUpper(), 1);
    b.paragraph(Align::Center);
    b.italic(english ? QStringLiteral("(Consolidated text, including every amendment up to 2015)")
                     : QStringLiteral(
                           "(Naskah konsolidasi, termasuk seluruh perubahan sampai dengan tahun 2015)"));
    b.heading(english ? QStringLiteral("History of Amendments") : QStringLiteral("Riwayat Perubahan"), 2);
    // Header row. The amendment rows appended below must keep these three columns.
    std::vector<QStringList> history{{english ? QStringLiteral("Law") : QStringLiteral("Undang-Undang"),
                                      english ? QStringLiteral("Enacted") : QStringLiteral("Disahkan"),
                                      english ? QStringLiteral("In force") : QStringLiteral("Berlaku")}};
    // The first amendment year starts between 1983 and 1997 and then advances three to eight years
    // per row.
    int year = rng.between(1983, 1997);
    // The row count is drawn again on every check. The loop also ends early once the next year
    // would pass 2014, so later rows never exceed that year.
    for (int i = 0; i < rng.between(2, 4); ++i) {
        // Days stop at 28 so every month gives a valid date. The "in force" column is always 1
        // January of the following year.
        const QDate enacted(year, rng.between(1, 12), rng.between(1, 28));
        history.push_back({QStringLiteral("Nomor %1 Tahun %2").arg(rng.between(1, 50)).arg(year),
                           IndonesianDate(enacted), IndonesianDate(QDate(year + 1, 1, 1))});
        year += rng.between(3, 8);
        if (year > 2014)
            break;
    }
    b.table({3600, 2700, 2700}, history);

    // Six to nine chapters.
    const int chapters = rng.between(6, 9);
    // Article numbers continue across chapters instead of restarting, so the first article of
    // chapter 2 follows the last article of chapter 1.
    int article = 0;
    for (int chapter = 1; chapter <= chapters; ++chapter) {
        b.heading((english ? QStringLiteral("CHAPTER ") : QStringLiteral("BAB ")) + roman(chapter), 1);
        // The number of articles per chapter is drawn again on each check of the bound.
        for (int k = 0; k < rng.between(3, 6); ++k) {
            ++article;
            b.heading((english ? QStringLiteral("Article ") : QStringLiteral("Pasal ")) +
                          QString::number(article),
                      2);
            // Only the first article gets the definitions list. The continue skips the numbered
            // paragraphs for it. The definitions always come from Topic::Kup and are joined with "
            // adalah " whatever the title or language.
            if (article == 1) {
                b.paragraph();
                b.text(english ? QStringLiteral("In this Law:")
                               : QStringLiteral("Dalam Undang-Undang ini yang dimaksud dengan:"));
                for (const Definition& d : DefinitionsFor(Topic::Kup))
                    b.listItem(d.term + QStringLiteral(" adalah ") + d.meaning, ListKind::Numbered);
                continue;
            }
            // One to four numbered paragraphs. Each starts with "(p)" and a tab, and passes the
            // running article number and paragraph number to ArticleSentence.
            const int paragraphs = rng.between(1, 4);
            for (int p = 1; p <= paragraphs; ++p) {
                b.paragraph(Align::Justify, 360, -360);
                b.text(QStringLiteral("(%1)\t").arg(p) +
                       ArticleSentence(Topic::Kup, rng, QStringLiteral("Wajib Pajak"), article, p));
            }
        }
    }
    b.heading(english ? QStringLiteral("CLOSING PROVISIONS") : QStringLiteral("KETENTUAN PENUTUP"), 1);
    b.paragraph();
    b.text(english ? QStringLiteral("This Law comes into force on the date of its promulgation.")
                   : QStringLiteral("Undang-Undang ini mulai berlaku pada tanggal diundangkan."));
    return b.finish();
}

// Builds a reference table. The record number chooses the column layout and row source; the title
// only feeds the heading.
QByteArray tableBody(int record, const QString& title, Rng& rng)
{
    RtfBuilder b;
    b.heading(title.toUpper(), 1);
    b.paragraph();
    b.text(
        QStringLiteral("Daftar berikut disusun berdasarkan ketentuan yang berlaku sampai dengan 30 Juni 2015 "
                       "dan disajikan sebagai rujukan cepat bagi para praktisi perpajakan."));
    std::vector<int> widths;
    std::vector<QStringList> rows;
    const QStringList& land = countries();
    switch (record) {
    // Cases 15, 19 and 20 use this three-column time-test layout, one row per country.
    case 15:
    case 19:
    case 20:
        widths = {3000, 3000, 3000};
        rows.push_back(
            {QStringLiteral("Negara Mitra"), QStringLiteral("Time Test"), QStringLiteral("Keterangan")});
        for (const QString& c : land)
            rows.push_back({c, QStringLiteral("%1 hari").arg(rng.pick(std::vector<int>{90, 120, 183})),
                            rng.chance(30) ? QStringLiteral("dalam periode 12 bulan")
                                           : QStringLiteral("dalam tahun pajak")});
        break;
    // Cases 16 and 17 use the same three-rate layout. Each rate is picked from its own fixed list,
    // so a row's three percentages are independent.
    case 16:
    case 17:
        widths = {2800, 2000, 2000, 2000};
        rows.push_back({QStringLiteral("Negara Mitra"), QStringLiteral("Dividen"), QStringLiteral("Bunga"),
                        QStringLiteral("Royalti")});
        for (const QString& c : land)
            rows.push_back({c, QStringLiteral("%1%").arg(rng.pick(std::vector<int>{5, 10, 15})),
                            QStringLiteral("%1%").arg(rng.pick(std::vector<int>{0, 10, 12, 15})),
                            QStringLiteral("%1%").arg(rng.pick(std::vector<int>{10, 12, 15, 20}))});
        break;
    // Case 18 builds the street address from the country name itself plus a house number between 1
    // and 200.
    case 18:
        widths = {2500, 3500, 3500};
        rows.push_back(
            {QStringLiteral("Negara"), QStringLiteral("Competent Authority"), QStringLiteral("Alamat")});
        for (const QString& c : land)
            rows.push_back({c, QStringLiteral("The Minister of Finance or an authorised representative"),
                            QStringLiteral("Jl. %1 No. %2").arg(c).arg(rng.between(1, 200))});
        break;
    case 23:
        widths = {3000, 2000, 2000, 2000};
        rows.push_back({QStringLiteral("Periode"), QStringLiteral("Wajib Pajak"), QStringLiteral("Kawin"),
                        QStringLiteral("Tanggungan")});
        // Eleven rows for every second year from 1995 to 2015, each scaled linearly by y - 1990.
        // For 1995 the factor is 5, which gives 8640000 for the first column and 720000 for the
        // other two.
        for (int y = 1995; y <= 2015; y += 2)
            rows.push_back({QStringLiteral("%1 - %2").arg(y).arg(y + 1), rupiah(1728000LL * (y - 1990)),
                            rupiah(144000LL * (y - 1990)), rupiah(144000LL * (y - 1990))});
        break;
    case 24:
        widths = {3500, 2800, 2800};
        rows.push_back({QStringLiteral("Jenis Pajak"), QStringLiteral("Batas Penyetoran"),
                        QStringLiteral("Batas Pelaporan")});
        // Nine fixed tax kinds, each with a drawn payment day between 10 and 15 and a reporting
        // day between 20 and 31.
        for (const char* t :
             {"PPh Pasal 21/26", "PPh Pasal 23/26", "PPh Pasal 4 ayat (2)", "PPh Pasal 15",
              "PPh Pasal 22 Impor", "PPh Pasal 25", "PPN", "SPT Tahunan Orang Pribadi", "SPT Tahunan Badan"})
            rows.push_back({QString::fromLatin1(t),
                            QStringLiteral("tanggal %1 bulan berikutnya").arg(rng.between(10, 15)),
                            QStringLiteral("tanggal %1 bulan berikutnya").arg(rng.between(20, 31))});
        break;
    // Every other record number (21, 22 and 25 to 31) falls here: 25 to 45 rows of five-digit
    // codes, which can repeat. Each description is a pick with a Roman numeral appended. About
    // half the rows get a telephone number and the rest get "-".
    default: {
        widths = {1500, 5000, 2500};
        rows.push_back({QStringLiteral("Kode"), QStringLiteral("Uraian"), QStringLiteral("Keterangan")});
        static const QStringList things = words(
            {"Kantor Pelayanan Pajak Penanaman Modal Asing", "Kantor Wilayah DJP Jakarta Khusus",
             "Perdagangan besar bahan bakar", "Industri pengolahan makanan", "Jasa konsultasi manajemen",
             "Pemeriksaan lapangan", "Pemeriksaan kantor", "Angsuran PPh Pasal 25",
             "Kantor Pelayanan Pajak Pratama", "Jasa angkutan darat", "Perkebunan kelapa sawit"});
        const int n = rng.between(25, 45);
        for (int i = 0; i < n; ++i)
            rows.push_back({QStringLiteral("%1").arg(rng.between(10000, 99999)),
                            pickOne(things, rng) + QStringLiteral(" %1").arg(roman(rng.between(1, 20))),
                            rng.chance(50)
                                ? QStringLiteral("Telp. (021) %1").arg(rng.between(3000000, 8999999))
                                : QStringLiteral("-")});
    } break;
    }
    // Every layout ends with the same heading, table and three notes, so widths must match the
    // cell count of the rows built above.
    b.heading(QStringLiteral("Daftar"), 2);
    b.table(widths, rows);
    b.heading(QStringLiteral("Catatan"), 2);
    b.listItem(
        QStringLiteral("Daftar ini bukan pengganti peraturan; yang berlaku adalah teks resmi peraturannya."));
    b.listItem(QStringLiteral("Perubahan setelah tanggal data tidak termuat dalam daftar ini."));
    b.listItem(
        QStringLiteral("Untuk kepastian, hubungi Kantor Pelayanan Pajak tempat Wajib Pajak terdaftar."));
    return b.finish();
}

// Takes no generator, so the disclaimer content does not depend on the seed or the record number.
QByteArray disclaimerBody()
{
    RtfBuilder b;
    b.heading(QStringLiteral("DISCLAIMER"), 1);
    b.paragraph();
    b.text(
        QStringLiteral("Vestara 6.0 adalah perpustakaan referensi perpajakan Indonesia. Seluruh isi disusun "
                       "dengan cermat dari sumber resmi, namun penerbit tidak menjamin bahwa isi tersebut "
                       "bebas dari kesalahan atau selalu mutakhir."));
    b.heading(QStringLiteral("Ketentuan Penggunaan"), 2);
    b.listItem(QStringLiteral("Isi Vestara 6.0 bukan nasihat hukum atau nasihat perpajakan."));
    b.listItem(QStringLiteral("Pengguna bertanggung jawab atas keputusan yang diambil berdasarkan isi ini."));
    b.listItem(
        QStringLiteral("Teks resmi peraturan yang diterbitkan oleh instansi berwenang yang berlaku apabila "
                       "terdapat perbedaan."));
    b.listItem(
        QStringLiteral("Isi tidak boleh diperbanyak atau disebarluaskan tanpa izin tertulis penerbit."));
    b.heading(QStringLiteral("Data Edisi"), 2);
    b.table({3500, 4000}, {{QStringLiteral("Keterangan"), QStringLiteral("Nilai")},
                           {QStringLiteral("Edisi"), QStringLiteral("Juli 2015")},
                           {QStringLiteral("Tanggal data"), QStringLiteral("30 Juni 2015")},
                           {QStringLiteral("Pembaruan"), QStringLiteral("melalui Online Update")}});
    b.paragraph();
    b.text(QStringLiteral("Dengan menggunakan Vestara 6.0, pengguna dianggap telah membaca dan menyetujui "
                          "ketentuan di atas."));
    return b.finish();
}

} // namespace

std::vector<CourtCategory> CourtCategories()
{
    // Names in id order: position k gets id k + 1. GenerateCourtDecision looks names up with
    // categories[d.category - 1] and categoryText uses the same positions, so the order has to
    // stay aligned with the texts table.
    static const char* names[] = {"PPh Badan",    "PPN",
                                  "PPh Pasal 21", "PPh Pasal 23",
                                  "PPh Pasal 26", "PPh Final Pasal 4 ayat (2)",
                                  "PBB",          "Bea Masuk",
                                  "Cukai",        "STP (Bunga dan Denda)",
                                  "Gugatan",      "PPnBM",
                                  "PPh Pasal 22", "BPHTB"};
    // The search dialog lists them by NOMORURUT: the income taxes first, then the others.
    static const int order[] = {1, 8, 2, 3, 5, 6, 10, 12, 13, 11, 14, 9, 4, 7};
    std::vector<CourtCategory> out;
    // The literal 14 has to match names, order, the texts table in categoryText and the 14 weights
    // in GenerateCourtDecision. Adding a category means growing all of them together.
    for (int i = 0; i < 14; ++i)
        out.push_back({i + 1, QString::fromLatin1(names[i]), order[i]});
    return out;
}

CourtDecision GenerateCourtDecision(std::uint64_t seed, int index, int count)
{
    // Each decision gets its own generator built only from the seed, its index and the constant
    // 701. Decisions can therefore be generated one at a time and in any order with the same
    // result.
    Rng rng = Rng::forItem(seed, std::uint64_t(index), 701);
    const std::vector<CourtCategory> categories = CourtCategories();
    const int n = int(categories.size());
    CourtDecision d;
    d.id = index + 1;
    // Each index owns a block of seven numbers starting at 10000 + index * 7. For example, index 3
    // gets 10021 to 10027, so nomor grows with the index and never collides between decisions.
    d.nomor = 10000 + index * 7 + rng.below(7);
    // Tax years 2000-2014: a band that moves on with the record number, so the catalogue's newest
    // first order differs from the record order.
    const int band = count > 0 ? int(std::int64_t(index) * 15 / count) : 0;
    // The ±1 jitter can push the first and last bands outside the range, so the clamp pulls them
    // back to 2000..2014.
    d.year = std::clamp(2000 + band + rng.between(-1, 1), 2000, 2014);
    // The first fourteen decisions take one category each in id order, so any run of fourteen or
    // more covers every category. Later ones draw a weighted position in the same order as
    // categories.
    d.category =
        index < n ? categories[std::size_t(index)].id
                  : categories[std::size_t(rng.weighted({22, 20, 8, 8, 5, 6, 4, 10, 4, 4, 3, 2, 2, 2}))].id;
    const CategoryText& text = categoryText(d.category);
    // index % 3 spreads the decision year two to four years after the tax year, capped at 2015.
    // This is the year printed at the end of d.number.
    const int decisionYear = std::min(2015, d.year + 2 + (index % 3));
    // Produces numbers shaped like "PUT-10021/PP/M.XIVA/15/2008": nomor, a Roman numeral with A or
    // B, the category's code, and the decision year.
    d.number = QStringLiteral("PUT-%1/PP/M.%2%3/%4/%5")
                   .arg(d.nomor)
                   .arg(roman(rng.between(1, 20)))
                   .arg(rng.chance(50) ? QStringLiteral("A") : QStringLiteral("B"))
                   .arg(text.code)
                   .arg(decisionYear);
    const QString category = categories[std::size_t(d.category - 1)].desc;
    // The subject line draws its own matter and amount, so they need not match the dispute
    // paragraph or the figures inside the body.
    d.subject = category + QStringLiteral(" Tahun Pajak ") + QString::number(d.year) +
                QStringLiteral(": sengketa atas ") + pickOne(text.matters, rng) +
                QStringLiteral(" sebesar Rp") + rupiah(someAmount(rng));
    // The body is generated last from the same rng, so every draw before it shifts the body's
    // content.
    d.body = courtBody(d, category, rng);
    return d;
}

LibraryArticle GenerateArticle(std::uint64_t seed, int index)
{
    // Articles use their own per-item generator with constant 702, separate from the decisions'
    // 701 streams.
    Rng rng = Rng::forItem(seed, std::uint64_t(index), 702);
    static const QStringList subjects = words(
        {"PPh Pasal 23 atas Jasa Teknik", "Restitusi PPN bagi Eksportir",
         "Transfer Pricing dan Dokumentasinya", "Pajak atas Transaksi E-Commerce", "Fasilitas Tax Holiday",
         "Pemeriksaan Bukti Permulaan", "PPh Final UMKM", "Pengkreditan Pajak Masukan", "Bentuk Usaha Tetap",
         "Tax Amnesty dan Sunset Policy", "Sengketa Nilai Pabean", "PPh atas Penghasilan dari Luar Negeri",
         "Keberatan dan Banding", "Pajak Bumi dan Bangunan Sektor Pertambangan", "Natura dan Kenikmatan",
         "Faktur Pajak Elektronik"});
    // Each form holds one %1 slot, filled with a subject: 8 forms and 16 subjects give 128
    // possible titles.
    static const QStringList forms =
        words({"Memahami %1", "Mengenal Lebih Dekat %1", "Problematika %1", "Catatan atas %1", "Menyoal %1",
               "%1: Antara Aturan dan Praktik", "Tanya Jawab seputar %1", "Menyiasati Risiko %1"});
    static const QStringList authors = words(
        {"Adi Nugroho", "Ratna Dewi", "Bambang Hartono", "Siti Rahmawati", "Darussalam", "Yustinus Prasetyo",
         "Gunadi", "Ahmad Fauzi", "Maria Kartika", "Rudi Santoso", "Liana Wibowo", "Hendra Kusuma"});
    static const QStringList sources = words({"Inside Tax", "Bisnis Indonesia", "Kontan", "Investor Daily",
                                              "Kompas", "Tax Review", "Berita Pajak", "Majalah Pajak"});
    LibraryArticle a;
    // Each index owns three ids starting at 1 + index * 3, so ids rise with the index and leave
    // gaps between records.
    a.id = 1 + index * 3 + rng.below(3);
    a.title = pickOne(forms, rng).arg(pickOne(subjects, rng));
    a.author = pickOne(authors, rng);
    a.source = pickOne(sources, rng);
    // The body is built after the title, author and source are set, because articleBody prints
    // them.
    a.body = articleBody(a, rng);
    return a;
}

// Returns one document per spec, in spec order, with ids 1 up to the number of specs.
std::vector<ReferenceDocument> ReferenceDocuments(std::uint64_t seed)
{
    std::vector<ReferenceDocument> out;
    int record = 0;
    for (const ReferenceSpec& spec : referenceSpecs()) {
        ++record;
        // A fresh generator per record, built from the record number and 703, means changing one
        // document's generator leaves the content of the others unchanged.
        Rng rng = Rng::forItem(seed, std::uint64_t(record), 703);
        ReferenceDocument d;
        d.id = record;
        d.title = QString::fromUtf8(spec.title);
        switch (spec.kind) {
        case ReferenceKind::Law:
        case ReferenceKind::LawEnglish:
            d.body = lawBody(d.title, spec.kind == ReferenceKind::LawEnglish, rng);
            break;
        case ReferenceKind::Table:
            d.body = tableBody(record, d.title, rng);
            break;
        case ReferenceKind::Disclaimer:
            d.body = disclaimerBody();
            break;
        // The body stays empty. WriteReferenceTable checks for that and writes the record without
        // a memo.
        case ReferenceKind::Unused:
            break;
        }
        out.push_back(d);
    }
    return out;
}

// --- writers ------------------------------------------------------------------------------------

ErrorInfo WriteCourtTables(xbase::Engine& engine, const QString& folder,
                           const std::vector<CourtCategory>& categories, int count,
                           const std::function<CourtDecision(int)>& decision)
{
    {
        // This writer lives in its own block, so the category table is tagged and closed before
        // the decisions table is opened. A failed close returns before DFDATACOURT is created.
        Writer w(engine, common::JoinPath(folder, QStringLiteral("JENISCOURT")),
                 {fieldDef("IDJENISPAJ", 'N', 5), fieldDef("DESC", 'C', 60), fieldDef("NOMORURUT", 'N', 5)},
                 xbase::TableFormat::FoxPro2);
        auto* id = w.field("IDJENISPAJAK");
        auto* desc = w.field("DESC");
        auto* order = w.field("NOMORURUT");
        for (const CourtCategory& c : categories) {
            // When start refuses a record, writing stops and the tag and close still run; the
            // close result is what the caller sees.
            if (!w.start())
                break;
            w.set(id, c.id);
            w.set(desc, c.desc);
            w.set(order, c.order);
            w.finishRecord();
        }
        // The tag is added after all records have been written.
        w.tag("IDJNS_TG", "IDJENISPAJ");
        if (ErrorInfo e = w.close())
            return e;
    }
    Writer w(engine, common::JoinPath(folder, QStringLiteral("DFDATACOURT")),
             {fieldDef("ID", 'N', 10), fieldDef("NOMORPUTUS", 'C', 60), fieldDef("TAHUNPAJAK", 'N', 4),
              fieldDef("IDJENISPAJ", 'N', 5), fieldDef("NOMOR", 'N', 10), fieldDef("PERIHALDOK", 'M'),
              fieldDef("BODYDOKUME", 'M')},
             xbase::TableFormat::FoxPro2);
    auto* id = w.field("ID");
    auto* number = w.field("NOMORPUTUSAN");
    auto* year = w.field("TAHUNPAJAK");
    auto* category = w.field("IDJENISPAJAK");
    auto* nomor = w.field("NOMOR");
    auto* subject = w.field("PERIHALDOKUMEN");
    auto* body = w.field("BODYDOKUMEN");
    // The generator is called once per record and each decision goes out of scope after its row,
    // so a large count never holds all bodies in memory.
    for (int i = 0; i < count; ++i) {
        if (!w.start())
            break;
        const CourtDecision d = decision(i);
        w.set(id, d.id);
        w.set(number, d.number);
        w.set(year, d.year);
        w.set(category, d.category);
        w.set(nomor, d.nomor);
        w.memo(subject, d.subject);
        w.memo(body, d.body);
        w.finishRecord();
    }
    // The ID tag is added after the rows, as for the category table.
    w.tag("ID_TG", "ID");
    return w.close();
}

ErrorInfo WriteCourtTables(xbase::Engine& engine, const QString& folder,
                           const std::vector<CourtCategory>& categories,
                           const std::vector<CourtDecision>& decisions)
{
    // Wraps the vector in a generator. The lambda captures by reference, which holds because the
    // call runs to completion before returning.
    return WriteCourtTables(engine, folder, categories, int(decisions.size()),
                            [&](int i) { return decisions[std::size_t(i)]; });
}

ErrorInfo WriteArticleTable(xbase::Engine& engine, const QString& folder, int count,
                            const std::function<LibraryArticle(int)>& article)
{
    // Same pattern as the decisions table: one record per index, bodies stored as memos, ID tag
    // added last.
    Writer w(engine, common::JoinPath(folder, QStringLiteral("DFARTIKEL")),
             {fieldDef("ID", 'N', 10), fieldDef("JUDULARTIK", 'C', 200), fieldDef("PENULISART", 'C', 100),
              fieldDef("SUMBERARTI", 'C', 100), fieldDef("BODYDOKUME", 'M')},
             xbase::TableFormat::FoxPro2);
    auto* id = w.field("ID");
    auto* title = w.field("JUDULARTIKEL");
    auto* author = w.field("PENULISARTIKEL");
    auto* source = w.field("SUMBERARTIKEL");
    auto* body = w.field("BODYDOKUMEN");
    // article(i) is called once per row, so with a generator only one article exists at a time.
    for (int i = 0; i < count; ++i) {
        if (!w.start())
            break;
        const LibraryArticle a = article(i);
        w.set(id, a.id);
        w.set(title, a.title);
        w.set(author, a.author);
        w.set(source, a.source);
        w.memo(body, a.body);
        w.finishRecord();
    }
    w.tag("ID_TG", "ID");
    return w.close();
}

ErrorInfo WriteArticleTable(xbase::Engine& engine, const QString& folder,
                            const std::vector<LibraryArticle>& articles)
{
    // Reference-capturing adapter, valid for the length of this synchronous call.
    return WriteArticleTable(engine, folder, int(articles.size()),
                             [&](int i) { return articles[std::size_t(i)]; });
}

ErrorInfo WriteReferenceTable(xbase::Engine& engine, const QString& folder,
                              const std::vector<ReferenceDocument>& documents)
{
    Writer w(engine, common::JoinPath(folder, QStringLiteral("DFDOKLAIN")),
             {fieldDef("ID", 'N', 10), fieldDef("JUDULDOKUM", 'C', 200), fieldDef("BODYDOKUME", 'M')},
             xbase::TableFormat::FoxPro2);
    auto* id = w.field("ID");
    auto* title = w.field("JUDULDOKUMEN");
    auto* body = w.field("BODYDOKUMEN");
    // Records are written in the vector's order. The ID field takes d.id, not the loop position.
    for (const ReferenceDocument& d : documents) {
        if (!w.start())
            break;
        w.set(id, d.id);
        w.set(title, d.title);
        // An empty body leaves the memo field unwritten; this is the case for the Unused record.
        if (!d.body.isEmpty())
            w.memo(body, d.body);
        w.finishRecord();
    }
    w.tag("ID_TG", "ID");
    return w.close();
}

ErrorInfo WriteLibraryTables(xbase::Engine& engine, const QString& databaseFolder, const Options& options)
{
    // The progress callback is optional and is called once, with the names of all three tables.
    if (options.progress)
        options.progress(QStringLiteral("DFDATACOURT, DFARTIKEL, DFDOKLAIN"));
    // Negative option values become zero, which produces an empty table rather than a failure.
    const int decisions = std::max(0, options.courtDecisions);
    // The same clamped count goes to the writer and to the generator, so the year bands in
    // GenerateCourtDecision spread across exactly the records written.
    if (ErrorInfo e = WriteCourtTables(engine, databaseFolder, CourtCategories(), decisions, [&](int i) {
            return GenerateCourtDecision(options.seed, i, decisions);
        }))
        return e;
    // Runs only if the court tables succeeded. The first error ends the function and the remaining
    // tables are not written.
    if (ErrorInfo e = WriteArticleTable(engine, databaseFolder, std::max(0, options.articles),
                                        [&](int i) { return GenerateArticle(options.seed, i); }))
        return e;
    // Reference documents are built in full before writing, because their number is fixed by
    // referenceSpecs.
    return WriteReferenceTable(engine, databaseFolder, ReferenceDocuments(options.seed));
}

} // namespace sampledata
