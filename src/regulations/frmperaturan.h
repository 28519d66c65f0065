#pragma once
// `frmPeraturan`: the regulation window, a catalogue window (docview::CatalogueWindow). The
// catalogue of one regulation family (newest first) in the pane "Katalog Peraturan", the
// favourites tree in "Dokumen Favorites", and the selected regulation's text with its status
// notice and in-text links in a centred column, under its ribbon and over its status bar (family,
// type, number, status, view switch, zoom).
//
// What is its own: the configuration (RegulationWindowConfig: ribbon, keys, family and
// regulation panes, the two docking panes), the document pane in the rich-text box, the
// favourites pane with backup and restore, the document font, the linked-document window, and the
// commands that open the search, print, export and favourites dialogs. The load, the command
// routing, the catalogue, navigation, sorts, pane commands, display settings, zoom and view, and
// the close path are the frame's.
#include "docview/cataloguewindow.h"
#include "regulations/frmdisplaylink.h"
#include "regulations/regulationrecord.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

namespace regulations {

class DocumentPane;
class FavoritesPane;
struct CopyResult;

// The regulation window as the frame builds it: its bars ("&Berkas", the tab "Dokumentasi
// Peraturan" with its search, document, catalogue and favourites groups, the quick-access bar,
// the keys and the status panes, the first showing `familyName`), the catalogue pane "Katalog
// Peraturan" and the favourites pane "Dokumen Favorites", the document in a centred column, the
// display settings with the font, and the regulation tables the opener opened. A command may run
// another of the window's ("Pencarian Berikutnya" without a result runs the search).
docview::CatalogueWindowConfig RegulationWindowConfig(const QString& familyName);

class FrmPeraturan : public docview::CatalogueWindow
{
    Q_OBJECT
public:
    // `host` lends the icons, the tree pictures and the way back to the home page; it may be null
    // (the window then has no icons and nothing to return to). The status bar shows the family of
    // `documentFamily` as it is now.
    explicit FrmPeraturan(shell::MainWindowHost* host);
    ~FrmPeraturan() override;

    // The narrowest the document column gets while panes stand beside it.
    static constexpr int kDocumentColumnMinWidth = 360;

    // What the opener does after a good load, before showing the window: resets the search state,
    // makes the keyword history and fills the catalogue (selecting its first row).
    void prepareForShow() override;

    // Shows the regulation with this ID in the linked-document window (opening it when needed).
    void openLinked(std::int32_t regulationId);
    // A favourites node was clicked: its regulation (0: a folder or the root).
    void openFavoriteDocument(std::int32_t regulationId);
    void backupFavorites();
    void restoreFavorites();

    FavoritesPane* favorites() const { return m_favorites; }
    DocumentPane* document() const { return m_document; }
    FrmDisplayLink* linkedWindow() const { return m_linked.data(); }

protected:
    // The load's steps: the linked and attachment windows counted closed; the catalogue over
    // `recordList`; the document pane (made before the catalogue); the favourites pane; the
    // regulation fields and the favourites tree (a tree that cannot be read fails the load).
    void loadStarting() override;
    std::shared_ptr<docview::CatalogueRows> catalogueRows() const override;
    docview::DocumentHalf* createDocument() override;
    QWidget* paneContent(int paneId) override;
    bool loadContent() override;
    // Every command starts with the focus in the document's text.
    void commandStarting(int id) override;
    bool ownCommand(int id) override;
    void ownCommandState(commandbars::Control& control) override;

    void showSelectedRecord(int row) override;
    QString listQuery() const override;
    void beforeClose() override;
    void applyDisplaySettings(const docview::DisplaySettings& settings) override;
    void collectDisplaySettings(docview::DisplaySettings& settings) const override;
    void restoreDisplayDefaults() override;

private:
    // Puts a new linked-document window beside the catalogue pane, over the document side.
    void placeBesideCatalogue(QWidget* window) const;
    // The text's font as designed (Verdana 8.25 points), when no view font is set.
    static QFont designFont();
    void showCurrentRegulation(const RegulationSnapshot& regulation);
    void changeDocumentFont();
    void rebuildFavorites();
    // A favourites backup or restore: `copy` under the progress panel captioned `caption` &
    // " .... " & its percent & "%", the window busy meanwhile (the copy holds FAVORITE open).
    CopyResult copyUnderPanel(const QString& caption,
                              const std::function<CopyResult(const std::function<void(int)>&)>& copy);
    void documentCommand(int id);
    void linkClicked(int index);

    DocumentPane* m_document = nullptr;
    FavoritesPane* m_favorites = nullptr;
    QPointer<FrmDisplayLink> m_linked;
    RegulationFields m_fields;
};

} // namespace regulations
