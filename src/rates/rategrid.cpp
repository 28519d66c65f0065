/*
 * Shows rows of texts in a read-only grid. `RateTableModel` holds the rows and, optionally, a tag
 * per cell. It answers the view's display, tooltip, alignment and background requests, and its
 * background follows one of two shading modes. `RateGrid` owns the model and fixes the grid's
 * look, row height and column widths; `setRows` on either one replaces all the rows at once
 * through a model reset.
 */
#include "rates/rategrid.h"

#include "docview/gridclicks.h"

#include <QHeaderView>

namespace rates {

RateTableModel::RateTableModel(const std::vector<RateColumn>& columns, RateShading shading, QObject* parent)
    : QAbstractTableModel(parent), m_columns(columns), m_shading(shading)
{
}

void RateTableModel::setRows(std::vector<QStringList> rows, std::vector<QStringList> tags)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_tags = std::move(tags);
    endResetModel();
}

QString RateTableModel::text(int row, int column) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return m_rows[static_cast<std::size_t>(row)].value(column);
}

QString RateTableModel::tag(int row, int column) const
{
    // Checked against the tags' own size, since `tags` may be shorter than the rows or absent; any
    // missing tag reads as empty.
    if (row < 0 || static_cast<std::size_t>(row) >= m_tags.size())
        return {};
    return m_tags[static_cast<std::size_t>(row)].value(column);
}

QColor RateTableModel::background(int row, int column) const
{
    if (m_shading == RateShading::Rows)
        return row % 2 == 0 ? kScreenRowShade : QColor();
    // An empty tag means shading, so with no tags at all every cell of an `UntaggedCells` grid is
    // painted yellow.
    return tag(row, column).isEmpty() ? kUntaggedCellShade : QColor();
}

int RateTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int RateTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant RateTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return text(index.row(), index.column());
    case Qt::TextAlignmentRole:
        // The column's horizontal alignment, always centred vertically.
        return QVariant::fromValue(m_columns[static_cast<std::size_t>(index.column())].alignment | Qt::AlignVCenter);
    case Qt::BackgroundRole: {
        const QColor c = background(index.row(), index.column());
        // An invalid colour becomes an empty variant, so the view paints its default background.
        return c.isValid() ? QVariant(c) : QVariant();
    }
    default:
        return {};
    }
}

QVariant RateTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal headers have text; the vertical header is hidden.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns[static_cast<std::size_t>(section)].header;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    return {};
}

RateGrid::RateGrid(const QString& objectName, const std::vector<RateColumn>& columns, RateShading shading,
                   QWidget* parent)
    : QTableView(parent)
{
    setObjectName(objectName);
    m_model = new RateTableModel(columns, shading, this);
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    docview::KeepRowOnEmptyClicks(this);
    setWordWrap(false);
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
    // Grid lines in the catalogue grids' grey.
    setStyleSheet(QStringLiteral("QTableView { gridline-color: rgb(192, 192, 192); }"));
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed row height of the font's line height plus 8 pixels, so rows do not resize to their
    // contents.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setStretchLastSection(true);
    const QFontMetrics fm(font());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // A column is never narrower than its header text plus 18 pixels: a width of 40 with a
        // header 30 pixels wide becomes 48.
        int w = std::max(columns[i].width, fm.horizontalAdvance(columns[i].header) + 18);
        if (columns[i].header == QLatin1String("Tanggal"))
            w = std::max(w, fm.horizontalAdvance(QStringLiteral("00/00/0000")) + 14);
        setColumnWidth(static_cast<int>(i), w);
    }
}

void RateGrid::setRows(std::vector<QStringList> rows, std::vector<QStringList> tags)
{
    m_model->setRows(std::move(rows), std::move(tags));
}

int RateGrid::naturalWidth() const
{
    // A frame on each side plus every column.
    int w = 2 * frameWidth();
    for (int c = 0; c < m_model->columnCount(); ++c)
        w += columnWidth(c);
    return w + 20; // room for the vertical scroll bar
}

} // namespace rates
