/*
 * Keeps the zoom behind the status bar's view panes. The constructor adds the panes and routes the
 * bar's switch and slider signals to switchClicked() and sliderCommand(). Both of these update the
 * panes and emit viewSwitched() or zoomChanged(). follow() goes through show() alone, so a zoom
 * the document already applied is mirrored without being emitted back. m_zoom starts at 100 to
 * match the panes' initial values.
 */
#include "docview/viewpanes.h"

#include "commandbars/statusbar.h"
#include "docview/commandids.h"
#include "docview/viewerrules.h"

namespace docview {

ViewPanes::ViewPanes(commandbars::StatusBar* bar, const ViewPaneOptions& options, QObject* parent)
    : QObject(parent), m_bar(bar), m_options(options)
{
    if (options.viewSwitch) {
        commandbars::StatusPane* view =
            bar->addSwitchPane(pane::ViewSwitch,
                               {{pane::CentredView, QStringLiteral("Tampilkan Dokumen di Tengah"), {}},
                                {pane::FullView, QStringLiteral("Tampilkan Dokumen Penuh"), {}}},
                               pane::CentredView);
        view->setCaption(QStringLiteral("Panel Posisi Dokumen"));
        view->setToolTip(options.texts.switchToolTip);
    }
    commandbars::StatusPane* text = bar->addPane(pane::ZoomText, ZoomPaneText(100));
    text->setCaption(QStringLiteral("Pembesaran"));
    text->setMargins(8, 8);
    text->setToolTip(options.texts.zoomToolTip);
    if (options.zoomTextValue)
        text->setValue(ZoomPaneText(100));
    commandbars::StatusPane* slider =
        bar->addSliderPane(pane::ZoomSlider, options.range.minimum, options.range.maximum, 100, 130);
    slider->setCaption(options.texts.sliderCaption);
    slider->setToolTip(options.texts.sliderToolTip);
    slider->setButtonToolTips(QStringLiteral("Perkecil"), QStringLiteral("Perbesar"));

    // The bar reports clicks for all of its panes; only those of the view switch are handled here.
    connect(bar, &commandbars::StatusBar::switchClicked, this, [this](int paneId, int itemId) {
        if (paneId == pane::ViewSwitch)
            switchClicked(itemId);
    });
    connect(bar, &commandbars::StatusBar::sliderScrolled, this, [this](int paneId, int command, int position) {
        if (paneId == pane::ZoomSlider)
            sliderCommand(command, position);
    });
}

void ViewPanes::sliderCommand(int command, int position)
{
    // The new zoom is worked out from m_zoom rather than from the slider alone, so a zoom taken
    // through follow() is where the next command starts.
    const int z = commandbars::ZoomAfterSliderCommand(m_zoom, command, position, m_options.range);
    // An unchanged result neither touches the panes nor emits.
    if (z == m_zoom)
        return;
    show(z);
    emit zoomChanged(z);
}

void ViewPanes::step(bool larger)
{
    // Keys and wheel steps use the slider's own line commands, so they land on the same zoom
    // values as its buttons.
    sliderCommand(larger ? commandbars::SliderLineRight : commandbars::SliderLineLeft, 0);
}

void ViewPanes::follow(int zoom)
{
    if (zoom != m_zoom)
        show(zoom);
}

void ViewPanes::show(int zoom)
{
    // m_zoom is stored before the bar check, so zoom() stays current even after the QPointer to
    // the bar has become null.
    m_zoom = zoom;
    if (!m_bar)
        return;
    // A missing slider pane is skipped; the text is still set by id on the bar.
    if (commandbars::StatusPane* slider = m_bar->pane(pane::ZoomSlider))
        slider->setPosition(zoom);
    m_bar->setPaneText(pane::ZoomText, ZoomPaneText(zoom));
    if (m_options.zoomTextValue)
        if (commandbars::StatusPane* text = m_bar->pane(pane::ZoomText))
            text->setValue(ZoomPaneText(zoom));
}

void ViewPanes::switchClicked(int itemId)
{
    // The switch pane is absent when viewSwitch was off, or the bar may be gone; viewSwitched() is
    // emitted either way.
    if (m_bar)
        if (commandbars::StatusPane* view = m_bar->pane(pane::ViewSwitch))
            view->setSelected(itemId);
    emit viewSwitched(itemId);
}

} // namespace docview
