#include "support/standinhost.h"

#include "common/files.h"
#include "markup/imagestore.h"
#include "shell/themedicons.h"
#include "testsupport.h"

namespace testsupport {

using common::JoinPath;

StandInHost::StandInHost()
{
    const QString program = binDir();
    m_icons1.addFolder(JoinPath(program, QStringLiteral("Icons/IM1")));
    shell::LoadThemedIconStore(m_icons2, JoinPath(program, QStringLiteral("Icons/IM2")),
                               JoinPath(program, QStringLiteral("Icons/IM2-dark")),
                               shell::IconBackground::Panel);
    markup::ImageStore::shared().addFile(12, JoinPath(program, QStringLiteral("Face/light.png")));
    shell::setMainWindowHost(this);
}

StandInHost::~StandInHost()
{
    shell::setMainWindowHost(nullptr);
}

void StandInHost::showLoadingPanel()
{
    panelVisible = true;
    log << QStringLiteral("panel");
}

void StandInHost::hideLoadingPanel()
{
    panelVisible = false;
    log << QStringLiteral("hide panel");
}

void StandInHost::setLoadingProgress(int percent)
{
    progress = percent;
    // maxProgress keeps the highest percent reported, so it survives showFeatureWindow setting
    // progress back to 0; for example, percents 40, 100, then 0 leave it at 100.
    maxProgress = std::max(maxProgress, percent);
    progressSeen.push_back(percent);
}

void StandInHost::focusHomePage()
{
    log << QStringLiteral("focus");
}

void StandInHost::showFeatureWindow(QWidget* featureWindow)
{
    shown = featureWindow;
    featureWindow->show();
    progress = 0;
    panelVisible = false;
    m_window.hide();
    log << QStringLiteral("show");
}

void StandInHost::featureWindowClosed()
{
    ++closedCount;
    log << QStringLiteral("closed");
}

QIcon StandInHost::treeImage(const QString& key) const
{
    // A key whose svg cannot be resolved gives an empty path and so a null icon.
    const QString path =
        common::ResolvePath(JoinPath(binDir(), QStringLiteral("Icons/Tree/%1.svg").arg(key)));
    return path.isEmpty() ? QIcon() : QIcon(path);
}

} // namespace testsupport
