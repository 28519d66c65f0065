#pragma once
// The main window as the feature windows and dialogs see it, for tests (the one stand-in every
// window test uses): the program folder's icon stores (IM1, IM2 with its dark variants), tree
// pictures and hint picture (image 12), a loading panel that remembers its percents, and a log of
// the calls an opener makes. It is the live main window (shell::mainWindowHost()) while it lives.
//
//   testsupport::StandInHost host;
//   (*shell::FeatureRegistry::instance().opener(name))(host);
//   auto* window = qobject_cast<FrmTreaty*>(host.shown);
//   EXPECT_EQ(host.maxProgress, 100);
#include "commandbars/iconstore.h"
#include "shell/host.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <vector>

namespace testsupport {

class StandInHost : public shell::MainWindowHost
{
public:
    StandInHost();
    ~StandInHost() override;
    StandInHost(const StandInHost&) = delete;
    StandInHost& operator=(const StandInHost&) = delete;

    QWidget* mainWindow() override { return &m_window; }
    void showLoadingPanel() override;
    void hideLoadingPanel() override;
    bool isLoadingPanelVisible() const override { return panelVisible; }
    void setLoadingProgress(int percent) override;
    int loadingProgress() const override { return progress; }
    void focusHomePage() override;
    // Shows the window (offscreen), hides the main window, and resets the panel as the main window
    // does.
    void showFeatureWindow(QWidget* featureWindow) override;
    void featureWindowClosed() override;
    const commandbars::IconStore& iconStore1() const override { return m_icons1; }
    const commandbars::IconStore& iconStore2() const override { return m_icons2; }
    QIcon treeImage(const QString& key) const override;
    QIcon featureWindowIcon() const override { return {}; }
    void themeChildFrame(QWidget*) override {}
    void updateStatusBarMain() override {}

    bool panelVisible = false;
    int progress = 0;
    int maxProgress = 0;
    std::vector<int> progressSeen;
    int closedCount = 0;
    QPointer<QWidget> shown;
    // "panel", "hide panel", "focus", "show", "closed", in the order of the calls.
    QStringList log;

private:
    QWidget m_window;
    commandbars::IconStore m_icons1;
    commandbars::IconStore m_icons2;
};

} // namespace testsupport
