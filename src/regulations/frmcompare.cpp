/*
 * Shows two regulation texts next to each other in a modal dialog: the caller's text in the first
 * pane and a document picked through FrmOpenSanding in the second. The constructor makes only the
 * main command bars. load builds the toolbar, the message bar and a splitter of two panes, each
 * with a caption, a RegulationTextView and a find bar on its own CommandBars, so every command
 * reaches executeCommand with the pane it came from. Shared state in md() ties the steps together:
 * compareBaseTitle gives the first title and is cleared by unload. While linkedRegulationId is
 * nonzero, SplitOff is enabled; a split-off close leaves the ID for ShowComparison to open in the
 * owner.
 */
#include "regulations/frmcompare.h"

#include "commandbars/iconstore.h"
#include "commandbars/messagebar.h"
#include "commandbars/theme.h"
#include "commandbars/toolbar.h"
#include "common/files.h"
#include "common/messages.h"
#include "common/state.h"
#include "docview/documentbars.h"
#include "docview/documentframe.h"
#include "markup/imagestore.h"
#include "markup/markuplabel.h"
#include "regulations/commandids.h"
#include "regulations/frmopensanding.h"
#include "regulations/frmperaturan.h"
#include "regulations/regulationactions.h"
#include "regulations/regulationtextview.h"
#include "regulations/statusnotice.h"
#include "regulations/textsearch.h"
#include "shell/choices.h"
#include "shell/dialoghelpers.h"
#include "shell/host.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSplitter>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace regulations {

using commandbars::ButtonStyle;
using commandbars::Item;
using namespace common;

namespace {

// Key under which load registers the bell image in the shared ImageStore; MessageBarMarkup names
// the same number as its Image Source, so the two must change together.
constexpr int kBellImage = 32988;
// eventFilter divides this by 15 to get the widest line in pixels: 11500 / 15 = 766.
constexpr int kLineWidthTwips = 11500;

// Toolbar buttons here show caption and icon; menu entries rebuilt from the same items by entry
// drop this style.
Item withCaption(Item i)
{
    return i.withStyle(ButtonStyle::IconAndCaption);
}

// The toolbar's "Buka Dokumen Persandingan" and "Pisahkan Dokumen"; the right-click menu shows the
// same captions.
Item openDocumentItem()
{
    // The toolbar button, the context-menu entry and the notice's link all end in openChooser.
    return Item::button(
        cmd::OpenDocument, QStringLiteral("Buka Dokumen Persandingan"),
        QStringLiteral("Buka Dokumen Persandingan, digunakan untuk membuka dokumen untuk disandingkan "
                       "yang dapat diambil dari Daftar Status Peraturan, Daftar Riwayat Peraturan, "
                       "Daftar Peraturan Terkait atau dari Katalog Peraturan."));
}

// executeCommand ignores this command while linkedRegulationId is 0, and updateControl disables it
// then.
Item splitOffItem()
{
    return Item::button(
        cmd::compare::SplitOff, QStringLiteral("Pisahkan Dokumen"),
        QStringLiteral("Pisahkan Dokumen, digunakan untuk memisahkan dokumen dalam window yang "
                       "terpisah.") +
            QStringLiteral(" Dengan memisahkan dokumen Anda dapat menjalankan fungsi Pencetakan, "
                           "membuka Lampiran, melihat Status dan Riwayat Peraturan serta "
                           "fungsi-fungsi lainnya."));
}

const commandbars::IconStore* iconStore()
{
    return &shell::BarIcons();
}

// The arrangement's icon, drawn framed in its checked state: menus show a checked item with an
// icon by its icon alone, so the frame is the tick.
QIcon arrangementIcon(int id)
{
    // Without a base icon the item gets a null icon and shows none.
    const QIcon base = iconStore() ? iconStore()->icon(id) : QIcon();
    if (base.isNull())
        return {};
    QIcon icon;
    const commandbars::ThemePalette& theme = commandbars::ThemeManager::instance().palette();
    // For each size, the Off state is the plain icon and the On state the framed one. The frame
    // pixmap is 4 pixels larger with the icon drawn 2 pixels in, then scaled back, so a 16-pixel
    // icon is drawn on 20 pixels and shrunk to 16.
    for (int size : {16, 24, 32}) {
        const QPixmap plain = base.pixmap(size, size);
        icon.addPixmap(plain, QIcon::Normal, QIcon::Off);
        QPixmap framed(size + 4, size + 4);
        framed.fill(Qt::transparent);
        QPainter p(&framed);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel offset puts the 1-pixel pen on pixel centres, so the antialiased border
        // stays sharp.
        const QRectF box(0.5, 0.5, size + 3, size + 3);
        p.setPen(theme.checkedBorder);
        p.setBrush(theme.checked.brush(box));
        p.drawRoundedRect(box, 2, 2);
        p.drawPixmap(2, 2, plain);
        p.end();
        icon.addPixmap(framed.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation),
                       QIcon::Normal, QIcon::On);
    }
    return icon;
}

// A pane's caption bar, in the colours of the theme's toolbars.
class PaneCaption : public QLabel
{
public:
    // Captions repaint whenever the theme changes, because paintEvent reads the colours each time.
    explicit PaneCaption(QWidget* parent) : QLabel(parent)
    {
        setContentsMargins(8, 4, 8, 4);
        QFont f = font();
        f.setBold(true);
        setFont(f);
        connect(&commandbars::ThemeManager::instance(), &commandbars::ThemeManager::themeChanged, this,
                qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            // The painter lives in its own block so it ends before QLabel::paintEvent opens
            // another one on the same widget.
            QPainter p(this);
            const commandbars::ThemePalette& theme = commandbars::ThemeManager::instance().palette();
            p.fillRect(rect(), theme.toolbar.brush(rect()));
            p.setPen(theme.toolbarBorder);
            p.drawLine(rect().bottomLeft(), rect().bottomRight());
        }
        QLabel::paintEvent(event);
    }
};

} // namespace

// The two arrangement buttons sit in a dropdown; updateControl checks one of them according to
// m_vertical.
QList<Item> FrmCompare::toolbarItems()
{
    return {
        withCaption(openDocumentItem()),
        withCaption(
            Item::dropDown(cmd::compare::Arrangement, QStringLiteral("Model Persandingan"),
                           {Item::button(cmd::compare::Vertical, QStringLiteral("Vertikal"))
                                .withIcon(arrangementIcon(cmd::compare::Vertical)),
                            Item::button(cmd::compare::Horizontal, QStringLiteral("Horisontal"))
                                .withIcon(arrangementIcon(cmd::compare::Horizontal))},
                           QStringLiteral("Model Persandingan, digunakan untuk memilih model "
                                          "persandingan.") +
                               QStringLiteral(" Tersedia dalam dua model yaitu Vertikal dan Horisontal.")))
            .separated(),
        withCaption(Item::button(cmd::CloseViewer, QStringLiteral("Tutup"),
                                 QStringLiteral("Tutup, kembali ke Halaman Utama Peraturan.")))
            .separated(),
        withCaption(splitOffItem()),
    };
}

// Each pane gets its own copy of these items on its own CommandBars, so search text and the word
// and case options are kept per pane.
QList<Item> FrmCompare::findBarItems()
{
    return {
        docview::DocumentBarItem(cmd::FindLabel),
        docview::DocumentBarItem(cmd::FindBox).withWidth(175),
        docview::DocumentBarItem(cmd::FindNext),
        docview::DocumentBarItem(cmd::WholeWord).separated(),
        docview::DocumentBarItem(cmd::MatchCase).separated(),
    };
}

// Built again on every right-click. The items carry the toolbar's ids, so a choice runs through
// executeCommand with the pane whose bars showed the menu.
QList<Item> FrmCompare::contextMenuItems()
{
    // A bar's own command as a menu entry: the same caption, without help text.
    const auto entry = [](const Item& barItem) { return Item::button(barItem.id, barItem.caption); };
    return {entry(openDocumentItem()),
            Item::button(cmd::compare::Vertical, QStringLiteral("Tampilkan Persandingan Secara Vertikal"))
                .withIcon(arrangementIcon(cmd::compare::Vertical))
                .separated(),
            Item::button(cmd::compare::Horizontal, QStringLiteral("Tampilkan Persandingan Secara Horisontal"))
                .withIcon(arrangementIcon(cmd::compare::Horizontal)),
            entry(splitOffItem()).separated()};
}

// The Image Source must match kBellImage, which load registers before setting this markup.
QString FrmCompare::MessageBarMarkup()
{
    return QStringLiteral("<StackPanel Orientation='Horizontal'>") +
           QStringLiteral("        <Image Source='32988'/>") +
           QStringLiteral("        <TextBlock Padding='3, 0, 0, 0' VerticalAlignment='Center'><Bold>Catatan "
                          ":</Bold></TextBlock>") +
           QStringLiteral("        <TextBlock Padding='10, 0, 0, 0' VerticalAlignment='Center'>") +
           QStringLiteral("Fitur ini hanya berfungsi untuk menyandingkan dokumen. Untuk melakukan fungsi "
                          "Pencetakan, membuka Lampiran dsb silahkan Klik Tombol Pisahkan Dokumen.") +
           QStringLiteral("</TextBlock>") + QStringLiteral("</StackPanel>");
}

// The link's Click name is what hyperlinkClicked reports; load opens the chooser only when it
// equals kHyperClick. The image number is added to the shared store by load when missing.
QString FrmCompare::NoticeMarkup()
{
    return QStringLiteral(
               "<Border Padding='4' BorderThickness='1' BorderBrush='#767676' Background='#e4ecf7'>") +
           QStringLiteral("<StackPanel TextBlock.FontQuality='ClearType' TextBlock.FontFamily='Tahoma' "
                          "VerticalAlignment='Center' HorizontalAlignment='Center'>") +
           QStringLiteral("   <StackPanel Margin='1, 7, 1, 3' Orientation='Horizontal'>") +
           QStringLiteral(
               "       <Image Source='12'/><TextBlock Margin='7, 0, 0, 0' VerticalAlignment='Center' "
               "FontWeight='Bold'>Petunjuk :</TextBlock>") +
           QStringLiteral("   </StackPanel>") +
           QStringLiteral("   <Border Height='1' Background='#9ebbdd' />") +
           QStringLiteral("   <Border Height='1' Background='White' />") +
           QStringLiteral(
               "   <TextBlock Padding='9, 6, 1, 1' TextWrapping='Wrap' >Untuk membuka dokumen "
               "persandingan, silahkan <Hyperlink Click='HyperClick'>Klik di sini</Hyperlink> atau "
               "Klik Tombol <Run Foreground='Red' FontWeight='Bold' TextDecorations='Underline'>Buka "
               "Dokumen Persandingan</Run> pada Toolbar.</TextBlock>") +
           QStringLiteral("</StackPanel>") + QStringLiteral("</Border>");
}

// Only the window and the main bars are made here; load builds the panes, and setFirstDocument and
// loadSecondDocument do nothing until it has.
FrmCompare::FrmCompare(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmCompare"));
    setWindowTitle(QStringLiteral("Persandingan Dokumen"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    m_bars = new commandbars::CommandBars(this);
    m_bars->setObjectName(QStringLiteral("CommandBars"));
    docview::PlaceDocumentWindow(this);
}

FrmCompare::~FrmCompare()
{
    // unload runs its work once, so after done this call returns at once.
    unload();
}

bool FrmCompare::load()
{
    ModDefinition& s = md();
    // 1. The icons; the notice's link reaches this window.
    const commandbars::IconStore* icons = iconStore();
    m_bars->setIconStore(icons);
    // One CommandBars per pane keeps each find bar's controls and checked states apart.
    for (auto*& bars : m_paneBars) {
        bars = new commandbars::CommandBars(this);
        bars->setIconStore(icons);
    }
    m_paneBars[0]->setObjectName(QStringLiteral("BarsDokumen"));
    m_paneBars[1]->setObjectName(QStringLiteral("BarsDokumenCompare"));
    // 2.
    m_vertical = true;
    // Starts at 0, so SplitOff stays disabled until a linked ID is set.
    s.linkedRegulationId = 0;

    // 3. The toolbar, then each pane's find bar.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolbar = m_bars->addToolbar(QStringLiteral("Dokumen"), toolbarItems(), this);
    m_toolbar->setObjectName(QStringLiteral("Dokumen"));
    layout->addWidget(m_toolbar);
    // Main toolbar commands count as the first pane's; only the second find bar and its menu name
    // the second pane.
    m_bars->setExecuteHandler([this](int id) { executeCommand(id, Pane::First); });
    m_bars->setUpdateHandler([this](commandbars::Control& c) { updateControl(c); });

    // 4. The message bar with its bell.
    const QString program = ProgramFolder();
    markup::ImageStore& images = markup::ImageStore::shared();
    images.addFile(kBellImage, JoinPath(program, QStringLiteral("Face/bell.png")));
    // The notice image is added only when the shared store lacks it, while the bell is added on
    // every load.
    if (!images.contains(12))
        images.addFile(12, JoinPath(program, QStringLiteral("Face/light.png")));
    // The message bar comes from m_bars but is moved into this dialog's own layout, below the
    // toolbar.
    m_messageBar = m_bars->messageBar();
    m_messageBar->setParent(this);
    m_messageBar->setMessage(MessageBarMarkup());
    m_messageBar->setCloseButton(QStringLiteral("Close Message Bar"));
    layout->addWidget(m_messageBar);
    m_messageBar->show();

    // 5. and 6. The two panes, side by side.
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("DockingPaneManager"));
    // Panes cannot be dragged shut, so both documents stay visible.
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(5);
    layout->addWidget(m_splitter, 1);
    for (Pane pane : {Pane::First, Pane::Second}) {
        const int i = int(pane);
        auto* host = new QWidget(m_splitter);
        host->setObjectName(pane == Pane::First ? QStringLiteral("PicText") : QStringLiteral("PicCompare"));
        m_pane[i] = host;
        auto* paneLayout = new QVBoxLayout(host);
        paneLayout->setContentsMargins(0, 0, 0, 0);
        paneLayout->setSpacing(0);
        m_caption[i] = new PaneCaption(host);
        // Gives the names pane161 and pane162.
        m_caption[i]->setObjectName(QStringLiteral("pane%1").arg(161 + i));
        paneLayout->addWidget(m_caption[i]);

        auto* view = new RegulationTextView(host);
        view->setObjectName(pane == Pane::First ? QStringLiteral("rtf1") : QStringLiteral("rtfcompare"));
        // Filtering the viewport rather than the view gives the width the text actually gets.
        view->viewport()->installEventFilter(this);
        m_text[i] = view;
        // The second pane holds a stack with the notice on top and the text view behind it, until
        // loadSecondDocument switches over.
        if (pane == Pane::Second) {
            view->setStyleSheet(QStringLiteral("QTextEdit { background-color: rgb(228, 236, 247); }"));
            auto* stack = new QStackedLayout;
            m_secondStack = stack;
            m_notice = new markup::MarkupLabel(host);
            m_notice->setObjectName(QStringLiteral("LabelMarkup"));
            m_notice->setMarkup(NoticeMarkup());
            m_notice->setBackgroundColor(QColor(228, 236, 247));
            connect(m_notice, &markup::MarkupLabel::hyperlinkClicked, this, [this](const QString& handler) {
                if (handler == QLatin1String(kHyperClick))
                    openChooser();
            });
            // The notice stands in the middle of the empty pane.
            auto* noticeHost = new QWidget(host);
            noticeHost->setObjectName(QStringLiteral("NoticeArea"));
            noticeHost->setAutoFillBackground(true);
            QPalette pal = noticeHost->palette();
            pal.setColor(QPalette::Window, QColor(228, 236, 247));
            noticeHost->setPalette(pal);
            auto* center = new QVBoxLayout(noticeHost);
            center->addStretch(1);
            auto* row = new QHBoxLayout;
            row->addStretch(1);
            m_notice->setFixedWidth(360);
            // A fixed 360-pixel width with the height the markup needs at that width keeps the
            // whole notice visible.
            m_notice->setFixedHeight(m_notice->heightForWidth(360));
            row->addWidget(m_notice);
            row->addStretch(1);
            center->addLayout(row);
            // Stretches of 1 above and 2 below put the notice a third of the spare height from the
            // top; 300 spare pixels give 100 above and 200 below.
            center->addStretch(2);
            stack->addWidget(noticeHost);
            stack->addWidget(view);
            stack->setCurrentWidget(noticeHost);
            paneLayout->addLayout(stack, 1);
        } else {
            paneLayout->addWidget(view, 1);
        }

        commandbars::CommandBars* bars = m_paneBars[i];
        commandbars::Toolbar* find = bars->addToolbar(QStringLiteral("DokumenFind"), findBarItems(), host);
        find->setObjectName(QStringLiteral("DokumenFind"));
        find->setBorders(Qt::TopEdge);
        paneLayout->addWidget(find);
        // pane is captured by value, so commands from this find bar act on this pane.
        bars->setExecuteHandler([this, pane](int id) { executeCommand(id, pane); });
        bars->setUpdateHandler([this](commandbars::Control& c) { updateControl(c); });
        connect(bars, &commandbars::CommandBars::notified, this, [this, i](int id, int code) {
            // A new word is searched from the first character of its own pane.
            if (id == cmd::FindBox && code == commandbars::kNotifyTextChanged)
                m_findPosition[i] = -1;
        });
        // States are refreshed before the popup so the checked arrangement and SplitOff's enabled
        // state are current; the menu is run through this pane's bars.
        connect(view, &RegulationTextView::contextRequested, this, [this, bars](const QPoint& global) {
            bars->updateStates();
            shell::ChoosePopupItem({bars, this, contextMenuItems(), global});
        });
        m_splitter->addWidget(host);
    }
    // The first title comes from compareBaseTitle, which ShowComparison sets before load; the
    // second starts from an empty document title.
    setPaneTitle(Pane::First, FirstPaneTitle(s.compareBaseTitle));
    setPaneTitle(Pane::Second, SecondPaneTitle(QString()));
    // Sizes 1 and 1 are scaled by the splitter into two equal halves.
    m_splitter->setSizes({1, 1});
    m_bars->updateStates();
    return true;
}

bool FrmCompare::eventFilter(QObject* watched, QEvent* event)
{
    // Lines run 11500 twips wide, or as wide as a narrower pane allows: two documents side by side
    // are read without scrolling sideways.
    if (event->type() == QEvent::Resize)
        for (RegulationTextView* view : m_text)
            if (view && watched == view->viewport()) {
                // Both document margins plus 2 pixels. With a margin of 4, a 600-pixel viewport
                // gives 600 − 10 = 590, which is kept between 50 and 766.
                const int margins = 2 * int(view->document()->documentMargin()) + 2;
                view->setLineWrapColumnOrWidth(
                    std::clamp(view->viewport()->width() - margins, 50, kLineWidthTwips / 15));
            }
    // The event goes on to QDialog unchanged, so the viewport still handles its own resize.
    return QDialog::eventFilter(watched, event);
}

void FrmCompare::setPaneTitle(Pane pane, const QString& title)
{
    m_caption[int(pane)]->setText(title);
}

QString FrmCompare::paneTitle(Pane pane) const
{
    // Empty before load has made the captions.
    return m_caption[int(pane)] ? m_caption[int(pane)]->text() : QString();
}

void FrmCompare::setFirstDocument(const QString& plainText)
{
    if (m_text[0])
        m_text[0]->setPlainBody(plainText);
}

void FrmCompare::loadSecondDocument(const ChosenDocument& document)
{
    RegulationTextView* view = m_text[int(Pane::Second)];
    if (!view)
        return;
    // An unreadable body shows UnreadableBodyText in place of the document.
    if (document.bodyUnreadable)
        view->setPlainBody(UnreadableBodyText());
    else
        view->setBody(document.body);
    if (m_secondStack)
        m_secondStack->setCurrentWidget(view);
    // A new document restarts the second pane's search from its first character, and the main bars
    // are refreshed.
    m_findPosition[int(Pane::Second)] = -1;
    setPaneTitle(Pane::Second, document.title);
    m_bars->updateStates();
}

void FrmCompare::executeCommand(int id, Pane pane)
{
    // Commands that change view state break out to refresh all three bars; the rest return without
    // a refresh, and unknown ids are ignored.
    switch (id) {
    case cmd::CloseViewer:
        md().linkedRegulationId = 0;
        reject();
        return;
    case cmd::OpenDocument:
        openChooser();
        return;
    case cmd::FindNext:
        findNextInPane(pane);
        return;
    case cmd::compare::SplitOff:
        // Runs only with a linked ID, even if the command arrives while the button is disabled.
        if (md().linkedRegulationId != 0)
            splitOffDocument();
        return;
    case cmd::compare::Horizontal:
        arrangePanesHorizontal();
        break;
    case cmd::compare::Vertical:
        arrangePanesVertical();
        break;
    case cmd::WholeWord:
    case cmd::MatchCase:
        // Toggled on the issuing pane's bars only, so the other pane's search options stay as they
        // were.
        if (commandbars::Control* c = m_paneBars[int(pane)]->findControl(id))
            c->setChecked(!c->isChecked());
        break;
    default:
        return;
    }
    for (commandbars::CommandBars* bars : {m_bars, m_paneBars[0], m_paneBars[1]})
        bars->updateStates();
}

void FrmCompare::updateControl(commandbars::Control& c)
{
    // Shared by all three bars; other ids keep whatever state they already have.
    switch (c.id()) {
    case cmd::compare::SplitOff:
        c.setEnabled(md().linkedRegulationId != 0);
        break;
    case cmd::compare::Vertical:
        c.setChecked(m_vertical);
        break;
    case cmd::compare::Horizontal:
        c.setChecked(!m_vertical);
        break;
    default:
        break;
    }
}

QString FrmCompare::findText(Pane pane) const
{
    const commandbars::CommandBars* bars = m_paneBars[int(pane)];
    return bars ? docview::FindBoxText(*bars) : QString();
}

void FrmCompare::setFindText(Pane pane, const QString& text)
{
    docview::SetFindBoxText(*m_paneBars[int(pane)], text);
}

void FrmCompare::focusFindBox(Pane pane)
{
    docview::FocusFindBox(*m_paneBars[int(pane)]);
}

int FrmCompare::findNextInPane(Pane pane)
{
    const int i = int(pane);
    const QString text = findText(pane);
    // Blank search text, or no view yet, returns -1 without a message.
    if (text.trimmed().isEmpty() || !m_text[i])
        return -1;
    commandbars::Control* whole = m_paneBars[i]->findControl(cmd::WholeWord);
    commandbars::Control* exact = m_paneBars[i]->findControl(cmd::MatchCase);
    // The stored position goes back through NextFindStart, so each call continues after the
    // previous match; the whole-word and case options count only when their controls exist and are
    // checked.
    m_findPosition[i] = FindInText(m_text[i]->plainTextRichEdit(), text, NextFindStart(m_findPosition[i]),
                                   whole && whole->isChecked(), exact && exact->isChecked());
    if (m_findPosition[i] >= 0) {
        // The match is selected over the search text's length, and the view takes focus.
        m_text[i]->selectRange(m_findPosition[i], int(text.size()));
        m_text[i]->setFocus();
        return m_findPosition[i];
    }
    // On a miss the user is told, and focus returns to this pane's find box.
    ShowMessage(QStringLiteral("Kata yang Anda cari tidak ditemukan."), QStringLiteral("Info"),
                MessageIcon::Information, MessageButtons::Ok, this);
    focusFindBox(pane);
    return -1;
}

namespace {
// Two panes of equal size along the splitter's orientation.
void shareEqually(QSplitter* splitter)
{
    // The room left after the handle is halved, with the odd pixel going to the second pane: 1006
    // wide with a 5-pixel handle gives 1001, split 500 and 501. max keeps both sizes at 1 or more
    // before the splitter has been laid out.
    const int length = (splitter->orientation() == Qt::Horizontal ? splitter->width() : splitter->height()) -
                       splitter->handleWidth();
    splitter->setSizes({std::max(1, length / 2), std::max(1, length - length / 2)});
}
} // namespace

void FrmCompare::arrangePanesVertical()
{
    // The vertical model puts the panes side by side, which is a horizontal splitter;
    // arrangePanesHorizontal stacks them instead.
    m_splitter->setOrientation(Qt::Horizontal);
    shareEqually(m_splitter);
    m_vertical = true;
}

void FrmCompare::arrangePanesHorizontal()
{
    m_splitter->setOrientation(Qt::Vertical);
    shareEqually(m_splitter);
    m_vertical = false;
}

void FrmCompare::openChooser()
{
    FrmOpenSanding chooser(this);
    // A chooser that fails to load resets formLoadFailed, and nothing is shown.
    if (!chooser.load()) {
        md().formLoadFailed = false;
        return;
    }
    // The connection lasts only as long as the chooser, which is destroyed when openChooser
    // returns.
    connect(&chooser, &FrmOpenSanding::documentOpened, this, &FrmCompare::loadSecondDocument);
    shell::ThemeChildFrame(&chooser);
    shell::RunModal(chooser);
    // All three bars are refreshed after the modal run, since the choice may have changed the
    // linked ID that SplitOff depends on.
    for (commandbars::CommandBars* bars : {m_bars, m_paneBars[0], m_paneBars[1]})
        bars->updateStates();
}

void FrmCompare::splitOffDocument()
{
    // Set before done, so done keeps linkedRegulationId for ShowComparison.
    m_splitOff = true;
    done(QDialog::Accepted);
}

// Every close passes through here: Tutup, the close box and Escape all reach it through reject.
void FrmCompare::done(int result)
{
    // Closed by the user (Tutup, close box, Escape): the second document is forgotten. Split off:
    // it stays for the linked-document window.
    if (!m_splitOff)
        md().linkedRegulationId = 0;
    // unload clears the shared base title and both bodies before the dialog closes.
    unload();
    QDialog::done(result);
}

void FrmCompare::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    md().compareBaseTitle.clear();
    for (RegulationTextView* view : m_text)
        if (view)
            view->clearBody();
}

void ShowComparison(QWidget* owner, const QString& baseTitle, const QString& plainText)
{
    ModDefinition& s = md();
    // Set before load, which reads it for the first pane's title; unload clears it again.
    s.compareBaseTitle = baseTitle;
    FrmCompare dialog(owner);
    if (!dialog.load()) {
        // On a failed load, formLoadFailed is reset and no dialog is shown.
        s.formLoadFailed = false;
        return;
    }
    shell::ThemeChildFrame(&dialog);
    dialog.setFirstDocument(plainText);
    // Shown maximized and run modally; control comes back here only after the dialog has closed.
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    shell::RunModal(dialog);
    // Only a split-off close goes on, and the linked ID is read after the dialog because done kept
    // it.
    if (!dialog.splitOffRequested())
        return;
    const std::int32_t second = s.linkedRegulationId;
    // The second document opens in the owner only when the owner is a FrmPeraturan and the ID is
    // nonzero; otherwise nothing more happens.
    if (auto* regulations = qobject_cast<FrmPeraturan*>(owner); regulations && second != 0)
        regulations->openLinked(second);
}

} // namespace regulations
