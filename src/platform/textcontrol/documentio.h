#pragma once
// Loading and saving a PagedDocument by format. Formats are chosen by the file name's ending
// as the export dialog offers them; loading checks the bytes and reports a file that is not
// what its ending says instead of showing nothing.
#include "textcontrol/pageddocument.h"

#include <QByteArray>
#include <QString>

namespace textcontrol {

enum class Format
{
    Unknown,
    Text, // plain text, UTF-8
    Rtf,
    Doc, // written as RTF content, which every word processor opens as a .doc
    Docx,
    Html,
    Pdf, // save only
    Xml, // our own format, see README.md beside this file
};

// By the last four characters of the name, upper-cased: ".TXT", ".RTF", ".DOC", "DOCX",
// "HTML" or ".HTM", ".PDF", ".XML"; anything else (also the other text control's ".TXM" and
// ".TXW") is Unknown, so the caller can say which endings are understood.
Format formatFromFileName(const QString& fileName);
QString formatName(Format format); // "RTF", "Word (DOCX)", ...
bool canLoad(Format format);
bool canSave(Format format);

struct IoResult
{
    bool ok = true;
    QString error;   // why it failed, for a message box
    QString warning; // loaded, but something was cut short (a truncated RTF)

    static IoResult success() { return {}; }
    static IoResult failure(const QString& message) { return {false, message, {}}; }
    explicit operator bool() const { return ok; }
};

// Reads a file into `doc` (replacing its content and sections). Format::Unknown means "by
// the file name". Unreadable files and bytes that are not of the format are errors; the
// document is then left as it was.
IoResult loadFile(PagedDocument& doc, const QString& fileName, Format format = Format::Unknown);
IoResult loadData(PagedDocument& doc, const QByteArray& data, Format format);

// Writes the whole document; the file is replaced only when it was written completely.
IoResult saveFile(const PagedDocument& doc, const QString& fileName, Format format = Format::Unknown);
// The bytes of a save (every format but PDF, which only goes to a file).
IoResult saveData(const PagedDocument& doc, Format format, QByteArray* out);

// The text of the document: paragraphs end in "\n", table cells are separated by tabs and
// rows end in "\n".
QString plainText(const QTextDocument& doc);

} // namespace textcontrol
