/*
 * Implements SnapshotRecordset's cursor over rows held in memory. The cursor m_currentRow runs
 * from 0 to rowCount(), and rowCount() is the end position. Only value reads and bookmarks check
 * ranges and throw RecordsetError. Filter and sort are no-ops, and field size and type are the
 * same constants for every index.
 */
#include "report/recordset.h"

namespace report {

RecordsetError::RecordsetError(int number, const QString& description)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
{}

SnapshotRecordset::SnapshotRecordset(QStringList fieldNames, std::vector<QStringList> rows)
    : m_fieldNames(std::move(fieldNames)), m_rows(std::move(rows))
{}

void SnapshotRecordset::appendRow(QStringList values)
{
    m_rows.push_back(std::move(values));
}

void SnapshotRecordset::reserveRows(qsizetype count)
{
    m_rows.reserve(static_cast<size_t>(count));
}

void SnapshotRecordset::ApplyFilter(const QString&) {}

void SnapshotRecordset::ApplySort(const QString&) {}

QVariant SnapshotRecordset::GetBookmark() const
{
    return QVariant(m_currentRow);
}

void SnapshotRecordset::SetBookmark(const QVariant& bookmark)
{
    bool ok = false;
    const qlonglong row = bookmark.toLongLong(&ok);
    // The end position counts as a valid bookmark: with 3 rows, 3 is accepted and 4 throws. A
    // QVariant that doesn't convert to an integer fails through ok.
    if (!ok || row < 0 || row > rowCount())
        throw RecordsetError(kRecordsetErrorNumber,
                             QStringLiteral("Invalid Bookmark in IVSReportRecordset_SetBookmark"));
    m_currentRow = static_cast<qint32>(row);
}

qint32 SnapshotRecordset::GetFieldCount() const
{
    return static_cast<qint32>(m_fieldNames.size());
}

QString SnapshotRecordset::GetFieldName(qint32 index) const
{
    if (index < 0 || index >= m_fieldNames.size())
        throw RecordsetError(kRecordsetErrorNumber,
                             QStringLiteral("Invalid Index in IVSReportRecordset_GetFieldName"));
    return m_fieldNames.at(index);
}

qint32 SnapshotRecordset::GetFieldSize(qint32) const
{
    return kFieldSize;
}

qint32 SnapshotRecordset::GetFieldType(qint32) const
{
    return kFieldTypeText;
}

QVariant SnapshotRecordset::GetFieldValue(qint32 index) const
{
    // The row is tested first, so m_rows is never indexed at the end position. An index past a
    // short row's values also gives error 9.
    if (m_currentRow >= rowCount() || index < 0 || index >= m_rows[m_currentRow].size())
        throw RecordsetError(kSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    return QVariant(m_rows[m_currentRow].at(index));
}

void SnapshotRecordset::MoveFirst()
{
    m_currentRow = 0;
}

void SnapshotRecordset::MoveLast()
{
    // With 3 rows the cursor becomes 3, so EndOfFile() is true.
    m_currentRow = rowCount();
}

void SnapshotRecordset::MoveNext()
{
    // Stops at the end position instead of moving past it.
    if (m_currentRow < rowCount())
        ++m_currentRow;
}

void SnapshotRecordset::MovePrevious()
{
    if (m_currentRow > 0)
        --m_currentRow;
}

bool SnapshotRecordset::BegOfFile() const
{
    // On an empty recordset, BegOfFile() and EndOfFile() are both true.
    return m_currentRow == 0;
}

bool SnapshotRecordset::EndOfFile() const
{
    return m_currentRow >= rowCount();
}

} // namespace report
