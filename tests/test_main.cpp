// Shared main of every test executable: offscreen by default, so test discovery and CI
// need no display; set QT_QPA_PLATFORM=xcb to run the same tests on a real X server.
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>
#include <unistd.h>
#include <utility>

#include "testsupport.h"

#ifdef VESTARA_SANITIZER_DIR
// The sanitizer build's defaults, wherever a test executable runs (ctest, by hand, in a
// debugger): leaks are errors, and only the third-party faults listed, each with its library,
// in the files of tests/sanitizers are passed over. Options in the environment still win,
// one by one. Undefined behaviour is fatal because the build says -fno-sanitize-recover.
// intercept_tls_get_addr=0: GCC 12's runtime misreads a block of a loaded library's thread-local
// data that starts 16 bytes into a page (Qt's JPEG plugin brings libjpeg-turbo's) as having a
// header before it, and the leak check at exit then dies scanning the range it made up
// (tests/sanitizers/leakcheck_test.cpp). glibc allocates those blocks like any other memory, so
// the leak check still reaches what they point to without the runtime's own record of them.
#define VESTARA_ASAN_OPTIONS                                                                    \
    "detect_leaks=1:check_initialization_order=1:strict_init_order=1"                           \
    ":detect_stack_use_after_return=1:print_suppressions=0:intercept_tls_get_addr=0"            \
    ":suppressions=" VESTARA_SANITIZER_DIR "/asan.supp"

// Defined (by tests/sanitizers/webengine.cpp) in the executables that run the web engine.
extern "C" __attribute__((weak)) const bool vestaraRunsTheWebEngine;

extern "C" const char* __asan_default_options()
{
    // Chromium inside Qt WebEngine deletes some of its objects through a pointer to a type of
    // another size; AddressSanitizer cannot pass over that by a suppression, only by turning
    // the check off, so it is off only where the engine runs.
    if (&vestaraRunsTheWebEngine != nullptr)
        return VESTARA_ASAN_OPTIONS ":new_delete_type_mismatch=0";
    return VESTARA_ASAN_OPTIONS;
}
extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0:suppressions=" VESTARA_SANITIZER_DIR "/lsan.supp";
}
extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1:suppressions=" VESTARA_SANITIZER_DIR "/ubsan.supp";
}

namespace {
// The tools a test starts (the table inspector, the sample database builder) are built with
// the same sanitizers and read the same defaults from the environment.
void passSanitizerDefaultsToChildren()
{
    const std::pair<const char*, const char* (*)()> options[] = {
        {"ASAN_OPTIONS", __asan_default_options},
        {"LSAN_OPTIONS", __lsan_default_options},
        {"UBSAN_OPTIONS", __ubsan_default_options},
    };
    for (const auto& [name, defaults] : options) {
        QByteArray value = defaults();
        if (const QByteArray own = qgetenv(name); !own.isEmpty())
            value += ':' + own;
        qputenv(name, value);
    }
}

// The threads of Qt's global pool are ended as the application is destroyed, but not joined: each
// may still be on its way out (returning its memory to the sanitizer's allocator, for a while on a
// busy machine) when the process ends and LeakSanitizer stops every thread to scan its memory.
// They are waited for, so that the scan meets only threads that run on (the web engine's, which
// are left to the system by design).
void waitForThePoolsThreadsToEnd()
{
    const QDeadlineTimer deadline(30000);
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (;;) {
        bool pooled = false;
        for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile name(tasks.filePath(task + QStringLiteral("/comm")));
            if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "Thread (pooled)") {
                pooled = true;
                break;
            }
        }
        if (!pooled || deadline.hasExpired())
            return;
        QThread::msleep(5);
    }
}
} // namespace
#endif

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
    // Web pages are drawn in software whatever the display offers, so no test depends on a
    // graphics stack. Offscreen there is none to find: the platform has neither GLX nor EGL, and
    // Chromium says so at every start ("No suitable graphics backend found") and draws in software
    // anyway; only the warning that it tried OpenGL first goes with this flag. Under Xvfb the flag
    // spares Mesa's software OpenGL, which costs a loaded machine more than Chromium's own drawing.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
#ifdef VESTARA_SANITIZER_DIR
    passSanitizerDefaultsToChildren();
#endif
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    vestaraTestBeforeApplication();
    int result = 0;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
#ifdef VESTARA_SANITIZER_DIR
    waitForThePoolsThreadsToEnd();
#endif
    return result;
}
