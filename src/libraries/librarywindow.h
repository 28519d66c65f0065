#pragma once
// The library window frame: one window class for the tax-court, article, news, e-learning and
// reference-document windows, built from a LibraryWindowConfig (libraryconfig.h) on the
// catalogue-document window base (docview::CatalogueWindow).
//
// From the configuration the frame builds the ribbon (the "&Berkas" menu, the one tab with its
// "Dokumen" group and the optional catalogue group, the help button at the end of the tab row,
// the quick-access bar), the key bindings, the catalogue pane with its bar above the grid, the
// status bar's information panes followed by the view switch, zoom text and zoom slider, and the
// document half (the text-control viewer with its "Find" bar). It reads the display settings of
// the configuration's key, follows the theme's page colour, guards every command against a
// second one arriving while it runs, and closes through the base's close path.
//
// A window derives from it and writes what is its own:
//
//   class FrmArtikel : public LibraryWindow
//   {
//       FrmArtikel(shell::MainWindowHost* host) : LibraryWindow(ArticleWindowConfig(), host) {}
//       std::shared_ptr<docview::CatalogueRows> catalogueRows() const override; // the grid's rows
//       bool loadContent() override;             // the first fill (the frame opened the tables)
//       void showSelectedRecord(int row) override;  // a row's document: showRecord() or showBody()
//       bool ownCommand(int id) override;        // search, reload, ... (false: not mine)
//   };
//
// See src/libraries/README.md.
#include "docview/cataloguewindow.h"
#include "docview/featuretables.h"
#include "libraries/libraryconfig.h"

#include <QByteArray>
#include <QList>

namespace docview {
class TextViewer;
}

namespace libraries {

class LibraryWindow : public docview::CatalogueWindow
{
    Q_OBJECT
public:
    ~LibraryWindow() override;

    const LibraryWindowConfig& config() const { return m_config; }
    docview::TextViewer* viewer() const { return m_viewer; }

    // The frame's steps around the window's loadContent(); false when the load failed (the opener
    // then deletes the window).
    bool load() final;

    // `ExecuteCommand`: ignored while another command runs; the window's own commands first, then
    // the document's, then the frame's (navigation, sorts, panes, display settings, help, close).
    void executeCommand(int id);
    bool commandBusy() const { return m_commandBusy; }

protected:
    LibraryWindow(const LibraryWindowConfig& config, shell::MainWindowHost* host);

    // --- what a window gives --------------------------------------------------------------------
    // The catalogue grid's rows (a window with a catalogue pane). Their columns are the grid's
    // (each at least as wide as its fitText at the window's font), and the columns' sorts are the
    // header clicks' and the ribbon's sort commands.
    virtual std::shared_ptr<docview::CatalogueRows> catalogueRows() const { return {}; }
    // Fills the window's catalogue (or shows its document), the configuration's tables open;
    // false when the load failed (`formLoadFailed` is then set by the frame).
    virtual bool loadContent() = 0;
    // The window's own commands; false for an id that is not its own.
    virtual bool ownCommand(int /*id*/) { return false; }
    // Check marks and enabled states of the window's own commands.
    virtual void ownCommandState(commandbars::Control& /*control*/) {}

    // Closes the configuration's tables (a window that opens more closes them and calls this).
    void closeTables() override;

    // --- what the frame offers the window ----------------------------------------------------------
    // The configuration's tables while the window is open (extraTable() for the further ones).
    const docview::TableSession& tables() const { return m_tables; }
    // The opener's loading panel percent, for the first fill.
    docview::ProgressFn loadingProgress() const;
    // A body in the document: the page footers, the caret at the start, and, unless `mark` is
    // false, the first occurrence of `highlightWords`(0) painted yellow.
    void showBody(const QByteArray& rtf, bool mark = true);
    // Catalogue row `row` showing `record` of `mainTable`: its body field (the configuration's),
    // the row counter and the information pane with `info`. False when the record cannot be
    // reached: the engine's error is reset and the document keeps what it showed.
    bool showRecord(int row, std::int32_t record, const QString& info);
    // `recordList` holds a new list (a fill, a search's hits): the grid shows it, its first row
    // selected, with no sort arrow on its header.
    void showNewList();
    // No sort arrow on the catalogue's header: the list is in an order that is no column's (a new
    // list, a search's hits, a ribbon sort).
    void clearSortArrow();
    // The information pane `paneId` shows its prefix and `value`; the value is what the status
    // bar's pane list shows.
    void showInfo(int paneId, const QString& value);
    // The window's caption `productTitle` & " - " & `caption`.
    void setFeatureCaption(const QString& caption);

private:
    void buildStatusBar();
    void buildCatalogue();
    // The pane's width when docked left or right.
    int paneWidth(const DockPaneSpec& spec) const;
    void updateCommandState(commandbars::Control& control);
    void toggleFindBar();

    LibraryWindowConfig m_config;
    docview::TableSession m_tables;
    common::FieldHandle m_body = nullptr;
    docview::TextViewer* m_viewer = nullptr;
    bool m_commandBusy = false;
};

} // namespace libraries
