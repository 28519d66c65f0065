#pragma once
// The document half of every text-control document window (`DocumentViewerWindow`): the paged
// text control `rtf1` under its "Find" bar, with find and mark-all, zoom, page and full-width
// view, the page, section and zoom panes of the status bar, the context menu, copying, printing,
// page setup, export by file type, the page footers and the theme's page colour.
//
// The viewer works inside its window's command bars (one command-id space per window): the window
// passes every command id to execute() and every control to updateControl(); the viewer builds the
// "Find" bar and, when asked, its status-bar panes on those bars.
//
//   auto* viewer = new docview::TextViewer(&bars, options, client);
//   bars.setExecuteHandler([=](int id) { if (!viewer->execute(id)) ownCommand(id); });
//   bars.setUpdateHandler([=](commandbars::Control& c) { viewer->updateControl(c); });
//   viewer->buildStatusBar(bars.statusBar(), true);
//   viewer->showDocument(rtf);
//
// In a catalogue window (CatalogueWindow) the viewer is the document half: the window builds the
// view panes and hands the viewer its zoom and view; the viewer tells when the text control zoomed
// by itself (Ctrl+wheel, Ctrl+plus/minus).
#include "commandbars/commandbars.h"
#include "commandbars/statusbar.h"
#include "docview/documenthalf.h"
#include "docview/textfinder.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

namespace textcontrol {
class TextControl;
}
namespace commandbars {
class Toolbar;
} // namespace commandbars

namespace docview {

// How "Cetak Dokumen" prints: the text-control print preview (document windows), or straight
// through the printer dialog (the attachment viewer).
enum class PrintPath
{
    Preview,
    PrinterDialog
};

// What the page pane counts: the caret's page (the attachment viewer) or the first page in view.
enum class PageCounter
{
    Caret,
    FirstVisible
};

struct TextViewerOptions
{
    PrintPath printPath = PrintPath::Preview;
    PageCounter pageCounter = PageCounter::Caret;
    QString printJobName = QStringLiteral("VR DOC");
    bool findBar = true;          // the "Find" bar above the document
    bool focusFindOnShow = false; // showing the "Find" bar puts the caret in its find box
    bool footerItalic = false;    // the page footer in italic (bold otherwise)
    // The section pane follows the caret's section; off, it keeps the text the document was
    // shown with ("Section : 1/n").
    bool sectionFollowsCaret = true;
    // The window's ids of the find-bar toggle and the page setup (the library windows use 1636
    // and 1060; their 1008 and 1032 mean something else or nothing).
    int findBarCommand = 1008;
    int pageSetupCommand = 1032;
    // The document's right-click menu; empty: contextMenuItems().
    QList<commandbars::Item> contextMenu;
};

// Where the find operations take their text and case from when the window's find bar is made of
// its own controls instead of the viewer's "Find" bar.
struct FindInputs
{
    std::function<QString()> text;
    std::function<bool()> matchCase;
    std::function<void()> focusFindBox; // after a miss, the reader types again
};

class ViewPanes;

class TextViewer : public QWidget, public DocumentHalf
{
    Q_OBJECT
public:
    TextViewer(commandbars::CommandBars* bars, const TextViewerOptions& options, QWidget* parent);
    ~TextViewer() override;

    textcontrol::TextControl* textControl() const { return m_text; }
    commandbars::Toolbar* findBar() const { return m_findBar; }
    commandbars::CommandBars& bars() const { return *m_bars; }
    const TextViewerOptions& options() const { return m_options; }

    // The "Find" bar: 1700 "Cari Kata :", 1701 the find box, 1611 "Berikutnya", 1610
    // "Sebelumnya", 1703 "Perhatikan BESAR/kecil Huruf", 1607 "Tandai Semua".
    static QList<commandbars::Item> findBarItems();
    // The menu of a right click in the document.
    static QList<commandbars::Item> contextMenuItems();

    // `BuildStatusBar`: panes 1510 page, 1511 section, 1502 the caption (when asked), 1507 the view
    // switch, 1508 the zoom text and 1509 the zoom slider. Sets `zoomPercent` to 100.
    void buildStatusBar(commandbars::StatusBar* bar, bool captionPane);
    // The page and section panes alone (a window that adds its own panes and the view panes).
    void setStatusBar(commandbars::StatusBar* bar) { m_status = bar; }
    commandbars::StatusBar* statusBar() const { return m_status; }

    // `ReloadSB`: the document becomes `rtf` (bytes that are not RTF show as plain text); the page
    // and section panes start at "1/n" (n: the pages laid out so far, growing to the exact count
    // as the document is paginated in the background); the page footers are added. Zoom, view and
    // the find text stay; the search starts at the top of the new document.
    void showDocument(const QByteArray& rtf);
    // `AddPageFooters`: `productTitle` & " Document - Page : " and the page number on every page.
    void addPageFooters();
    // `ApplyThemePageColour`: the colour around the pages follows the theme `themeNumber` names.
    void applyThemePageColour(const QString& themeNumber) override;

    // The commands the viewer does itself (the find bar 1008 and the page setup 1032, or the ids
    // the options give them; 1009, 1010, 1047, 1048, 1058, 1607, 1610, 1611, 1702, 1703); false
    // for any other id. Each first gives the document the focus.
    bool execute(int id);
    // Ticks and enabled states of its commands: 1008 ticked while the find bar shows, 1047 enabled
    // while something is selected.
    void updateControl(commandbars::Control& control);

    // --- state ---------------------------------------------------------------------------------
    int zoomPercent() const;
    bool fullWidthView() const { return m_fullWidth; }
    bool findBarVisible() const { return m_findBarVisible; }
    int lastFoundPosition() const { return m_finder->lastFoundPosition(); }
    QString markedText() const { return m_finder->markedText(); }
    bool searchForward() const { return m_searchForward; }
    bool canCopy() const { return m_canCopy; }

    QString findText() const;
    void setFindText(const QString& text);
    // The window's own find controls (see FindInputs); the "Find" bar's are used otherwise.
    void setFindInputs(FindInputs inputs) { m_findInputs = std::move(inputs); }
    // `ResetFindPosition`: the find text changed, so the next search starts at the top.
    void resetFindPosition();
    bool matchCase() const;
    // Whole words only: a window whose find bar carries the check item 1702 "Cari Kata yang Tepat".
    bool wholeWords() const;

    // --- operations (the commands call these) ----------------------------------------------------
    void setFindBarVisible(bool visible);
    // `FindInDocument` in the direction given: the hit's position, or -1 (after the message, or
    // silently for a blank find text).
    int findInDocument(bool forward);
    // Enter in the find box: `FindInDocument`, then the caret goes back into the find box, so the
    // next Enter goes on to the next hit.
    int findFromFindBox(bool forward);
    // `MarkAllOccurrences`: the number of hits marked.
    int markAllOccurrences();
    void clearMarks();
    void selectAllText();
    void copyWholeDocument();
    void copySelection();
    void printDocument();
    void pageSetup();
    void exportDocument();
    // `StatusBar_SliderPaneClick` and `StatusBar_SwitchPaneClick` (through the view panes when the
    // viewer built them).
    void sliderPaneClick(int command, int position);
    void switchPaneClick(int itemId);
    // `UpdatePagePane`, `UpdateSectionPane`.
    void updatePagePane();
    void updateSectionPane();

    // --- as a document half ----------------------------------------------------------------------
    QWidget* documentWidget() override { return this; }
    void applyZoom(int percent) override;
    void setFullWidth(bool full) override;
    bool executeCommand(int id) override { return execute(id); }
    void updateCommandState(commandbars::Control& control) override { updateControl(control); }

signals:
    // After a search that found nothing ("Kata yang Anda cari tidak ditemukan.").
    void notFound();

private:
    // The viewer's own id for a window's command id (find bar and page setup as the options name
    // them); 0 for an id that is not the viewer's.
    int viewerCommand(int id) const;
    void setPaneText(int id, const QString& text);
    void focusFindBox();
    void showContextMenu(const QPoint& globalPosition);
    int pageShown() const;

    commandbars::CommandBars* m_bars;
    TextViewerOptions m_options;
    textcontrol::TextControl* m_text;
    commandbars::Toolbar* m_findBar = nullptr;
    QPointer<commandbars::StatusBar> m_status;
    std::unique_ptr<TextFinder> m_finder;
    FindInputs m_findInputs;
    ViewPanes* m_viewPanes = nullptr;
    bool m_fullWidth = false;
    bool m_findBarVisible = false;
    bool m_searchForward = true;
    bool m_canCopy = false;
};

} // namespace docview
