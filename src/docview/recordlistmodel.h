#pragma once
// The catalogue grids' model: row i shows table record `records`[i]. Nothing is copied from the
// table up front; a row's texts are read when the view first asks for it (by going to its record)
// and kept in a small cache of recently drawn rows, so opening 50,000 rows costs nothing and
// scrolling reads only what comes into view. Even rows (the first, third, ...) are drawn on grey.
#include <QAbstractTableModel>
#include <QCache>
#include <QColor>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace docview {

class RecordListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The texts of one row, by column, read from table record `record`. An empty list draws an
    // empty row (a record that cannot be read).
    using RowReader = std::function<QStringList(int row, std::int32_t record)>;

    explicit RecordListModel(const QStringList& headers, QObject* parent = nullptr);

    void setRowReader(RowReader reader) { m_reader = std::move(reader); }
    // The background of a row from its index and texts; nothing keeps the view's own. Without one,
    // even rows are striped (stripeColour()).
    using RowColour = std::function<std::optional<QColor>(int row, const QStringList& texts)>;
    void setRowColour(RowColour colour) { m_colour = std::move(colour); }
    // The alignment of each column's texts (left and centred vertically where none is given).
    void setAlignments(const QList<Qt::Alignment>& alignments) { m_alignments = alignments; }
    // The alignment of each column's header caption (the header's own where none is given).
    void setHeaderAlignments(const QList<Qt::Alignment>& alignments);
    // The list the rows come from (not owned; it must outlive the model or be replaced) and the
    // number of rows shown (at most the list's size). Resets the model.
    void setRecords(const std::vector<std::int32_t>* records, int count);
    // Forget every read row and draw again (after the list or the data changed).
    void refresh();

    std::int32_t recordAt(int row) const;
    QStringList headers() const { return m_headers; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The background of even rows.
    static QColor stripeColour() { return QColor(225, 225, 225); }

private:
    const QStringList* row(int index) const;

    QStringList m_headers;
    RowReader m_reader;
    RowColour m_colour;
    QList<Qt::Alignment> m_alignments;
    QList<Qt::Alignment> m_headerAlignments;
    const std::vector<std::int32_t>* m_records = nullptr;
    int m_count = 0;
    mutable QCache<int, QStringList> m_cache;
};

} // namespace docview
