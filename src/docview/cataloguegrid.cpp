/*
 * Shows catalogue rows in a single-selection table view over RecordListModel, with a command bar
 * of First, Previous, counter, Next and Last plus the caller's extra items. refresh() loads a new
 * record list, sizes the counter and selects the first row. Navigation ids are handled inside the
 * widget; any other command id is forwarded as commandRequested. Header clicks are forwarded, and
 * the sort arrow is put back to whatever showSortDirection last recorded. Current-row changes are
 * reported once per distinct row and are held back while the model is being reset.
 */
#include "docview/cataloguegrid.h"

#include "commandbars/control.h"
#include "commandbars/toolbar.h"
#include "docview/cataloguecolumns.h"
#include "docview/commandids.h"
#include "docview/gridclicks.h"
#include "docview/sortheader.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QVBoxLayout>

namespace docview {

using commandbars::Item;

CatalogueGrid::CatalogueGrid(const QString& barTitle, const QStringList& headers, const QList<int>& widths,
                             const commandbars::IconStore* icons, const QList<Item>& extraItems, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PicGrid"));
    m_model = new RecordListModel(headers, this);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("CJGrid1"));
    m_view->setHorizontalHeader(new SortHeader(m_view));
    m_view->setModel(m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    KeepRowOnEmptyClicks(m_view);
    m_view->setWordWrap(false);
    m_view->setShowGrid(false);
    m_view->setAlternatingRowColors(false);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are a fixed font height plus 8 pixels, whatever their content.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 8);
    m_view->horizontalHeader()->setSectionsClickable(true);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The designs' widths were made for an 8-point font: a column is at least as wide as its
    // widest expected text (a date, a header) at the font in use.
    const QFontMetrics fm(m_view->font());
    const int dateWidth = fm.horizontalAdvance(QStringLiteral("00/00/0000")) + 14;
    for (int i = 0; i < widths.size(); ++i) {
        // For example, a header measuring 60 pixels gives 78, so a designed width of 50 becomes
        // 78. A missing header reads as empty and gives just 18.
        const int headerWidth = fm.horizontalAdvance(headers.value(i)) + 18;
        int w = std::max(widths[i], headerWidth);
        // A column headed exactly "Tanggal" also gets room for a date such as "00/00/0000" plus 14
        // pixels.
        if (headers.value(i) == QLatin1String("Tanggal"))
            w = std::max(w, dateWidth);
        m_view->setColumnWidth(i, w);
    }
    // The header flips its own arrow on a click; the arrow shown is the sort the window ran.
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        emit headerClicked(column);
        // headerClicked is emitted first. If its handler runs a sort and calls showSortDirection
        // before returning, this line shows that new sort; otherwise the previous arrow is
        // restored.
        showSortDirection(m_sortColumn, m_sortOrder);
    });
    // The grid starts with no column sorted and no arrow shown.
    showSortDirection(-1, Qt::DescendingOrder);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                const int row = current.isValid() ? current.row() : -1;
                // m_refreshing silences the row changes that setRecords causes, and m_lastReported
                // stops the same row from being reported twice.
                if (!m_refreshing && row != m_lastReported) {
                    m_lastReported = row;
                    emit currentRowChanged(row);
                }
            });
    connect(m_view, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { emit rowActivated(i.row()); });

    m_bars = new commandbars::CommandBars(this);
    m_bars->setIconStore(icons);
    m_bars->setExecuteHandler([this](int id) {
        // Ids in the range First to Last go to navigate, which ignores any it does not handle.
        if (id >= cmd::First && id <= cmd::Last)
            navigate(id);
        else
            emit commandRequested(id);
    });
    QList<Item> items{Item::button(cmd::First, QStringLiteral("Awal")),
                      Item::button(cmd::Previous, QStringLiteral("Sebelumnya")),
                      Item::label(cmd::Counter, QString()).separated(),
                      Item::button(cmd::Next, QStringLiteral("Berikutnya")).separated(),
                      Item::button(cmd::Last, QStringLiteral("Akhir"))};
    items << extraItems;
    m_toolbar = m_bars->addToolbar(barTitle, items, this);
    // The bar starts below the view, so its border faces up toward the view.
    m_toolbar->setBorders(Qt::TopEdge);
    // The pane is never so narrow that a command of its bar goes under "»".
    m_toolbar->setKeepsItemsInSight(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_toolbar);
}

void CatalogueGrid::showSortDirection(int column, Qt::SortOrder order)
{
    m_sortColumn = column;
    m_sortOrder = order;
    QHeaderView* header = m_view->horizontalHeader();
    header->setSortIndicatorShown(column >= 0);
    header->setSortIndicator(column, order);
}

void CatalogueGrid::setBarPlace(BarPlace place)
{
    // Relies on the widget's layout being the QVBoxLayout built in the constructor.
    auto* box = static_cast<QVBoxLayout*>(layout());
    box->removeWidget(m_toolbar);
    // BarPlace::None hides the bar but still puts it back at the bottom of the layout.
    m_toolbar->setVisible(place != BarPlace::None);
    if (place == BarPlace::Top) {
        box->insertWidget(0, m_toolbar);
        m_toolbar->setBorders(Qt::BottomEdge);
    } else {
        box->addWidget(m_toolbar);
        m_toolbar->setBorders(Qt::TopEdge);
    }
}

void CatalogueGrid::setNavigationNeedsRows(bool needsRows)
{
    m_navigationNeedsRows = needsRows;
    // While needsRows is false the handler changes nothing, so the navigation buttons keep
    // whatever state they had.
    m_bars->setUpdateHandler([this](commandbars::Control& c) {
        if (m_navigationNeedsRows && c.id() >= cmd::First && c.id() <= cmd::Last)
            c.setEnabled(m_model->rowCount() > 0);
    });
    m_bars->updateStates();
}

void CatalogueGrid::refresh(const std::vector<std::int32_t>* records, int count)
{
    // The counter keeps room for its largest reading, the last row's, so the bar stands still.
    if (commandbars::Control* c = m_bars->findControl(cmd::Counter))
        c->setWidestText(count > 0 ? CounterText(count - 1, count) : QString());
    // -2 matches neither a row nor -1, so the first row change after the refresh is always
    // reported.
    m_lastReported = -2;
    m_refreshing = true;
    m_model->setRecords(records, count);
    m_refreshing = false;
    if (m_navigationNeedsRows)
        m_bars->updateStates();
    if (m_model->rowCount() > 0) {
        selectRow(0);
        m_view->scrollToTop();
    } else {
        // With no rows, -1 is reported directly, since no selection change will report it.
        m_lastReported = -1;
        emit currentRowChanged(-1);
    }
}

void CatalogueGrid::navigate(int id)
{
    const int rows = m_model->rowCount();
    if (rows == 0)
        return;
    // With no current row, the position counts as row 0, so Next goes to row 1.
    const int current = std::max(0, currentRow());
    switch (id) {
    case cmd::First:
        selectRow(0);
        break;
    case cmd::Next:
        // Next and Previous stop at the last and the first row rather than wrapping around.
        selectRow(std::min(current + 1, rows - 1));
        break;
    case cmd::Previous:
        selectRow(std::max(current - 1, 0));
        break;
    case cmd::Last:
        selectRow(rows - 1);
        break;
    default:
        break;
    }
}

void CatalogueGrid::selectRow(int row)
{
    // Rows outside the model are ignored, which also covers an empty model.
    if (row < 0 || row >= m_model->rowCount())
        return;
    // The current cell stands in a shown column: the view scrolls only to a cell it shows, and a
    // catalogue's first column (its record number) is often hidden.
    int column = 0;
    // Stops at the last column even when that one is hidden too, so the index is always within the
    // model.
    while (column < m_model->columnCount() - 1 && m_view->isColumnHidden(column))
        ++column;
    const QModelIndex index = m_model->index(row, column);
    // Selects the whole row, and a change of current index fires the row-change signal connected
    // in the constructor.
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    m_view->scrollTo(index);
}

void CatalogueGrid::fitColumnTo(int column, const QString& text)
{
    // What the view's delegate asks of a cell showing this text: the text and its margins.
    QStyleOptionViewItem option;
    option.initFrom(m_view);
    option.font = m_view->font();
    option.fontMetrics = QFontMetrics(option.font);
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = text;
    const int needed =
        m_view->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), m_view).width();
    // The column only ever widens here, never narrows.
    if (needed > m_view->columnWidth(column))
        m_view->setColumnWidth(column, needed);
}

int CatalogueGrid::currentRow() const
{
    const QModelIndex i = m_view->selectionModel()->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void CatalogueGrid::setCounter(const QString& text)
{
    // Does nothing when the bar has no counter control.
    if (commandbars::Control* c = m_bars->findControl(cmd::Counter))
        c->setText(text);
}

QString CatalogueGrid::counter() const
{
    commandbars::Control* c = m_bars->findControl(cmd::Counter);
    return c ? c->text() : QString();
}

} // namespace docview
