// The treaty window's configuration (the ribbon with its "&Berkas" menu, quick-access bar and keys,
// the status panes, the catalogue pane, display settings and tables) and its own commands with
// their check marks.
#include "commandbars/control.h"
#include "docview/commandids.h"
#include "docview/commandtexts.h"
#include "docview/textviewer.h"
#include "output/output.h"
#include "textcontrol/textcontrol.h"
#include "treaties/frmtreaty.h"
#include "treaties/treatyfindbar.h"

namespace treaties {

using namespace common;
namespace cmd = docview::cmd;
namespace pane = docview::pane;

namespace {

// Commands of the treaty window besides the shared ones.
constexpr int kEffective = 1061;
constexpr int kArchive = 1062;
constexpr int kIndonesian = 1063;
constexpr int kEnglish = 1064;
constexpr int kExportCatalogue = 1065;

} // namespace

// The treaty window's bars: "&Berkas", the tab "Dokumentasi P3B" with its document, catalogue and
// language groups, the quick-access bar, the keys and the status panes; then what the frame builds
// around them.
docview::CatalogueWindowConfig TreatyWindowConfig()
{
    using docview::CommandSpec;
    using docview::MenuCommand;
    using docview::SharedCommand;
    docview::CatalogueWindowConfig c;
    c.tabCaption = QStringLiteral("Dokumentasi P3B");
    c.systemMenu = {MenuCommand(cmd::PageSetup),
                    MenuCommand(cmd::PrintDocument),
                    MenuCommand(cmd::Export).separated(),
                    CommandSpec::fromUtf8(kEffective, "P3B Efektif").separated(),
                    CommandSpec::fromUtf8(kArchive, "Arsip P3B"),
                    MenuCommand(cmd::Exit).separated()};
    c.helpButton = SharedCommand(cmd::Help);
    c.groups = {
        {docview::ribbon::DocumentGroup,
         QStringLiteral("Dokumen"),
         {SharedCommand(cmd::PageSetup), SharedCommand(cmd::PrintDocument).separated(),
          SharedCommand(cmd::Export).separated(), SharedCommand(cmd::FindBar).separated().small(),
          SharedCommand(cmd::CopyAll).small(), SharedCommand(cmd::Copy).small()}},
        {docview::ribbon::CatalogueGroup,
         QStringLiteral("Katalog P3B"),
         {CommandSpec::fromUtf8(kEffective, "P3B Efektif", "P3B Efektif, digunakan untuk menampilkan daftar P3B yang berlaku efektif."),
          CommandSpec::fromUtf8(kArchive, "Arsip P3B",
              "Arsip P3B, digunakan untuk menampilkan daftar P3B termasuk P3B yang sudah dihapus maupun yang "
              "dirubah.")
              .separated(),
          docview::PrintCatalogueCommand(QStringLiteral("P3B")).separated().small(),
          // Names what the command does: the catalogue, not the document.
          CommandSpec::fromUtf8(kExportCatalogue, "Ekspor Katalog",
              "Ekspor Katalog, digunakan untuk mengekspor Katalog P3B yang sedang aktif ke dalam format pdf maupun "
              "rtf yang kemudian dapat disimpan di lokasi yang diinginkan.")
              .small(),
          docview::NavigateCommand(QStringLiteral("P3B")).small()}},
        {docview::ribbon::TrailGroup,
         QStringLiteral("Bahasa"),
         {CommandSpec::fromUtf8(kEnglish, "English", "English, digunakan untuk menampilkan dokumen P3B dalam bahasa Inggris."),
          CommandSpec::fromUtf8(kIndonesian, "Indonesia", "Indonesia, digunakan untuk menampilkan dokumen P3B dalam bahasa Indonesia.")
              .separated()}}};
    c.quickAccess = {docview::HomeCommand(QStringLiteral("Dokumentasi P3B")),
                     docview::SettingsCommand(QStringLiteral("P3B"))};
    c.keys = {{QStringLiteral("Ctrl+P"), cmd::PrintDocument},  {QStringLiteral("Ctrl+F"), cmd::FindBar},
              {QStringLiteral("Ctrl+E"), cmd::Export},         {QStringLiteral("Ctrl+K"), cmd::PrintCatalogue},
              {QStringLiteral("Ctrl+X"), cmd::Exit},           {QStringLiteral("F1"), cmd::Help},
              {QStringLiteral("Ctrl+A"), cmd::SelectAll},      {QStringLiteral("Ctrl+C"), cmd::Copy}};
    const auto text = [](int id, const char* initial, const char* caption, const char* value = "") {
        docview::StatusPaneSpec p;
        p.id = id;
        p.initialText = QString::fromUtf8(initial);
        p.initialValue = QString::fromUtf8(value);
        p.caption = QString::fromUtf8(caption);
        p.margins = true;
        return p;
    };
    c.statusPanes = {text(pane::Page, "", "Page"), text(pane::Status, "Dokumen P3B", "Dokumen P3B"),
                     text(pane::Caption, "Indonesia", "Negara :"), text(pane::Detail, "-", "Status P3B", "-")};
    c.statusPanes.back().margins = false;
    c.statusPanes.back().stretch = true;
    c.statusDividerAfter = 3;

    c.caption = QStringLiteral("Dokumentasi Tax Treaty (P3B)");
    c.display.key = QStringLiteral("Treaty");
    c.display.fullPage = true;
    docview::CatalogueConfig catalogue;
    catalogue.navigationNeedsRows = true;
    catalogue.newRowsClearArrow = false; // no column sorts: there is never an arrow
    c.catalogue = catalogue;
    c.panes = {{pane::Catalogue, QStringLiteral("Katalog P3B")}};
    c.tables = TreatyTableSet();
    c.tablesOpenedBy = docview::TablesOpenedBy::Opener;
    // A command is dropped only while the window is busy, as the treaty window always had it: the
    // dialogs its commands open are modal, so no command of the window starts while one is open.
    c.guard = docview::CommandGuard::WhileBusy;
    return c;
}

void FrmTreaty::commandStarting(int /*id*/)
{
    m_viewer->textControl()->setFocus();
    update();
}

bool FrmTreaty::ownCommand(int id)
{
    switch (id) {
    case cmd::PrintDocument:
        m_viewer->printDocument();
        return true;
    case cmd::FindBar:
        setFindBarShown(!m_findBarShown);
        return true;
    case cmd::PrintCatalogue:
        output::ShowCataloguePreview(this, QLatin1String(output::kKindTreaties));
        return true;
    case kExportCatalogue:
        output::ShowCatalogueExport(this, QLatin1String(output::kKindTreaties));
        return true;
    case cmd::Export:
        m_viewer->exportDocument();
        return true;
    case kEffective:
        showCatalogue(CatalogueMode::Effective);
        return true;
    case kArchive:
        showCatalogue(CatalogueMode::Archive);
        return true;
    case kIndonesian:
        showLanguage(TreatyLanguage::Indonesian);
        return true;
    case kEnglish:
        showLanguage(TreatyLanguage::English);
        return true;
    default:
        // Copy, copy all, select all, print from the context menu, page setup: the viewer's.
        return false;
    }
}

void FrmTreaty::ownCommandState(commandbars::Control& c)
{
    switch (c.id()) {
    case cmd::FindBar:
        c.setChecked(m_findBarShown);
        break;
    case kEffective:
        c.setChecked(m_catalogue.mode() == CatalogueMode::Effective);
        break;
    case kArchive:
        c.setChecked(m_catalogue.mode() == CatalogueMode::Archive);
        break;
    case kIndonesian:
        c.setChecked(!m_language.englishShown());
        c.setEnabled(m_language.indonesianAvailable());
        break;
    case kEnglish:
        c.setChecked(m_language.englishShown());
        break;
    default:
        break;
    }
}

} // namespace treaties
