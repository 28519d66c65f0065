#pragma once
// A catalogue pane's content (`PicGrid`): the virtual grid over a record list with its bar docked
// at the bottom edge ("Awal", "Sebelumnya", the "i dari n" counter, "Berikutnya", "Akhir", and
// whatever a window adds). The grid reads rows through its model's row reader; selecting a row
// (by click, keys or the bar) reports the row.
#include "commandbars/commandbars.h"
#include "docview/recordlistmodel.h"

#include <QWidget>

class QTableView;

namespace commandbars {
class IconStore;
class Toolbar;
} // namespace commandbars

namespace docview {

class CatalogueGrid : public QWidget
{
    Q_OBJECT
public:
    // Where the bar stands: under the grid (the regulation and treaty windows), above it (the
    // library windows), or nowhere.
    enum class BarPlace
    {
        Bottom,
        Top,
        None
    };

    CatalogueGrid(const QString& barTitle, const QStringList& headers, const QList<int>& columnWidths,
                  const commandbars::IconStore* icons, const QList<commandbars::Item>& extraItems, QWidget* parent);

    RecordListModel* model() const { return m_model; }
    QTableView* view() const { return m_view; }
    commandbars::CommandBars& bars() const { return *m_bars; }
    commandbars::Toolbar* toolbar() const { return m_toolbar; }

    // `RefreshCatalogueGrid`: the grid takes `count` rows of `records`, reads them anew and selects
    // its first row (which reports it; an empty list reports row -1).
    void refresh(const std::vector<std::int32_t>* records, int count);
    // 1021 first, 1022 next, 1023 previous, 1024 last; nothing on an empty grid.
    void navigate(int commandId);
    void selectRow(int row);
    int currentRow() const;
    // Column `column` at least as wide as a cell needs to show `text` whole.
    void fitColumnTo(int column, const QString& text);
    void setBarPlace(BarPlace place);
    // The navigation buttons enabled only while the grid has rows (otherwise always enabled).
    void setNavigationNeedsRows(bool needsRows);
    // The header's arrow: the column a header click sorted on and which way; -1 shows none (a
    // ribbon sort, or no sort yet).
    void showSortDirection(int column, Qt::SortOrder order);
    int sortColumn() const { return m_sortColumn; }
    // The counter (label 1054).
    void setCounter(const QString& text);
    QString counter() const;

signals:
    void currentRowChanged(int row);
    void headerClicked(int column);
    void rowActivated(int row);
    // A bar item that is not a navigation command.
    void commandRequested(int id);

private:
    RecordListModel* m_model;
    QTableView* m_view;
    commandbars::CommandBars* m_bars;
    commandbars::Toolbar* m_toolbar;
    int m_lastReported = -2;
    bool m_navigationNeedsRows = false;
    bool m_refreshing = false;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::DescendingOrder;
};

} // namespace docview
