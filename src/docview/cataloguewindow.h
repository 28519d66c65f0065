#pragma once
// The catalogue-document window (`DocumentViewerWindow` with a catalogue): the frame every
// feature window with a catalogue pane and a document shares. A window declares what differs
// (its catalogue's columns and sorts, its panes and their commands, its display-settings record,
// its tables, its document half) and writes only what is its own: its ribbon, its status panes,
// what a selected row shows, its commands.
//
// The base does: the virtual catalogue grid over `recordList` with its bar ("Awal", "Sebelumnya",
// the "n dari N" counter, "Berikutnya", "Akhir"); navigation 1021-1024; header-click sorts with
// their toggles and the ribbon's sort commands (the re-sort keeps a search result's hits); the
// pane commands (show or hide, dock on a side) with their check marks; the display settings with
// the view mode; the view switch, zoom text and zoom slider kept in step with the document half;
// the document half in the client area (a centred column or the whole area); the close path
// `CloseFeatureWindow` (lists released, the feature's tables closed and the optimisation undone,
// the home page back); help, exit and home-page commands.
//
// See src/docview/README.md for a new window's walk-through.
#include "docview/cataloguecolumns.h"
#include "docview/cataloguegrid.h"
#include "docview/cataloguerows.h"
#include "docview/documentviewerwindow.h"
#include "docview/featuretables.h"
#include "docview/recordlists.h"
#include "docview/viewpanes.h"

#include <QPointer>
#include <functional>
#include <memory>

namespace shell {
class MainWindowHost;
}
namespace commandbars {
class IconStore;
}

namespace docview {

class DocumentHalf;

// The catalogue: its pane, bar and grid.
struct CatalogueSpec
{
    int paneId = 161;
    QString title;       // the pane's title, and the bar's unless `barTitle` is given
    QString barTitle;    // "Katalog P3B"
    int sideWidth = 290; // the pane's width when docked left or right
    QList<CatalogueColumn> columns;
    // Where the rows come from; empty: `recordList` read through `columns` (RecordListRows).
    std::shared_ptr<CatalogueRows> rows;
    QList<HeaderSortRule> headerSorts;
    QList<SortCommand> sortCommands;
    // Row backgrounds from a row's index and texts; empty: even rows striped grey.
    std::function<std::optional<QColor>(int row, const QStringList& texts)> rowColour;
    // Items after "Akhir" on the catalogue bar.
    QList<commandbars::Item> extraBarItems;
    // The counter before any row is shown ("" or "0 dari 0").
    QString emptyCounter;
    // The bar under the grid, above it, or none; navigation enabled only while there are rows.
    CatalogueGrid::BarPlace barPlace = CatalogueGrid::BarPlace::Bottom;
    bool navigationNeedsRows = false;
};

// The commands of one docking pane: show or hide (`toggle`), and dock left, right, top and bottom
// (`dockLeft` and the three ids after it); 0 for none.
struct PaneCommands
{
    int paneId = 161;
    int toggle = 0;
    int dockLeft = 0;
};

// Where the document half stands in the client area.
enum class DocumentPlacement
{
    Column, // the centred column of the designs (DocumentColumn); full width in the full view
    Fill    // the whole client area
};

class CatalogueWindow : public DocumentViewerWindow
{
    Q_OBJECT
public:
    ~CatalogueWindow() override;

    // The load (the opener deletes the window when it returns false; `formLoadFailed` is then
    // set) and the last step before the opener shows it (the grid's first row, by default).
    virtual bool load() = 0;
    virtual void prepareForShow() { refreshCatalogueGrid(); }

    CatalogueGrid* catalogue() const { return m_catalogue; }
    const CatalogueSpec& catalogueSpec() const { return m_spec; }
    ViewPanes* viewPanes() const { return m_viewPanes; }
    DocumentHalf* documentHalf() const { return m_document; }
    int zoomPercent() const;
    bool fullPageView() const { return m_fullPage; }
    // The tag the last header click left on a column ("" before any).
    QString columnTag(int column) const { return m_tags.value(column); }
    // A long operation runs (a backup's loop): commands wait, the window does not close.
    bool busy() const { return m_busy; }

    // `RefreshCatalogueGrid`: the grid takes `recordCount` rows of `recordList`, reads them anew and
    // selects the first (which shows it).
    void refreshCatalogueGrid();
    // The catalogue bar's counter for a row (-1: none selected).
    void showCounter(int row);

    // The commands the frame does: 1021-1024, the catalogue's sort commands, the pane commands,
    // 1033 save and 1034 reset of the display settings, 1051 help, 1052 and 1059 close. False for
    // any other id (the window's handler goes on with it).
    bool executeFrameCommand(int id);
    // Check marks of the pane commands; false for other ids.
    bool updateFrameCommandState(commandbars::Control& control);

protected:
    // `host` lends the icons and the way back to the home page; it may be null (no icons, nothing
    // to return to).
    explicit CatalogueWindow(shell::MainWindowHost* host);

    shell::MainWindowHost* host() const { return m_host; }
    // The main window's IM2 store (an empty store without a host).
    const commandbars::IconStore* icons() const;

    // --- the load's steps, in their usual order ---------------------------------------------------
    // The feature window's icon, the caption `productTitle` & " - " & `caption`, and IM2's icons on
    // the command bars.
    void beginLoad(const QString& caption);
    // The catalogue grid and its bar, reading rows through the CatalogueSpec's row source. The caller
    // makes the panes (createPanes) with catalogue() as the pane's content.
    CatalogueGrid* createCatalogue(const CatalogueSpec& spec);
    // Another row source for the grid (one that needs the tables open); null reads nothing.
    void setCatalogueRows(std::shared_ptr<CatalogueRows> rows);
    void setPaneCommands(const QList<PaneCommands>& commands) { m_paneCommands = commands; }
    // The view switch, zoom text and zoom slider at the end of the status bar.
    ViewPanes* addViewPanes(const ViewPaneOptions& options = {});
    // The document half, placed in the client area; its zoom and view follow the view panes.
    void setDocumentHalf(DocumentHalf* half, DocumentPlacement placement);
    // The tables the close path closes (with the optimisation undone).
    void setFeatureTables(const FeatureTableSet& tables) { m_tables = tables; }
    // The window maximised on its screen, the progress panel's bar in the main window's colours,
    // and the show timer started.
    void finishLoad();
    // A table the load could not open: said over the main window once the loading panel is gone.
    // An empty `failure` (the engine keeps failed opens quiet) says nothing.
    void reportOpenFailure(const common::ErrorInfo& failure);

    // --- what the window decides ------------------------------------------------------------------
    // The catalogue's selection changed to `row` (-1 for an empty catalogue).
    virtual void showSelectedRecord(int row) = 0;
    // The catalogue in a new order: by default the row source's sort (for the record list, the
    // re-sort that keeps a search result's hits under listQuery()), then refreshCatalogueGrid().
    virtual void applySort(const QString& expression);
    // The relation's query of the whole list (a family filter); empty for every record.
    virtual QString listQuery() const { return {}; }
    // The view switch was clicked (after the base set the full view for 1505/1506).
    virtual void viewSwitched(int /*itemId*/) {}
    // The first step of the close path (a linked window goes while the tables are open).
    virtual void beforeClose() {}
    // The close path's engine part, skipped after a failed load: CloseFeatureTables with the
    // tables given by setFeatureTables().
    virtual void closeTables();

    void setBusy(bool busy) { m_busy = busy; }
    void toggleColumnSort(int column);
    void setFullPageView(bool full);

    // The view mode in the display settings (when the CatalogueSpec names FULLPAGE); a window adds its own
    // fields and calls these.
    void applyDisplaySettings(const DisplaySettings& settings) override;
    void collectDisplaySettings(DisplaySettings& settings) const override;
    void restoreDisplayDefaults() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runClosePath();
    void layoutDocument();

    shell::MainWindowHost* m_host;
    CatalogueSpec m_spec;
    CatalogueGrid* m_catalogue = nullptr;
    std::shared_ptr<CatalogueRows> m_rows;
    QList<PaneCommands> m_paneCommands;
    QHash<int, QString> m_tags;
    ViewPanes* m_viewPanes = nullptr;
    DocumentHalf* m_document = nullptr;
    QPointer<QWidget> m_documentWidget;
    DocumentPlacement m_placement = DocumentPlacement::Fill;
    FeatureTableSet m_tables;
    bool m_fullPage = false;
    bool m_busy = false;
    bool m_closed = false;
};

// The opener of a catalogue window whose opener opens the tables (the shell's WithTables frame):
// the tables and the list with the loading panel's percent, a table that cannot be opened said
// over the main window once the panel is gone, the window loaded, the tables closed again after
// a failed load, prepareForShow() before it shows.
struct CatalogueOpener
{
    // Opens the tables and builds `recordList`, reporting percent; false when it failed, with
    // everything closed, and `failure` saying what (empty: nothing to say).
    std::function<bool(common::ModDefinition&, const ProgressFn&, common::ErrorInfo&)> openTables;
    FeatureTableSet tables; // closed after a failed load
    std::function<std::unique_ptr<CatalogueWindow>(shell::MainWindowHost&)> makeWindow;
};
std::function<void(shell::MainWindowHost&)> MakeCatalogueOpener(CatalogueOpener opener);

} // namespace docview
