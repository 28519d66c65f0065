#include "libraries/frmdoklain.h"

#include "common/messages.h"
#include "common/state.h"
#include "docview/textviewer.h"
#include "shell/host.h"

namespace libraries {

using namespace common;

bool FrmDokLain::loadContent()
{
    ModDefinition& s = md();
    ErrorInfo failure;
    // A record the table does not hold (record 14, or past the end of an older table) opens
    // nothing and says nothing; a table that cannot be opened is named.
    if (!m_table.open(s, s.otherDocumentRecord, m_document, &failure)) {
        if (failure)
            ReportError(failure, host() ? host()->mainWindow() : nullptr);
        return false;
    }
    setFeatureCaption(m_document.title);
    showBody(m_document.body);
    showInfo(docview::pane::Caption, windowTitle());
    return true;
}

void FrmDokLain::closeTables()
{
    m_table.close();
}

} // namespace libraries
