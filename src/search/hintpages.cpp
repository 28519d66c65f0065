/*
 * Builds the help pages that the hint panel shows for the search, follow-up search, save-result
 * and history dialogs and for the two favourites dialogs. Each set is a list of HelpPage strings.
 * pages() makes one page from every tip group and repeats the same title and description on each,
 * so the list order is the order the pages are shown in. Search and follow-up share the six tip
 * groups of searchTips() and differ only in title and description. Emphasis marks a word inside a
 * tip, and some tip texts carry inline <Bold> and <Italic> tags directly.
 */
#include "search/hintpages.h"

#include "shell/dialoghelpers.h"
#include "shell/hintpanel.h"

namespace search {

using shell::hint::Emphasis;
using shell::hint::HelpPage;
using shell::hint::Tip;

namespace {

// The tips of the six search pages, shared by the search and the follow-up dialogs.
QList<QStringList> searchTips()
{
    // Six groups, one per page, in page order. The first covers choosing categories and document
    // types. The second covers the date range and the year option. The third covers the number
    // range and keywords. The last three explain the multi-word keyword methods: phrase match, all
    // words and any word. The fourth group has three tips, the middle one only the emphasised
    // method name, and its match explanation writes <Italic><Bold> tags into the tip text rather
    // than using Emphasis.
    return {
        {Tip(QStringLiteral("Pilih ") + Emphasis(QStringLiteral("Kategori")) +
                 QStringLiteral(
                     " yang ingin Anda cari. Anda dapat memilih satu atau beberapa dari pilihan yang "
                     "tersedia. Centang Pilih semua Kategori jika Anda ingin melakukan pencarian untuk "
                     "seluruh Kategori."),
             false),
         Tip(QStringLiteral("Pilih ") + Emphasis(QStringLiteral("Jenis Dokumen")) +
                 QStringLiteral(
                     " yang ingin Anda cari. Anda dapat memilih satu atau beberapa dari pilihan yang "
                     "tersedia. Centang Pilih semua Jenis Dokumen jika Anda ingin melakukan pencarian "
                     "untuk seluruh Jenis Dokumen."),
             true)},
        {Tip(QStringLiteral("Untuk mencari peraturan yang ditetapkan pada periode tertentu, pilih ") +
                 Emphasis(QStringLiteral("Opsi Tanggal")) +
                 QStringLiteral(
                     " dan isi kedua kolom yang tersedia. Klik tombol yang berada di samping kedua "
                     "kolom tersebut untuk menampilkan kalender. Untuk mencari peraturan yang ditetapkan "
                     "pada tanggal tertentu, isi kedua kolom dengan tanggal yang sama. "),
             false),
         Tip(QStringLiteral(
                 "Selain Opsi Tanggal, Anda dapat mencari peraturan yang ditetapkan berdasarkan Tahun "
                 "tertentu dengan memilih ") +
                 Emphasis(QStringLiteral("Opsi Tahun")) + QStringLiteral("."),
             true)},
        {Tip(QStringLiteral("Untuk mencari peraturan berdasarkan ") + Emphasis(QStringLiteral("Nomor")) +
                 QStringLiteral(
                     ", isi nomor pada kolom yang tersedia. Pencarian berdasarkan nomor dapat berupa "
                     "rentangan nomor (misal 1 s/d 10) atau nomor tertentu saja (misal nomor 1 saja)."),
             false),
         Tip(QStringLiteral("Untuk mencari peraturan berdasarkan ") + Emphasis(QStringLiteral("Kata Kunci")) +
                 QStringLiteral(
                     ", isi kata kunci pada kolom yang tersedia. Centang pilihan Cari hanya di judul "
                     "jika Anda ingin mencari peraturan berdasarkan judulnya saja."),
             true)},
        {Tip(QStringLiteral("Jika kata kunci yang ingin Anda cari lebih dari satu kata, Anda harus "
                            "mempertimbangkan pilihan Metode yang tersedia :"),
             false),
         Tip(Emphasis(QStringLiteral("Kalimat")), true),
         Tip(QStringLiteral(
                 "Gunakan pilihan ini jika kata kunci yang ingin Anda cari berupa Kalimat/Frase. Sistem "
                 "akan mencari dokumen yang didalamnya terdapat kata yang sesuai "
                 "(<Italic><Bold>Match</Bold></Italic>) dengan yang Anda ketik."),
             false)},
        {Tip(Emphasis(QStringLiteral("Dan")), false),
         Tip(QStringLiteral(
                 "Gunakan pilihan ini jika kata kunci yang ingin Anda cari hanya berupa rangkaian kata "
                 "yang tidak harus satu kesatuan. Sistem akan mencari dokumen yang didalamnya terdapat "
                 "<Bold>Seluruh</Bold> kata yang Anda ketikan meskipun lokasinya terpisah."),
             false),
         Tip(QStringLiteral(
                 "Sistem tidak akan memberikan hasil jika salah satu kata yang terdapat di Kata Kunci "
                 "tidak ditemukan."),
             true)},
        {Tip(Emphasis(QStringLiteral("Atau")), false),
         Tip(QStringLiteral(
                 "Gunakan pilihan ini jika kata kunci yang ingin Anda cari hanya berupa rangkaian kata "
                 "yang tidak harus satu kesatuan. Sistem akan mencari dokumen yang didalamnya terdapat "
                 "<Bold>salah satu atau beberapa</Bold> kata yang Anda ketikan meskipun lokasinya "
                 "terpisah."),
             false),
         Tip(QStringLiteral(
                 "Sistem akan memberikan hasil meskipun salah satu kata yang terdapat di Kata Kunci "
                 "tidak ditemukan."),
             true)},
    };
}

// One HelpPage per tip group; an empty tips list gives an empty page list, and every page repeats
// the same title and description.
QStringList pages(const QString& title, const QString& description, const QList<QStringList>& tips)
{
    QStringList out;
    for (const QStringList& t : tips)
        out << HelpPage(title, description, t);
    return out;
}

} // namespace

// Six pages; a change to searchTips() also changes the follow-up dialog's pages.
QStringList SearchHintPages()
{
    return pages(
        QStringLiteral("Pencarian Dokumen"),
        QStringLiteral("Digunakan untuk melakukan pencarian dokumen peraturan yang ada pada database "
                       "Vestara 6.0."),
        searchTips());
}

// The same six groups as the search dialog under a follow-up title and description.
QStringList FollowUpHintPages()
{
    return pages(
        QStringLiteral("Pencarian Berikutnya"),
        QStringLiteral("Digunakan untuk melakukan pencarian tahap berikutnya (kedua dst) atas dokumen "
                       "peraturan yang telah ditemukan pada pencarian sebelumnya."),
        searchTips());
}

// A single page: its description points to the history menu with Emphasis, and its tips cover
// entering a file name, pressing Save and keeping file names unique.
QStringList SaveResultHintPages()
{
    return {HelpPage(
        QStringLiteral("Simpan Hasil Pencarian"),
        QStringLiteral(
            "Digunakan untuk menyimpan hasil Pencarian Dokumen. Hasil Pencarian Dokumen yang telah "
            "disimpan dapat dibuka kembali melalui menu ") +
            Emphasis(QStringLiteral("Riwayat Pencarian")) + QStringLiteral("."),
        {Tip(QStringLiteral("Untuk menyimpan Hasil Pencarian silahkan isi kolom ") +
                 Emphasis(QStringLiteral("Nama Berkas")) + QStringLiteral(" kemudian Klik ") +
                 Emphasis(QStringLiteral("Tombol Simpan")) + QStringLiteral("."),
             false),
         Tip(QStringLiteral("Nama Berkas harus unik, tidak boleh sama dengan Nama Berkas lainnya."), true)})};
}

// Title and description are built once and repeated on both pages; the description names the
// save-result menu with Emphasis, linking it to SaveResultHintPages.
QStringList HistoryHintPages()
{
    const QString title = QStringLiteral("Riwayat Pencarian");
    const QString description =
        QStringLiteral("Merupakan kumpulan data Hasil Pencarian yang pernah disimpan melalui "
                       "menu ") +
        Emphasis(QStringLiteral("Simpan Hasil Pencarian")) + QStringLiteral(".");
    // The first page covers opening and deleting saved files, one or all. The second covers backup
    // and restore of the history database and why a backup is advised.
    return {
        HelpPage(
            title, description,
            {Tip(QStringLiteral(
                     "Anda dapat memilih berkas Hasil Pencarian yang pernah Anda simpan melalui ") +
                     Emphasis(QStringLiteral("Tombol Navigasi")) + QStringLiteral(" kemudian Klik ") +
                     Emphasis(QStringLiteral("Tombol Buka")) + QStringLiteral("."),
                 false),
             Tip(QStringLiteral("Anda dapat menghapus berkas melalui ") +
                     Emphasis(QStringLiteral("Tombol Hapus")) +
                     QStringLiteral(". Anda juga dapat menghapus seluruh berkas yang ada melalui tombol ") +
                     Emphasis(QStringLiteral("Hapus Semua")) + QStringLiteral("."),
                 true)}),
        HelpPage(
            title, description,
            {Tip(QStringLiteral("Untuk mencadangkan (Backup) database Riwayat Pencarian ke lokasi yang Anda "
                                "inginkan klik ") +
                     Emphasis(QStringLiteral("Tombol Backup")) +
                     QStringLiteral(". Untuk membukanya kembali klik ") +
                     Emphasis(QStringLiteral("Tombol Restore")) + QStringLiteral("."),
                 false),
             Tip(QStringLiteral(
                     "Pencadangan database disarankan untuk menjaga hal-hal yang tidak diinginkan "
                     "seperti kerusakan perangkat atau sistem komputer yang mengakibatkan hilangnya "
                     "data."),
                 true)})};
}

// Two pages: creating a new folder, then saving a document under a typed name into a chosen
// folder, with a pointer to the favourites manager for deletions.
QStringList AddFavoriteHintPages()
{
    const QString title = QStringLiteral("Tambah Favorites");
    const QString description =
        QStringLiteral("Digunakan untuk menyimpan dokumen-dokumen Favorites atau dokumen pilihan.");
    return {
        HelpPage(
            title, description,
            {Tip(QStringLiteral("Anda dapat menambahkan Folder baru ke dalam Daftar Dokumen Favorites dengan "
                                "meng-klik tombol ") +
                     Emphasis(QStringLiteral("Buat Folder Baru")) +
                     QStringLiteral(". Isikan nama Folder yang Anda inginkan kemudian Klik Tombol OK."),
                 false),
             Tip(QStringLiteral("Pembuatan folder dibutuhkan untuk mengelompokan Dokumen Favorites sesuai "
                                "dengan kebutuhan Anda."),
                 true)}),
        HelpPage(
            title, description,
            {Tip(QStringLiteral(
                     "Untuk menyimpan dokumen ke dalam daftar dokumen Favorites, silahkan isi nama "
                     "dokumen di kolom yang tersedia kemudian tentukan folder yang diinginkan "
                     "diikuti dengan meng-klik tombol ") +
                     Emphasis(QStringLiteral("Simpan")) + QStringLiteral("."),
                 false),
             Tip(QStringLiteral("Jalankan menu ") + Emphasis(QStringLiteral("Pengaturan Favorites")) +
                     QStringLiteral(" untuk melakukan pengaturan termasuk menghapus folder dan dokumen dari "
                                    "Daftar Dokumen Favorites."),
                 true)})};
}

// Four pages in the manager's button order: create folder, rename, delete or delete all, and move.
QStringList FavoriteManagerHintPages()
{
    const QString title = QStringLiteral("Pengaturan Favorites");
    const QString description =
        QStringLiteral("Digunakan untuk mengelola Dokumen Favorites seperti pembuatan folder, mengubah nama, "
                       "menghapus dan memindahkan folder atau dokumen Favorites.");
    // A blank before an emphasised word; the text after it follows directly when it begins with a
    // full stop, after a blank otherwise.
    auto around = [](const QString& before, const QString& word, const QString& after) {
        // around("klik tombol", "Ubah", ".") gives "klik tombol " + Emphasis("Ubah") + "." with no
        // blank before the full stop. around(..., "Pindahkan", "terlebih dahulu.") puts a blank
        // before "terlebih".
        const QString tail = after.startsWith(QLatin1Char('.')) ? after : QLatin1Char(' ') + after;
        return before + QLatin1Char(' ') + Emphasis(word) + tail;
    };
    // The last tip nests around() inside around(): the inner result, which starts with "untuk",
    // becomes the outer call's tail and so gets a blank after Emphasis("Naik/Turun").
    return {
        HelpPage(
            title, description,
            {Tip(around(QStringLiteral("Anda dapat menambahkan Folder baru ke dalam Daftar Dokumen Favorites "
                                       "dengan meng-klik tombol"),
                        QStringLiteral("Buat Folder"),
                        QStringLiteral(". Isikan nama Folder yang Anda inginkan kemudian Klik Tombol OK.")),
                 false),
             Tip(QStringLiteral(
                     "Pembuatan folder dibutuhkan untuk mengelompokan Dokumen Favorites sesuai dengan "
                     "kebutuhan Anda."),
                 true)}),
        HelpPage(
            title, description,
            {Tip(around(QStringLiteral(
                            "Untuk mengubah nama folder atau nama dokumen Favorites, pilih "
                            "folder/dokumen yang ingin Anda ubah terlebih dahulu kemudian klik tombol"),
                        QStringLiteral("Ubah"), QStringLiteral(".")),
                 false),
             Tip(QStringLiteral("Isikan nama Folder/dokumen yang Anda inginkan kemudian tekan tombol Enter."),
                 true)}),
        HelpPage(title, description,
                 {Tip(around(QStringLiteral(
                                 "Untuk menghapus folder/dokumen Favorites, pilih folder/dokumen yang ingin "
                                 "Anda hapus terlebih dahulu kemudian klik tombol"),
                             QStringLiteral("Hapus"), QStringLiteral(".")),
                      false),
                  Tip(around(QStringLiteral(
                                 "Anda juga dapat menghapus seluruh daftar dokumen Favorites melalui tombol"),
                             QStringLiteral("Hapus Semua"), QStringLiteral(".")),
                      true)}),
        HelpPage(title, description,
                 {Tip(around(QStringLiteral("Untuk memindahkan folder/dokumen Favorites, klik tombol"),
                             QStringLiteral("Pindahkan"), QStringLiteral("terlebih dahulu.")),
                      false),
                  Tip(around(QStringLiteral("Pilih folder/dokumen dan gunakan tombol"),
                             QStringLiteral("Naik/Turun"),
                             around(QStringLiteral("untuk memindahkan posisi folder/dokumen. Pemindahan "
                                                   "folder/dokumen juga dapat dilakukan dengan melakukan"),
                                    QStringLiteral("Drag and Drop"), QStringLiteral("."))),
                      true)}),
    };
}

} // namespace search
