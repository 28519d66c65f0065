#pragma once
// The paged text control: a read-mostly document view over PagedDocument with page view
// (pages centred on a coloured background, with gaps and shadows) and full-width view,
// zoom 10-400 %, footers, find and mark-all, selection and copy, printing and load/save by
// format. Pages and sections are counted from 1 in this widget's API (as the status bar
// shows them); PagedDocument counts pages from 0.
#include "textcontrol/documentio.h"
#include "textcontrol/pageddocument.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QColor>
#include <memory>
#include <vector>

class QPrinter;
class QTextDocument;

namespace textcontrol {

class TextControl : public QAbstractScrollArea
{
    Q_OBJECT
public:
    enum class ViewMode
    {
        Page,      // pages centred on the page colour
        FullWidth, // one flowing column as wide as the view
    };
    enum class Scope
    {
        CurrentSection,
        WholeDocument,
    };
    static constexpr int kMinZoom = 10;
    static constexpr int kMaxZoom = 400;

    explicit TextControl(QWidget* parent = nullptr);
    ~TextControl() override;

    PagedDocument* pagedDocument() const { return m_doc.get(); }
    QTextDocument* document() const;

    // --- Loading and saving (see documentio.h); a failed load leaves the view as it was
    // where the bytes could be checked first.
    IoResult load(const QString& fileName, Format format = Format::Unknown);
    IoResult loadData(const QByteArray& data, Format format);
    IoResult save(const QString& fileName, Format format = Format::Unknown) const;
    void setHtml(const QString& html);
    void setPlainText(const QString& text);
    void clear();

    // --- View -------------------------------------------------------------------------
    ViewMode viewMode() const { return m_viewMode; }
    void setViewMode(ViewMode mode);
    int zoom() const { return m_zoom; }
    void setZoom(int percent); // clamped to 10..400
    // The next decade up or down, as the zoom slider's step buttons go (105 -> 110 / 90); Ctrl+wheel
    // and Ctrl+plus/minus step the same way and report the result through zoomChanged().
    static int zoomStep(int percent, bool larger);
    QColor pageColor() const { return m_pageColor; }
    void setPageColor(const QColor& color);
    Footer footer() const;
    void setFooter(const Footer& footer);

    // --- Pages and sections (1-based) -----------------------------------------------------
    // The exact count: paginates the whole document first. The view itself shows pages as
    // they are laid out, and currentPageChanged() reports the count as it grows.
    int pageCount() const;
    int currentPage() const; // the page of the caret
    int firstVisiblePage() const;
    int sectionCount() const;
    int currentSection() const; // the section of the caret
    void scrollToPage(int page);

    // --- Caret and selection (document positions) ----------------------------------------
    int cursorPosition() const { return m_position; }
    void setCursorPosition(int position); // collapses the selection
    void select(int start, int length);
    TextRange selection() const;
    bool hasSelection() const { return m_anchor != m_position; }
    QString selectedText() const;
    void selectAll();
    void copy() const; // the selection as plain text, HTML and RTF
    void copyAll();    // the whole document; the caret goes to the start
    void ensurePositionVisible(int position);

    // --- Find and mark ------------------------------------------------------------------
    // Selects the hit and scrolls to it; returns its position, or -1 (selection unchanged).
    int find(const QString& text, int from, FindFlags flags = FindFlag::None);
    int markAll(const QString& text, FindFlags flags = FindFlag::None);
    void clearMarks();

    // --- Page setup ---------------------------------------------------------------------
    PageSetup pageSetup() const; // of the caret's section
    void setPageSetup(const PageSetup& page, Scope scope = Scope::CurrentSection);

    // --- Printing -----------------------------------------------------------------------
    // Page `page` (1-based) with its footer into any painter, e.g. a print preview.
    void renderPage(QPainter* painter, int page, const QRectF& target) const;
    // Prints the printer's page range (all pages when it has none) in its copy count.
    bool print(QPrinter* printer, QString* error = nullptr) const;

    QSize sizeHint() const override { return {900, 700}; }

signals:
    void zoomChanged(int percent);
    void viewModeChanged(textcontrol::TextControl::ViewMode mode);
    void currentPageChanged(int page, int pageCount);
    void currentSectionChanged(int section, int sectionCount);
    void firstVisiblePageChanged(int page);
    void copyAvailable(bool available);
    void selectionChanged();
    void cursorPositionChanged(int position);
    void documentReplaced();
    void contextMenuRequested(const QPoint& globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    double scale() const;
    void onLayoutChanged();
    void onContentChanged();
    void documentWasReplaced();
    void relayoutView();
    void schedulePagination();
    void updateScrollBars();
    void ensureFlowLayout() const;
    QRectF pageRectInView(int page) const; // 0-based page, viewport coordinates
    int hitTestView(const QPoint& point) const;
    void setSelectionInternal(int anchor, int position);
    void scheduleStateUpdate();
    void updateStates();
    int viewTopPage() const;

    std::unique_ptr<PagedDocument> m_doc;
    ViewMode m_viewMode = ViewMode::Page;
    int m_zoom = 100;
    QColor m_pageColor = QColor(186, 206, 230);
    int m_anchor = 0;
    int m_position = 0;

    // Page view geometry at the current zoom, without scrolling: page rectangles in pixels.
    std::vector<QRectF> m_pageRects;
    double m_contentWidth = 0;
    double m_contentHeight = 0;
    bool m_viewDirty = true;

    // Full-width view: a copy of the document laid out at the view's width.
    mutable std::unique_ptr<QTextDocument> m_flow;
    mutable double m_flowWidth = -1;
    mutable bool m_flowDirty = true;

    bool m_selecting = false;
    QPoint m_lastMouse;
    QBasicTimer m_autoScroll;
    bool m_stateUpdatePending = false;
    bool m_relayoutPending = false;
    bool m_paginationPending = false;
    int m_lastPage = -1, m_lastPageCount = -1, m_lastSection = -1, m_lastSectionCount = -1;
    int m_lastVisible = -1;
    bool m_lastCopy = false;
};

} // namespace textcontrol
