#include "treaties/register.h"

#include "common/state.h"
#include "docview/cataloguewindow.h"
#include "shell/dispatch.h"
#include "shell/features.h"
#include "treaties/frmtreaty.h"
#include "treaties/treatytables.h"

namespace treaties {

void registerFeatures()
{
    docview::CatalogueOpener opener;
    opener.openTables = [](common::ModDefinition& state, const docview::ProgressFn& progress,
                           common::ErrorInfo& failure) {
        return OpenTreatyTables(state, progress, &failure);
    };
    opener.tables = TreatyTableSet();
    opener.makeWindow = [](shell::MainWindowHost& host) -> std::unique_ptr<docview::CatalogueWindow> {
        return std::make_unique<FrmTreaty>(&host);
    };
    shell::FeatureRegistry::instance().registerOpener(QLatin1String(shell::names::OpenTreaties),
                                                      docview::MakeCatalogueOpener(std::move(opener)));
}

} // namespace treaties
