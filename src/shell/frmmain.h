#pragma once
// `frmMain`, the program's main window: the HTML home page under the main ribbon and status bar.
// It reads DBSOURCE when it loads, dispatches home-page clicks and commands (dispatch.h), opens
// one feature window at a time (features.h), checks once for newer data on the update server, and
// when it closes ends the program: every other window closed through its own close path, then the
// table engine ended.
#include "commandbars/commandbars.h"
#include "commandbars/iconstore.h"
#include "common/secretbox.h"
#include "net/http.h"
#include "shell/appsettings.h"
#include "shell/dispatch.h"
#include "shell/homepicture.h"
#include "shell/host.h"
#include "shell/updatecheck.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <future>
#include <memory>

class QTimer;

namespace web {
class HomePageView;
}

namespace shell {

class HomePictureView;
class LoadingPanel;
class UpdatePopup;

class FrmMain : public QMainWindow, public MainWindowHost, private ActionHandler
{
    Q_OBJECT
public:
    enum class LoadResult
    {
        Loaded,
        Closed // DBSOURCE could not be read: its message was shown and the window closed itself
    };

    explicit FrmMain(AppSettings settings, common::SecretKeyStore keys = common::SecretKeyStore(),
                     QWidget* parent = nullptr);
    ~FrmMain() override;

    // The load: home page, caption, ribbon, status bar, "Ctrl+N", saved theme, DBSOURCE, home-page
    // timer. Reads `productTitle`, `settingsFolder` and `codeEngine` of the program-wide state.
    LoadResult load();

    // Where the home page's picture is kept (shell/homepicture.h); empty: no picture is shown or
    // taken. Set before load().
    void setHomePictureFolder(const QString& folder) { m_pictureFolder = folder; }

    // The state the other parts and the tests look at.
    commandbars::CommandBars& commandBars() { return *m_bars; }
    // The live home page. When a picture of the page stands in at start-up, the web view is made
    // after the picture is on screen; asking for it here makes it at once.
    web::HomePageView* homePage();
    bool homePageMade() const { return m_view != nullptr; }
    HomePictureView* homePicture() const { return m_picture; }
    QWidget* picContainer() const { return m_container; }
    LoadingPanel* loadingPanel() const { return m_loading; }
    Dispatcher& dispatcher() { return m_dispatcher; }
    QTimer* timerTampil() const { return m_timerTampil; }
    QTimer* timerUpdate() const { return m_timerUpdate; }
    UpdatePopup* updatePopup() const { return m_popup.get(); }
    bool activatedOnce() const { return m_activatedOnce; }
    // The close path has run to its end: every other window closed, the engine ended, closed()
    // emitted.
    bool hasClosed() const { return m_ended; }
    const AppSettings& settings() const { return m_settings; }

    // The first activation starts the update check's timer; later ones do nothing.
    void handleActivation();
    // The update check (the timer's tick); runs once per program run. While a command runs (an
    // opener yielding to the event loop) it waits a second rather than hold the opener up.
    void runUpdateCheck();

    // Test seam: how web pages are opened (default: the desktop's browser). Dialogs and pop-up
    // menus go through shell/choices.h.
    void setWebPageOpener(std::function<void(const QUrl&)> opener);

    // MainWindowHost.
    QWidget* mainWindow() override { return this; }
    void showLoadingPanel() override;
    void hideLoadingPanel() override;
    bool isLoadingPanelVisible() const override;
    void setLoadingProgress(int percent) override;
    int loadingProgress() const override;
    void focusHomePage() override;
    void showFeatureWindow(QWidget* featureWindow) override;
    void featureWindowClosed() override;
    const commandbars::IconStore& iconStore1() const override { return m_im1; }
    const commandbars::IconStore& iconStore2() const override;
    const commandbars::IconStore& dialogIconStore() const override;
    QIcon treeImage(const QString& key) const override;
    QIcon featureWindowIcon() const override { return windowIcon(); }
    void themeChildFrame(QWidget* child) override;
    void updateStatusBarMain() override;

signals:
    // The close path has run (every other window closed, the engine ended); the program ends.
    void closed();
    // The home page is on screen for the first time this run: its picture, or the live page.
    void homePageOnScreen();
    // The live page has loaded (each time it loads).
    void homePageLoaded();
    // A new picture of the home page was saved.
    void homePictureSaved();
    // The saved picture has the size the live page is shown at: none is taken this run.
    void homePictureKept();
    void updateCheckFinished(const shell::UpdateCheckResult& result);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ActionHandler.
    void openFeature(const QString& opener) override;
    void openDialog(const QString& dialog, bool testsLoadFailed) override;
    int choosePopupItem(const QList<commandbars::Item>& items) override;
    void openHelp() override;
    void openWebPage(WebSite site) override;
    void showHomePage() override;
    void exitProgram() override;
    void applyTheme(int number) override;

    bool readDbSource();
    void settleInterruptedInstall();
    void adoptInstalledDataDate();
    void applySavedSkin(std::optional<int> skin);
    void showHomePicture();
    void fitHomePicture();
    void waitForHomePicture();
    void runClosePath();
    void layoutClientArea();
    QString homePageFile() const;
    void makeHomePageView();
    void startHomePage();
    void livePageDrawn();
    void dropHomePicture();
    void takeHomePicture();
    void markOnScreen();

    AppSettings m_settings;
    common::SecretKeyStore m_keys;
    commandbars::IconStore m_im1;
    mutable commandbars::IconStore m_im2; // loaded on first use: the main window itself shows none
    mutable bool m_im2Loaded = false;
    mutable commandbars::IconStore m_im2Dialog; // the same pictures, chosen for the dialogs' face
    mutable bool m_im2DialogLoaded = false;
    mutable QHash<QString, QIcon> m_treeImages;
    std::unique_ptr<commandbars::CommandBars> m_bars;
    Dispatcher m_dispatcher;
    QWidget* m_client = nullptr;
    QWidget* m_container = nullptr; // PicContainer
    web::HomePageView* m_view = nullptr; // made by makeHomePageView()
    HomePictureView* m_picture = nullptr;
    QString m_pictureFolder;
    QString m_pageStamp;
    QSize m_pictureSize;          // the saved picture's, once read: no need to take another at it
    int m_pictureWaits = 0;       // looks at the window while the picture waits to be painted
    int m_pictureShownWaits = 0;  // ... of them, with the window on screen
    bool m_pictureTaken = false;  // one picture per run at most
    bool m_onScreen = false;
    bool m_homeStarted = false;   // the live page was asked for
    std::future<std::optional<HomePicture>> m_pictureLoad; // read while the window loads
    LoadingPanel* m_loading = nullptr;
    QTimer* m_timerTampil = nullptr;
    QTimer* m_timerUpdate = nullptr;
    net::HttpClient m_http;
    std::unique_ptr<UpdatePopup> m_popup;
    std::function<void(const QUrl&)> m_webOpener;
    bool m_activatedOnce = false;
    bool m_checkDone = false;
    bool m_closed = false; // the close path has started
    bool m_ended = false;  // ... and has run to its end
};

} // namespace shell
