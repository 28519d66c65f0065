#include "rates/register.h"

#include "rates/frmkursbi.h"
#include "rates/frmkurskmk.h"
#include "shell/dispatch.h"
#include "shell/features.h"

namespace rates {

void registerFeatures()
{
    // Both windows open their own tables in their load: the opener shows the loading panel,
    // loads, tests and shows.
    docview::CatalogueOpener kmk;
    kmk.makeWindow = [](shell::MainWindowHost& host) -> std::unique_ptr<docview::CatalogueWindow> {
        return std::make_unique<FrmKursKMK>(&host);
    };
    docview::CatalogueOpener bi;
    bi.makeWindow = [](shell::MainWindowHost& host) -> std::unique_ptr<docview::CatalogueWindow> {
        return std::make_unique<FrmKursBI>(&host);
    };
    shell::FeatureRegistry& registry = shell::FeatureRegistry::instance();
    registry.registerOpener(QLatin1String(shell::names::OpenKursKMK), docview::MakeCatalogueOpener(std::move(kmk)));
    registry.registerOpener(QLatin1String(shell::names::OpenKursBI), docview::MakeCatalogueOpener(std::move(bi)));
}

} // namespace rates
