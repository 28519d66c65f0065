#!/usr/bin/env python3
"""Builds resources/Icons/ from the KDE Breeze icon theme (Debian package breeze-icon-theme).

Run from anywhere:  python3 tests/resources/generate/make_icons.py
Writes IM1/, IM2/ (light themes), IM1-dark/, IM2-dark/ (from breeze-dark), Tree/ (tree-view
images by key), ids.tsv and the per-id table of README.md. The choice of picture per command id
is the data below; re-running after a theme update refreshes the copies.
"""
import os
import shutil
import subprocess
import sys

LIGHT = "/usr/share/icons/breeze"
DARK = "/usr/share/icons/breeze-dark"
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "..", "resources", "Icons"))


def A(name):
    """An action icon: the 32 px drawing when the theme has one, else the 22 px one."""
    for size in ("32", "22"):
        rel = f"actions/{size}/{name}.svg"
        if os.path.exists(os.path.join(LIGHT, rel)):
            return rel
    sys.exit(f"no action icon {name}")


# Main ribbon (IM1). (id, caption as written in the ribbon tables, where it stands, source)
MAIN = "frmMain"
IM1 = [
    (1500, "&Arsip", "frmMain system button", A("application-menu")),
    (1001, "Peraturan Pajak", MAIN, "mimetypes/64/application-vnd.oasis.opendocument.text.svg"),
    (1002, "Peraturan Bea Cukai", MAIN, "mimetypes/64/application-msword.svg"),
    (1003, "Peraturan Lainnya", MAIN, "mimetypes/64/text-x-generic.svg"),
    (1004, "Semua Peraturan", MAIN, "places/64/folder-documents.svg"),
    (1005, "Dokumentasi P3B", MAIN, "categories/32/applications-internet.svg"),
    (1006, "Resume P3B ", MAIN, "mimetypes/64/text-x-changelog.svg"),
    (1007, "Time Test P3B yang Berlaku Efektif", MAIN + " (Resume P3B)", "mimetypes/64/text-x-changelog.svg"),
    (1008, "Tarif P3B yang Berlaku Efektif", MAIN + " (Resume P3B)", "mimetypes/64/text-x-changelog.svg"),
    (1009, "Dependent Personal Services (DPS)", MAIN + " (Resume P3B)", "mimetypes/64/text-x-changelog.svg"),
    (1010, "Independent Personal Services (IPS)", MAIN + " (Resume P3B)", "mimetypes/64/text-x-changelog.svg"),
    (1011, "Hak Pemajakan atas Penghasilan Tertentu", MAIN + " (Resume P3B)", "mimetypes/64/text-x-changelog.svg"),
    (1012, "Daftar Competent Authority", MAIN + " (Resume P3B)", "mimetypes/64/text-x-changelog.svg"),
    (1013, " Kurs KMK", MAIN, "apps/48/skrooge.svg"),
    (1016, " Kurs BI", MAIN, "apps/48/kmymoney.svg"),
    (1017, "Kliping Berita Perpajakan", MAIN, "mimetypes/64/message-news.svg"),
    (1018, "Putusan Pengadilan Pajak", MAIN, "mimetypes/64/application-certificate.svg"),
    (1019, "Konsolidasi Undang-Undang Perpajakan", MAIN, "mimetypes/64/application-epub+zip.svg"),
    (1020, "Daftar Alamat && Kode Administrasi", MAIN, "apps/48/office-address-book.svg"),
    (1021, "Resume", MAIN, "mimetypes/64/text-x-changelog.svg"),
    (1022, "Daftar Objek dan Tarif PPh", MAIN + " (Resume)", "mimetypes/64/text-x-changelog.svg"),
    (1023, "Norma Penghitungan Penghasilan Netto", MAIN + " (Resume)", "mimetypes/64/text-x-changelog.svg"),
    (1024, "Rangkuman PTKP", MAIN + " (Resume); home-page menu resumelain", "mimetypes/64/text-x-changelog.svg"),
    (1025, "Batas Waktu Penyetoran/ Pelaporan SPT", MAIN + " (Resume); home-page menu resumelain", "mimetypes/64/text-x-changelog.svg"),
    (1026, "Standar Gaji Karyawan Asing", MAIN + " (Resume); home-page menu resumelain", "mimetypes/64/text-x-changelog.svg"),
    (1027, "Formulir Pajak", MAIN, "mimetypes/64/x-office-spreadsheet.svg"),
    (1028, "Kalkulator Pajak Standar", MAIN, "apps/48/accessories-calculator.svg"),
    (1029, "Kalkulator PPh 21 Masa", MAIN + "; home-page menu kalkpph21", "apps/48/kcalc.svg"),
    (1030, "Kalkulator PPh 21 Masa Pajak Terakhir", MAIN + "; home-page menu kalkpph21", "apps/48/kcalc.svg"),
    (1033, "User's Guide", MAIN, "apps/48/help-browser.svg"),
    (1034, "About", MAIN, "apps/48/ktip.svg"),
    (1035, "Disclaimer", MAIN, "status/32/dialog-warning.svg"),
    (1037, "(maker's web address)", MAIN, "mimetypes/64/text-html.svg"),
    (1038, "(publisher's web address)", MAIN, "mimetypes/64/text-html.svg"),
    (1039, "Update Database", MAIN + " quick-access bar", "apps/48/system-software-update.svg"),
    (1040, "Online Update", MAIN + " quick-access bar; frmUpdate button cmdNext", "apps/48/kget.svg"),
    (1042, "Sebelumnya", MAIN + " quick-access bar", A("go-previous")),
    (1043, "Berikutnya", MAIN + " quick-access bar", A("go-next")),
    (1044, "Halaman Utama", MAIN + " quick-access bar", A("go-home")),
    (1053, "Keluar", MAIN + " system menu", A("application-exit")),
    (1054, "e-Learning Perpajakan", MAIN, "categories/32/applications-education.svg"),
    (1055, "Artikel Perpajakan", MAIN, "mimetypes/64/text-rtf.svg"),
]
KONSOL = [
    (1056, "Konsolidasi UU KUP (Indonesia)"), (1057, "Konsolidasi UU KUP (English)"),
    (1058, "Konsolidasi UU PPh (Indonesia)"), (1059, "Konsolidasi UU PPh (English)"),
    (1060, "Konsolidasi UU PPN && PPnBM (Indonesia)"), (1061, "Konsolidasi UU PPN && PPnBM (English)"),
    (1062, "Konsolidasi UU PBB (Indonesia)"), (1063, "Konsolidasi UU PBB (English)"),
    (1064, "Konsolidasi UU BPHTB"), (1065, "Konsolidasi UU PPSP"), (1074, "Konsolidasi UU Bea Meterai"),
    (1075, "Konsolidasi UU Pengadilan Pajak"), (1076, "Konsolidasi UU Pajak Daerah dan Retribusi Daerah"),
]
for i, c in KONSOL:
    IM1.append((i, c, MAIN + " (Konsolidasi); home-page menu konsol", "mimetypes/64/application-epub+zip.svg"))
DAKA = [
    (1066, "Daftar Alamat && Nomor Telepon Kantor Pajak", "apps/48/office-address-book.svg"),
    (1067, "Daftar KPP PMA Berdasarkan KLU WP", "mimetypes/64/text-csv.svg"),
    (1068, "Nama, Lokasi && Wilayah Kerja Kanwil DJP", "apps/48/office-address-book.svg"),
    (1069, "Perubahan Kode Akun Pajak pada SSP", "mimetypes/64/text-csv.svg"),
    (1070, "KLU Wajib Pajak", "mimetypes/64/text-csv.svg"),
    (1071, "Kode Pemeriksaan Pajak", "mimetypes/64/text-csv.svg"),
]
for i, c, s in DAKA:
    IM1.append((i, c, MAIN + " (Daftar Alamat); home-page menu daka", s))
IM1 += [
    (1072, "Riwayat Update Database (What's New)", MAIN + " quick-access bar", "preferences/32/preferences-releasenotes.svg"),
    (1073, "Konfigurasi", MAIN + " quick-access bar", A("configure")),
]

# Icons of the other windows' bars and dialog buttons (IM2): the 81 ids of the shared store.
# (id, designed size, captions and where they stand, source). "a / b" lists different captions.
REG = "frmPeraturan"
DOCWIN = "frmTreaty, frmKursKMK, frmKursBI, frmPengadilanPajak, frmBerita, frmArtikel, frmTaxLearning, frmDokLain, frmUpdateHistory"
LIBS = "frmPengadilanPajak, frmBerita, frmArtikel, frmTaxLearning"
FIND = "find bars: frmPeraturan, frmDisplayLink, frmLampTXText, frmWebLink, frmCompare, frmTreaty, " + LIBS + ", frmDokLain, frmUpdateHistory"
HINT = "hint-panel buttons (search, save-search, favourites, settings dialogs)"
IM2 = [
    (1001, 32, "Pencarian Dokumen / Pencarian Data", REG + ", frmPengadilanPajak, frmBerita / frmKursKMK, frmKursBI", A("system-search")),
    (1002, 32, "Simpan Hasil Pencarian", REG, A("document-save")),
    (1003, 16, "Pencarian Berikutnya / Cari (button)", REG + " / search dialogs (regulations, follow-up, comparison chooser, Kurs KMK, tax court, news, e-learning)", A("edit-find")),
    (1004, 16, "Reload Database", REG, A("view-refresh")),
    (1005, 16, "Riwayat Pencarian / Buka (button)", REG + " / frmSearchHistory", A("view-history")),
    (1006, 32, "Cetak Dokumen", REG + ", " + DOCWIN, A("document-print")),
    (1007, 32, "Persandingan Dokumen", REG, A("view-file-columns")),
    (1008, 16, "Pencarian Kata", REG + ", frmDisplayLink, frmLampTXText, frmWebLink, frmTreaty, frmDokLain (menus)", A("document-preview")),
    (1009, 16, "Ekspor Dokumen / Ekspor (button)", REG + ", frmDisplayLink, frmLampTXText, frmDokLain / frmexport", A("document-export")),
    (1010, 16, "Salin Isi Dokumen", REG + ", frmDisplayLink, frmLampTXText, frmTreaty, frmDokLain", A("document-multiple")),
    (1011, 16, "Cetak Katalog", REG + ", frmTreaty", A("document-print-preview")),
    (1012, 32, "Ekspor Katalog", REG, A("document-export-table")),
    (1013, 16, "Urut Berdasarkan", REG + ", frmKursKMK, frmKursBI, frmPengadilanPajak, frmBerita", A("view-sort")),
    (1014, 16, "Navigasi", REG + ", frmTreaty, frmKursKMK, frmKursBI, frmPengadilanPajak, frmBerita", A("go-jump")),
    (1021, 16, "Awal", "catalogue bars and Navigasi menus; history/related lists; frmSearchHistory", A("go-first")),
    (1022, 16, "Berikutnya", "catalogue bars and Navigasi menus; lists; " + HINT + " (cmdNextInfo)", A("go-next")),
    (1023, 16, "Sebelumnya", "catalogue bars and Navigasi menus; lists; " + HINT + " (cmdPreviousInfo)", A("go-previous")),
    (1024, 16, "Akhir", "catalogue bars and Navigasi menus; history/related lists; frmSearchHistory", A("go-last")),
    (1025, 32, "Tambah Favorites", REG, A("bookmark-new")),
    (1026, 16, "Pengaturan Favorites", REG + " (ribbon, favourites bar)", A("bookmarks-organize")),
    (1027, 16, "Backup Favorites / Backup / Simpan Dokumen", REG + " ribbon / favourites bar / frmWebLink", A("backup")),
    (1028, 16, "Restore Favorites / Restore", REG + " ribbon / favourites bar", A("document-revert")),
    (1032, 16, "Pengaturan / Pengaturan Halaman", REG + ", frmTreaty, frmKursKMK, frmKursBI, " + LIBS + " (quick-access drop-down) / frmLampTXText, frmWebLink", A("configure")),
    (1043, 16, "Lampiran", REG + ", frmDisplayLink (document bar)", A("mail-attachment")),
    (1044, 16, "Status Peraturan", REG + ", frmDisplayLink (document bar)", A("documentinfo")),
    (1045, 16, "Riwayat Peraturan", REG + ", frmDisplayLink (document bar)", A("view-calendar-timeline")),
    (1046, 16, "Daftar Peraturan Terkait", REG + ", frmDisplayLink (document bar)", A("link")),
    (1047, 16, "Salin", REG + ", frmDisplayLink, frmLampTXText, frmWebLink, frmTreaty, frmDokLain", A("edit-copy")),
    (1048, 16, "Cetak Dokumen / Cetak", REG + ", frmDisplayLink, frmLampTXText, frmWebLink, frmTreaty, frmDokLain / frmKatalog, frmPrintPeraturan, print preview", A("document-print")),
    (1050, 16, "Tambah Favorites", REG + " favourites bar, frmDisplayLink", A("bookmark-new")),
    (1051, 16, "User's Guide", REG + ", " + DOCWIN, A("help-contents")),
    (1052, 32, "Keluar", REG + ", " + DOCWIN + " (system menu)", A("application-exit")),
    (1059, 16, "Halaman Utama", REG + ", " + DOCWIN + " (quick-access bar)", A("go-home")),
    (1060, 32, "Pengaturan Halaman / Pengaturan Dokumen", DOCWIN, A("document-properties")),
    (1061, 32, "P3B Efektif", "frmTreaty", A("view-certificate")),
    (1062, 32, "Arsip P3B", "frmTreaty", A("archive-insert")),
    (1063, 32, "Indonesia", "frmTreaty", A("flag-red")),
    (1064, 32, "English", "frmTreaty", A("flag-blue")),
    (1065, 16, "Ekspor Katalog", "frmTreaty", A("document-export-table")),
    (1066, 16, "&OK (button)", "page-setup dialog", A("dialog-ok")),
    (1067, 32, "Ekspor Dokumen", "frmTreaty, frmKursKMK, frmKursBI, frmDokLain", A("document-export")),
    (1500, 32, "&Berkas", "system button of every document window's ribbon", A("application-menu")),
    (1505, 16, "Tampilkan Dokumen di Tengah", "status-bar switch 1507 of the document windows", A("zoom-fit-page")),
    (1506, 16, "Tampilkan Dokumen Penuh", "status-bar switch 1507 of the document windows", A("zoom-fit-width")),
    (1601, 16, "Stop (button)", "search dialogs, frmUpdate", A("process-stop")),
    (1602, 16, "Tutup / Batal (button)", "bars of frmLampTXText, frmWebLink, frmCompare, lists, print previews, frmFormulir; dialog buttons", A("window-close")),
    (1603, 16, "Simpan (button)", "frmSetDB, frmSavePencarian, frmAddFavorite; Backup in frmSearchHistory", A("document-save")),
    (1604, 16, "Hapus (button)", "frmManageFavorite, frmSearchHistory", A("edit-delete")),
    (1605, 16, "Hapus Semua (button)", "frmManageFavorite, frmSearchHistory", A("edit-clear-all")),
    (1606, 16, "Buka Dokumen / Buka Dokumen Persandingan / Eksplor Folder / Restore (button)", "history, related and status lists, frmOpenSanding / frmCompare / frmFormulir / frmSearchHistory", A("document-open")),
    (1607, 16, "Tandai Semua / Ubah (button)", FIND + " / frmManageFavorite", A("draw-highlight")),
    (1608, 16, "Buat Folder (button) / Buka Formulir", "frmAddFavorite, frmManageFavorite / frmFormulir", A("folder-new")),
    (1609, 16, "Refresh / Pindahkan ... (button)", "frmWebLink / frmManageFavorite", A("view-refresh")),
    (1610, 16, "Sebelumnya (find backward) / Up (button)", FIND + " / frmManageFavorite", A("go-up")),
    (1611, 16, "Berikutnya (find forward) / Down (button)", FIND + " / frmManageFavorite", A("go-down")),
    (1612, 16, "Pengaturan Halaman", "frmKatalog, frmPrintPeraturan", A("document-properties")),
    (1613, 16, "Perbesar", "frmKatalog, frmPrintPeraturan, text-control print preview", A("zoom-in")),
    (1614, 16, "Perkecil", "frmKatalog, frmPrintPeraturan, text-control print preview", A("zoom-out")),
    (1615, 16, "Tampilkan halaman di tengah", "frmKatalog, frmPrintPeraturan", A("zoom-fit-page")),
    (1616, 16, "Tampilkan halaman penuh", "frmKatalog, frmPrintPeraturan", A("zoom-fit-width")),
    (1617, 16, "Tampilkan per dua halaman", "frmKatalog, frmPrintPeraturan", A("view-pages-facing")),
    (1618, 16, "Tampilkan banyak halaman", "frmKatalog, frmPrintPeraturan", A("view-pages-overview")),
    (1619, 16, "Petunjuk (hint panel above, shown)", "frmExportCatalogue, frmexport", A("arrow-up")),
    (1620, 16, "Petunjuk (hint panel above, hidden)", "frmExportCatalogue, frmexport", A("arrow-down")),
    (1621, 16, "Petunjuk (hint panel at the left, hidden)", "search, save-search, favourites and chooser dialogs", A("sidebar-expand-left")),
    (1622, 16, "Petunjuk (hint panel at the left, shown)", "search, save-search, favourites and chooser dialogs", A("sidebar-collapse-left")),
    (1624, 16, "Dokumen Sebelumnya", "frmDisplayLink", A("document-open-recent")),
    (1625, 16, "Sebelumnya", "frmWebLink; text-control print preview", A("go-previous")),
    (1626, 16, "Berikutnya", "frmWebLink; text-control print preview", A("go-next")),
    (1628, 16, "Pisahkan Dokumen", "frmCompare", A("window-new")),
    (1629, 16, "Horisontal / Tampilkan Persandingan Secara Horisontal", "frmCompare", A("view-split-top-bottom")),
    (1630, 16, "Vertikal / Tampilkan Persandingan Secara Vertikal", "frmCompare", A("view-split-left-right")),
    (1631, 16, "Model Persandingan", "frmCompare", A("view-grid")),
    (1632, 32, "Dasar Hukum", "frmKursKMK", A("institution")),
    (1633, 32, "Reload Database", "frmKursKMK, frmKursBI, frmPengadilanPajak, frmBerita", A("view-refresh")),
    (1634, 32, "Berdasarkan Tanggal", "frmKursBI", A("view-calendar-day")),
    (1635, 32, "Berdasarkan Mata Uang", "frmKursBI", A("format-currency")),
    (1636, 32, "Pencarian Kata", DOCWIN, A("document-preview")),
    (1637, 16, "Tampilkan Semua", "frmFormulir", A("expand-all")),
    (1638, 16, "Sembunyikan Semua", "frmFormulir", A("collapse-all")),
    (1639, 32, "What's New On CD", "frmUpdateHistory", A("tools-media-optical-copy")),
]

# Tree-view images by key: the main window's ImageList1 and the tax-form browser's own list.
TREE = [
    ("Main", "favourites/e-learning root, expanded", "places/64/folder-favorites.svg"),
    ("MainClose", "favourites root, collapsed", "places/64/folder-favorites.svg"),
    ("Panduan", "e-learning top-level node", "categories/32/applications-education.svg"),
    ("Open", "open folder", "places/64/folder-open.svg"),
    ("Close", "closed folder", "places/64/folder.svg"),
    ("Document", "document", "mimetypes/64/application-vnd.oasis.opendocument.text.svg"),
    ("lt", "list item", "mimetypes/64/text-x-generic.svg"),
    ("Excel", "tax form, spreadsheet", "mimetypes/64/x-office-spreadsheet.svg"),
    ("Word", "tax form, text document", "mimetypes/64/x-office-document.svg"),
    ("PDF", "tax form, PDF", "mimetypes/64/application-pdf.svg"),
    ("Other", "tax form, other kind", "mimetypes/64/text-x-generic.svg"),
]


def copy(theme, rel, dest):
    # Follow the light theme's links first: the dark theme links a few names elsewhere.
    real = os.path.relpath(os.path.realpath(os.path.join(LIGHT, rel)), LIGHT)
    src = os.path.join(theme, real)
    if not os.path.exists(src):  # breeze-dark leaves the coloured pictures to breeze
        src = os.path.join(LIGHT, real)
    shutil.copyfile(os.path.realpath(src), dest)


# Hairline drawings shown at 16 px: an outline of the drawing's own colour keeps them visible.
HEAVIER = {("IM2", 1022), ("IM2", 1023)}
OUTLINE = ('class="ColorScheme-Text" fill="currentColor"/>',
           'class="ColorScheme-Text" fill="currentColor" stroke="currentColor" stroke-width="1.4" '
           'stroke-linejoin="round"/>')


# A near-white page on a light bar shows only its lines: it gets an edge of the theme's grey.
EDGED = {"mimetypes/64/text-x-generic.svg"}
EDGE = ('<use fill="#eeeeee" xlink:href="#c"/>',
        '<use fill="#eeeeee" stroke="#6e7577" stroke-width="2" xlink:href="#c"/>')


def fill(store, rows, key=lambda r: r[0], source=lambda r: r[-1]):
    for suffix, theme in (("", LIGHT), ("-dark", DARK)):
        folder = os.path.join(OUT, store + suffix)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        for r in rows:
            dest = os.path.join(folder, f"{key(r)}.svg")
            copy(theme, source(r), dest)
            if (store, key(r)) in HEAVIER:
                with open(dest, encoding="utf-8") as f:
                    text = f.read()
                assert OUTLINE[0] in text, dest
                with open(dest, "w", encoding="utf-8", newline="\n") as f:
                    f.write(text.replace(OUTLINE[0], OUTLINE[1]))
            if source(r) in EDGED:
                with open(dest, encoding="utf-8") as f:
                    text = f.read()
                assert EDGE[0] in text, dest
                with open(dest, "w", encoding="utf-8", newline="\n") as f:
                    f.write(text.replace(EDGE[0], EDGE[1]))


README_HEAD = """# Command icons

The icons that the command bars show by command id, and the tree-view images by key.

- `IM1/<id>.svg`: the main window's ribbon, quick-access bar, system menu and the home page's
  pop-up menus (the main window's first icon store). 1500 is the system button.
- `IM2/<id>.svg`: every other window's ribbon, toolbars, find bars, pop-up menus, status-bar
  switches and dialog buttons (the shared second icon store). It holds exactly the 81 ids that
  carry an icon; a control whose id is not here shows its caption alone (for example the sort
  items 1015-1020, the pane items 1029-1042 of the "Pengaturan" drop-down, 1058 "Pilih Semua").
- `IM1-dark/`, `IM2-dark/`, `Tree-dark/`: the same names drawn for dark themes (light strokes).
  The coloured pictures are the same in both.
- `Tree/<key>.svg`: node images of the tree views ("Main", "MainClose", "Panduan", "Open",
  "Close", "Document", "lt"; the tax-form browser's "Excel", "Word", "PDF", "Other").
- `ids.tsv`: store, id, caption (as the bars write it, "&" included), the windows that show
  it, and the source file in the theme. Window code can check its bars against it.

## Source and licence

All pictures are copied from the KDE Breeze icon theme, Debian package
`breeze-icon-theme` version {version} (upstream breeze-icons 5.103), light theme
`/usr/share/icons/breeze`, dark theme `/usr/share/icons/breeze-dark`. Breeze is
Copyright 2014 Uri Herrera and the KDE Visual Design Group, licensed under the GNU LGPL
version 3 or later: see `COPYING.LGPL-3` (and `COPYING.GPL-3`, which it incorporates).
Action icons are the 32 px drawings where the theme has one, else the 22 px ones; the large
coloured pictures of the main ribbon come from the theme's mimetypes, places, apps, categories,
preferences and status folders. They are unchanged, except that the single-line arrows of IM2
1022 and 1023 get an outline of their own colour (`HEAVIER`): at 16 px the hairline vanished on
dark bars; and the near-white page of text-x-generic (IM1 1003, tree "lt" and "Other") gets a
grey edge (`EDGED`): on the light group faces it showed only its lines.
`tests/resources/generate/make_icons.py` rebuilds this folder.

## One id, several meanings

Ids of `IM2` are shared by all windows, so where windows give one id different meanings the
picture follows the meaning that most bars use:

| id | meanings | picture chosen for |
|---|---|---|
| 1003 | "Pencarian Berikutnya" (regulation ribbon); "Cari" (every search dialog) | a search (magnifier) fits both |
| 1005 | "Riwayat Pencarian"; "Buka" of the search history | history |
| 1027 | "Backup Favorites"/"Backup"; "Simpan Dokumen" of the attachment web viewer | backup |
| 1032 | "Pengaturan" drop-down (all document windows); "Pengaturan Halaman" (attachment viewers) | settings |
| 1606 | "Buka Dokumen" (lists, chooser); "Buka Dokumen Persandingan"; "Eksplor Folder"; "Restore" of the search history | open |
| 1607 | "Tandai Semua" (every find bar); "Ubah" of the favourites manager | highlight |
| 1608 | "Buat Folder" (two favourites dialogs); "Buka Formulir" | new folder |
| 1609 | "Refresh" (attachment web viewer); "Pindahkan ..." of the favourites manager | refresh |
| 1610, 1611 | find backward/forward; move up/down in the favourites manager | up and down arrows fit both |

## Per id
"""


def write_readme(version):
    with open(os.path.join(OUT, "README.md"), "w", encoding="utf-8", newline="\n") as f:
        f.write(README_HEAD.replace("{version}", version))
        f.write("\n| store | id | source file |\n|---|---|---|\n")
        for i, _c, _w, s in sorted(IM1):
            f.write(f"| IM1 | {i} | {s} |\n")
        for i, _z, _c, _w, s in sorted(IM2):
            f.write(f"| IM2 | {i} | {s} |\n")
        f.write("\n| tree key | source file |\n|---|---|\n")
        for k, _m, s in TREE:
            f.write(f"| {k} | {s} |\n")


def main():
    ids1 = [r[0] for r in IM1]
    ids2 = [r[0] for r in IM2]
    assert len(ids1) == len(set(ids1)), "IM1 id twice"
    assert len(ids2) == len(set(ids2)) == 81, f"IM2 must hold 81 ids, has {len(ids2)}"
    fill("IM1", IM1)
    fill("IM2", IM2)
    fill("Tree", TREE)
    with open(os.path.join(OUT, "ids.tsv"), "w", encoding="utf-8", newline="\n") as f:
        f.write("store\tid\tcaption\twindows\tsource\n")
        for i, c, w, s in sorted(IM1):
            f.write(f"IM1\t{i}\t{c}\t{w}\t{s}\n")
        for i, _size, c, w, s in sorted(IM2):
            f.write(f"IM2\t{i}\t{c}\t{w}\t{s}\n")
    version = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "breeze-icon-theme"],
                             capture_output=True, text=True).stdout.strip()
    write_readme(version)
    print(f"IM1 {len(IM1)} icons, IM2 {len(IM2)} icons, Tree {len(TREE)} images; breeze-icon-theme {version}")


if __name__ == "__main__":
    main()
