/*
 * Builds and runs a catalogue window from a CatalogueWindowConfig: a grid of records from a
 * CatalogueRows source, a document half for the selected record, panes, ribbon and status bar.
 * load() builds these in a fixed order, opens the tables if the frame owns them, then loads the
 * content; any failure sets formLoadFailed. Sorts come from header clicks (toggled per column) or
 * ribbon commands, run through the row source, and the grid is then refreshed from the state's
 * recordList. Commands go through executeCommand, which refuses them while busy or closing. A
 * close during a fill or a yielding command is put off until the work unwinds, and runClosePath
 * clears the lists and closes the tables at most once. MakeCatalogueOpener wraps a window factory
 * into the shell's feature opener.
 */
#include "docview/cataloguewindow.h"

#include "commandbars/iconstore.h"
#include "commandbars/statusbar.h"
#include "common/files.h"
#include "common/messages.h"
#include "common/state.h"
#include "common/yield.h"
#include "docview/cataloguegrid.h"
#include "docview/commandids.h"
#include "docview/documentcolumn.h"
#include "docview/documenthalf.h"
#include "docview/windowbars.h"
#include "shell/features.h"
#include "shell/host.h"
#include "shell/loadingpanel.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace docview {

using namespace common;

namespace {
// One empty store shared by every window without a host, so icons() never returns null.
const commandbars::IconStore& emptyIcons()
{
    static commandbars::IconStore store;
    return store;
}
} // namespace

// The session holds the config's tables only when the frame opens them itself; for any other owner
// it holds an empty set. Display settings are set up only when they have a key.
CatalogueWindow::CatalogueWindow(CatalogueWindowConfig config, shell::MainWindowHost* host)
    : DocumentViewerWindow(host ? host->mainWindow() : nullptr), m_host(host), m_config(std::move(config)),
      m_session(m_config.tablesOpenedBy == TablesOpenedBy::Frame ? m_config.tables : FeatureTableSet{})
{
    if (!m_config.display.key.isEmpty())
        setDisplaySettingsSpec(m_config.display);
}

// m_closed is set only by runClosePath, so a window that was closed never clears the lists a
// second time here.
CatalogueWindow::~CatalogueWindow()
{
    // Unloaded without being closed (a failed load): the lists go, the engine is the opener's.
    if (!m_closed)
        ClearFeatureLists(md());
}

const commandbars::IconStore* CatalogueWindow::icons() const
{
    return m_host ? &m_host->iconStore2() : &emptyIcons();
}

int CatalogueWindow::zoomPercent() const
{
    // Without view panes (none are made unless the config gives a zoom range), the zoom is 100%.
    return m_viewPanes ? m_viewPanes->zoom() : 100;
}

// ---------------------------------------------------------------------------------------------
// Load

bool CatalogueWindow::load()
{
    ModDefinition& s = md();
    m_running = false;
    loadStarting();
    beginLoad();
    // The ribbon's handlers route every command and state update through this window's dispatch.
    commandBars().setExecuteHandler([this](int id) { executeCommand(id); });
    commandBars().setUpdateHandler([this](commandbars::Control& c) { updateCommandState(c); });
    BuildRibbon(commandBars(), m_config);
    // documentFirst decides whether the document half is made before or after the catalogue;
    // either way createDocument runs exactly once.
    DocumentHalf* half = m_config.documentFirst ? createDocument() : nullptr;
    if (m_config.catalogue)
        makeCatalogue();
    if (!m_config.documentFirst)
        half = createDocument();
    Q_ASSERT_X(half, "CatalogueWindow::load", "a window on the frame makes its document half");
    // In a release build the assert is gone, and a missing half still fails the load.
    if (!half)
        return failed();
    AddStatusPanes(*commandBars().statusBar(), m_config);
    if (m_config.zoom)
        addViewPanes();
    placeDocument(half);
    makePanes();

    // A configured key whose settings fail to load fails the whole window.
    if (!m_config.display.key.isEmpty() && !loadDisplaySettings())
        return failed();
    half->applyThemePageColour(s.themeNumber);
    if (m_config.pageUnit)
        s.pageUnit = *m_config.pageUnit;
    if (m_config.progressPanelOffset != 0)
        setProgressPanelOffset(m_config.progressPanelOffset);
    if (!m_config.progressTabCaption.isEmpty())
        progressPanel()->setTabCaption(m_config.progressTabCaption);

    // Only a frame-owned table set is opened here; for the other owners this step is skipped.
    if (m_config.tablesOpenedBy == TablesOpenedBy::Frame) {
        ErrorInfo failure;
        if (!m_session.open(s, &failure)) {
            reportOpenFailure(failure);
            return failed();
        }
        // The catalogue was made before its tables were open.
        if (m_rows)
            m_rows->tablesOpened();
        tablesOpened();
    }
    if (!loadContent())
        return failed();
    finishLoad();
    return true;
}

// Returns false so each failing step can write `return failed();`. The flag it sets later stops
// runClosePath from closing tables.
bool CatalogueWindow::failed()
{
    md().formLoadFailed = true;
    return false;
}

void CatalogueWindow::makeCatalogue()
{
    const CatalogueConfig& c = *m_config.catalogue;
    std::shared_ptr<CatalogueRows> rows = catalogueRows();
    Q_ASSERT_X(rows, "CatalogueWindow::load", "a catalogue has a row source");
    // With no row source the grid gets no columns.
    m_columns = rows ? rows->columns() : QList<CatalogueColumn>{};
    // A text a column fits is measured at the window's font, before the grid fits its headers.
    const QFontMetrics fm(font());
    // The measured widths are written back into the columns, so the grid and the header sort table
    // below are built with them.
    const QList<int> widths =
        ColumnWidths(m_columns, [&fm](const QString& text) { return fm.horizontalAdvance(text); });
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        m_columns[i].width = widths[i];
    // Header clicks get sorts that toggle direction per column; ribbon sort commands come from the
    // same columns.
    m_headerSorts = HeaderToggle(HeaderSorts(m_columns));
    m_sortCommands = SortCommands(m_columns);

    // If the catalogue config gives no bar title, the title of the first Catalogue pane is used.
    QString barTitle = c.barTitle;
    for (const PaneConfig& p : m_config.panes)
        if (p.id == pane::Catalogue && barTitle.isEmpty())
            barTitle = p.title;
    m_catalogue =
        new CatalogueGrid(barTitle, ColumnHeaders(m_columns), ColumnWidths(m_columns), icons(), {}, this);
    // This comes after the grid exists, because setCatalogueRows hands the reader to the model
    // only when there is a grid.
    setCatalogueRows(std::move(rows));
    RecordListModel* model = m_catalogue->model();
    if (m_rowColours)
        model->setRowColour(m_rowColours);
    QList<Qt::Alignment> alignments;
    QList<Qt::Alignment> headerAlignments;
    // Alignments, hidden columns and width fitting all follow the column order, so index i is
    // column i in both the model and the view.
    for (int i = 0; i < m_columns.size(); ++i) {
        const CatalogueColumn& column = m_columns[i];
        alignments << column.alignment;
        headerAlignments << column.headerAlignment;
        m_catalogue->view()->setColumnHidden(i, column.hidden);
        if (!column.widestText.isEmpty())
            m_catalogue->fitColumnTo(i, column.widestText);
    }
    model->setAlignments(alignments);
    model->setHeaderAlignments(headerAlignments);
    m_catalogue->setCounter(c.emptyCounter);
    if (c.bar == CatalogueBar::Top)
        m_catalogue->setBarPlace(CatalogueGrid::BarPlace::Top);
    if (c.navigationNeedsRows)
        m_catalogue->setNavigationNeedsRows(true);
    connect(m_catalogue, &CatalogueGrid::currentRowChanged, this, [this](int row) {
        // The rows are the catalogue's only after the fill: a row selected meanwhile is not shown.
        if (!m_filling)
            showSelectedRecord(row);
    });
    connect(m_catalogue, &CatalogueGrid::headerClicked, this, &CatalogueWindow::toggleColumnSort);
}

// Starts from sideWidth and widens it: at an average character width of 7 px and fitCharacters 30,
// the result is at least 210. For fitColumns it also adds every visible column plus frame and
// scroll bar: a frame of 1, a scroll bar of 16 and columns of 140 and 75 give 233.
int CatalogueWindow::paneWidth(const PaneConfig& p) const
{
    int width = p.sideWidth;
    if (p.fitCharacters > 0 && m_catalogue)
        width = std::max(width, m_catalogue->fontMetrics().averageCharWidth() * p.fitCharacters);
    if (p.fitColumns && p.id == pane::Catalogue && m_catalogue) {
        const QTableView* view = m_catalogue->view();
        // The columns, the grid's frame and room for a vertical scroll bar.
        int columns =
            2 * view->frameWidth() + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
        for (int column = 0; column < view->model()->columnCount(); ++column)
            if (!view->isColumnHidden(column))
                columns += view->columnWidth(column);
        width = std::max(width, columns);
    }
    return width;
}

void CatalogueWindow::makePanes()
{
    if (m_config.panes.empty())
        return;
    QList<PaneSpec> panes;
    for (const PaneConfig& p : m_config.panes) {
        PaneSpec spec;
        spec.id = p.id;
        spec.title = p.title;
        // The Catalogue pane holds the grid itself; every other pane takes what paneContent gives
        // for its id.
        spec.content = p.id == pane::Catalogue && m_catalogue ? m_catalogue : paneContent(p.id);
        spec.sideWidth = paneWidth(p);
        spec.fixed = p.fixed;
        spec.inFront = p.id == m_config.frontPane;
        panes << spec;
    }
    createPanes(panes);
    for (const PaneConfig& p : m_config.panes) {
        if (PaneDock* dock = pane(p.id); dock && !p.captionBar) {
            // No caption bar: no close button and nothing to drag the pane by, and no entry of its
            // own in the window's pane menu; the pane comes and goes with the window's commands.
            dock->setTitleBarWidget(new QWidget(dock));
            dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
        }
        // Toggle and dock commands are registered only for panes marked `commands`, and only the
        // Catalogue and Second panes have command ids.
        if (!p.commands)
            continue;
        if (p.id == pane::Catalogue)
            m_paneCommands.push_back({p.id, cmd::ShowCataloguePane, cmd::DockCatalogueLeft});
        else if (p.id == pane::Second)
            m_paneCommands.push_back({p.id, cmd::ShowSecondPane, cmd::DockSecondPaneLeft});
    }
}

void CatalogueWindow::beginLoad()
{
    if (m_host)
        setWindowIcon(m_host->featureWindowIcon());
    setFeatureCaption(m_config.caption);
    commandBars().setIconStore(icons());
}

// The reader lambda holds its own copy of the shared_ptr, so the source it reads stays alive as
// long as the lambda does, even if m_rows is replaced.
void CatalogueWindow::setCatalogueRows(std::shared_ptr<CatalogueRows> rows)
{
    m_rows = std::move(rows);
    if (!m_catalogue)
        return;
    if (m_rows)
        m_catalogue->model()->setRowReader(
            [rows = m_rows](int row, std::int32_t record) { return rows->texts(row, record); });
    else
        m_catalogue->model()->setRowReader({});
}

void CatalogueWindow::addViewPanes()
{
    ViewPaneOptions options;
    // Called only when m_config.zoom is set, so the dereference has a value.
    options.range = *m_config.zoom;
    options.texts = m_config.viewPaneTexts;
    m_viewPanes = new ViewPanes(commandBars().statusBar(), options, this);
    connect(m_viewPanes, &ViewPanes::zoomChanged, this, [this](int zoom) {
        if (m_document)
            m_document->applyZoom(zoom);
    });
    connect(m_viewPanes, &ViewPanes::viewSwitched, this, [this](int itemId) {
        // Only the centred and full view items change the page view; other item ids are ignored.
        if (itemId == pane::CentredView || itemId == pane::FullView)
            setFullPageView(itemId == pane::FullView);
    });
}

// The zoom callbacks check m_viewPanes when they run, so they work whether or not view panes were
// made.
void CatalogueWindow::placeDocument(DocumentHalf* half)
{
    m_document = half;
    m_documentWidget = half->documentWidget();
    // The document zoomed by itself, or asks for the slider's step: the panes stay in step.
    half->setZoomFollower([this](int zoom) {
        if (m_viewPanes)
            m_viewPanes->follow(zoom);
    });
    half->setZoomStepper([this](bool larger) {
        if (m_viewPanes)
            m_viewPanes->step(larger);
    });
    // Fill stretches the document in the client area's vertical layout. Column positions it by
    // hand, and the event filter re-runs layoutDocument on every resize and show.
    if (m_config.placement == DocumentPlacement::Fill) {
        auto* layout = qobject_cast<QVBoxLayout*>(clientArea()->layout());
        if (!layout) {
            layout = new QVBoxLayout(clientArea());
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
        }
        layout->addWidget(m_documentWidget, 1);
    } else {
        m_documentWidget->setParent(clientArea());
        clientArea()->installEventFilter(this);
    }
}

void CatalogueWindow::finishLoad()
{
    if (m_host)
        progressPanel()->bar()->setPalette(m_host->mainWindow()->palette());
    // The whole screen where no window manager maximises, and the size one restores to.
    if (const QScreen* screen = m_host ? m_host->mainWindow()->screen() : this->screen())
        setGeometry(screen->availableGeometry());
    // The window is maximised on top of the geometry set above.
    setWindowState(windowState() | Qt::WindowMaximized);
    showTimer()->start();
}

// An ErrorInfo that tests false shows nothing. Otherwise the loading panel is hidden before the
// message appears.
void CatalogueWindow::reportOpenFailure(const ErrorInfo& failure)
{
    if (!failure)
        return;
    if (m_host)
        m_host->hideLoadingPanel();
    ReportError(failure, m_host ? m_host->mainWindow() : nullptr);
}

// ---------------------------------------------------------------------------------------------
// Catalogue

void CatalogueWindow::refreshCatalogueGrid()
{
    // The grid reads recordCount rows of recordList and selects the first one, which reports that
    // row through currentRowChanged.
    if (!m_catalogue)
        return;
    ModDefinition& s = md();
    m_catalogue->refresh(&s.recordList, s.recordCount);
}

void CatalogueWindow::showCounter(int row)
{
    // The counter text comes from the row and the current recordCount.
    if (m_catalogue)
        m_catalogue->setCounter(CounterText(row, md().recordCount));
}

void CatalogueWindow::applySort(const QString& expression)
{
    // If the source does not know the order (a RowVector with an unknown key), nothing is
    // refreshed and the grid stays as it was.
    if (m_rows && m_rows->sort(md(), expression, listQuery()))
        refreshCatalogueGrid();
}

void CatalogueWindow::toggleColumnSort(int column)
{
    // next() gives nothing for a column without a header sort, so a click there changes nothing.
    const auto sort = m_headerSorts.next(column);
    if (!sort)
        return;
    applySort(sort->expression);
    // The tag is kept only after the sort ran.
    m_headerSorts.keep(column, *sort);
    // The arrow shows the direction this click sorted in.
    m_catalogue->showSortDirection(column, sort->descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void CatalogueWindow::clearSortArrow()
{
    // Column -1 removes the arrow from every header.
    if (m_catalogue)
        m_catalogue->showSortDirection(-1, Qt::DescendingOrder);
}

void CatalogueWindow::rowsChanged()
{
    // Rows a fill ends with after a close are no one's: the close path's empty lists stand.
    if (closing())
        return;
    // Rows held in memory write recordList and recordCount here; a relation's list source does
    // nothing.
    if (m_rows)
        m_rows->publish(md());
    // Before the window shows, prepareForShow() shows the rows.
    if (!m_shown)
        return;
    if (m_config.catalogue && m_config.catalogue->newRowsClearArrow)
        clearSortArrow();
    refreshCatalogueGrid();
}

void CatalogueWindow::beforeShow()
{
    // m_shown has to be true before prepareForShow, so later rowsChanged calls refresh the grid
    // and fills report to the window's panel.
    m_shown = true;
    prepareForShow();
}

ProgressFn CatalogueWindow::fillProgress() const
{
    // Before the window shows, a fill reports to the host's loading progress. After that it
    // reports to the window's panel while the panel is visible, and otherwise not at all (an empty
    // function).
    if (!m_shown) {
        shell::MainWindowHost* host = m_host;
        return [host](int percent) {
            if (host)
                host->setLoadingProgress(percent);
        };
    }
    if (progressPanel()->isVisible())
        return [panel = QPointer<ProgressPanel>(progressPanel())](int percent) {
            if (panel)
                panel->setPercent(percent);
        };
    return {};
}

// Runs the work synchronously between showing and hiding the panel, resetting the percent to 0
// before and after.
void CatalogueWindow::runWithReloadPanel(const QString& caption, const std::function<void()>& work)
{
    ProgressPanel* panel = progressPanel();
    panel->setCaption(caption);
    panel->setPercent(0);
    panel->show();
    panel->raise();
    work();
    panel->setPercent(0);
    panel->hide();
}

// The previous busy and filling flags are saved and restored by the destructor, so a nested hold
// gives back the outer hold's state instead of clearing it.
CatalogueWindow::FillHold::FillHold(CatalogueWindow& window)
    : m_window(window), m_busy(window.m_busy), m_filling(window.m_filling)
{
    m_window.m_busy = true; // no command runs while the walk holds the tables
    m_window.m_filling = true;
    // A fill that starts after the window was closed (later in the command that was running) stops
    // at its first yield.
    if (m_window.closing())
        common::RequestWorkStop();
}

CatalogueWindow::FillHold::~FillHold()
{
    m_window.m_busy = m_busy;
    m_window.m_filling = m_filling;
}

// If the configuration does not list the pane, the default spec is used. The spec's value mode
// then decides whether the pane keeps the bare value, the whole text, or shows the value as a
// tooltip.
void CatalogueWindow::showInfo(int paneId, const QString& value)
{
    commandbars::StatusBar* sb = commandBars().statusBar();
    commandbars::StatusPane* pane = sb ? sb->pane(paneId) : nullptr;
    if (!pane)
        return;
    StatusPaneSpec spec; // a pane the configuration does not list: no prefix, the value listed
    for (const StatusPaneSpec& p : m_config.statusPanes)
        if (p.id == paneId)
            spec = p;
    const QString text = StatusPaneText(spec, value);
    pane->setText(text);
    switch (spec.value) {
    case PaneValue::Listed:
        pane->setValue(value);
        break;
    case PaneValue::ListedWhole:
        pane->setValue(text);
        break;
    case PaneValue::ToolTip:
        pane->setToolTip(value);
        break;
    }
}

void CatalogueWindow::setFeatureCaption(const QString& caption)
{
    // The title is the product title, " - ", then the caption.
    setWindowTitle(md().productTitle + QStringLiteral(" - ") + caption);
}

// ---------------------------------------------------------------------------------------------
// Commands

void CatalogueWindow::executeCommand(int id)
{
    // A CommandGuard::WhileRunning window also refuses a command while another is running.
    if (!m_document || busy() || closing() || (m_config.guard == CommandGuard::WhileRunning && m_running))
        return;
    // A close from the events the command lets run while it yields waits for the command to end:
    // the tables it works on stay open until then.
    const common::WorkScope work;
    // A command a command runs (CommandGuard::WhileBusy) leaves the outer one running.
    const bool outer = m_running;
    m_running = true;
    commandStarting(id);
    // Dispatch order: the window's own commands, then the document half, then the frame's
    // commands.
    if (!ownCommand(id) && !m_document->executeCommand(id))
        executeFrameCommand(id);
    // Restoring the saved flag, not clearing it, leaves an outer command still marked as running.
    m_running = outer;
    commandFinished(id);
}

void CatalogueWindow::updateCommandState(commandbars::Control& control)
{
    // Pane toggle and dock states are settled by the frame; every other control goes to the
    // window, then the document half.
    if (updateFrameCommandState(control))
        return;
    ownCommandState(control);
    if (m_document)
        m_document->updateCommandState(control);
}

bool CatalogueWindow::executeFrameCommand(int id)
{
    // Ribbon sort commands are checked before the fixed command ids.
    if (const auto sort = SortForCommand(m_sortCommands, id)) {
        applySort(*sort);
        // The order is no longer a column's: no arrow on any header.
        clearSortArrow();
        return true;
    }
    switch (id) {
    case cmd::First:
    case cmd::Next:
    case cmd::Previous:
    case cmd::Last:
        // With no catalogue the navigation commands are still taken as handled.
        if (m_catalogue)
            m_catalogue->navigate(id);
        return true;
    case cmd::SaveDisplaySettings:
        saveDisplaySettings();
        return true;
    case cmd::ResetDisplaySettings:
        resetDisplaySettings();
        return true;
    case cmd::Help:
        OpenHelp();
        return true;
    case cmd::Exit:
    case cmd::HomePage:
        close();
        return true;
    default:
        break;
    }
    for (const PaneCommands& p : m_paneCommands) {
        if (p.toggle != 0 && id == p.toggle) {
            togglePane(p.paneId);
            return true;
        }
        // One dock command per side, from dockLeft to dockLeft + SideBottom. The offset from
        // dockLeft is the side passed to dockPane, so dockLeft + 2 docks on side 2.
        if (p.dockLeft != 0 && id >= p.dockLeft && id <= p.dockLeft + SideBottom) {
            dockPane(p.paneId, id - p.dockLeft);
            return true;
        }
    }
    return false;
}

bool CatalogueWindow::updateFrameCommandState(commandbars::Control& c)
{
    const int id = c.id();
    for (const PaneCommands& p : m_paneCommands) {
        if (p.toggle != 0 && id == p.toggle) {
            c.setChecked(isPaneOpen(p.paneId));
            return true;
        }
        if (p.dockLeft != 0 && id >= p.dockLeft && id <= p.dockLeft + SideBottom) {
            // A dock command is checked when the pane's current side equals that command's offset.
            c.setChecked(paneSide(p.paneId) == id - p.dockLeft);
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Document half and view

void CatalogueWindow::setFullPageView(bool full)
{
    // The flag is kept so collectDisplaySettings can save it and layoutDocument can size the
    // column.
    m_fullPage = full;
    if (m_document)
        m_document->setFullWidth(full);
    layoutDocument();
}

void CatalogueWindow::layoutDocument()
{
    // Only Column placement is sized by hand; a Fill document follows its layout.
    if (m_documentWidget && m_config.placement == DocumentPlacement::Column)
        m_documentWidget->setGeometry(DocumentColumn(clientArea()->size(), m_fullPage));
}

bool CatalogueWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Resize and show events on the client area re-lay out the document, then the event goes on to
    // the base class.
    if (watched == clientArea() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        layoutDocument();
    return DocumentViewerWindow::eventFilter(watched, event);
}

void CatalogueWindow::applyDisplaySettings(const DisplaySettings& s)
{
    // The full page setting is applied through the view panes' switch, the same way a click on the
    // full view would be, and only when the spec has full page settings and there are view panes.
    if (displaySettingsSpec().fullPage && s.fullPage && m_viewPanes)
        m_viewPanes->switchClicked(pane::FullView);
}

void CatalogueWindow::collectDisplaySettings(DisplaySettings& s) const
{
    s.fullPage = m_fullPage;
}

void CatalogueWindow::restoreDisplayDefaults()
{
    // Defaults go back to the centred view through the same switch.
    if (displaySettingsSpec().fullPage && m_viewPanes)
        m_viewPanes->switchClicked(pane::CentredView);
}

// ---------------------------------------------------------------------------------------------
// Close

void CatalogueWindow::closeEvent(QCloseEvent* event)
{
    // Never refused. A close while a fill holds the tables, or from the events a command lets run
    // while it yields: the window goes at once and the work is asked to stop; the close path,
    // which closes the tables the work walks, runs once the work has unwound, and the window is
    // deleted only then. (A command that closes the window itself, 1052, closes it at once.)
    if (!m_closed && !m_closePending && (m_busy || (common::WorkRunning() && common::InYield()))) {
        // Only the first close that meets busy work gets here. A later close finds m_closePending
        // set and skips both branches.
        m_closePending = true;
        // Delete-on-close would delete the window right after this event, while the work still
        // uses it. The attribute is turned off and finishPendingClose deletes it later instead.
        if (testAttribute(Qt::WA_DeleteOnClose)) {
            setAttribute(Qt::WA_DeleteOnClose, false);
            m_deleteWhenClosed = true;
        }
        common::RequestWorkStop();
        // Busy outside any work (setBusy alone): setBusy(false) finishes the close.
        if (common::WorkRunning())
            common::AfterWork([window = QPointer<CatalogueWindow>(this)] {
                if (window)
                    window->finishPendingClose();
            });
    } else if (!m_closePending) {
        // This runs at once when nothing is running; if m_closed is already set, runClosePath
        // returns without doing anything.
        runClosePath();
    }
    DocumentViewerWindow::closeEvent(event);
}

void CatalogueWindow::setBusy(bool busy)
{
    m_busy = busy;
    // If busy ends while a close is pending and no work is running, the close finishes here.
    if (!busy && m_closePending && !m_closed && !common::WorkRunning())
        finishPendingClose();
}

void CatalogueWindow::finishPendingClose()
{
    // Both the AfterWork callback and setBusy can reach this; m_closed makes the second call do
    // nothing.
    if (m_closed)
        return;
    runClosePath();
    if (m_deleteWhenClosed)
        deleteLater();
}

void CatalogueWindow::runClosePath()
{
    if (m_closed)
        return;
    // m_closed is set first, so anything the close steps trigger cannot run the path again.
    m_closed = true;
    beforeClose();
    ModDefinition& s = md();
    ClearFeatureLists(s);
    // The model is detached from the lists that were just cleared.
    if (m_catalogue)
        m_catalogue->model()->setRecords(nullptr, 0);
    // After a failed load the tables are not closed here.
    if (!s.formLoadFailed)
        closeTables();
    if (m_host)
        m_host->featureWindowClosed();
}

void CatalogueWindow::closeTables()
{
    // Each owner closes its own tables: the opener's are closed by name, the frame's through its
    // session, and the window's are not closed here.
    switch (m_config.tablesOpenedBy) {
    case TablesOpenedBy::Opener:
        CloseFeatureTables(md(), m_config.tables);
        break;
    case TablesOpenedBy::Frame:
        m_session.close();
        break;
    case TablesOpenedBy::Window:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Opener

std::function<void(shell::MainWindowHost&)> MakeCatalogueOpener(CatalogueOpener opener)
{
    shell::FeatureWindowSpec spec;
    // Tables to open select the WithTables frame; otherwise loadingPanel chooses between a plain
    // frame and one without a panel.
    spec.frame = opener.openTables     ? shell::OpenerFrame::WithTables
                 : opener.loadingPanel ? shell::OpenerFrame::Plain
                                       : shell::OpenerFrame::WithoutPanel;
    if (opener.openTables) {
        spec.prepareTables = [open = opener.openTables](shell::MainWindowHost& host) {
            ErrorInfo failure;
            // Progress while opening goes to the host's loading panel.
            if (open(
                    md(), [&host](int percent) { host.setLoadingProgress(percent); }, failure))
                return true;
            // The loading panel goes first, so the message stands alone over the home page.
            host.hideLoadingPanel();
            if (failure)
                ReportError(failure, host.mainWindow());
            return false;
        };
        // Closes the opener's tables if loading the window fails after they were opened.
        spec.undoTables = [tables = opener.tables] { CloseFeatureTables(md(), tables); };
    }
    spec.loadWindow = [make = opener.makeWindow](shell::MainWindowHost& host) -> std::unique_ptr<QWidget> {
        // A null window is returned as it is; a window whose load fails is returned with
        // formLoadFailed set.
        std::unique_ptr<CatalogueWindow> window = make(host);
        // A load that fails has set `formLoadFailed` (after its message, if any).
        if (window && !window->load())
            md().formLoadFailed = true;
        return window;
    };
    spec.beforeShow = [](QWidget* window) {
        // Windows that are not CatalogueWindows get no beforeShow call.
        if (auto* w = qobject_cast<CatalogueWindow*>(window))
            w->beforeShow();
    };
    return shell::MakeFeatureOpener(std::move(spec));
}

void RegisterCatalogueOpener(const char* name, CatalogueOpener opener)
{
    // Registers the opener under `name` in the shell's feature registry.
    shell::FeatureRegistry::instance().registerOpener(QLatin1String(name),
                                                      MakeCatalogueOpener(std::move(opener)));
}

} // namespace docview
