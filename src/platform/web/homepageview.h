#pragma once
// The HTML home page: a local page whose elements' ids drive the program's commands.
//
// How a click reaches C++: one click listener on the document (capture phase), injected by us,
// so the page's own HTML needs no script of ours. It takes e.target.closest('[id]').id. The
// program's answer to "is this id handled?" has to be known synchronously inside the click
// event, to cancel the default action, but the web channel only offers asynchronous calls; so
// C++ hands the set of handled ids to the page instead of being asked: the set is written into
// the injected script's source (present from the first instant of every document) and pushed
// into the live document whenever it changes. The listener then prevents the default action
// exactly for those ids and reports them over the channel; clicks made before the channel is
// up are queued and delivered when it connects. Every other click keeps the browser's default
// action, except that web links open in the system browser (LinkPolicyPage).
//
// The listener and the channel live in an isolated script world: the page's own scripts
// cannot call into the program, and a page that loads qwebchannel.js for itself does not
// disturb ours.
#include "web/linkpolicy.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QWebEngineView>

class QWebChannel;

namespace web {

// Object the page talks to over the web channel (internal to HomePageView).
class HomePageBridge : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE void clicked(const QString& id, int x, int y) { emit clickReported(id, x, y); }
    Q_INVOKABLE void pageReady() { emit readyReported(); }
    Q_INVOKABLE void pageDrawn() { emit drawnReported(); }

signals:
    void clickReported(const QString& id, int x, int y);
    void readyReported();
    void drawnReported();
};

class HomePageView : public QWebEngineView
{
    Q_OBJECT
public:
    explicit HomePageView(QWidget* parent = nullptr);
    ~HomePageView() override;

    // The ids whose click the program takes (compared exactly, case included). Takes effect
    // at once on the page shown and on every page loaded later.
    void setHandledIds(const QStringList& ids);
    QStringList handledIds() const;

    // Web links the user clicks go here (default: the system browser).
    void setExternalOpener(ExternalOpener opener);

    // Shows a local HTML file (the program folder's home page).
    void loadFile(const QString& filePath);

    // True between ready() and the next navigation.
    bool isReady() const { return m_ready; }

    // Clicks the element with this id as the page's own click() would (asynchronous; the
    // outcome arrives as signals). For tests and keyboard access.
    void clickElement(const QString& id);

signals:
    // A handled id was clicked. pos is the click in view coordinates ((0,0) for a click made
    // by script or keyboard, which has no position). Emitted from the event loop once the page's
    // report has been taken, so a slot may run a modal dialog or yield: clicks made meanwhile are
    // reported meanwhile, not after the slot has returned.
    void elementClicked(const QString& id, const QPoint& pos);
    // The page shown has its channel connected: clicks are now reported without delay.
    void ready();
    // The page shown has loaded its pictures and been drawn (two frames later): what the view
    // shows now is the page. Once per document, after ready().
    void drawn();

private:
    void installScripts();
    QString listenerSource() const;

    LinkPolicyPage* m_page = nullptr;
    QWebChannel* m_channel = nullptr;
    HomePageBridge* m_bridge = nullptr;
    QStringList m_handled;
    QSet<QString> m_handledSet;
    bool m_ready = false;
};

} // namespace web
