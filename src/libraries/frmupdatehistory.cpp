#include "libraries/frmupdatehistory.h"

#include "commandbars/control.h"
#include "common/messages.h"
#include "common/tablecalls.h"
#include "docview/cataloguegrid.h"
#include "docview/textviewer.h"
#include "textcontrol/pageddocument.h"
#include "textcontrol/textcontrol.h"

namespace libraries {

using namespace common;

bool FrmUpdateHistory::loadContent()
{
    ModDefinition& s = md();
    // The frame opened the history table (a missing one is named there). A history that cannot
    // be read is said over the home page; the window then does not open.
    m_notes = d4field(s.mainTable, QStringLiteral("KETERANGAN"));
    CodeBaseErrorPending(s.codeEngine);
    ErrorInfo e;
    {
        FillHold hold(*this);
        e = m_catalogue->loadAll(s, fillProgress());
    }
    if (e) {
        closeTables();
        reportOpenFailure(e);
        return false;
    }
    rowsChanged();
    m_whatsNewShown = false;
    if (m_catalogue->count() == 0)
        showWhatsNew(true);
    return true;
}

void FrmUpdateHistory::showSelectedRecord(int row)
{
    ModDefinition& s = md();
    const UpdateHistoryRow* r = m_catalogue->row(row);
    if (!r || s.recordCount == 0)
        return;
    if (GoToRecord(s.mainTable, r->record) != 0) {
        // The document and the counter keep what they showed.
        s.lastResult = code4errorCode(s.codeEngine, 0);
        return;
    }
    bool readable = true;
    const QByteArray notes = ReadMemoBytes(m_notes, readable);
    CodeBaseErrorPending(s.codeEngine);
    showBody(readable ? notes : UnreadableNotesRtf(r->name));
    m_whatsNewShown = false;
    showCounter(row);
    commandBars().updateStates();
}

void FrmUpdateHistory::showWhatsNew(bool quiet)
{
    const WhatsNewDocument doc = ReadWhatsNew();
    QWidget* parent = isVisible() ? static_cast<QWidget*>(this) : nullptr;
    switch (doc.state) {
    case WhatsNewDocument::State::Missing:
        if (!quiet)
            ShowMessage(QStringLiteral("File What's New on CD tidak ditemukan"), QStringLiteral("File tidak ditemukan"),
                        MessageIcon::Information, MessageButtons::Ok, parent);
        return;
    case WhatsNewDocument::State::Unreadable:
        // A file that is there but cannot be read is skipped without a word; the document and the
        // tick stay as they were, since nothing new is shown.
        return;
    case WhatsNewDocument::State::Read:
        break;
    }
    viewer()->showDocument(doc.rtf);
    // What's New is the program's own document, printed without the notes' page footer.
    viewer()->textControl()->setFooter(textcontrol::Footer());
    viewer()->textControl()->setCursorPosition(0);
    m_whatsNewShown = true;
    commandBars().updateStates();
}

bool FrmUpdateHistory::ownCommand(int id)
{
    if (id != kWhatsNewCommand)
        return LibraryWindow::ownCommand(id);
    showWhatsNew(false);
    return true;
}

void FrmUpdateHistory::ownCommandState(commandbars::Control& control)
{
    if (control.id() == kWhatsNewCommand)
        control.setChecked(m_whatsNewShown);
    LibraryWindow::ownCommandState(control);
}

void FrmUpdateHistory::closeTables()
{
    m_notes = nullptr;
    LibraryWindow::closeTables();
    md().recordCount = 0;
}

} // namespace libraries
