#pragma once
// `frmPeraturan`: the regulation window. The catalogue of one regulation family (newest first) in
// the pane "Katalog Peraturan", the favourites tree in "Dokumen Favorites", and the selected
// regulation's text with its status notice and in-text links in a centred column, under its
// ribbon and over its status bar (family, type, number, status, view switch, zoom).
//
// Opened by the regulation opener (register.h) after the tables are open; its close path releases
// the tables and brings the home page back.
#include "docview/documentviewerwindow.h"
#include "regulations/linkedwindow.h"
#include "regulations/regulationrecord.h"

#include <QPointer>
#include <functional>
#include <optional>

namespace shell {
class MainWindowHost;
}
namespace cmdbars {
class IconStore;
}
namespace docview {
class CatalogueGrid;
}

namespace regulations {

class DocumentPane;
class FavoritesPane;

class FrmPeraturan : public docview::DocumentViewerWindow
{
    Q_OBJECT
public:
    // `host` lends the icons, the tree pictures and the way back to the home page; it may be null
    // (the window then has no icons and nothing to return to).
    explicit FrmPeraturan(shell::MainWindowHost* host);
    ~FrmPeraturan() override;

    // The load. False when it failed: `formLoadFailed` is then set (after the message, when the
    // failure has one) and the window must be deleted by its opener.
    bool load();
    // What the opener does after a good load, before showing the window: resets the search state,
    // makes the keyword history and fills the catalogue (selecting its first row).
    void prepareForShow();

    // `RefreshCatalogueGrid`: the grid takes `recordCount` rows and selects the first.
    void refreshCatalogueGrid();
    // The window's command handler (ribbon, quick-access bar, keys, and the commands the bars pass).
    void executeCommand(int id);

    // Shows the regulation with this ID in the linked-document window (opening it when needed).
    void openLinked(std::int32_t regulationId);
    // A favourites node was clicked: its regulation (0: a folder or the root).
    void openFavoriteDocument(std::int32_t regulationId);
    void backupFavorites();
    void restoreFavorites();
    bool busy() const { return m_busy; }

    docview::CatalogueGrid* catalogue() const { return m_catalogue; }
    FavoritesPane* favorites() const { return m_favorites; }
    DocumentPane* document() const { return m_document; }
    FrmDisplayLink* linkedWindow() const { return m_linked.data(); }
    int zoomPercent() const { return m_zoom; }
    bool fullPageView() const { return m_fullPage; }
    QString columnTag(int column) const;

    // Seams for the tests: file dialogs (save: true for a backup) and the font dialog.
    using FileChooser =
        std::function<QString(QWidget* owner, bool save, const QString& title, const QString& suggested)>;
    static void setFileChooser(FileChooser chooser);
    using FontChooser = std::function<std::optional<QFont>(QWidget* owner, const QFont& current)>;
    static void setFontChooser(FontChooser chooser);

protected:
    void applyDisplaySettings(const docview::DisplaySettings& settings) override;
    void collectDisplaySettings(docview::DisplaySettings& settings) const override;
    void restoreDisplayDefaults() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildRibbon();
    void buildStatusBar();
    void updateCommandStates(cmdbars::Control& control);
    void layoutDocumentColumn();
    void showSelectedRecord(int row);
    void showCurrentRegulation(const RegulationSnapshot& regulation);
    void applySort(const QString& expression);
    void toggleColumnSort(int column);
    void setFullPageView(bool full);
    void sliderScrolled(int command, int position);
    void changeDocumentFont();
    void rebuildFavorites();
    void documentCommand(int id);
    void linkClicked(int index);
    void runClosePath();
    const cmdbars::IconStore* icons() const;

    shell::MainWindowHost* m_host;
    docview::CatalogueGrid* m_catalogue = nullptr;
    FavoritesPane* m_favorites = nullptr;
    DocumentPane* m_document = nullptr;
    QPointer<FrmDisplayLink> m_linked;
    RegulationFields m_fields;
    QString m_tags[5];
    int m_zoom = 100;
    bool m_fullPage = false;
    bool m_busy = false;
    bool m_closed = false;
};

} // namespace regulations
