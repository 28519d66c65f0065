#include "shell/features.h"

#include "common/messages.h"
#include "common/state.h"
#include "common/yield.h"
#include "shell/host.h"

#include <QCoreApplication>
#include <QDialog>
#include <QWidget>

namespace shell {

namespace {
MainWindowHost* g_host = nullptr;
}

MainWindowHost* mainWindowHost()
{
    return g_host;
}

void setMainWindowHost(MainWindowHost* host)
{
    g_host = host;
}

FeatureRegistry& FeatureRegistry::instance()
{
    static FeatureRegistry registry;
    return registry;
}

void FeatureRegistry::registerOpener(const QString& name, Opener opener)
{
    m_openers.insert(name, std::move(opener));
}

void FeatureRegistry::registerDialog(const QString& name, DialogLoader loader)
{
    m_dialogs.insert(name, std::move(loader));
}

void FeatureRegistry::unregister(const QString& name)
{
    m_openers.remove(name);
    m_dialogs.remove(name);
}

const Opener* FeatureRegistry::opener(const QString& name) const
{
    auto it = m_openers.constFind(name);
    return it == m_openers.cend() || !*it ? nullptr : &*it;
}

const DialogLoader* FeatureRegistry::dialog(const QString& name) const
{
    auto it = m_dialogs.constFind(name);
    return it == m_dialogs.cend() || !*it ? nullptr : &*it;
}

void OpenFeatureWindow(MainWindowHost& host, const FeatureWindowSpec& spec)
{
    // The whole opening is long work: a close of the main window meanwhile stops it, and the
    // engine is ended only once this has unwound (the scope ends last).
    const common::WorkScope work;
    common::ModDefinition& state = common::md();
    const bool panel = spec.frame != OpenerFrame::WithoutPanel;
    if (panel) {
        host.showLoadingPanel();
        // Once, so the panel paints before the loading blocks.
        common::YieldToEventLoop(true);
        if (common::WorkStopRequested()) {
            host.hideLoadingPanel();
            return;
        }
        host.focusHomePage();
    }
    if (spec.frame == OpenerFrame::WithTables && spec.prepareTables && !spec.prepareTables(host)) {
        host.hideLoadingPanel();
        return;
    }

    std::unique_ptr<QWidget> window;
    // A list cut short by a close is no list to load a window on.
    if (!common::WorkStopRequested() && spec.loadWindow)
        window = spec.loadWindow(host);
    const bool loaded = window && !state.formLoadFailed && !common::WorkStopRequested();
    if (loaded && spec.beforeShow)
        spec.beforeShow(window.get());
    // A close while the window loaded or was made ready shows nothing.
    if (!loaded || common::WorkStopRequested()) {
        window.reset();
        if (spec.frame == OpenerFrame::WithTables && spec.undoTables)
            spec.undoTables();
        state.formLoadFailed = false;
        if (panel)
            host.hideLoadingPanel();
        return;
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    host.showFeatureWindow(window.release());
}

Opener MakeFeatureOpener(FeatureWindowSpec spec)
{
    return [spec = std::move(spec)](MainWindowHost& host) { OpenFeatureWindow(host, spec); };
}

void ShowNotAvailable(QWidget* parent)
{
    const QString title =
        common::md().productTitle.isEmpty() ? common::DefaultMessageTitle() : common::md().productTitle;
    common::ShowMessage(QString::fromUtf8(kNotAvailableText), title, common::MessageIcon::Information,
                         common::MessageButtons::Ok, parent);
}

} // namespace shell
