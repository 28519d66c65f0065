/*
 * Treats a table as its .dbf plus an optional memo and .cdx index, each located through
 * ResolvePath. New tables are written complete under a FreshBase name. PutTableInPlace then
 * renames them over the target, moving existing files aside first and restoring them if any rename
 * fails. IsLiveTable compares canonical paths against the settings tables and every table open in
 * the engine.
 */
#include "search/tablefiles.h"

#include "common/files.h"
#include "xbase/engine.h"
#include "xbase/table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <vector>

namespace search {

using namespace vestara;

TableFiles FilesOf(const QString& dbfPath)
{
    const QString resolved = ResolvePath(dbfPath);
    // When ResolvePath finds nothing, the given path is used as is. A table that does not exist
    // yet therefore still yields a base name for its companions, while `dbf` stays empty.
    const QFileInfo info(resolved.isEmpty() ? dbfPath : resolved);
    const QString base = QDir(info.path()).filePath(info.completeBaseName());
    TableFiles f;
    if (info.exists())
        f.dbf = info.absoluteFilePath();
    // .fpt is tried before .dbt and the first one found wins, so a table with both reports only
    // the .fpt.
    for (const char* ext : {".fpt", ".dbt"}) {
        const QString p = ResolvePath(base + QLatin1String(ext));
        if (!p.isEmpty()) {
            f.memo = p;
            break;
        }
    }
    f.index = ResolvePath(base + QStringLiteral(".cdx"));
    return f;
}

void RemoveFiles(const TableFiles& files)
{
    for (const QString& p : {files.dbf, files.memo, files.index})
        if (!p.isEmpty())
            QFile::remove(p);
}

QString FreshBase(const QString& folder, const QString& prefix)
{
    for (;;) {
        // A random number below 1,000,000 is appended to `prefix`. The loop retries until no file
        // with any of the four table extensions uses that base.
        const QString base =
            QDir(folder).filePath(prefix + QString::number(QRandomGenerator::global()->bounded(1000000)));
        bool taken = false;
        for (const char* ext : {".dbf", ".fpt", ".dbt", ".cdx"})
            taken = taken || !ResolvePath(base + QLatin1String(ext)).isEmpty();
        if (!taken)
            return base;
    }
}

QString WithDbf(const QString& file)
{
    return file.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive) ? file : file + QStringLiteral(".dbf");
}

QString CanonicalPath(const QString& path)
{
    const QString resolved = ResolvePath(path);
    const QFileInfo info(resolved.isEmpty() ? path : resolved);
    // canonicalFilePath is empty for a file that does not exist, so the absolute path is used
    // instead, and names of a missing file can still be compared.
    const QString c = info.canonicalFilePath();
    return c.isEmpty() ? info.absoluteFilePath() : c;
}

bool IsLiveTable(const ModDefinition& state, const QString& file)
{
    // ".dbf" is added first, so a name given without an extension matches the live tables' .dbf
    // paths.
    const QString target = CanonicalPath(WithDbf(file));
    for (const char* name : {"DBSOURCE", "SETTING", "FAVORITE", "SAVELIST"}) {
        const QString live =
            ResolvePath(JoinPath(state.settingsFolder, QLatin1String(name) + QStringLiteral(".dbf")));
        if (!live.isEmpty() && CanonicalPath(live) == target)
            return true;
    }
    if (state.codeEngine)
        for (const xbase::Table* t : state.codeEngine->tables())
            if (!t->path().isEmpty() && CanonicalPath(t->path()) == target)
                return true;
    return false;
}

ErrorInfo PutTableInPlace(const TableFiles& fresh, const QString& targetDbf)
{
    const QFileInfo target(targetDbf);
    // `base` names the destination only when the old table lacks a file that the new one has.
    const QString base = QDir(target.absolutePath()).filePath(target.completeBaseName());
    const TableFiles old = FilesOf(targetDbf);
    struct Move
    {
        QString from, to, aside;
    };
    std::vector<Move> moves;
    // One suffix serves every move, for example turning a target SAVELIST.dbf into
    // SAVELIST.dbf.old4821 while it is aside.
    const QString stamp =
        QStringLiteral(".old") + QString::number(QRandomGenerator::global()->bounded(100000));
    auto plan = [&](const QString& newFile, const QString& oldFile, const QString& wantedSuffix) {
        if (newFile.isEmpty() && oldFile.isEmpty())
            return;
        QString to = oldFile;
        if (to.isEmpty())
            to = base + QLatin1Char('.') + wantedSuffix;
        // An aside name is set only when something already sits at the destination. A plan with an
        // empty `from` still moves the old file aside and deletes it on success, so a memo or
        // index the new table lacks does not survive.
        moves.push_back({newFile, to, QFileInfo::exists(to) ? to + stamp : QString()});
    };
    plan(fresh.dbf, old.dbf.isEmpty() ? target.absoluteFilePath() : old.dbf, QStringLiteral("dbf"));
    // When the target has no memo yet, the memo keeps the fresh file's own suffix, .fpt or .dbt.
    plan(fresh.memo, old.memo, fresh.memo.isEmpty() ? QString() : QFileInfo(fresh.memo).suffix());
    plan(fresh.index, old.index, QStringLiteral("cdx"));

    ErrorInfo error;
    std::size_t done = 0;
    for (; done < moves.size(); ++done) {
        const Move& m = moves[done];
        // A failed step-aside stops before `from` is touched. A failed move returns this step's
        // aside file at once.
        if (!m.aside.isEmpty() && !QFile::rename(m.to, m.aside)) {
            error = makeError(err::PermissionDenied, QStringLiteral("%1 tidak dapat diganti.").arg(m.to));
            break;
        }
        if (!m.from.isEmpty() && !QFile::rename(m.from, m.to)) {
            if (!m.aside.isEmpty())
                QFile::rename(m.aside, m.to);
            error = makeError(err::PermissionDenied, QStringLiteral("%1 tidak dapat ditulis.").arg(m.to));
            break;
        }
    }
    if (error) {
        // The completed moves are undone in reverse order: each new file goes back to its fresh
        // name and the old file returns from aside. The fresh files are then deleted.
        for (std::size_t i = done; i-- > 0;) {
            const Move& m = moves[i];
            if (!m.from.isEmpty())
                QFile::rename(m.to, m.from);
            if (!m.aside.isEmpty())
                QFile::rename(m.aside, m.to);
        }
        RemoveFiles(fresh);
        return error;
    }
    // The old files are deleted only after every move has succeeded.
    for (const Move& m : moves)
        if (!m.aside.isEmpty())
            QFile::remove(m.aside);
    return {};
}

} // namespace search
