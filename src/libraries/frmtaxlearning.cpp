/*
 * Runs the e-learning window's topic tree and in-window search. loadContent places the tree pane
 * and the search pane into the frame's Second and Catalogue panes, then loads the nodes and
 * categories. Each tree item stores its index into m_nodes under kNodeRole; clicks and
 * expand/collapse toggles use that index to find their LearningNode. runSearch fills m_rows,
 * fillResults copies m_rows into the grid, and a selection shows the row's document. Header clicks
 * reorder m_rows and rebuild the grid, keeping the shown record. m_searching is set for the whole
 * scan and blocks both a second search and sorting.
 */
#include "libraries/frmtaxlearning.h"

#include "common/files.h"
#include "common/messages.h"
#include "common/state.h"
#include "common/yield.h"
#include "docview/documentviewerwindow.h"
#include "docview/sortheader.h"
#include "shell/dialoghelpers.h"
#include "shell/host.h"

#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace libraries {

using namespace common;

namespace {

// The stored index is checked against m_nodes before each use, so a stale item is ignored instead
// of read.
constexpr int kNodeRole = Qt::UserRole; // the node's index in nodes()

} // namespace

// m_sorts is built from m_columns, which works only because m_columns is declared before m_sorts.
FrmTaxLearning::FrmTaxLearning(shell::MainWindowHost* host)
    : LibraryWindow(LearningWindowConfig(), host), m_columns(LearningColumns()),
      m_sorts(docview::HeaderSorts(docview::ColumnsOf(m_columns)))
{}

QByteArray FrmTaxLearning::StartPage()
{
    // A missing or unopenable file gives an empty array.
    QFile file(JoinPath(ProgramFolder(), QStringLiteral("Temp.rtf")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QWidget* FrmTaxLearning::buildTreePane()
{
    auto* pic = new QWidget;
    pic->setObjectName(QStringLiteral("PicTree"));
    m_tree = new QTreeWidget(pic);
    m_tree->setObjectName(QStringLiteral("TreeFav"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setIconSize(QSize(16, 16));
    auto* layout = new QVBoxLayout(pic);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { showTreeNode(item); });
    // After an expand or collapse the item's icon is swapped for its node's icon in that state.
    // Items with a bad index, or a window without a host, keep their icon.
    auto toggled = [this](QTreeWidgetItem* item, bool expanded) {
        const int index = item->data(0, kNodeRole).toInt();
        if (index < 0 || std::size_t(index) >= m_nodes.size() || !host())
            return;
        item->setIcon(0, host()->treeImage(LearningNodeImageAfterToggle(m_nodes[std::size_t(index)], expanded)));
    };
    // The same toggle lambda is copied into both connections, so expand and collapse differ only
    // in the flag they pass.
    connect(m_tree, &QTreeWidget::itemExpanded, this, [toggled](QTreeWidgetItem* item) { toggled(item, true); });
    connect(m_tree, &QTreeWidget::itemCollapsed, this, [toggled](QTreeWidgetItem* item) { toggled(item, false); });
    return pic;
}

QWidget* FrmTaxLearning::buildSearchPane()
{
    auto* pic = new QWidget;
    pic->setObjectName(QStringLiteral("PicGrid"));
    m_tabs = new QTabWidget(pic);
    m_tabs->setObjectName(QStringLiteral("TabControl1"));
    auto* page = new QWidget(m_tabs);
    page->setObjectName(QStringLiteral("TabControlPage1"));
    m_tabs->addTab(page, QStringLiteral("Kriteria Pencarian"));

    m_category = new QComboBox(page);
    m_category->setObjectName(QStringLiteral("CBKategori"));
    m_category->setMaxVisibleItems(16);
    m_keyword = new QComboBox(page);
    m_keyword->setObjectName(QStringLiteral("CBKeyword"));
    m_keyword->setEditable(true);
    // Typed text is never inserted by the combo itself; the keyword history grows only through the
    // search's keywordAdded hook.
    m_keyword->setInsertPolicy(QComboBox::NoInsert);
    m_search = shell::MakeButton(page, QStringLiteral("Cari"), QStringLiteral("cmdCari"), 1003);
    m_search->setMinimumWidth(72);
    m_flood = shell::MakePercentBar(page);
    m_flood->setTextVisible(true);
    // An empty format keeps the bar's text blank until a result's counter is written into it.
    m_flood->setFormat(QString());
    m_flood->setAlignment(Qt::AlignCenter);

    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(8, 8, 8, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    grid->addWidget(new QLabel(QStringLiteral("Kategori :"), page), 0, 0);
    grid->addWidget(m_category, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Kata Kunci :"), page), 1, 0);
    grid->addWidget(m_keyword, 1, 1);
    grid->addWidget(m_search, 1, 2);
    grid->addWidget(m_flood, 2, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    const QList<docview::CatalogueColumn> columns = docview::ColumnsOf(m_columns);
    m_results = new QTableWidget(0, int(columns.size()), pic);
    m_results->setObjectName(QStringLiteral("CJGrid1"));
    // The sort header is installed before the labels are set, so the labels and alignments land on
    // it.
    m_results->setHorizontalHeader(new docview::SortHeader(m_results));
    m_results->setHorizontalHeaderLabels(docview::ColumnHeaders(columns));
    for (int column = 0; column < columns.size(); ++column) {
        const docview::CatalogueColumn& c = columns[column];
        m_results->horizontalHeaderItem(column)->setTextAlignment(c.headerAlignment);
        // Hidden columns get no width; the last visible one stretches to fill the grid.
        if (c.hidden)
            m_results->setColumnHidden(column, true);
        else
            m_results->setColumnWidth(column, c.width);
    }
    m_results->horizontalHeader()->setStretchLastSection(true);
    m_results->horizontalHeader()->setHighlightSections(false);
    m_results->horizontalHeader()->setSectionsClickable(true);
    // No arrow is shown until the first sort; clearResults hides it again for each new search.
    m_results->horizontalHeader()->setSortIndicatorShown(false);
    m_results->verticalHeader()->hide();
    m_results->verticalHeader()->setDefaultSectionSize(20);
    m_results->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_results->setSelectionMode(QAbstractItemView::SingleSelection);
    m_results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_results->setWordWrap(false);
    m_results->setStyleSheet(QStringLiteral("QTableWidget { gridline-color: rgb(192, 192, 192); }"));

    auto* layout = new QVBoxLayout(pic);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tabs);
    layout->addWidget(m_results, 1);

    connect(m_search, &QPushButton::clicked, this, &FrmTaxLearning::runSearch);
    connect(m_results->horizontalHeader(), &QHeaderView::sectionClicked, this, &FrmTaxLearning::sortResults);
    // With whole-row single selection, the first selected item's row is the chosen result.
    connect(m_results, &QTableWidget::itemSelectionChanged, this, [this] {
        const QList<QTableWidgetItem*> selected = m_results->selectedItems();
        if (!selected.isEmpty())
            showResult(selected.first()->row());
    });
    return pic;
}

bool FrmTaxLearning::loadContent()
{
    ModDefinition& s = md();
    // Both panes are built before anything is loaded, so fillTree and the category list have their
    // widgets even if a load fails later.
    pane(docview::pane::Second)->setWidget(buildTreePane());
    pane(docview::pane::Catalogue)->setWidget(buildSearchPane());

    s.keywordHistory.clear();
    s.highlightWords = QStringList{QString()};
    // The start page is shown first and stays if the tree or categories then fail to load.
    showBody(StartPage());

    Result<std::vector<LearningNode>> tree = LoadLearningTree(s, tables().extraTable(kLearningTree));
    if (!tree.ok()) {
        ReportError(tree.error, host() ? host()->mainWindow() : nullptr);
        return false;
    }
    m_nodes = std::move(tree.value);
    // The tree is rebuilt only from a fully loaded node list.
    fillTree();

    Result<LearningCategories> categories = LoadLearningCategories(s, tables().extraTable(kLearningCategories));
    if (!categories.ok()) {
        ReportError(categories.error, host() ? host()->mainWindow() : nullptr);
        return false;
    }
    m_category->addItems(categories.value.names);
    m_categoryIds = categories.value.ids;
    // Entry 0 stands for every category; runSearch shifts the index by one to reach m_categoryIds.
    m_category->setCurrentIndex(0);
    return true;
}

void FrmTaxLearning::fillTree()
{
    m_tree->clear();
    std::vector<QTreeWidgetItem*> items;
    items.reserve(m_nodes.size());
    for (std::size_t i = 0; i < m_nodes.size(); ++i) {
        const LearningNode& node = m_nodes[i];
        // A node's parent must be an earlier node, since items holds only the items already made;
        // a negative parent makes a top-level item.
        QTreeWidgetItem* item = node.parent < 0 ? new QTreeWidgetItem(m_tree)
                                                : new QTreeWidgetItem(items[std::size_t(node.parent)]);
        item->setText(0, node.name);
        item->setData(0, kNodeRole, int(i));
        if (host())
            item->setIcon(0, host()->treeImage(LearningNodeImage(node)));
        items.push_back(item);
    }
    // The first two nodes open, the first selected; selecting it shows nothing (the start page stays).
    for (std::size_t i = 0; i < 2 && i < items.size(); ++i)
        items[i]->setExpanded(true);
    if (!items.empty())
        m_tree->setCurrentItem(items.front());
}

void FrmTaxLearning::showTreeNode(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const int index = item->data(0, kNodeRole).toInt();
    if (index < 0 || std::size_t(index) >= m_nodes.size())
        return;
    const LearningNode& node = m_nodes[std::size_t(index)];
    // The start-page node shows the start page again instead of a document.
    if (node.key == kStartPageKey) {
        showBody(StartPage(), false);
        return;
    }
    // A node with document 0 is a folder; a click on it changes nothing.
    if (node.document == 0)
        return;
    // Tree documents are shown without keyword marking; results pass true.
    showDocument(LearningDocumentById(md(), node.document), false);
}

void FrmTaxLearning::showDocument(const LearningDocument& document, bool markKeyword)
{
    showBody(document.body, markKeyword);
    showInfo(docview::pane::Page, document.category);
    showInfo(docview::pane::Caption, document.topic);
}

void FrmTaxLearning::clearResults()
{
    m_rows.clear();
    m_results->clearSelection();
    m_results->setRowCount(0);
    m_flood->setFormat(QString());
    // A new list comes in the search's order, which is no column's.
    m_results->horizontalHeader()->setSortIndicatorShown(false);
}

void FrmTaxLearning::fillResults()
{
    // Repaints are held off while every cell is replaced and come back once the grid is full.
    m_results->setUpdatesEnabled(false);
    m_results->setRowCount(int(m_rows.size()));
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const int row = int(i);
        for (int column = 0; column < m_columns.size(); ++column) {
            const docview::RowColumn<LearningRow>& c = m_columns[column];
            // Each column's cell function gets both the row data and its row index.
            auto* item = new QTableWidgetItem(c.cell(m_rows[i], row));
            item->setTextAlignment(c.column.alignment);
            m_results->setItem(row, column, item);
        }
    }
    m_results->setUpdatesEnabled(true);
}

void FrmTaxLearning::sortResults(int column)
{
    // A running search fills the grid when it ends, in its own order.
    if (m_searching)
        return;
    // As the catalogues' headers: descending at the first click, then the other way each time.
    const std::optional<docview::HeaderSort> sort = m_sorts.click(column);
    if (!sort)
        return;
    const bool descending = sort->descending;
    // The shown record is remembered by its record number, not its row, because the sort moves
    // rows. With nothing selected it is 0.
    const int selected = m_results->currentRow();
    const std::int32_t record =
        selected >= 0 && std::size_t(selected) < m_rows.size() ? m_rows[std::size_t(selected)].record : 0;
    const docview::SortExpression order = docview::ParseSortExpression(sort->expression);
    docview::SortRows(m_rows, docview::OrdersOf(m_columns), order.key, order.descending);
    {
        // The shown document stays; its row moves with it and the counter follows.
        const QSignalBlocker blocker(m_results);
        const QSignalBlocker selectionBlocker(m_results->selectionModel());
        m_results->clearSelection();
        fillResults();
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            if (record != 0 && m_rows[i].record == record) {
                m_results->selectRow(int(i));
                // The counter is written here because the blocked signals keep showResult from
                // running.
                m_flood->setFormat(docview::CounterText(int(i), md().recordCount));
            }
    }
    m_results->viewport()->update();
    QHeaderView* header = m_results->horizontalHeader();
    // The arrow follows the direction the header toggle chose.
    header->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    header->setSortIndicatorShown(true);
}

void FrmTaxLearning::runSearch()
{
    // One search at a time: "Cari" is disabled while the scan runs.
    if (m_searching || closing())
        return;
    // The scan walks the tables as a fill does: a close while it runs stops it, and the window's
    // close path (which closes the tables the scan walks) runs once this has returned.
    const FillHold hold(*this);
    ModDefinition& s = md();
    LearningSearchCriteria criteria;
    const int entry = m_category->currentIndex();
    // Same index-to-id shift as the category list: entry n uses m_categoryIds[n - 1], and entry 0
    // sets no category.
    if (entry > 0 && std::size_t(entry - 1) < m_categoryIds.size())
        criteria.category = m_categoryIds[std::size_t(entry - 1)];
    criteria.keyword = m_keyword->currentText();

    // The flag and the disabled button bracket the synchronous scan; progress and keywords reach
    // the widgets through the hooks meanwhile.
    m_searching = true;
    m_search->setEnabled(false);
    m_flood->setValue(0);
    clearResults();
    LearningSearchHooks hooks;
    hooks.progress = [this](int percent) { m_flood->setValue(percent); };
    hooks.keywordAdded = [this](const QString& keyword) { m_keyword->addItem(keyword); };
    LearningSearchResult result = RunLearningSearch(s, criteria, hooks);
    m_flood->setValue(0);
    m_searching = false;
    m_search->setEnabled(true);
    // If the window began closing during the scan, no results or messages are shown.
    if (closing())
        return;

    switch (result.outcome) {
    case LearningSearchOutcome::NothingInCategory:
    case LearningSearchOutcome::NoHits:
        // The list and its counter are empty together.
        ShowMessage(kLearningNotFoundText, QStringLiteral("Info"), MessageIcon::Information, MessageButtons::Ok,
                    this);
        break;
    case LearningSearchOutcome::Failed:
        ReportError(result.error, this);
        break;
    // A stopped scan leaves the grid empty, as clearResults left it.
    case LearningSearchOutcome::Stopped:
        break;
    case LearningSearchOutcome::Listed:
    case LearningSearchOutcome::Hits: {
        // selectRow(0) fires the selection signal, so the first result's document is shown through
        // showResult.
        m_rows = std::move(result.rows);
        fillResults();
        // The first result shows at once.
        if (!m_rows.empty())
            m_results->selectRow(0);
        break;
    }
    }
}

void FrmTaxLearning::showResult(int row)
{
    if (row < 0 || std::size_t(row) >= m_rows.size())
        return;
    ModDefinition& s = md();
    const LearningDocument document = LearningDocumentAt(s, m_rows[std::size_t(row)].record);
    // A record number of 0 means the record could not be read.
    if (document.record == 0)
        return; // the record cannot be reached: the view keeps what it showed
    showDocument(document, true);
    // The counter tracks the result row, not the tree.
    m_flood->setFormat(docview::CounterText(row, s.recordCount));
}

bool FrmTaxLearning::ownCommand(int id)
{
    if (id == cmd::ShowCataloguePane) {
        // The search pane's state decides for both: shown, both close; closed, both open again
        // with the tree in front, whatever state the tree was left in.
        const bool shown = isPaneOpen(docview::pane::Catalogue);
        // The catalogue pane's state drives both: each pane whose open state equals it is toggled.
        // If the catalogue was open, both end closed; if it was closed, both end open.
        for (const int paneId : {docview::pane::Second, docview::pane::Catalogue})
            if (isPaneOpen(paneId) == shown)
                togglePane(paneId);
        if (!shown)
            pane(docview::pane::Second)->raise();
        commandBars().updateStates();
        return true;
    }
    if (id >= cmd::DockCatalogueLeft && id <= cmd::DockCatalogueBottom) {
        // The command's offset from DockCatalogueLeft is the side passed to dockPane;
        // DockCatalogueLeft itself gives 0.
        const int side = id - cmd::DockCatalogueLeft;
        dockPane(docview::pane::Second, side);
        dockPane(docview::pane::Catalogue, side);
        // Both panes go to the same side and are tabbed together, with the tree raised in front.
        tabifyDockWidget(pane(docview::pane::Second), pane(docview::pane::Catalogue));
        pane(docview::pane::Second)->raise();
        commandBars().updateStates();
        return true;
    }
    // Every other command is handled by the library window.
    return LibraryWindow::ownCommand(id);
}

} // namespace libraries
