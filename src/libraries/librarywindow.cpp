#include "libraries/librarywindow.h"

#include "commandbars/statusbar.h"
#include "common/messages.h"
#include "common/state.h"
#include "common/tablecalls.h"
#include "docview/textviewer.h"
#include "docview/windowbars.h"
#include "shell/host.h"
#include "textcontrol/pageddocument.h"
#include "textcontrol/textcontrol.h"

#include <QFontMetrics>
#include <QStyle>
#include <QTableView>
#include <algorithm>

namespace libraries {

using common::md;

LibraryWindow::LibraryWindow(const LibraryWindowConfig& config, shell::MainWindowHost* host)
    : CatalogueWindow(host), m_config(config), m_tables(config.tables)
{
    if (!m_config.settingsKey.isEmpty()) {
        docview::DisplaySettingsSpec spec;
        spec.key = m_config.settingsKey;
        setDisplaySettingsSpec(spec);
    }
}

LibraryWindow::~LibraryWindow() = default;

bool LibraryWindow::load()
{
    common::ModDefinition& s = md();
    beginLoad(m_config.featureName);
    commandBars().setExecuteHandler([this](int id) { executeCommand(id); });
    commandBars().setUpdateHandler([this](commandbars::Control& c) { updateCommandState(c); });
    docview::BuildRibbon(commandBars(), m_config);
    buildCatalogue();

    docview::TextViewerOptions options;
    options.pageCounter = docview::PageCounter::FirstVisible;
    options.findBarCommand = cmd::FindBarLibrary;
    options.pageSetupCommand = cmd::PageSetup;
    options.contextMenu = docview::Items(m_config.contextMenu);
    // The section pane (the reference window's) keeps the text the document opened with.
    options.sectionFollowsCaret = false;
    // Ctrl+F leaves the caret in the find box, so what the reader types next is what is sought.
    options.focusFindOnShow = true;
    m_viewer = new docview::TextViewer(&commandBars(), options, clientArea());
    // Only a window that lists a context menu has one; the others offer no copy or export.
    if (m_config.contextMenu.empty())
        disconnect(m_viewer->textControl(), &textcontrol::TextControl::contextMenuRequested, m_viewer, nullptr);
    buildStatusBar();
    setDocumentHalf(m_viewer, docview::DocumentPlacement::Fill);

    if (!m_config.panes.empty()) {
        QList<PaneSpec> panes;
        for (const DockPaneSpec& p : m_config.panes) {
            PaneSpec pane;
            pane.id = p.id;
            pane.title = p.title;
            pane.content = p.id == docview::pane::Catalogue ? static_cast<QWidget*>(catalogue()) : nullptr;
            pane.sideWidth = paneWidth(p);
            pane.fixed = !p.closable && !p.movable;
            pane.inFront = p.id == m_config.frontPane;
            panes << pane;
        }
        createPanes(panes);
        for (const DockPaneSpec& p : m_config.panes) {
            docview::PaneDock* dock = pane(p.id);
            if (p.captionBar || !dock)
                continue;
            // No caption bar: no close button and nothing to drag the pane by, and no entry of its
            // own in the window's pane menu; the pane comes and goes with the window's commands.
            dock->setTitleBarWidget(new QWidget(dock));
            dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
        }
        setPaneCommands({{docview::pane::Catalogue, cmd::ShowCataloguePane, cmd::DockCatalogueLeft}});
    }
    if (!m_config.settingsKey.isEmpty() && !loadDisplaySettings()) {
        s.formLoadFailed = true;
        return false;
    }
    m_viewer->applyThemePageColour(s.themeNumber);
    s.pageUnit = 2;

    m_commandBusy = false;
    if (!m_config.tables.tables.isEmpty()) {
        common::ErrorInfo failure;
        if (!m_tables.open(s, &failure)) {
            reportOpenFailure(failure);
            s.formLoadFailed = true;
            return false;
        }
        if (!m_config.bodyField.isEmpty()) {
            m_body = common::d4field(s.mainTable, m_config.bodyField);
            common::CodeBaseErrorPending(s.codeEngine);
        }
    }
    if (!loadContent()) {
        s.formLoadFailed = true;
        return false;
    }
    finishLoad();
    return true;
}

void LibraryWindow::buildCatalogue()
{
    if (m_config.panes.empty() || m_config.catalogueBarCaption.isEmpty())
        return;
    docview::CatalogueSpec spec;
    spec.paneId = docview::pane::Catalogue;
    spec.title = m_config.panes.front().title;
    spec.barTitle = m_config.catalogueBarCaption;
    spec.sideWidth = m_config.panes.front().sideWidth;
    spec.rows = catalogueRows();
    if (spec.rows)
        spec.columns = spec.rows->columns();
    // The designs' widths were made for an 8-point font: a column with a fitText is at least as
    // wide as it at the font in use.
    const QFontMetrics fm(font());
    const QList<int> widths = docview::ColumnWidths(
        spec.columns, [&fm](const QString& text) { return fm.horizontalAdvance(text); });
    for (int i = 0; i < spec.columns.size(); ++i)
        spec.columns[i].width = widths[i];
    spec.headerSorts = docview::HeaderSorts(spec.columns);
    spec.sortCommands = docview::SortCommands(spec.columns);
    spec.emptyCounter = m_config.rowCounterStart;
    spec.barPlace = docview::CatalogueGrid::BarPlace::Top;
    spec.navigationNeedsRows = true;
    if (m_config.striping == RowStriping::None)
        spec.rowColour = [](int, const QStringList&) -> std::optional<QColor> { return std::nullopt; };
    createCatalogue(spec);
}

int LibraryWindow::paneWidth(const DockPaneSpec& spec) const
{
    if (!spec.fitColumns || spec.id != docview::pane::Catalogue || !catalogue())
        return spec.sideWidth;
    const QTableView* view = catalogue()->view();
    // The columns, the grid's frame and room for a vertical scroll bar.
    int width = 2 * view->frameWidth() + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    for (int column = 0; column < view->model()->columnCount(); ++column)
        if (!view->isColumnHidden(column))
            width += view->columnWidth(column);
    return std::max(spec.sideWidth, width);
}

void LibraryWindow::buildStatusBar()
{
    commandbars::StatusBar* sb = commandBars().statusBar();
    docview::AddStatusPanes(*sb, m_config);
    // The viewer keeps the page and section panes of a window that shows them (the reference
    // window); in the catalogue windows pane 1510 means something else or is absent.
    if (sb->pane(docview::pane::Section))
        m_viewer->setStatusBar(sb);
    docview::ViewPaneOptions view;
    view.texts = m_config.viewPaneTexts;
    addViewPanes(view);
}

void LibraryWindow::executeCommand(int id)
{
    if (m_commandBusy)
        return;
    m_commandBusy = true;
    if (QWidget* client = clientArea())
        client->setFocus();
    update();
    if (!ownCommand(id)) {
        switch (id) {
        case cmd::PrintDocument:
        case cmd::Print:
            m_viewer->printDocument();
            break;
        case cmd::FindBar:
            // The reference window's context menu toggles the same find bar as 1636.
            if (FindCommand(m_config, cmd::FindBar))
                toggleFindBar();
            break;
        case cmd::Export:
            if (FindCommand(m_config, cmd::Export))
                m_viewer->exportDocument();
            break;
        default:
            if (!m_viewer->execute(id))
                executeFrameCommand(id);
            break;
        }
    }
    m_commandBusy = false;
}

void LibraryWindow::toggleFindBar()
{
    m_viewer->setFindBarVisible(!m_viewer->findBarVisible());
    commandBars().updateStates();
}

void LibraryWindow::updateCommandState(commandbars::Control& control)
{
    if (updateFrameCommandState(control))
        return;
    if (control.id() == cmd::FindBar) {
        control.setChecked(m_viewer && m_viewer->findBarVisible());
        return;
    }
    if (m_viewer)
        m_viewer->updateControl(control);
    ownCommandState(control);
}

void LibraryWindow::closeTables()
{
    m_body = nullptr;
    m_tables.close();
}

docview::ProgressFn LibraryWindow::loadingProgress() const
{
    shell::MainWindowHost* h = host();
    return [h](int percent) {
        if (h)
            h->setLoadingProgress(percent);
    };
}

bool LibraryWindow::showRecord(int row, std::int32_t record, const QString& info)
{
    common::ModDefinition& s = md();
    if (common::GoToRecord(s.mainTable, record) != 0) {
        s.lastResult = common::code4errorCode(s.codeEngine, 0);
        return false;
    }
    bool readable = true;
    showBody(common::ReadMemoBytes(m_body, readable));
    showCounter(row);
    showInfo(docview::pane::Caption, info);
    return true;
}

void LibraryWindow::showNewList()
{
    clearSortArrow();
    refreshCatalogueGrid();
}

void LibraryWindow::clearSortArrow()
{
    if (catalogue())
        catalogue()->showSortDirection(-1, Qt::DescendingOrder);
}

void LibraryWindow::showBody(const QByteArray& rtf, bool mark)
{
    m_viewer->showDocument(rtf);
    textcontrol::TextControl* text = m_viewer->textControl();
    const common::ModDefinition& s = md();
    const QString word = s.highlightWords.isEmpty() ? QString() : s.highlightWords.first();
    // The searched word is painted where it first occurs (letter case ignored); the find bar's
    // next search or mark-all clears it as it clears its own marks.
    if (mark && !word.isEmpty())
        text->pagedDocument()->markRange(text->pagedDocument()->find(word, 0));
    text->setCursorPosition(0);
}

void LibraryWindow::showInfo(int paneId, const QString& value)
{
    commandbars::StatusBar* sb = commandBars().statusBar();
    commandbars::StatusPane* pane = sb ? sb->pane(paneId) : nullptr;
    if (!pane)
        return;
    docview::StatusPaneSpec spec;
    for (const docview::StatusPaneSpec& p : m_config.statusPanes)
        if (p.id == paneId)
            spec = p;
    pane->setText(docview::StatusPaneText(spec, value));
    pane->setValue(value);
}

void LibraryWindow::setFeatureCaption(const QString& caption)
{
    setWindowTitle(md().productTitle + QStringLiteral(" - ") + caption);
}

} // namespace libraries
