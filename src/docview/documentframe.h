#pragma once
// The frame of a window that shows one document (the document viewer's own window, the attachment
// page viewer): a window of its own that can be maximised and closed but not minimised apart from
// its owner, with the program's feature-window icon, most of its screen (PlaceDocumentWindow), its
// command bars `BarsDokumen` and the client area `picClient`. The client stays hidden until the
// first tick of `TimerTampil`, 100 ms after the opener starts it, so the window first shows with
// its document in place.
//
//   bool MyWindow::load()                       // MyWindow : public docview::DocumentFrame
//   {
//       QVBoxLayout* layout = buildClient(documentBarItems());   // icons, the "Dokumen" bar
//       layout->addWidget(myDocument, 1);
//       ...
//   }
#include "commandbars/commandbars.h"

#include <QMainWindow>

class QTimer;
class QVBoxLayout;
namespace commandbars {
class Toolbar;
}

namespace docview {

// A document window's size when it is not maximised (and where no window manager maximises it):
// most of its screen's free area, centred on it.
void PlaceDocumentWindow(QWidget* window);

class DocumentFrame : public QMainWindow
{
    Q_OBJECT
public:
    ~DocumentFrame() override;

    commandbars::CommandBars& bars() const { return *m_bars; }
    QWidget* client() const { return m_client; }
    QTimer* showTimer() const { return m_showTimer; }
    // The "Dokumen" bar; null until buildClient() made it.
    commandbars::Toolbar* documentBar() const { return m_documentBar; }

protected:
    explicit DocumentFrame(QWidget* owner);

    // The load's first step: the program's icons on the bars, and the client's layout (no margins,
    // no spacing) with the "Dokumen" bar of `items` at its top. The window adds the rest to the
    // layout returned (owned by the client).
    QVBoxLayout* buildClient(const QList<commandbars::Item>& items);

private:
    commandbars::CommandBars* m_bars;
    QWidget* m_client;
    QTimer* m_showTimer;
    commandbars::Toolbar* m_documentBar = nullptr;
};

} // namespace docview
