#include "docview/cataloguewindow.h"

#include "commandbars/iconstore.h"
#include "commandbars/statusbar.h"
#include "common/files.h"
#include "common/messages.h"
#include "common/state.h"
#include "docview/cataloguegrid.h"
#include "docview/commandids.h"
#include "docview/documentcolumn.h"
#include "docview/documenthalf.h"
#include "shell/features.h"
#include "shell/host.h"
#include "shell/loadingpanel.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace docview {

using namespace common;

namespace {
const commandbars::IconStore& emptyIcons()
{
    static commandbars::IconStore store;
    return store;
}
} // namespace

CatalogueWindow::CatalogueWindow(shell::MainWindowHost* host)
    : DocumentViewerWindow(host ? host->mainWindow() : nullptr), m_host(host)
{}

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
    return m_viewPanes ? m_viewPanes->zoom() : 100;
}

// ---------------------------------------------------------------------------------------------
// Load

void CatalogueWindow::beginLoad(const QString& caption)
{
    if (m_host)
        setWindowIcon(m_host->featureWindowIcon());
    setWindowTitle(md().productTitle + QStringLiteral(" - ") + caption);
    commandBars().setIconStore(icons());
}

CatalogueGrid* CatalogueWindow::createCatalogue(const CatalogueSpec& spec)
{
    m_spec = spec;
    m_catalogue =
        new CatalogueGrid(spec.barTitle.isEmpty() ? spec.title : spec.barTitle, ColumnHeaders(spec.columns),
                          ColumnWidths(spec.columns), icons(), spec.extraBarItems, this);
    setCatalogueRows(spec.rows ? spec.rows : std::make_shared<RecordListRows>(md(), spec.columns));
    RecordListModel* model = m_catalogue->model();
    if (spec.rowColour)
        model->setRowColour(spec.rowColour);
    QList<Qt::Alignment> alignments;
    QList<Qt::Alignment> headerAlignments;
    for (int i = 0; i < spec.columns.size(); ++i) {
        const CatalogueColumn& c = spec.columns[i];
        alignments << c.alignment;
        headerAlignments << c.headerAlignment;
        m_catalogue->view()->setColumnHidden(i, c.hidden);
        if (!c.widestText.isEmpty())
            m_catalogue->fitColumnTo(i, c.widestText);
    }
    model->setAlignments(alignments);
    model->setHeaderAlignments(headerAlignments);
    m_catalogue->setCounter(spec.emptyCounter);
    if (spec.barPlace != CatalogueGrid::BarPlace::Bottom)
        m_catalogue->setBarPlace(spec.barPlace);
    if (spec.navigationNeedsRows)
        m_catalogue->setNavigationNeedsRows(true);
    connect(m_catalogue, &CatalogueGrid::currentRowChanged, this,
            [this](int row) { showSelectedRecord(row); });
    connect(m_catalogue, &CatalogueGrid::headerClicked, this, &CatalogueWindow::toggleColumnSort);
    return m_catalogue;
}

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

ViewPanes* CatalogueWindow::addViewPanes(const ViewPaneOptions& options)
{
    m_viewPanes = new ViewPanes(commandBars().statusBar(), options, this);
    connect(m_viewPanes, &ViewPanes::zoomChanged, this, [this](int zoom) {
        if (m_document)
            m_document->applyZoom(zoom);
    });
    connect(m_viewPanes, &ViewPanes::viewSwitched, this, [this](int itemId) {
        if (itemId == pane::CentredView || itemId == pane::FullView)
            setFullPageView(itemId == pane::FullView);
        viewSwitched(itemId);
    });
    return m_viewPanes;
}

void CatalogueWindow::setDocumentHalf(DocumentHalf* half, DocumentPlacement placement)
{
    m_document = half;
    m_placement = placement;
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
    if (placement == DocumentPlacement::Fill) {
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
    setWindowState(windowState() | Qt::WindowMaximized);
    showTimer()->start();
}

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
    if (!m_catalogue)
        return;
    ModDefinition& s = md();
    m_catalogue->refresh(&s.recordList, s.recordCount);
}

void CatalogueWindow::showCounter(int row)
{
    if (m_catalogue)
        m_catalogue->setCounter(CounterText(row, md().recordCount));
}

void CatalogueWindow::applySort(const QString& expression)
{
    if (m_rows && m_rows->sort(md(), expression, listQuery()))
        refreshCatalogueGrid();
}

void CatalogueWindow::toggleColumnSort(int column)
{
    const auto sort = ToggleHeaderSort(m_spec.headerSorts, column, m_tags.value(column));
    if (!sort)
        return;
    applySort(sort->expression);
    // The tag is kept only after the sort ran.
    m_tags[column] = sort->newTag;
    m_catalogue->showSortDirection(column, sort->descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// ---------------------------------------------------------------------------------------------
// Commands

bool CatalogueWindow::executeFrameCommand(int id)
{
    if (const auto sort = SortForCommand(m_spec.sortCommands, id)) {
        applySort(*sort);
        // The order is no longer a column's: no arrow on any header.
        if (m_catalogue)
            m_catalogue->showSortDirection(-1, Qt::DescendingOrder);
        return true;
    }
    switch (id) {
    case cmd::First:
    case cmd::Next:
    case cmd::Previous:
    case cmd::Last:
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
    m_fullPage = full;
    if (m_document)
        m_document->setFullWidth(full);
    layoutDocument();
}

void CatalogueWindow::layoutDocument()
{
    if (m_documentWidget && m_placement == DocumentPlacement::Column)
        m_documentWidget->setGeometry(DocumentColumn(clientArea()->size(), m_fullPage));
}

bool CatalogueWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == clientArea() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        layoutDocument();
    return DocumentViewerWindow::eventFilter(watched, event);
}

void CatalogueWindow::applyDisplaySettings(const DisplaySettings& s)
{
    if (displaySettingsSpec().fullPage && s.fullPage && m_viewPanes)
        m_viewPanes->switchClicked(pane::FullView);
}

void CatalogueWindow::collectDisplaySettings(DisplaySettings& s) const
{
    s.fullPage = m_fullPage;
}

void CatalogueWindow::restoreDisplayDefaults()
{
    if (displaySettingsSpec().fullPage && m_viewPanes)
        m_viewPanes->switchClicked(pane::CentredView);
}

// ---------------------------------------------------------------------------------------------
// Close

void CatalogueWindow::closeEvent(QCloseEvent* event)
{
    // A long operation holds a table open in its loop: the window waits for it.
    if (m_busy) {
        event->ignore();
        return;
    }
    runClosePath();
    DocumentViewerWindow::closeEvent(event);
}

void CatalogueWindow::runClosePath()
{
    if (m_closed)
        return;
    m_closed = true;
    beforeClose();
    ModDefinition& s = md();
    ClearFeatureLists(s);
    if (m_catalogue)
        m_catalogue->model()->setRecords(nullptr, 0);
    if (!s.formLoadFailed)
        closeTables();
    if (m_host)
        m_host->featureWindowClosed();
}

void CatalogueWindow::closeTables()
{
    CloseFeatureTables(md(), m_tables);
}

// ---------------------------------------------------------------------------------------------
// Opener

std::function<void(shell::MainWindowHost&)> MakeCatalogueOpener(CatalogueOpener opener)
{
    shell::FeatureWindowSpec spec;
    spec.frame = opener.openTables ? shell::OpenerFrame::WithTables : shell::OpenerFrame::Plain;
    if (opener.openTables) {
        spec.prepareTables = [open = opener.openTables](shell::MainWindowHost& host) {
            ErrorInfo failure;
            if (open(
                    md(), [&host](int percent) { host.setLoadingProgress(percent); }, failure))
                return true;
            // The loading panel goes first, so the message stands alone over the home page.
            host.hideLoadingPanel();
            if (failure)
                ReportError(failure, host.mainWindow());
            return false;
        };
        spec.undoTables = [tables = opener.tables] { CloseFeatureTables(md(), tables); };
    }
    spec.loadWindow = [make = opener.makeWindow](shell::MainWindowHost& host) -> std::unique_ptr<QWidget> {
        std::unique_ptr<CatalogueWindow> window = make(host);
        // A load that fails has set `formLoadFailed` (after its message, if any).
        if (window && !window->load())
            md().formLoadFailed = true;
        return window;
    };
    spec.beforeShow = [](QWidget* window) {
        if (auto* w = qobject_cast<CatalogueWindow*>(window))
            w->prepareForShow();
    };
    return shell::MakeFeatureOpener(std::move(spec));
}

} // namespace docview
