#include "treaties/register.h"

#include "common/state.h"
#include "docview/cataloguewindow.h"
#include "shell/dispatch.h"
#include "treaties/frmtreaty.h"
#include "treaties/treatytables.h"

namespace treaties {

void registerFeatures()
{
    // Registers the treaty window under its open command. The opener opens the treaty tables,
    // sends errors to `failure` and lists the same table set the window's configuration uses.
    docview::CatalogueOpener opener;
    opener.openTables = [](common::ModDefinition& state, const docview::ProgressFn& progress,
                           common::ErrorInfo& failure) {
        return OpenTreatyTables(state, progress, &failure);
    };
    opener.tables = TreatyTableSet();
    docview::RegisterCatalogueWindow<FrmTreaty>(shell::names::OpenTreaties, std::move(opener));
}

} // namespace treaties
