#pragma once
// Small helpers shared by the tests.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>
#include <sys/resource.h>

class QWidget;

namespace testsupport {

// The time-out of a transfer from the tests' local server in a test that is not about time-outs:
// no machine, however busy, keeps a local transfer silent this long, and a test that hangs still
// ends well within ctest's limit. A test of a time-out gives its own short one, and a server that
// stays silent far longer.
inline constexpr int kLocalTransferTimeoutMs = 120000;

// The longest a test waits for what the event loop brings about (a window shown, activated or
// given the focus): the wait ends as soon as it happens, so only a failing test pays for it, and
// a busy machine never reaches it.
inline constexpr int kEventWaitMs = 60000;

// Folder of the interoperability corpus (tables and documents written by other tools).
QString interopDir();

// Folder of the built executables and the program folder's resources.
QString binDir();

// The bytes of a file; empty when it cannot be read.
QByteArray ReadFile(const QString& path);
// Writes `bytes` as the whole of the file at `path`, making its folder first (a test failure
// when the file cannot be written).
void WriteFile(const QString& path, const QByteArray& bytes);

// Takes a widget's picture and checks (a test failure otherwise) that the widget drew: the
// picture is not empty and not of one colour. Saves it under $VESTARA_SCREENSHOTS (when set) as
// NAME.png, so a person can look at it.
QImage screenshot(QWidget* widget, const QString& name);
// True when a picture shows something drawn: not empty, and more than a flat background.
bool drewSomething(const QImage& image);

// While alive, no file of this process can grow past `bytes`: a write that would fails as on a
// full disk (EFBIG; the signal it raises is ignored meanwhile). For the failed-save paths of the
// windows, which have no other way to fail while running as root.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    bool m_set = false;
    void (*m_oldHandler)(int) = nullptr;
};

// While alive, what Qt logs (qWarning() and the like, from any thread) is kept here instead of
// being printed: for the warnings that say Qt was misused. Not nested.
class QtMessages
{
public:
    QtMessages();
    ~QtMessages();
    QtMessages(const QtMessages&) = delete;
    QtMessages& operator=(const QtMessages&) = delete;

    QStringList texts() const;

private:
    QtMessageHandler m_previous = nullptr;
};

} // namespace testsupport
