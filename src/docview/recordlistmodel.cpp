/*
 * Serves a grid from a list of record numbers it does not own. data() asks row(), which reads a
 * row's texts through the reader on first use and caches them by row index. setRecords() and
 * refresh() reset the model and empty the cache, so every row is read again after either.
 */
#include "docview/recordlistmodel.h"

#include <QColor>

namespace docview {

RecordListModel::RecordListModel(const QStringList& headers, QObject* parent)
    : QAbstractTableModel(parent), m_headers(headers)
{
    // A few screens of rows: enough for scrolling back and forth without reading again.
    m_cache.setMaxCost(512);
}

void RecordListModel::setRecords(const std::vector<std::int32_t>* records, int count)
{
    beginResetModel();
    m_records = records;
    // The count is clamped to the list: 70 asked over 50 records gives 50 rows, and a negative
    // count gives 0.
    m_count = records ? std::max(0, std::min(count, int(records->size()))) : 0;
    m_cache.clear();
    endResetModel();
}

void RecordListModel::refresh()
{
    setRecords(m_records, m_count);
}

std::int32_t RecordListModel::recordAt(int row) const
{
    // The size is checked again because the caller may have shrunk the list without calling
    // setRecords(); 0 means no record.
    if (!m_records || row < 0 || row >= m_count || std::size_t(row) >= m_records->size())
        return 0;
    return (*m_records)[std::size_t(row)];
}

int RecordListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_count;
}

int RecordListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

const QStringList* RecordListModel::row(int index) const
{
    if (const QStringList* cached = m_cache.object(index))
        return cached;
    auto* texts = new QStringList;
    const std::int32_t record = recordAt(index);
    // Without a reader, or with no record for the row, an empty list is cached and the row draws
    // empty.
    if (m_reader && record > 0)
        *texts = m_reader(index, record);
    // The cache owns the list from here on; the returned pointer is valid only until a later
    // insert evicts it, so callers use it at once.
    m_cache.insert(index, texts);
    return m_cache.object(index);
}

QVariant RecordListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_count)
        return {};
    if (role == Qt::BackgroundRole) {
        if (!m_colour)
            return index.row() % 2 == 0 ? QVariant(stripeColour()) : QVariant();
        const QStringList* texts = row(index.row());
        const std::optional<QColor> colour = m_colour(index.row(), texts ? *texts : QStringList());
        return colour ? QVariant(*colour) : QVariant();
    }
    if (role == Qt::TextAlignmentRole)
        return index.column() < m_alignments.size() ? QVariant(int(m_alignments[index.column()]))
                                                    : QVariant();
    // The tooltip shows the same text as the cell.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const QStringList* texts = row(index.row());
    if (!texts || index.column() >= texts->size())
        return {};
    return texts->at(index.column());
}

void RecordListModel::setHeaderAlignments(const QList<Qt::Alignment>& alignments)
{
    m_headerAlignments = alignments;
    // Skipped with no headers, where the last section would be -1.
    if (!m_headers.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(m_headers.size()) - 1);
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_headers.size())
        return m_headers.at(section);
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole && section >= 0 &&
        section < m_headerAlignments.size())
        return int(m_headerAlignments.at(section));
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace docview
