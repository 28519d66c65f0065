#pragma once
// Where the tax-form templates live: the database folder's "Formulir" folder, and the file a
// form's address names inside it.
//
// An address comes from a table that an online update replaces, so it opens a file only when it
// stays inside the templates folder and names a document: no "..", no absolute path or drive,
// no link leading out of the folder, and no executable, script or desktop entry (those the
// desktop would run rather than show). Names are matched without regard to case and "\"
// separates folders, as the table writes them.
#include <QString>

namespace calculators {

// The templates folder (`databaseFolder` & "Formulir", found without regard to case), when it
// exists as a folder; empty otherwise.
QString FormFolder(const QString& databaseFolder);

// The file that `address` names inside the templates folder, when it is a document there;
// empty for anything else (the caller says "Formulir tidak ditemukan").
QString ResolveFormDocument(const QString& databaseFolder, const QString& address);

// True when the file is something the desktop shows rather than runs, judged by what the file
// is, not by a list of what it may be: refused are contents that are a program (an interpreter
// line, an ELF, Windows or Mac program, a Java class, a desktop entry, a shortcut), a name or
// contents of a kind the desktop runs, installs or follows (executables, scripts, desktop
// entries, shortcuts, Java archives, packages, and the names Windows runs), and an executable bit
// on anything but a document format of its own (text or unknown bytes with the bit could be run).
// Any other file opens: a workbook, a PDF, a web page, an XML file, a zip archive.
bool IsOpenableDocument(const QString& path);

} // namespace calculators
