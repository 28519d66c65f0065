/*
 * Builds the window configurations of the library features: tax court decisions, news clippings,
 * articles, e-learning, other references and the update history. The helpers assemble the shared
 * parts: the file menu, the document ribbon group, the keys, the information status panes and the
 * catalogue pane. catalogueWindow combines these for windows whose tables the frame opens. Each
 * public function then adds its own ribbon groups, panes and body field. Nothing here opens a
 * table or reads data; every function only fills and returns a configuration value.
 */
#include "libraries/libraryconfig.h"

#include "docview/commandtexts.h"
#include "libraries/articlecatalogue.h"
#include "libraries/courtcatalogue.h"
#include "libraries/learning.h"
#include "libraries/newscatalogue.h"
#include "libraries/updatehistory.h"

namespace libraries {

namespace {

using docview::CommandSpec;
using docview::KeySpec;
using docview::RibbonGroupSpec;
using docview::SharedCommand;
using docview::StatusPaneSpec;

// The "&Berkas" menu: the find bar, then `more` of the window's own; the search and reload when
// the window has them.
std::vector<CommandSpec> systemMenu(bool searchAndReload, std::vector<CommandSpec> more = {})
{
    // The find bar goes ahead of the window's own entries, with a separator; the reference
    // window's Export, for example, follows it.
    more.insert(more.begin(), docview::MenuCommand(cmd::FindBarLibrary).separated());
    // The third argument is "Dokumen" only for windows with search and reload, and empty
    // otherwise.
    return docview::FileMenu({}, more, searchAndReload ? QStringLiteral("Dokumen") : QString());
}

RibbonGroupSpec documentGroup()
{
    // Three shared commands; print and the find bar each start a new section.
    return {docview::ribbon::DocumentGroup,
            QStringLiteral("Dokumen"),
            {SharedCommand(cmd::PageSetup), SharedCommand(cmd::PrintDocument).separated(),
             SharedCommand(cmd::FindBarLibrary).separated()}};
}

// The catalogue group of the windows with a search: search, reload, sort and navigation.
RibbonGroupSpec catalogueGroup(const char* catalogue, const char* sortedBy,
                               const std::vector<docview::SortColumnSpec>& columns, const QString& searchHow)
{
    return docview::SearchedCatalogueGroup(QString::fromUtf8(catalogue), QStringLiteral("Dokumen"),
                                           QString::fromUtf8(sortedBy), columns, searchHow);
}

std::vector<KeySpec> keys(bool searchAndReload)
{
    std::vector<KeySpec> k;
    // Ctrl+S and Ctrl+R come first, and only with search and reload. A window without them gets
    // the other four keys; one with them gets six.
    if (searchAndReload)
        k = {{QStringLiteral("Ctrl+S"), cmd::Search}, {QStringLiteral("Ctrl+R"), cmd::Reload}};
    k.push_back({QStringLiteral("Ctrl+P"), cmd::PrintDocument});
    k.push_back({QStringLiteral("Ctrl+F"), cmd::FindBarLibrary});
    k.push_back({QStringLiteral("Ctrl+X"), cmd::Exit});
    k.push_back({QStringLiteral("F1"), cmd::Help});
    return k;
}

StatusPaneSpec infoPane(int id, const char* caption, const char* prefix, const char* text = "")
{
    StatusPaneSpec p;
    p.id = id;
    p.caption = QString::fromUtf8(caption);
    p.prefix = QString::fromUtf8(prefix);
    p.initialText = QString::fromUtf8(text);
    // The initial value mirrors the initial text. Stretching is on by default and callers may turn
    // it off.
    p.initialValue = p.initialText;
    p.stretch = true;
    return p;
}

docview::PaneConfig pane(int id, const char* title, int width)
{
    docview::PaneConfig p;
    p.id = id;
    p.title = QString::fromUtf8(title);
    p.sideWidth = width;
    return p;
}

// The catalogue grid of pane 161 under its bar "Katalog ..." (the pane's title too), the bar above
// the grid, navigation only while there are rows.
void addCatalogue(LibraryWindowConfig& c, const char* title, int width, const char* emptyCounter = "")
{
    docview::CatalogueConfig catalogue;
    catalogue.barTitle = QString::fromUtf8(title);
    catalogue.bar = docview::CatalogueBar::Top;
    catalogue.emptyCounter = QString::fromUtf8(emptyCounter);
    // Navigation commands are enabled only while the grid holds rows.
    catalogue.navigationNeedsRows = true;
    c.catalogue = catalogue;
    // This replaces any earlier panes with the single catalogue pane, titled like its bar.
    c.panes = {pane(docview::pane::Catalogue, title, width)};
}

// What every window with display settings has in common, with its information panes; the frame
// opens `tables`.
LibraryWindowConfig catalogueWindow(const char* feature, const char* key, const char* tab,
                                    bool searchAndReload, const char* featureInHelp,
                                    docview::FeatureTableSet tables, std::vector<StatusPaneSpec> statusPanes)
{
    LibraryWindowConfig c;
    c.caption = QString::fromUtf8(feature);
    c.display.key = QString::fromUtf8(key);
    c.tabCaption = QString::fromUtf8(tab);
    c.systemMenu = systemMenu(searchAndReload);
    c.groups = {documentGroup()};
    // Both quick-access commands carry the feature's name as used in the help.
    c.quickAccess = {docview::HomeCommand(QString::fromUtf8(featureInHelp)),
                     docview::SettingsCommand(QString::fromUtf8(featureInHelp))};
    c.helpButton = SharedCommand(cmd::Help);
    c.keys = keys(searchAndReload);
    c.statusPanes = std::move(statusPanes);
    c.tables = std::move(tables);
    // The frame, not the window's own code, opens the tables listed in `tables`.
    c.tablesOpenedBy = docview::TablesOpenedBy::Frame;
    return c;
}

} // namespace

LibraryWindowConfig CourtWindowConfig()
{
    // Court and news windows pass true and so get search, reload and their keys; the article and
    // e-learning windows pass false.
    LibraryWindowConfig w =
        catalogueWindow("Putusan Pengadilan Pajak", "Court", "Dokumentasi Putusan Pengadilan Pajak", true,
                        "Putusan Pengadilan Pajak", CourtTablesSpec(),
                        {infoPane(docview::pane::Caption, "Nomor :", "Putusan Pengadilan Pajak Nomor : ")});
    // Court and article windows name their body field; the news and e-learning windows leave it
    // unset here.
    w.bodyField = QStringLiteral("BODYDOKUMEN");
    // The sort menu is built from the court grid's own columns, so its entries follow those
    // columns.
    w.groups.push_back(
        catalogueGroup("Putusan Pengadilan Pajak", "Nomor, Tahun atau Kategori",
                       docview::SortMenu(docview::ColumnsOf(CourtColumns())),
                       QStringLiteral("Pencarian dilakukan berdasarkan Kategori, Tahun dan Nomor Putusan.")));
    addCatalogue(w, "Katalog Putusan Pengadilan Pajak", 325);
    w.progressPanelOffset = 100; // the reload panel, 100 twips up and left of the centre
    return w;
}

LibraryWindowConfig NewsWindowConfig()
{
    LibraryWindowConfig w = catalogueWindow(
        "Kliping Berita Perpajakan", "Berita", "Kliping Berita Perpajakan", true, "Kliping Berita Perpajakan",
        NewsTablesSpec(), {infoPane(docview::pane::Caption, "Sumber Berita :", "Sumber Berita : ")});
    w.groups.push_back(
        catalogueGroup("Berita Perpajakan", "Tanggal atau Sumber Berita", docview::SortMenu(NewsColumns()),
                       QStringLiteral("Pencarian dilakukan berdasarkan Tanggal dan Kata Kunci.")));
    addCatalogue(w, "Katalog Berita Perpajakan", 335);
    return w;
}

LibraryWindowConfig ArticleWindowConfig()
{
    LibraryWindowConfig w = catalogueWindow("Artikel Perpajakan", "Artikel", "Dokumentasi Artikel Perpajakan",
                                            false, "Artikel Perpajakan", ArticleTablesSpec(),
                                            {infoPane(docview::pane::Caption, "Sumber :", "Sumber : ")});
    w.bodyField = QStringLiteral("BODYDOKUMEN");
    addCatalogue(w, "Katalog Artikel Perpajakan", 325);
    return w;
}

LibraryWindowConfig LearningWindowConfig()
{
    // The category pane uses the Page pane id, keeps its width instead of stretching, has margins,
    // and starts as "Kategori : -".
    StatusPaneSpec category = infoPane(docview::pane::Page, "Kategori :", "Kategori : ", "Kategori : -");
    category.stretch = false;
    category.margins = true;
    LibraryWindowConfig w =
        catalogueWindow("e-Learning Perpajakan", "Learning", "e-Learning Perpajakan", false,
                        "e-Learning Perpajakan", LearningTablesSpec(),
                        {category, infoPane(docview::pane::Caption, "Topik :", "Topik : ", "Topik : -")});
    // The status divider follows the first pane, the category pane.
    w.statusDividerAfter = 1;
    // The search pane and the topic tree are tabs of one group, the tree in front; neither
    // floats, auto-hides or shows a caption bar, and the catalogue pane's commands act on both.
    docview::PaneConfig search = pane(docview::pane::Catalogue, "Pencarian Dokumen", 340);
    search.captionBar = false;
    docview::PaneConfig tree = pane(docview::pane::Second, "Katalog e-Learning", 340);
    tree.captionBar = false;
    tree.commands = false;
    w.panes = {search, tree};
    // The tree tab is shown in front of the search tab.
    w.frontPane = docview::pane::Second;
    return w;
}

LibraryWindowConfig ReferenceWindowConfig()
{
    LibraryWindowConfig w;
    w.tabCaption = QStringLiteral("Dokumentasi Lainnya");
    using docview::MenuCommand;
    // The reference window has no search or reload; Export follows the find bar in its menu.
    w.systemMenu = systemMenu(false, {MenuCommand(cmd::Export).separated()});
    w.groups = {documentGroup()};
    // groups.front() is the document group; Export, CopyAll and Copy are appended after the find
    // bar.
    w.groups.front().items.push_back(SharedCommand(cmd::Export).separated());
    w.groups.front().items.push_back(SharedCommand(cmd::CopyAll).separated());
    w.groups.front().items.push_back(SharedCommand(cmd::Copy));
    w.quickAccess = {docview::HomeCommand(QStringLiteral("ini"))};
    w.helpButton = SharedCommand(cmd::Help);
    // Written out in full instead of using keys(): Ctrl+A and Ctrl+C are added, and there is no
    // search or reload.
    w.keys = {{QStringLiteral("Ctrl+P"), cmd::PrintDocument}, {QStringLiteral("Ctrl+F"), cmd::FindBarLibrary},
              {QStringLiteral("Ctrl+A"), cmd::SelectAll},     {QStringLiteral("Ctrl+C"), cmd::Copy},
              {QStringLiteral("Ctrl+X"), cmd::Exit},          {QStringLiteral("F1"), cmd::Help}};
    StatusPaneSpec page;
    page.id = docview::pane::Page;
    page.margins = true;
    // The section pane copies the page pane's margins but has its own id.
    StatusPaneSpec section = page;
    section.id = docview::pane::Section;
    StatusPaneSpec caption;
    caption.id = docview::pane::Caption;
    caption.stretch = true;
    w.statusPanes = {page, section, caption};
    // The status divider follows the second pane, the section pane.
    w.statusDividerAfter = 2;
    w.contextMenu = {MenuCommand(cmd::Copy),
                     MenuCommand(cmd::SelectAll),
                     MenuCommand(cmd::Print).separated(),
                     MenuCommand(cmd::FindBar).separated(),
                     MenuCommand(cmd::ExportDocument).separated(),
                     MenuCommand(cmd::CopyAll)};
    return w;
}

LibraryWindowConfig UpdateHistoryWindowConfig()
{
    LibraryWindowConfig w;
    w.caption = QStringLiteral("Riwayat Update Database");
    w.tabCaption = QStringLiteral("Riwayat Update Database");
    // The frame opens the update-history tables, as in catalogueWindow, but this window is
    // assembled by hand.
    w.tables = UpdateHistoryTablesSpec();
    w.tablesOpenedBy = docview::TablesOpenedBy::Frame;
    w.systemMenu =
        systemMenu(false, {CommandSpec::fromUtf8(kWhatsNewCommand, "What's New On CD").separated()});
    w.groups = {documentGroup()};
    w.groups.front().items.push_back(
        CommandSpec::fromUtf8(kWhatsNewCommand, "What's New On CD",
                              "What's New On CD, digunakan untuk melihat daftar pembaruan system/data di "
                              "Vestara 6.0 edisi terakhir yang terpasang di komputer pengguna.")
            .separated());
    w.quickAccess = {docview::HomeCommand(QStringLiteral("Riwayat Update Database"))};
    w.helpButton = SharedCommand(cmd::Help);
    w.keys = keys(false);
    // The panes carry their names as tool tips; nothing writes the information pane later.
    StatusPaneSpec info =
        infoPane(docview::pane::Caption, "Riwayat Update Database", "", "Riwayat Update Database");
    // The tool tip repeats the caption, as the existing comment says of the panes.
    info.toolTip = info.caption;
    w.statusPanes = {info};
    w.viewPaneTexts = docview::NamedViewPaneTexts();
    // The counter reads "0 dari 0" while the grid is empty.
    addCatalogue(w, "Katalog Riwayat Update Database", 280, "0 dari 0");
    // The pane has a title of its own, keeps its place and is as wide as the catalogue's columns.
    w.panes.front().title = QStringLiteral("Katalog Riwayat Online Update");
    w.panes.front().fixed = true;
    w.panes.front().fitColumns = true;
    return w;
}

} // namespace libraries
