#pragma once
// Export of a text-control document by file type (the module `File`): a Save dialog asks for
// the file, and the ending of its name chooses the format. The document windows call:
//
//   QString name = output::AskExportFileName(this);
//   if (!name.isEmpty()) output::ExportDocument(this, name);   // finds the window's `rtf1`
#include "textcontrol/documentio.h"

#include <QString>

class QWidget;

namespace textcontrol {
class TextControl;
}

namespace output {

// Format numbers by the name's ending (the last four characters, upper-cased).
namespace formatcode {
enum : int
{
    Unknown = 0,
    Text = 1,
    TextControlOwn = 3, // ".TXM", ".TXW": another program's own format, not written here
    Html = 4,
    Rtf = 5,
    Doc = 9,
    Xml = 10,
    Pdf = 12,
    Docx = 13,
};
}

inline constexpr char kExportDocumentDone[] = "Ekspor Dokumen berhasil dijalankan";
// Said instead of the Save dialog when the window shows no document (or an empty one).
inline constexpr char kNoDocumentToExport[] = "Tidak ada dokumen yang dapat diekspor.";
// Says so ("Info", the information icon) over `parent`; the windows call it before asking for a
// file name when there is nothing to write.
void SayNoDocumentToExport(QWidget* parent);

// The format number of a file name: ".TXT" 1, ".TXM"/".TXW" 3, ".RTF" 5, ".DOC" 9, "HTML"/".HTM"
// 4, "DOCX" 13, ".PDF" 12, ".XML" 10, anything else 0. `flag` has no effect.
int FormatFromFileName(const QString& fileName, bool flag = false);
// The writer of a format number (Format::Unknown for 0 and 3).
textcontrol::Format FormatOfCode(int code);

// The Save dialog "Ekspor Dokumen" (Word, Word 97-2003, RTF preselected, HTML, text, PDF); the
// chosen path, or empty when cancelled. A name typed without an ending gets the ending of the
// chosen file type.
QString AskExportFileName(QWidget* window);

// Writes the document of `document` to `fileName` in the format its ending names. A name whose
// ending is not understood is explained and the Save dialog asked again (the new name replaces
// `fileName`); cancelling ends the export silently. Says "Ekspor Dokumen berhasil dijalankan"
// after writing, or why the file could not be written. True when a file was written.
bool ExportDocument(QWidget* window, textcontrol::TextControl* document, QString& fileName);
// The same for the window's text control named "rtf1" (the document windows' convention).
bool ExportDocument(QWidget* window, QString& fileName);

} // namespace output
