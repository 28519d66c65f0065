/*
 * Finds, compares and replaces the files of an xbase table (.dbf with its memo and .cdx index) as
 * one unit, and builds backups and restores on that. BackupTableRows and RestoreTableRows take the
 * same path: CreateTableLike makes an empty staging table beside the target, and AppendRows fills
 * it row by row while yielding to the event loop. Only when that table is complete and closed does
 * PutTableInPlace rename its files over the target through xbase::replaceFiles. On any earlier
 * failure RemoveFiles deletes the staging files and the target stays as it was.
 * CodeBaseErrorPending follows each engine step that may leave an error, so that error does not
 * pass for a later step's.
 */
#include "common/tablefiles.h"

#include "common/files.h"
#include "common/progress.h"
#include "common/tablecalls.h"
#include "common/yield.h"
#include "xbase/engine.h"
#include "xbase/filestore.h"
#include "xbase/journal.h"
#include "xbase/table.h"
#include "xbase/tag.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <vector>

namespace common {

TableFiles FilesOf(const QString& dbfPath)
{
    const QString resolved = ResolvePath(dbfPath);
    // When nothing resolves, the path as given still supplies the folder and base name for finding
    // companions.
    const QFileInfo info(resolved.isEmpty() ? dbfPath : resolved);
    // completeBaseName drops only the last suffix, so "dir/a.b.DBF" gives the base "dir/a.b".
    const QString base = QDir(info.path()).filePath(info.completeBaseName());
    TableFiles f;
    // A .dbf that does not exist leaves `dbf` empty, while memo and index are still looked for.
    if (info.exists())
        f.dbf = info.absoluteFilePath();
    // .fpt is looked for before .dbt, and the first one found is taken.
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
    // Empty names are skipped, and a file that cannot be removed is passed over without a report.
    for (const QString& p : {files.dbf, files.memo, files.index})
        if (!p.isEmpty())
            QFile::remove(p);
}

QString WithDbf(const QString& file)
{
    // "stock" gives "stock.dbf", "STOCK.DBF" stays as it is, and "stock.txt" gives
    // "stock.txt.dbf".
    return file.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive) ? file : file + QStringLiteral(".dbf");
}

QString CanonicalPath(const QString& path)
{
    const QString resolved = ResolvePath(path);
    const QFileInfo info(resolved.isEmpty() ? path : resolved);
    const QString c = info.canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist, so a table not yet written can
    // still be compared by its absolute path.
    return c.isEmpty() ? info.absoluteFilePath() : c;
}

bool NamesTable(const QString& file, const QString& tableDbf)
{
    const QString table = CanonicalPath(tableDbf);
    // Both the name as given and the name with ".dbf" are tried, so "stock" and "stock.dbf" both
    // name stock.dbf.
    return CanonicalPath(file) == table || CanonicalPath(WithDbf(file)) == table;
}

bool IsLiveTable(const ModDefinition& state, const QString& file)
{
    const QString target = CanonicalPath(WithDbf(file));
    const QFileInfo targetInfo(target);
    // The settings tables by name, whether or not they exist yet: a backup written as DBSOURCE
    // would be read as the settings the next time the program starts.
    const QString settings = QFileInfo(state.settingsFolder).canonicalFilePath();
    // When the settings folder does not exist, its canonical path is empty and no name match
    // counts.
    const bool inSettings =
        !settings.isEmpty() && QFileInfo(targetInfo.absolutePath()).canonicalFilePath() == settings;
    for (const char* name : {"DBSOURCE", "SETTING", "FAVORITE", "SAVELIST"}) {
        if (inSettings &&
            targetInfo.completeBaseName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
        // Also under another name of the same file (a link).
        const QString live =
            ResolvePath(JoinPath(state.settingsFolder, QLatin1String(name) + QStringLiteral(".dbf")));
        // This only matches when the settings table exists, since ResolvePath is empty otherwise.
        if (!live.isEmpty() && CanonicalPath(live) == target)
            return true;
    }
    // Every table open in the engine counts, whatever folder it is in.
    if (state.codeEngine)
        for (const xbase::Table* t : state.codeEngine->tables())
            if (!t->path().isEmpty() && CanonicalPath(t->path()) == target)
                return true;
    return false;
}

ErrorInfo PutTableInPlace(const TableFiles& fresh, const QString& targetDbf)
{
    const QFileInfo target(targetDbf);
    const QString base = QDir(target.absolutePath()).filePath(target.completeBaseName());
    const TableFiles old = FilesOf(targetDbf);
    // When the target does not exist yet, the new .dbf goes to the target's absolute path.
    const QString dbf = old.dbf.isEmpty() ? target.absoluteFilePath() : old.dbf;
    // Each swap moves its first file onto its second name, and the .dbf is listed first.
    std::vector<xbase::FileSwap> swaps{{fresh.dbf, dbf}};
    // A companion takes the name the target's has (letter case and all) when it has one.
    auto companion = [&](const QString& newFile, const QString& oldFile) {
        QString to;
        if (!newFile.isEmpty()) {
            const QString suffix = QFileInfo(newFile).suffix();
            // A new "x.fpt" over an old "STOCK.FPT" takes "STOCK.FPT", but over an old "STOCK.DBT"
            // it takes base + ".fpt".
            to = !oldFile.isEmpty() && QFileInfo(oldFile).suffix().compare(suffix, Qt::CaseInsensitive) == 0
                     ? oldFile
                     : base + QLatin1Char('.') + suffix;
            swaps.push_back({newFile, to});
        }
        // An old companion that nothing took over gets a swap with an empty source, so that file
        // is removed.
        if (!oldFile.isEmpty() && oldFile != to)
            swaps.push_back({QString(), oldFile});
    };
    companion(fresh.memo, old.memo);
    companion(fresh.index, old.index);
    QString why;
    // An empty fresh.dbf attempts no rename, and either failure removes the fresh files.
    if (fresh.dbf.isEmpty() || !xbase::replaceFiles(dbf, swaps, &why, "put")) {
        RemoveFiles(fresh);
        return makeError(err::PermissionDenied, QStringLiteral("%1 tidak dapat diganti.").arg(dbf));
    }
    return {};
}

FieldHandle OptionalField(EngineHandle engine, TableHandle table, const char* name)
{
    // The setting is switched to 0 for the lookup and its old value is restored afterwards, so a
    // missing field gives null.
    const int old = code4errFieldName(engine, 0);
    FieldHandle field = d4field(table, QLatin1String(name));
    code4errFieldName(engine, old);
    // Any error the lookup still left pending is settled here, so it does not surface at a later
    // call.
    CodeBaseErrorPending(engine);
    return field;
}

TableHandle CreateTableLike(EngineHandle engine, TableHandle layout, const QString& targetDbf)
{
    // The staging name is derived from the target's absolute path, so it lies in the target's
    // folder.
    const QString dbf = xbase::stagingBase(QFileInfo(targetDbf).absoluteFilePath()) + QStringLiteral(".dbf");
    CodeBaseErrorPending(engine); // nothing stale may pass for this creation's failure
    FieldList fields = d4fieldInfo(layout);
    TableHandle table = d4create(engine, dbf, fields);
    // The field list is freed whether or not the create worked.
    u4freeDefault(fields);
    if (!table)
        RemoveFiles(FilesOf(dbf));
    return table;
}

RowsCopied AppendRows(TableHandle from, TableHandle to, int& lastResult,
                      const std::function<bool(int row)>& fill,
                      const std::function<bool(int percent)>& progress)
{
    RowsCopied copied;
    // The total serves only to turn the appended count into a percent.
    const std::int32_t total = d4recCountDo(from);
    // The walk ends when d4top or d4skip returns nonzero, and lastResult keeps that code for the
    // caller.
    for (lastResult = d4top(from); lastResult == 0; lastResult = d4skip(from, 1)) {
        YieldToEventLoop();
        // The steps run in order and stop at the first failure: the 1st row is filled as row 1,
        // since `rows` counts only rows already appended.
        if (d4appendStart(to, 0) != 0 || d4blank(to) != 0 || !fill(copied.rows + 1) || d4append(to) != 0) {
            copied.end = CopyEnd::RowFailed;
            break;
        }
        ++copied.rows;
        if (progress && !progress(PercentOf(copied.rows, total))) {
            copied.end = CopyEnd::Stopped;
            break;
        }
    }
    return copied;
}

bool CopyTags(TableHandle from, TableHandle to)
{
    // Tags are made in the source's order, and the first failure stops the loop with the earlier
    // tags left on `to`.
    for (int i = 0; i < from->tagCount(); ++i) {
        const xbase::Tag* tag = from->tag(i);
        xbase::TagInfo info;
        info.name = tag->name();
        info.key = tag->keyExpression();
        info.filter = tag->forExpression();
        info.descending = tag->descending();
        info.unique = tag->unique();
        info.candidate = tag->candidate();
        if (!to->createTag(info))
            return false;
    }
    return true;
}

BackupResult BackupTableRows(EngineHandle engine, TableHandle source, const QString& targetDbf,
                             const TableCopy& how, int& lastResult)
{
    BackupResult result;
    TableHandle copy = CreateTableLike(engine, source, targetDbf);
    if (!copy) {
        result.end = BackupEnd::CreateFailed;
        result.error = EngineError(engine);
        CodeBaseErrorPending(engine);
        return result;
    }
    // fillInto binds the caller's filling to this new table.
    const RowsCopied copied = AppendRows(source, copy, lastResult, how.fillInto(copy), how.progress);
    result.rows = copied.rows;
    if (copied.end == CopyEnd::RowFailed) {
        result.end = BackupEnd::RowFailed;
        result.error = EngineError(engine);
    } else if (copied.end == CopyEnd::Stopped) {
        result.end = BackupEnd::Stopped;
    }
    // The names are read before the close, because the handle cannot be used after it.
    const TableFiles files = FilesOf(copy->path());
    // A failed close counts only when nothing failed earlier, so the first reason is the one
    // reported.
    if (d4close(copy) < 0 && result.end == BackupEnd::Done) {
        result.end = BackupEnd::RowFailed;
        result.error = EngineError(engine);
    }
    CodeBaseErrorPending(engine);
    if (result.end != BackupEnd::Done) {
        RemoveFiles(files);
        return result;
    }
    // Complete: the new file takes the chosen name; a table already there stays whole if it fails.
    if (ErrorInfo e = PutTableInPlace(files, targetDbf)) {
        result.end = BackupEnd::ReplaceFailed;
        result.error = e;
    }
    return result;
}

RestoreResult RestoreTableRows(EngineHandle engine, TableHandle live, TableHandle source, const TableRestore& how)
{
    RestoreResult result;
    const QString target = live->path();
    // The staging table takes live's own path as its target, so it lands in live's folder.
    TableHandle fresh = CreateTableLike(engine, live, target);
    if (!fresh) {
        result.end = RestoreEnd::CreateFailed;
        result.error = EngineError(engine);
        CodeBaseErrorPending(engine);
        return result;
    }
    const std::function<bool(int)> fill = how.fillInto(fresh);
    const RowsCopied copied = AppendRows(source, fresh, result.lastResult, fill, how.progress);
    result.rows = copied.rows;
    xbase::crashPoint("restore:copied");
    if (copied.end == CopyEnd::RowFailed) {
        result.end = RestoreEnd::RowFailed;
        result.error = EngineError(engine);
    } else if (copied.end == CopyEnd::Stopped) {
        result.end = RestoreEnd::Stopped;
    } else if (!CopyTags(live, fresh)) {
        result.end = RestoreEnd::TagsFailed;
        result.error = EngineError(engine);
    }
    // The names are read before d4close, which ends the handle.
    const TableFiles files = FilesOf(fresh->path());
    if (d4close(fresh) < 0 && result.end == RestoreEnd::Done) {
        result.end = RestoreEnd::RowFailed;
        result.error = EngineError(engine);
    }
    CodeBaseErrorPending(engine);
    if (result.end != RestoreEnd::Done) {
        RemoveFiles(files);
        return result;
    }
    // Complete: the new table takes the live one's place.
    how.closeLive();
    CodeBaseErrorPending(engine);
    if (ErrorInfo e = PutTableInPlace(files, target)) {
        result.end = RestoreEnd::ReplaceFailed;
        result.error = e;
    }
    // The reopen is tried even after a failed replace, so the old table comes back, and
    // ReopenFailed never hides ReplaceFailed.
    if (!how.reopenLive() && result.end == RestoreEnd::Done)
        result.end = RestoreEnd::ReopenFailed;
    return result;
}

xbase::Recovery RecoverInterruptedInstall(const QString& databaseFolder, QString* why)
{
    const xbase::Recovery settled = xbase::recoverFileSet(databaseFolder, why);
    // While the replacement is still pending, its new files and the old files' second names stay.
    if (settled == xbase::Recovery::Pending)
        return settled;
    xbase::removeStagingLeftovers(databaseFolder);
    xbase::removeStagingLeftovers(QDir(databaseFolder).filePath(QStringLiteral("Update")));
    // ResolvePath finds "Formulir" whatever its letter case, and an absent or non-folder entry is
    // skipped.
    const QString forms = ResolvePath(QDir(databaseFolder).filePath(QStringLiteral("Formulir")));
    if (!forms.isEmpty() && QFileInfo(forms).isDir()) {
        xbase::removeStagingLeftovers(forms);
        // Every subfolder below Formulir is visited, hidden ones included.
        QDirIterator it(forms, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            xbase::removeStagingLeftovers(it.next());
    }
    return settled;
}

QString InterruptedInstallText(xbase::Recovery settled, const QString& why)
{
    switch (settled) {
    case xbase::Recovery::None:
        // None falls through to the empty string at the end.
        break;
    case xbase::Recovery::Completed:
        return QStringLiteral(
            "Pemasangan Online Update sebelumnya yang terhenti telah diselesaikan: database memuat "
            "data baru dari pemasangan itu.");
    case xbase::Recovery::RolledBack:
        return QStringLiteral(
            "Pemasangan Online Update sebelumnya yang terhenti telah dibatalkan: database memuat "
            "data lama dari sebelum pemasangan itu.");
    case xbase::Recovery::Pending:
        return QStringLiteral(
                   "Pemasangan Online Update sebelumnya yang terhenti belum dapat diselesaikan maupun "
                   "dibatalkan: %1. Tabel yang terkena tidak dibuka sampai pemasangan itu diselesaikan "
                   "atau dibatalkan; hal itu dicoba lagi setiap kali tabel itu dibuka dan setiap kali "
                   "program dimulai.")
            .arg(why.isEmpty() ? QStringLiteral("sebagian file di folder database tidak dapat diganti") : why);
    }
    return {};
}

} // namespace common
