#pragma once
// Helpers for the tests of web views (shared by tests/web and tests/chm).
#include "testsupport.h"

#include <QString>
#include <QUrl>
#include <functional>

class QWebEngineView;

namespace webtest {

// Spins the event loop until cond() holds or timeoutMs passes; returns cond(). The default is the
// shared limit that no busy machine reaches; a look for something that must not happen gives a
// short one of its own.
bool waitUntil(const std::function<bool()>& cond, int timeoutMs = testsupport::kEventWaitMs);

// Loads url into the view and waits for loadFinished; returns its ok flag.
bool loadAndWait(QWebEngineView* view, const QUrl& url, int timeoutMs = testsupport::kEventWaitMs);

// Presses and releases the left (or given) mouse button at the centre of the element with
// this id, as a user would. The view must be shown. Returns false when there is no element.
bool mouseClickElement(QWebEngineView* view, const QString& id, Qt::MouseButton button = Qt::LeftButton);

// The result of a script in the page's main world, as text.
QString evalText(QWebEngineView* view, const QString& script);

} // namespace webtest
