/*
 * Shows pages of the attachments' compiled help file in an embedded web view, with a document bar,
 * a find bar that starts hidden, a status bar and a right-click menu of its own. load() builds the
 * bars and the view and must run before anything else, since the view and the bars it creates are
 * used by every other method. Bar buttons, key bindings and menu entries all go to executeCommand,
 * and control states come from updateControl, which reads flags kept by the view's signals. Each
 * navigation refreshes the back and forward flags and clears the find state. A search runs a
 * script in an isolated world to collect the page text, lets m_find choose the hit, then runs a
 * second script to select and scroll to it.
 */
#include "regulations/frmweblink.h"

#include "chm/chmwebview.h"
#include "commandbars/statusbar.h"
#include "commandbars/theme.h"
#include "commandbars/toolbar.h"
#include "common/files.h"
#include "common/messages.h"
#include "common/state.h"
#include "docview/commandtexts.h"
#include "docview/documentbars.h"
#include "docview/documentcolumn.h"
#include "docview/viewerrules.h"
#include "docview/windowbars.h"
#include "output/printerhooks.h"
#include "regulations/attachmentwindows.h"
#include "regulations/commandids.h"
#include "shell/choices.h"
#include "shell/dialoghelpers.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineScript>

namespace regulations {

using commandbars::ButtonStyle;
using commandbars::Item;
using namespace common;
namespace pane = docview::pane;

namespace {

// The page's visible text as the find bar searches it: the text of the body without scripts and
// styles, every run of white space one blank, a blank between blocks. `vfCollect` also keeps, for
// each character, the text node and the offset it came from, so that a hit can be selected.
// These scripts run in a world of their own, which the page's scripts cannot see or change.
const char kCollectScript[] = R"JS(
function vfCollect() {
  var body = document.body;
  var out = {text: '', nodes: [], node: [], offset: []};
  if (!body) return out;
  var skip = {SCRIPT: 1, STYLE: 1, NOSCRIPT: 1, TEMPLATE: 1, HEAD: 1, TITLE: 1};
  var inline = {'inline': 1, 'contents': 1};
  function blockOf(n) {
    for (var e = n.parentElement; e && e !== body; e = e.parentElement)
      if (!inline[getComputedStyle(e).display]) return e;
    return body;
  }
  var walker = document.createTreeWalker(body, NodeFilter.SHOW_TEXT, null);
  var lastSpace = true, lastBlock = null, n;
  while ((n = walker.nextNode())) {
    var hidden = false;
    for (var e = n.parentElement; e && e !== body; e = e.parentElement)
      if (skip[e.tagName]) { hidden = true; break; }
    if (hidden) continue;
    var k = out.nodes.length;
    out.nodes.push(n);
    var block = blockOf(n);
    if (block !== lastBlock && out.text.length && !lastSpace) {
      out.text += ' '; out.node.push(k); out.offset.push(0); lastSpace = true;
    }
    lastBlock = block;
    var v = n.nodeValue;
    for (var i = 0; i < v.length; i++) {
      var c = v.charAt(i);
      if (/\s/.test(c)) {
        if (lastSpace) continue;
        c = ' '; lastSpace = true;
      } else {
        lastSpace = false;
      }
      out.text += c; out.node.push(k); out.offset.push(i);
    }
  }
  return out;
}
)JS";

// The script's last expression is its result, so runJavaScript hands back the collected text as a
// string; because lastSpace starts true, leading white space is dropped.
QString textScript()
{
    return QString::fromLatin1(kCollectScript) + QStringLiteral("vfCollect().text;");
}

// start and length index the collapsed text, and node/offset map them back to the DOM. For a text
// node "a  b", the collapsed text is "a b", and index 2 maps to offset 3; the range ends at min(3
// + 1, 4) = 4. Out-of-range input returns false and leaves the selection as it was.
QString selectScript(int start, int length)
{
    // The script collects the text again, so the indices match only while the page is unchanged
    // since the text was searched; scrolling by the range's top puts the hit at the top of the
    // view.
    return QString::fromLatin1(kCollectScript) + QStringLiteral(R"JS((function (start, length) {
  var t = vfCollect();
  var last = start + length - 1;
  if (start < 0 || length < 1 || last >= t.text.length) return false;
  var range = document.createRange();
  range.setStart(t.nodes[t.node[start]], t.offset[start]);
  range.setEnd(t.nodes[t.node[last]], Math.min(t.offset[last] + 1, t.nodes[t.node[last]].nodeValue.length));
  var sel = window.getSelection();
  sel.removeAllRanges();
  sel.addRange(range);
  var r = range.getBoundingClientRect();
  window.scrollBy(0, r.top);
  return true;
})(%1, %2);)JS")
                                                     .arg(start)
                                                     .arg(length);
}

// The document bar's own commands; the right-click menu shows the same captions.
Item previousPageItem()
{
    return Item::button(cmd::weblink::PagePrevious, QStringLiteral("Sebelumnya"),
                        QStringLiteral("Kembali ke halaman sebelumnya"));
}

Item nextPageItem()
{
    return Item::button(cmd::weblink::PageNext, QStringLiteral("Berikutnya"),
                        QStringLiteral("Maju ke halaman berikutnya"));
}

Item refreshItem()
{
    return Item::button(cmd::weblink::Refresh, QStringLiteral("Refresh"),
                        QStringLiteral("Memuat kembali halaman"));
}

Item saveDocumentItem()
{
    return Item::button(
        cmd::weblink::SaveDocument, QStringLiteral("Simpan Dokumen"),
        QStringLiteral("Simpan Dokumen, digunakan untuk menyimpan dokumen ke dalam format html "
                       "di lokasi yang diinginkan."));
}

} // namespace

// `PicText`: the area around the page column, in the theme's page colour.
class FrmWebLink::PageArea : public QWidget
{
public:
    // The window pointer lets a resize move the browser, which is placed by hand and not by the
    // layout.
    PageArea(FrmWebLink* window, QWidget* parent) : QWidget(parent), m_window(window)
    {
        setObjectName(QStringLiteral("PicText"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const auto& themes = commandbars::ThemeManager::instance();
        // Falls back to a fixed blue when the current theme has no page colour.
        p.fillRect(rect(), themes.pageColor(themes.current()).value_or(QColor(186, 206, 230)));
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        // Each resize recomputes the page column, so the view follows the window's size and the
        // centred or full choice.
        m_window->layoutBrowser();
    }

private:
    FrmWebLink* m_window;
};

QList<Item> FrmWebLink::documentBarItems()
{
    // The first four entries are this window's own commands; the rest reuse the shared viewer
    // commands, and the order here is the order on the bar.
    return {
        previousPageItem(),
        nextPageItem(),
        refreshItem().separated(),
        docview::DocumentBarItem(cmd::ViewerPageSetup).separated(),
        docview::DocumentBarItem(cmd::Print).separated(),
        docview::DocumentBarItem(cmd::FindBar).separated(),
        saveDocumentItem().withStyle(ButtonStyle::IconAndCaption).separated(),
        docview::DocumentBarItem(cmd::Copy).separated(),
        docview::DocumentBarItem(cmd::CloseViewer).separated(),
    };
}

QList<Item> FrmWebLink::findBarItems()
{
    // Whole Word and Match Case are toggled in executeCommand and are only read when the next
    // search starts.
    return {
        docview::DocumentBarItem(cmd::FindLabel),
        docview::DocumentBarItem(cmd::FindBox),
        docview::DocumentBarItem(cmd::FindNext),
        docview::DocumentBarItem(cmd::FindPrevious).separated(),
        docview::DocumentBarItem(cmd::WholeWord).separated(),
        docview::DocumentBarItem(cmd::MatchCase).separated(),
    };
}

QList<Item> FrmWebLink::contextMenuItems()
{
    // A bar's own command as a menu entry: the same caption, without help text.
    const auto entry = [](const Item& barItem) { return Item::button(barItem.id, barItem.caption); };
    // Builds the shared viewer menu entry for one command and takes the single item that comes
    // back.
    const auto shared = [](int id) { return docview::Items({docview::MenuCommand(id)}).constFirst(); };
    return {entry(previousPageItem()),
            entry(nextPageItem()),
            entry(refreshItem()),
            shared(cmd::FindBar).separated(),
            entry(saveDocumentItem()).separated(),
            shared(cmd::Copy).separated(),
            shared(cmd::SelectAll)};
}

FrmWebLink::FrmWebLink(QWidget* owner) : docview::DocumentFrame(owner)
{
    setObjectName(QStringLiteral("frmWebLink"));
    // The window deletes itself once closed, so the destructor follows closeEvent.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Lampiran"));
}

FrmWebLink::~FrmWebLink()
{
    // closed() is guarded by m_open, so this call does nothing when closeEvent has already run.
    closed();
    // The page still reports (a last selection change) while it goes; this window's bars go first.
    if (m_view) {
        disconnect(m_view, nullptr, this, nullptr);
        delete m_view;
    }
}

FrmWebLink* FrmWebLink::current()
{
    // qobject_cast yields null when no widget comes back or when it is not an FrmWebLink.
    return qobject_cast<FrmWebLink*>(OpenAttachmentViewer(AttachmentViewerKind::Page));
}

bool FrmWebLink::load()
{
    // Paired with closed(), which clears the flag and reports the viewer closed only once.
    m_open = true;
    NoteAttachmentViewer(AttachmentViewerKind::Page, this, true);
    m_findBarVisible = false;
    m_fullWidth = false;
    // The find bar goes under the document bar; the page area's stretch of 1 gives it all the
    // remaining height.
    QVBoxLayout* layout = buildClient(documentBarItems());
    m_findBar = bars().addToolbar(QStringLiteral("Find"), findBarItems(), client());
    m_findBar->setObjectName(QStringLiteral("Find"));
    m_findBar->hide();
    layout->addWidget(m_findBar);
    m_pageArea = new PageArea(this, client());
    layout->addWidget(m_pageArea, 1);
    // The view is a child of the page area and is outside any layout; layoutBrowser sets its
    // geometry.
    m_view = new chm::ChmWebView(m_pageArea);
    m_view->setObjectName(QStringLiteral("WebBrowser"));

    // Routes every command id from bars, key bindings and the popup menu into one switch.
    bars().setExecuteHandler([this](int id) { executeCommand(id); });
    bars().setUpdateHandler([this](commandbars::Control& c) { updateControl(c); });

    commandbars::StatusBar* sb = bars().statusBar();
    commandbars::StatusPane* caption = sb->addPane(pane::Caption, QString());
    caption->setCaption(QStringLiteral("Dokumen"));
    caption->setStretch(true);
    caption->setMargins(8, 8);
    commandbars::StatusPane* view =
        sb->addSwitchPane(pane::ViewSwitch,
                          {{pane::CentredView, QStringLiteral("Tampilkan Dokumen di Tengah"), {}},
                           {pane::FullView, QStringLiteral("Tampilkan Dokumen Penuh"), {}}},
                          pane::CentredView);
    view->setCaption(QStringLiteral("Panel Posisi Dokumen"));
    view->setToolTip(QStringLiteral("Panel Posisi Dokumen"));
    // A label where the text viewers show the zoom.
    commandbars::StatusPane* label = sb->addPane(pane::ZoomText, QStringLiteral("Panel Posisi Dokumen"));
    label->setMargins(8, 8);
    sb->setDividerAfter(0);
    // Only clicks on the view switch pane change the layout.
    connect(sb, &commandbars::StatusBar::switchClicked, this, [this](int paneId, int itemId) {
        if (paneId == pane::ViewSwitch)
            switchPaneClick(itemId);
    });

    bars().addKeyBinding(QKeySequence(QStringLiteral("Ctrl+P")), cmd::Print);
    bars().addKeyBinding(QKeySequence(QStringLiteral("Ctrl+F")), cmd::FindBar);
    bars().addKeyBinding(QKeySequence(QStringLiteral("Ctrl+S")), cmd::weblink::SaveDocument);
    bars().addKeyBinding(QKeySequence(QStringLiteral("Ctrl+A")), cmd::SelectAll);
    bars().addKeyBinding(QKeySequence(QStringLiteral("Ctrl+C")), cmd::Copy);

    // Every navigation (by the opener, back, forward, refresh or a link) changes the history's
    // state and starts the page find over on the page then shown. Queued: the first signals come
    // while the page is still being set up, when asking for its history would set it up twice.
    connect(m_view, &QWebEngineView::loadStarted, this, &FrmWebLink::trackNavigationState,
            Qt::QueuedConnection);
    connect(m_view, &QWebEngineView::urlChanged, this, &FrmWebLink::trackNavigationState,
            Qt::QueuedConnection);
    connect(m_view, &QWebEngineView::loadFinished, this, &FrmWebLink::trackNavigationState,
            Qt::QueuedConnection);
    connect(m_view, &QWebEngineView::selectionChanged, this, [this] {
        // The flag is cached so that updateControl can enable Copy without asking the page.
        m_hasSelection = m_view->page() && m_view->page()->hasSelection();
        bars().updateStates();
    });
    connect(m_view, &QWidget::customContextMenuRequested, this, &FrmWebLink::showContextMenu);
    // Repaints the surround in the new theme's page colour.
    connect(&commandbars::ThemeManager::instance(), &commandbars::ThemeManager::themeChanged, m_pageArea,
            qOverload<>(&QWidget::update));
    // Places the view once now; later sizes are handled by PageArea's resize events.
    layoutBrowser();
    return true;
}

void FrmWebLink::closed()
{
    if (!m_open)
        return;
    m_open = false;
    // Dropping the find state means a reopened window starts searching from the beginning.
    m_find.reset();
    NoteAttachmentViewer(AttachmentViewerKind::Page, this, false);
}

void FrmWebLink::closeEvent(QCloseEvent* event)
{
    closed();
    event->accept();
    // Hands activation back to the owning regulations window when that window is still visible.
    if (QWidget* regulations = OwningRegulationWindow(parentWidget()))
        if (regulations->isVisible())
            regulations->activateWindow();
}

bool FrmWebLink::navigate(const QString& helpFile, const QString& page)
{
    // Only the attachments' own help file is shown here, whatever a caller hands over.
    if (!m_view ||
        QFileInfo(helpFile).fileName().compare(QLatin1String("AttDAT.chm"), Qt::CaseInsensitive) != 0)
        return false;
    // The file is reopened only when the path differs from the one already open; the result of
    // showing the page is returned.
    if (m_view->filePath() != helpFile && !m_view->openFile(helpFile))
        return false;
    return m_view->showPage(page);
}

void FrmWebLink::reloadSB()
{
    // Shows the window title in the caption pane.
    bars().statusBar()->setPaneText(pane::Caption, windowTitle());
}

QPrinter* FrmWebLink::printer()
{
    // Created on first use and shared by page setup and print preview, so settings chosen in one
    // carry over to the other.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return m_printer.get();
}

// ---------------------------------------------------------------------------------------------

void FrmWebLink::executeCommand(int id)
{
    // Commands that arrive before load() created the view are ignored.
    if (!m_view)
        return;
    switch (id) {
    case cmd::FindBar:
        m_findBarVisible = !m_findBarVisible;
        m_findBar->setVisible(m_findBarVisible);
        break;
    case cmd::weblink::SaveDocument:
        saveDocument();
        break;
    case cmd::ViewerPageSetup:
        pageSetup();
        break;
    case cmd::Copy:
        m_view->setFocus();
        // Copy also needs keyboard focus on the browser, for the same reason as Select All below.
        m_view->triggerPageAction(QWebEnginePage::Copy);
        break;
    case cmd::Print:
        printPreview();
        break;
    case cmd::SelectAll:
        // The page's frame acts on the selection only while the browser has the keyboard.
        m_view->setFocus();
        m_view->triggerPageAction(QWebEnginePage::SelectAll);
        break;
    case cmd::CloseViewer:
        close();
        // Returns without refreshing states, since the window is closing.
        return;
    case cmd::weblink::Refresh:
        m_view->reload();
        break;
    case cmd::FindPrevious:
        m_searchForward = false;
        findInPage(false);
        break;
    case cmd::FindNext:
        m_searchForward = true;
        findInPage(true);
        break;
    case cmd::weblink::PagePrevious:
        m_view->back();
        break;
    case cmd::weblink::PageNext:
        m_view->forward();
        break;
    case cmd::WholeWord:
    case cmd::MatchCase:
        // The toggle only flips the check mark; the new value takes effect on the next search.
        if (commandbars::Control* c = bars().findControl(id))
            c->setChecked(!c->isChecked());
        break;
    default:
        // Unknown ids return without refreshing the bars.
        return;
    }
    // Asks every control for its state again, through updateControl.
    bars().updateStates();
}

void FrmWebLink::updateControl(commandbars::Control& c)
{
    // Controls not listed keep whatever state they already have.
    switch (c.id()) {
    case cmd::FindBar:
        c.setChecked(m_findBarVisible);
        break;
    case cmd::Copy:
        c.setEnabled(m_hasSelection);
        break;
    case cmd::weblink::PagePrevious:
        c.setEnabled(m_canGoBack);
        break;
    case cmd::weblink::PageNext:
        c.setEnabled(m_canGoForward);
        break;
    default:
        break;
    }
}

void FrmWebLink::trackNavigationState()
{
    if (!m_view)
        return;
    // This runs up to three times per navigation (start, URL change, finish); each run rereads the
    // history and clears the find state.
    m_canGoBack = m_view->history()->canGoBack();
    m_canGoForward = m_view->history()->canGoForward();
    m_find.reset();
    bars().updateStates();
}

void FrmWebLink::switchPaneClick(int itemId)
{
    // The pane shows the clicked item even for an unknown id, but only the two view ids change the
    // width.
    if (commandbars::StatusPane* view = bars().statusBar()->pane(pane::ViewSwitch))
        view->setSelected(itemId);
    if (itemId != pane::CentredView && itemId != pane::FullView)
        return;
    m_fullWidth = itemId == pane::FullView;
    layoutBrowser();
}

void FrmWebLink::layoutBrowser()
{
    if (!m_view || !m_pageArea)
        return;
    // An empty column, for example in a page area of zero size, collapses the view to a zero
    // rectangle.
    const QRect column = docview::DocumentColumn(m_pageArea->size(), m_fullWidth);
    m_view->setGeometry(column.isEmpty() ? QRect(0, 0, 0, 0) : column);
}

void FrmWebLink::showContextMenu(const QPoint& position)
{
    // The page's own menu never shows: this window's menu takes its place.
    raise();
    activateWindow();
    // States are refreshed first so that Copy and the page entries are enabled to match the
    // current selection and history.
    bars().updateStates();
    // The request gives a point in the view's own coordinates; the popup needs screen coordinates.
    const QPoint global = m_view->mapToGlobal(position);
    shell::ChoosePopupItem({&bars(), this, contextMenuItems(), global});
}

QString FrmWebLink::findText() const
{
    return docview::FindBoxText(bars());
}

void FrmWebLink::setFindText(const QString& text)
{
    docview::SetFindBoxText(bars(), text);
}

void FrmWebLink::focusFindBox()
{
    docview::FocusFindBox(bars());
}

void FrmWebLink::findInPage(bool forward)
{
    const QString text = findText();
    // Blank or whitespace-only search text does nothing and shows no message.
    if (text.trimmed().isEmpty() || !m_view)
        return;
    commandbars::Control* whole = bars().findControl(cmd::WholeWord);
    commandbars::Control* exact = bars().findControl(cmd::MatchCase);
    const bool wholeWord = whole && whole->isChecked();
    const bool matchCase = exact && exact->isChecked();
    // The callbacks run later, so the guarded pointer lets them stop if the window was deleted
    // meanwhile.
    QPointer<FrmWebLink> self(this);
    m_view->page()->runJavaScript(
        textScript(), QWebEngineScript::ApplicationWorld,
        [self, text, forward, wholeWord, matchCase](const QVariant& pageText) {
            if (!self)
                return;
            // find returns the index of the hit in the collected text, or a negative value when
            // there is none.
            const int hit = self->m_find.find(pageText.toString(), text, forward, wholeWord, matchCase);
            if (hit < 0) {
                // On a miss the user is told, focus goes back to the find box, and -1 is reported
                // to listeners.
                ShowMessage(QStringLiteral("Kata yang Anda cari tidak ditemukan."), QStringLiteral("Info"),
                            MessageIcon::Information, MessageButtons::Ok, self);
                self->focusFindBox();
                emit self->findFinished(-1);
                return;
            }
            // The selection covers as many collapsed characters as the search text has; searching
            // "ab" with a hit at 5 selects characters 5 and 6.
            self->m_view->page()->runJavaScript(selectScript(hit, int(text.size())),
                                                QWebEngineScript::ApplicationWorld,
                                                [self, hit](const QVariant&) {
                                                    if (!self)
                                                        return;
                                                    // Focus moves to the view so the selected hit shows
                                                    // as active and can be copied.
                                                    self->m_view->setFocus();
                                                    emit self->findFinished(hit);
                                                });
        });
}

void FrmWebLink::saveDocument()
{
    const QString page = m_view->currentPage();
    // Without a current page there is nothing to save, and no dialog opens.
    if (page.isEmpty())
        return;
    shell::FileChoice request;
    request.parent = this;
    request.save = true;
    request.title = QStringLiteral("Simpan Dokumen");
    request.filters = {QStringLiteral("Hypertext Markup Language (*.htm *.html)")};
    request.suffixes = {QStringLiteral("htm")};
    request.defaultSuffix = QStringLiteral("htm");
    request.folder = MyDocumentsPath();
    // The dialog suggests the current page's file name in the user's documents folder.
    request.name = QFileInfo(page).fileName();
    QString path = shell::ChooseFile(request);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".htm");
    QString error;
    if (!m_view->saveAsHtml(path, &error))
        ShowFailure(QStringLiteral("Dokumen tidak dapat disimpan ke \"%1\".").arg(path),
                    DefaultMessageTitle(), MessageIcon::None, this);
}

void FrmWebLink::pageSetup()
{
    // Edits the shared printer, so the next preview uses these settings.
    output::RunPageSetupDialog(*printer(), this);
}

void FrmWebLink::printPreview()
{
    // Without a current page there is nothing to preview.
    if (m_view->currentPage().isEmpty())
        return;
    QPrintPreviewDialog dialog(printer(), this);
    dialog.setWindowTitle(QStringLiteral("Cetak Dokumen"));
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* target) { m_view->printTo(target); });
    shell::ThemeChildFrame(&dialog);
    // The dialog lives on the stack and is destroyed when the modal run returns.
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    shell::RunModal(dialog);
}

} // namespace regulations
