#include "rates/register.h"

#include "rates/frmkursbi.h"
#include "rates/frmkurskmk.h"
#include "shell/dispatch.h"

namespace rates {

void registerFeatures()
{
    // Both windows open their own tables in their load: the opener shows the loading panel,
    // loads, tests and shows.
    docview::RegisterCatalogueWindow<FrmKursKMK>(shell::names::OpenKursKMK);
    docview::RegisterCatalogueWindow<FrmKursBI>(shell::names::OpenKursBI);
}

} // namespace rates
