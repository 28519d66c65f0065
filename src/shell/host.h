#pragma once
// What the main window (`frmMain`) lends to the other windows: the loading panel and its percent
// bar, the home page's focus, the icon stores and tree images, the theming of child windows, the
// status-bar refresh after an update, and the show/hide steps around a feature window.
//
// Feature windows and dialogs of every subsystem reach the live main window through
// mainWindowHost(); the openers receive it as an argument.
#include <QIcon>
#include <QString>

class QWidget;

namespace commandbars {
class IconStore;
}

namespace shell {

class MainWindowHost
{
public:
    virtual ~MainWindowHost() = default;

    // The main window itself (owner of feature windows and dialogs).
    virtual QWidget* mainWindow() = 0;

    // The loading panel ("Load Database..." with its percent bar `Flood`).
    virtual void showLoadingPanel() = 0;
    virtual void hideLoadingPanel() = 0;
    virtual bool isLoadingPanelVisible() const = 0;
    // Percent 0-100 (clamped); feature windows report their loading on it.
    virtual void setLoadingProgress(int percent) = 0;
    virtual int loadingProgress() const = 0;

    // Moves the keyboard focus to the home page.
    virtual void focusHomePage() = 0;

    // The last step of a successful opener: shows the feature window modeless, owned by the main
    // window; resets the percent bar, hides the panel, the home page and the main window. Until
    // the window has closed the main window opens no other window or dialog.
    virtual void showFeatureWindow(QWidget* featureWindow) = 0;
    // Called by a feature window's close path, after it has closed its tables and before the
    // window hides: shows the main window again, lets it open things again and starts its
    // home-page timer, so the home page returns 100 ms later.
    virtual void featureWindowClosed() = 0;

    // The main window's icon stores (IM1: main ribbon; IM2: other windows' bars).
    virtual const commandbars::IconStore& iconStore1() const = 0;
    virtual const commandbars::IconStore& iconStore2() const = 0;
    // IM2's pictures for dialog buttons and hint panels: dialogs keep a light face in every theme,
    // so they never take the variants drawn for a dark bar.
    virtual const commandbars::IconStore& dialogIconStore() const { return iconStore2(); }
    // Node images of tree views by key ("Main", "MainClose", "Close", "Open", "Document",
    // "Panduan", "lt"); a null icon for an unknown key.
    virtual QIcon treeImage(const QString& key) const = 0;
    // The icon feature windows take as theirs.
    virtual QIcon featureWindowIcon() const = 0;

    // Before a dialog or child window is shown: it takes the main window's current look.
    virtual void themeChildFrame(QWidget* child) = 0;

    // Rewrites the status bar's "Last Update" pane from `lastUpdateDate`.
    virtual void updateStatusBarMain() = 0;
};

// The live main window, or null when none exists (tests of single dialogs).
MainWindowHost* mainWindowHost();
void setMainWindowHost(MainWindowHost* host);

} // namespace shell
