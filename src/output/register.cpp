#include "output/register.h"

#include "output/hooks.h"
#include "output/output.h"
#include "regulations/services.h"
#include "shell/host.h"

#include <QTextDocument>

namespace output {

void registerFeatures()
{
    // The main window may come and go (tests); ask for it each time. The dialogs' icons come
    // from the program folder's IM2 store (the hook's default), loaded on first use.
    hooks().themeChildFrame = [](QWidget* dialog) {
        if (shell::MainWindowHost* host = shell::mainWindowHost())
            host->themeChildFrame(dialog);
    };

    regulations::RegulationServices& s = regulations::services();
    s.printDocument = [](QWidget* owner, const QTextDocument& document, const QString&) {
        ShowRegulationTextPreview(owner, document);
    };
    s.exportDocument = [](QWidget* owner, const QTextDocument& document, const QString&) {
        ShowRegulationTextExport(owner, document);
    };
    s.printCatalogue = [](QWidget* owner) { ShowCataloguePreview(owner, QStringLiteral("Peraturan")); };
    s.exportCatalogue = [](QWidget* owner) { ShowCatalogueExport(owner, QStringLiteral("Peraturan")); };
}

} // namespace output
