#pragma once
// The column header of the catalogue grids: its sort arrow points up (▲) over a column sorted
// ascending and down (▼) over one sorted descending, as the report grids of the platform show it,
// whichever way the widget style in use draws its own header arrows. The arrow stands right after
// the caption, so a section wider than the pane shows it where the caption is seen, and the caption
// keeps its place in the section whether sorted or not.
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
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    // Where the arrow of the sorted section in `rect` goes beside its caption; empty when caption
    // and arrow do not both fit (the style then places them itself).
    QRect arrowBesideCaption(const QRect& rect, int logicalIndex) const;

    mutable bool m_arrowApart = false;        // the section is drawn without its arrow, which follows
    mutable const QStyle* m_probed = nullptr; // the style last asked which way it draws
    mutable bool m_sortUpPointsUp = true;
};

// Whether `style` draws the header arrow of QStyleOptionHeader::SortUp pointing up (true when it
// draws nothing that tells).
bool SortUpPointsUp(const QStyle* style);

} // namespace docview
