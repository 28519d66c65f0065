#include "docview/textviewerwindow.h"

#include "commandbars/iconstore.h"
#include "commandbars/statusbar.h"
#include "commandbars/toolbar.h"
#include "common/state.h"
#include "output/hooks.h"
#include "shell/host.h"
#include "textcontrol/textcontrol.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace docview {

using cmdbars::ButtonStyle;
using cmdbars::Item;
using namespace vestara;

namespace {

Item withCaption(Item i)
{
    return i.withStyle(ButtonStyle::IconAndCaption);
}

const QString kCopyTail = QStringLiteral(" yang kemudian dapat dipindahkan/ Paste ke aplikasi pengolah kata "
                                         "seperti MS Word, Wordpad, Notepad dsb.");

} // namespace

void PlaceDocumentWindow(QWidget* window)
{
    QScreen* screen = window->parentWidget() ? window->parentWidget()->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    const QSize size(std::max(640, free.width() * 9 / 10), std::max(480, free.height() * 9 / 10));
    window->resize(size.boundedTo(free.size()));
    window->move(free.center() - QPoint(window->width() / 2, window->height() / 2));
}

QList<Item> TextViewerWindow::documentBarItems()
{
    return {
        withCaption(Item::button(1032, QStringLiteral("Pengaturan Halaman"),
                                 QStringLiteral("Pengaturan Halaman, digunakan untuk mengatur halaman atau "
                                                "dokumen yang akan dicetak."))),
        withCaption(Item::button(1048, QStringLiteral("Cetak Dokumen"),
                                 QStringLiteral(
                                     "Cetak Dokumen, digunakan untuk mencetak dokumen yang sedang dibuka.")))
            .separated(),
        withCaption(
            Item::button(1008, QStringLiteral("Pencarian Kata"),
                         QStringLiteral("Pencarian Kata, digunakan untuk mencari kata pada dokumen yang "
                                        "sedang dibuka.")))
            .separated(),
        withCaption(
            Item::button(1009, QStringLiteral("Ekspor Dokumen"),
                         QStringLiteral("Ekspor Dokumen, digunakan untuk mengekspor dokumen ke dalam "
                                        "format pdf maupun rtf yang kemudian dapat disimpan di lokasi "
                                        "yang diinginkan.")))
            .separated(),
        withCaption(
            Item::button(1010, QStringLiteral("Salin Isi Dokumen"),
                         QStringLiteral("Salin Isi Dokumen, digunakan untuk menyalin/ Copy seluruh isi "
                                        "dokumen yang sedang dibuka ke dalam Memory") +
                             kCopyTail))
            .separated(),
        withCaption(
            Item::button(1047, QStringLiteral("Salin"),
                         QStringLiteral("Salin, digunakan untuk menyalin/ Copy isi teks yang dipilih ke "
                                        "dalam memory") +
                             kCopyTail))
            .separated(),
        withCaption(Item::button(1602, QStringLiteral("Tutup"))).separated(),
    };
}

TextViewerWindow::TextViewerWindow(QWidget* owner, const TextViewerOptions& options)
    : QMainWindow(owner), m_options(options)
{
    // A document window of its own: it can be maximised and closed, not minimised apart from its
    // owner.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    m_bars = new cmdbars::CommandBars(this);
    m_bars->setObjectName(QStringLiteral("BarsDokumen"));
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("picClient"));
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

TextViewerWindow::~TextViewerWindow() = default;

textcontrol::TextControl* TextViewerWindow::textControl() const
{
    return m_viewer ? m_viewer->textControl() : nullptr;
}

bool TextViewerWindow::load()
{
    shell::MainWindowHost* host = shell::mainWindowHost();
    m_bars->setIconStore(host ? &host->iconStore2() : &output::IconStore2());

    auto* layout = new QVBoxLayout(m_client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_documentBar = m_bars->addToolbar(QStringLiteral("Dokumen"), documentBarItems(), m_client);
    m_documentBar->setObjectName(QStringLiteral("Dokumen"));
    layout->addWidget(m_documentBar);
    m_viewer = new TextViewer(m_bars, m_options, m_client);
    layout->addWidget(m_viewer, 1);

    m_bars->setExecuteHandler([this](int id) { executeCommand(id); });
    m_bars->setUpdateHandler([this](cmdbars::Control& c) { m_viewer->updateControl(c); });
    m_viewer->buildStatusBar(m_bars->statusBar(), true);
    m_bars->addKeyBinding(QKeySequence(QStringLiteral("Ctrl+P")), 1048);
    m_bars->addKeyBinding(QKeySequence(QStringLiteral("Ctrl+F")), 1008);
    m_bars->addKeyBinding(QKeySequence(QStringLiteral("Ctrl+A")), 1058);
    m_bars->addKeyBinding(QKeySequence(QStringLiteral("Ctrl+C")), 1047);
    m_viewer->applyThemePageColour(md().themeNumber);
    md().pageUnit = 2;
    // The document has the keyboard when the client area shows itself.
    connect(m_showTimer, &QTimer::timeout, m_viewer->textControl(), qOverload<>(&QWidget::setFocus));
    return true;
}

void TextViewerWindow::reload(const QByteArray& rtf)
{
    if (!m_viewer)
        return;
    m_viewer->showDocument(rtf);
    if (cmdbars::StatusBar* sb = m_viewer->statusBar())
        sb->setPaneText(1502, windowTitle());
}

void TextViewerWindow::executeCommand(int id)
{
    if (!m_viewer)
        return;
    if (m_viewer->execute(id))
        return;
    if (id == 1602)
        close();
}

} // namespace docview
