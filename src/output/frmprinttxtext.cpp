/*
 * Previews and prints a text control's document one page at a time. relayout gathers the window
 * size, strip height, scroll bar sizes, page size, zoom level, scroll positions and last box size
 * in twips, hands them to LayoutTxPreview, and converts the resulting rectangles to pixels for the
 * strip, preview area, page box and both scroll bars. PageBox paints the current page straight
 * from the control. Page and zoom changes update the buttons and label first, then lay out again.
 * Printing and closing set the control's zoom back to the value saved at construction.
 */
#include "output/frmprinttxtext.h"

#include "commandbars/theme.h"
#include "common/messages.h"
#include "output/previewwindow.h"
#include "output/printerhooks.h"
#include "shell/dialoghelpers.h"
#include "textcontrol/textcontrol.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <cmath>
#include <utility>

namespace output {

namespace {

// The preview area `picMain`: the theme's workspace colour behind the page box.
class PreviewArea : public QWidget
{
public:
    // StrongFocus lets the area hold focus; the area does not handle keys, so PageUp and PageDown
    // reach the dialog's keyPressEvent.
    explicit PreviewArea(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("picMain"));
        setFocusPolicy(Qt::StrongFocus);
        // Repaints with the new workspace colour whenever the theme changes.
        connect(&commandbars::ThemeManager::instance(), &commandbars::ThemeManager::themeChanged, this,
                qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), commandbars::ThemeManager::instance().palette().pageColor);
        // A soft shadow under the page box lifts the sheet off the workspace.
        if (const QWidget* page =
                findChild<QWidget*>(QStringLiteral("picPage1"), Qt::FindDirectChildrenOnly)) {
            const QRect r = page->geometry();
            p.fillRect(r.translated(3, 3), QColor(0, 0, 0, 45));
            p.fillRect(r.translated(1, 1), QColor(0, 0, 0, 35));
            p.setPen(QColor(0, 0, 0, 70));
            p.drawRect(r.adjusted(-1, -1, 0, 0));
        }
    }
};

// The strip along the top that holds the buttons.
class Strip : public QWidget
{
public:
    explicit Strip(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        const commandbars::ThemePalette& t = commandbars::ThemeManager::instance().palette();
        QPainter p(this);
        p.fillRect(rect(), t.toolbar.brush(rect()));
        p.setPen(t.toolbarBorder);
        p.drawLine(0, height() - 1, width(), height() - 1);
    }
};

} // namespace

// `picPage1`: the white page box; the current page is drawn into it.
class FrmPrintTXText::PageBox : public QWidget
{
public:
    PageBox(FrmPrintTXText* owner, QWidget* parent) : QWidget(parent), m_owner(owner)
    {
        setObjectName(QStringLiteral("picPage1"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        textcontrol::TextControl* doc = m_owner->document();
        const QSizeF page = m_owner->pageTwips();
        // With no document or an empty page size, the box stays plain white.
        if (!doc || page.isEmpty())
            return;
        const double tpp = m_owner->twipsPerPixel();
        // The box is measured in twips so it compares with the page size directly.
        const QSizeF box(width() * tpp, height() * tpp);
        // Too small to read: the box stays white.
        if (TxFitZoom(box, page) < kTxMinDrawZoom)
            return;
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The whole page is scaled into the box's rectangle.
        doc->renderPage(&p, m_owner->currentPage(), QRectF(rect()));
    }

private:
    FrmPrintTXText* m_owner;
};

FrmPrintTXText::FrmPrintTXText(textcontrol::TextControl* document, QWidget* parent)
    : QDialog(parent), m_document(document)
{
    setObjectName(QStringLiteral("frmPrintTXText"));
    setWindowTitle(QStringLiteral("Cetak Dokumen"));
    // Minimise and maximise buttons make the preview resizable; each resize lays it out again.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    resize(1000, 760);

    m_strip = new Strip(this);
    const auto button = [this](const QString& name, const QString& caption, int icon) {
        auto* b = new QPushButton(caption, m_strip);
        b->setObjectName(name);
        shell::SetButtonIcon(b, icon);
        // TabFocus keeps a click from moving focus off the preview area, so the page keys keep
        // working.
        b->setFocusPolicy(Qt::TabFocus);
        return b;
    };
    m_print = button(QStringLiteral("btnPrint"), QStringLiteral("Cetak"), 1048);
    m_previous = button(QStringLiteral("btnPrevious"), QStringLiteral("Sebelumnya"), 1625);
    m_next = button(QStringLiteral("btnNext"), QStringLiteral("Berikutnya"), 1626);
    m_zoomIn = button(QStringLiteral("btnZoomIn"), QStringLiteral("Perbesar"), 1613);
    m_zoomOut = button(QStringLiteral("btnZoomOut"), QStringLiteral("Perkecil"), 1614);
    m_close = button(QStringLiteral("btnClose"), QStringLiteral("Tutup"), 1602);
    m_pageLabel = new QLabel(QStringLiteral("Halaman : x dari n"), m_strip);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    m_pageLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* strip = new QHBoxLayout(m_strip);
    strip->setContentsMargins(2, 3, 17, 3);
    strip->setSpacing(3);
    for (QPushButton* b : {m_print, m_previous, m_next, m_zoomIn, m_zoomOut, m_close})
        strip->addWidget(b);
    strip->addStretch(1);
    strip->addWidget(m_pageLabel);

    m_area = new PreviewArea(this);
    m_pageBox = new PageBox(this, m_area);
    m_vertical = new QScrollBar(Qt::Vertical, this);
    m_vertical->setObjectName(QStringLiteral("scrollV"));
    m_horizontal = new QScrollBar(Qt::Horizontal, this);
    m_horizontal->setObjectName(QStringLiteral("scrollH"));
    // Level 0 fits the page to the window and needs no scroll bars.
    m_vertical->hide();
    m_horizontal->hide();

    connect(m_print, &QPushButton::clicked, this, &FrmPrintTXText::printDocument);
    connect(m_previous, &QPushButton::clicked, this, &FrmPrintTXText::previousPage);
    connect(m_next, &QPushButton::clicked, this, &FrmPrintTXText::nextPage);
    connect(m_zoomIn, &QPushButton::clicked, this, [this] {
        setZoomLevel(m_level + 1);
        m_area->setFocus();
    });
    connect(m_zoomOut, &QPushButton::clicked, this, [this] {
        setZoomLevel(m_level - 1);
        m_area->setFocus();
    });
    connect(m_close, &QPushButton::clicked, this, &FrmPrintTXText::reject);
    // relayout sets the bars' ranges, which can change their values and emit valueChanged;
    // `m_laying` stops relayout from calling itself.
    const auto scrolled = [this] {
        if (!m_laying)
            relayout();
    };
    connect(m_vertical, &QScrollBar::valueChanged, this, scrolled);
    connect(m_horizontal, &QScrollBar::valueChanged, this, scrolled);

    // Restored in printDocument and done; 100 when there is no control.
    m_savedZoom = m_document ? m_document->zoom() : 100;
    m_page = 1;
    m_level = 0;
    // Buttons and label are set first, then the widgets are placed.
    updateControls();
    relayout();
}

FrmPrintTXText::~FrmPrintTXText() = default;

double FrmPrintTXText::twipsPerPixel() const
{
    // 1440 twips per inch; at 96 dpi that is 15 twips per pixel. max(1) avoids dividing by zero.
    return 1440.0 / std::max(1, logicalDpiX());
}

int FrmPrintTXText::pageCount() const
{
    return m_document ? m_document->pageCount() : 0;
}

QSizeF FrmPrintTXText::pageTwips() const
{
    if (!m_document)
        return {};
    // `m_page` counts from 1 and the page index from 0; max(0) keeps the index from going
    // negative.
    return m_document->pagedDocument()->pageSizeTwips(std::max(0, m_page - 1));
}

QString FrmPrintTXText::pageText() const
{
    return m_pageLabel->text();
}

QRect FrmPrintTXText::pageBoxRect() const
{
    return m_pageBox->geometry();
}

void FrmPrintTXText::updateControls()
{
    const int count = pageCount();
    // With 0 pages both page buttons are disabled and the label reads page 1 of 0.
    m_next->setEnabled(m_page < count);
    m_previous->setEnabled(m_page > 1);
    m_zoomIn->setEnabled(m_level < 2);
    m_zoomOut->setEnabled(m_level > 0);
    m_pageLabel->setText(QStringLiteral("Halaman %1 dari %2").arg(m_page).arg(count));
}

void FrmPrintTXText::setZoomLevel(int level)
{
    // Only levels 0 to 2 exist; the zoom buttons are already disabled at the ends.
    if (level < 0 || level > 2)
        return;
    m_level = level;
    if (level == 0) {
        m_vertical->hide();
        m_horizontal->hide();
    } else {
        // A zoomed box size comes from the page size and level; at level 0, relayout takes the
        // size from the fitted layout.
        m_box = TxPageBoxSize(pageTwips(), level);
        m_vertical->show();
        m_horizontal->show();
    }
    updateControls();
    relayout();
}

void FrmPrintTXText::nextPage()
{
    if (m_page >= pageCount())
        return;
    ++m_page;
    updateControls();
    relayout();
    m_area->setFocus();
}

void FrmPrintTXText::previousPage()
{
    if (m_page <= 1)
        return;
    --m_page;
    updateControls();
    relayout();
    m_area->setFocus();
}

void FrmPrintTXText::relayout()
{
    m_laying = true;
    const double tpp = twipsPerPixel();
    // 420 twips is rounded to whole pixels and converted back, so the layout uses the strip's real
    // height; e.g. 96 dpi gives 28 px, 120 dpi gives 35 px.
    const int stripPx = int(std::lround(420 / tpp));
    TxPreviewInput in;
    in.window = QSizeF(width() * tpp, height() * tpp);
    in.stripHeight = stripPx * tpp;
    in.verticalBarWidth = m_vertical->sizeHint().width() * tpp;
    in.horizontalBarHeight = m_horizontal->sizeHint().height() * tpp;
    in.page = pageTwips();
    in.level = m_level;
    in.horizontalPosition = m_horizontal->value();
    in.verticalPosition = m_vertical->value();
    // The previous box size goes in so a zoomed box keeps its size between layouts.
    in.lastBox = m_box;
    m_geometry = LayoutTxPreview(in);
    // At the fit level the box follows the window, and its size is remembered for the next layout.
    if (m_level == 0)
        m_box = m_geometry.pageBox.size();

    // Rounds each coordinate and size separately from twips to pixels.
    const auto px = [tpp](const QRectF& r) {
        return QRect(int(std::lround(r.x() / tpp)), int(std::lround(r.y() / tpp)),
                     int(std::lround(r.width() / tpp)), int(std::lround(r.height() / tpp)));
    };
    m_strip->setGeometry(0, 0, width(), stripPx);
    m_area->setGeometry(px(m_geometry.previewArea));
    m_pageBox->setGeometry(px(m_geometry.pageBox));
    for (auto [bar, shape] :
         {std::pair{m_vertical, &m_geometry.vertical}, std::pair{m_horizontal, &m_geometry.horizontal}}) {
        bar->setGeometry(px(shape->place));
        bar->setRange(0, int(std::lround(shape->range)));
        // Steps are at least 1, so a tiny layout still scrolls.
        bar->setPageStep(std::max(1, int(std::lround(shape->largeChange))));
        bar->setSingleStep(std::max(1, int(std::lround(shape->smallChange))));
        bar->setEnabled(shape->enabled);
        bar->setVisible(shape->visible);
    }
    m_pageBox->update();
    m_laying = false;
}

void FrmPrintTXText::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    relayout();
}

void FrmPrintTXText::keyPressEvent(QKeyEvent* event)
{
    // Other keys go to QDialog, so Escape still closes the preview.
    switch (event->key()) {
    case Qt::Key_PageDown:
        nextPage();
        return;
    case Qt::Key_PageUp:
        previousPage();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void FrmPrintTXText::printDocument()
{
    m_area->setFocus();
    if (!m_document)
        return;
    // Without a printer the printer dialog has nothing to offer; say so rather than do nothing.
    if (!PrinterInstalled()) {
        common::ShowMessage(QString::fromLatin1(kNoPrinterPrint), QString::fromLatin1(kTitleAttention),
                             common::MessageIcon::Warning, common::MessageButtons::Ok, this);
        return;
    }
    // The page count bounds the page range the print dialog offers.
    const int count = pageCount();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("TX Text Control Words"));
    printer.setCopyCount(1);
    if (!RunPrintDialog(printer, count, this))
        return;
    // The control prints at the zoom it had when the preview opened.
    m_document->setZoom(m_savedZoom);
    QString error;
    bool ok = false;
    {
        shell::BusyPointer busy;
        ok = m_document->print(&printer, &error);
    }
    if (!ok)
        common::ShowFailure(QStringLiteral("Dokumen tidak dapat dicetak:\n%1").arg(error),
                            QStringLiteral("Error"), common::MessageIcon::Critical, this);
    // The box is repainted after printing.
    m_pageBox->update();
}

void FrmPrintTXText::done(int result)
{
    // done covers OK, Cancel and the close box, so every way out restores the zoom.
    if (m_document)
        m_document->setZoom(m_savedZoom);
    QDialog::done(result);
}

} // namespace output
