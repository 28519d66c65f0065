#include "regulations/register.h"

#include "common/state.h"
#include "docview/cataloguewindow.h"
#include "regulations/frmperaturan.h"
#include "regulations/regulationtables.h"
#include "shell/dispatch.h"
#include "shell/features.h"

namespace regulations {

void registerFeatures()
{
    docview::CatalogueOpener opener;
    opener.openTables = [](common::ModDefinition& state, const docview::ProgressFn& progress,
                           common::ErrorInfo& failure) {
        return OpenRegulationTables(state, progress, &failure);
    };
    opener.tables = RegulationTables();
    opener.makeWindow = [](shell::MainWindowHost& host) -> std::unique_ptr<docview::CatalogueWindow> {
        return std::make_unique<FrmPeraturan>(&host);
    };
    shell::FeatureRegistry::instance().registerOpener(QLatin1String(shell::names::OpenRegulations),
                                                      docview::MakeCatalogueOpener(std::move(opener)));
}

} // namespace regulations
