/*
 * Implements the shared test helpers: whole-file reading and writing, the interop and program
 * folders taken from environment variables with fallbacks, a check that a widget drew and a
 * capture of its picture, and two scoped guards. FileSizeLimit lowers the process's soft file-size
 * limit and ignores SIGXFSZ, restoring both when destroyed. QtMessages routes Qt's log into one
 * heap list behind a global mutex, so only one of them can be alive at a time.
 */
#include "testsupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QPixmap>
#include <QSet>
#include <QThread>
#include <QWidget>
#include <csignal>
#include <gtest/gtest.h>

namespace testsupport {

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // ASSERT_TRUE returns from this void function when the open fails, so no write is tried on an
    // unopened file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    EXPECT_EQ(f.write(bytes), bytes.size()) << path.toStdString();
}

QString interopDir()
{
    const QString dir = qEnvironmentVariable("VESTARA_INTEROP");
    return dir.isEmpty() ? QStringLiteral(VESTARA_INTEROP_FALLBACK) : dir;
}

QString binDir()
{
    // Test executables are built into the program folder itself.
    const QString dir = qEnvironmentVariable("VESTARA_BIN");
    return dir.isEmpty() ? QCoreApplication::applicationDirPath() : dir;
}

bool drewSomething(const QImage& image)
{
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return false;
    // A window that drew has text, frames or pictures: at least a few colours besides its
    // background. (A blank one is one colour all over.)
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // The scan stops at the third distinct colour, so a window that drew returns early; a flat
    // picture, or one of only two colours, is scanned whole and counts as blank.
    QSet<QRgb> colours;
    for (int y = 0; y < rgb.height(); ++y) {
        // In Format_RGB32 each pixel is one QRgb, so a scan line can be read as an array of
        // width() of them.
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            colours.insert(line[x]);
            if (colours.size() >= 3)
                return true;
        }
    }
    return false;
}

QImage screenshot(QWidget* widget, const QString& name)
{
    if (!widget) {
        ADD_FAILURE() << "no window for the picture " << name.toStdString();
        return {};
    }
    // Some windows draw a little later (a web page, a pane shown after a delay): their picture is
    // taken again for a while before it counts as blank.
    QImage image = widget->grab().toImage();
    // The picture is grabbed again, with up to 50 ms of event processing and a 20 ms sleep between
    // grabs, until it shows something or kEventWaitMs has passed.
    const QDeadlineTimer deadline(kEventWaitMs);
    while (!drewSomething(image) && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
        image = widget->grab().toImage();
    }
    EXPECT_TRUE(drewSomething(image)) << "the picture " << name.toStdString() << " is blank";
    const QString dir = qEnvironmentVariable("VESTARA_SCREENSHOTS");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }
    return image;
}

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    // The handler is swapped before anything can fail, and the destructor always puts it back,
    // even when getrlimit or setrlimit failed.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    if (getrlimit(RLIMIT_FSIZE, &m_old) != 0) {
        ADD_FAILURE() << "getrlimit failed";
        return;
    }
    rlimit lim = m_old;
    // Only the soft limit is lowered; the hard limit is copied from m_old, and m_set tells the
    // destructor whether there is a limit to restore.
    lim.rlim_cur = rlim_t(bytes);
    m_set = setrlimit(RLIMIT_FSIZE, &lim) == 0;
    if (!m_set)
        ADD_FAILURE() << "setrlimit failed";
}

FileSizeLimit::~FileSizeLimit()
{
    if (m_set)
        setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
}

namespace {
QMutex g_qtMessagesMutex;
// The list is reached through a global because the handler is a free function; outside a
// QtMessages' lifetime it is null, and the handler drops a message.
QStringList* g_qtMessages = nullptr; // guarded by g_qtMessagesMutex

void keepQtMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    QMutexLocker lock(&g_qtMessagesMutex);
    if (g_qtMessages)
        g_qtMessages->append(text);
}
} // namespace

QtMessages::QtMessages()
{
    {
        QMutexLocker lock(&g_qtMessagesMutex);
        g_qtMessages = new QStringList;
    }
    // The list exists before the handler is installed, and the destructor reinstalls the previous
    // handler before deleting the list.
    m_previous = qInstallMessageHandler(keepQtMessage);
}

QtMessages::~QtMessages()
{
    qInstallMessageHandler(m_previous);
    QMutexLocker lock(&g_qtMessagesMutex);
    delete g_qtMessages;
    g_qtMessages = nullptr;
}

QStringList QtMessages::texts() const
{
    QMutexLocker lock(&g_qtMessagesMutex);
    // The list is copied under the lock, so the caller can read it while other threads keep
    // logging.
    return g_qtMessages ? *g_qtMessages : QStringList();
}

} // namespace testsupport
