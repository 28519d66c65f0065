#pragma once
// `frmPengadilanPajak`: the tax-court decisions on the library frame. The catalogue lists every
// decision (number, tax year, category), newest tax year first; the selected decision's text shows
// in the document with the searched word painted. Its own commands: the search dialog (1001),
// reload (1633) and the sorts by number, year and category (1015-1020).
#include "common/state.h"
#include "libraries/courtcatalogue.h"
#include "libraries/frmsearchpengadilan.h"
#include "libraries/librarywindow.h"

namespace libraries {

class FrmPengadilanPajak : public LibraryWindow, public CourtSearchOwner
{
    Q_OBJECT
public:
    explicit FrmPengadilanPajak(shell::MainWindowHost* host) : LibraryWindow(CourtWindowConfig(), host) {}

    // --- CourtSearchOwner (the search dialog publishes its result through these) ---------------
    CourtCatalogue& courtCatalogue() override { return *m_catalogue; }
    // `LoadData`: every decision again, nothing highlighted, the first row shown.
    void loadData() override;
    void catalogueChanged() override { rowsChanged(); }

protected:
    std::shared_ptr<docview::CatalogueRows> catalogueRows() const override { return m_catalogue; }
    bool loadContent() override;
    void showSelectedRecord(int row) override;
    // "Pencarian Dokumen": the modal search dialog.
    void openSearch() override;
    // "Reload Database": the reload panel over the window while every decision is listed again.
    void reload() override;

private:
    std::shared_ptr<CourtCatalogue> m_catalogue = std::make_shared<CourtCatalogue>();
    FrmSearchPengadilan* m_search = nullptr;
};

} // namespace libraries
