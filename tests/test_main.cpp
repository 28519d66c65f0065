// Shared main of every test executable: offscreen by default, so test discovery and CI
// need no display; set QT_QPA_PLATFORM=xcb to run the same tests on a real X server.
#include <QApplication>
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <unistd.h>

#include "testsupport.h"

// A test executable that must act before QApplication exists (URL schemes of the web
// view, say) defines this function; the weak default does nothing.
__attribute__((weak)) void vestaraTestBeforeApplication() {}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        qputenv("QT_LOGGING_RULES", "qt.webenginecontext=false");
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    vestaraTestBeforeApplication();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
