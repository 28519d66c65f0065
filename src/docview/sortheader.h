#pragma once
// The column header of the catalogue grids: its sort arrow points up (▲) over a column sorted
// ascending and down (▼) over one sorted descending, as the report grids of the platform show it,
// whichever way the widget style in use draws its own header arrows.
#include <QHeaderView>

class QStyle;

namespace docview {

class SortHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit SortHeader(QWidget* parent);

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;

private:
    mutable const QStyle* m_probed = nullptr; // the style last asked which way it draws
    mutable bool m_sortUpPointsUp = true;
};

// Whether `style` draws the header arrow of QStyleOptionHeader::SortUp pointing up (true when it
// draws nothing that tells).
bool SortUpPointsUp(const QStyle* style);

} // namespace docview
