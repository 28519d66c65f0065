#pragma once

namespace libraries {

// Plugs the library windows into the main window's dispatch: the tax-court decisions
// (OpenTaxCourt), the tax articles (OpenArticles) and the reference documents
// (OpenOtherDocuments, for the record the main window put in `otherDocumentRecord`) and the update
// history (OpenUpdateHistory: the home page's "new" and the ribbon's 1072).
void registerFeatures();

} // namespace libraries
