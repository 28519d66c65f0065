#pragma once
// Replacing files without losing them. A table's file is rewritten under a staging name beside it
// and then renamed over the old name in one step: a crash at any moment leaves the old file or the
// new one, never neither. Where several files change as one unit (a table's three files, or the
// files of several tables), every old file is kept under a second name and a journal listing the
// steps is made durable before the first rename; a replacement that a crash or a failure left
// unfinished is settled from that journal (finished, or undone) before any table it touches is
// read again, and each end is claimed only when the files show it.
#include <QString>
#include <vector>

namespace xbase {

// A hidden name beside `target` for its new version while that is being written:
// ".<table base name>.<process id>-<random>.<extension of target>". The next open of the table
// removes such files once the process that made them is gone.
QString temporarySibling(const QString& target);
// The same for a whole table to be written beside `targetDbf`: a base name (no extension) to
// which ".dbf", ".fpt" and ".cdx" are added. Staging files of that folder whose process is gone
// (and whose table has no replacement pending) are removed first, whatever their table.
QString stagingBase(const QString& targetDbf);

// One step of a replacement: `fresh` takes the name `target`; an empty `fresh` removes `target`.
struct FileSwap
{
    QString fresh;
    QString target;
};

// Puts new files in place of the files of the table `tableDbf` as one unit. The new files are
// flushed to disk first; each is then renamed over its target and the folder flushed. When more
// than one file changes, every target is first checked to be replaceable, each old file is kept
// under a second name, and a journal beside the table (".<base>.swap") is made durable, so that a
// crash between two renames is finished by the table's next open, and a rename that fails is
// undone: the old files go back and nothing changes. There, a new file of its old file's bytes
// changes nothing and is removed instead of renamed, so that a settle takes a target of its old
// file's bytes for the old file. All files must lie in the table's folder. On failure the fresh
// files are removed and nothing changed, unless even putting the old files back failed (the error
// then says so; the table is not opened until an open finishes the job).
// `label` names the operation in the test hook's points ("<label>:staged", "<label>:journal",
// "<label>:renamed-<n>").
bool replaceFiles(const QString& tableDbf, const std::vector<FileSwap>& swaps, QString* error,
                  const char* label = "replace");

// Called before a table is opened or created: settles a replacement of the table `dbfPath` (or of
// a set of tables in its folder or the one above) that a crash or a failure left unfinished, and
// removes staging files of that table whose process is gone. Returns why the table must not be
// opened: a replacement that touches its files could be neither finished nor undone yet, so its
// files may be part old, part new, or a replacement's journal there cannot be read. Empty when it
// may be opened; the next call tries again.
QString recoverTableFiles(const QString& dbfPath);

// --- replacing the files of several tables as one unit ----------------------------------------

enum class ReplaceOutcome
{
    Replaced,      // every new file is in place
    Unchanged,     // nothing changed: every target is as it was and the new files are gone
    OldOnNextOpen, // a rename failed and not every old file could go back yet: each open of a
                   // table the set touches tries again (recoverFileSet), and is refused until
                   // they are all back
    NewOnNextOpen  // a rename failed and the journal could not turn to putting the old files
                   // back (or an old file's kept copy is gone): each open of a table the set
                   // touches tries to place the new files (or, failing that, the old ones), and
                   // is refused until one of them is done
};

// Like replaceFiles, for files anywhere in and below the folder `root`: the tables of the folder
// and of its sub-folders and plain files. Every fresh file must lie in the folder of its target.
// All fresh files are flushed first and every target is checked to be replaceable (not a folder,
// its folder writable, not locked); a new file of its old file's bytes is removed instead of
// renamed; each old file is kept under a second name beside it; then one journal,
// "<root>/.vestara-set.swap", listing every step with its old file's second name, is made durable
// before the first rename. A rename that fails undoes the ones before it. A crash after
// the journal is settled by recoverFileSet(root), which the program's start-up runs, and so does
// the next open of a table (in `root` or in a folder just below it) whose files the journal lists:
// it places the remaining new files, or, when one cannot be placed, puts every old file back.
// While neither can be finished, the open of a table whose files the journal lists is refused
// (recoverTableFiles); the open of another table neither settles it nor is refused. A journal that
// cannot be read or parsed is kept, and every table of `root` and of the folders just below it is
// refused until it is settled. A crash before the journal leaves every target as it was (the
// staging files are removed later, by the opens of their tables or by removeStagingLeftovers).
// Crash points: "<label>:staged", "<label>:journal", "<label>:renamed-<n>".
ReplaceOutcome replaceFileSet(const QString& root, const std::vector<FileSwap>& swaps, QString* error,
                              const char* label = "set");

enum class Recovery
{
    None,       // nothing was pending
    Completed,  // the new files are all in place
    RolledBack, // the old files are all back
    Pending     // neither could be finished yet; the journal stays for the next attempt
};
// Settles a replacement below `root` that a crash or a failure left unfinished. Each step is judged
// by its files (a new file or an old file's kept copy that something removed counts as gone)
// before either end is claimed: Completed and RolledBack are said only when every target is its
// new file, or its old one. A target is taken for its new file only when the evidence agrees: while
// its old file's kept copy is there, bytes other than the copy's (a target of the copy's bytes is
// the old file, whatever its identity: a file system gives a removed file's number to the next
// file made, and a copy made in its place may be given the new file's length and time too);
// without it, the inode number, length and modification time the journal recorded. A step whose
// target is not known to be either counts as not done. The tables the replacement touches must also pass the table check (inspect::check) once
// the new files are in place, else the old ones go back where they can (Pending where they
// cannot); old files put back on the journal's word alone are checked too, by what they were before
// the replacement (damage no reader sees, which an install takes as it reads, does not count: it
// was theirs then). A journal is removed only then; one that cannot be read or parsed stays
// (Pending: the journal only ever takes its name whole, so it may record renames begun). With
// Pending, `why` says what stands in the way.
Recovery recoverFileSet(const QString& root, QString* why = nullptr);
// Removes, in `folder`, the staging files and folders (names made by temporarySibling or
// stagingBase, or a folder named like them) whose process is gone; nothing while a replacement of
// several tables journalled in `folder` or the folder above is pending.
void removeStagingLeftovers(const QString& folder);

// The name of the file a staging name (temporarySibling, stagingBase) stands for
// (".UPDHIST.<pid>-<tag>.cdx": "UPDHIST.cdx"); any other name as it is.
QString stagedName(const QString& fileName);

} // namespace xbase
