/*
 * Registers the regulation catalogue window under the OpenRegulations name. Its opener opens the
 * regulation tables through OpenRegulationTables, reports progress, and writes any failure into
 * the ErrorInfo the window passes in.
 */
#include "regulations/register.h"

#include "common/state.h"
#include "docview/cataloguewindow.h"
#include "regulations/frmperaturan.h"
#include "regulations/regulationtables.h"
#include "shell/dispatch.h"

namespace regulations {

void registerFeatures()
{
    docview::CatalogueOpener opener;
    opener.openTables = [](common::ModDefinition& state, const docview::ProgressFn& progress,
                           common::ErrorInfo& failure) {
        return OpenRegulationTables(state, progress, &failure);
    };
    opener.tables = RegulationTables();
    docview::RegisterCatalogueWindow<FrmPeraturan>(shell::names::OpenRegulations, std::move(opener));
}

} // namespace regulations
