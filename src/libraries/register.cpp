#include "libraries/register.h"

#include "libraries/frmartikel.h"
#include "libraries/frmberita.h"
#include "libraries/frmdoklain.h"
#include "libraries/frmpengadilanpajak.h"
#include "libraries/frmtaxlearning.h"
#include "libraries/frmupdatehistory.h"
#include "shell/dispatch.h"
#include "shell/features.h"

namespace libraries {

namespace {

// Each library window opens its own tables in its load, with the loading panel showing the
// catalogue's fill.
template <typename Window>
void registerWindow(const char* name)
{
    docview::CatalogueOpener opener;
    opener.makeWindow = [](shell::MainWindowHost& host) -> std::unique_ptr<docview::CatalogueWindow> {
        return std::make_unique<Window>(&host);
    };
    shell::FeatureRegistry::instance().registerOpener(QLatin1String(name),
                                                      docview::MakeCatalogueOpener(std::move(opener)));
}

} // namespace

void registerFeatures()
{
    registerWindow<FrmPengadilanPajak>(shell::names::OpenTaxCourt);
    registerWindow<FrmArtikel>(shell::names::OpenArticles);
    registerWindow<FrmBerita>(shell::names::OpenNewsClippings);
    registerWindow<FrmTaxLearning>(shell::names::OpenELearning);
    registerWindow<FrmDokLain>(shell::names::OpenOtherDocuments);
    registerWindow<FrmUpdateHistory>(shell::names::OpenUpdateHistory);
}

} // namespace libraries
