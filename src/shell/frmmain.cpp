#include "shell/frmmain.h"

#include "commandbars/control.h"
#include "commandbars/ribbon.h"
#include "commandbars/statusbar.h"
#include "commandbars/theme.h"
#include "common/dbsource.h"
#include "common/files.h"
#include "common/messages.h"
#include "common/state.h"
#include "common/tablecalls.h"
#include "common/tablefiles.h"
#include "common/yield.h"
#include "shell/choices.h"
#include "shell/features.h"
#include "shell/frmaboutvestara.h"
#include "shell/frmsetdb.h"
#include "shell/homepicture.h"
#include "shell/homepictureview.h"
#include "shell/loadingpanel.h"
#include "shell/mainribbon.h"
#include "shell/startupfiles.h"
#include "shell/startuptrace.h"
#include "shell/themedicons.h"
#include "shell/themes.h"
#include "shell/updatepopup.h"
#include "shell/windowclose.h"
#include "web/homepageview.h"
#include "web/prepare.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWindow>

namespace shell {

using namespace common;

namespace {

constexpr int kHomePageDelayMs = 100;
// The live page settles (fonts, late pictures) this long after it has drawn before its picture
// is taken.
constexpr int kPictureDelayMs = 400;
// How long after the live page has loaded its picture stays at most.
constexpr int kPictureGiveUpMs = 3000;
// Until the picture's first paint starts the live page, the main window is looked at this often:
// a window the window manager has not shown yet is waited for up to kPictureWaitsAtMost looks; one
// on screen has kPictureShownWaitsAtMost looks to get the picture's size and paint it.
constexpr int kPictureWaitMs = 200;
constexpr int kPictureWaitsAtMost = 50;
constexpr int kPictureShownWaitsAtMost = 3;
const QColor kClientColor(228, 236, 247);

} // namespace

FrmMain::FrmMain(AppSettings settings, SecretKeyStore keys, QWidget* parent)
    : QMainWindow(parent), m_settings(std::move(settings)), m_keys(std::move(keys)), m_dispatcher(*this)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QLatin1String(kProductTitle));
    const QString program = ProgramFolder();
    const QIcon icon(JoinPath(program, QStringLiteral("Face/vestara.png")));
    if (!icon.isNull())
        setWindowIcon(icon);

    m_bars = std::make_unique<commandbars::CommandBars>(this);
    m_bars->setIconStore(&m_im1);
    m_bars->setExecuteHandler([this](int id) { m_dispatcher.executeCommand(id); });
    m_bars->setUpdateHandler([](commandbars::Control& control) {
        // The theme menu's tick follows `themeNumber`; other items are not touched.
        const int theme = commandbars::ThemeManager::themeForCommand(control.id());
        if (theme >= 0)
            control.setChecked(theme == md().themeNumber.toInt());
    });

    // The client area shows the window's colour until the home page is shown over it.
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("clientArea"));
    m_client->setAutoFillBackground(true);
    QPalette pal = m_client->palette();
    pal.setColor(QPalette::Window, kClientColor);
    m_client->setPalette(pal);
    setCentralWidget(m_client);
    m_client->installEventFilter(this);

    m_container = new QWidget(m_client);
    m_container->setObjectName(QStringLiteral("PicContainer"));
    m_container->hide();
    m_container->installEventFilter(this);
    // The web view is made by load() (or, where a picture of the page stands in, once the
    // picture is on screen): starting the web engine takes a good part of a second. The window is
    // made ready for it now, so that its arrival does not make the window anew under the user's
    // hand (a new native window loses the clicks queued for the old one and its placement).
    web::prepareWindowForWebView(this);
    m_picture = new HomePictureView(m_container);
    m_picture->hide();
    connect(m_picture, &HomePictureView::elementClicked, this,
            [this](const QString& id) { m_dispatcher.homePageClick(id); });
    connect(m_picture, &HomePictureView::firstPainted, this, [this] {
        markOnScreen();
        // After this paint has reached the screen.
        QTimer::singleShot(0, this, &FrmMain::startHomePage);
    });
    m_loading = new LoadingPanel(m_container);
    m_loading->hide();

    m_timerTampil = new QTimer(this);
    m_timerTampil->setObjectName(QStringLiteral("TimerTampil"));
    m_timerTampil->setSingleShot(true);
    m_timerTampil->setInterval(kHomePageDelayMs);
    connect(m_timerTampil, &QTimer::timeout, this, [this] {
        m_container->show();
        layoutClientArea();
        showHomePicture();
    });
    m_timerUpdate = new QTimer(this);
    m_timerUpdate->setObjectName(QStringLiteral("TimerUpdate"));
    m_timerUpdate->setSingleShot(true);
    m_timerUpdate->setInterval(m_settings.updateCheckDelayMs);
    connect(m_timerUpdate, &QTimer::timeout, this, &FrmMain::runUpdateCheck);

    m_webOpener = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    setMainWindowHost(this);
}

FrmMain::~FrmMain()
{
    if (mainWindowHost() == this)
        setMainWindowHost(nullptr);
    runClosePath();
}

void FrmMain::setWebPageOpener(std::function<void(const QUrl&)> opener)
{
    m_webOpener = std::move(opener);
}

QString FrmMain::homePageFile() const
{
    // The program folder followed by "/Face/index.html", as it ships.
    return ProgramFolder() + QStringLiteral("/Face/index.html");
}

web::HomePageView* FrmMain::homePage()
{
    startHomePage();
    return m_view;
}

void FrmMain::makeHomePageView()
{
    if (m_view)
        return;
    m_view = new web::HomePageView(m_container);
    m_view->setObjectName(QStringLiteral("WebBrowser"));
    m_view->setHandledIds(DispatchTable::elementIds());
    m_view->setExternalOpener([this](const QUrl& url) { m_webOpener(url); });
    connect(m_view, &web::HomePageView::elementClicked, this,
            [this](const QString& id, const QPoint&) { m_dispatcher.homePageClick(id); });
    connect(m_view, &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (ok)
            emit homePageLoaded();
        // A page that failed, or that never says it has drawn, is shown as it is rather than
        // hidden behind the picture of how it was.
        QTimer::singleShot(ok ? kPictureGiveUpMs : 0, this, &FrmMain::dropHomePicture);
    });
    connect(m_view, &web::HomePageView::drawn, this, &FrmMain::livePageDrawn);
    m_view->lower(); // under the picture until it has drawn
    m_loading->raise();
    m_view->show();
    layoutClientArea();
}

void FrmMain::startHomePage()
{
    if (m_homeStarted)
        return;
    m_homeStarted = true;
    makeHomePageView();
    m_view->loadFile(homePageFile());
    MarkStartupStep(QStringLiteral("home page asked for"));
}

void FrmMain::dropHomePicture()
{
    if (m_picture->hasPicture()) {
        m_picture->setPicture(std::nullopt);
        m_picture->hide();
    }
}

void FrmMain::livePageDrawn()
{
    dropHomePicture();
    if (m_view->isVisible())
        markOnScreen();
    if (!m_pictureTaken && !m_pictureFolder.isEmpty() && !m_pageStamp.isEmpty())
        QTimer::singleShot(kPictureDelayMs, this, &FrmMain::takeHomePicture);
}

void FrmMain::markOnScreen()
{
    if (m_onScreen)
        return;
    m_onScreen = true;
    MarkStartupStep(QStringLiteral("home page on screen"));
    emit homePageOnScreen();
}

void FrmMain::takeHomePicture()
{
    // Only the page as it first shows: the top of the page, at the window's size, visible.
    if (m_pictureTaken || m_closed || !m_view || !m_view->isVisible() || !m_container->isVisible())
        return;
    m_pictureTaken = true;
    // The saved picture has the size the page is shown at: it stays.
    if (m_pictureSize == m_container->size()) {
        emit homePictureKept();
        return;
    }
    const QSize shown = m_view->size();
    const QStringList ids = DispatchTable::elementIds();
    const QString script =
        QStringLiteral("(function(){ if (window.scrollX || window.scrollY) return null; var out = [];"
                       " %1.forEach(function(id){ var e = document.getElementById(id); if (!e) return;"
                       " var r = e.getBoundingClientRect(); if (r.width > 0 && r.height > 0)"
                       " out.push([id, r.left, r.top, r.width, r.height]); }); return out; })()")
            .arg(QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact)));
    QPointer<FrmMain> self(this);
    m_view->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [self, shown](const QVariant& result) {
        if (!self || self->m_closed || !self->m_view || !self->m_view->isVisible() || !result.isValid() ||
            result.isNull())
            return;
        if (self->m_view->size() != shown) {
            // Resized while the places were measured: they would not match the pixels.
            self->m_pictureTaken = false;
            QTimer::singleShot(kPictureDelayMs, self.data(), &FrmMain::takeHomePicture);
            return;
        }
        HomePicture picture;
        picture.stamp = self->m_pageStamp;
        picture.theme = md().themeNumber.toInt();
        const double zoom = self->m_view->zoomFactor();
        for (const QVariant& item : result.toList()) {
            const QVariantList v = item.toList();
            if (v.size() != 5)
                continue;
            const QRectF r(v[1].toDouble() * zoom, v[2].toDouble() * zoom, v[3].toDouble() * zoom,
                           v[4].toDouble() * zoom);
            picture.targets.append({v[0].toString(), r.toAlignedRect()});
        }
        picture.image = self->m_view->grab().toImage();
        if (picture.targets.isEmpty() || !LooksDrawn(picture.image))
            return;
        // Written away from the window's thread: encoding and flushing a full-window picture
        // takes longer than a frame.
        const QString folder = self->m_pictureFolder;
        QThreadPool::globalInstance()->start([self, folder, picture] {
            if (SaveHomePicture(folder, picture))
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [self] {
                        if (self)
                            emit self->homePictureSaved();
                    },
                    Qt::QueuedConnection);
        });
    });
}

void FrmMain::showHomePicture()
{
    if (!m_pictureLoad.valid())
        return;
    std::optional<HomePicture> picture = m_pictureLoad.get();
    MarkStartupStep(QStringLiteral("home page picture read"));
    if (!picture) {
        // None: the live page is all there is to show.
        startHomePage();
        return;
    }
    // A window manager may not have shown and maximised the window yet: the picture is kept
    // whatever the window's size is now, and stands in whenever the window has the size it was
    // taken at, until the live page has drawn.
    m_pictureSize = picture->logicalSize();
    m_picture->setPicture(std::move(picture));
    fitHomePicture();
    m_pictureWaits = 0;
    m_pictureShownWaits = 0;
    QTimer::singleShot(kPictureWaitMs, this, &FrmMain::waitForHomePicture);
}

void FrmMain::fitHomePicture()
{
    // Judged anew on every resize: at the size it was taken at the picture is shown and a click
    // on it lands on the element drawn there; at any other it is hidden, never stretched, and
    // what is under it takes the clicks.
    if (!m_picture->hasPicture())
        return;
    if (!m_picture->fits()) {
        m_picture->hide();
    } else if (m_picture->isHidden()) {
        m_picture->show();
        m_picture->raise();
        m_loading->raise();
    }
}

void FrmMain::waitForHomePicture()
{
    // The picture's first paint starts the live page. Should it not come, the live page is
    // started anyway: a few looks after the window is on screen (a picture that does not fit it
    // by then, or whose paint is lost), or after a longer while for a window not shown at all. A
    // picture that never fits does not hold the live page back.
    if (m_homeStarted || m_closed)
        return;
    ++m_pictureWaits;
    const bool exposed = windowHandle() && windowHandle()->isExposed();
    if (exposed)
        ++m_pictureShownWaits;
    if (exposed ? m_pictureShownWaits < kPictureShownWaitsAtMost : m_pictureWaits < kPictureWaitsAtMost) {
        QTimer::singleShot(kPictureWaitMs, this, &FrmMain::waitForHomePicture);
        return;
    }
    startHomePage();
}

FrmMain::LoadResult FrmMain::load()
{
    ModDefinition& state = md();
    // The theme the window will wear, which the page's picture must have been taken in.
    const std::optional<int> skin = ReadSavedSkin(state.codeEngine, state.settingsFolder);
    const int theme = skin && *skin >= 1 && *skin <= 7 ? *skin : state.themeNumber.toInt();
    // The page's picture from the last run, when it shows this page in this theme, stands in
    // while the web engine starts; its pixels are read on another thread, wanted only once the
    // home page is shown. Without one the live page is asked for at once, before the rest.
    if (!m_pictureFolder.isEmpty()) {
        m_pageStamp = HomePageStamp(homePageFile());
        if (HomePictureMatches(m_pictureFolder, m_pageStamp, theme))
            m_pictureLoad = std::async(std::launch::async, [folder = m_pictureFolder, stamp = m_pageStamp, theme] {
                return LoadHomePicture(folder, stamp, theme);
            });
    }
    if (!m_pictureLoad.valid())
        startHomePage();
    MarkStartupStep(QStringLiteral("home page picture asked for"));
    // The ribbon's icons; pictures drawn for dark bars stand in while the theme's bars are dark.
    const QString program = ProgramFolder();
    LoadThemedIconStore(m_im1, JoinPath(program, QStringLiteral("Icons/IM1")),
                        JoinPath(program, QStringLiteral("Icons/IM1-dark")), IconBackground::Frame);
    MarkStartupStep(QStringLiteral("ribbon pictures"));
    setWindowTitle(state.productTitle);
    BuildMainRibbon(*m_bars, m_settings);
    BuildMainStatusBar(*m_bars, state.userName, state.companyName, state.lastUpdateDate);
    m_bars->addKeyBinding(QKeySequence(QStringLiteral("Ctrl+N")), 1034);
    MarkStartupStep(QStringLiteral("ribbon and status bar"));
    applySavedSkin(skin);
    MarkStartupStep(QStringLiteral("saved theme"));
    if (!readDbSource())
        return LoadResult::Closed;
    MarkStartupStep(QStringLiteral("database settings"));
    m_activatedOnce = false;
    state.formLoadFailed = false;
    m_timerTampil->start();
    return LoadResult::Loaded;
}

bool FrmMain::readDbSource()
{
    ModDefinition& state = md();
    const auto read = ReadDbSource(state.codeEngine, state.settingsFolder, m_keys);
    Result<DbSourceValues> values = read.ok() ? DeriveDbSourceValues(read.value, state.settingsFolder)
                                              : Result<DbSourceValues>::fail(read.error);
    if (!values.ok()) {
        // Without its settings the program cannot know where its data are: it says why and ends,
        // rather than opening a window that works on the wrong folder.
        if (!read.ok() && read.error.number == err::TableOpen)
            ShowMessage(read.error.text, QStringLiteral("Error"),
                        MessageIcon::Critical);
        else
            ReportNumberedError(values.error);
        runClosePath();
        return false;
    }
    ApplyDbSourceValues(values.value, state);
    settleInterruptedInstall();
    adoptInstalledDataDate();
    if (read.value.passwordUnreadable)
        ShowMessage(UnreadablePasswordMessage(), QStringLiteral("Perhatian"), MessageIcon::Warning);
    return true;
}

void FrmMain::settleInterruptedInstall()
{
    // An online update's installation that a crash or a power cut interrupted is finished or
    // undone as soon as the database folder is known, before anything reads the data (the data
    // date shown below included), and the user hears which. The date read at start-up from the
    // settings folder's copy of the version file stands only until then: the version file is the
    // last file an installation replaces, so adoptInstalledDataDate reads the settled one.
    QString why;
    const xbase::Recovery settled = RecoverInterruptedInstall(md().databaseFolder, &why);
    if (settled == xbase::Recovery::None)
        return;
    ShowMessage(InterruptedInstallText(settled, why), QStringLiteral("Online Update"),
                settled == xbase::Recovery::Pending ? MessageIcon::Warning : MessageIcon::Information);
}

void FrmMain::adoptInstalledDataDate()
{
    // The online update writes its version file into the database folder; once that folder is
    // known, its date is the date of the installed data.
    ModDefinition& state = md();
    const QString file =
        JoinPath(JoinPath(state.databaseFolder, QStringLiteral("Update")), QStringLiteral("updver.txt"));
    if (!FileExists(file))
        return;
    const auto text = ReadTextFile(file);
    if (!text.ok())
        return;
    const auto date = DataDateFromVersionFile(text.value, file);
    if (date.ok() && IsDataDate(date.value) && date.value != state.lastUpdateDate) {
        state.lastUpdateDate = date.value;
        updateStatusBarMain();
    }
}

void FrmMain::applySavedSkin(std::optional<int> skin)
{
    if (!skin || *skin < 1 || *skin > 7)
        return;
    ApplyTheme(*skin);
    md().themeNumber = QString::number(*skin);
    m_bars->updateStates();
}

void FrmMain::updateStatusBarMain()
{
    if (commandbars::StatusBar* sb = m_bars->statusBar())
        sb->setPaneText(kPaneLastUpdate, LastUpdateText(md().lastUpdateDate));
}

// --- events ---------------------------------------------------------------------------------------

bool FrmMain::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        handleActivation();
    return QMainWindow::event(e);
}

void FrmMain::handleActivation()
{
    if (m_activatedOnce)
        return;
    m_activatedOnce = true;
    m_timerUpdate->start();
}

bool FrmMain::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Resize && (watched == m_client || watched == m_container))
        layoutClientArea();
    return QMainWindow::eventFilter(watched, e);
}

void FrmMain::layoutClientArea()
{
    // The home page fills the space under the ribbon and above the status bar.
    if (m_container->geometry() != m_client->rect())
        m_container->setGeometry(m_client->rect());
    if (m_view)
        m_view->setGeometry(m_container->rect());
    m_picture->setGeometry(m_container->rect());
    fitHomePicture();
    m_loading->move(LoadingPanel::placeIn(m_container->size(), m_loading->size()));
}

void FrmMain::closeEvent(QCloseEvent* e)
{
    // Closing is never refused and nothing is asked or saved.
    runClosePath();
    e->accept();
}

void FrmMain::runClosePath()
{
    // The program's end. Every other window goes through its own close path, its tables closed,
    // before the engine ends: a window left open would read the ended engine when it paints or
    // when the application's quit closes it.
    if (m_closed)
        return;
    m_closed = true;
    m_dispatcher.end();
    m_timerUpdate->stop();
    m_timerTampil->stop();
    m_http.cancel();
    if (m_popup)
        m_popup->close();
    // The home page's document goes first.
    if (m_view)
        m_view->stop();
    // Work that runs (an opener loading, a feature window's fill or command, a dialog's search)
    // walks the engine's tables: it is asked to stop, and menus and dialogs go, so that it can
    // unwind. The windows and the engine follow once it has, and once every close that waits
    // behind the work has run, whether it came before this one or after it (a hidden window's).
    RequestWorkStop();
    CloseMenusAndDialogs(this);
    AfterWorkLast([self = QPointer<FrmMain>(this)] {
        CloseOtherWindows(self);
        EndEngine(md());
        if (self) {
            self->m_ended = true;
            emit self->closed();
        }
    });
}

// --- loading panel and feature windows --------------------------------------------------------------

void FrmMain::showLoadingPanel()
{
    layoutClientArea();
    m_loading->show();
    m_loading->raise();
}

void FrmMain::hideLoadingPanel()
{
    m_loading->hide();
}

bool FrmMain::isLoadingPanelVisible() const
{
    return m_loading->isVisible();
}

void FrmMain::setLoadingProgress(int percent)
{
    m_loading->flood()->setPercent(percent);
}

int FrmMain::loadingProgress() const
{
    return m_loading->flood()->percent();
}

void FrmMain::focusHomePage()
{
    if (m_view)
        m_view->setFocus(Qt::OtherFocusReason);
    else
        m_picture->setFocus(Qt::OtherFocusReason);
}

void FrmMain::showFeatureWindow(QWidget* featureWindow)
{
    // Feature windows take the main window's icon as theirs.
    if (!featureWindow->testAttribute(Qt::WA_SetWindowIcon))
        featureWindow->setWindowIcon(windowIcon());
    // From here the window owns the program-wide tables: the main window opens nothing more
    // until it has closed.
    m_dispatcher.featureWindowShown(featureWindow);
    featureWindow->show();
    setLoadingProgress(0);
    hideLoadingPanel();
    m_container->hide();
    hide();
}

void FrmMain::featureWindowClosed()
{
    m_dispatcher.featureWindowClosed();
    // Closed by the main window's own close path: nothing comes back.
    if (m_closed)
        return;
    show();
    m_timerTampil->start();
    m_bars->updateStates();
}

const commandbars::IconStore& FrmMain::iconStore2() const
{
    if (!m_im2Loaded) {
        m_im2Loaded = true;
        const QString program = ProgramFolder();
        LoadThemedIconStore(m_im2, JoinPath(program, QStringLiteral("Icons/IM2")),
                            JoinPath(program, QStringLiteral("Icons/IM2-dark")), IconBackground::Panel);
    }
    return m_im2;
}

const commandbars::IconStore& FrmMain::dialogIconStore() const
{
    if (!m_im2DialogLoaded) {
        m_im2DialogLoaded = true;
        const QString program = ProgramFolder();
        LoadThemedIconStore(m_im2Dialog, JoinPath(program, QStringLiteral("Icons/IM2")),
                            JoinPath(program, QStringLiteral("Icons/IM2-dark")), IconBackground::Dialog);
    }
    return m_im2Dialog;
}

QIcon FrmMain::treeImage(const QString& key) const
{
    auto it = m_treeImages.constFind(key);
    if (it != m_treeImages.cend())
        return *it;
    const QString path = ResolvePath(JoinPath(ProgramFolder(), QStringLiteral("Icons/Tree/%1.svg").arg(key)));
    const QIcon icon = path.isEmpty() ? QIcon() : QIcon(path);
    m_treeImages.insert(key, icon);
    return icon;
}

void FrmMain::themeChildFrame(QWidget* child)
{
    // The theme is program-wide (palette and style sheet); the child only takes the window icon.
    if (child)
        child->setWindowIcon(windowIcon());
}

// --- actions ------------------------------------------------------------------------------------------

void FrmMain::openFeature(const QString& opener)
{
    if (const Opener* open = FeatureRegistry::instance().opener(opener))
        (*open)(*this);
    else
        ShowNotAvailable(this);
}

void FrmMain::openDialog(const QString& name, bool testsLoadFailed)
{
    ModDefinition& state = md();
    std::unique_ptr<QDialog> dialog;
    if (name == QLatin1String(names::About)) {
        dialog = std::make_unique<FrmAboutVestara>(this);
    } else if (name == QLatin1String(names::Settings)) {
        auto settings = std::make_unique<FrmSetDB>(this, m_keys);
        settings->load();
        dialog = std::move(settings);
    } else if (const DialogLoader* loader = FeatureRegistry::instance().dialog(name)) {
        dialog = (*loader)(this);
    } else {
        ShowNotAvailable(this);
        return;
    }
    if (!dialog || (testsLoadFailed && state.formLoadFailed)) {
        // The dialog's own load said what went wrong, if anything.
        state.formLoadFailed = false;
        return;
    }
    themeChildFrame(dialog.get());
    RunModal(*dialog);
}

int FrmMain::choosePopupItem(const QList<commandbars::Item>& items)
{
    PopupChoice choice;
    choice.owner = this;
    choice.items = items;
    choice.position = QCursor::pos();
    choice.icons = &m_im1;
    return ChoosePopupItem(choice);
}

void FrmMain::openHelp()
{
    OpenHelp();
}

void FrmMain::openWebPage(WebSite site)
{
    const QString address =
        site == WebSite::Maker ? m_settings.makerWebAddress : m_settings.publisherWebAddress;
    const QUrl url = QUrl::fromUserInput(address);
    // Only web addresses: the setting must not start programs or open files.
    if (url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
        m_webOpener)
        m_webOpener(url);
}

void FrmMain::showHomePage()
{
    homePage()->loadFile(homePageFile());
}

void FrmMain::exitProgram()
{
    close();
}

void FrmMain::applyTheme(int number)
{
    ApplyTheme(number);
    md().themeNumber = QString::number(number);
    m_bars->updateStates();
    updateGeometry();
    // A table that cannot take the choice leaves the look changed until the program ends.
    SaveSkin(md().codeEngine, md().settingsFolder, number);
}

// --- update check -------------------------------------------------------------------------------------

void FrmMain::runUpdateCheck()
{
    m_timerUpdate->stop();
    if (m_checkDone || m_closed)
        return;
    if (m_dispatcher.isBusy()) {
        m_timerUpdate->start(1000);
        return;
    }
    m_checkDone = true;
    const ModDefinition& state = md();
    UpdateCheckRequest request;
    request.databaseFolder = state.databaseFolder;
    request.lastUpdateDate = state.lastUpdateDate;
    request.versionFileUrl = QUrl(m_settings.versionFileUrl(0));
    request.proxy = ProxyFromState(state);
    request.timeoutMs = m_settings.updateCheckTimeoutMs;
    const UpdateCheckResult result = RunUpdateCheck(m_http, request);
    if (m_closed)
        return;
    if (result.outcome == UpdateCheckOutcome::NewerDataAvailable) {
        if (!m_popup)
            m_popup = std::make_unique<UpdatePopup>();
        m_popup->setItems(
            BuildUpdatePopupItems(m_settings.makerHost(), m_settings.makerSlogan, m_popup->font()));
        m_popup->popUp();
    }
    emit updateCheckFinished(result);
}

} // namespace shell
