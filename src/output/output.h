#pragma once
// Printing, export and catalogue reports: the entry points the document windows call. Each
// shows its modal window and returns when it has closed.
//
//   regulation window  1011 ShowCataloguePreview(this, kKindRegulations)
//                      1012 ShowCatalogueExport(this, kKindRegulations)
//                      1006 ShowRegulationTextPreview(this, rtf1->document())
//                      1009 ShowRegulationTextExport(this, rtf1->document())
//   treaty window      the catalogue's preview and export with kKindTreaties
//   linked document    1048 / 1009: the same two with its own rtf1
//   text-control windows: print ShowPreview(rtf1), page setup ShowPageSetup(rtf1),
//                      export AskExportFileName + ExportDocument (fileexport.h)
//
// The caller decides which text to hand over (`secondaryWindowOpen`: the linked-document
// window's, else the regulation window's).
#include "output/cataloguereport.h"
#include "output/fileexport.h"

#include <QString>

class QTextDocument;
class QWidget;

namespace textcontrol {
class TextControl;
}

namespace output {

// `frmKatalog`: the print preview of the catalogue `catalogueKind` ("Peraturan", "Treaty");
// it reads `recordList` and the open tables.
void ShowCataloguePreview(QWidget* owner, const QString& catalogueKind);
// `frmKatalog` for "KURSBI": the rates of one currency as the Kurs BI window shows them.
void ShowKursBICataloguePreview(QWidget* owner, const KursBIReport& source);
// `frmExportCatalogue`: the catalogue as an RTF or PDF file ("Peraturan" or "Treaty").
void ShowCatalogueExport(QWidget* owner, const QString& catalogueKind);

// `frmPrintPeraturan`: print preview of a regulation's plain text with the footer
// `productTitle` - `userName` and the page number.
void ShowRegulationTextPreview(QWidget* owner, const QString& plainText);
void ShowRegulationTextPreview(QWidget* owner, const QTextDocument& document);
// `frmexport`: the same text as an RTF or PDF file, without footer.
void ShowRegulationTextExport(QWidget* owner, const QString& plainText);
void ShowRegulationTextExport(QWidget* owner, const QTextDocument& document);

// `frmPrintTXText`: print preview of the document in a text control; its zoom is left as it was.
void ShowPreview(textcontrol::TextControl* document);
// `frmPageDlg` on the control (`pageDocument`), in the unit `pageUnit` names. In a document of
// several sections it edits the caret's section ("Pengaturan Halaman - Section 2/3").
void ShowPageSetup(textcontrol::TextControl* document);

} // namespace output
