#pragma once
// A file written whole or not at all. The bytes go to a new file beside the target, straight to
// the system (no buffer that could fail unseen at the end), and the new file takes the target's
// name only when every byte is written and flushed to disk. The rename replaces the name itself:
// a link planted at the target's name is replaced as a link, and the file it leads to is never
// written. A failure leaves the old file (or no file) under the name, and no partial file beside.
#include <QByteArray>
#include <QString>

namespace fileio {

// True for the system errors that mean "no room": no space, quota used up, file size limit.
bool isDiskFull(int errnoValue);

// The text of a system error that a person can act on: "the disk is full" for no room, else the
// system's own text ("Permission denied", ...).
QString systemErrorText(int errnoValue);

class AtomicFile
{
public:
    explicit AtomicFile(QString target);
    ~AtomicFile(); // an uncommitted file is dropped
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the new file beside the target. Its name is ".<name>.<pid>-<8 hex digits>.part",
    // the shape of the table engine's staging files, so a later start removes one that a crash
    // left behind.
    bool open();
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Flushes the file to disk (unless `sync` is false), closes it and renames it over the target.
    bool commit(bool sync = true);
    // Drops the new file; the target stays as it was.
    void cancel();

    QString target() const { return m_target; }
    qint64 size() const { return m_size; }
    // The system error of the last failure (0 when none) and what it means for the file.
    int error() const { return m_error; }
    bool diskFull() const { return isDiskFull(m_error); }
    // "cannot write <target>: the disk is full", "cannot put <target> in place: Is a directory", ...
    QString errorText() const { return m_errorText; }

private:
    bool fail(int errnoValue, const QString& what);
    QString m_target;
    QString m_fresh;
    int m_fd = -1;
    qint64 m_size = 0;
    int m_error = 0;
    QString m_errorText;
};

} // namespace fileio
