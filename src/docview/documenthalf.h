#pragma once
// What a catalogue window asks of its document half: the text-control viewer (TextViewer), the
// regulation's rich-text pane, or a window's own widget (a rate grid). The window shows it in
// its client area, routes the commands to it, and keeps its zoom and view in step with the
// status bar's slider and switch (ViewPanes).
#include <QString>
#include <functional>

class QWidget;

namespace commandbars {
class Control;
}

namespace docview {

class DocumentHalf
{
public:
    virtual ~DocumentHalf() = default;

    virtual QWidget* documentWidget() = 0;
    // Shows the document at `percent`; a zoom the view cannot show leaves it as it was.
    virtual void applyZoom(int percent) = 0;
    // The document over the full width (true) or centred: pages, or a column (false).
    virtual void setFullWidth(bool /*full*/) {}
    // The commands the document does itself; false for any other id.
    virtual bool executeCommand(int /*id*/) { return false; }
    // Ticks and enabled states of those commands.
    virtual void updateCommandState(commandbars::Control& /*control*/) {}
    // The colour around the document follows the theme `themeNumber` names (a text document's
    // pages); nothing by default.
    virtual void applyThemePageColour(const QString& /*themeNumber*/) {}

    // Called with the new zoom when the document zoomed by itself (Ctrl+wheel, Ctrl+plus/minus),
    // so the slider and the zoom text follow.
    using ZoomFollower = std::function<void(int percent)>;
    void setZoomFollower(ZoomFollower follower) { m_follower = std::move(follower); }
    // Called when the reader asks the document for one zoom step (Ctrl+wheel, Ctrl+plus/minus) and
    // the document leaves the stepping to the slider's rule: the slider steps and the new zoom
    // comes back through applyZoom().
    using ZoomStepper = std::function<void(bool larger)>;
    void setZoomStepper(ZoomStepper stepper) { m_stepper = std::move(stepper); }
    bool hasZoomStepper() const { return bool(m_stepper); }

protected:
    void zoomedItself(int percent)
    {
        if (m_follower)
            m_follower(percent);
    }
    void askZoomStep(bool larger)
    {
        if (m_stepper)
            m_stepper(larger);
    }

private:
    ZoomFollower m_follower;
    ZoomStepper m_stepper;
};

// A document half that is one widget of the window's own, shown at its one size: the zoom and the
// full-width switch leave it as it is, and it does no commands itself (the rate grids).
class WidgetHalf : public DocumentHalf
{
public:
    explicit WidgetHalf(QWidget* widget) : m_widget(widget) {}
    QWidget* documentWidget() override { return m_widget; }
    void applyZoom(int /*percent*/) override {}

private:
    QWidget* m_widget;
};

} // namespace docview
