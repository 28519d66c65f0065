/*
 * Picks the picture store for dialogs and secondary-window bars: the host's own stores when a main
 * window host exists, otherwise one shared store filled from the program folder's "Icons/IM2".
 */
#include "shell/dialogicons.h"

#include "commandbars/iconstore.h"
#include "common/files.h"
#include "shell/host.h"

namespace shell {

namespace {

// The program folder's second icon store, loaded once per program folder (tests point the
// program folder elsewhere).
const commandbars::IconStore& programFolderIcons()
{
    static commandbars::IconStore store;
    static QString loadedFrom;
    static bool loaded = false;
    const QString folder = common::ProgramFolder();
    // The shared store is cleared and refilled whenever the program folder differs from the last
    // one loaded, and is reused otherwise.
    if (!loaded || folder != loadedFrom) {
        loaded = true;
        loadedFrom = folder;
        store.clear();
        const QString icons = common::ResolvePath(common::JoinPath(folder, QStringLiteral("Icons/IM2")));
        // With an empty resolved path the store stays cleared and holds no pictures.
        if (!icons.isEmpty())
            store.addFolder(icons);
    }
    return store;
}

} // namespace

const commandbars::IconStore& DialogIcons()
{
    if (MainWindowHost* host = mainWindowHost())
        return host->dialogIconStore();
    return programFolderIcons();
}

const commandbars::IconStore& BarIcons()
{
    if (MainWindowHost* host = mainWindowHost())
        return host->iconStore2();
    return programFolderIcons();
}

} // namespace shell
