#include "update/updatewindowregister.h"

#include "shell/dispatch.h"
#include "shell/features.h"
#include "update/frmupdate.h"

namespace update {

void registerUpdateWindow()
{
    // The window's load reads nothing that can fail; the run reports its own problems.
    shell::FeatureRegistry::instance().registerDialog(QLatin1String(shell::names::OnlineUpdate),
                                                      [](QWidget* owner) { return LoadFrmUpdate(owner); });
}

} // namespace update
