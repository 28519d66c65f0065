#pragma once
// `frmDokLain`: one reference document (a consolidated law, a treaty or tax resume, an address
// or code list, the disclaimer) on the library frame, without a catalogue. The main window chooses
// the DFDOKLAIN record (`otherDocumentRecord`); the caption and the information pane carry the
// document's title, the page and section panes count its pages. Read-only; it copies (rich text
// and plain text), selects all, prints and exports.
#include "libraries/librarywindow.h"
#include "libraries/referencedocuments.h"

namespace libraries {

class FrmDokLain : public LibraryWindow
{
    Q_OBJECT
public:
    explicit FrmDokLain(shell::MainWindowHost* host) : LibraryWindow(ReferenceWindowConfig(), host) {}

    const ReferenceDocumentText& document() const { return m_document; }

protected:
    bool loadContent() override;
    void showSelectedRecord(int /*row*/) override {}
    void closeTables() override;

private:
    ReferenceDocumentTable m_table;
    ReferenceDocumentText m_document;
};

} // namespace libraries
