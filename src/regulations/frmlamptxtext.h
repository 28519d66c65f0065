#pragma once
// `frmLampTXText`: the attachment text viewer. A regulation's stored RTF attachment (DFLAMP) in the
// document viewer, under the "Dokumen" and "Find" bars, over the status bar. One window at a time;
// the attachment command refills it while it is open (attachmentviewers.h). It reads no table: the
// opener hands it the attachment.
#include "docview/textviewerwindow.h"

namespace regulations {

class FrmLampTXText : public docview::TextViewerWindow
{
    Q_OBJECT
public:
    explicit FrmLampTXText(QWidget* owner);
    ~FrmLampTXText() override;

    // The load: the viewer's open flag, then the document viewer's load.
    bool load() override;
    // `ReloadSB`: the attachment `rtf` replaces the shown one (the caption set first goes to the
    // status bar).
    void reloadSB(const QByteArray& rtf) { reload(rtf); }

    // The open viewer, or null.
    static FrmLampTXText* current();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void closed();
    bool m_open = false;
};

} // namespace regulations
