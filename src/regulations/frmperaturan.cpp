/*
 * Builds the regulation window's own part of the catalogue frame. The frame's load hooks make the
 * document pane, the favourites pane and the regulation fields, and prepareForShow then clears the
 * search state and refills the catalogue. A selected catalogue row reaches showSelectedRecord,
 * which moves the main table, reads the fields and passes the snapshot to the document pane and
 * the status panes. In-text links and link lists end in openLinked, which reuses or creates the
 * linked-document window; m_linked is a QPointer that the window's closing signal also clears.
 * Shared state lives in md().
 */
#include "regulations/frmperaturan.h"

#include "common/messages.h"
#include "common/state.h"
#include "common/tablecalls.h"
#include "docview/cataloguegrid.h"
#include "regulations/catalogue.h"
#include "regulations/commandids.h"
#include "regulations/documentpane.h"
#include "regulations/family.h"
#include "regulations/favoritespane.h"
#include "regulations/regulationactions.h"
#include "regulations/regulationtables.h"
#include "regulations/statusnotice.h"
#include "regulations/textsearch.h"
#include "regulations/windowplacement.h"
#include "shell/focusreturn.h"
#include "shell/host.h"

#include <QDockWidget>
#include <QScreen>
#include <QTableView>

namespace regulations {

using namespace common;
namespace pane = docview::pane;

// The status bar's family pane starts with the family name that md() holds when the window is
// built.
FrmPeraturan::FrmPeraturan(shell::MainWindowHost* host)
    : docview::CatalogueWindow(RegulationWindowConfig(FamilyName(md().documentFamily)), host)
{
    setObjectName(QStringLiteral("frmPeraturan"));
    setWindowTitle(QStringLiteral("Peraturan"));
}

FrmPeraturan::~FrmPeraturan()
{
    // Unloaded without being closed (a failed load): the linked window goes with it.
    if (m_linked)
        delete m_linked.data();
}

QFont FrmPeraturan::designFont()
{
    QFont f(QStringLiteral("verdana"));
    f.setPointSizeF(8.25);
    return f;
}

// The catalogue lists only md()'s current document family, which is read each time the frame asks.
QString FrmPeraturan::listQuery() const
{
    return FamilyFilter(md().documentFamily);
}

// ownCommand reads secondaryWindowOpen to send print, export and the favourites commands to the
// linked window; clearing it here keeps a stale flag from doing that.
void FrmPeraturan::loadStarting()
{
    ModDefinition& s = md();
    s.secondaryWindowOpen = false;
    s.attachmentWindowOpen = false;
}

std::shared_ptr<docview::CatalogueRows> FrmPeraturan::catalogueRows() const
{
    return std::make_shared<docview::RecordListRows>(md(), CatalogueColumns());
}

docview::DocumentHalf* FrmPeraturan::createDocument()
{
    m_document = new DocumentPane(DocumentPane::Style::Regulation, icons(), clientArea());
    // The document column keeps a readable width in a narrow window: the panes beside it give
    // way (their bars fold what does not fit) rather than leave it no room at all.
    clientArea()->setMinimumWidth(kDocumentColumnMinWidth);
    connect(m_document, &DocumentPane::commandRequested, this, &FrmPeraturan::documentCommand);
    // The status notice's link opens the same status list as the StatusList command.
    connect(m_document, &DocumentPane::statusLinkClicked, this, [this] { documentCommand(cmd::StatusList); });
    connect(m_document, &DocumentPane::linkClicked, this, &FrmPeraturan::linkClicked);
    return m_document;
}

QWidget* FrmPeraturan::paneContent(int paneId)
{
    // Only the second pane, the favourites, gets content here. Without a host, the tree pictures
    // are empty icons.
    if (paneId != pane::Second)
        return nullptr;
    m_favorites = new FavoritesPane(
        icons(), [this](const QString& key) { return host() ? host()->treeImage(key) : QIcon(); }, this);
    connect(m_favorites, &FavoritesPane::nodeClicked, this, &FrmPeraturan::openFavoriteDocument);
    connect(m_favorites, &FavoritesPane::commandRequested, this, [this](int id) {
        // These commands are ignored while busy. The focus goes to the text first, as in
        // commandStarting, and only the four favourites ids are acted on.
        if (busy())
            return;
        m_document->textView()->setFocus();
        switch (id) {
        case cmd::AddFavoriteFromDocument:
            executeCommand(cmd::AddFavorite);
            break;
        case cmd::ManageFavorites:
        case cmd::BackupFavorites:
        case cmd::RestoreFavorites:
            executeCommand(id);
            break;
        default:
            break;
        }
    });
    return m_favorites;
}

bool FrmPeraturan::loadContent()
{
    ModDefinition& s = md();
    m_fields = RegulationFields(s.mainTable, s.lookupTable);
    // regulationIdField stays null when no main table is open.
    s.regulationIdField = s.mainTable ? d4field(s.mainTable, QStringLiteral("ID")) : nullptr;
    CodeBaseErrorPending(s.codeEngine);

    // A favourites tree that cannot be filled fails the whole load, and formLoadFailed is set for
    // the caller.
    if (const ErrorInfo e = m_favorites->fill(s)) {
        s.formLoadFailed = true;
        ReportError(e, this);
        return false;
    }
    return true;
}

void FrmPeraturan::prepareForShow()
{
    ModDefinition& s = md();
    // SaveSearch and NextSearch check searchResultActive, so after this reset they act as if no
    // search had run.
    s.highlightWords = QStringList{QString()};
    s.keywordHistory.clear();
    s.searchResultActive = false;
    s.resultListed = false;
    refreshCatalogueGrid();
}

void FrmPeraturan::showSelectedRecord(int row)
{
    ModDefinition& s = md();
    // A linked window opened from the previous regulation is closed before another regulation
    // shows.
    if (m_linked)
        m_linked->close();
    const std::int32_t record = catalogue()->model()->recordAt(row);
    if (record <= 0) {
        // An empty family or result: an empty document, no stale row.
        m_document->clearDocument();
        s.shownRegulationId = 0;
        showCounter(row);
        showInfo(pane::Caption, QString());
        showInfo(pane::Detail, QString());
        showInfo(pane::Status, QStringLiteral("-"));
        return;
    }
    // The relations are followed only when GoToRecord returns 0; the fields are read afterwards in
    // either case.
    if (GoToRecord(s.mainTable, record) == 0)
        relate4doAll(s.mainRelation);
    CodeBaseErrorPending(s.codeEngine);
    showCurrentRegulation(m_fields.read());
    catalogue()->view()->setFocus();
    m_document->highlightWords(s.highlightWords);
    if (zoomPercent() != 100)
        m_document->applyZoom(zoomPercent());
}

void FrmPeraturan::showCurrentRegulation(const RegulationSnapshot& r)
{
    ModDefinition& s = md();
    m_document->showRegulation(r);
    // A snapshot that was not found leaves shownRegulationId at its previous value, and
    // AddFavorite and the link lists then use that value.
    if (r.found)
        s.shownRegulationId = r.id;
    showCounter(catalogue()->currentRow());
    showInfo(pane::Caption, r.typeName);
    showInfo(pane::Detail, r.number);
    showInfo(pane::Status, StatusText(r.statusCode));
}

void FrmPeraturan::linkClicked(int index)
{
    const QList<DocumentLink>& links = m_document->links();
    // Indexes outside the pane's current link list are ignored. A link with no target reports its
    // stored target id.
    if (index < 0 || index >= links.size())
        return;
    const auto target = LinkTarget(links[index]);
    if (!target) {
        ShowRegulationMissing(this, links[index].targetId);
        return;
    }
    openLinked(*target);
}

void FrmPeraturan::openLinked(std::int32_t id)
{
    ModDefinition& s = md();
    // When GoToRegulation fails, the ID is reset to 0. An existing linked window is reused without
    // that check.
    s.linkedRegulationId = id;
    if (m_linked) {
        m_linked->openLink(id);
        shell::ShowInFront(m_linked);
        return;
    }
    if (!GoToRegulation(s, id)) {
        ShowRegulationMissing(this, QString::number(id));
        s.linkedRegulationId = 0;
        return;
    }
    auto* window = new FrmDisplayLink(icons(), this);
    // A failed load deletes the window and clears formLoadFailed, so this window is not left
    // marked as failed.
    if (!window->load()) {
        delete window;
        s.formLoadFailed = false;
        return;
    }
    m_linked = window;
    // Once the window closes, the pointer is null and the next link creates a fresh window.
    connect(window, &FrmDisplayLink::closing, this, [this] { m_linked = nullptr; });
    connect(window, &FrmDisplayLink::favoritesChanged, this, &FrmPeraturan::rebuildFavorites);
    if (host())
        host()->themeChildFrame(window);
    placeBesideCatalogue(window);
    // In front also where a closing dialog opened it ("Pisahkan Dokumen", the link lists).
    shell::ShowInFront(window);
    window->openLink(id);
}

void FrmPeraturan::placeBesideCatalogue(QWidget* window) const
{
    // The catalogue's side of the window: every pane docked there (the favourites may share it,
    // tabbed or stacked) stays in view.
    QDockWidget* catalogue = pane(pane::Catalogue);
    if (!catalogue || catalogue->isFloating() || !isVisible())
        return;
    const Qt::DockWidgetArea area = dockWidgetArea(catalogue);
    QRect panes;
    // Every visible, docked pane in the catalogue's dock area is united into one rectangle in
    // global coordinates.
    for (QDockWidget* dock : findChildren<QDockWidget*>()) {
        if (dock->isVisible() && !dock->isFloating() && dockWidgetArea(dock) == area)
            panes |= QRect(dock->mapToGlobal(QPoint(0, 0)), dock->size());
    }
    if (panes.isEmpty())
        return;
    // Geometries of frames: the window manager's title and borders count like our own border.
    const QSize decoration = frameGeometry().size() - geometry().size();
    const QRect available = screen() ? screen()->availableGeometry() : QRect();
    // Sizes go to PlaceBeside as frame sizes. With a 20×30 decoration, a window whose hint is
    // 300×200 gets a smallest frame of 380×270 (360×240 plus the decoration); the decoration is
    // taken off again before the resize.
    const QSize smallest = window->minimumSizeHint().expandedTo(QSize(360, 240)) + decoration;
    const QRect place =
        PlaceBeside(panes, frameGeometry(), window->size() + decoration, available, smallest);
    // A null place leaves the window's size and position as they were.
    if (place.isNull())
        return;
    window->resize(place.size() - decoration);
    window->move(place.topLeft());
}

void FrmPeraturan::openFavoriteDocument(std::int32_t id)
{
    ModDefinition& s = md();
    // A folder click (ID 0) still closes the linked window.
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
    if (zoomPercent() != 100)
        m_document->applyZoom(zoomPercent());
}

void FrmPeraturan::rebuildFavorites()
{
    // A rebuild error is only reported.
    if (const ErrorInfo e = m_favorites->rebuild(md()))
        ReportError(e, this);
}

void FrmPeraturan::applyDisplaySettings(const docview::DisplaySettings& s)
{
    // An empty font name falls back to Verdana and a non-positive size to 8.25 points, the same
    // values as designFont.
    QFont font(s.fontName.isEmpty() ? QStringLiteral("verdana") : s.fontName);
    font.setPointSizeF(s.fontSize > 0 ? s.fontSize : 8.25);
    font.setBold(s.fontBold);
    font.setItalic(s.fontItalic);
    m_document->setViewFont(font);
    docview::CatalogueWindow::applyDisplaySettings(s);
}

void FrmPeraturan::collectDisplaySettings(docview::DisplaySettings& s) const
{
    // Without a view font, the saved settings record the design font; the size is rounded by
    // RoundFontSize.
    const QFont font = m_document->viewFont().value_or(designFont());
    s.fontName = font.family();
    s.fontSize = docview::RoundFontSize(font.pointSizeF());
    s.fontBold = font.bold();
    s.fontItalic = font.italic();
    docview::CatalogueWindow::collectDisplaySettings(s);
}

void FrmPeraturan::restoreDisplayDefaults()
{
    m_document->setViewFont(std::nullopt);
    docview::CatalogueWindow::restoreDisplayDefaults();
}

void FrmPeraturan::beforeClose()
{
    // The linked window reads the tables: it goes first, while they are open.
    if (m_linked)
        m_linked->close();
}

} // namespace regulations
