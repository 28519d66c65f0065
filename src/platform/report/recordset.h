#pragma once
// The row source of a report: the report pulls field descriptions, moves a cursor and
// reads values through IVSReportRecordset. SnapshotRecordset is the ready-made in-memory
// implementation that the catalogue recordsets (and the tests) build their rows into.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>
#include <vector>

namespace report {

// An error raised by a recordset operation: a number and a description, as the report
// expects them (an invalid bookmark or field index is number 666).
class RecordsetError : public std::runtime_error
{
public:
    RecordsetError(int number, const QString& description);
    int number() const { return m_number; }
    QString description() const { return m_description; }

private:
    int m_number;
    QString m_description;
};

// Error number and descriptions the recordsets raise.
inline constexpr int kRecordsetErrorNumber = 666;
inline constexpr int kSubscriptOutOfRange = 9;

// The recordset contract. Positions run from 0 to n, where n (the row count) is the end
// position past the last row. Operations that fail throw RecordsetError.
class IVSReportRecordset
{
public:
    virtual ~IVSReportRecordset() = default;

    // Accepted and ignored by the snapshot recordsets.
    virtual void ApplyFilter(const QString& filter) = 0;
    virtual void ApplySort(const QString& sort) = 0;
    // The current position as a bookmark (a 32-bit integer for the snapshot recordsets).
    virtual QVariant GetBookmark() const = 0;
    // Moves to a bookmark handed out by GetBookmark; an invalid one throws and leaves the
    // cursor alone.
    virtual void SetBookmark(const QVariant& bookmark) = 0;
    virtual qint32 GetFieldCount() const = 0;
    // Throws for an index outside 0..GetFieldCount()-1.
    virtual QString GetFieldName(qint32 index) const = 0;
    virtual qint32 GetFieldSize(qint32 index) const = 0;
    virtual qint32 GetFieldType(qint32 index) const = 0;
    // The current row's value of a field, as text. Throws at the end position.
    virtual QVariant GetFieldValue(qint32 index) const = 0;
    virtual void MoveFirst() = 0;
    virtual void MoveLast() = 0; // to the end position, not to the last row
    virtual void MoveNext() = 0;
    virtual void MovePrevious() = 0;
    virtual bool BegOfFile() const = 0;
    virtual bool EndOfFile() const = 0;
};

// Field type number of text fields, and the declared size of every snapshot field.
inline constexpr qint32 kFieldTypeText = 8;
inline constexpr qint32 kFieldSize = 50;

// A recordset over rows held in memory, complete before the first interface call.
// Derived classes (one per catalogue) fill the rows in their constructor through
// appendRow(); the cursor starts at 0. Values are kept one per field, so a value that
// holds "|" reaches the report whole.
class SnapshotRecordset : public IVSReportRecordset
{
public:
    explicit SnapshotRecordset(QStringList fieldNames, std::vector<QStringList> rows = {});

    void ApplyFilter(const QString& filter) override;
    void ApplySort(const QString& sort) override;
    QVariant GetBookmark() const override;
    void SetBookmark(const QVariant& bookmark) override;
    qint32 GetFieldCount() const override;
    QString GetFieldName(qint32 index) const override;
    qint32 GetFieldSize(qint32 index) const override;
    qint32 GetFieldType(qint32 index) const override;
    QVariant GetFieldValue(qint32 index) const override;
    void MoveFirst() override;
    void MoveLast() override;
    void MoveNext() override;
    void MovePrevious() override;
    bool BegOfFile() const override;
    bool EndOfFile() const override;

    qint32 rowCount() const { return static_cast<qint32>(m_rows.size()); }
    qint32 currentRow() const { return m_currentRow; }

protected:
    // For the constructors of derived classes: adds one row (values in field order; a row
    // with fewer values than fields throws on reading a missing one, as a short row would).
    void appendRow(QStringList values);
    void reserveRows(qsizetype count);

private:
    QStringList m_fieldNames;
    std::vector<QStringList> m_rows;
    qint32 m_currentRow = 0;
};

} // namespace report
