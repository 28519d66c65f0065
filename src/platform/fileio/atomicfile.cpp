/*
 * Writes a file through a uniquely named sibling that is renamed over the target only after every
 * byte is written, optionally synced, and the descriptor closed. Calls must come in the order
 * open, write, commit. Every failure after open calls cancel, which closes the descriptor and
 * unlinks the sibling. Each failure records an errno and a message that joins the action with
 * systemErrorText, so error(), diskFull() and errorText() all describe the same last failure.
 */
#include "fileio/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace fileio {

bool isDiskFull(int e)
{
    // EFBIG is counted as no room because a file-size limit stops the write just as a full disk
    // does.
    return e == ENOSPC || e == EDQUOT || e == EFBIG;
}

QString systemErrorText(int e)
{
    if (isDiskFull(e))
        return QStringLiteral("the disk is full");
    return QString::fromLocal8Bit(std::strerror(e));
}

AtomicFile::AtomicFile(QString target) : m_target(std::move(target)) {}

AtomicFile::~AtomicFile()
{
    cancel();
}

bool AtomicFile::fail(int e, const QString& what)
{
    // A failure reported with errno 0 is recorded as EIO, so error() is non-zero after any failure
    // and diskFull() stays false for it.
    m_error = e ? e : EIO;
    m_errorText = QStringLiteral("%1: %2").arg(what, systemErrorText(m_error));
    return false;
}

bool AtomicFile::open()
{
    cancel();
    m_error = 0;
    m_errorText.clear();
    m_size = 0;
    const QFileInfo info(m_target);
    // O_EXCL makes a name clash fail with EEXIST, so a new random suffix is tried, up to 100
    // times. Any other error ends the attempt at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = QStringLiteral(".%1.%2-%3.part")
                                 .arg(info.fileName())
                                 .arg(qint64(::getpid()))
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        const QString fresh = info.dir().filePath(name);
        const int fd = ::open(QFile::encodeName(fresh).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            m_fd = fd;
            m_fresh = fresh;
            return true;
        }
        if (errno != EEXIST)
            return fail(errno, QStringLiteral("cannot write %1").arg(m_target));
    }
    return fail(EEXIST, QStringLiteral("cannot write %1").arg(m_target));
}

bool AtomicFile::write(const char* data, qint64 size)
{
    // Writing with no open file fails with EBADF, unless an earlier failure is already recorded;
    // that earlier failure is kept rather than overwritten.
    if (m_fd < 0)
        return m_error ? false : fail(EBADF, QStringLiteral("cannot write %1").arg(m_target));
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::write(m_fd, data + done, std::size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // Nothing written and no reason given: no room.
            const int e = n < 0 ? errno : ENOSPC;
            cancel();
            return fail(e, QStringLiteral("cannot write %1").arg(m_target));
        }
        done += n;
    }
    m_size += size;
    return true;
}

bool AtomicFile::commit(bool sync)
{
    if (m_fd < 0)
        return m_error ? false : fail(EBADF, QStringLiteral("cannot write %1").arg(m_target));
    // Some file systems report a lack of room only when the data reach the disk.
    if (sync && ::fsync(m_fd) != 0 && errno != EINVAL) {
        // Reached only when fsync fails with something other than EINVAL. EINVAL is let pass
        // because it means the descriptor cannot be synced at all.
        const int e = errno;
        cancel();
        return fail(e, QStringLiteral("cannot write %1").arg(m_target));
    }
    // m_fd is cleared before close, so cancel after a failed close does not close the descriptor a
    // second time but still unlinks the sibling.
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        const int e = errno;
        cancel();
        return fail(e, QStringLiteral("cannot write %1").arg(m_target));
    }
    if (::rename(QFile::encodeName(m_fresh).constData(), QFile::encodeName(m_target).constData()) != 0) {
        const int e = errno;
        cancel();
        return fail(e, QStringLiteral("cannot put %1 in place").arg(m_target));
    }
    // With m_fresh cleared, a later cancel (or the destructor) no longer unlinks a name that now
    // belongs to the target.
    m_fresh.clear();
    if (sync) {
        // The new name is made durable too.
        const int dir = ::open(QFile::encodeName(QFileInfo(m_target).absolutePath()).constData(),
                               O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // A directory that cannot be opened or synced is not reported as a failure, because the
        // file is already in place under its name.
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    return true;
}

void AtomicFile::cancel()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_fresh.isEmpty()) {
        ::unlink(QFile::encodeName(m_fresh).constData());
        m_fresh.clear();
    }
}

} // namespace fileio
