#pragma once
// `frmBerita`: the tax news clippings on the library frame. The catalogue is virtual over
// `recordList` (row number, date, source, title), newest first; the grid reads its cells through a
// second handle on DFBERITA, so painting never moves the table the relation and a running search
// stand on. Its own commands: the search dialog (1001) and "Reload Database" (1633); the sorts by
// date and source (1017-1020 and the header clicks) are the frame's, through the rows' re-sort,
// which keeps a search result's hits.
#include "libraries/frmsearchberita.h"
#include "libraries/librarywindow.h"
#include "libraries/newscatalogue.h"

namespace libraries {

class FrmBerita : public LibraryWindow, public NewsSearchOwner
{
    Q_OBJECT
public:
    explicit FrmBerita(shell::MainWindowHost* host);

    // --- NewsSearchOwner ----------------------------------------------------------------------------
    // The list in `recordList` is new: the grid takes it and shows its first row.
    void newsListChanged() override;
    // "Reload Database": every clipping again, newest first, nothing highlighted.
    void reloadNews() override;

protected:
    std::shared_ptr<docview::CatalogueRows> catalogueRows() const override { return m_rows; }
    // The grid and the bodies read through the second handle.
    void tablesOpened() override;
    bool loadContent() override;
    void showSelectedRecord(int row) override;
    // "Pencarian Dokumen": the modal search dialog.
    void openSearch() override;
    void reload() override { reloadNews(); }
    void closeTables() override;

private:
    // The grid's rows, read through the second handle once the tables are open.
    std::shared_ptr<NewsListRows> m_rows;
    NewsRowReader m_clippings;
    FrmSearchBerita* m_search = nullptr;
};

} // namespace libraries
