#pragma once
// `frmArtikel`: the tax articles on the library frame. The catalogue lists every article (running
// number, title, author, source), highest ID first; a header click re-sorts the rows and shows the
// first. The window has no search, reload or sort command of its own.
#include "common/state.h"
#include "libraries/articlecatalogue.h"
#include "libraries/librarywindow.h"

namespace libraries {

class FrmArtikel : public LibraryWindow
{
    Q_OBJECT
public:
    explicit FrmArtikel(shell::MainWindowHost* host) : LibraryWindow(ArticleWindowConfig(), host) {}

protected:
    std::shared_ptr<docview::CatalogueRows> catalogueRows() const override { return m_catalogue; }
    bool loadContent() override;
    void showSelectedRecord(int row) override;

private:
    std::shared_ptr<ArticleCatalogue> m_catalogue = std::make_shared<ArticleCatalogue>();
};

} // namespace libraries
