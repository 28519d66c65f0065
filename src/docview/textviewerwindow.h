#pragma once
// A document window made of the document viewer alone: its command bars (`BarsDokumen`) carry the
// "Dokumen" bar (page setup, print, find, export, copy the whole document, copy, close) and the
// viewer's "Find" bar at the top and the status bar at the bottom; everything lies in `picClient`,
// which shows itself on the first tick of `TimerTampil`, 100 ms after the opener starts it.
//
//   auto* w = new docview::TextViewerWindow(owner, options);
//   if (!w->load()) { delete w; ... }            // `formLoadFailed` is set, the error reported
//   w->setWindowTitle(caption); w->showTimer()->start(); w->reload(rtf); w->showMaximized();
#include "docview/documentframe.h"
#include "docview/textviewer.h"

namespace docview {

class TextViewerWindow : public DocumentFrame
{
    Q_OBJECT
public:
    explicit TextViewerWindow(QWidget* owner, const TextViewerOptions& options = {});
    ~TextViewerWindow() override;

    // The load: icons, bars, status bar, keys, the theme's page colour and `pageUnit` (2,
    // centimetres). False when it failed: `formLoadFailed` is set and the error reported.
    virtual bool load();

    // `ReloadSB`: the document becomes `rtf`, with its page and section panes, the caption in pane
    // 1502 (the caller sets the caption first) and the page footers.
    void reload(const QByteArray& rtf);

    TextViewer* viewer() const { return m_viewer; }
    textcontrol::TextControl* textControl() const;

    // The "Dokumen" bar: 1032, 1048, 1008, 1009, 1010, 1047 and 1602 "Tutup".
    static QList<commandbars::Item> documentBarItems();

    // The window's command handler (bars, keys, context menu).
    void executeCommand(int id);

private:
    TextViewer* m_viewer = nullptr;
    TextViewerOptions m_options;
};

} // namespace docview
