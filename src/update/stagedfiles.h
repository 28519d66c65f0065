#pragma once
// The new versions of the files an update run changes, gathered beside the files they will
// replace and put in place together, all or nothing.
//
// Every change of the run goes to a staged file: a working copy of a table that merges write into,
// the files of a table a package brings whole, the templates of an archive, any file given as
// bytes. Nothing in the database folder changes until commit(), which flushes every staged file,
// writes one journal for the whole run and renames each over its target (xbase::replaceFileSet): a
// crash at any moment leaves every target as it was before the run or as it is after it, and the
// program's start-up (common::RecoverInterruptedInstall) or the next open of a table the commit
// touches finishes a commit that a crash interrupted. Destroying the set without a commit removes
// every staged file.
//
// Targets are found without regard to case: a table "LISTJENIS" is the folder's "ListJenis.DBF"
// when that is how it is spelt there.
#include "common/errors.h"
#include "xbase/journal.h"

#include <QString>
#include <QStringList>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace update {

class StagedFiles
{
public:
    // Every target lies in `root` or in a folder below it.
    explicit StagedFiles(QString root);
    ~StagedFiles();
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    // The table `targetBase` (path without extension) as this run has it, as a path to open: the
    // staged version when there is one, else a new working copy of the table's files (.dbf with its
    // memo and index). Fails when the table does not exist or cannot be copied.
    common::Result<QString> workingCopy(const QString& targetBase);
    // The files (`source` path, extension) become the new files of the table `targetBase`,
    // replacing an earlier staged version of it. The table's other files stay as they are.
    common::ErrorInfo replaceTable(const QString& targetBase, const std::vector<std::pair<QString, QString>>& files);
    // Every file of the zip archive `archive` becomes the file of the same relative path in
    // `targetFolder` (created when missing); existing files of other names stay. An archive with an
    // entry that is not a plain relative name, or that is a link, is refused before anything is
    // staged; no file is placed outside `targetFolder`, even through a link inside it.
    common::ErrorInfo stageArchive(const QString& archive, const QString& targetFolder);
    enum class Order
    {
        Any,
        Last // put in place after every other file (the version file)
    };
    // `bytes` become the file `target`.
    common::ErrorInfo stageBytes(const QString& target, const QByteArray& bytes, Order order = Order::Any);

    // Puts every staged file in place as one unit (see above); `label` names the steps for the
    // crash-test hook. Every target is checked to be replaceable before the first rename; a rename
    // that fails undoes the ones before it, and the message says that nothing changed. Only when
    // even that cannot be finished does the journal stay: the message then says so, and that the
    // tables it touches are not opened until a later attempt (an open of one of them, the next
    // start) has finished it. The messages name each file by its target (never by its hidden
    // staging name), with the system's cause, and the new files by `source` ("paket X") when given.
    common::ErrorInfo commit(const char* label = "install", const QString& source = {});
    // Removes every staged file (and the folders made for them) without changing a target.
    void discard();

    // The tables handed out by workingCopy(), which the run may have written into: (target base,
    // staged base to open), both without extension.
    std::vector<std::pair<QString, QString>> workingCopies() const;

    int stagedFileCount() const;
    const QString& root() const { return m_root; }

private:
    struct StagedTable
    {
        QString targetBase;  // as given, without extension
        QString stagedBase;  // hidden sibling, without extension
        QStringList extensions; // of the staged files, lower case
        bool handedOut = false; // by workingCopy(): written into by the run
    };
    StagedTable* findTable(const QString& targetBase);
    void dropTable(StagedTable& t);
    common::ErrorInfo stageLooseFile(const QString& target, const QString& fresh);

    QString m_root;
    std::vector<StagedTable> m_tables;
    std::map<QString, std::pair<QString, QString>> m_files; // lower-cased target -> (target, fresh)
    std::set<QString> m_last; // lower-cased targets of m_files that go last
    QStringList m_madeFolders; // made for staged files, outermost first
    bool m_done = false;
};

// Copies `from` to `to` (created or emptied); the copy is not yet flushed to the disk. A failure
// names `from` (`to` is a hidden staging file more often than not) and the system's cause.
common::ErrorInfo CopyFile(const QString& from, const QString& to);

} // namespace update
