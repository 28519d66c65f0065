/*
 * Sizes and centres document windows on their screen, and builds the shared frame: bars, a hidden
 * client area, and a single-shot timer that shows it. buildClient() then lays the client out with
 * the "Dokumen" bar at its top.
 */
#include "docview/documentframe.h"

#include "commandbars/toolbar.h"
#include "shell/dialoghelpers.h"
#include "shell/host.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace docview {

void PlaceDocumentWindow(QWidget* window)
{
    // Uses the owner's screen when there is one, else the primary screen; with neither, the window
    // keeps its size and place.
    QScreen* screen = window->parentWidget() ? window->parentWidget()->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    // A free area of 1920 by 1040 gives 1728 by 936. The 640 by 480 floor is bounded back to the
    // free area, so a 600-pixel-wide screen gives a 600-wide window.
    const QSize size(std::max(640, free.width() * 9 / 10), std::max(480, free.height() * 9 / 10));
    window->resize(size.boundedTo(free.size()));
    window->move(free.center() - QPoint(window->width() / 2, window->height() / 2));
}

DocumentFrame::DocumentFrame(QWidget* owner) : QMainWindow(owner)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    m_bars = new commandbars::CommandBars(this);
    m_bars->setObjectName(QStringLiteral("BarsDokumen"));
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("picClient"));
    // The client stays hidden until the show timer fires; starting that timer is left to the
    // window that opens the document.
    m_client->hide();
    setCentralWidget(m_client);
    m_showTimer = new QTimer(this);
    m_showTimer->setObjectName(QStringLiteral("TimerTampil"));
    m_showTimer->setInterval(100);
    m_showTimer->setSingleShot(true);
    connect(m_showTimer, &QTimer::timeout, m_client, &QWidget::show);
    if (shell::MainWindowHost* host = shell::mainWindowHost())
        setWindowIcon(host->featureWindowIcon());
    PlaceDocumentWindow(this);
}

DocumentFrame::~DocumentFrame() = default;

QVBoxLayout* DocumentFrame::buildClient(const QList<commandbars::Item>& items)
{
    // The icon store is set on the bars before the "Dokumen" bar is made from `items`.
    m_bars->setIconStore(&shell::BarIcons());

    auto* layout = new QVBoxLayout(m_client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_documentBar = m_bars->addToolbar(QStringLiteral("Dokumen"), items, m_client);
    m_documentBar->setObjectName(QStringLiteral("Dokumen"));
    layout->addWidget(m_documentBar);
    return layout;
}

} // namespace docview
