#pragma once

namespace libraries {

// Plugs the six library windows into the main window's dispatch: the tax-court decisions
// (OpenTaxCourt), the tax articles (OpenArticles), the news clippings (OpenNewsClippings), the
// e-learning (OpenELearning, without the loading panel), the reference documents
// (OpenOtherDocuments, for the record the main window put in `otherDocumentRecord`) and the update
// history (OpenUpdateHistory: the home page's "new" and the ribbon's 1072).
void registerFeatures();

} // namespace libraries
