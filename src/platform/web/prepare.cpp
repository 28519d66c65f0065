#include "web/prepare.h"

#include <QCoreApplication>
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

} // namespace web
