#include "regulations/favoritesbackup.h"

#include "common/files.h"
#include "common/tablecalls.h"
#include "common/yield.h"
#include "regulations/catalogue.h"
#include "regulations/favorites.h"
#include "xbase/table.h"
#include "xbase/tag.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <array>
#include <cmath>

namespace regulations {

using namespace vestara;

QString DefaultBackupName(const QDateTime& now)
{
    return QStringLiteral("BFav-") + now.toString(QStringLiteral("yyyyMMddHHmmss"));
}

namespace {

using Nine = std::array<FieldHandle, 9>;

enum
{
    FNourut,
    FKey,
    FName,
    FFolder,
    FLevel,
    FPosition,
    FParent,
    FDocument,
    FMade
};

// The nine fields; any missing one leaves a null handle (and raises no engine error).
Nine nineFields(EngineHandle engine, TableHandle table)
{
    Nine out{};
    const int old = code4errFieldName(engine, 0);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = d4field(table, QLatin1String(kFavoriteFields[i]));
    code4errFieldName(engine, old);
    CodeBaseErrorPending(engine);
    return out;
}

bool complete(const Nine& f)
{
    return std::all_of(f.begin(), f.end(), [](FieldHandle h) { return h != nullptr; });
}

int copyRow(const Nine& from, const Nine& to)
{
    int worst = 0;
    auto keep = [&worst](int rc) { worst = std::min(worst, rc); };
    for (int i : {FNourut, FLevel, FPosition, FDocument})
        keep(f4assignLong(to[std::size_t(i)], f4long(from[std::size_t(i)])));
    for (int i : {FKey, FName, FParent})
        keep(AssignFieldText(to[std::size_t(i)], TrimRight(ReadFieldText(from[std::size_t(i)]))));
    keep(AssignFieldText(to[FFolder], ReadFieldText(from[FFolder]).trimmed()));
    const QString made = ReadFieldDateTime(from[FMade]);
    if (!made.trimmed().isEmpty())
        keep(f4assignDateTime(to[FMade], made));
    return worst;
}

int percentOf(int copied, int count)
{
    return count > 0 ? int(std::lround(double(copied) * 100.0 / double(count))) : 100;
}

// The table's files (table, memo, index) as they are named on disk; missing ones empty.
struct TableFiles
{
    QString dbf, memo, index;
};

TableFiles filesOf(const QString& dbfPath)
{
    const QFileInfo info(dbfPath);
    const QString base = QDir(info.path()).filePath(info.completeBaseName());
    TableFiles f;
    f.dbf = info.absoluteFilePath();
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

// A base name in `folder` that no file uses yet.
QString freshBase(const QString& folder, const QString& prefix)
{
    for (;;) {
        const QString base =
            QDir(folder).filePath(prefix + QString::number(QRandomGenerator::global()->generate() % 1000000));
        bool taken = false;
        for (const char* ext : {".dbf", ".fpt", ".dbt", ".cdx"})
            taken = taken || !ResolvePath(base + QLatin1String(ext)).isEmpty();
        if (!taken)
            return base;
    }
}

void removeFiles(const TableFiles& f)
{
    for (const QString& p : {f.dbf, f.memo, f.index})
        if (!p.isEmpty())
            QFile::remove(p);
}

QString canonical(const QString& path)
{
    const QString resolved = ResolvePath(path);
    const QFileInfo info(resolved.isEmpty() ? path : resolved);
    const QString c = info.canonicalFilePath();
    return c.isEmpty() ? info.absoluteFilePath() : c;
}

QString withDbf(const QString& file)
{
    return file.endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive) ? file : file + QStringLiteral(".dbf");
}

} // namespace

bool IsLiveTable(const ModDefinition& s, const QString& file)
{
    const QString target = canonical(withDbf(file));
    const QFileInfo targetInfo(target);
    // The settings tables by name, whether or not they exist yet: a backup written as DBSOURCE would
    // be read as the settings the next time the program starts.
    const QString settings = QFileInfo(s.settingsFolder).canonicalFilePath();
    if (!settings.isEmpty() && targetInfo.absolutePath() == settings)
        for (const char* name : {"DBSOURCE", "SETTING", "FAVORITE", "SAVELIST"})
            if (targetInfo.completeBaseName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return true;
    if (s.codeEngine)
        for (const xbase::Table* t : s.codeEngine->tables())
            if (!t->path().isEmpty() && canonical(t->path()) == target)
                return true;
    return false;
}

CopyResult BackupFavorites(ModDefinition& s, const QString& targetFile, const CopyProgress& progress)
{
    CopyResult result;
    if (!s.favoriteTable) {
        result.outcome = CopyOutcome::Failed;
        result.error = makeError(err::TableOpen, QStringLiteral("FAVORITE is not open."));
        return result;
    }
    const QString target = withDbf(targetFile);
    if (IsLiveTable(s, target)) {
        result.outcome = CopyOutcome::Refused;
        return result;
    }
    const QString folder = QFileInfo(target).absolutePath();
    const QString tempBase = freshBase(folder, QStringLiteral("~bfav"));
    CodeBaseErrorPending(s.codeEngine); // nothing stale may be taken for this creation's failure
    const int oldOpen = code4errOpen(s.codeEngine, 0);
    FieldList fields = d4fieldInfo(s.favoriteTable);
    TableHandle backup = d4create(s.codeEngine, tempBase + QStringLiteral(".dbf"), fields);
    u4freeDefault(fields);
    code4errOpen(s.codeEngine, oldOpen);
    if (CodeBaseErrorPending(s.codeEngine) || !backup) {
        if (backup)
            d4close(backup);
        removeFiles(filesOf(tempBase + QStringLiteral(".dbf")));
        result.outcome = CopyOutcome::CreateFailed;
        return result;
    }
    const Nine from = nineFields(s.codeEngine, s.favoriteTable);
    const Nine to = nineFields(s.codeEngine, backup);
    const int count = d4recCountDo(s.favoriteTable);
    for (s.lastResult = d4top(s.favoriteTable); s.lastResult == 0;
         s.lastResult = d4skip(s.favoriteTable, 1)) {
        YieldToEventLoop();
        if (d4appendStart(backup, 0) != 0 || d4blank(backup) != 0 || copyRow(from, to) < 0 ||
            d4append(backup) != 0) {
            result.outcome = CopyOutcome::AppendFailed;
            break;
        }
        ++result.copied;
        if (progress)
            progress(percentOf(result.copied, count));
    }
    const TableFiles temp = filesOf(backup->path());
    const int closed = d4close(backup);
    CodeBaseErrorPending(s.codeEngine);
    if (result.outcome == CopyOutcome::Done && closed < 0)
        result.outcome = CopyOutcome::AppendFailed;
    if (result.outcome != CopyOutcome::Done) {
        removeFiles(temp);
        return result;
    }
    // Complete: the new file takes the chosen name (with a memo file beside it when it has one).
    const QFileInfo targetInfo(target);
    const QString targetBase = QDir(targetInfo.absolutePath()).filePath(targetInfo.completeBaseName());
    const QString targetMemo =
        temp.memo.isEmpty() ? QString() : targetBase + QLatin1Char('.') + QFileInfo(temp.memo).suffix();
    for (const QString& p : {target, targetMemo})
        if (!p.isEmpty() && QFileInfo::exists(p) && !QFile::remove(p)) {
            removeFiles(temp);
            result.outcome = CopyOutcome::Failed;
            result.error = makeError(err::PermissionDenied, QStringLiteral("%1 cannot be replaced.").arg(p));
            return result;
        }
    if (!QFile::rename(temp.dbf, target) || (!temp.memo.isEmpty() && !QFile::rename(temp.memo, targetMemo))) {
        removeFiles(temp);
        QFile::remove(target);
        result.outcome = CopyOutcome::Failed;
        result.error = makeError(err::PathFileAccess, QStringLiteral("%1 cannot be written.").arg(target));
    }
    return result;
}

namespace {

// Replaces FAVORITE's files by the complete new table's, reopening FAVORITE either way.
ErrorInfo swapIntoFavorite(ModDefinition& s, const TableFiles& fresh)
{
    const TableFiles old = filesOf(s.favoriteTable->path());
    if (s.favoriteRelation)
        relate4freeVB(s.favoriteRelation, 0);
    s.favoriteRelation = nullptr;
    d4close(s.favoriteTable);
    s.favoriteTable = nullptr;
    CodeBaseErrorPending(s.codeEngine);

    // Each old file steps aside, the new one takes its name; any failure puts the old ones back.
    struct Move
    {
        QString from, to, aside;
    };
    std::vector<Move> moves;
    const QString stamp =
        QStringLiteral(".old") + QString::number(QRandomGenerator::global()->generate() % 100000);
    auto plan = [&](const QString& newFile, const QString& oldFile) {
        if (newFile.isEmpty() && oldFile.isEmpty())
            return;
        const QFileInfo dbf(old.dbf);
        const QString target = !oldFile.isEmpty() ? oldFile
                                                  : QDir(dbf.path()).filePath(dbf.completeBaseName()) +
                                                        QLatin1Char('.') + QFileInfo(newFile).suffix();
        moves.push_back({newFile, target, QFileInfo::exists(target) ? target + stamp : QString()});
    };
    plan(fresh.dbf, old.dbf);
    plan(fresh.memo, old.memo);
    plan(fresh.index, old.index);
    ErrorInfo error;
    std::size_t done = 0;
    for (; done < moves.size(); ++done) {
        const Move& m = moves[done];
        if (!m.aside.isEmpty() && !QFile::rename(m.to, m.aside)) {
            error = makeError(err::PermissionDenied, QStringLiteral("%1 cannot be replaced.").arg(m.to));
            break;
        }
        if (!m.from.isEmpty() && !QFile::rename(m.from, m.to)) {
            if (!m.aside.isEmpty())
                QFile::rename(m.aside, m.to);
            error = makeError(err::PermissionDenied, QStringLiteral("%1 cannot be replaced.").arg(m.to));
            break;
        }
    }
    if (error) {
        for (std::size_t i = done; i-- > 0;) {
            const Move& m = moves[i];
            if (!m.from.isEmpty())
                QFile::rename(m.to, m.from);
            if (!m.aside.isEmpty())
                QFile::rename(m.aside, m.to);
        }
        removeFiles(fresh);
    } else {
        for (const Move& m : moves)
            if (!m.aside.isEmpty())
                QFile::remove(m.aside);
    }
    s.favoriteTable = d4open(s.codeEngine, JoinPath(s.settingsFolder, QStringLiteral("FAVORITE")));
    if (CodeBaseErrorPending(s.codeEngine) || !s.favoriteTable) {
        s.favoriteTable = nullptr;
        if (!error)
            error = makeError(err::TableOpen, QStringLiteral("FAVORITE cannot be opened again."));
        return error;
    }
    s.favoriteRelation = relate4init(s.favoriteTable);
    if (s.optimizeMemory)
        d4optimizeVB(s.favoriteTable, 1);
    return error;
}

} // namespace

CopyResult RestoreFavorites(ModDefinition& s, const QString& sourceFile, const CopyProgress& progress)
{
    CopyResult result;
    if (!s.favoriteTable) {
        result.outcome = CopyOutcome::Failed;
        result.error = makeError(err::TableOpen, QStringLiteral("FAVORITE is not open."));
        return result;
    }
    if (canonical(sourceFile) == canonical(s.favoriteTable->path()) ||
        canonical(withDbf(sourceFile)) == canonical(s.favoriteTable->path())) {
        result.outcome = CopyOutcome::Refused;
        return result;
    }
    CodeBaseErrorPending(s.codeEngine);
    TableHandle source = d4open(s.codeEngine, sourceFile);
    if (CodeBaseErrorPending(s.codeEngine) || !source) {
        if (source)
            d4close(source);
        result.outcome = CopyOutcome::OpenFailed;
        return result;
    }
    const Nine from = nineFields(s.codeEngine, source);
    auto finish = [&](CopyOutcome outcome) {
        d4close(source);
        CodeBaseErrorPending(s.codeEngine);
        result.outcome = outcome;
        return result;
    };
    if (!complete(from))
        return finish(CopyOutcome::FormatMismatch);
    const int count = d4recCountDo(source);
    if (count <= 0)
        return finish(CopyOutcome::SourceEmpty);
    if (d4recCountDo(s.favoriteTable) <= 0)
        return finish(CopyOutcome::TargetEmpty);

    // The new favourites go into a table of FAVORITE's layout and tags beside it.
    const QString tempBase =
        freshBase(QFileInfo(s.favoriteTable->path()).absolutePath(), QStringLiteral("~fav"));
    CodeBaseErrorPending(s.codeEngine);
    FieldList fields = d4fieldInfo(s.favoriteTable);
    TableHandle fresh = d4create(s.codeEngine, tempBase + QStringLiteral(".dbf"), fields);
    u4freeDefault(fields);
    if (CodeBaseErrorPending(s.codeEngine) || !fresh) {
        if (fresh)
            d4close(fresh);
        removeFiles(filesOf(tempBase + QStringLiteral(".dbf")));
        result.error = EngineError(s.codeEngine);
        if (!result.error)
            result.error =
                makeError(err::TableWrite, QStringLiteral("The new favourites table cannot be made."));
        return finish(CopyOutcome::Failed);
    }
    const Nine to = nineFields(s.codeEngine, fresh);
    for (s.lastResult = d4top(source); s.lastResult == 0; s.lastResult = d4skip(source, 1)) {
        YieldToEventLoop();
        if (d4appendStart(fresh, 0) != 0 || d4blank(fresh) != 0 || copyRow(from, to) < 0 ||
            d4append(fresh) != 0) {
            result.outcome = CopyOutcome::AppendFailed;
            break;
        }
        ++result.copied;
        if (progress)
            progress(percentOf(result.copied, count));
    }
    if (result.outcome == CopyOutcome::Done) {
        for (int i = 0; i < s.favoriteTable->tagCount(); ++i) {
            const xbase::Tag* tag = s.favoriteTable->tag(i);
            xbase::TagInfo info;
            info.name = tag->name();
            info.key = tag->keyExpression();
            info.filter = tag->forExpression();
            info.descending = tag->descending();
            info.unique = tag->unique();
            info.candidate = tag->candidate();
            if (!fresh->createTag(info)) {
                result.outcome = CopyOutcome::Failed;
                result.error = EngineError(s.codeEngine);
                break;
            }
        }
    }
    const TableFiles freshFiles = filesOf(fresh->path());
    const int closed = d4close(fresh);
    CodeBaseErrorPending(s.codeEngine);
    if (result.outcome == CopyOutcome::Done && closed < 0)
        result.outcome = CopyOutcome::AppendFailed;
    if (result.outcome != CopyOutcome::Done) {
        removeFiles(freshFiles);
        if (result.outcome == CopyOutcome::Failed && !result.error)
            result.error = makeError(err::TableWrite, QStringLiteral("The favourites could not be copied."));
        return finish(result.outcome);
    }
    d4close(source);
    CodeBaseErrorPending(s.codeEngine);
    if (ErrorInfo e = swapIntoFavorite(s, freshFiles)) {
        result.outcome = CopyOutcome::Failed;
        result.error = e;
    }
    return result;
}

} // namespace regulations
