// A window's bars as data: the shared commands' texts, the items the builder makes of them, and
// where a command is found.
#include "commandbars/items.h"
#include "docview/commandids.h"
#include "docview/commandtexts.h"
#include "docview/documentbars.h"
#include "docview/windowbars.h"
#include "docview/windowconfig.h"

#include <gtest/gtest.h>

using namespace docview;

TEST(WindowConfig, SharedCommandsReadAlikeWhereverTheyStand)
{
    // Each case pairs a command spec made by one of the shared factories with the caption and help
    // it must carry; an empty help means none.
    const struct
    {
        CommandSpec command;
        const char* caption;
        const char* help;
    } cases[] = {
        {SharedCommand(1060), "Pengaturan Halaman", "Pengaturan Halaman, digunakan untuk mengatur halaman dokumen."},
        {MenuCommand(1060), "Pengaturan Dokumen", ""},
        {SharedCommand(1006), "Cetak Dokumen", "Cetak Dokumen, digunakan untuk mencetak dokumen yang sedang dibuka."},
        {SharedCommand(1636), "Pencarian Kata",
         "Pencarian Kata, digunakan untuk mencari kata pada dokumen yang sedang dibuka."},
        {HomeCommand(QStringLiteral("Kurs BI")), "Halaman Utama",
         "Halaman Utama, keluar dari halaman Kurs BI dan kembali ke halaman utama Vestara 6.0."},
        {NavigateCommand(QStringLiteral("P3B")), "Navigasi",
         "Navigasi, digunakan untuk melakukan navigasi pada Katalog P3B."},
        {ReloadCommand(1004, QStringLiteral("peraturan")), "Reload Database",
         "Reload Database, digunakan untuk memuat ulang database peraturan sehingga ditampilkan sesuai dengan "
         "posisi awal."},
        {SearchCommand(QStringLiteral("Pencarian Data"), QStringLiteral("data Kurs BI")), "Pencarian Data",
         "Pencarian Data, digunakan untuk melakukan pencarian data Kurs BI yang ada pada database Vestara 6.0."},
    };
    // The caption is streamed on failure, so a wrong help text names its command.
    for (const auto& c : cases) {
        EXPECT_EQ(c.command.caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(c.command.help, QString::fromUtf8(c.help)) << c.caption;
    }
    // The document viewers' bars take the same texts.
    EXPECT_EQ(DocumentBarItem(1048).description,
              QStringLiteral("Cetak Dokumen, digunakan untuk mencetak dokumen yang sedang dibuka."));
}

TEST(WindowConfig, ItemsKeepGroupsSizesStylesAndPopups)
{
    // The sort options each name an id, a caption and two child ids; separated() and small() chain
    // on the returned spec.
    const CommandSpec sort =
        SortByCommand(QStringLiteral("Kurs KMK"), QStringLiteral("Tanggal"),
                      {{1055, QStringLiteral("Tanggal Awal"), 1015, 1016}, {1056, QStringLiteral("Tanggal Akhir"), 1017, 1018}})
            .separated()
            .small();
    // Items turns the specs into bar items in order, keeping nested popups.
    const QList<commandbars::Item> items =
        Items({SharedCommand(1006), sort, SettingsCommand(QStringLiteral("P3B")).separated()});
    ASSERT_EQ(items.size(), 3);
    EXPECT_FALSE(items[0].beginGroup);
    EXPECT_EQ(items[0].size, commandbars::ItemSize::Automatic);
    EXPECT_EQ(items[1].kind, commandbars::ItemKind::DropDown);
    EXPECT_TRUE(items[1].beginGroup);
    EXPECT_EQ(items[1].size, commandbars::ItemSize::Small);
    // Each sort field becomes a sub-item with two children, the second of which is captioned
    // "Descending" (1018 under "Tanggal Akhir").
    ASSERT_EQ(items[1].items.size(), 2);
    EXPECT_EQ(items[1].items[1].id, 1056);
    ASSERT_EQ(items[1].items[1].items.size(), 2);
    EXPECT_EQ(items[1].items[1].items[1].id, 1018);
    EXPECT_EQ(items[1].items[1].items[1].caption, QStringLiteral("Descending"));
    // The settings popup has seven entries, with group breaks before 1035 and before 1029.
    EXPECT_EQ(items[2].style, commandbars::ButtonStyle::IconAndCaption);
    QList<int> settings;
    QList<bool> groups;
    for (const commandbars::Item& i : items[2].items) {
        settings << i.id;
        groups << i.beginGroup;
    }
    EXPECT_EQ(settings, (QList<int>{1033, 1034, 1035, 1036, 1037, 1038, 1029}));
    EXPECT_EQ(groups, (QList<bool>{false, false, true, false, false, false, true}));
}

// The "&Berkas" menu of a document window and the group of a searched catalogue, as the rate and
// library windows build them: one builder each, the noun and the window's own entries apart.
TEST(WindowConfig, FileMenusAndSearchedCatalogueGroupsDifferOnlyInWhatTheWindowSays)
{
    // The lambda prefixes "| " to an entry that begins a group, so the joined string shows group
    // breaks and captions together.
    const auto entries = [](const std::vector<CommandSpec>& items) {
        QStringList out;
        for (const CommandSpec& c : items)
            out << (c.beginGroup ? QStringLiteral("| ") : QString()) + c.caption;
        return out.join(QStringLiteral(", ")).toStdString();
    };
    const struct
    {
        std::vector<CommandSpec> menu;
        const char* entries;
    } menus[] = {
        {FileMenu({CommandSpec::fromUtf8(1061, "Dasar Hukum")}, {MenuCommand(cmd::Export).separated()},
                  QStringLiteral("Data")),
         "Dasar Hukum, | Pengaturan Dokumen, Cetak Dokumen, | Ekspor Dokumen, "
         "| Pencarian Data, Reload Database, | Keluar"},
        {FileMenu({}, {MenuCommand(cmd::FindBarLibrary).separated()}, QStringLiteral("Dokumen")),
         "Pengaturan Dokumen, Cetak Dokumen, | Pencarian Kata, "
         "| Pencarian Dokumen, Reload Database, | Keluar"},
        {FileMenu({}, {MenuCommand(cmd::FindBarLibrary).separated(), MenuCommand(cmd::Export).separated()}),
         "Pengaturan Dokumen, Cetak Dokumen, | Pencarian Kata, | Ekspor Dokumen, | Keluar"},
    };
    for (const auto& m : menus)
        EXPECT_EQ(entries(m.menu), m.entries);
    // Every entry in the three menus has empty help.
    for (const auto& m : menus)
        for (const CommandSpec& c : m.menu)
            EXPECT_TRUE(c.help.isEmpty()) << qPrintable(c.caption); // a menu's entries have none

    // The group's caption is "Katalog " plus the name, and the extra sentence is appended to the
    // help of the search entry only.
    const RibbonGroupSpec group =
        SearchedCatalogueGroup(QStringLiteral("Kurs KMK"), QStringLiteral("Data"), QStringLiteral("Tanggal"),
                               {{1055, QStringLiteral("Tanggal Awal"), 1015, 1016}},
                               QStringLiteral("Pencarian dilakukan berdasarkan tanggal."));
    EXPECT_EQ(group.id, ribbon::CatalogueGroup);
    EXPECT_EQ(group.caption, QStringLiteral("Katalog Kurs KMK"));
    EXPECT_EQ(entries(group.items), "Pencarian Data, | Reload Database, | Urut Berdasarkan, Navigasi");
    ASSERT_EQ(group.items.size(), 4u);
    EXPECT_EQ(group.items[0].help,
              QStringLiteral("Pencarian Data, digunakan untuk melakukan pencarian data Kurs KMK yang ada pada "
                             "database Vestara 6.0. Pencarian dilakukan berdasarkan tanggal."));
    // The reload entry's help is exactly what ReloadCommand gives for cmd::Reload and the same
    // name.
    EXPECT_EQ(group.items[1].help, ReloadCommand(cmd::Reload, QStringLiteral("Kurs KMK")).help);
    // The sort and navigation entries are small; the first two are not checked.
    EXPECT_TRUE(group.items[2].smallSize);
    EXPECT_TRUE(group.items[3].smallSize);
}

TEST(WindowConfig, FindCommandLooksThroughMenusGroupsPopupsAndTheHelpButton)
{
    // The config holds the same id, 1060, both in the system menu and in a group, plus a context
    // menu and a help button.
    WindowConfig c;
    c.systemMenu = {MenuCommand(1060)};
    c.groups = {{152, QStringLiteral("Dokumen"), {SharedCommand(1060), NavigateCommand(QStringLiteral("P3B"))}}};
    c.contextMenu = {MenuCommand(1058)};
    c.helpButton = SharedCommand(1051);
    ASSERT_NE(FindCommand(c, 1060), nullptr);
    EXPECT_EQ(FindCommand(c, 1060)->caption, QStringLiteral("Pengaturan Dokumen")); // the menu's comes first
    // 1023 is not the id of any listed spec, so it is found among the entries nested under them.
    ASSERT_NE(FindCommand(c, 1023), nullptr);
    EXPECT_EQ(FindCommand(c, 1023)->caption, QStringLiteral("Sebelumnya"));
    // Entries that stand only in the context menu or only on the help button are found as well.
    EXPECT_NE(FindCommand(c, 1058), nullptr);
    EXPECT_NE(FindCommand(c, 1051), nullptr);
    // An id absent from every part of the config gives null.
    EXPECT_EQ(FindCommand(c, 1006), nullptr);
}

// The document viewers' bars: each shared control's kind, texts and style. Copy and the page setup
// keep help texts of their own on these bars (the ribbon's 1047 and 1060 read otherwise).
TEST(WindowConfig, DocumentBarItemsTakeTheirTextsFromTheSharedTable)
{
    using commandbars::ItemKind;
    // One row per control on the document bars: its id, item kind, caption, help, and whether it
    // shows icon and caption.
    const struct
    {
        int id;
        ItemKind kind;
        const char* caption;
        const char* help;
        bool iconAndCaption;
    } cases[] = {
        {1008, ItemKind::Button, "Pencarian Kata",
         "Pencarian Kata, digunakan untuk mencari kata pada dokumen yang sedang dibuka.", true},
        {1009, ItemKind::Button, "Ekspor Dokumen",
         "Ekspor Dokumen, digunakan untuk mengekspor dokumen ke dalam format pdf maupun rtf yang kemudian "
         "dapat "
         "disimpan di lokasi yang diinginkan.",
         true},
        {1010, ItemKind::Button, "Salin Isi Dokumen",
         "Salin Isi Dokumen, digunakan untuk menyalin/ Copy seluruh isi dokumen yang sedang dibuka ke dalam "
         "Memory "
         "yang kemudian dapat dipindahkan/ Paste ke aplikasi pengolah kata seperti MS Word, Wordpad, Notepad "
         "dsb.",
         true},
        {1032, ItemKind::Button, "Pengaturan Halaman",
         "Pengaturan Halaman, digunakan untuk mengatur halaman atau dokumen yang akan dicetak.", true},
        {1047, ItemKind::Button, "Salin",
         "Salin, digunakan untuk menyalin/ Copy isi teks yang dipilih ke dalam memory yang kemudian dapat "
         "dipindahkan/ Paste ke aplikasi pengolah kata seperti MS Word, Wordpad, Notepad dsb.",
         true},
        {1048, ItemKind::Button, "Cetak Dokumen",
         "Cetak Dokumen, digunakan untuk mencetak dokumen yang sedang dibuka.", true},
        {1602, ItemKind::Button, "Tutup", "", true},
        {1607, ItemKind::Button, "Tandai Semua", "", true},
        {1610, ItemKind::Button, "Sebelumnya", "", true},
        {1611, ItemKind::Button, "Berikutnya", "", true},
        {1700, ItemKind::Label, "Cari Kata :", "", false},
        {1701, ItemKind::Edit, "Pencarian Kata", "", false},
        {1702, ItemKind::CheckBox, "Cari Kata yang Tepat", "", false},
        {1703, ItemKind::CheckBox, "Perhatikan BESAR/kecil Huruf", "", false},
    };
    // Each row is checked on its own item, and the trace names the failing id.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const commandbars::Item item = DocumentBarItem(c.id);
        EXPECT_EQ(item.id, c.id);
        EXPECT_EQ(item.kind, c.kind);
        EXPECT_EQ(item.caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(item.description, QString::fromUtf8(c.help));
        EXPECT_EQ(item.style == commandbars::ButtonStyle::IconAndCaption, c.iconAndCaption);
    }
    // The find box's width and placeholder are set on the item itself.
    const commandbars::Item box = DocumentBarItem(1701);
    EXPECT_EQ(box.width, 200);
    EXPECT_EQ(box.placeholder, QStringLiteral("Ketik kata yang ingin anda cari..."));
    // The whole-words check item starts checked and match case unchecked, which is why the find
    // test turns match case on with a single toggle.
    EXPECT_TRUE(DocumentBarItem(1702).checked);
    EXPECT_FALSE(DocumentBarItem(1703).checked);
    // On these bars copy keeps its own help text, which differs from the shared 1047's.
    EXPECT_NE(DocumentBarItem(1047).description, SharedCommand(1047).help);
}
