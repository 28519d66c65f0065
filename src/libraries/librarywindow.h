#pragma once
// What the library windows (tax court, news, articles, e-learning, reference documents, update
// history) add to the catalogue-window frame (docview::CatalogueWindow, built from their
// LibraryWindowConfig, libraryconfig.h): the document half, a text-control viewer with the "Find"
// bar on 1636 and page setup on 1060; the record's body from the configuration's memo; print,
// find-bar and export commands, and the search and reload of the windows that have them; the
// focus on the client area before every command.
//
// A window derives from it and writes what is its own:
//
//   class FrmArtikel : public LibraryWindow
//   {
//       FrmArtikel(shell::MainWindowHost* host) : LibraryWindow(ArticleWindowConfig(), host) {}
//       std::shared_ptr<docview::CatalogueRows> catalogueRows() const override; // the grid's rows
//       bool loadContent() override;             // the first fill (the frame opened the tables)
//       void showSelectedRecord(int row) override;  // a row's document: showRecord() or showBody()
//   };
//
// See src/libraries/README.md.
#include "docview/cataloguewindow.h"
#include "libraries/libraryconfig.h"

#include <QByteArray>

namespace docview {
class TextViewer;
}

namespace libraries {

class LibraryWindow : public docview::CatalogueWindow
{
    Q_OBJECT
public:
    docview::TextViewer* viewer() const { return m_viewer; }

protected:
    LibraryWindow(const LibraryWindowConfig& config, shell::MainWindowHost* host);

    // The viewer: the first visible page counted, the find bar on 1636, page setup on 1060, the
    // configuration's right-click menu (none when it lists none), the section pane left as the
    // document opened; the page and section panes kept when the configuration lists them.
    docview::DocumentHalf* createDocument() override;
    // The configuration's body field.
    void tablesOpened() override;
    // The client area takes the focus and the window repaints before every command.
    void commandStarting(int id) override;
    // The search dialog (1001) and reload (1633), print preview (1006, 1048), and the find bar
    // (1008) and export (1067) where the configuration lists them. A window with commands of its
    // own handles them first and ends with LibraryWindow::ownCommand(id).
    bool ownCommand(int id) override;
    // The find bar's tick on 1008; a window with ticks of its own calls this too.
    void ownCommandState(commandbars::Control& control) override;
    void closeTables() override;

    // "Pencarian Dokumen" and "Reload Database", in the windows that have them.
    virtual void openSearch() {}
    virtual void reload() {}

    // A body in the document: the page footers, the caret at the start, and, unless `mark` is
    // false, the first occurrence of `highlightWords`(0) painted yellow.
    void showBody(const QByteArray& rtf, bool mark = true);
    // Catalogue row `row` showing `record` of `mainTable`: its body field (the configuration's),
    // the row counter and the information pane with `info`. False when the record cannot be
    // reached: the engine's error is reset and the document keeps what it showed.
    bool showRecord(int row, std::int32_t record, const QString& info);

private:
    QString m_bodyField;
    common::FieldHandle m_body = nullptr;
    docview::TextViewer* m_viewer = nullptr;
};

} // namespace libraries
