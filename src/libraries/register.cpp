#include "libraries/register.h"

#include "docview/cataloguewindow.h"
#include "libraries/frmartikel.h"
#include "libraries/frmberita.h"
#include "libraries/frmdoklain.h"
#include "libraries/frmpengadilanpajak.h"
#include "libraries/frmtaxlearning.h"
#include "libraries/frmupdatehistory.h"
#include "shell/dispatch.h"

namespace libraries {

void registerFeatures()
{
    using docview::RegisterCatalogueWindow;
    // Each window opens its own tables in its load, with the loading panel showing the catalogue's
    // fill; the e-learning window loads without the panel and shows unless the load failed.
    RegisterCatalogueWindow<FrmPengadilanPajak>(shell::names::OpenTaxCourt);
    RegisterCatalogueWindow<FrmArtikel>(shell::names::OpenArticles);
    RegisterCatalogueWindow<FrmBerita>(shell::names::OpenNewsClippings);
    docview::CatalogueOpener withoutPanel;
    withoutPanel.loadingPanel = false;
    RegisterCatalogueWindow<FrmTaxLearning>(shell::names::OpenELearning, withoutPanel);
    RegisterCatalogueWindow<FrmDokLain>(shell::names::OpenOtherDocuments);
    RegisterCatalogueWindow<FrmUpdateHistory>(shell::names::OpenUpdateHistory);
}

} // namespace libraries
