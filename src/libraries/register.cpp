#include "libraries/register.h"

#include "common/state.h"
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

// The e-learning opener shows no loading panel: it loads the window, and shows it unless the load
// failed.
template <typename Window>
void registerWindowWithoutPanel(const char* name)
{
    shell::FeatureWindowSpec spec;
    spec.frame = shell::OpenerFrame::WithoutPanel;
    spec.loadWindow = [](shell::MainWindowHost& host) -> std::unique_ptr<QWidget> {
        auto window = std::make_unique<Window>(&host);
        if (!window->load())
            common::md().formLoadFailed = true;
        return window;
    };
    spec.beforeShow = [](QWidget* window) {
        if (auto* w = qobject_cast<Window*>(window))
            w->prepareForShow();
    };
    shell::FeatureRegistry::instance().registerOpener(QLatin1String(name),
                                                      shell::MakeFeatureOpener(std::move(spec)));
}

} // namespace

void registerFeatures()
{
    registerWindow<FrmPengadilanPajak>(shell::names::OpenTaxCourt);
    registerWindow<FrmArtikel>(shell::names::OpenArticles);
    registerWindow<FrmBerita>(shell::names::OpenNewsClippings);
    registerWindowWithoutPanel<FrmTaxLearning>(shell::names::OpenELearning);
    registerWindow<FrmDokLain>(shell::names::OpenOtherDocuments);
    registerWindow<FrmUpdateHistory>(shell::names::OpenUpdateHistory);
}

} // namespace libraries
