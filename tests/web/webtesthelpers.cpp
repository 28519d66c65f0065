/*
 * Wraps Qt Test and the web module's page helpers so that web-view tests can wait on a condition,
 * load a page, click an element with a real mouse event and read a script's result as text.
 * mouseClickElement and evalText both query the view's current page, through web::elementRect and
 * web::runJavaScriptSync, so a page must have finished loading before either is called.
 */
#include "webtesthelpers.h"

#include "web/jsutil.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

namespace webtest {

bool waitUntil(const std::function<bool()>& cond, int timeoutMs)
{
    return QTest::qWaitFor(cond, timeoutMs);
}

bool loadAndWait(QWebEngineView* view, const QUrl& url, int timeoutMs)
{
    QSignalSpy finished(view, &QWebEngineView::loadFinished);
    view->load(url);
    if (!finished.wait(timeoutMs))
        return false;
    // The first argument of loadFinished is its ok flag, and last() reads the most recent
    // emission.
    return finished.last().value(0).toBool();
}

bool mouseClickElement(QWebEngineView* view, const QString& id, Qt::MouseButton button)
{
    const std::optional<QRect> rect = web::elementRect(view->page(), id);
    if (!rect || rect->isEmpty())
        return false;
    // When the view has a focus proxy, the mouse event goes to that widget rather than to the view
    // itself.
    QWidget* target = view->focusProxy() ? view->focusProxy() : view;
    QTest::mouseClick(target, button, {}, rect->center());
    return true;
}

QString evalText(QWebEngineView* view, const QString& script)
{
    const std::optional<QVariant> v =
        web::runJavaScriptSync(view->page(), script, 5000, QWebEngineScript::MainWorld);
    return v ? v->toString() : QStringLiteral("<no answer>");
}

} // namespace webtest
