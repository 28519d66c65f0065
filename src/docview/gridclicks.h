#pragma once
// The report grids' answer to a click where no row is (below the last row, or beside the last
// column): nothing. The row marked stays marked, as the counter and the record shown beside the
// grid still say it is; the grid only takes the focus.
class QAbstractItemView;

namespace docview {

// Installs the behaviour on `view` (for as long as the view lives).
void KeepRowOnEmptyClicks(QAbstractItemView* view);

} // namespace docview
