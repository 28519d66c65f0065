/*
 * Fills the comparison slot and both attachment-viewer slots of the shared services with this
 * library's functions. Calling it again only reassigns them.
 */
#include "regulations/viewersregister.h"

#include "regulations/attachmentviewers.h"
#include "regulations/frmcompare.h"
#include "regulations/services.h"

namespace regulations {

void registerViewers()
{
    RegulationServices& s = services();
    s.showAttachmentText = &ShowAttachmentText;
    s.showAttachmentPage = &ShowAttachmentPage;
    s.compare = &ShowComparison;
}

} // namespace regulations
