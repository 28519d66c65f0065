#pragma once
// The report grids of the rate windows (the decree rates, Bank Indonesia's two tables of a date
// and the by-currency list): a read-only grid of texts with fixed columns (header centred, width,
// alignment), rows shaded on every other row from the first, or cells shaded by their tag (a
// cell without one: the name, code and unit cells and a rate the record lacks).
//
//   RateGrid* grid = new RateGrid(QStringLiteral("CJGrid2"), {{"No.", 40, Qt::AlignRight}, ...}, parent);
//   grid->setRows(rows);                      // rows of texts, in the order shown
#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <QTableView>
#include <vector>

namespace rates {

struct RateColumn
{
    QString header;
    int width = 100; // pixels at the designs' 8-point font; widened to fit the header
    Qt::Alignment alignment = Qt::AlignLeft;
};

// Every other row from the first (0-based even rows).
inline const QColor kScreenRowShade(225, 225, 225);
// A rate table's cell without a tag.
inline const QColor kUntaggedCellShade(249, 249, 127);

enum class RateShading
{
    Rows,        // even rows RGB(225,225,225)
    UntaggedCells // cells whose tag is empty RGB(249,249,127)
};

class RateTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    RateTableModel(const std::vector<RateColumn>& columns, RateShading shading, QObject* parent);

    // Replaces every row. `tags` (optional) gives each cell's tag, row by row.
    void setRows(std::vector<QStringList> rows, std::vector<QStringList> tags = {});
    void clear() { setRows({}); }
    const QStringList& rowTexts(int row) const { return m_rows[static_cast<std::size_t>(row)]; }
    QString text(int row, int column) const;
    QString tag(int row, int column) const;
    // The background a cell is painted with (invalid: the grid's own).
    QColor background(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<RateColumn> m_columns;
    RateShading m_shading;
    std::vector<QStringList> m_rows;
    std::vector<QStringList> m_tags;
};

class RateGrid : public QTableView
{
    Q_OBJECT
public:
    RateGrid(const QString& objectName, const std::vector<RateColumn>& columns, RateShading shading,
             QWidget* parent);

    RateTableModel* rateModel() const { return m_model; }
    void setRows(std::vector<QStringList> rows, std::vector<QStringList> tags = {});
    int rowCount() const { return m_model->rowCount(); }
    // The sum of the column widths plus the frame: the width a grid of the designs keeps.
    int naturalWidth() const;

private:
    RateTableModel* m_model;
};

} // namespace rates
