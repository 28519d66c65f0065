#pragma once
// The catalogue-document window (`DocumentViewerWindow` with a catalogue): the one frame every
// feature window with a catalogue pane and a document stands on. A window is a configuration, a
// row source and its own commands:
//
//   class FrmContoh : public docview::CatalogueWindow
//   {
//   public:
//       explicit FrmContoh(shell::MainWindowHost* host) : CatalogueWindow(ContohWindowConfig(), host) {}
//   protected:
//       std::shared_ptr<docview::CatalogueRows> catalogueRows() const override;  // the grid's rows
//       docview::DocumentHalf* createDocument() override;                        // into clientArea()
//       bool loadContent() override;                       // the tables are open: fields, first fill
//       void showSelectedRecord(int row) override;         // what a row shows
//       bool ownCommand(int id) override;                  // the window's own commands
//   };
//   docview::RegisterCatalogueWindow<FrmContoh>(shell::names::OpenContoh, opener);
//
// load() does every common step from the CatalogueWindowConfig (windowconfig.h), calling the
// window's hooks in their place:
//
//   loadStarting()                     the window's own state reset
//   the caption, the icons, the ribbon, quick-access bar and keys (BuildRibbon), the command and
//   state handlers
//   catalogueRows()                    with config.catalogue: the grid over them, its columns, widths,
//                                      alignments, header sorts and sort commands from rows->columns()
//   createDocument()                   the document half, its widgets in clientArea() (before the
//                                      catalogue with config.documentFirst)
//   the status panes, the view switch and zoom panes (config.zoom), the half placed
//   paneContent(id)                    the docking panes (the catalogue's is the grid), their widths,
//                                      caption bars and commands
//   the display settings (config.display.key), the theme's page colour, the page unit
//   (config.pageUnit), the progress panel's place and tab
//   tablesOpened()                     after the frame opened config.tables (TablesOpenedBy::Frame;
//                                      the row source's tablesOpened() first)
//   loadContent()                      fields, the first fill, ...
//   the window maximised, the show timer started
//
// A step that fails ends the load with `formLoadFailed` set (after its message); the opener then
// deletes the window, and the tables close on every path.
//
// Commands go through executeCommand(): dropped by the guard (config.guard; always while busy()),
// then commandStarting(id), the window's ownCommand(id), the document half's, the frame's
// (navigation, sorts, panes, display settings, help, close), then commandFinished(id). States:
// the frame's (pane check marks), ownCommandState(), then the half's.
//
// Rows: a fill replaces the row source's rows and calls rowsChanged() once: `recordList` follows
// them at once, the grid shows them (first row selected) once the window was shown. A fill that
// walks the tables does so under a FillHold (busy: no command; a row selected meanwhile is not
// shown; a close meanwhile stops the walk), reporting to fillProgress(), and calls rowsChanged()
// after the hold ended; a reload runs in runWithReloadPanel():
//
//   void FrmX::loadData()
//   {
//       {
//           FillHold hold(*this);
//           auto rows = WalkAll(md(), {}, fillProgress(), reader);   // cataloguefill.h
//           m_rows->setRows(rows ? std::move(*rows) : std::vector<Row>{}, {"TGL", true});
//       }
//       rowsChanged();
//   }
//   void FrmX::reload() { runWithReloadPanel("Reload Database  .... ", [this] { loadData(); }); }
//
// The frame also does: navigation 1021-1024; header-click sorts with their toggles and the ribbon's
// sort commands (the re-sort keeps a search result's hits); the pane commands (show or hide, dock
// on a side) with their check marks; the display settings with the view mode; the view switch,
// zoom text and zoom slider kept in step with the document half; the document half in the client
// area (a centred column or the whole area); the close path `CloseFeatureWindow` (lists released,
// the feature's tables closed and the optimisation undone, the home page back), which never
// refuses the close: a command or fill running at the close is stopped and has unwound first;
// help, exit and home-page commands.
//
// See src/docview/README.md for a new window's walk-through.
#include "common/yield.h"
#include "docview/cataloguecolumns.h"
#include "docview/cataloguegrid.h"
#include "docview/cataloguerows.h"
#include "docview/documentviewerwindow.h"
#include "docview/featuretables.h"
#include "docview/recordlists.h"
#include "docview/viewpanes.h"
#include "docview/windowconfig.h"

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

class CatalogueWindow : public DocumentViewerWindow
{
    Q_OBJECT
public:
    ~CatalogueWindow() override;

    // The load: the common steps from the configuration, with the window's hooks (the opener
    // deletes the window when it returns false; `formLoadFailed` is then set). Final: a window
    // adds its own steps through the hooks.
    virtual bool load() final;
    // The last step before the opener shows the window (the grid's first row, by default).
    virtual void prepareForShow() { refreshCatalogueGrid(); }
    // What the opener calls: the window counts as shown from now on (rowsChanged() refreshes the
    // grid), then prepareForShow().
    void beforeShow();

    const CatalogueWindowConfig& config() const { return m_config; }

    // `ExecuteCommand`: every command of the ribbon, menus, quick-access bar and keys. Dropped
    // before the document half exists, while busy(), and, with CommandGuard::WhileRunning, while
    // another command runs; otherwise commandStarting(), the window's own, the document half's, the
    // frame's, commandFinished().
    void executeCommand(int id);
    // A command runs.
    bool commandBusy() const { return m_running; }
    // A fill (FillHold) or a long operation (setBusy) holds the tables: commands wait.
    bool busy() const { return m_busy; }
    // The window was closed: its close path has run, or waits for the work that ran at the close
    // to unwind. No command runs and no rows are published any more.
    bool closing() const { return m_closed || m_closePending; }

    CatalogueGrid* catalogue() const { return m_catalogue; }
    // The catalogue's columns as the grid was made with them (widths at the window's font).
    const QList<CatalogueColumn>& catalogueColumns() const { return m_columns; }
    // The tag the last header click left on a column ("" before any).
    QString columnTag(int column) const { return m_headerSorts.tag(column); }
    int zoomPercent() const;
    bool fullPageView() const { return m_fullPage; }

protected:
    // A window from its configuration. `host` lends the icons, the loading panel and the way back
    // to the home page; it may be null (no icons, nothing to return to).
    CatalogueWindow(CatalogueWindowConfig config, shell::MainWindowHost* host);

    // --- hooks, in the order load() calls them ------------------------------------------------
    // The window's own state reset, before anything is built.
    virtual void loadStarting() {}
    // The catalogue's rows (with config.catalogue): their columns() are the grid's, with their
    // sorts. Made before the frame opens the tables (TablesOpenedBy::Frame), which then calls
    // their tablesOpened(); a cursor that exists only then is given in tablesOpened() below
    // (RecordListRows::setCursor). A const hook: rows filled later are a member made in the
    // constructor or in loadStarting().
    virtual std::shared_ptr<CatalogueRows> catalogueRows() const { return {}; }
    // The document half, its widgets made in clientArea() (a window may lay out more around it
    // there); the frame places it.
    virtual DocumentHalf* createDocument() = 0;
    // The content of a docking pane other than the catalogue's; null: an empty pane the window
    // fills later.
    virtual QWidget* paneContent(int /*paneId*/) { return nullptr; }
    // The frame opened the configuration's tables (TablesOpenedBy::Frame): field handles, cursors.
    virtual void tablesOpened() {}
    // The rest of the load, the tables open: fields, the first fill (then rowsChanged()), ...;
    // false when the load failed (after its message).
    virtual bool loadContent() { return true; }

    // --- commands -------------------------------------------------------------------------------
    // Before each command that is not dropped (the focus a window moves first).
    virtual void commandStarting(int /*id*/) {}
    // The window's own commands; false for an id that is not its own.
    virtual bool ownCommand(int /*id*/) { return false; }
    // Check marks and enabled states of the window's own commands.
    virtual void ownCommandState(commandbars::Control& /*control*/) {}
    // After each command that ran (whoever did it).
    virtual void commandFinished(int /*id*/) {}

    // --- what the window decides ----------------------------------------------------------------
    // The catalogue's selection changed to `row` (-1 for an empty catalogue).
    virtual void showSelectedRecord(int row) = 0;
    // The relation's query of the whole list (a family filter) a re-sort keeps to; empty for
    // every record.
    virtual QString listQuery() const { return {}; }
    // The first step of the close path (a linked window goes while the tables are open).
    virtual void beforeClose() {}
    // The close path's engine part, skipped after a failed load. By config.tablesOpenedBy: the
    // opener's tables closed with CloseFeatureTables, the frame's session closed, or nothing (a
    // window that opens its own closes them here).
    virtual void closeTables();
    // The view mode in the display settings (with config.display.fullPage); a window that keeps
    // fields of its own adds them and calls these.
    void applyDisplaySettings(const DisplaySettings& settings) override;
    void collectDisplaySettings(DisplaySettings& settings) const override;
    void restoreDisplayDefaults() override;

    // --- what the frame offers the window -----------------------------------------------------------
    // Row backgrounds from a row's index and texts (set in the constructor); none: even rows
    // striped grey.
    void setRowColours(std::function<std::optional<QColor>(int row, const QStringList& texts)> colours)
    {
        m_rowColours = std::move(colours);
    }
    // Another row source for the grid; null reads nothing (a cursor let go before its table closes).
    void setCatalogueRows(std::shared_ptr<CatalogueRows> rows);
    // The configuration's tables while the window holds them (TablesOpenedBy::Frame), with their
    // extra tables.
    const TableSession& tables() const { return m_session; }
    // The rows changed (a fill, a search's hits): `recordList` and `recordCount` follow them at
    // once; once the window was shown the grid shows them, its first row selected (and, as the
    // configuration says, without the header's sort arrow).
    void rowsChanged();
    // `RefreshCatalogueGrid`: the grid takes `recordCount` rows of `recordList`, reads them anew and
    // selects the first (which shows it).
    void refreshCatalogueGrid();
    // The catalogue bar's counter for a row (-1: none selected).
    void showCounter(int row);
    // Where a fill reports its percent: the opener's loading panel before the window was shown,
    // then the window's progress panel while it shows; nowhere otherwise.
    ProgressFn fillProgress() const;
    // `work` under the window's progress panel captioned `caption` (at 0 %, shown and raised, at
    // 0 % and hidden again after).
    void runWithReloadPanel(const QString& caption, const std::function<void()>& work);
    // While a fill walks the tables: the window is busy (no command runs) and a row the grid
    // selects meanwhile is not shown. The fill is long work (common/yield.h): a close meanwhile
    // stops its walk at the next yield, and the close path waits until the hold (and the command
    // it runs in) has ended. Holds nest; rowsChanged() comes after the hold (its first row is to
    // be shown; after a close it publishes nothing).
    class FillHold
    {
    public:
        explicit FillHold(CatalogueWindow& window);
        ~FillHold();
        FillHold(const FillHold&) = delete;
        FillHold& operator=(const FillHold&) = delete;

    private:
        common::WorkScope m_work; // ends after the hold's own end: the close path comes last
        CatalogueWindow& m_window;
        bool m_busy;
        bool m_filling;
    };
    // Busy through a long operation that is no fill (a copy under the progress panel): commands
    // wait, rows the user selects still show. A close meanwhile waits for the operation (and the
    // command it runs in) to end.
    void setBusy(bool busy);
    // The status pane `paneId` shows its prefix (from the configuration) and `value`; the value, or
    // the whole text, is what the status bar's pane list shows beside the caption, or the pane's
    // tool tip, as the pane's configuration says (StatusPaneSpec::value).
    void showInfo(int paneId, const QString& value);
    // The window's caption `productTitle` & " - " & `caption`.
    void setFeatureCaption(const QString& caption);
    // A table the window could not open: said over the main window once the loading panel is gone.
    // An empty `failure` (the engine keeps failed opens quiet) says nothing.
    void reportOpenFailure(const common::ErrorInfo& failure);

    shell::MainWindowHost* host() const { return m_host; }
    // The main window's IM2 store (an empty store without a host).
    const commandbars::IconStore* icons() const;

    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The commands of one docking pane: show or hide (`toggle`), and dock left, right, top and
    // bottom (`dockLeft` and the three ids after it).
    struct PaneCommands
    {
        int paneId = 0;
        int toggle = 0;
        int dockLeft = 0;
    };

    // The load's steps, in their order.
    void beginLoad();
    void makeCatalogue();
    void addViewPanes();
    void placeDocument(DocumentHalf* half);
    void makePanes();
    int paneWidth(const PaneConfig& pane) const;
    void finishLoad();
    bool failed();

    bool executeFrameCommand(int id);
    bool updateFrameCommandState(commandbars::Control& control);
    void updateCommandState(commandbars::Control& control);
    void applySort(const QString& expression);
    void toggleColumnSort(int column);
    void clearSortArrow();
    void setFullPageView(bool full);
    void layoutDocument();
    void runClosePath();
    void finishPendingClose();

    shell::MainWindowHost* m_host;
    CatalogueWindowConfig m_config;
    TableSession m_session;
    std::function<std::optional<QColor>(int, const QStringList&)> m_rowColours;
    CatalogueGrid* m_catalogue = nullptr;
    QList<CatalogueColumn> m_columns;
    QList<SortCommand> m_sortCommands;
    std::shared_ptr<CatalogueRows> m_rows;
    QList<PaneCommands> m_paneCommands;
    HeaderToggle m_headerSorts;
    ViewPanes* m_viewPanes = nullptr;
    DocumentHalf* m_document = nullptr;
    QPointer<QWidget> m_documentWidget;
    bool m_fullPage = false;
    bool m_busy = false;
    bool m_closed = false;
    bool m_closePending = false;     // closed while work ran: the close path waits for it
    bool m_deleteWhenClosed = false; // deleted on close, once the close path has run
    bool m_running = false;
    bool m_filling = false;
    bool m_shown = false;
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
    // The loading panel while the window loads; false (a window without openTables only): the
    // window loads and shows without it, the focus left where it is.
    bool loadingPanel = true;
};
std::function<void(shell::MainWindowHost&)> MakeCatalogueOpener(CatalogueOpener opener);
// The opener under `name` in the feature registry.
void RegisterCatalogueOpener(const char* name, CatalogueOpener opener);

// The opener of `Window` (made with the main window's host) under `name`:
//
//   docview::RegisterCatalogueWindow<FrmArtikel>(shell::names::OpenArticles);
template <class Window> void RegisterCatalogueWindow(const char* name, CatalogueOpener opener = {})
{
    opener.makeWindow = [](shell::MainWindowHost& host) -> std::unique_ptr<CatalogueWindow> {
        return std::make_unique<Window>(&host);
    };
    RegisterCatalogueOpener(name, std::move(opener));
}

} // namespace docview
