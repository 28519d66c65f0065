#include "regulations/register.h"

#include "common/state.h"
#include "regulations/linkedwindow.h"
#include "regulations/regulationtables.h"
#include "regulations/regulationwindow.h"
#include "shell/dispatch.h"
#include "shell/features.h"
#include "shell/host.h"

namespace regulations {

void registerFeatures()
{
    shell::FeatureWindowSpec spec;
    spec.frame = shell::OpenerFrame::WithTables;
    spec.prepareTables = [](shell::MainWindowHost& host) {
        return OpenRegulationTables(vestara::md(),
                                    [&host](int percent) { host.setLoadingProgress(percent); });
    };
    spec.loadWindow = [](shell::MainWindowHost& host) -> std::unique_ptr<QWidget> {
        auto window = std::make_unique<FrmPeraturan>(&host);
        window->load();
        return window;
    };
    spec.undoTables = [] { UndoRegulationTables(vestara::md()); };
    spec.beforeShow = [](QWidget* window) {
        if (auto* w = qobject_cast<FrmPeraturan*>(window))
            w->prepareForShow();
    };
    shell::FeatureRegistry::instance().registerOpener(QLatin1String(shell::names::OpenRegulations),
                                                      shell::MakeFeatureOpener(std::move(spec)));
}

} // namespace regulations
