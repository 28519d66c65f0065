/*
 * Generates Indonesian regulation text for sample data: subject titles, law names, amendment
 * labels, defined terms, preamble considerations, article sentences, signatory headings and names,
 * dates and English terms. Most generators take a Topic and an Rng and draw one entry from a fixed
 * pool. These pools are function-local statics built from UTF-8 literals on first use and shared
 * by later calls. ConsiderationFor builds on SubjectFor. ArticleSentence fills placeholder tokens
 * in a drawn template with an actor, a back-reference and values from parallel numeral and word
 * tables. The output for a given Rng state depends on the order in which each function draws from
 * it, so reordering draws changes the generated text.
 */
#include "sampledb/textbank.h"

#include <QDate>
#include <algorithm>

namespace sampledata {

namespace {

// Converts UTF-8 literals into a QStringList, keeping their order. An empty initializer yields an
// empty list, which must never be handed to pickFrom.
QStringList list(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* s : items)
        out << QString::fromUtf8(s);
    return out;
}

// Maps each Topic to its pool of regulation subject titles. Each pool is a function-local static,
// so it is built once on the first call and the returned reference stays valid for the rest of the
// program.
const QStringList& subjects(Topic t)
{
    static const QStringList kup = list({
        "Tata Cara Pendaftaran dan Pemberian Nomor Pokok Wajib Pajak",
        "Tata Cara Pengajuan dan Penyelesaian Keberatan",
        "Tata Cara Penyampaian Surat Pemberitahuan Tahunan secara Elektronik",
        "Tata Cara Pemeriksaan Pajak",
        "Penagihan Pajak dengan Surat Paksa",
        "Tata Cara Pengurangan atau Penghapusan Sanksi Administrasi",
        "Batas Waktu Pembayaran atau Penyetoran Pajak dan Pelaporan Surat Pemberitahuan",
        "Tata Cara Pengembalian Kelebihan Pembayaran Pajak",
        "Tata Cara Pemberian Imbalan Bunga kepada Wajib Pajak",
        "Kriteria Wajib Pajak dengan Kriteria Tertentu dalam Rangka Pengembalian Pendahuluan",
        "Tata Cara Pembetulan Surat Ketetapan Pajak",
        "Penunjukan Tempat dan Tata Cara Pembayaran Pajak",
        "Bentuk, Isi dan Tata Cara Pengisian Surat Setoran Pajak",
        "Tata Cara Pelaksanaan Hak dan Pemenuhan Kewajiban Perpajakan",
    });
    // Adjacent string literals inside one entry are joined by the compiler, so a title split over
    // several source lines is still a single list element.
    static const QStringList pph = list({
        "Pedoman Teknis Tata Cara Pemotongan, Penyetoran dan Pelaporan Pajak Penghasilan Pasal 21",
        "Pajak Penghasilan atas Penghasilan dari Usaha yang Diterima atau Diperoleh Wajib Pajak yang "
        "Memiliki "
        "Peredaran Bruto Tertentu",
        "Penyesuaian Besarnya Penghasilan Tidak Kena Pajak",
        "Besarnya Biaya Jabatan atau Biaya Pensiun yang Dapat Dikurangkan dari Penghasilan Bruto Pegawai",
        "Pajak Penghasilan atas Bunga Deposito dan Tabungan serta Diskonto Sertifikat Bank Indonesia",
        "Tarif Pajak Penghasilan Pasal 26 atas Penghasilan dari Penjualan atau Pengalihan Saham",
        "Penghitungan Angsuran Pajak Penghasilan dalam Tahun Pajak Berjalan",
        "Pajak Penghasilan atas Penghasilan dari Pengalihan Hak atas Tanah dan/atau Bangunan",
        "Tata Cara Penerapan Persetujuan Penghindaran Pajak Berganda",
        "Penerapan Prinsip Kewajaran dan Kelaziman Usaha dalam Transaksi antara Wajib Pajak dengan Pihak "
        "yang "
        "Mempunyai Hubungan Istimewa",
        "Penentuan Besarnya Perbandingan antara Utang dan Modal Perusahaan",
        "Pajak Penghasilan atas Hadiah Undian",
        "Fasilitas Pajak Penghasilan untuk Penanaman Modal di Bidang-Bidang Usaha Tertentu",
        "Norma Penghitungan Penghasilan Neto",
        "Pemotongan Pajak Penghasilan Pasal 23 atas Sewa dan Penghasilan Lain Sehubungan dengan Penggunaan "
        "Harta",
    });
    static const QStringList ppn = list({
        "Tata Cara Pembuatan dan Tata Cara Pembetulan atau Penggantian Faktur Pajak",
        "Pajak Pertambahan Nilai atas Kegiatan Membangun Sendiri",
        "Jenis Jasa yang Dibebaskan dari Pengenaan Pajak Pertambahan Nilai",
        "Batasan Pengusaha Kecil Pajak Pertambahan Nilai",
        "Tata Cara Pemberian Nomor Seri Faktur Pajak",
        "Pajak Pertambahan Nilai atas Penyerahan Kendaraan Bermotor Bekas",
        "Dasar Pengenaan Pajak atas Penyerahan Jasa Pengiriman Paket",
        "Pajak Penjualan atas Barang Mewah atas Penyerahan Barang yang Tergolong Mewah",
        "Tata Cara Pengkreditan Pajak Masukan bagi Pengusaha Kena Pajak",
        "Pengembalian Pajak Pertambahan Nilai Barang Bawaan Orang Pribadi Pemegang Paspor Luar Negeri",
        "Penunjukan Pemungut Pajak Pertambahan Nilai",
    });
    static const QStringList pbb = list({
        "Klasifikasi dan Penetapan Nilai Jual Objek Pajak sebagai Dasar Pengenaan Pajak Bumi dan Bangunan",
        "Tata Cara Pengurangan Pajak Bumi dan Bangunan",
        "Pajak Bumi dan Bangunan Sektor Pertambangan Minyak dan Gas Bumi",
        "Pajak Bumi dan Bangunan Sektor Perkebunan",
        "Tata Cara Pengajuan Keberatan Pajak Bumi dan Bangunan",
        "Besarnya Nilai Jual Objek Pajak Tidak Kena Pajak",
    });
    static const QStringList bphtb = list({
        "Bea Perolehan Hak atas Tanah dan Bangunan karena Waris dan Hibah Wasiat",
        "Besarnya Nilai Perolehan Objek Pajak Tidak Kena Pajak",
        "Tata Cara Pemberian Pengurangan Bea Perolehan Hak atas Tanah dan Bangunan",
        "Saat Terutang Bea Perolehan Hak atas Tanah dan Bangunan",
    });
    static const QStringList bm = list({
        "Perubahan Tarif Bea Meterai dan Besarnya Batas Pengenaan Harga Nominal",
        "Tata Cara Pelunasan Bea Meterai dengan Membubuhkan Tanda Bea Meterai Lunas dengan Mesin Teraan",
        "Bentuk, Ukuran dan Warna Benda Meterai",
        "Pelunasan Bea Meterai dengan Cara Lain",
    });
    static const QStringList lainnya = list({
        "Organisasi dan Tata Kerja Instansi Vertikal Direktorat Jenderal Pajak",
        "Penetapan Kurs sebagai Dasar Pelunasan Bea Masuk, Pajak Pertambahan Nilai dan Pajak Penghasilan",
        "Rincian Anggaran Pendapatan Negara dari Sektor Perpajakan",
        "Kode Etik Pegawai Direktorat Jenderal Pajak",
        "Penetapan Kantor Pelayanan Pajak Pratama",
        "Pemberian Penghargaan kepada Wajib Pajak Patuh",
    });
    static const QStringList customs = list({
        "Tata Laksana Kepabeanan di Bidang Impor",
        "Tata Laksana Kepabeanan di Bidang Ekspor",
        "Pembebasan Bea Masuk atas Impor Mesin serta Barang dan Bahan untuk Pembangunan Industri",
        "Kawasan Berikat",
        "Gudang Berikat",
        "Tata Cara Pengembalian Bea Masuk",
        "Penetapan Sistem Klasifikasi Barang dan Pembebanan Tarif Bea Masuk atas Barang Impor",
        "Ketentuan Kepabeanan atas Barang Kiriman",
        "Tata Cara Penyelesaian Barang yang Dinyatakan Tidak Dikuasai",
        "Nilai Pabean untuk Penghitungan Bea Masuk",
        "Pemberitahuan Pabean secara Elektronik",
    });
    static const QStringList excise = list({
        "Tarif Cukai Hasil Tembakau",
        "Tata Cara Pemesanan Pita Cukai Hasil Tembakau",
        "Pengembalian Cukai atas Etil Alkohol",
        "Tata Cara Pemberian Nomor Pokok Pengusaha Barang Kena Cukai",
        "Tarif Cukai Minuman yang Mengandung Etil Alkohol",
        "Penundaan Pembayaran Cukai",
    });
    static const QStringList other = list({
        "Kewajiban Penggunaan Rupiah di Wilayah Negara Kesatuan Republik Indonesia",
        "Kegiatan Usaha Penukaran Valuta Asing Bukan Bank",
        "Ketentuan Impor Barang Modal Bukan Baru",
        "Ketentuan Ekspor Produk Pertambangan",
        "Penerimaan Devisa Hasil Ekspor dan Penarikan Devisa Utang Luar Negeri",
        "Pelaporan Kegiatan Lalu Lintas Devisa",
        "Daftar Bidang Usaha yang Tertutup dan Bidang Usaha yang Terbuka dengan Persyaratan di Bidang "
        "Penanaman "
        "Modal",
    });
    static const QStringList importTax = list({
        "Tata Cara Pemungutan Pajak Penghasilan Pasal 22 Sehubungan dengan Pembayaran atas Penyerahan Barang "
        "dan "
        "Kegiatan di Bidang Impor",
        "Pajak Pertambahan Nilai yang Terutang atas Impor Barang Kena Pajak yang Dibebaskan dari Pungutan "
        "Bea Masuk",
        "Pembebasan dari Pemungutan Pajak Penghasilan Pasal 22 Impor",
        "Tata Cara Pembayaran dan Penyetoran Penerimaan Negara dalam Rangka Impor",
    });
    // Each named Topic enumerator returns its own matching pool.
    switch (t) {
    case Topic::Kup:
        return kup;
    case Topic::Pph:
        return pph;
    case Topic::Ppn:
        return ppn;
    case Topic::Pbb:
        return pbb;
    case Topic::Bphtb:
        return bphtb;
    case Topic::Bm:
        return bm;
    case Topic::Lainnya:
        return lainnya;
    case Topic::Customs:
        return customs;
    case Topic::Excise:
        return excise;
    case Topic::Other:
        return other;
    case Topic::ImportTax:
        return importTax;
    }
    // Reached only for a value outside the named enumerators, such as one produced by a cast; such
    // a value gets the Lainnya pool.
    return lainnya;
}

// Returns a reference to the element at index rng.below(size). The list must be non-empty because
// the drawn value is used directly as an index; every pool passed here has at least three entries.
template <class T> const T& pickFrom(const QList<T>& items, Rng& rng)
{
    return items[rng.below(int(items.size()))];
}

} // namespace

// Draws one subject title from the topic's pool with a single rng.below call.
QString SubjectFor(Topic topic, Rng& rng)
{
    return pickFrom(subjects(topic), rng);
}

// Returns the subject of the parent law for a topic. Kup, Pph, Ppn, Pbb, Bphtb and Bm map to fixed
// entries of the tax list and draw nothing from rng. Customs and Excise share one random pool, and
// Other uses another. Any remaining topic picks randomly from the whole tax list.
QString LawSubjectFor(Topic topic, Rng& rng)
{
    static const QStringList tax =
        list({"Ketentuan Umum dan Tata Cara Perpajakan", "Pajak Penghasilan",
              "Pajak Pertambahan Nilai Barang dan Jasa dan Pajak Penjualan atas Barang Mewah",
              "Pajak Bumi dan Bangunan", "Bea Perolehan Hak atas Tanah dan Bangunan", "Bea Meterai",
              "Penagihan Pajak dengan Surat Paksa", "Pengadilan Pajak", "Pajak Daerah dan Retribusi Daerah"});
    static const QStringList customs =
        list({"Kepabeanan", "Cukai", "Kawasan Perdagangan Bebas dan Pelabuhan Bebas"});
    static const QStringList other =
        list({"Anggaran Pendapatan dan Belanja Negara", "Bank Indonesia",
              "Lalu Lintas Devisa dan Sistem Nilai Tukar", "Mata Uang", "Perdagangan", "Penanaman Modal"});
    switch (topic) {
    case Topic::Customs:
    case Topic::Excise:
        return pickFrom(customs, rng);
    case Topic::Other:
        return pickFrom(other, rng);
    // These indices depend on the order of the tax list above, so inserting or reordering its
    // entries changes which law each topic receives.
    case Topic::Kup:
        return tax[0];
    case Topic::Pph:
        return tax[1];
    case Topic::Ppn:
        return tax[2];
    case Topic::Pbb:
        return tax[3];
    case Topic::Bphtb:
        return tax[4];
    case Topic::Bm:
        return tax[5];
    // Lainnya, ImportTax and any out-of-range value land here and consume one rng draw.
    default:
        return pickFrom(tax, rng);
    }
}

// Builds the label for the n-th amendment. A value of 1 or less, including zero and negatives,
// gives the plain label, 2 to 8 append an ordinal word, and larger values use a numeric suffix.
// For example, n = 3 reads ordinals[2] and gives "Perubahan Ketiga", while n = 9 gives "Perubahan
// Ke-9".
QString AmendmentTitle(int n)
{
    // Indexed by n - 1; the first slot is never read because n = 1 returns before the lookup.
    static const char* ordinals[] = {"",       "Kedua",  "Ketiga",  "Keempat",
                                     "Kelima", "Keenam", "Ketujuh", "Kedelapan"};
    if (n <= 1)
        return QStringLiteral("Perubahan");
    if (n <= 8)
        return QStringLiteral("Perubahan ") + QLatin1String(ordinals[n - 1]);
    return QStringLiteral("Perubahan Ke-%1").arg(n);
}

// Returns the terms for a definitions article: the topic-specific terms first, followed by six
// general tax terms that every topic receives. For example, Ppn yields 3 + 6 = 9 entries, and a
// topic falling to the default branch yields 1 + 6 = 7. No rng is involved, so the result is the
// same on each call with the same topic.
std::vector<Definition> DefinitionsFor(Topic topic)
{
    // Builds a Definition from UTF-8 literals. The third argument marks the term as an actor and
    // defaults to false.
    auto d = [](const char* term, const char* meaning, bool actor = false) {
        return Definition{QString::fromUtf8(term), QString::fromUtf8(meaning), actor};
    };
    // Unlike the other pools in this file, this vector is not static and is rebuilt on every call.
    const std::vector<Definition> general = {
        d("Undang-Undang Pajak Penghasilan",
          "Undang-Undang Nomor 7 Tahun 1983 tentang Pajak Penghasilan sebagaimana "
          "telah beberapa kali diubah terakhir dengan Undang-Undang Nomor 36 Tahun "
          "2008"),
        d("Wajib Pajak",
          "orang pribadi atau badan, meliputi pembayar pajak, pemotong pajak, dan pemungut pajak, yang "
          "mempunyai hak dan kewajiban perpajakan sesuai dengan ketentuan peraturan perundang-undangan "
          "di bidang perpajakan",
          true),
        d("Direktur Jenderal", "Direktur Jenderal Pajak"),
        d("Kantor Pelayanan Pajak",
          "kantor tempat Wajib Pajak terdaftar dan/atau tempat Pengusaha dikukuhkan sebagai "
          "Pengusaha Kena Pajak"),
        d("Surat Pemberitahuan",
          "surat yang oleh Wajib Pajak digunakan untuk melaporkan penghitungan dan/atau "
          "pembayaran pajak, objek pajak dan/atau bukan objek pajak, dan/atau harta dan "
          "kewajiban"),
        d("Nomor Pokok Wajib Pajak",
          "nomor yang diberikan kepada Wajib Pajak sebagai sarana dalam administrasi "
          "perpajakan yang dipergunakan sebagai tanda pengenal diri atau identitas Wajib "
          "Pajak"),
    };
    std::vector<Definition> specific;
    // Pph and ImportTax share one set, and so do Pbb and Bphtb. Kup, Bm and Lainnya fall to the
    // default single-term set.
    switch (topic) {
    case Topic::Ppn:
        specific = {
            d("Pengusaha Kena Pajak",
              "pengusaha yang melakukan penyerahan Barang Kena Pajak dan/atau "
              "penyerahan Jasa Kena Pajak yang dikenai pajak",
              true),
            d("Faktur Pajak", "bukti pungutan pajak yang dibuat oleh Pengusaha Kena Pajak yang melakukan "
                              "penyerahan Barang Kena Pajak atau penyerahan Jasa Kena Pajak"),
            d("Pajak Masukan", "Pajak Pertambahan Nilai yang seharusnya sudah dibayar oleh Pengusaha Kena "
                               "Pajak karena perolehan Barang Kena Pajak")};
        break;
    case Topic::Pph:
    case Topic::ImportTax:
        specific = {
            d("Penghasilan Tidak Kena Pajak", "besarnya penghasilan yang tidak dikenakan pemotongan Pajak "
                                              "Penghasilan bagi Wajib Pajak orang pribadi dalam negeri"),
            d("Pemotong Pajak",
              "pemberi kerja, bendahara pemerintah, dana pensiun, badan, perusahaan, dan "
              "penyelenggara kegiatan yang wajib melakukan pemotongan pajak",
              true),
            d("Bukti Pemotongan", "dokumen yang dibuat oleh Pemotong Pajak sebagai bukti atas pemotongan "
                                  "Pajak Penghasilan yang telah dilakukan")};
        break;
    case Topic::Pbb:
    case Topic::Bphtb:
        specific = {d("Nilai Jual Objek Pajak",
                      "harga rata-rata yang diperoleh dari transaksi jual beli yang terjadi "
                      "secara wajar"),
                    d("Objek Pajak",
                      "bumi dan/atau bangunan yang dimiliki, dikuasai, atau dimanfaatkan oleh orang "
                      "pribadi atau badan")};
        break;
    case Topic::Customs:
        specific = {
            d("Importir",
              "orang perseorangan atau badan hukum yang melakukan kegiatan memasukkan barang ke "
              "dalam daerah pabean",
              true),
            d("Kawasan Pabean", "kawasan dengan batas-batas tertentu di pelabuhan laut, bandar udara, atau "
                                "tempat lain yang ditetapkan untuk lalu lintas barang"),
            d("Pejabat Bea dan Cukai",
              "pegawai Direktorat Jenderal Bea dan Cukai yang ditunjuk dalam jabatan "
              "tertentu untuk melaksanakan tugas tertentu"),
            d("Pemberitahuan Pabean", "pernyataan yang dibuat oleh orang dalam rangka melaksanakan kewajiban "
                                      "pabean dalam bentuk dan syarat yang ditetapkan")};
        break;
    case Topic::Excise:
        specific = {d("Pengusaha Pabrik", "orang yang mengusahakan pabrik Barang Kena Cukai", true),
                    d("Barang Kena Cukai",
                      "barang-barang tertentu yang mempunyai sifat atau karakteristik yang "
                      "ditetapkan dalam Undang-Undang Cukai"),
                    d("Pita Cukai",
                      "dokumen sekuriti sebagai tanda pelunasan cukai dalam bentuk kertas yang memiliki "
                      "sifat atau unsur pengaman")};
        break;
    case Topic::Other:
        specific = {
            d("Bank", "Bank Umum dan Bank Perkreditan Rakyat sebagaimana dimaksud dalam undang-undang "
                      "mengenai perbankan"),
            d("Valuta Asing", "mata uang selain Rupiah yang diterima dan diperdagangkan di pasar keuangan")};
        break;
    default:
        specific = {d("Surat Ketetapan Pajak",
                      "surat ketetapan yang meliputi Surat Ketetapan Pajak Kurang Bayar, "
                      "Surat Ketetapan Pajak Kurang Bayar Tambahan, dan Surat Ketetapan Pajak "
                      "Lebih Bayar")};
        break;
    }
    // Copying specific and then appending general puts the topic terms ahead of the shared ones in
    // the returned order.
    std::vector<Definition> out = specific;
    out.insert(out.end(), general.begin(), general.end());
    return out;
}

// Builds a preamble consideration by drawing a template and filling its %1 with a lowercased
// subject from SubjectFor. Customs and Excise use their own two templates, and every other topic
// uses the common four.
QString ConsiderationFor(Topic topic, Rng& rng)
{
    // Every template in both lists contains %1, so arg always has a place to insert the subject.
    static const QStringList common = list({
        "dalam rangka meningkatkan pelayanan kepada Wajib Pajak dan memberikan kepastian hukum, perlu "
        "mengatur "
        "kembali ketentuan mengenai %1",
        "ketentuan mengenai %1 sudah tidak sesuai lagi dengan perkembangan keadaan sehingga perlu "
        "disempurnakan",
        "untuk lebih meningkatkan kepatuhan serta memberikan kemudahan dalam pelaksanaan hak dan pemenuhan "
        "kewajiban perpajakan, perlu diatur %1",
        "dalam rangka mendukung program pemerintah di bidang penerimaan negara, perlu mengatur %1",
    });
    static const QStringList customs = list({
        "dalam rangka meningkatkan kelancaran arus barang dan pengawasan di bidang kepabeanan, perlu "
        "mengatur %1",
        "untuk memberikan kepastian hukum dalam pelayanan dan pengawasan di bidang kepabeanan dan cukai, "
        "perlu "
        "menetapkan ketentuan mengenai %1",
    });
    QString subject;
    switch (topic) {
    case Topic::Customs:
    case Topic::Excise:
        return pickFrom(customs, rng).arg(SubjectFor(topic, rng).toLower());
    default:
        // In this branch the subject is drawn before the template, which fixes the order of the
        // two rng draws; swapping them changes the text produced for a given Rng state.
        subject = SubjectFor(topic, rng).toLower();
        return pickFrom(common, rng).arg(subject);
    }
}

// Produces one sentence for the given article and paragraph numbers. A template is drawn, and then
// each placeholder token is replaced with the actor, a back-reference or a drawn value. Tokens
// that a template does not contain are simply left unmatched by replace.
QString ArticleSentence(Topic topic, Rng& rng, const QString& actor, int article, int paragraph)
{
    // Templates use any subset of the tokens. The one deferring implementation to a later
    // regulation contains none and is returned unchanged.
    static const QStringList sentences = list({
        "%T wajib menyampaikan pemberitahuan secara tertulis kepada Kantor Pelayanan Pajak paling lama %D "
        "hari "
        "setelah terjadinya perubahan data.",
        "Permohonan sebagaimana dimaksud %R diajukan dengan menggunakan formulir sebagaimana tercantum "
        "dalam Lampiran yang merupakan bagian tidak terpisahkan dari peraturan ini.",
        "Atas keterlambatan penyampaian sebagaimana dimaksud %R, %T dikenai sanksi administrasi berupa "
        "denda sebesar Rp%A,00 (%W rupiah).",
        "Besarnya tarif sebagaimana dimaksud %R adalah %P% (%Q persen) dari jumlah bruto.",
        "Direktur Jenderal atas nama Menteri Keuangan dapat menerbitkan keputusan setelah melakukan "
        "penelitian atas "
        "permohonan yang diajukan oleh %T.",
        "Dalam hal %T tidak memenuhi ketentuan sebagaimana dimaksud %R, permohonan dianggap tidak "
        "diajukan.",
        "Pelaksanaan ketentuan sebagaimana dimaksud dalam Pasal ini diatur lebih lanjut dengan Peraturan "
        "Direktur "
        "Jenderal.",
        "Jangka waktu penyelesaian sebagaimana dimaksud %R paling lama %D hari kerja sejak permohonan "
        "diterima secara lengkap.",
        "%T yang melakukan kegiatan usaha dengan peredaran bruto tidak melebihi Rp%A,00 dalam satu tahun "
        "pajak dapat "
        "memilih untuk dikenai ketentuan ini.",
        "Ketentuan sebagaimana dimaksud %R tidak berlaku bagi %T yang telah memperoleh fasilitas "
        "berdasarkan ketentuan peraturan perundang-undangan lainnya.",
        "Penyetoran dilakukan ke kas negara melalui Bank Persepsi atau Kantor Pos paling lambat tanggal %N "
        "bulan "
        "berikutnya setelah Masa Pajak berakhir.",
        "Bukti penerimaan sebagaimana dimaksud %R wajib disimpan oleh %T selama %N tahun.",
    });
    static const QStringList customs = list({
        "Barang impor sebagaimana dimaksud %R wajib diberitahukan kepada Pejabat Bea dan Cukai di Kantor "
        "Pabean dengan menggunakan Pemberitahuan Pabean.",
        "Pembebasan bea masuk sebagaimana dimaksud %R diberikan untuk jangka waktu %N tahun terhitung "
        "sejak tanggal keputusan.",
        "Atas pelanggaran ketentuan sebagaimana dimaksud %R dikenai sanksi administrasi berupa denda "
        "paling sedikit Rp%A,00.",
        "Pejabat Bea dan Cukai melakukan pemeriksaan pabean secara selektif berdasarkan manajemen risiko.",
    });
    // For Customs and Excise, rng.chance(60) decides whether the customs templates are used.
    // Short-circuit evaluation means it is called only for those two topics, so other topics make
    // one fewer call on rng here.
    const QStringList& pool =
        (topic == Topic::Customs || topic == Topic::Excise) && rng.chance(60) ? customs : sentences;
    QString s = pickFrom(pool, rng);
    // words and amounts are parallel arrays. One index selects from both, so the digits and the
    // spelled-out amount agree; for example, index 2 gives "1.000.000" and "satu juta".
    static const char* words[] = {"seratus ribu", "lima ratus ribu", "satu juta",
                                  "dua juta",     "lima puluh juta", "empat miliar delapan ratus juta"};
    static const char* amounts[] = {"100.000",   "500.000",    "1.000.000",
                                    "2.000.000", "50.000.000", "4.800.000.000"};
    // percents and percentWords are parallel in the same way; for example, index 3 gives 10 and
    // "sepuluh".
    static const int percents[] = {1, 2, 5, 10, 15, 20, 25};
    static const char* percentWords[] = {"satu",       "dua",       "lima",          "sepuluh",
                                         "lima belas", "dua puluh", "dua puluh lima"};
    // The bounds 6 and 7 equal the lengths of the parallel tables, so adding an entry means
    // changing both arrays and the bound together. Both indices are drawn on every call, whether
    // or not the chosen template uses %A, %W, %P or %Q.
    const int amount = rng.below(6);
    const int percent = rng.below(7);
    // A sentence refers back to the paragraph before it, or to the article before.
    const QString reference = article <= 0 ? QStringLiteral("di atas")
                              : paragraph > 1
                                  ? QStringLiteral("pada ayat (%1)").arg(paragraph - 1)
                                  : QStringLiteral("dalam Pasal %1").arg(std::max(1, article - 1));
    // Worked cases: article 5, paragraph 3 gives "pada ayat (2)"; article 5, paragraph 1 gives
    // "dalam Pasal 4"; article 1, paragraph 1 is clamped to "dalam Pasal 1"; article 0 gives "di
    // atas". Because %R is replaced first, tokens appearing in actor are still seen by the
    // replacements that follow.
    s.replace(QStringLiteral("%R"), reference);
    s.replace(QStringLiteral("%T"), actor);
    // The day count and the %N value are evaluated as arguments on every call, so they consume rng
    // even when the template has no %D or %N.
    s.replace(QStringLiteral("%D"), QString::number(rng.pick(std::vector<int>{7, 14, 30, 60, 90})));
    s.replace(QStringLiteral("%A"), QLatin1String(amounts[amount]));
    s.replace(QStringLiteral("%W"), QLatin1String(words[amount]));
    // In the rate template, "%P%" becomes, for example, "5%". The trailing percent sign is literal
    // text and matches no token.
    s.replace(QStringLiteral("%P"), QString::number(percents[percent]));
    s.replace(QStringLiteral("%Q"), QLatin1String(percentWords[percent]));
    // Every occurrence of a token receives the same value, since replace substitutes all matches
    // with one string.
    s.replace(QStringLiteral("%N"), QString::number(rng.between(2, 15)));
    return s;
}

// Maps a numeric type id to the heading of the issuing office. Ids 1 to 5, 6 to 7, 8 to 10 and 11
// to 13 share a heading within each range, while 14 and 15 each have their own. Any other id,
// including zero or a negative value, gets the generic heading.
QString OfficialTitle(int typeId)
{
    switch (typeId) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
        return QStringLiteral("PRESIDEN REPUBLIK INDONESIA");
    case 6:
    case 7:
        return QStringLiteral("MENTERI KEUANGAN REPUBLIK INDONESIA");
    case 8:
    case 9:
    case 10:
        return QStringLiteral("DIREKTUR JENDERAL PAJAK");
    case 11:
    case 12:
    case 13:
        return QStringLiteral("DIREKTUR JENDERAL BEA DAN CUKAI");
    case 14:
        return QStringLiteral("GUBERNUR BANK INDONESIA");
    case 15:
        return QStringLiteral("MENTERI PERDAGANGAN REPUBLIK INDONESIA");
    }
    return QStringLiteral("PEJABAT YANG BERWENANG");
}

// Joins a random uppercase first name and last name with a single space; the first name is drawn
// before the last.
QString SignatoryName(Rng& rng)
{
    static const QStringList first =
        list({"ADI", "BUDI", "CAHYO", "DEWI", "EKO", "FAJAR", "GUNAWAN", "HENDRA", "INDRA", "JOKO", "KARTIKA",
              "LESTARI", "MULYADI", "NURHAYATI", "PRAMONO"});
    static const QStringList last = list({"PRASETYO", "SANTOSO", "WIBOWO", "SETIAWAN", "HIDAYAT", "KUSUMA",
                                          "NUGROHO", "RAHARJO", "SUSANTO", "WIDODO", "HARTONO", "PURNOMO"});
    return pickFrom(first, rng) + QLatin1Char(' ') + pickFrom(last, rng);
}

// Formats a date as the day, the Indonesian month name and the year, with no zero padding, so day
// 5 of month 3 reads "5 Maret" followed by the year. The date must be valid because month() - 1
// indexes the 12-entry table directly.
QString IndonesianDate(const QDate& date)
{
    static const char* months[] = {"Januari", "Februari", "Maret",     "April",   "Mei",      "Juni",
                                   "Juli",    "Agustus",  "September", "Oktober", "November", "Desember"};
    return QStringLiteral("%1 %2 %3")
        .arg(date.day())
        .arg(QLatin1String(months[date.month() - 1]))
        .arg(date.year());
}

// Returns one English-language term drawn from a fixed pool of ten.
QString ForeignTerm(Rng& rng)
{
    static const QStringList terms =
        list({"self assessment", "tax treaty", "withholding tax", "e-Filing", "arm's length principle",
              "transfer pricing", "beneficial owner", "online", "tax amnesty", "advance pricing agreement"});
    return pickFrom(terms, rng);
}

} // namespace sampledata
