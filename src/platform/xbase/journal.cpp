// Replacing the files of a table, or of several tables, as one unit: the staging names, the
// journal, the renames and their undoing, and the settle of a replacement a crash or a failure
// left unfinished.
#include "xbase/journal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

#include "xbase/engine.h"
#include "xbase/filestore.h"
#include "xbase/inspect.h"
#include "xbase/table.h"

namespace xbase {

namespace {

QString randomTag()
{
    return QStringLiteral("%1-%2")
        .arg(qint64(::getpid()))
        .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

// ".<base>.<pid>-<8 hex digits>.<ext>", and what is made beside such a staging table (its own
// staging files and journal, which begin with one more dot).
const QRegularExpression& stagingPattern()
{
    static const QRegularExpression re(QStringLiteral("^\\.+(.+?)\\.(\\d+)-[0-9a-f]{8}(\\..*)?$"));
    return re;
}

bool processGone(qint64 pid)
{
    if (pid <= 0 || pid == qint64(::getpid()))
        return false;
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

QString baseOf(const QString& path)
{
    const QFileInfo info(path);
    return info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
}

QString journalName(const QString& tableDbf)
{
    return QLatin1Char('.') + baseOf(tableDbf) + QStringLiteral(".swap");
}

bool renameOver(const QString& from, const QString& to, QString* error)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    if (error)
        *error = QStringLiteral("cannot rename %1 to %2: %3").arg(from, to, systemErrorText(errno));
    return false;
}

bool removeIfThere(const QString& path)
{
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
}

// The name exists (a link counts as itself, not as what it leads to).
bool present(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

struct JournalStep
{
    QString fresh;  // file name in the folder; empty: remove the target
    QString target;
    // Where the old target is kept (a second name for it) until the replacement is done, so that
    // it can be put back; empty when there was no old file (or in a journal of the first form).
    QString backup;
    // What the new file is known by once it has taken its target's name (identityOf): its inode
    // number, length and modification time, which a rename keeps (the new file lies beside its
    // target, on its file system); in journals of the third form the number alone. With it, a
    // target whose new file and old file's second name are both gone can still be known to be the
    // new file. Empty in journals before the third form and for removals.
    QString identity;
};

// A replacement's journal. The first form lists the renames only: a replacement it records can
// only be finished. The second lists each old file's backup too, so a replacement that cannot
// be finished is undone instead; "back" says that undoing has begun. The third adds each new
// file's inode number; the fourth its length and modification time with it, since a file system
// gives a removed file's number to the next file made (ext4 does, in the same folder).
struct Journal
{
    bool withBackups = false;
    bool back = false;
    std::vector<JournalStep> steps;
};

// A name of the journal's folder; with `nested`, a relative path below it.
bool plainName(const QString& n, bool nested)
{
    if (n.isEmpty() || n.startsWith(QLatin1Char('/')))
        return false;
    if (!nested)
        return !n.contains(QLatin1Char('/')) && n != QLatin1String("..") && n != QLatin1String(".");
    const QStringList parts = n.split(QLatin1Char('/'));
    return std::none_of(parts.begin(), parts.end(), [](const QString& p) {
        return p.isEmpty() || p == QLatin1String(".") || p == QLatin1String("..");
    });
}

const char kSetJournal[] = ".vestara-set.swap";

// A replacement of several tables journals in their common folder: `folder` or the one above it.
bool setReplacementPending(const QString& folder)
{
    const QFileInfo info(folder);
    return present(QDir(folder).filePath(QLatin1String(kSetJournal))) ||
           present(QDir(info.absolutePath()).filePath(QLatin1String(kSetJournal)));
}

QByteArray journalKind(bool nested)
{
    return nested ? QByteArrayLiteral("vestara-swap-set") : QByteArrayLiteral("vestara-swap");
}

QByteArray journalText(const Journal& j, bool nested)
{
    // File names percent-encoded: a name the user chose may hold any character.
    const auto name = [](const QString& n) { return QFile::encodeName(n).toPercentEncoding(); };
    QByteArray text = journalKind(nested) + (j.withBackups ? (j.back ? " 4 back\n" : " 4\n") : " 1\n");
    for (const JournalStep& s : j.steps) {
        text += s.fresh.isEmpty() ? "D\t" + name(s.target) : "R\t" + name(s.fresh) + '\t' + name(s.target);
        if (j.withBackups)
            text += '\t' + name(s.backup) + '\t' + s.identity.toLatin1();
        text += '\n';
    }
    text += "end\n";
    return text;
}

// An identity as a journal of the third form (`whole` false: an inode number) or of the fourth
// (number, length and modification time in seconds and nanoseconds, joined by ':') writes it, or
// nothing.
bool identityText(QByteArrayView b, bool whole)
{
    if (b.isEmpty())
        return true;
    const QList<QByteArray> parts = QByteArray(b.data(), b.size()).split(':');
    return parts.size() == (whole ? 4 : 1) &&
           std::all_of(parts.begin(), parts.end(), [](const QByteArray& p) {
               return !p.isEmpty() &&
                      std::all_of(p.begin(), p.end(), [](char c) { return c >= '0' && c <= '9'; });
           });
}

bool parseJournal(const QByteArray& text, Journal& j, bool nested = false)
{
    const QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 3)
        return false;
    const QByteArray kind = journalKind(nested);
    bool withIdentities = false;
    bool wholeIdentities = false;
    if (lines[0] == kind + " 1") {
        j.withBackups = false;
    } else if (lines[0] == kind + " 2" || lines[0] == kind + " 2 back" || lines[0] == kind + " 3" ||
               lines[0] == kind + " 3 back" || lines[0] == kind + " 4" || lines[0] == kind + " 4 back") {
        j.withBackups = true;
        j.back = lines[0].endsWith(" back");
        withIdentities = !lines[0].startsWith(kind + " 2");
        wholeIdentities = lines[0].startsWith(kind + " 4");
    } else {
        return false;
    }
    bool ended = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (line.isEmpty() && ended)
            continue;
        if (ended)
            return false;
        if (line == "end") {
            ended = true;
            continue;
        }
        QList<QByteArray> parts = line.split('\t');
        const auto name = [](const QByteArray& b) { return QFile::decodeName(QByteArray::fromPercentEncoding(b)); };
        const auto plain = [nested](const QString& n) { return plainName(n, nested); };
        QString backup;
        QString identity;
        if (withIdentities) {
            if (parts.size() < 4 || !identityText(parts.last(), wholeIdentities))
                return false;
            identity = QString::fromLatin1(parts.takeLast());
        }
        if (j.withBackups) {
            if (parts.size() < 3)
                return false;
            backup = name(parts.takeLast());
            if (!backup.isEmpty() && !plain(backup))
                return false;
        }
        if (parts.size() == 3 && parts[0] == "R" && plain(name(parts[1])) && plain(name(parts[2])))
            j.steps.push_back({name(parts[1]), name(parts[2]), backup, identity});
        else if (parts.size() == 2 && parts[0] == "D" && plain(name(parts[1])) && identity.isEmpty())
            j.steps.push_back({QString(), name(parts[1]), backup, {}});
        else
            return false;
    }
    return ended;
}

} // namespace

QString stagedName(const QString& fileName)
{
    if (const QRegularExpressionMatch m = stagingPattern().match(fileName); m.hasMatch())
        return m.captured(1) + m.captured(3);
    return fileName;
}

namespace {

// Staging files in `folder` whose process is gone, of tables with no replacement pending: what a
// program stopped half-way through writing a new table (a backup, say) left behind.
void removeStaleStaging(const QDir& folder)
{
    // A replacement of several tables that is still pending needs its files (new ones and the
    // old ones' backups) until it is settled.
    if (setReplacementPending(folder.absolutePath()))
        return;
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    QStringList pending;
    for (const QString& e : entries)
        if (e.startsWith(QLatin1Char('.')) && e.endsWith(QLatin1String(".swap"), Qt::CaseInsensitive) &&
            !stagingPattern().match(e).hasMatch())
            pending << e.mid(1, e.size() - 6).toLower();
    for (const QString& e : entries) {
        const QRegularExpressionMatch m = stagingPattern().match(e);
        if (m.hasMatch() && !pending.contains(m.captured(1).toLower()) && processGone(m.captured(2).toLongLong()))
            removeIfThere(folder.filePath(e));
    }
}

} // namespace

QString stagingBase(const QString& targetDbf)
{
    const QFileInfo info(targetDbf);
    removeStaleStaging(info.dir());
    for (int i = 0; i < 100; ++i) {
        const QString base = info.dir().filePath(QLatin1Char('.') + baseOf(targetDbf) + QLatin1Char('.') + randomTag());
        bool taken = false;
        for (const char* ext : {".dbf", ".fpt", ".dbt", ".cdx"})
            taken = taken || QFileInfo::exists(base + QLatin1String(ext));
        if (!taken)
            return base;
    }
    return info.dir().filePath(QLatin1Char('.') + baseOf(targetDbf) + QLatin1Char('.') + randomTag());
}

QString temporarySibling(const QString& target)
{
    const QFileInfo info(target);
    const QString ext = info.suffix().isEmpty() ? QStringLiteral("tmp") : info.suffix();
    for (int i = 0; i < 100; ++i) {
        const QString candidate =
            info.dir().filePath(QLatin1Char('.') + baseOf(target) + QLatin1Char('.') + randomTag() + QLatin1Char('.') + ext);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
    return info.dir().filePath(QLatin1Char('.') + baseOf(target) + QLatin1Char('.') + randomTag() + QLatin1Char('.') + ext);
}

namespace {

// Both forms of replacement: the fresh files are removed and `why` is the error; nothing changed.
ReplaceOutcome abandonSwaps(const std::vector<FileSwap>& swaps, QString* error, const QString& why)
{
    for (const FileSwap& s : swaps)
        if (!s.fresh.isEmpty())
            QFile::remove(s.fresh);
    if (error)
        *error = why;
    return ReplaceOutcome::Unchanged;
}

// A fresh file of a replacement exists and is on the disk; else the reason it cannot be used, with
// the target named as `shown` (never by the fresh file's hidden staging name) and the system's
// cause. Test hook: "flush:<target's file name>".
QString checkStaged(const FileSwap& s, const QString& shown)
{
    if (s.fresh.isEmpty())
        return {};
    if (!QFileInfo::exists(s.fresh))
        return QStringLiteral("the new %1 is missing").arg(shown);
    int e = faultError(QStringLiteral("flush:") + QFileInfo(s.target).fileName());
    if (!e)
        e = syncError(s.fresh);
    if (e)
        return QStringLiteral("the new %1 cannot be flushed to the disk: %2").arg(shown, systemErrorText(e));
    return {};
}

// Why the file `target` cannot be replaced by renaming a new file over it; empty when it can. A
// replacement asks this of every target before the first rename, so that one target that
// cannot change does not leave the others changed.
QString replaceProblem(const QString& target, const QString& shown)
{
    const QByteArray path = QFile::encodeName(target);
    struct stat st;
    const bool exists = ::lstat(path.constData(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        return QStringLiteral("%1 cannot be replaced: a folder has that name").arg(shown);
    const QString folder = QFileInfo(target).absolutePath();
    const QByteArray folderPath = QFile::encodeName(folder);
    struct stat fs;
    if (::stat(folderPath.constData(), &fs) != 0 || !S_ISDIR(fs.st_mode))
        return QStringLiteral("%1 cannot be replaced: its folder is missing").arg(shown);
    if (::access(folderPath.constData(), W_OK | X_OK) != 0)
        return QStringLiteral("%1 cannot be replaced: %2").arg(shown, systemErrorText(errno));
    const uid_t me = ::geteuid();
    if (exists && (fs.st_mode & S_ISVTX) && me != 0 && st.st_uid != me && fs.st_uid != me)
        return QStringLiteral("%1 cannot be replaced: it belongs to another user").arg(shown);
#ifdef __linux__
    // An immutable or append-only file cannot be renamed over, not even by the administrator.
    if (exists && S_ISREG(st.st_mode)) {
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd >= 0) {
            int flags = 0;
            const bool locked = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL));
            ::close(fd);
            if (locked)
                return QStringLiteral("%1 cannot be replaced: it is locked against changes").arg(shown);
        }
    }
#endif
    return {};
}

// Gives the file `target` the second name `backup`, so that it survives being replaced: a hard
// link, or a copy where the file system has none. On failure `why` names the target as `shown`.
// Test hook: "keep:<target's file name>".
bool keepOld(const QString& target, const QString& backup, const QString& shown, QString* why)
{
    const QByteArray from = QFile::encodeName(target);
    const QByteArray to = QFile::encodeName(backup);
    int e = faultError(QStringLiteral("keep:") + QFileInfo(target).fileName());
    if (!e) {
        if (::link(from.constData(), to.constData()) == 0)
            return true;
        e = errno;
        struct stat st;
        if (::lstat(from.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
            (e == EPERM || e == EXDEV || e == EMLINK || e == ENOTSUP || e == EOPNOTSUPP || e == ENOSYS)) {
            if (QFile::copy(target, backup) && syncPath(backup))
                return true;
            QFile::remove(backup);
        }
    }
    *why = QStringLiteral("%1 cannot be kept while it is replaced: %2").arg(shown, systemErrorText(e));
    return false;
}

void removeBackups(const QDir& base, const Journal& j)
{
    for (const JournalStep& s : j.steps)
        if (!s.backup.isEmpty())
            removeIfThere(base.filePath(s.backup));
}

// The journal's text under a staging name, flushed, then renamed over `journal`: 0, or the
// system's error code. Test hook: "write:<journal's file name>".
int writeJournal(const QDir& base, const QString& journal, const QByteArray& text)
{
    if (const int injected = faultError(QStringLiteral("write:") + QFileInfo(journal).fileName()))
        return injected;
    const QString staging = base.filePath(QLatin1Char('.') + baseOf(journal) + QLatin1Char('.') + randomTag() +
                                          QStringLiteral(".swap"));
    const QByteArray path = QFile::encodeName(staging);
    int e = 0;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        e = errno;
    } else {
        for (qsizetype done = 0; !e && done < text.size();) {
            const ssize_t n = ::write(fd, text.constData() + done, std::size_t(text.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                e = n < 0 ? errno : ENOSPC; // nothing written and no reason: no room
            else
                done += n;
        }
        if (!e && ::fsync(fd) != 0)
            e = errno;
        if (::close(fd) != 0 && !e)
            e = errno;
    }
    if (!e && ::rename(path.constData(), QFile::encodeName(journal).constData()) != 0)
        e = errno;
    if (e) {
        removeIfThere(staging);
        return e;
    }
    syncFolder(base.absolutePath());
    return 0;
}

// Why the journal `journal` could not be rewritten, named as the replacement's folder has it.
QString rewriteProblem(const QDir& base, const QString& journal, int e)
{
    return QStringLiteral("the journal %1 cannot be rewritten: %2")
        .arg(base.relativeFilePath(journal), systemErrorText(e));
}

void syncStepFolders(const QDir& base, const Journal& j)
{
    QStringList folders;
    for (const JournalStep& s : j.steps) {
        const QString folder = QFileInfo(base.filePath(s.target)).absolutePath();
        if (!folders.contains(folder))
            folders << folder;
    }
    for (const QString& folder : folders)
        syncFolder(folder);
}

// The renames of a journal of the first form, whatever fails (it has no backups to go back to).
void placeNewWithoutBackups(const QDir& folder, const Journal& j)
{
    for (const JournalStep& s : j.steps) {
        const QString target = folder.filePath(s.target);
        if (s.fresh.isEmpty()) {
            removeIfThere(target);
        } else {
            const QString fresh = folder.filePath(s.fresh);
            if (QFileInfo::exists(fresh))
                renameOver(fresh, target, nullptr);
        }
    }
}

// Puts the new files in place of the old (the steps already done are passed over); false at the
// first that cannot be placed, with the reason in `why`. Test hook: "rename:<target's file name>".
bool placeNew(const QDir& base, const Journal& j, QString* why = nullptr, int* done = nullptr)
{
    for (const JournalStep& s : j.steps) {
        const QString target = base.filePath(s.target);
        bool ok = true;
        if (s.fresh.isEmpty()) {
            ok = removeIfThere(target);
            if (!ok && why)
                *why = QStringLiteral("%1 cannot be removed: %2").arg(s.target, systemErrorText(errno));
        } else {
            const QString fresh = base.filePath(s.fresh);
            if (!present(fresh))
                continue; // done before
            // Named as the journal names it (relative to the replacement's folder): short enough
            // for a status line.
            const int injected = faultError(QStringLiteral("rename:") + QFileInfo(target).fileName());
            ok = !injected && renameOver(fresh, target, nullptr);
            if (!ok && why)
                *why = QStringLiteral("%1 cannot be replaced: %2")
                           .arg(s.target, systemErrorText(injected ? injected : errno));
        }
        if (!ok)
            return false;
        if (done)
            ++*done;
    }
    return true;
}

// Puts every old file back in its place and removes the new ones; true when every old file is
// back, else the first reason in `why`. Test hook: "restore:<target's file name>".
bool restoreOld(const QDir& base, const Journal& j, QString* why = nullptr)
{
    bool ok = true;
    const auto failed = [&](const QString& reason) {
        if (ok && why)
            *why = reason;
        ok = false;
    };
    for (auto it = j.steps.rbegin(); it != j.steps.rend(); ++it) {
        const JournalStep& s = *it;
        const QString target = base.filePath(s.target);
        const QString fresh = s.fresh.isEmpty() ? QString() : base.filePath(s.fresh);
        if (!s.backup.isEmpty()) {
            const QString backup = base.filePath(s.backup);
            if (present(backup)) {
                const int injected = faultError(QStringLiteral("restore:") + QFileInfo(target).fileName());
                if (injected || !renameOver(backup, target, nullptr)) {
                    failed(QStringLiteral("the old %1 cannot be put back: %2")
                               .arg(s.target, systemErrorText(injected ? injected : errno)));
                    continue;
                }
                // A target that was never replaced is the backup's own file: the rename left both names.
                removeIfThere(backup);
            }
        } else if (!fresh.isEmpty() && !present(fresh) && !removeIfThere(target)) {
            // There was no old file: the new one, once placed, goes again.
            failed(QStringLiteral("the new %1 cannot be removed: %2").arg(s.target, systemErrorText(errno)));
            continue;
        }
        if (!fresh.isEmpty())
            removeIfThere(fresh);
    }
    return ok;
}

// The identity a rename keeps within a folder: the inode number of the file itself (not of what a
// link leads to), its length and its modification time, "<number>:<length>:<seconds>:<nanoseconds>";
// empty when there is none. A device number may change when the disk is mounted again; the inode
// numbers of the file systems that have them do not, but a removed file's number goes to the next
// file made: the number alone does not tell a copy made in a new file's place from the new file.
QString identityOf(const QString& path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return QStringLiteral("%1:%2:%3:%4")
        .arg(quint64(st.st_ino))
        .arg(quint64(st.st_size))
        .arg(quint64(st.st_mtim.tv_sec))
        .arg(quint64(st.st_mtim.tv_nsec));
}

enum class IdentityMatch
{
    Unrecorded, // the journal has no identity for the file
    Number,     // it has the inode number alone (a journal of the third form), and that matches
    Whole,      // number, length and modification time all match
    Different   // the file is not the one recorded, or it is gone
};

IdentityMatch matchIdentity(const QString& path, const QString& recorded)
{
    if (recorded.isEmpty())
        return IdentityMatch::Unrecorded;
    const QString now = identityOf(path);
    if (now.isEmpty())
        return IdentityMatch::Different;
    if (!recorded.contains(QLatin1Char(':')))
        return now.section(QLatin1Char(':'), 0, 0) == recorded ? IdentityMatch::Number
                                                               : IdentityMatch::Different;
    return now == recorded ? IdentityMatch::Whole : IdentityMatch::Different;
}

enum class Sameness
{
    Same,
    Different,
    Unknown // a read failed
};

// Whether two names are one file, or files of the same bytes: an old file is kept as a copy where
// the file system has no second names.
Sameness sameFile(const QString& a, const QString& b)
{
    struct stat sa;
    struct stat sb;
    if (::lstat(QFile::encodeName(a).constData(), &sa) != 0 || ::lstat(QFile::encodeName(b).constData(), &sb) != 0)
        return Sameness::Unknown;
    if (sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino)
        return Sameness::Same;
    if (!S_ISREG(sa.st_mode) || !S_ISREG(sb.st_mode) || sa.st_size != sb.st_size)
        return Sameness::Different;
    QFile fa(a);
    QFile fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return Sameness::Unknown;
    for (;;) {
        const QByteArray ba = fa.read(1 << 20);
        const QByteArray bb = fb.read(1 << 20);
        if (fa.error() != QFileDevice::NoError || fb.error() != QFileDevice::NoError)
            return Sameness::Unknown;
        if (ba != bb)
            return Sameness::Different;
        if (ba.isEmpty())
            return Sameness::Same;
    }
}

// Where one step of a replacement stands, as its files show it. A journal is settled by what the
// files are, not by what the steps were meant to do: a new file or an old file's second name that
// something else removed must not let the settling claim an end it did not reach.
struct StepState
{
    bool removal = false;     // the step removes its target
    bool hadOld = false;      // the target existed before the replacement (it has a second name)
    bool freshThere = false;  // the new file waits under its staging name
    bool backupThere = false; // the old file's second name is there
    bool newInPlace = false;  // the target is the new file (a removal's target is gone)
    bool oldInPlace = false;  // the target is the old file (or absent, as it was before)
    // The target is taken for the old file on the journal's word alone (an undo had begun, and
    // neither the new file nor the old one's second name is left to compare with).
    bool oldByWordAlone = false;

    bool canGoForward() const { return newInPlace || freshThere || removal; }
    bool canGoBack() const { return oldInPlace || backupThere || !hadOld; }
};

// `back`: an undo has begun, which puts each old file back under its name and so removes its
// second name. The target is the new file only when the evidence agrees: while the old file's
// second name is there, bytes other than the old file's, with an identity that does not say
// otherwise (bytes that are the old file's make it the old file, whatever its identity); without
// it, its whole identity (inode number, length, modification time). A target whose identity says
// otherwise is neither, and the step counts as not done.
StepState assessStep(const QDir& base, const JournalStep& s, bool back)
{
    StepState st;
    const QString target = base.filePath(s.target);
    const bool targetThere = present(target);
    st.removal = s.fresh.isEmpty();
    st.hadOld = !s.backup.isEmpty();
    st.freshThere = !st.removal && present(base.filePath(s.fresh));
    st.backupThere = st.hadOld && present(base.filePath(s.backup));
    const auto isOld = [&] { return sameFile(target, base.filePath(s.backup)); };
    if (st.removal) {
        st.newInPlace = !targetThere;
        if (!st.hadOld)
            st.oldInPlace = !targetThere;
        else if (targetThere)
            st.oldInPlace = !st.backupThere || isOld() == Sameness::Same;
        return st;
    }
    if (st.freshThere) {
        // Not renamed yet: the target holds what it held.
        st.oldInPlace = st.hadOld == targetThere;
        return st;
    }
    const IdentityMatch id = targetThere ? matchIdentity(target, s.identity) : IdentityMatch::Different;
    if (st.backupThere) {
        // The new file is gone: the target is the old file still (a second name of it, or a copy
        // of its bytes), or the new one (whose identity the journal may not know, or a copy of
        // the file system may not keep). The bytes are compared whatever the identity says: a copy
        // of the old file restored by hand may carry the new one's number, length and time.
        if (targetThere) {
            const Sameness same = isOld();
            st.oldInPlace = same == Sameness::Same;
            st.newInPlace = same == Sameness::Different ? id != IdentityMatch::Different
                                                         : same == Sameness::Unknown && id == IdentityMatch::Whole;
        }
        return st;
    }
    if (id == IdentityMatch::Whole) {
        st.newInPlace = true;
        return st;
    }
    if (!st.hadOld) {
        st.newInPlace = targetThere && id != IdentityMatch::Different;
        st.oldInPlace = !targetThere;
        return st;
    }
    // Neither the new file nor the old one's second name is there: the target is known to be the
    // new file only by its identity (above; a journal of the third form has its number alone),
    // and to be the old one only once it was put back.
    if (id == IdentityMatch::Number) {
        st.newInPlace = true;
        return st;
    }
    st.oldInPlace = st.oldByWordAlone = back && targetThere;
    return st;
}

// Why the new files of `j` cannot all be in place now; empty when they can.
QString whyNoWayForward(const QDir& base, const Journal& j)
{
    for (const JournalStep& s : j.steps) {
        const StepState st = assessStep(base, s, j.back);
        if (st.canGoForward())
            continue;
        if (st.hadOld && !st.backupThere && !st.oldInPlace)
            return QStringLiteral("it cannot be told whether %1 holds its new or its old file: the new "
                                  "file and the old file's kept copy are both gone")
                .arg(s.target);
        if (!st.oldInPlace && present(base.filePath(s.target)))
            return QStringLiteral("%1 holds neither its new file nor its old one").arg(s.target);
        return QStringLiteral("the new %1 is missing").arg(s.target);
    }
    return {};
}

// Why the old files of `j` cannot all be put back now; empty when they can.
QString whyNoWayBack(const QDir& base, const Journal& j)
{
    for (const JournalStep& s : j.steps) {
        const StepState st = assessStep(base, s, j.back);
        if (st.canGoBack())
            continue;
        if (!st.newInPlace && !present(base.filePath(s.target)))
            return QStringLiteral("the old %1 is gone, and so is its kept copy").arg(s.target);
        if (!st.newInPlace)
            return QStringLiteral("it cannot be told whether %1 holds its new or its old file: the new "
                                  "file and the old file's kept copy are both gone")
                .arg(s.target);
        return QStringLiteral("the old %1 cannot be put back: its kept copy is gone").arg(s.target);
    }
    return {};
}

// Reads a journal to its end, however long: one of thousands of templates with long names runs to
// megabytes. A journal only ever takes its name whole (it is written beside it, flushed, then
// renamed), so one that cannot be read or parsed is damaged, not unfinished: what it records may
// have begun, and it is kept. Empty when it was read, else the reason. Test hook:
// "read:<journal's file name>".
QString readJournal(const QString& journal, Journal& j, bool nested)
{
    if (const int injected = faultError(QStringLiteral("read:") + QFileInfo(journal).fileName()))
        return QStringLiteral("the journal %1 cannot be read: %2").arg(journal, systemErrorText(injected));
    QFile f(journal);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("the journal %1 cannot be read: %2").arg(journal, f.errorString());
    const QByteArray text = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return QStringLiteral("the journal %1 cannot be read: %2").arg(journal, f.errorString());
    if (!parseJournal(text, j, nested))
        return QStringLiteral("the journal %1 is damaged").arg(journal);
    return {};
}

// While a settling checks the tables it touches, their opens (its own) do not settle again.
thread_local int t_checkingTables = 0;

// The tables (paths of their .dbf files) whose files the steps `steps` of a replacement in `base`
// touch, each once.
QStringList tablesTouched(const QDir& base, const std::vector<JournalStep>& steps)
{
    QStringList tables;
    QStringList seen;
    for (const JournalStep& s : steps) {
        const QFileInfo target(base.filePath(s.target));
        const QString ext = target.suffix().toLower();
        if (ext != QLatin1String("dbf") && ext != QLatin1String("fpt") && ext != QLatin1String("dbt") &&
            ext != QLatin1String("cdx"))
            continue;
        const QString key = target.absolutePath() + QLatin1Char('/') + target.completeBaseName().toLower();
        if (seen.contains(key))
            continue;
        seen << key;
        const QString dbf =
            findFileNoCase(target.absolutePath(), target.completeBaseName() + QStringLiteral(".dbf"));
        if (!dbf.isEmpty() && QFileInfo(dbf).isFile())
            tables << dbf;
    }
    return tables;
}

// Why the files of the tables that `steps` touch do not hold together, table by table, by the
// table check (inspect::findDamage: the records against the file, the memo file, every tag against
// the records); empty when every one passes. A table whose .dbf, memo file and index are of
// different versions fails it: an index that lists records its table does not hold, say. Old files
// put back (`oldFiles`) are judged as they were before the replacement, when an install took them:
// damage no reader sees (records past the count, a memo header that disagrees with the file or its
// memos, tags that disagree with the records) was theirs then and does not count, or an undo that
// puts them back could never end.
QString tablesProblem(const QDir& base, const std::vector<JournalStep>& steps, bool oldFiles = false)
{
    struct Checking
    {
        Checking() { ++t_checkingTables; }
        ~Checking() { --t_checkingTables; }
    } checking;
    Engine engine;
    for (const QString& dbf : tablesTouched(base, steps)) {
        const QFileInfo info(base.relativeFilePath(dbf));
        const QString shown = info.path() == QLatin1String(".")
                                  ? info.completeBaseName()
                                  : info.path() + QLatin1Char('/') + info.completeBaseName();
        Table* t = engine.open(dbf);
        if (!t)
            return QStringLiteral("the files of %1 cannot be opened as one table: %2")
                .arg(shown, engine.errorText());
        QStringList problems;
        for (const inspect::Damage& d : inspect::findDamage(*t))
            if (!oldFiles || d.kind == inspect::DamageKind::Other)
                problems << d.text;
        engine.close(t);
        if (!problems.isEmpty())
            return QStringLiteral("the files of %1 do not hold together as one table: %2%3")
                .arg(shown, problems.first(),
                     problems.size() > 1 ? QStringLiteral(" (and %1 more)").arg(problems.size() - 1)
                                         : QString());
    }
    return {};
}

// Settles the replacement a journal records, after a crash or a failure: the new files are
// placed; when one cannot be, every old file is put back instead (journals of the second form and
// later). Each step is judged by its files before either end is claimed, and, for a replacement of
// several tables (`nested`), an end is claimed only of tables whose files hold together: new files
// that do not (a step judged done that was not) are undone where the old ones can go back, and
// old files put back on the journal's word alone are checked as well. The journal is removed
// once either end is reached whole, else it stays for the next attempt, with the reason in `why`.
Recovery settleJournal(const QDir& base, const QString& journal, Journal j, bool nested, QString* why)
{
    const auto pending = [why](const QString& reason) {
        if (why)
            *why = reason;
        return Recovery::Pending;
    };
    if (!j.withBackups) {
        placeNewWithoutBackups(base, j);
        syncStepFolders(base, j);
        removeIfThere(journal);
        syncFolder(base.absolutePath());
        return Recovery::Completed;
    }
    // What stopped the new files, said with what stops the old ones should they stop too.
    QString stopped;
    if (!j.back) {
        QString forward = whyNoWayForward(base, j);
        if (forward.isEmpty() && placeNew(base, j, &forward)) {
            syncStepFolders(base, j);
            if (nested)
                forward = tablesProblem(base, j.steps);
            if (forward.isEmpty()) {
                removeIfThere(journal);
                syncFolder(base.absolutePath());
                removeBackups(base, j);
                return Recovery::Completed;
            }
        }
        stopped = forward + QStringLiteral("; ");
        // Undone only when every old file can go back; else the journal stays as it is, and a
        // later attempt may yet place the new files.
        if (const QString backward = whyNoWayBack(base, j); !backward.isEmpty())
            return pending(stopped + backward);
        j.back = true;
        if (const int e = writeJournal(base, journal, journalText(j, nested)))
            return pending(stopped + rewriteProblem(base, journal, e));
    } else if (const QString backward = whyNoWayBack(base, j); !backward.isEmpty()) {
        return pending(backward);
    }
    // An old file put back from its second name, or never replaced, is known to be the old file;
    // one taken for it on the journal's word alone is checked with its table once back, by what the
    // table was before the replacement.
    std::vector<JournalStep> unproven;
    if (nested)
        for (const JournalStep& s : j.steps)
            if (assessStep(base, s, j.back).oldByWordAlone)
                unproven.push_back(s);
    QString restore;
    if (!restoreOld(base, j, &restore))
        return pending(stopped + restore);
    syncStepFolders(base, j);
    if (const QString problem = unproven.empty() ? QString() : tablesProblem(base, unproven, true);
        !problem.isEmpty())
        return pending(stopped + problem);
    removeIfThere(journal);
    syncFolder(base.absolutePath());
    return Recovery::RolledBack;
}

// A replacement whose fresh files are checked and flushed, ready to be put in place.
struct SwapRun
{
    QDir base;                      // the steps' names are relative to it; the journal lies in it
    Journal plan;                   // the steps in the order they are run
    bool nested = false;            // the steps' names may lie in sub-folders (a set of tables)
    QStringList folders;            // flushed once the renames are done
    bool single = false;            // a single rename, which is atomic by itself: no journal
    QString journal;                // where the journal goes
    QString journalError;           // the error when it cannot be written, before its cause
    QString finishNote;             // added to an error when an open is to finish the replacement
    QString restoreNote;            // ... when an open is to put the old files back
};

// The part both forms share, with the test hook's points "<label>:staged", "<label>:journal",
// "<label>:renamed-<n>": every target is checked, the old files are kept under second names, the
// journal is made durable, the renames run in order, then the folders are flushed, the journal is
// removed and the old files' second names go. When a rename fails, the done ones are undone and
// every target is as it was; when even that cannot be finished, the journal stays and the next
// open of the tables finishes putting the old files back.
ReplaceOutcome runSwap(SwapRun& run, const std::vector<FileSwap>& swaps, QString* error, const char* label)
{
    const auto point = [label](const QByteArray& step) { crashPoint((QByteArray(label) + ':' + step).constData()); };
    const QString basePath = run.base.absolutePath();
    Journal& j = run.plan;
    point("staged");
    if (!run.single) {
        for (const JournalStep& s : j.steps)
            if (const QString why = replaceProblem(run.base.filePath(s.target), s.target); !why.isEmpty())
                return abandonSwaps(swaps, error, why);
        // A new file of its old file's bytes changes nothing, and its step goes: a settle then takes
        // a target of its old file's bytes for the old file, whatever its identity says.
        std::erase_if(j.steps, [&](const JournalStep& s) {
            const QString fresh = s.fresh.isEmpty() ? QString() : run.base.filePath(s.fresh);
            if (fresh.isEmpty() || sameFile(fresh, run.base.filePath(s.target)) != Sameness::Same)
                return false;
            removeIfThere(fresh);
            return true;
        });
        if (j.steps.empty())
            return ReplaceOutcome::Replaced;
        j.withBackups = true;
        for (JournalStep& s : j.steps) {
            const QString target = run.base.filePath(s.target);
            if (!present(target))
                continue;
            const QString backup = temporarySibling(target);
            QString why;
            if (!keepOld(target, backup, s.target, &why)) {
                removeBackups(run.base, j);
                return abandonSwaps(swaps, error, why);
            }
            s.backup = run.base.relativeFilePath(backup);
        }
        for (JournalStep& s : j.steps)
            if (!s.fresh.isEmpty())
                s.identity = identityOf(run.base.filePath(s.fresh));
        for (const QString& folder : run.folders)
            syncFolder(folder);
        if (const int e = writeJournal(run.base, run.journal, journalText(j, run.nested))) {
            removeBackups(run.base, j);
            return abandonSwaps(swaps, error, run.journalError + QStringLiteral(": ") + systemErrorText(e));
        }
        point("journal");
    }
    int done = 0;
    for (std::size_t i = 0; i < j.steps.size(); ++i) {
        QString why;
        Journal one;
        one.steps = {j.steps[i]};
        if (!placeNew(run.base, one, &why)) {
            if (run.single)
                return abandonSwaps(swaps, error, why);
            if (error)
                *error = why;
            // Undone only when every old file can go back (something else may have removed a
            // kept copy); else the journal stays as it is, for the opens to finish.
            if (const QString backward = whyNoWayBack(run.base, j); !backward.isEmpty()) {
                if (error)
                    *error += QStringLiteral("; ") + backward + run.finishNote;
                return ReplaceOutcome::NewOnNextOpen;
            }
            j.back = true;
            if (const int e = writeJournal(run.base, run.journal, journalText(j, run.nested))) {
                if (error)
                    *error += QStringLiteral("; ") + rewriteProblem(run.base, run.journal, e) + run.finishNote;
                return ReplaceOutcome::NewOnNextOpen;
            }
            if (QString restore; !restoreOld(run.base, j, &restore)) {
                if (error)
                    *error += QStringLiteral("; ") + restore + run.restoreNote;
                return ReplaceOutcome::OldOnNextOpen;
            }
            for (const QString& folder : run.folders)
                syncFolder(folder);
            removeIfThere(run.journal);
            syncFolder(basePath);
            return ReplaceOutcome::Unchanged;
        }
        ++done;
        if (done < int(j.steps.size()))
            point("renamed-" + QByteArray::number(done));
    }
    for (const QString& folder : run.folders)
        syncFolder(folder);
    point("renamed-" + QByteArray::number(done));
    if (!run.single) {
        removeIfThere(run.journal);
        syncFolder(basePath);
        removeBackups(run.base, j);
    }
    return ReplaceOutcome::Replaced;
}

} // namespace

bool replaceFiles(const QString& tableDbf, const std::vector<FileSwap>& swaps, QString* error, const char* label)
{
    const QFileInfo table(tableDbf);
    const QString folderPath = table.absolutePath();
    SwapRun run;
    run.base = table.dir();
    for (const FileSwap& s : swaps) {
        if (QFileInfo(s.target).absolutePath() != folderPath ||
            (!s.fresh.isEmpty() && QFileInfo(s.fresh).absolutePath() != folderPath))
        {
            abandonSwaps(swaps, error,
                         QStringLiteral("%1 is not beside %2").arg(s.fresh.isEmpty() ? s.target : s.fresh, tableDbf));
            return false;
        }
        if (const QString why = checkStaged(s, QFileInfo(s.target).fileName()); !why.isEmpty()) {
            abandonSwaps(swaps, error, why);
            return false;
        }
        run.plan.steps.push_back(
            {s.fresh.isEmpty() ? QString() : QFileInfo(s.fresh).fileName(), QFileInfo(s.target).fileName(), {}});
    }
    run.folders = {folderPath};
    run.single = run.plan.steps.size() == 1 && !run.plan.steps[0].fresh.isEmpty();
    run.journal = run.base.filePath(journalName(tableDbf));
    run.journalError = QStringLiteral("cannot write the journal of %1").arg(table.fileName());
    run.finishNote = QStringLiteral(" (the table is not opened until the replacement is finished or undone; "
                                    "each open tries again)");
    run.restoreNote =
        QStringLiteral(" (the table is not opened until its old files are back; each open tries again)");
    return runSwap(run, swaps, error, label) == ReplaceOutcome::Replaced;
}

ReplaceOutcome replaceFileSet(const QString& root, const std::vector<FileSwap>& swaps, QString* error,
                              const char* label)
{
    // A replacement left pending before is settled first; while it cannot be, nothing else goes in.
    if (QString why; recoverFileSet(root, &why) == Recovery::Pending)
        return abandonSwaps(swaps, error,
                            QStringLiteral("an earlier replacement in %1 is not settled yet: %2").arg(root, why));
    SwapRun run;
    run.base = QDir(root);
    run.nested = true;
    const auto below = [&](const QString& path) {
        const QString rel = run.base.relativeFilePath(QFileInfo(path).absoluteFilePath());
        return plainName(rel, true) ? rel : QString();
    };
    for (const FileSwap& s : swaps) {
        const QString target = below(s.target);
        const QString fresh = s.fresh.isEmpty() ? QString() : below(s.fresh);
        if (target.isEmpty() || (!s.fresh.isEmpty() && fresh.isEmpty()))
            return abandonSwaps(swaps, error,
                                QStringLiteral("%1 is not inside %2").arg(s.fresh.isEmpty() ? s.target : s.fresh, root));
        if (!s.fresh.isEmpty() && QFileInfo(s.fresh).absolutePath() != QFileInfo(s.target).absolutePath())
            return abandonSwaps(swaps, error, QStringLiteral("%1 is not beside %2").arg(s.fresh, s.target));
        if (const QString why = checkStaged(s, target); !why.isEmpty())
            return abandonSwaps(swaps, error, why);
        run.plan.steps.push_back({fresh, target, {}});
        const QString folder = QFileInfo(s.target).absolutePath();
        if (!run.folders.contains(folder))
            run.folders << folder;
    }
    run.journal = run.base.filePath(QLatin1String(kSetJournal));
    run.journalError = QStringLiteral("cannot write the journal %1").arg(QLatin1String(kSetJournal));
    run.finishNote =
        QStringLiteral(" (the tables it touches are not opened until the replacement is finished or "
                       "undone; each open tries again)");
    run.restoreNote =
        QStringLiteral(" (the tables it touches are not opened until their old files are back; each "
                       "open tries again)");
    return runSwap(run, swaps, error, label);
}

Recovery recoverFileSet(const QString& root, QString* why)
{
    const QDir rootDir(root);
    const QString journal = rootDir.filePath(QLatin1String(kSetJournal));
    if (!present(journal))
        return Recovery::None;
    Journal j;
    if (const QString damaged = readJournal(journal, j, true); !damaged.isEmpty()) {
        if (why)
            *why = damaged;
        return Recovery::Pending;
    }
    return settleJournal(rootDir, journal, j, true, why);
}

namespace {

// The names in `folder` that begin with a dot, sorted: of files only, or of entries of every kind
// (`everyKind`: folders, links and the rest too). Read straight from the folder: every open of a
// table asks for them, and building a QFileInfo for each of a database folder's files would cost
// more than the open itself.
QStringList hiddenNames(const QString& folder, bool everyKind)
{
    QStringList names;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    const int dirFd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_name[0] != '.' || std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        bool wanted = everyKind || e->d_type == DT_REG;
        if (!everyKind && (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK)) {
            struct stat st;
            wanted = ::fstatat(dirFd, e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
        }
        if (wanted)
            names << QFile::decodeName(e->d_name);
    }
    ::closedir(dir);
    names.sort();
    return names;
}

} // namespace

void removeStagingLeftovers(const QString& folder)
{
    if (setReplacementPending(folder))
        return;
    const QDir dir(folder);
    bool changed = false;
    // Staging names begin with a dot.
    for (const QString& e : hiddenNames(folder, true)) {
        const QRegularExpressionMatch m = stagingPattern().match(e);
        if (!m.hasMatch() || !processGone(m.captured(2).toLongLong()))
            continue;
        const QString path = dir.filePath(e);
        const QFileInfo info(path);
        if (info.isDir() && !info.isSymLink())
            QDir(path).removeRecursively();
        else
            removeIfThere(path);
        changed = true;
    }
    if (changed)
        syncFolder(folder);
}

namespace {

// The replacement `j`, journalled in `root`, lists a file of the table `table`.
bool listsTable(const QDir& root, const Journal& j, const QFileInfo& table)
{
    const QString folder = table.absolutePath();
    const QString base = baseOf(table.fileName());
    for (const JournalStep& s : j.steps) {
        const QFileInfo target(root.filePath(s.target));
        if (target.absolutePath() == folder && baseOf(target.fileName()).compare(base, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// `mayTouch`: the replacement's journal cannot be read, so which files it touches is not known.
QString blockedText(const QFileInfo& table, const QString& why, bool mayTouch = false)
{
    return QStringLiteral("%1 is not opened while an interrupted replacement %2 is pending: %3 "
                          "(tried again at the next open)")
        .arg(table.fileName(), mayTouch ? QStringLiteral("that may touch its files") : QStringLiteral("of its files"),
             why);
}

} // namespace

QString recoverTableFiles(const QString& dbfPath)
{
    // A settling that checks the tables it touched opens them itself.
    if (t_checkingTables > 0)
        return {};
    const QFileInfo info(dbfPath);
    const QDir folder = info.dir();
    if (!folder.exists())
        return {};
    // A replacement of several tables at once journals in their common folder, which is this
    // table's folder or the one above it. While one that touches this table is pending, the
    // table's files may be part old and part new: it is not opened. One whose journal cannot be
    // read may touch any table there. One that does not touch this table is left to the opens of
    // its own tables and to the program's start-up, which tells the user how it ended.
    QString blocked;
    bool setPending = false;
    for (const QString& root : {info.absolutePath(), QFileInfo(info.absolutePath()).absolutePath()}) {
        const QDir rootDir(root);
        const QString journal = rootDir.filePath(QLatin1String(kSetJournal));
        if (!present(journal))
            continue;
        Journal j;
        QString why = readJournal(journal, j, true);
        const bool unread = !why.isEmpty();
        if (!unread) {
            if (!listsTable(rootDir, j, info)) {
                setPending = true;
                continue;
            }
            if (settleJournal(rootDir, journal, j, true, &why) != Recovery::Pending)
                continue;
        }
        setPending = true;
        if (blocked.isEmpty())
            blocked = blockedText(info, why, unread);
    }
    const QString base = baseOf(dbfPath);
    const QString wantedJournal = QLatin1Char('.') + base + QStringLiteral(".swap");
    // The journal and the staging files are hidden files (their names begin with a dot).
    const QStringList entries = hiddenNames(info.absolutePath(), false);
    bool changed = false;
    bool tablePending = false;
    for (const QString& e : entries) {
        if (e.compare(wantedJournal, Qt::CaseInsensitive) != 0)
            continue;
        const QString journal = folder.filePath(e);
        Journal j;
        QString why = readJournal(journal, j, false);
        if (why.isEmpty() && settleJournal(folder, journal, j, false, &why) != Recovery::Pending) {
            changed = true;
            continue;
        }
        tablePending = true;
        blocked = blockedText(info, why);
    }
    // The staging files of a replacement still pending (new files, old files' second names) stay.
    if (setPending || tablePending)
        return blocked;
    for (const QString& e : entries) {
        const QRegularExpressionMatch m = stagingPattern().match(e);
        if (m.hasMatch() && m.captured(1).compare(base, Qt::CaseInsensitive) == 0 &&
            processGone(m.captured(2).toLongLong()) && QFileInfo::exists(folder.filePath(e))) {
            removeIfThere(folder.filePath(e));
            changed = true;
        }
    }
    if (changed)
        syncFolder(info.absolutePath());
    return {};
}

} // namespace xbase
