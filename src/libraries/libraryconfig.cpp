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

std::vector<CommandSpec> systemMenu(bool searchAndReload)
{
    using docview::MenuCommand;
    std::vector<CommandSpec> m{MenuCommand(cmd::PageSetup), MenuCommand(cmd::PrintDocument),
                               MenuCommand(cmd::FindBarLibrary).separated()};
    if (searchAndReload) {
        m.push_back(CommandSpec::fromUtf8(cmd::Search, "Pencarian Dokumen").separated());
        m.push_back(MenuCommand(cmd::Reload));
    }
    m.push_back(MenuCommand(cmd::Exit).separated());
    return m;
}

RibbonGroupSpec documentGroup()
{
    return {docview::ribbon::DocumentGroup,
            QStringLiteral("Dokumen"),
            {SharedCommand(cmd::PageSetup), SharedCommand(cmd::PrintDocument).separated(),
             SharedCommand(cmd::FindBarLibrary).separated()}};
}

// The catalogue group of the windows with a search: search, reload, sort and navigation.
RibbonGroupSpec catalogueGroup(const char* catalogue, const char* sortedBy,
                               const std::vector<docview::SortColumnSpec>& columns, const QString& searchHow)
{
    const QString name = QString::fromUtf8(catalogue);
    return {docview::ribbon::CatalogueGroup,
            QStringLiteral("Katalog ") + name,
            {docview::SearchCommand(QStringLiteral("Pencarian Dokumen"), QStringLiteral("dokumen ") + name, searchHow),
             docview::ReloadCommand(cmd::Reload, name).separated(),
             docview::SortByCommand(name, QString::fromUtf8(sortedBy), columns).separated().small(),
             docview::NavigateCommand(name).small()}};
}

std::vector<KeySpec> keys(bool searchAndReload)
{
    std::vector<KeySpec> k;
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
    p.initialValue = p.initialText;
    p.stretch = true;
    return p;
}

DockPaneSpec cataloguePane(const char* title, int width)
{
    DockPaneSpec p;
    p.id = docview::pane::Catalogue;
    p.title = QString::fromUtf8(title);
    p.sideWidth = width;
    return p;
}

// What every catalogue window has in common.
LibraryWindowConfig catalogueWindow(const char* feature, const char* key, const char* tab,
                                    bool searchAndReload, const char* featureInHelp)
{
    LibraryWindowConfig c;
    c.featureName = QString::fromUtf8(feature);
    c.settingsKey = QString::fromUtf8(key);
    c.tabCaption = QString::fromUtf8(tab);
    c.systemMenu = systemMenu(searchAndReload);
    c.groups = {documentGroup()};
    c.quickAccess = {docview::HomeCommand(QString::fromUtf8(featureInHelp)),
                     docview::SettingsCommand(QString::fromUtf8(featureInHelp))};
    c.helpButton = SharedCommand(cmd::Help);
    c.keys = keys(searchAndReload);
    return c;
}

} // namespace

const LibraryWindowConfig& CourtWindowConfig()
{
    static const LibraryWindowConfig c = [] {
        LibraryWindowConfig w =
            catalogueWindow("Putusan Pengadilan Pajak", "Court", "Dokumentasi Putusan Pengadilan Pajak", true,
                            "Putusan Pengadilan Pajak");
        w.tables = CourtTablesSpec();
        w.bodyField = QStringLiteral("BODYDOKUMEN");
        w.groups.push_back(catalogueGroup(
            "Putusan Pengadilan Pajak", "Nomor, Tahun atau Kategori",
            docview::SortMenu(docview::ColumnsOf(CourtColumns())),
            QStringLiteral("Pencarian dilakukan berdasarkan Kategori, Tahun dan Nomor Putusan.")));
        w.catalogueBarCaption = QStringLiteral("Katalog Putusan Pengadilan Pajak");
        w.statusPanes = {infoPane(docview::pane::Caption, "Nomor :", "Putusan Pengadilan Pajak Nomor : ")};
        w.panes = {cataloguePane("Katalog Putusan Pengadilan Pajak", 325)};
        w.striping = RowStriping::EvenRowsGrey;
        return w;
    }();
    return c;
}

const LibraryWindowConfig& NewsWindowConfig()
{
    static const LibraryWindowConfig c = [] {
        LibraryWindowConfig w =
            catalogueWindow("Kliping Berita Perpajakan", "Berita", "Kliping Berita Perpajakan", true,
                            "Kliping Berita Perpajakan");
        w.tables = NewsTablesSpec();
        w.groups.push_back(catalogueGroup(
            "Berita Perpajakan", "Tanggal atau Sumber Berita", docview::SortMenu(NewsColumns()),
            QStringLiteral("Pencarian dilakukan berdasarkan Tanggal dan Kata Kunci.")));
        w.catalogueBarCaption = QStringLiteral("Katalog Berita Perpajakan");
        w.statusPanes = {infoPane(docview::pane::Caption, "Sumber Berita :", "Sumber Berita : ")};
        w.panes = {cataloguePane("Katalog Berita Perpajakan", 335)};
        // The news grid is virtual and stripes its rows in its own row drawing, alike.
        w.striping = RowStriping::EvenRowsGrey;
        return w;
    }();
    return c;
}

const LibraryWindowConfig& ArticleWindowConfig()
{
    static const LibraryWindowConfig c = [] {
        LibraryWindowConfig w = catalogueWindow(
            "Artikel Perpajakan", "Artikel", "Dokumentasi Artikel Perpajakan", false, "Artikel Perpajakan");
        w.tables = ArticleTablesSpec();
        w.bodyField = QStringLiteral("BODYDOKUMEN");
        w.catalogueBarCaption = QStringLiteral("Katalog Artikel Perpajakan");
        w.statusPanes = {infoPane(docview::pane::Caption, "Sumber :", "Sumber : ")};
        w.panes = {cataloguePane("Katalog Artikel Perpajakan", 325)};
        w.striping = RowStriping::EvenRowsGrey;
        return w;
    }();
    return c;
}

const LibraryWindowConfig& LearningWindowConfig()
{
    static const LibraryWindowConfig c = [] {
        LibraryWindowConfig w = catalogueWindow("e-Learning Perpajakan", "Learning", "e-Learning Perpajakan",
                                                false, "e-Learning Perpajakan");
        w.tables = LearningTablesSpec();
        StatusPaneSpec category = infoPane(docview::pane::Page, "Kategori :", "Kategori : ", "Kategori : -");
        category.stretch = false;
        category.margins = true;
        w.statusPanes = {category, infoPane(docview::pane::Caption, "Topik :", "Topik : ", "Topik : -")};
        w.statusDividerAfter = 1;
        // The search pane and the topic tree are tabs of one group, the tree in front; neither
        // floats, auto-hides or shows a caption bar.
        DockPaneSpec search = cataloguePane("Pencarian Dokumen", 340);
        search.captionBar = false;
        DockPaneSpec tree = search;
        tree.id = docview::pane::Second;
        tree.title = QStringLiteral("Katalog e-Learning");
        w.panes = {search, tree};
        w.frontPane = docview::pane::Second;
        return w;
    }();
    return c;
}

const LibraryWindowConfig& ReferenceWindowConfig()
{
    static const LibraryWindowConfig c = [] {
        LibraryWindowConfig w;
        w.tabCaption = QStringLiteral("Dokumentasi Lainnya");
        using docview::MenuCommand;
        w.systemMenu = {MenuCommand(cmd::PageSetup), MenuCommand(cmd::PrintDocument),
                        MenuCommand(cmd::FindBarLibrary).separated(), MenuCommand(cmd::Export).separated(),
                        MenuCommand(cmd::Exit).separated()};
        w.groups = {documentGroup()};
        w.groups.front().items.push_back(SharedCommand(cmd::Export).separated());
        w.groups.front().items.push_back(SharedCommand(cmd::CopyAll).separated());
        w.groups.front().items.push_back(SharedCommand(cmd::Copy));
        w.quickAccess = {docview::HomeCommand(QStringLiteral("ini"))};
        w.helpButton = SharedCommand(cmd::Help);
        w.keys = {{QStringLiteral("Ctrl+P"), cmd::PrintDocument}, {QStringLiteral("Ctrl+F"), cmd::FindBarLibrary},
                  {QStringLiteral("Ctrl+A"), cmd::SelectAll},     {QStringLiteral("Ctrl+C"), cmd::Copy},
                  {QStringLiteral("Ctrl+X"), cmd::Exit},          {QStringLiteral("F1"), cmd::Help}};
        StatusPaneSpec page;
        page.id = docview::pane::Page;
        page.margins = true;
        StatusPaneSpec section = page;
        section.id = docview::pane::Section;
        StatusPaneSpec caption;
        caption.id = docview::pane::Caption;
        caption.stretch = true;
        w.statusPanes = {page, section, caption};
        w.statusDividerAfter = 2;
        w.contextMenu = {MenuCommand(cmd::Copy),
                         MenuCommand(cmd::SelectAll),
                         MenuCommand(cmd::Print).separated(),
                         MenuCommand(cmd::FindBar).separated(),
                         MenuCommand(cmd::ExportDocument).separated(),
                         MenuCommand(cmd::CopyAll)};
        return w;
    }();
    return c;
}

const LibraryWindowConfig& UpdateHistoryWindowConfig()
{
    static const LibraryWindowConfig c = [] {
        LibraryWindowConfig w;
        w.featureName = QStringLiteral("Riwayat Update Database");
        w.tabCaption = QStringLiteral("Riwayat Update Database");
        w.tables = UpdateHistoryTablesSpec();
        using docview::MenuCommand;
        w.systemMenu = {MenuCommand(cmd::PageSetup), MenuCommand(cmd::PrintDocument),
                        MenuCommand(cmd::FindBarLibrary).separated(),
                        CommandSpec::fromUtf8(kWhatsNewCommand, "What's New On CD").separated(),
                        MenuCommand(cmd::Exit).separated()};
        w.groups = {documentGroup()};
        w.groups.front().items.push_back(
            CommandSpec::fromUtf8(kWhatsNewCommand, "What's New On CD",
                                  "What's New On CD, digunakan untuk melihat daftar pembaruan system/data di "
                                  "Vestara 6.0 edisi terakhir yang terpasang di komputer pengguna.")
                .separated());
        w.quickAccess = {docview::HomeCommand(QStringLiteral("Riwayat Update Database"))};
        w.helpButton = SharedCommand(cmd::Help);
        w.keys = keys(false);
        w.catalogueBarCaption = QStringLiteral("Katalog Riwayat Update Database");
        w.rowCounterStart = QStringLiteral("0 dari 0");
        // The panes carry their names as tool tips; nothing writes the information pane later.
        StatusPaneSpec info =
            infoPane(docview::pane::Caption, "Riwayat Update Database", "", "Riwayat Update Database");
        info.toolTip = info.caption;
        w.statusPanes = {info};
        w.viewPaneTexts = docview::NamedViewPaneTexts();
        DockPaneSpec p = cataloguePane("Katalog Riwayat Online Update", 280);
        p.closable = false;
        p.movable = false;
        p.fitColumns = true;
        w.panes = {p};
        w.striping = RowStriping::EvenRowsGrey;
        return w;
    }();
    return c;
}

} // namespace libraries
