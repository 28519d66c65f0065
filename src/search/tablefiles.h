#pragma once
// The files of a table (.dbf with its memo and index) as one unit, for backups and restores that
// write a complete new table first and only then put it where the old one was.
#include "common/errors.h"
#include "common/state.h"

#include <QString>

namespace search {

struct TableFiles
{
    QString dbf, memo, index; // as named on disk; missing ones empty
};

// The files of the table whose .dbf is `dbfPath` (found without regard to case).
TableFiles FilesOf(const QString& dbfPath);
void RemoveFiles(const TableFiles& files);
// A base name (path without extension) in `folder` that no table file uses yet.
QString FreshBase(const QString& folder, const QString& prefix);
// `file` with ".dbf" added when it has no extension of that name.
QString WithDbf(const QString& file);
// The canonical form of a path (for comparing two names of one file).
QString CanonicalPath(const QString& path);

// True when `file` names a table that must never be overwritten: a table of the settings folder
// (DBSOURCE, SETTING, FAVORITE, SAVELIST) or any table open in the engine.
bool IsLiveTable(const vestara::ModDefinition& state, const QString& file);

// Moves the complete table `fresh` to the names of `target` (its .dbf; memo and index beside it
// take the same base name). Existing target files step aside first and come back when a move
// fails, so the target is either the old table whole or the new one whole. The table must not be
// open.
vestara::ErrorInfo PutTableInPlace(const TableFiles& fresh, const QString& targetDbf);

} // namespace search
