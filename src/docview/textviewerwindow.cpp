/*
 * Builds a window that holds one TextViewer under its document bar and sends every command through
 * it. load must run first: it creates the viewer and sets up the handlers, status bar, keys and
 * page colour. Until then reload, textControl and executeCommand see a null viewer and do nothing
 * or return null. Commands the viewer turns away come back to the window, which handles only 1602.
 */
#include "docview/textviewerwindow.h"

#include "commandbars/statusbar.h"
#include "common/state.h"
#include "docview/documentbars.h"
#include "textcontrol/textcontrol.h"

#include <QTimer>
#include <QVBoxLayout>

namespace docview {

using commandbars::Item;
using namespace common;

QList<Item> TextViewerWindow::documentBarItems()
{
    return {
        DocumentBarItem(1032),
        DocumentBarItem(1048).separated(),
        DocumentBarItem(1008).separated(),
        DocumentBarItem(1009).separated(),
        DocumentBarItem(1010).separated(),
        DocumentBarItem(1047).separated(),
        DocumentBarItem(1602).separated(),
    };
}

TextViewerWindow::TextViewerWindow(QWidget* owner, const TextViewerOptions& options)
    : DocumentFrame(owner), m_options(options)
{}

TextViewerWindow::~TextViewerWindow() = default;

textcontrol::TextControl* TextViewerWindow::textControl() const
{
    return m_viewer ? m_viewer->textControl() : nullptr;
}

bool TextViewerWindow::load()
{
    QVBoxLayout* layout = buildClient(documentBarItems());
    m_viewer = new TextViewer(&bars(), m_options, client());
    layout->addWidget(m_viewer, 1);

    // Routed through executeCommand rather than the viewer, so ids the viewer turns away can still
    // close the window.
    bars().setExecuteHandler([this](int id) { executeCommand(id); });
    bars().setUpdateHandler([this](commandbars::Control& c) { m_viewer->updateControl(c); });
    m_viewer->buildStatusBar(bars().statusBar(), true);
    // Keys post bar command ids, so they take the same execute path and option mapping as the
    // buttons.
    bars().addKeyBinding(QKeySequence(QStringLiteral("Ctrl+P")), 1048);
    bars().addKeyBinding(QKeySequence(QStringLiteral("Ctrl+F")), 1008);
    bars().addKeyBinding(QKeySequence(QStringLiteral("Ctrl+A")), 1058);
    bars().addKeyBinding(QKeySequence(QStringLiteral("Ctrl+C")), 1047);
    m_viewer->applyThemePageColour(md().themeNumber);
    md().pageUnit = 2;
    // The document has the keyboard when the client area shows itself.
    connect(showTimer(), &QTimer::timeout, m_viewer->textControl(), qOverload<>(&QWidget::setFocus));
    return true;
}

void TextViewerWindow::reload(const QByteArray& rtf)
{
    if (!m_viewer)
        return;
    m_viewer->showDocument(rtf);
    // The caption pane exists because load built the status bar with captionPane true; the title
    // must be set before reload to appear here.
    if (commandbars::StatusBar* sb = m_viewer->statusBar())
        sb->setPaneText(1502, windowTitle());
}

void TextViewerWindow::executeCommand(int id)
{
    if (!m_viewer)
        return;
    if (m_viewer->execute(id))
        return;
    // 1602 is the bar's close item; any other id the viewer turns away is ignored.
    if (id == 1602)
        close();
}

} // namespace docview
