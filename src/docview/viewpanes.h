#pragma once
// The view part of a document window's status bar: the view switch 1507 (1505 the document
// centred, 1506 over the full width), the zoom text 1508 and the zoom slider 1509, with the zoom
// they stand for. Slider commands go through the one zoom rule (commandbars/zoomslider.h); a zoom
// the document took by itself (Ctrl+wheel, Ctrl+plus/minus) is followed, so slider, text and the
// document never drift apart and the next step starts from what the reader sees.
#include "commandbars/zoomslider.h"
#include "docview/windowconfig.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace commandbars {
class StatusBar;
class StatusPane;
} // namespace commandbars

namespace docview {

struct ViewPaneOptions
{
    commandbars::ZoomRange range = commandbars::kDocumentZoom;
    bool viewSwitch = true;     // without it only the zoom panes are added
    ViewPaneTexts texts;        // the panes' names in the pane list and their tool tips
    bool zoomTextValue = false; // the zoom text is also the value shown in the pane list
};

class ViewPanes : public QObject
{
    Q_OBJECT
public:
    // Adds 1507 (when asked), 1508 and 1509 at the end of `bar`, at 100 % and the centred view,
    // and listens to their clicks.
    ViewPanes(commandbars::StatusBar* bar, const ViewPaneOptions& options, QObject* parent);

    int zoom() const { return m_zoom; }
    commandbars::ZoomRange range() const { return m_options.range; }

    // A command of the slider (commandbars::SliderCommand): the zoom by the rule; when it changes, the
    // slider and the text follow and zoomChanged() is emitted.
    void sliderCommand(int command, int position);
    // One step larger or smaller, as the slider's buttons (Ctrl+wheel, Ctrl+plus/minus).
    void step(bool larger);
    // The document took this zoom by itself: slider and text follow; nothing is emitted.
    void follow(int zoom);
    // A click on the view switch: it takes the item; 1505 and 1506 set the full-width flag.
    // viewSwitched() follows for every item.
    void switchClicked(int itemId);

signals:
    void zoomChanged(int zoom);
    void viewSwitched(int itemId);

private:
    void show(int zoom);

    QPointer<commandbars::StatusBar> m_bar;
    ViewPaneOptions m_options;
    int m_zoom = 100;
};

} // namespace docview
