#pragma once
// `frmUpdateHistory`: the packages the online update installed, on the library frame. The
// catalogue lists the local history newest first (one date: the larger IDHISTORY first) with a
// running number that stays with its row; the document shows the selected package's notes with
// the page footer, or the program folder's "What's New" document (1639), which is also what an
// empty history shows. The window only reads.
#include "libraries/librarywindow.h"
#include "libraries/updatehistory.h"

namespace libraries {

class FrmUpdateHistory : public LibraryWindow
{
    Q_OBJECT
public:
    explicit FrmUpdateHistory(shell::MainWindowHost* host) : LibraryWindow(UpdateHistoryWindowConfig(), host)
    {}

    const UpdateHistoryCatalogue& history() const { return *m_catalogue; }
    // The document pane holds the "What's New" document (1639 is ticked).
    bool whatsNewShown() const { return m_whatsNewShown; }

protected:
    std::shared_ptr<docview::CatalogueRows> catalogueRows() const override { return m_catalogue; }
    bool loadContent() override;
    void showSelectedRecord(int row) override;
    bool ownCommand(int id) override;
    void ownCommandState(commandbars::Control& control) override;
    void closeTables() override;

private:
    // `ShowWhatsNew`: the document from the program folder; `quiet` leaves a missing file unsaid
    // (the load of an empty history). A file that cannot be read changes nothing and says nothing.
    void showWhatsNew(bool quiet);

    std::shared_ptr<UpdateHistoryCatalogue> m_catalogue = std::make_shared<UpdateHistoryCatalogue>();
    common::FieldHandle m_notes = nullptr;
    bool m_whatsNewShown = false;
};

} // namespace libraries
