#include "web/prepare.h"

#include <QCoreApplication>
#include <QQuickWidget>
#include <QWebEngineUrlScheme>
#include <unistd.h>

namespace web {

void prepareBeforeApplication()
{
    static bool done = false;
    if (done)
        return;
    done = true;

    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

    // Help-file pages, addressed chm:/path (Path syntax has no authority part; "chm:///path"
    // would not resolve relative links). A local scheme: web content cannot load it. Not
    // LocalAccessAllowed: its pages need no file: resources, and the viewer's profile blocks
    // them besides.
    QWebEngineUrlScheme scheme(kChmScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void prepareWindowForWebView(QWidget* window)
{
    QWidget* top = window->window();
    const QString name = QStringLiteral("webViewSurface");
    if (top->findChild<QQuickWidget*>(name, Qt::FindDirectChildrenOnly))
        return;
    // The same kind of widget as the web view's own drawing surface: the window asks for what the
    // view will need, on every platform alike. It is never shown and takes no input; it must stay,
    // as the window's kind of native window follows the children it has when the window is made.
    auto* surface = new QQuickWidget(top);
    surface->setObjectName(name);
    surface->setAttribute(Qt::WA_TransparentForMouseEvents);
    surface->setFocusPolicy(Qt::NoFocus);
    surface->hide();
}

} // namespace web
