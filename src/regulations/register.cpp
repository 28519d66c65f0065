#include "regulations/register.h"

#include "common/messages.h"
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
        vestara::ErrorInfo failure;
        if (OpenRegulationTables(
                vestara::md(), [&host](int percent) { host.setLoadingProgress(percent); }, &failure))
            return true;
        // The loading panel goes first, so the message stands alone over the home page.
        host.hideLoadingPanel();
        if (failure)
            vestara::ReportError(failure, host.mainWindow());
        return false;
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
