/*
 * Implements the document window frame. Panes are tracked in `m_panes`, one PaneState per dock,
 * whose `open` and `side` flags follow user closes, dock moves and the pane commands. Display
 * settings are read through ReadDisplaySettings and written through WriteDisplaySettings, with the
 * frame restoring the pane layout and ribbon and the virtual hooks handling the rest. A
 * ProgressPanel floats above the central widget and is re-centred on every resize.
 */
#include "docview/documentviewerwindow.h"

#include "commandbars/ribbon.h"
#include "commandbars/theme.h"
#include "common/messages.h"
#include "common/twips.h"
#include "shell/loadingpanel.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace docview {

using namespace common;

namespace {

// The central area: the theme's page colour around the document column.
class ClientHost : public QWidget
{
public:
    ClientHost(DocumentViewerWindow* window, QWidget* parent) : QWidget(parent), m_window(window) {}

protected:
    // Fills the whole host with the page colour, so any area the client leaves uncovered shows the
    // theme's colour.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_window->pageColour());
    }

private:
    DocumentViewerWindow* m_window;
};

} // namespace

PaneDock::PaneDock(int id, const QString& title, QWidget* parent) : QDockWidget(title, parent), m_id(id)
{
    // QMainWindow::saveState() and restoreState() tell docks apart by object name, so each pane id
    // gives a distinct name such as "pane3".
    setObjectName(QStringLiteral("pane%1").arg(id));
    // Panes dock on any side and close; they never float.
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    setAllowedAreas(Qt::AllDockWidgetAreas);
}

void PaneDock::closeEvent(QCloseEvent* event)
{
    QDockWidget::closeEvent(event);
    // Emits only when the close was accepted, so hiding a dock by other means never clears its
    // open flag.
    if (event->isAccepted())
        emit closedByUser(m_id);
}

ProgressPanel::ProgressPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("TabControl1"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    // The panel's size and its children's places are given in twips and converted to pixels, so it
    // keeps its designed proportions.
    setFixedSize(TwipsToPixels(4335), TwipsToPixels(1815));
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_bar = new shell::PercentBar(this);
    m_bar->setObjectName(QStringLiteral("Flood"));
    m_label->setGeometry(TwipsToPixels(150), TwipsToPixels(900), width() - TwipsToPixels(300),
                         TwipsToPixels(300));
    m_bar->setGeometry(TwipsToPixels(120), TwipsToPixels(1320), TwipsToPixels(4095), TwipsToPixels(250));
    hide();
}

void ProgressPanel::setCaption(const QString& caption)
{
    m_label->setText(caption);
}

QString ProgressPanel::caption() const
{
    return m_label->text();
}

void ProgressPanel::setTabCaption(const QString& caption)
{
    // The tab label is made on the first call only; later calls just change its text.
    if (!m_tab) {
        m_tab = new QLabel(this);
        m_tab->setObjectName(QStringLiteral("TabCaption"));
        QFont bold = m_tab->font();
        bold.setBold(true);
        m_tab->setFont(bold);
        m_tab->setGeometry(TwipsToPixels(120), TwipsToPixels(90), width() - TwipsToPixels(240),
                           TwipsToPixels(300));
    }
    m_tab->setText(caption);
    // An empty caption hides the tab label without deleting it.
    m_tab->setVisible(!caption.isEmpty());
}

QString ProgressPanel::tabCaption() const
{
    return m_tab ? m_tab->text() : QString();
}

void ProgressPanel::setPercent(int percent)
{
    m_bar->setPercent(percent);
}

int ProgressPanel::percent() const
{
    return m_bar->percent();
}

DocumentViewerWindow::DocumentViewerWindow(QWidget* owner) : QMainWindow(owner)
{
    setWindowFlag(Qt::Window, true);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
    m_bars = new commandbars::CommandBars(this);
    // The host paints the page colour, and the client sits inside it in a margin-free layout.
    m_host = new ClientHost(this, this);
    auto* layout = new QVBoxLayout(m_host);
    layout->setContentsMargins(0, 0, 0, 0);
    m_client = new QWidget(m_host);
    m_client->setObjectName(QStringLiteral("picClient"));
    layout->addWidget(m_client);
    m_client->hide();
    setCentralWidget(m_host);
    m_showTimer = new QTimer(this);
    m_showTimer->setObjectName(QStringLiteral("TimerTampil"));
    m_showTimer->setInterval(100);
    m_showTimer->setSingleShot(true);
    connect(m_showTimer, &QTimer::timeout, m_client, &QWidget::show);
    m_progress = new ProgressPanel(this);
    // A theme change repaints the host so that the new page colour shows.
    connect(&commandbars::ThemeManager::instance(), &commandbars::ThemeManager::themeChanged, m_host,
            qOverload<>(&QWidget::update));
}

DocumentViewerWindow::~DocumentViewerWindow() = default;

QColor DocumentViewerWindow::pageColour() const
{
    const auto& themes = commandbars::ThemeManager::instance();
    // A theme with no page colour falls back to this fixed light blue.
    return themes.pageColor(themes.current()).value_or(QColor(186, 206, 230));
}

void DocumentViewerWindow::createPanes(const QList<PaneSpec>& panes)
{
    PaneDock* first = nullptr;
    for (const PaneSpec& spec : panes) {
        PaneState state;
        state.spec = spec;
        state.dock = new PaneDock(spec.id, spec.title, this);
        state.dock->setWidget(spec.content);
        // A fixed pane loses every dock feature: it cannot be closed, moved or floated.
        if (spec.fixed)
            state.dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
        // A user close clears the open flag of every entry with that id.
        connect(state.dock, &PaneDock::closedByUser, this, [this](int id) {
            for (PaneState& s : m_panes)
                if (s.spec.id == id)
                    s.open = false;
        });
        PaneDock* dock = state.dock;
        // Every dock move updates the recorded side, so the check marks follow drags as well as
        // the pane commands.
        connect(dock, &QDockWidget::dockLocationChanged, this,
                [this, dock](Qt::DockWidgetArea area) { trackDocked(dock, area); });
        addDockWidget(Qt::LeftDockWidgetArea, state.dock);
        // Every pane after the first is tabbed onto the first, so all of them share the left dock
        // as tabs.
        if (first)
            tabifyDockWidget(first, state.dock);
        else
            first = state.dock;
        m_panes.append(state);
    }
    if (first) {
        // Raises the pane marked `inFront`, or the first pane when none is marked; only the first
        // pane is sized, because the panes all share one tab area.
        frontPane(first)->raise();
        sizePane(first, SideLeft);
    }
}

PaneDock* DocumentViewerWindow::frontPane(PaneDock* first) const
{
    // When several panes are marked, the first marked one wins.
    for (const PaneState& s : m_panes)
        if (s.spec.inFront)
            return s.dock;
    return first;
}

PaneDock* DocumentViewerWindow::pane(int id) const
{
    for (const PaneState& s : m_panes)
        if (s.spec.id == id)
            return s.dock;
    return nullptr;
}

bool DocumentViewerWindow::isPaneOpen(int id) const
{
    for (const PaneState& s : m_panes)
        if (s.spec.id == id)
            return s.open;
    return false;
}

int DocumentViewerWindow::paneSide(int id) const
{
    for (const PaneState& s : m_panes)
        if (s.spec.id == id)
            return s.side;
    // An unknown id reports the left side.
    return SideLeft;
}

void DocumentViewerWindow::togglePane(int id)
{
    for (PaneState& s : m_panes) {
        if (s.spec.id != id)
            continue;
        if (s.open) {
            s.dock->hide();
        } else {
            s.dock->show();
            s.dock->raise();
        }
        // The flag is flipped after acting on it. The loop does not stop at the first match, so
        // each entry with a repeated id is toggled.
        s.open = !s.open;
    }
}

void DocumentViewerWindow::dockPane(int id, int side)
{
    for (PaneState& s : m_panes) {
        if (s.spec.id != id)
            continue;
        // The pane keeps the visibility its open flag had before the move, so docking a closed
        // pane does not open it.
        const bool wasOpen = s.open;
        addDockWidget(areaOf(side), s.dock);
        s.dock->setVisible(wasOpen);
        sizePane(s.dock, side);
        s.side = side;
    }
}

void DocumentViewerWindow::resetPanes()
{
    PaneDock* first = nullptr;
    for (PaneState& s : m_panes) {
        // Each dock is removed before being added again, so any earlier placement or tabbing is
        // dropped before it is tabbed onto the first pane.
        removeDockWidget(s.dock);
        addDockWidget(Qt::LeftDockWidgetArea, s.dock);
        s.dock->show();
        if (first)
            tabifyDockWidget(first, s.dock);
        else
            first = s.dock;
        s.open = true;
        s.side = SideLeft;
    }
    if (first) {
        frontPane(first)->raise();
        sizePane(first, SideLeft);
    }
}

void DocumentViewerWindow::readPaneStates()
{
    for (PaneState& s : m_panes) {
        // Only a closed pane is hidden explicitly; one behind another tab is not.
        s.open = !s.dock->isHidden();
        s.side = sideOf(dockWidgetArea(s.dock));
    }
}

QByteArray DocumentViewerWindow::paneLayout() const
{
    // Base64 keeps the binary state as text, so it can be stored in the settings record.
    return saveState().toBase64();
}

bool DocumentViewerWindow::restorePaneLayout(const QByteArray& layout)
{
    // AbortOnBase64DecodingErrors yields an empty array on bad input, so bad text fails the same
    // way as an empty state.
    const QByteArray state =
        QByteArray::fromBase64(layout.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    // Empty text, undecodable text or a state QMainWindow rejects all fall back to the default
    // panes and return false.
    if (layout.trimmed().isEmpty() || state.isEmpty() || !restoreState(state)) {
        resetPanes();
        return false;
    }
    return true;
}

bool DocumentViewerWindow::loadDisplaySettings()
{
    const DisplaySettingsRead read = ReadDisplaySettings(md().codeEngine, md().settingsFolder, m_spec);
    // A settings table that cannot be opened is reported and fails the load. A missing record only
    // skips the apply step.
    if (!read.opened) {
        ReportError(read.failure, this);
        return false;
    }
    if (read.record) {
        const DisplaySettings& s = *read.record;
        // The result is ignored because restorePaneLayout() has already reset the panes on
        // failure.
        restorePaneLayout(s.dockingPane);
        applyDisplaySettings(s);
        if (m_bars->hasRibbon()) {
            m_bars->ribbon()->setMinimized(s.minimizeRibbon);
            m_bars->ribbon()->setQuickAccessBelow(s.belowRibbon);
        }
    }
    // Reads the flags back from the docks in every case, because the restored layout may have
    // closed or moved panes.
    readPaneStates();
    return true;
}

void DocumentViewerWindow::saveDisplaySettings()
{
    // No is the default answer, so pressing Enter on the question saves nothing.
    if (ShowMessage(QStringLiteral("Simpan Pengaturan Tampilan ?"), QStringLiteral("Konfirmasi"),
                    MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::No,
                    this) != MessageAnswer::Yes)
        return;
    DisplaySettings s;
    s.dockingPane = paneLayout();
    collectDisplaySettings(s);
    if (m_bars->hasRibbon()) {
        s.minimizeRibbon = m_bars->ribbon()->isMinimized();
        s.belowRibbon = m_bars->ribbon()->quickAccessBelow();
    }
    const SaveResult r = WriteDisplaySettings(md().codeEngine, md().settingsFolder, m_spec, s);
    switch (r.outcome) {
    // An unopenable table stays silent unless the spec asks for it to be reported; it then gets
    // the same message as a failed append.
    case SaveOutcome::Unopenable:
        if (!m_spec.reportUnopenable)
            return;
        [[fallthrough]];
    case SaveOutcome::AppendFailed:
        ShowFailure(QStringLiteral("Proses menyimpan Pengaturan gagal"),
                    QStringLiteral("Error menyimpan Pengaturan"), MessageIcon::Warning, this);
        return;
    case SaveOutcome::Failed:
        ReportError(r.error, this);
        return;
    case SaveOutcome::Saved:
        ShowMessage(QStringLiteral("Pengaturan Tampilan berhasil disimpan"), m_spec.successTitle,
                    MessageIcon::Information, MessageButtons::Ok, this);
        return;
    }
}

void DocumentViewerWindow::resetDisplaySettings()
{
    if (ShowMessage(QStringLiteral("Reset Pengaturan Tampilan (default) ?"), QStringLiteral("Konfirmasi"),
                    MessageIcon::Question, MessageButtons::YesNo, MessageAnswer::No,
                    this) != MessageAnswer::Yes)
        return;
    // When the record cannot be deleted, the panes, the window's own settings and the ribbon are
    // all left as they are.
    if (!DeleteDisplaySettings(md().codeEngine, md().settingsFolder, m_spec))
        return;
    resetPanes();
    restoreDisplayDefaults();
    if (m_bars->hasRibbon()) {
        m_bars->ribbon()->setMinimized(false);
        m_bars->ribbon()->setQuickAccessBelow(false);
    }
}

void DocumentViewerWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    placeProgressPanel();
}

void DocumentViewerWindow::setProgressPanelOffset(int twipsOffset)
{
    m_progressOffset = TwipsToPixels(twipsOffset);
    placeProgressPanel();
}

void DocumentViewerWindow::placeProgressPanel()
{
    // Centres the panel, then moves it up and left by the offset. For a window 800 wide, a panel
    // 300 wide and an offset of 20, x is 250 − 20 = 230.
    m_progress->move((width() - m_progress->width()) / 2 - m_progressOffset,
                     (height() - m_progress->height()) / 2 - m_progressOffset);
    // Raised so that the panel stays above the central widget and the docks.
    m_progress->raise();
}

void DocumentViewerWindow::trackDocked(PaneDock* dock, Qt::DockWidgetArea area)
{
    // Qt reports NoDockWidgetArea when a dock leaves every area; ignoring it keeps the last
    // recorded side.
    if (area == Qt::NoDockWidgetArea)
        return;
    for (PaneState& s : m_panes)
        if (s.dock == dock)
            s.side = sideOf(area);
}

int DocumentViewerWindow::sideOf(Qt::DockWidgetArea area)
{
    switch (area) {
    case Qt::RightDockWidgetArea:
        return SideRight;
    case Qt::TopDockWidgetArea:
        return SideTop;
    case Qt::BottomDockWidgetArea:
        return SideBottom;
    // Left and any other area, NoDockWidgetArea included, map to the left side.
    default:
        return SideLeft;
    }
}

Qt::DockWidgetArea DocumentViewerWindow::areaOf(int side)
{
    switch (side) {
    case SideRight:
        return Qt::RightDockWidgetArea;
    case SideTop:
        return Qt::TopDockWidgetArea;
    case SideBottom:
        return Qt::BottomDockWidgetArea;
    default:
        return Qt::LeftDockWidgetArea;
    }
}

void DocumentViewerWindow::sizePane(PaneDock* dock, int side)
{
    // A dock that is not in `m_panes` gets 290.
    int width = 290;
    for (const PaneState& s : m_panes)
        if (s.dock == dock)
            width = s.spec.sideWidth;
    // Side docks get the pane's own width. Top and bottom docks get a height of 210, whatever
    // their width.
    if (side == SideLeft || side == SideRight)
        resizeDocks({dock}, {width}, Qt::Horizontal);
    else
        resizeDocks({dock}, {210}, Qt::Vertical);
}

} // namespace docview
