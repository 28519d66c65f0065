// The vestara executable: prepares the web engine, creates the application and runs the start-up;
// the program ends when the main window closes.
#include "shell/frmmain.h"
#include "shell/startup.h"
#include "web/prepare.h"

#include <QApplication>

// Generated from libs.cmake: every subsystem plugs its windows into the dispatch.
void vestaraRegisterSubsystems();

int main(int argc, char** argv)
{
    web::prepareBeforeApplication();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vestara"));
    QApplication::setOrganizationName(QStringLiteral("Vestara"));
    QApplication::setApplicationVersion(QStringLiteral(VESTARA_VERSION));

    vestaraRegisterSubsystems();
    const std::unique_ptr<shell::FrmMain> window = shell::StartApplication();
    if (!window)
        return 1;
    return shell::RunUntilMainWindowCloses(*window);
}
