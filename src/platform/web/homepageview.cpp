#include "web/homepageview.h"

#include "web/jsutil.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace web {

namespace {

constexpr quint32 kWorld = QWebEngineScript::ApplicationWorld;
const QString kChannelScriptName = QStringLiteral("vestara-qwebchannel");
const QString kListenerScriptName = QStringLiteral("vestara-home-listener");

// %1 is the JSON array of handled ids.
const char kListener[] = R"JS(
(function () {
  if (window.__vestaraHome) return;
  var state = window.__vestaraHome = { handled: new Set(%1), bridge: null, queue: [] };
  function report(id, x, y) {
    if (state.bridge) state.bridge.clicked(id, x, y);
    else state.queue.push([id, x, y]);
  }
  document.addEventListener('click', function (e) {
    var t = e.target;
    if (t && t.nodeType !== 1) t = t.parentElement;
    var el = t && t.closest ? t.closest('[id]') : null;
    if (!el || !el.id || !state.handled.has(el.id)) return;
    e.preventDefault();
    report(el.id, Math.round(e.clientX), Math.round(e.clientY));
  }, true);
  // Clicks flow as soon as the channel is up; "ready" waits for the document as well.
  function announce() {
    if (state.bridge && !state.announced && document.readyState !== 'loading') {
      state.announced = true;
      state.bridge.pageReady();
      // "drawn": the page with its pictures loaded has been through two frames.
      var drawn = function () {
        requestAnimationFrame(function () {
          requestAnimationFrame(function () { state.bridge.pageDrawn(); });
        });
      };
      if (document.readyState === 'complete') drawn();
      else window.addEventListener('load', drawn);
    }
  }
  function connect() {
    if (state.bridge || state.connecting || typeof qt === 'undefined' || !qt.webChannelTransport) return;
    state.connecting = true;
    new QWebChannel(qt.webChannelTransport, function (channel) {
      state.bridge = channel.objects.vestaraBridge;
      state.queue.splice(0).forEach(function (c) { state.bridge.clicked(c[0], c[1], c[2]); });
      announce();
    });
  }
  connect();
  document.addEventListener('DOMContentLoaded', function () { connect(); announce(); });
})();
)JS";

QString qwebchannelSource()
{
    QFile f(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

HomePageView::HomePageView(QWidget* parent) : QWebEngineView(parent)
{
    m_page = new LinkPolicyPage(QWebEngineProfile::defaultProfile(), {QStringLiteral("file")}, this);
    m_channel = new QWebChannel(this);
    m_bridge = new HomePageBridge(this);
    m_channel->registerObject(QStringLiteral("vestaraBridge"), m_bridge);
    m_page->setWebChannel(m_channel, kWorld); // before any load
    setPage(m_page);
    installScripts();

    // The home page shows no context menu; a window that wants one connects to
    // customContextMenuRequested.
    setContextMenuPolicy(Qt::CustomContextMenu);

    // Queued: the page's message is done with before the program acts on the click. An action may
    // run a modal dialog or yield to the event loop while it loads, and the web engine hands over
    // no further message of the page while one is still being handled; the clicks made meanwhile
    // would all arrive once the action has ended, and each would run it again.
    connect(
        m_bridge, &HomePageBridge::clickReported, this,
        [this](const QString& id, int x, int y) {
            if (!m_handledSet.contains(id))
                return;
            const double z = m_page->zoomFactor();
            emit elementClicked(id, QPoint(qRound(x * z), qRound(y * z)));
        },
        Qt::QueuedConnection);
    connect(m_bridge, &HomePageBridge::readyReported, this, [this] {
        m_ready = true;
        emit ready();
    });
    connect(m_bridge, &HomePageBridge::drawnReported, this, [this] {
        if (m_ready)
            emit drawn();
    });
    connect(m_page, &QWebEnginePage::loadStarted, this, [this] { m_ready = false; });
}

HomePageView::~HomePageView()
{
    // The page must go before the channel and the bridge it refers to.
    delete m_page;
    m_page = nullptr;
}

void HomePageView::setHandledIds(const QStringList& ids)
{
    m_handled = ids;
    m_handledSet = QSet<QString>(ids.begin(), ids.end());
    installScripts();
    // The document shown keeps the script it started with: update its set in place.
    m_page->runJavaScript(
        QStringLiteral("if (window.__vestaraHome) window.__vestaraHome.handled = new Set(%1);")
            .arg(QString::fromUtf8(
                QJsonDocument(QJsonArray::fromStringList(m_handled)).toJson(QJsonDocument::Compact))),
        kWorld);
}

QStringList HomePageView::handledIds() const
{
    return m_handled;
}

void HomePageView::setExternalOpener(ExternalOpener opener)
{
    m_page->setExternalOpener(std::move(opener));
}

void HomePageView::loadFile(const QString& filePath)
{
    m_ready = false;
    load(QUrl::fromLocalFile(filePath));
}

void HomePageView::clickElement(const QString& id)
{
    m_page->runJavaScript(
        QStringLiteral("(function(){var e=document.getElementById(%1); if (e) e.click();})()")
            .arg(jsString(id)),
        kWorld);
}

QString HomePageView::listenerSource() const
{
    const QByteArray ids =
        QJsonDocument(QJsonArray::fromStringList(m_handled)).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(kListener).arg(QString::fromUtf8(ids));
}

void HomePageView::installScripts()
{
    QWebEngineScriptCollection& scripts = m_page->scripts();
    for (const QString& name : {kChannelScriptName, kListenerScriptName})
        for (const QWebEngineScript& old : scripts.find(name))
            scripts.remove(old);

    // Both run at document creation, so the listener is in place before the page can be
    // clicked; the channel connects as soon as its transport exists.
    QWebEngineScript channel;
    channel.setName(kChannelScriptName);
    channel.setSourceCode(qwebchannelSource());
    channel.setInjectionPoint(QWebEngineScript::DocumentCreation);
    channel.setWorldId(kWorld);
    channel.setRunsOnSubFrames(false);
    scripts.insert(channel);

    QWebEngineScript listener;
    listener.setName(kListenerScriptName);
    listener.setSourceCode(listenerSource());
    listener.setInjectionPoint(QWebEngineScript::DocumentCreation);
    listener.setWorldId(kWorld);
    listener.setRunsOnSubFrames(false);
    scripts.insert(listener);
}

} // namespace web
