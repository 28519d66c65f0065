/*
 * Keeps one constant table of shared command texts, looked up by id, and turns a row into a
 * CommandSpec in one of three ways. SharedCommand gives the caption and help, DocumentBarCommand
 * prefers the bar's own help, and MenuCommand drops help and prefers the menu caption. The other
 * builders put pop-ups, the file menu and a catalogue ribbon group together from those lookups,
 * filling `%N` placeholders with a window's page, feature, catalogue or database name. Nothing is
 * cached: each call builds fresh specs from the table.
 */
#include "docview/commandtexts.h"

#include "docview/commandids.h"

namespace docview {

namespace {

// A row of kShared: every text is a UTF-8 literal, and a null field means the fallback named
// beside it is used instead.
struct SharedText
{
    int id;
    const char* caption;
    const char* help;        // nullptr: none (the find box: the hint it shows while empty)
    const char* menuCaption; // nullptr: the caption
    const char* barHelp;     // the document viewers' bars' own help text; nullptr: the help
};

// Searched linearly with the first match winning, so each id must appear once. Only the Copy row
// has a barHelp and only PageSetup has a menuCaption, so these are the only rows whose bar or menu
// caption or help differs from SharedCommand's.
constexpr SharedText kShared[] = {
    {cmd::PrintDocument, "Cetak Dokumen",
     "Cetak Dokumen, digunakan untuk mencetak dokumen yang sedang dibuka.", nullptr, nullptr},
    {cmd::Print, "Cetak Dokumen", "Cetak Dokumen, digunakan untuk mencetak dokumen yang sedang dibuka.",
     nullptr, nullptr},
    {cmd::FindBar, "Pencarian Kata",
     "Pencarian Kata, digunakan untuk mencari kata pada dokumen yang sedang dibuka.", nullptr, nullptr},
    {cmd::FindBarLibrary, "Pencarian Kata",
     "Pencarian Kata, digunakan untuk mencari kata pada dokumen yang sedang dibuka.", nullptr, nullptr},
    {cmd::ExportDocument, "Ekspor Dokumen",
     "Ekspor Dokumen, digunakan untuk mengekspor dokumen ke dalam format pdf maupun rtf yang kemudian dapat "
     "disimpan di lokasi yang diinginkan.",
     nullptr, nullptr},
    {cmd::Export, "Ekspor Dokumen",
     "Ekspor Dokumen, digunakan untuk mengekspor dokumen ke dalam format Ms Word, rtf, pdf dan format "
     "lainnya yang kemudian dapat disimpan di lokasi yang diinginkan.",
     nullptr, nullptr},
    {cmd::CopyAll, "Salin Isi Dokumen",
     "Salin Isi Dokumen, digunakan untuk menyalin/ Copy seluruh isi dokumen yang sedang dibuka ke dalam "
     "Memory yang kemudian dapat dipindahkan/ Paste ke aplikasi pengolah kata seperti MS Word, Wordpad, "
     "Notepad dsb.",
     nullptr, nullptr},
    {cmd::Copy, "Salin",
     "Salin Teks Terpilih, digunakan untuk menyalin/ Copy isi teks yang dipilih ke dalam memory yang "
     "kemudian dapat dipindahkan/ Paste ke aplikasi pengolah kata seperti MS Word, Wordpad, Notepad dsb.",
     nullptr,
     "Salin, digunakan untuk menyalin/ Copy isi teks yang dipilih ke dalam memory yang kemudian dapat "
     "dipindahkan/ Paste ke aplikasi pengolah kata seperti MS Word, Wordpad, Notepad dsb."},
    {cmd::SelectAll, "Pilih Semua", nullptr, nullptr, nullptr},
    {cmd::PageSetup, "Pengaturan Halaman", "Pengaturan Halaman, digunakan untuk mengatur halaman dokumen.",
     "Pengaturan Dokumen", nullptr},
    {cmd::First, "Awal", nullptr, nullptr, nullptr},
    {cmd::Previous, "Sebelumnya", nullptr, nullptr, nullptr},
    {cmd::Next, "Berikutnya", nullptr, nullptr, nullptr},
    {cmd::Last, "Akhir", nullptr, nullptr, nullptr},
    {cmd::ShowCataloguePane, "Tampilkan Panel Katalog", nullptr, nullptr, nullptr},
    {cmd::SaveDisplaySettings, "Simpan Pengaturan", nullptr, nullptr, nullptr},
    {cmd::ResetDisplaySettings, "Reset Pengaturan (default)", nullptr, nullptr, nullptr},
    {cmd::DockCatalogueLeft, "Pindahkan Panel Katalog ke Kiri", nullptr, nullptr, nullptr},
    {cmd::DockCatalogueRight, "Pindahkan Panel Katalog ke Kanan", nullptr, nullptr, nullptr},
    {cmd::DockCatalogueTop, "Pindahkan Panel Katalog ke Atas", nullptr, nullptr, nullptr},
    {cmd::DockCatalogueBottom, "Pindahkan Panel Katalog ke Bawah", nullptr, nullptr, nullptr},
    {cmd::Help, "User's Guide", nullptr, nullptr, nullptr},
    {cmd::Exit, "Keluar", nullptr, nullptr, nullptr},
    {cmd::Reload, "Reload Database", nullptr, nullptr, nullptr},
    // The document viewers' own bars and their "Find" bar.
    {cmd::ViewerPageSetup, "Pengaturan Halaman",
     "Pengaturan Halaman, digunakan untuk mengatur halaman atau dokumen yang akan dicetak.", nullptr,
     nullptr},
    {cmd::CloseViewer, "Tutup", nullptr, nullptr, nullptr},
    {cmd::MarkAll, "Tandai Semua", nullptr, nullptr, nullptr},
    {cmd::FindPrevious, "Sebelumnya", nullptr, nullptr, nullptr},
    {cmd::FindNext, "Berikutnya", nullptr, nullptr, nullptr},
    {cmd::FindLabel, "Cari Kata :", nullptr, nullptr, nullptr},
    {cmd::FindBox, "Pencarian Kata", "Ketik kata yang ingin anda cari...", nullptr, nullptr},
    {cmd::WholeWord, "Cari Kata yang Tepat", nullptr, nullptr, nullptr},
    {cmd::MatchCase, "Perhatikan BESAR/kecil Huruf", nullptr, nullptr, nullptr},
};

// Gives nullptr for an unknown id after asserting in debug builds, and the three callers then
// build a button with no texts.
const SharedText* sharedText(int id)
{
    for (const SharedText& t : kShared)
        if (t.id == id)
            return &t;
    Q_ASSERT_X(false, "SharedCommand", "not a shared command");
    return nullptr;
}

// Maps null to an empty QString, so optional fields can be passed straight to CommandSpec.
QString utf8OrEmpty(const char* s)
{
    return s ? QString::fromUtf8(s) : QString();
}

} // namespace

CommandSpec SharedCommand(int id)
{
    const SharedText* t = sharedText(id);
    return t ? CommandSpec::button(id, utf8OrEmpty(t->caption), utf8OrEmpty(t->help)) : CommandSpec::button(id, {});
}

// For cmd::Copy the bar's help begins "Salin, digunakan ..." while SharedCommand gives "Salin Teks
// Terpilih, ..."; every other row reads the same on both.
CommandSpec DocumentBarCommand(int id)
{
    const SharedText* t = sharedText(id);
    if (!t)
        return CommandSpec::button(id, {});
    return CommandSpec::button(id, utf8OrEmpty(t->caption), utf8OrEmpty(t->barHelp ? t->barHelp : t->help));
}

CommandSpec MenuCommand(int id)
{
    const SharedText* t = sharedText(id);
    if (!t)
        return CommandSpec::button(id, {});
    return CommandSpec::button(id, utf8OrEmpty(t->menuCaption ? t->menuCaption : t->caption));
}

CommandSpec HomeCommand(const QString& page)
{
    return CommandSpec::button(
        cmd::HomePage, QStringLiteral("Halaman Utama"),
        QStringLiteral("Halaman Utama, keluar dari halaman %1 dan kembali ke halaman utama Vestara 6.0.").arg(page));
}

// Save and reset come first, then the four docking sides after a separator, then the pane toggle
// after another one. `feature` only fills the pop-up's own help.
CommandSpec SettingsCommand(const QString& feature)
{
    return CommandSpec::popup(cmd::Settings, QStringLiteral("Pengaturan"),
                              {SharedCommand(cmd::SaveDisplaySettings), SharedCommand(cmd::ResetDisplaySettings),
                               SharedCommand(cmd::DockCatalogueLeft).separated(),
                               SharedCommand(cmd::DockCatalogueRight), SharedCommand(cmd::DockCatalogueTop),
                               SharedCommand(cmd::DockCatalogueBottom),
                               SharedCommand(cmd::ShowCataloguePane).separated()},
                              QStringLiteral("Pengaturan, digunakan untuk mengatur tampilan fitur %1 seperti merubah "
                                             "Posisi Katalog dan menampilkan atau menyembunyikan Katalog.")
                                  .arg(feature))
        .withIconAndCaption();
}

// Wraps the four navigation commands in first, previous, next, last order; they have no help of
// their own, so only the pop-up's help names the catalogue.
CommandSpec NavigateCommand(const QString& catalogue)
{
    return CommandSpec::popup(
        cmd::NavigatePopup, QStringLiteral("Navigasi"),
        {SharedCommand(cmd::First), SharedCommand(cmd::Previous), SharedCommand(cmd::Next), SharedCommand(cmd::Last)},
        QStringLiteral("Navigasi, digunakan untuk melakukan navigasi pada Katalog %1.").arg(catalogue));
}

CommandSpec PrintCatalogueCommand(const QString& catalogue)
{
    return CommandSpec::button(
        cmd::PrintCatalogue, QStringLiteral("Cetak Katalog"),
        QStringLiteral("Cetak Katalog, digunakan untuk mencetak Katalog %1 yang sedang aktif.").arg(catalogue));
}

// The id is a parameter so the same texts serve under whichever id a window reloads with.
CommandSpec ReloadCommand(int id, const QString& database)
{
    return CommandSpec::button(id, QStringLiteral("Reload Database"),
                               QStringLiteral("Reload Database, digunakan untuk memuat ulang database %1 sehingga "
                                              "ditampilkan sesuai dengan posisi awal.")
                                   .arg(database));
}

// The two-argument arg fills %1 and %2 in one pass, so a % inside `caption` is not read as a
// placeholder. A non-empty `how` is appended after a single space.
CommandSpec SearchCommand(const QString& caption, const QString& subject, const QString& how)
{
    QString help = QStringLiteral("%1, digunakan untuk melakukan pencarian %2 yang ada pada database Vestara 6.0.")
                       .arg(caption, subject);
    if (!how.isEmpty())
        help += QLatin1Char(' ') + how;
    return CommandSpec::button(cmd::Search, caption, help);
}

// `lead` is taken by value and moved in, so its entries come first without a copy.
std::vector<CommandSpec> FileMenu(std::vector<CommandSpec> lead, const std::vector<CommandSpec>& tools,
                                  const QString& searchNoun)
{
    std::vector<CommandSpec> m = std::move(lead);
    m.push_back(m.empty() ? MenuCommand(cmd::PageSetup) : MenuCommand(cmd::PageSetup).separated());
    m.push_back(MenuCommand(cmd::PrintDocument));
    m.insert(m.end(), tools.begin(), tools.end());
    // An empty searchNoun drops both search and reload. Example: no lead, no tools and "Data" give
    // five entries: Pengaturan Dokumen, Cetak Dokumen, Pencarian Data, Reload Database, Keluar,
    // with separators before the search and before Keluar.
    if (!searchNoun.isEmpty()) {
        // Built directly because cmd::Search has no row in kShared; like the other menu entries it
        // has no help.
        m.push_back(CommandSpec::button(cmd::Search, QStringLiteral("Pencarian ") + searchNoun).separated());
        m.push_back(MenuCommand(cmd::Reload));
    }
    m.push_back(MenuCommand(cmd::Exit).separated());
    return m;
}

CommandSpec SortByCommand(const QString& catalogue, const QString& columnsSaid,
                        const std::vector<SortColumnSpec>& columns)
{
    // One pop-up per column in the given order, each holding two help-less buttons with the
    // column's own ids. An empty `columns` leaves the pop-up with no entries.
    std::vector<CommandSpec> sorts;
    for (const SortColumnSpec& c : columns)
        sorts.push_back(CommandSpec::popup(c.popupId, c.caption,
                                           {CommandSpec::button(c.ascending, QStringLiteral("Ascending")),
                                            CommandSpec::button(c.descending, QStringLiteral("Descending"))}));
    return CommandSpec::popup(
        cmd::SortPopup, QStringLiteral("Urut Berdasarkan"), std::move(sorts),
        QStringLiteral("Urut Berdasarkan, digunakan untuk mengurutkan Katalog %1 berdasarkan %2.")
            .arg(catalogue, columnsSaid));
}

// For catalogue "Kurs KMK" and searchNoun "Data" the group reads "Katalog Kurs KMK", the search
// caption "Pencarian Data" and its subject "data Kurs KMK". Reload and sort start after
// separators, and sort and navigate are marked small.
RibbonGroupSpec SearchedCatalogueGroup(const QString& catalogue, const QString& searchNoun,
                                       const QString& columnsSaid, const std::vector<SortColumnSpec>& columns,
                                       const QString& how)
{
    return {ribbon::CatalogueGroup,
            QStringLiteral("Katalog ") + catalogue,
            {SearchCommand(QStringLiteral("Pencarian ") + searchNoun, searchNoun.toLower() + u' ' + catalogue,
                           how),
             ReloadCommand(cmd::Reload, catalogue).separated(),
             SortByCommand(catalogue, columnsSaid, columns).separated().small(),
             NavigateCommand(catalogue).small()}};
}

} // namespace docview
