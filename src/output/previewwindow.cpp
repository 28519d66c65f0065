/*
 * Builds the preview dialog that the two page previews share: a toolbar of page-setup, print, zoom
 * and view-mode commands, the PagePreview inside a body widget, and a status strip with page and
 * zoom labels. Toolbar clicks pass through the CommandBars execute handler into onCommand. There
 * they either call the subclass's printDocument or pageSetupAndRender, or change the preview's
 * zoom. The preview's page and zoom signals refresh the labels, and a zoom change also makes the
 * bars re-run the update handler. The first show defers activated() by one event-loop turn, and
 * both ways of closing ask mayClose() first.
 */
#include "output/previewwindow.h"

#include "commandbars/commandbars.h"
#include "commandbars/theme.h"
#include "commandbars/toolbar.h"
#include "output/pagepreview.h"
#include "output/printerhooks.h"
#include "shell/dialoghelpers.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace output {

namespace {

// The slim line under the preview, painted like the program's status bars.
class StatusStrip : public QWidget
{
public:
    // Fixed at 24 pixels high. The text colour is applied now and again on every theme change, and
    // update() repaints the bar in the new palette.
    explicit StatusStrip(QWidget* parent) : QWidget(parent)
    {
        setFixedHeight(24);
        applyTextColour();
        connect(&commandbars::ThemeManager::instance(), &commandbars::ThemeManager::themeChanged, this, [this] {
            applyTextColour();
            update();
        });
    }

protected:
    // The labels on the strip read in the theme's status-bar text colour (light on a dark bar).
    // (A style sheet, because the program's theme style sheet outranks palettes.)
    void applyTextColour()
    {
        setStyleSheet(QStringLiteral("QLabel { color: %1; }")
                          .arg(commandbars::ThemeManager::instance().palette().statusText.name()));
    }

    // Fills the strip with the theme's status-bar brush and draws a one-pixel border along its top
    // edge, which separates it from the preview above.
    void paintEvent(QPaintEvent*) override
    {
        const commandbars::ThemePalette& t = commandbars::ThemeManager::instance().palette();
        QPainter p(this);
        p.fillRect(rect(), t.statusBar.brush(rect()));
        p.setPen(t.statusBorder);
        p.drawLine(0, 0, width(), 0);
    }
};

// Maps a zoom mode to the toolbar command that shows it, so the update handler can check the
// matching button. Percent has no button and yields 0, which matches no command id, so while the
// mode is Percent none of the four mode buttons is checked.
int commandOfMode(PagePreview::ZoomMode mode)
{
    switch (mode) {
    case PagePreview::ZoomMode::WholePage:
        return cmd::WholePage;
    case PagePreview::ZoomMode::PageWidth:
        return cmd::PageWidth;
    case PagePreview::ZoomMode::TwoPages:
        return cmd::TwoPages;
    case PagePreview::ZoomMode::Thumbnails:
        return cmd::Thumbnails;
    case PagePreview::ZoomMode::Percent:
        break;
    }
    return 0;
}

} // namespace

PreviewWindow::PreviewWindow(QWidget* owner, const QString& caption)
    : QDialog(owner), m_bars(new commandbars::CommandBars(this))
{
    setWindowTitle(caption);
    // The min and max buttons let the user resize the window. Application modality blocks the rest
    // of the program while the window is open.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    // The window is not deleted on close, so the object outlives close() and reject() and can
    // still be queried afterwards.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(1100, 780);

    using commandbars::ButtonStyle;
    using commandbars::Item;
    const auto captioned = [](int id, const QString& text) {
        return Item::button(id, text).withStyle(ButtonStyle::IconAndCaption);
    };
    const auto mode = [](int id, const QString& text) {
        return Item::button(id, text).withStyle(ButtonStyle::IconOnly);
    };
    const QList<Item> items{
        captioned(cmd::PageSetup, QStringLiteral("Pengaturan Halaman")),
        captioned(cmd::Print, QStringLiteral("Cetak")).separated(),
        captioned(cmd::ZoomIn, QStringLiteral("Perbesar")).separated(),
        captioned(cmd::ZoomOut, QStringLiteral("Perkecil")),
        mode(cmd::WholePage, QStringLiteral("Tampilkan halaman di tengah")).separated(),
        mode(cmd::PageWidth, QStringLiteral("Tampilkan halaman penuh")),
        mode(cmd::TwoPages, QStringLiteral("Tampilkan per dua halaman")),
        mode(cmd::Thumbnails, QStringLiteral("Tampilkan banyak halaman")),
        captioned(cmd::Close, QStringLiteral("Tutup")).separated(),
    };
    // The bar follows the theme: on a dark bar, the pictures drawn for dark bars.
    m_bars->setIconStore(&shell::BarIcons());
    // Toolbar clicks reach onCommand only through this handler.
    m_bars->setExecuteHandler([this](int id) { onCommand(id); });
    m_toolbar = m_bars->addToolbar(QStringLiteral("Dokumen"), items, this);
    m_toolbar->setObjectName(QStringLiteral("BarsDokumen"));

    m_body = new QWidget(this);
    m_preview = new PagePreview(m_body);
    auto* bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(m_preview);

    // The labels are children of the strip, so they pick up its style sheet's theme text colour.
    auto* status = new StatusStrip(this);
    m_pageLabel = new QLabel(status);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    m_zoomLabel = new QLabel(status);
    m_zoomLabel->setObjectName(QStringLiteral("lblZoom"));
    // Wide enough for the longest texts, so they never show cut off.
    m_pageLabel->setMinimumWidth(
        m_pageLabel->fontMetrics().horizontalAdvance(QStringLiteral("Halaman 99999 dari 99999")) + 8);
    m_zoomLabel->setMinimumWidth(m_zoomLabel->fontMetrics().horizontalAdvance(QStringLiteral("Zoom 400 %")) +
                                 8);
    m_zoomLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* statusLayout = new QHBoxLayout(status);
    statusLayout->setContentsMargins(10, 2, 12, 2);
    statusLayout->addWidget(m_pageLabel);
    statusLayout->addStretch(1);
    statusLayout->addWidget(m_zoomLabel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolbar);
    // Stretch factor 1 gives the body all spare height, while the toolbar and the strip keep their
    // own heights.
    layout->addWidget(m_body, 1);
    layout->addWidget(status);

    // The bars call this to refresh each control. The mode buttons have the consecutive ids 1615
    // to 1618 (WholePage to Thumbnails), so the range test catches exactly those four. Zoom in is
    // disabled at kMaxZoom and zoom out at kMinZoom.
    m_bars->setUpdateHandler([this](commandbars::Control& c) {
        if (c.id() >= cmd::WholePage && c.id() <= cmd::Thumbnails)
            c.setChecked(c.id() == commandOfMode(m_preview->zoomMode()));
        else if (c.id() == cmd::ZoomIn)
            c.setEnabled(m_preview->zoom() < PagePreview::kMaxZoom);
        else if (c.id() == cmd::ZoomOut)
            c.setEnabled(m_preview->zoom() > PagePreview::kMinZoom);
    });
    // A page change only alters the page label. A zoom change can also cross a zoom limit or
    // change the mode, so it refreshes the button states as well.
    connect(m_preview, &PagePreview::currentPageChanged, this, &PreviewWindow::updateStatus);
    connect(m_preview, &PagePreview::zoomChanged, this, [this] {
        updateStatus();
        m_bars->updateStates();
    });
    // Fills the labels before any signal arrives. With no pages the page label stays empty.
    updateStatus();
}

void PreviewWindow::execute(int id)
{
    m_bars->execute(id);
}

// Ids that are not on the toolbar fall to default and do nothing. Close goes through close(), so
// closeEvent still asks mayClose().
void PreviewWindow::onCommand(int id)
{
    switch (id) {
    case cmd::PageSetup:
        pageSetupAndRender();
        break;
    case cmd::Print:
        printDocument();
        break;
    case cmd::ZoomIn:
        m_preview->zoomIn();
        break;
    case cmd::ZoomOut:
        m_preview->zoomOut();
        break;
    case cmd::WholePage:
        m_preview->setZoomMode(PagePreview::ZoomMode::WholePage);
        break;
    case cmd::PageWidth:
        m_preview->setZoomMode(PagePreview::ZoomMode::PageWidth);
        break;
    case cmd::TwoPages:
        m_preview->setZoomMode(PagePreview::ZoomMode::TwoPages);
        break;
    case cmd::Thumbnails:
        m_preview->setZoomMode(PagePreview::ZoomMode::Thumbnails);
        break;
    case cmd::Close:
        close();
        break;
    default:
        break;
    }
}

// Joins the two labels with " | ". For example, page 3 of 12 at zoom 100 reads "Halaman 3 dari 12
// | Zoom 100 %". With no pages the text starts with the separator.
QString PreviewWindow::statusText() const
{
    return m_pageLabel->text() + QStringLiteral(" | ") + m_zoomLabel->text();
}

void PreviewWindow::updateStatus()
{
    const int count = m_preview->pageCount();
    m_pageLabel->setText(count > 0
                             ? QStringLiteral("Halaman %1 dari %2").arg(m_preview->currentPage()).arg(count)
                             : QString());
    m_zoomLabel->setText(QStringLiteral("Zoom %1 %").arg(m_preview->zoom()));
}

void PreviewWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // m_activated limits the focus and the deferred activated() call to the first show. Later
    // shows only pass through to QDialog.
    if (m_activated)
        return;
    m_activated = true;
    m_preview->setFocus();
    // Render once the window has been painted, so it shows before the long work starts.
    QTimer::singleShot(0, this, [this] { activated(); });
}

void PreviewWindow::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open.
    if (!mayClose()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Escape reaches reject() without a close event, so the same mayClose() check is needed here.
// Without it, Escape would close a window that closeEvent keeps open.
void PreviewWindow::reject()
{
    if (!mayClose())
        return;
    QDialog::reject();
}

} // namespace output
