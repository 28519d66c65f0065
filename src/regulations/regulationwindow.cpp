/*
 * Builds and runs the regulation window. load creates the ribbon, document pane, catalogue grid
 * and favourites pane, wires their signals to the window's handlers and docks the panes, then
 * reads the display settings and the favourites. A catalogue row change moves the main table to
 * that record, runs the relation and shows the snapshot read through m_fields in the document
 * pane, counter and status bar. Links and favourites open regulations in a single linked window
 * held by a guarded pointer. The close path releases the shared state and, after a good load, the
 * tables; the destructor clears the same state when no close ran.
 */
#include "regulations/regulationwindow.h"

#include "commandbars/iconstore.h"
#include "commandbars/statusbar.h"
#include "common/files.h"
#include "common/messages.h"
#include "common/state.h"
#include "common/tablecalls.h"
#include "docview/cataloguegrid.h"
#include "docview/documentcolumn.h"
#include "regulations/catalogue.h"
#include "regulations/documentpane.h"
#include "regulations/favoritespane.h"
#include "regulations/linkedwindow.h"
#include "regulations/regulationactions.h"
#include "regulations/regulationtables.h"
#include "regulations/statusnotice.h"
#include "shell/host.h"
#include "shell/loadingpanel.h"

#include <QScreen>
#include <QCloseEvent>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>

namespace regulations {

using namespace vestara;

namespace {
// Empty store used when there is no host, so icons() never returns null.
const cmdbars::IconStore& emptyIcons()
{
    static cmdbars::IconStore store;
    return store;
}
} // namespace

FrmPeraturan::FrmPeraturan(shell::MainWindowHost* host)
    : docview::DocumentViewerWindow(host ? host->mainWindow() : nullptr), m_host(host)
{
    setObjectName(QStringLiteral("frmPeraturan"));
    setWindowTitle(QStringLiteral("Peraturan"));
    docview::DisplaySettingsSpec spec;
    spec.key = QStringLiteral("Peraturan");
    spec.font = true;
    spec.fullPage = true;
    spec.skinOnAppend = true;
    spec.successTitle = QStringLiteral("Info");
    setDisplaySettingsSpec(spec);
}

FrmPeraturan::~FrmPeraturan()
{
    // Unloaded without being closed (a failed load): the state goes, the engine is the opener's.
    if (!m_closed) {
        // The QPointer is null once the linked window has been deleted, so it is deleted here only
        // while it still exists.
        if (m_linked)
            delete m_linked.data();
        ModDefinition& s = md();
        s.recordList.clear();
        s.keywordHistory.clear();
        s.highlightWords.clear();
        s.lastSearchCriteria.clear();
        s.recordCount = 0;
    }
}

const cmdbars::IconStore* FrmPeraturan::icons() const
{
    return m_host ? &m_host->iconStore2() : &emptyIcons();
}

QString FrmPeraturan::columnTag(int column) const
{
    // Only 5 columns carry a sort tag; any other index gives an empty string.
    return column >= 0 && column < 5 ? m_tags[column] : QString();
}

bool FrmPeraturan::load()
{
    ModDefinition& s = md();
    if (m_host)
        setWindowIcon(m_host->featureWindowIcon());
    setWindowTitle(s.productTitle + QStringLiteral(" - Dokumentasi Peraturan"));
    commandBars().setIconStore(icons());
    s.secondaryWindowOpen = false;
    s.attachmentWindowOpen = false;
    m_fullPage = false;

    // The bars: ribbon, document bars (with the document side), catalogue bar, favourites bar,
    // status bar; then the keys.
    buildRibbon();
    // The pane is parented to the client area, whose resize and show events this window filters to
    // keep the document column placed.
    m_document = new DocumentPane(DocumentPane::Style::Regulation, icons(), clientArea());
    connect(m_document, &DocumentPane::commandRequested, this, &FrmPeraturan::documentCommand);
    // A click on the status link runs document command 1044.
    connect(m_document, &DocumentPane::statusLinkClicked, this, [this] { documentCommand(1044); });
    connect(m_document, &DocumentPane::linkClicked, this, &FrmPeraturan::linkClicked);
    clientArea()->installEventFilter(this);

    m_catalogue = new docview::CatalogueGrid(QStringLiteral("Katalog Peraturan"), CatalogueHeaders(),
                                             CatalogueColumnWidths(), icons(), {}, this);
    // The row lambda holds the reader by shared pointer, so it lives as long as the model keeps
    // the callback.
    auto reader = std::make_shared<CatalogueReader>(s);
    m_catalogue->model()->setRowReader(
        [reader](int row, std::int32_t record) { return reader->row(row, record); });
    connect(m_catalogue, &docview::CatalogueGrid::currentRowChanged, this, &FrmPeraturan::showSelectedRecord);
    connect(m_catalogue, &docview::CatalogueGrid::headerClicked, this, &FrmPeraturan::toggleColumnSort);

    m_favorites = new FavoritesPane(
        icons(), [this](const QString& key) { return m_host ? m_host->treeImage(key) : QIcon(); }, this);
    connect(m_favorites, &FavoritesPane::nodeClicked, this, &FrmPeraturan::openFavoriteDocument);
    // Ignored while a backup or restore runs. 1050 is passed on as command 1025, 1026 to 1028 as
    // themselves, and any other id is dropped.
    connect(m_favorites, &FavoritesPane::commandRequested, this, [this](int id) {
        if (m_busy)
            return;
        m_document->textView()->setFocus();
        switch (id) {
        case 1050:
            executeCommand(1025);
            break;
        case 1026:
        case 1027:
        case 1028:
            executeCommand(id);
            break;
        default:
            break;
        }
    });
    buildStatusBar();

    // The panes' 290 units were sized for an 8-point font; the catalogue keeps its number, date
    // and type in view at the program's font.
    const int paneWidth = std::max(290, m_catalogue->fontMetrics().averageCharWidth() * 62);
    createPanes({{161, QStringLiteral("Katalog Peraturan"), m_catalogue, paneWidth},
                 {162, QStringLiteral("Dokumen Favorites"), m_favorites, paneWidth}});

    // From here on a failure sets formLoadFailed, which later keeps the close path from closing
    // the tables.
    if (!loadDisplaySettings()) {
        s.formLoadFailed = true;
        return false;
    }

    m_fields = RegulationFields(s.mainTable, s.lookupTable);
    // Without a main table the ID field is null.
    s.regulationIdField = s.mainTable ? d4field(s.mainTable, QStringLiteral("ID")) : nullptr;
    CodeBaseErrorPending(s.codeEngine);

    // A favourites error is reported to the user and ends the load as failed.
    if (const ErrorInfo e = m_favorites->fill(s)) {
        s.formLoadFailed = true;
        ReportError(e, this);
        return false;
    }
    if (m_host)
        progressPanel()->bar()->setPalette(m_host->mainWindow()->palette());
    // The whole screen where no window manager maximises, and the size one restores to.
    if (const QScreen* screen = m_host ? m_host->mainWindow()->screen() : this->screen())
        setGeometry(screen->availableGeometry());
    // Maximised after the geometry is set, so restoring returns to the available screen area.
    setWindowState(windowState() | Qt::WindowMaximized);
    showTimer()->start();
    return true;
}

void FrmPeraturan::prepareForShow()
{
    ModDefinition& s = md();
    // The highlight list starts with one empty word, not with none.
    s.highlightWords = QStringList{QString()};
    s.keywordHistory.clear();
    s.searchResultActive = false;
    s.resultListed = false;
    refreshCatalogueGrid();
}

void FrmPeraturan::refreshCatalogueGrid()
{
    ModDefinition& s = md();
    m_catalogue->refresh(&s.recordList, s.recordCount);
}

void FrmPeraturan::showSelectedRecord(int row)
{
    ModDefinition& s = md();
    if (m_linked)
        m_linked->close();
    const std::int32_t record = m_catalogue->model()->recordAt(row);
    // A record of 0 or less clears the document and the shown ID. With row -1 the counter is
    // empty; row 0 of 12 shows "1 dari 12".
    if (record <= 0) {
        // An empty family or result: an empty document, no stale row.
        m_document->clearDocument();
        s.shownRegulationId = 0;
        m_catalogue->setCounter(row < 0 ? QString()
                                        : QStringLiteral("%1 dari %2").arg(row + 1).arg(s.recordCount));
        if (cmdbars::StatusBar* bar = commandBars().statusBar()) {
            bar->setPaneText(1502, QString());
            bar->setPaneText(1503, QString());
            bar->setPaneText(1501, QStringLiteral("Status : -"));
        }
        return;
    }
    // Related records are fetched only when the move succeeds; the snapshot is read either way.
    if (GoToRecord(s.mainTable, record) == 0)
        relate4doAll(s.mainRelation);
    CodeBaseErrorPending(s.codeEngine);
    showCurrentRegulation(m_fields.read());
    m_catalogue->view()->setFocus();
    m_document->highlightWords(s.highlightWords);
    // The window's zoom is applied again to the newly shown body.
    if (m_zoom != 100)
        m_document->applyZoom(m_zoom);
}

void FrmPeraturan::showCurrentRegulation(const RegulationSnapshot& r)
{
    ModDefinition& s = md();
    m_document->showRegulation(r);
    // shownRegulationId changes only for a found regulation; otherwise it keeps the previous ID.
    if (r.found)
        s.shownRegulationId = r.id;
    const int row = m_catalogue->currentRow();
    m_catalogue->setCounter(row < 0 ? QString()
                                    : QStringLiteral("%1 dari %2").arg(row + 1).arg(s.recordCount));
    if (cmdbars::StatusBar* bar = commandBars().statusBar()) {
        // Both the pane's text and its value are set to the same string.
        auto set = [bar](int id, const QString& text) {
            if (cmdbars::StatusPane* p = bar->pane(id)) {
                p->setText(text);
                p->setValue(text);
            }
        };
        set(1502, r.typeName);
        set(1503, r.number);
        set(1501, QStringLiteral("Status : ") + StatusText(r.statusCode));
    }
}

void FrmPeraturan::linkClicked(int index)
{
    const QList<DocumentLink>& links = m_document->links();
    // An index outside the pane's link list is ignored.
    if (index < 0 || index >= links.size())
        return;
    const auto target = LinkTarget(links[index]);
    // A link without a resolvable target is reported as missing under its stored target ID.
    if (!target) {
        ShowRegulationMissing(this, links[index].targetId);
        return;
    }
    openLinked(*target);
}

void FrmPeraturan::openLinked(std::int32_t id)
{
    ModDefinition& s = md();
    // Set before the window opens, and put back to 0 when the regulation cannot be found.
    s.linkedRegulationId = id;
    // An open linked window is reused and raised instead of a second one being opened.
    if (m_linked) {
        m_linked->openLink(id);
        m_linked->raise();
        return;
    }
    if (!GoToRegulation(s, id)) {
        ShowRegulationMissing(this, QString::number(id));
        s.linkedRegulationId = 0;
        return;
    }
    auto* window = new FrmDisplayLink(icons(), this);
    // A failed linked load deletes that window and clears formLoadFailed, so the failure does not
    // keep this window's close path from closing the tables.
    if (!window->load()) {
        delete window;
        s.formLoadFailed = false;
        return;
    }
    m_linked = window;
    // Clears the pointer as soon as the window closes, before any deletion would null the
    // QPointer.
    connect(window, &FrmDisplayLink::closing, this, [this] { m_linked = nullptr; });
    connect(window, &FrmDisplayLink::favoritesChanged, this, &FrmPeraturan::rebuildFavorites);
    if (m_host)
        m_host->themeChildFrame(window);
    window->show();
    window->openLink(id);
}

void FrmPeraturan::openFavoriteDocument(std::int32_t id)
{
    ModDefinition& s = md();
    // The linked window closes even for id 0, the click on a folder or the root.
    if (m_linked)
        m_linked->close();
    if (id == 0)
        return;
    const RegulationSnapshot r = ReadRegulation(s, m_fields, id);
    if (!r.found) {
        ShowRegulationMissing(this, QString::number(id));
        return;
    }
    showCurrentRegulation(r);
    if (m_zoom != 100)
        m_document->applyZoom(m_zoom);
}

void FrmPeraturan::rebuildFavorites()
{
    if (const ErrorInfo e = m_favorites->rebuild(md()))
        ReportError(e, this);
}

void FrmPeraturan::applySort(const QString& expression)
{
    ApplySort(md(), expression);
    refreshCatalogueGrid();
}

void FrmPeraturan::toggleColumnSort(int column)
{
    if (column < 0 || column >= 5)
        return;
    const auto sort = ToggleColumnSort(column, m_tags[column]);
    // When ToggleColumnSort gives nothing, both the sort and the tag stay as they are; otherwise
    // the tag changes only after the sort is applied.
    if (!sort)
        return;
    applySort(sort->expression);
    m_tags[column] = sort->newTag;
}

void FrmPeraturan::setFullPageView(bool full)
{
    m_fullPage = full;
    layoutDocumentColumn();
}

void FrmPeraturan::layoutDocumentColumn()
{
    if (!m_document)
        return;
    m_document->setGeometry(docview::DocumentColumn(clientArea()->size(), m_fullPage));
}

bool FrmPeraturan::eventFilter(QObject* watched, QEvent* event)
{
    // Resize and show of the client area re-place the column, and the event still goes on to the
    // base filter.
    if (watched == clientArea() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        layoutDocumentColumn();
    return docview::DocumentViewerWindow::eventFilter(watched, event);
}

void FrmPeraturan::applyDisplaySettings(const docview::DisplaySettings& s)
{
    // An empty font name falls back to verdana, and a size of 0 or less falls back to 8.25.
    QFont font(s.fontName.isEmpty() ? QStringLiteral("verdana") : s.fontName);
    font.setPointSizeF(s.fontSize > 0 ? s.fontSize : 8.25);
    font.setBold(s.fontBold);
    font.setItalic(s.fontItalic);
    m_document->setViewFont(font);
    m_fullPage = s.fullPage;
    if (cmdbars::StatusBar* bar = commandBars().statusBar())
        if (cmdbars::StatusPane* p = bar->pane(1507))
            p->setSelected(s.fullPage ? 1506 : 1505);
    layoutDocumentColumn();
}

void FrmPeraturan::collectDisplaySettings(docview::DisplaySettings& s) const
{
    // Without a font of its own the view reports verdana 8.25, the same fallback
    // applyDisplaySettings uses.
    const QFont font = m_document->viewFont().value_or([] {
        QFont f(QStringLiteral("verdana"));
        f.setPointSizeF(8.25);
        return f;
    }());
    s.fontName = font.family();
    s.fontSize = docview::RoundFontSize(font.pointSizeF());
    s.fontBold = font.bold();
    s.fontItalic = font.italic();
    s.fullPage = m_fullPage;
}

void FrmPeraturan::restoreDisplayDefaults()
{
    m_document->setViewFont(std::nullopt);
    if (cmdbars::StatusBar* bar = commandBars().statusBar())
        if (cmdbars::StatusPane* p = bar->pane(1507))
            p->setSelected(1505);
    setFullPageView(false);
}

void FrmPeraturan::closeEvent(QCloseEvent* event)
{
    // A backup or restore has FAVORITE open in its loop: the window waits for it.
    if (m_busy) {
        event->ignore();
        return;
    }
    runClosePath();
    docview::DocumentViewerWindow::closeEvent(event);
}

void FrmPeraturan::runClosePath()
{
    // Guarded, so a second call does nothing.
    if (m_closed)
        return;
    m_closed = true;
    ModDefinition& s = md();
    // The linked window reads the tables: it goes first, while they are open.
    if (m_linked)
        m_linked->close();
    s.recordList.clear();
    s.keywordHistory.clear();
    s.highlightWords.clear();
    s.lastSearchCriteria.clear();
    s.recordCount = 0;
    // The model is told there are no records, so it no longer reads the cleared list.
    if (m_catalogue)
        m_catalogue->model()->setRecords(nullptr, 0);
    // After a failed load the tables are left to the opener, which closes them on its own failure
    // path.
    if (!s.formLoadFailed)
        CloseRegulationTables(s);
    // The host is told only after the tables are released.
    if (m_host)
        m_host->featureWindowClosed();
}

} // namespace regulations
