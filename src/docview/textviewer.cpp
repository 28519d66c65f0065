/*
 * Runs the document half of a text-control window. The constructor builds the paged control, the
 * optional Find bar and the signal links, and buildStatusBar adds the panes and ViewPanes.
 * showDocument loads bytes and restarts the finder. The window passes every command id to execute,
 * which maps it with viewerCommand, turns away ids that are not the viewer's, then focuses the
 * text control and runs one operation. Find and mark-all take their text and case from FindInputs
 * when set, else from the command bars, and hand the search itself to TextFinder, which keeps the
 * last hit and the marked word between calls.
 */
#include "docview/textviewer.h"

#include "commandbars/statusbar.h"
#include "commandbars/theme.h"
#include "commandbars/toolbar.h"
#include "common/messages.h"
#include "common/state.h"
#include "docview/commandids.h"
#include "docview/commandtexts.h"
#include "docview/documentbars.h"
#include "docview/viewerrules.h"
#include "docview/viewpanes.h"
#include "docview/windowbars.h"
#include "output/fileexport.h"
#include "output/output.h"
#include "output/previewwindow.h"
#include "output/printerhooks.h"
#include "shell/choices.h"
#include "shell/dialoghelpers.h"
#include "textcontrol/pagesetup.h"
#include "textcontrol/textcontrol.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPrinter>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

namespace docview {

using commandbars::Item;
using namespace common;

namespace {

QString notFoundText()
{
    // The message findInDocument shows after a search with no hit.
    return QStringLiteral("Kata yang Anda cari tidak ditemukan.");
}

// Nothing a reader would find in an exported file: no character but blanks and line ends (a
// picture or a table is something).
bool isBlank(const QTextDocument& document)
{
    // all_of over an empty range is true, so a document with no characters at all counts as blank;
    // paragraph separators count as blanks because QChar::isSpace accepts them.
    const QString raw = document.toRawText();
    return std::all_of(raw.cbegin(), raw.cend(), [](QChar c) { return c.isSpace(); });
}

} // namespace

// The Find bar in fixed order: label, box, next, previous, then match-case and mark-all. The
// constructor passes this list to addToolbar only when options.findBar is set.
QList<Item> TextViewer::findBarItems()
{
    return {
        DocumentBarItem(cmd::FindLabel),
        DocumentBarItem(cmd::FindBox),
        DocumentBarItem(cmd::FindNext),
        DocumentBarItem(cmd::FindPrevious).separated(),
        DocumentBarItem(cmd::MatchCase).separated(),
        DocumentBarItem(cmd::MarkAll).separated(),
    };
}

// The default right-click menu, used by showContextMenu only when options.contextMenu is empty;
// Print, FindBar and ExportDocument carry separators to group the entries.
QList<Item> TextViewer::contextMenuItems()
{
    return Items({MenuCommand(cmd::Copy), MenuCommand(cmd::SelectAll), MenuCommand(cmd::Print).separated(),
                  MenuCommand(cmd::FindBar).separated(), MenuCommand(cmd::ExportDocument).separated(),
                  MenuCommand(cmd::CopyAll)});
}

TextViewer::TextViewer(commandbars::CommandBars* bars, const TextViewerOptions& options, QWidget* parent)
    : QWidget(parent), m_bars(bars), m_options(options)
{
    setObjectName(QStringLiteral("TextViewer"));
    // The control is a child of the viewer; m_finder, a member, is destroyed before QWidget
    // deletes its children, so the finder's reference to the paged document stays valid for as
    // long as the finder lives.
    m_text = new textcontrol::TextControl(this);
    m_text->setObjectName(QStringLiteral("rtf1"));
    // The designed paper: A4 with one-inch margins, in Verdana.
    m_text->pagedDocument()->setDefaultPageSetup(textcontrol::makePageSetup(textcontrol::PaperSize::A4));
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(10);
    m_text->document()->setDefaultFont(font);
    // Built after the page setup; the finder keeps a reference to this paged document, so searches
    // run over the text the reader sees.
    m_finder = std::make_unique<TextFinder>(*m_text->pagedDocument());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Without the Find bar m_findBar stays null and setFindBarVisible only records the flag.
    if (m_options.findBar) {
        m_findBar = m_bars->addToolbar(QStringLiteral("Find"), findBarItems(), this);
        m_findBar->setObjectName(QStringLiteral("Find"));
        // Hidden until the FindBar command toggles it, matching m_findBarVisible's initial false.
        m_findBar->hide();
        layout->addWidget(m_findBar);
    }
    // Stretch 1 gives the control all the height the bar leaves.
    layout->addWidget(m_text, 1);

    connect(m_bars, &commandbars::CommandBars::notified, this, [this](int id, int code) {
        // `ResetFindPosition`: a changed find text is searched from the top.
        if (id == cmd::FindBox && code == commandbars::kNotifyTextChanged)
            m_finder->resetPosition();
    });
    // The caret's page, and the page count as the background pagination lays out more pages
    // (the pane of either counter follows the count to the last page).
    connect(m_text, &textcontrol::TextControl::currentPageChanged, this, &TextViewer::updatePagePane);
    // currentPageChanged is linked unconditionally, so with FirstVisible a caret move also
    // refreshes the pane, which still shows the first visible page.
    connect(m_text, &textcontrol::TextControl::firstVisiblePageChanged, this, [this] {
        if (m_options.pageCounter == PageCounter::FirstVisible)
            updatePagePane();
    });
    // With this off, only showDocument and direct calls to updateSectionPane write the section
    // pane.
    if (m_options.sectionFollowsCaret)
        connect(m_text, &textcontrol::TextControl::currentSectionChanged, this, &TextViewer::updateSectionPane);
    // Ctrl+wheel and Ctrl+plus/minus zoom the control by itself: the slider and the zoom text
    // follow, so the next slider step starts from the zoom the reader sees.
    connect(m_text, &textcontrol::TextControl::zoomChanged, this, [this](int percent) {
        // m_viewPanes is null until buildStatusBar runs, and stays null in windows that build
        // their own panes.
        if (m_viewPanes)
            m_viewPanes->follow(percent);
        // Also reported outward, so a window that owns the view panes can follow the control's own
        // zoom.
        zoomedItself(percent);
    });
    connect(m_text, &textcontrol::TextControl::copyAvailable, this, [this](bool available) {
        // Cached for updateControl, which enables Copy from it; updateStates reruns the update
        // handler so the button follows at once.
        m_canCopy = available;
        m_bars->updateStates();
    });
    connect(m_text, &textcontrol::TextControl::contextMenuRequested, this, &TextViewer::showContextMenu);
    // The theme arrives as a number, but applyThemePageColour takes the string form.
    connect(&commandbars::ThemeManager::instance(), &commandbars::ThemeManager::themeChanged, this,
            [this](int number) { applyThemePageColour(QString::number(number)); });
}

TextViewer::~TextViewer() = default;

// ---------------------------------------------------------------------------------------------
// Status bar

void TextViewer::buildStatusBar(commandbars::StatusBar* sb, bool captionPane)
{
    // m_status is a QPointer, so once the status bar is destroyed setPaneText and updatePagePane
    // do nothing instead of touching a dead widget.
    m_status = sb;
    auto text = [sb](int id, const QString& t, const QString& caption) {
        commandbars::StatusPane* p = sb->addPane(id, t);
        p->setCaption(caption);
        p->setMargins(8, 8);
        return p;
    };
    // Page and section panes start empty; showDocument and the update methods fill them.
    text(pane::Page, QString(), QStringLiteral("Halaman"));
    text(pane::Section, QString(), QStringLiteral("Section"));
    // Only the caption pane stretches, taking the width the other panes leave.
    if (captionPane)
        text(pane::Caption, QString(), QStringLiteral("Dokumen"))->setStretch(true);
    ViewPaneOptions options;
    options.texts = NamedViewPaneTexts();
    m_viewPanes = new ViewPanes(sb, options, this);
    // The divider index grows by one when the caption pane is added, so it stays after the same
    // text panes.
    sb->setDividerAfter(captionPane ? 2 : 1);
    // Zoom starts at 100 on every build; from here on the panes drive setZoom, and the
    // constructor's zoomChanged link keeps them following the control.
    m_text->setZoom(100);
    connect(m_viewPanes, &ViewPanes::zoomChanged, m_text, &textcontrol::TextControl::setZoom);
    // Only the two view items change the view; other switch-pane ids are ignored here.
    connect(m_viewPanes, &ViewPanes::viewSwitched, this, [this](int itemId) {
        if (itemId == pane::CentredView || itemId == pane::FullView)
            setFullWidth(itemId == pane::FullView);
    });
}

void TextViewer::setPaneText(int id, const QString& text)
{
    if (m_status)
        m_status->setPaneText(id, text);
}

int TextViewer::pageShown() const
{
    // Caret mode reads currentPage; FirstVisible reads firstVisiblePage.
    return m_options.pageCounter == PageCounter::Caret ? m_text->currentPage() : m_text->firstVisiblePage();
}

void TextViewer::updatePagePane()
{
    if (!m_status)
        return;
    // In full-width view the pane gets the full-width text with zero page numbers.
    if (m_fullWidth) {
        setPaneText(pane::Page, PagePaneText(true, 0, 0));
        return;
    }
    // The count grows while the document is paginated in the background; the pane follows it.
    bool complete = false;
    const int count = m_text->pagedDocument()->pagesSoFar(&complete);
    // max(count, 1) keeps the total at 1 or more: before any page is laid out, count 0 still shows
    // page/1.
    setPaneText(pane::Page, PagePaneText(false, pageShown(), std::max(count, 1)));
}

void TextViewer::updateSectionPane()
{
    setPaneText(pane::Section, SectionPaneText(m_text->currentSection(), m_text->sectionCount()));
}

int TextViewer::zoomPercent() const
{
    // Before buildStatusBar, or in a window with its own panes, the control's own zoom is the
    // answer.
    return m_viewPanes ? m_viewPanes->zoom() : m_text->zoom();
}

void TextViewer::sliderPaneClick(int command, int position)
{
    // Without ViewPanes the slider step is computed from the control's current zoom and applied
    // directly.
    if (m_viewPanes)
        m_viewPanes->sliderCommand(command, position);
    else
        applyZoom(commandbars::ZoomAfterSliderCommand(m_text->zoom(), command, position));
}

void TextViewer::switchPaneClick(int itemId)
{
    // The same fallback: without ViewPanes only the centred and full items switch the view.
    if (m_viewPanes)
        m_viewPanes->switchClicked(itemId);
    else if (itemId == pane::CentredView || itemId == pane::FullView)
        setFullWidth(itemId == pane::FullView);
}

void TextViewer::applyZoom(int percent)
{
    m_text->setZoom(percent);
}

void TextViewer::setFullWidth(bool full)
{
    // Set before updatePagePane, which reads it to choose the full-width text.
    m_fullWidth = full;
    m_text->setViewMode(full ? textcontrol::TextControl::ViewMode::FullWidth
                             : textcontrol::TextControl::ViewMode::Page);
    updatePagePane();
}

// ---------------------------------------------------------------------------------------------
// Document

void TextViewer::showDocument(const QByteArray& rtf)
{
    // Cleared first, so a failed load does not leave the previous document's text behind.
    m_text->clear();
    const textcontrol::IoResult loaded = m_text->loadData(rtf, textcontrol::Format::Rtf);
    // Bytes that are not RTF at all are still shown, as the text they hold.
    if (!loaded.ok && !rtf.trimmed().isEmpty())
        m_text->setPlainText(QString::fromLatin1(rtf));
    m_text->viewport()->update();
    // A new document: the marks went with the old one, and the search starts at its top.
    m_finder->clearMarks();
    // Both calls are needed: clearMarks leaves the search position alone, so resetPosition puts it
    // back to -1.
    m_finder->resetPosition();
    // Re-added on each load, after the clear.
    addPageFooters();
    // A long document is paginated while the reader reads its first pages: the page count starts
    // with the pages laid out so far and follows the pagination to the exact count.
    if (m_status) {
        // Page 1 of at least 1; for example, 3 pages laid out so far gives 1/3, and updatePagePane
        // later follows the growing count.
        setPaneText(pane::Page,
                    PagePaneText(m_fullWidth, 1, std::max(1, m_text->pagedDocument()->pagesSoFar())));
        // The section pane starts at 1 whatever sectionFollowsCaret says.
        setPaneText(pane::Section, SectionPaneText(1, m_text->sectionCount()));
    }
    // Refreshes the states, for example Copy once the old selection is gone.
    m_bars->updateStates();
}

void TextViewer::addPageFooters()
{
    m_text->setFooter(textcontrol::Footer::documentFooter(md().productTitle, m_options.footerItalic));
}

void TextViewer::applyThemePageColour(const QString& themeNumber)
{
    if (const std::optional<QColor> colour = ThemePageColour(themeNumber))
        m_text->setPageColor(*colour);
}

// ---------------------------------------------------------------------------------------------
// Commands

int TextViewer::viewerCommand(int id) const
{
    // The option ids are checked first, so the defaults 1008 and 1032 map straight to the viewer's
    // own ids.
    if (id == m_options.findBarCommand)
        return cmd::FindBar;
    if (id == m_options.pageSetupCommand)
        return cmd::ViewerPageSetup;
    // Reached only when the options name other ids; for example, with 1636 as the find-bar
    // command, 1008 becomes 0, which execute turns away.
    if (id == cmd::FindBar || id == cmd::ViewerPageSetup)
        return 0; // the window gave these ids other meanings
    // Every other id passes unchanged; execute's first switch decides whether it is the viewer's.
    return id;
}

bool TextViewer::execute(int windowId)
{
    const int id = viewerCommand(windowId);
    // Handled before the focus step below, so Enter leaves the focus to findFromFindBox.
    if (id == cmd::FindBox) {
        // Enter in the find box: the next hit in the direction of the last search.
        findFromFindBox(m_searchForward);
        return true;
    }
    // This switch only accepts or refuses; an unknown id returns false before any focus change or
    // repaint, so the window can run it itself.
    switch (id) {
    case cmd::FindBar:
    case cmd::ExportDocument:
    case cmd::CopyAll:
    case cmd::ViewerPageSetup:
    case cmd::Copy:
    case cmd::Print:
    case cmd::SelectAll:
    case cmd::MarkAll:
    case cmd::FindPrevious:
    case cmd::FindNext:
    case cmd::WholeWord:
    case cmd::MatchCase:
        break;
    default:
        return false;
    }
    m_text->setFocus();
    if (QWidget* w = window())
        w->update();
    switch (id) {
    case cmd::FindBar:
        // Toggles from the recorded flag, not from the toolbar's visibility.
        setFindBarVisible(!m_findBarVisible);
        break;
    case cmd::ExportDocument:
        exportDocument();
        break;
    case cmd::CopyAll:
        copyWholeDocument();
        break;
    case cmd::ViewerPageSetup:
        pageSetup();
        break;
    case cmd::Copy:
        copySelection();
        break;
    case cmd::Print:
        printDocument();
        break;
    case cmd::SelectAll:
        selectAllText();
        break;
    case cmd::MarkAll:
        markAllOccurrences();
        break;
    case cmd::FindPrevious:
        // The direction is stored before searching, so a later Enter in the find box repeats it.
        m_searchForward = false;
        findInDocument(false);
        break;
    case cmd::FindNext:
        m_searchForward = true;
        findInDocument(true);
        break;
    case cmd::WholeWord:
    case cmd::MatchCase:
        // The check controls hold the state; matchCase and wholeWords read it back at the next
        // search. With no such control, the command does nothing but still returns true.
        if (commandbars::Control* c = m_bars->findControl(id))
            c->setChecked(!c->isChecked());
        break;
    default:
        break;
    }
    return true;
}

void TextViewer::updateControl(commandbars::Control& c)
{
    // Mapped as execute maps ids, so a window's own find-bar id gets the tick.
    switch (viewerCommand(c.id())) {
    case cmd::FindBar:
        c.setChecked(m_findBarVisible);
        break;
    case cmd::Copy:
        c.setEnabled(m_canCopy);
        break;
    default:
        break;
    }
}

void TextViewer::showContextMenu(const QPoint& globalPosition)
{
    // States are refreshed first, so Copy shows the right enabled state in the menu.
    m_bars->updateStates();
    shell::PopupChoice menu;
    menu.bars = m_bars;
    menu.owner = window();
    menu.items = m_options.contextMenu.isEmpty() ? contextMenuItems() : m_options.contextMenu;
    menu.position = globalPosition;
    shell::ChoosePopupItem(menu);
}

QString TextViewer::findText() const
{
    // Each FindInputs function is checked on its own, so a window may replace only some of them.
    if (m_findInputs.text)
        return m_findInputs.text();
    return FindBoxText(*m_bars);
}

void TextViewer::setFindText(const QString& text)
{
    SetFindBoxText(*m_bars, text);
}

bool TextViewer::matchCase() const
{
    if (m_findInputs.matchCase)
        return m_findInputs.matchCase();
    commandbars::Control* c = m_bars->findControl(cmd::MatchCase);
    return c && c->isChecked();
}

bool TextViewer::wholeWords() const
{
    // No FindInputs entry exists for whole words; it always comes from a check control in the
    // bars, and is false when there is none.
    commandbars::Control* c = m_bars->findControl(cmd::WholeWord);
    return c && c->isChecked();
}

void TextViewer::setFindBarVisible(bool visible)
{
    m_findBarVisible = visible;
    if (m_findBar)
        m_findBar->setVisible(visible);
    // Hiding leaves the focus with the document, where execute put it.
    if (visible && m_options.focusFindOnShow)
        focusFindBox();
    m_bars->updateStates();
}

void TextViewer::resetFindPosition()
{
    m_finder->resetPosition();
}

void TextViewer::focusFindBox()
{
    if (m_findInputs.focusFindBox) {
        m_findInputs.focusFindBox();
        return;
    }
    // Select-all lets the reader type over the last search text; nothing is selected if the
    // focused widget is not a QLineEdit.
    if (auto* line = qobject_cast<QLineEdit*>(FocusFindBox(*m_bars)))
        line->selectAll();
}

int TextViewer::findInDocument(bool forward)
{
    const QString text = findText();
    // All three inputs are read at each search, so a case or whole-word toggle takes effect on the
    // next call.
    const TextFinder::Result r = m_finder->find(text, forward, matchCase(), wholeWords());
    // A blank text returns -1 with no message and no focus change.
    if (r.outcome == TextFinder::Outcome::EmptyText)
        return -1;
    m_text->setFocus();
    if (r.outcome == TextFinder::Outcome::Found) {
        // The hit is selected and scrolled into view, and its start is returned.
        m_text->select(r.hit.start, r.hit.length);
        m_text->ensurePositionVisible(r.hit.start);
        return r.hit.start;
    }
    // TextFinder has already reset its position after the miss, so the next search starts at the
    // top or the end again.
    ShowMessage(notFoundText(), QStringLiteral("Info"), MessageIcon::Information, MessageButtons::Ok,
                window());
    focusFindBox();
    emit notFound();
    return -1;
}

int TextViewer::findFromFindBox(bool forward)
{
    const int hit = findInDocument(forward);
    // After a miss the find box has the caret already (with its text selected to type anew).
    if (hit >= 0) {
        if (m_findInputs.focusFindBox)
            m_findInputs.focusFindBox();
        else
            FocusFindBox(*m_bars);
    }
    return hit;
}

int TextViewer::markAllOccurrences()
{
    const QString text = findText();
    // markAll searches forward over the whole document and resets the search position, so a
    // following Find Next starts at the first character.
    const TextFinder::Result r = m_finder->markAll(text, matchCase(), wholeWords());
    if (r.outcome == TextFinder::Outcome::EmptyText) {
        ShowMessage(QStringLiteral("Isi terlebih dahulu kata yang ingin ditandai"), QStringLiteral("Info"),
                    MessageIcon::Information, MessageButtons::Ok, window());
        return 0;
    }
    m_text->setFocus();
    if (r.outcome == TextFinder::Outcome::NotFound) {
        ShowMessage(QStringLiteral("Kata yang ingin ditandai tidak ditemukan"), QStringLiteral("Info"),
                    MessageIcon::Information, MessageButtons::Ok, window());
        focusFindBox();
        return 0;
    }
    // The caret stands on the first hit, in view.
    m_text->setCursorPosition(r.hit.start);
    m_text->ensurePositionVisible(r.hit.start);
    return r.count;
}

void TextViewer::clearMarks()
{
    // Marks and the marked word go; the search position stays.
    m_finder->clearMarks();
}

void TextViewer::selectAllText()
{
    m_text->setFocus();
    m_text->selectAll();
}

void TextViewer::copyWholeDocument()
{
    m_text->copyAll();
}

void TextViewer::copySelection()
{
    m_text->copy();
}

void TextViewer::printDocument()
{
    // Preview mode hands printing to the preview, so neither the printer check nor the dialog runs
    // here.
    if (m_options.printPath == PrintPath::Preview) {
        output::ShowPreview(m_text);
        return;
    }
    // Without a printer the printer dialog has nothing to offer; say so rather than do nothing.
    if (!output::PrinterInstalled()) {
        ShowMessage(QString::fromLatin1(output::kNoPrinterPrint),
                    QString::fromLatin1(output::kTitleAttention), MessageIcon::Warning, MessageButtons::Ok,
                    window());
        return;
    }
    // A false result from RunPrintDialog stops before printing; it gets the page count for its
    // page range.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_options.printJobName);
    printer.setCopyCount(1);
    if (!output::RunPrintDialog(printer, m_text->pageCount(), window()))
        return;
    QString error;
    bool ok = false;
    {
        // The busy pointer lives only in this block, so it is gone before any failure message
        // appears.
        const shell::BusyPointer busy;
        ok = m_text->print(&printer, &error);
    }
    if (!ok)
        ShowFailure(error, DefaultMessageTitle(), MessageIcon::None, window());
}

void TextViewer::pageSetup()
{
    output::ShowPageSetup(m_text);
    // New paper or margins can change the page count, so the pane is refreshed.
    updatePagePane();
}

void TextViewer::exportDocument()
{
    // An empty document (no treaty in the list, an empty body) would give an empty file.
    if (isBlank(*m_text->document())) {
        output::SayNoDocumentToExport(window());
        return;
    }
    // An empty name ends the export without writing a file.
    QString name = output::AskExportFileName(window());
    if (!name.isEmpty())
        output::ExportDocument(window(), m_text, name);
}

} // namespace docview
