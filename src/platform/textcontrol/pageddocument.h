#pragma once
// The widget-free half of the text control: a QTextDocument cut into sections, each with its
// own paper and margins, paginated page by page, with a page footer, find and mark-all, and
// one page painter used alike by the view, the print preview, the printer and the PDF writer.
#include "textcontrol/pagesetup.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPair>
#include <QRectF>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPagedPaintDevice;
class QPrinter;
class QTextDocument;

namespace textcontrol {

// The footer printed on every page. In `text`, "{page}" becomes the page number (from 1,
// counted over the whole document), "{pages}" the page count, "{section}" and "{sections}"
// the section number and count.
struct Footer
{
    QString text;
    QString fontFamily = QStringLiteral("Verdana");
    qreal pointSize = 8;
    bool bold = true;
    bool italic = false;
    int distanceTwips = 250; // from the paper's bottom edge to the bottom of the footer line
    Qt::Alignment alignment = Qt::AlignHCenter;

    bool isEmpty() const { return text.isEmpty(); }
    QString textFor(int page, int pageCount, int section, int sectionCount) const;

    // The document windows' footer: the product title, " Document - Page : " and the page
    // number, Verdana 8 point, bold (italic where the window asks for it), centred.
    static Footer documentFooter(const QString& productTitle, bool italic = false);
};

enum class FindFlag
{
    None = 0,
    Backward = 1,
    MatchCase = 2,
    WholeWords = 4,
};
Q_DECLARE_FLAGS(FindFlags, FindFlag)

// A stretch of text [start, start + length) in document positions.
struct TextRange
{
    int start = -1;
    int length = 0;
    int end() const { return start + length; }
    bool isValid() const { return start >= 0; }
    bool operator==(const TextRange&) const = default;
};

struct RenderOptions
{
    bool paper = true; // fill the page white first
    bool footer = true;
    bool marks = false;  // the yellow mark-all overlay
    TextRange selection; // drawn with selectionColor when valid and not empty
    QColor selectionColor = QColor(51, 153, 255);
    QColor selectionTextColor = Qt::white;
};

// How a printout draws its pages and what it says when it cannot go on. The texts are the
// caller's, so each printing window words its failures its own way.
struct PrintStyle
{
    // Draws page `page` (from 0) as its whole sheet into `target`; empty: renderPage with the
    // footer.
    std::function<void(QPainter& painter, int page, const QRectF& target)> paint;
    QString noPages = QStringLiteral("The document has no pages");
    QString cannotBegin = QStringLiteral("The printer or file could not be opened for writing");
    QString newPageRefused = QStringLiteral("The printer refused a new page");
    QString cannotFinish = QStringLiteral("The printout could not be finished");
};

class PagedDocument : public QObject
{
    Q_OBJECT
public:
    explicit PagedDocument(QObject* parent = nullptr);
    ~PagedDocument() override;

    // The document itself; every position in this API is a position in it. Changing it is
    // allowed: sections shift with the edit, marks are dropped, pagination follows lazily. The
    // first edit stops the layout until the next use, so a document written piece by piece is
    // laid out once, not again after every piece.
    QTextDocument* document() const { return m_master.get(); }

    // --- Content --------------------------------------------------------------------------
    void clear();
    void setPlainText(const QString& text);
    void setHtml(const QString& html);
    // Takes the content that a reader put into document() together with its sections (the
    // first section is made to start at 0; empty means one section of the default setup).
    void setSections(const QList<Section>& sections);
    QList<Section> sections() const;

    // The page setup given to content that brings none (plain text, HTML): A4, 1" margins
    // unless changed.
    PageSetup defaultPageSetup() const { return m_defaultPage; }
    void setDefaultPageSetup(const PageSetup& page);

    int sectionCount() const;
    int sectionAt(int position) const; // 0-based
    PageSetup pageSetup(int section) const;
    void setPageSetup(int section, const PageSetup& page);
    void setPageSetupAll(const PageSetup& page);

    // --- Footer ---------------------------------------------------------------------------
    Footer footer() const { return m_footer; }
    void setFooter(const Footer& footer);

    // --- Pagination (pages are 0-based here) ----------------------------------------------
    // Pages are laid out on demand: the page count (and anything past the pages laid out so
    // far) lays out the whole document, while drawing the first pages, hit tests and a
    // position's page lay out only as far as they need. A view shows pagesSoFar() and calls
    // layoutMore() while idle.
    int pageCount() const;
    int pagesSoFar(bool* complete = nullptr) const;
    // Lays out for about `budgetMs`; true when the whole document is paginated.
    bool layoutMore(int budgetMs) const;
    int pageAt(int position) const;
    int sectionOfPage(int page) const;
    int firstPageOfSection(int section) const;
    PageSetup pageSetupOfPage(int page) const;
    QSizeF pageSizeTwips(int page) const;
    QSizeF pageSizeUnits(int page) const;
    // Smallest and largest document position drawn on the page.
    QPair<int, int> pagePositionRange(int page) const;
    // The document position nearest to a point given in the page's own units (0,0 = the
    // paper's top-left corner), or -1.
    int hitTest(int page, const QPointF& pointInPage) const;
    // Where the caret stands for a position: the page and a thin rectangle in page units.
    QRectF caretRect(int position, int* page) const;

    // --- Rendering ------------------------------------------------------------------------
    // Draws page `page` (paper, text, footer) scaled into `target` of any painter.
    void renderPage(QPainter* painter, int page, const QRectF& target,
                    const RenderOptions& options = {}) const;
    // A picture of the page at a zoom and resolution (96 dpi at 100 % is the size on screen).
    QImage pageImage(int page, int zoomPercent, double dpi = kLayoutDpi,
                     const RenderOptions& options = {}) const;
    // Prints pages first..last (1-based, inclusive; 0 and 0 for all) `copies` times on any
    // paged device (QPrinter, QPdfWriter), each page on its own paper size, drawn as `style`
    // says (by default as the view shows it, footers included). False with `error` set to the
    // style's text when the device failed.
    bool print(QPagedPaintDevice* device, int firstPage = 0, int lastPage = 0, int copies = 1,
               QString* error = nullptr, const PrintStyle& style = {}) const;
    // Prints the printer's page range (all pages when it has none) in its copy count.
    bool print(QPrinter* printer, QString* error = nullptr, const PrintStyle& style = {}) const;
    // The pages as the view shows them, as a PDF file (written completely or not at all).
    bool writePdf(const QString& fileName, QString* error = nullptr) const;

    // --- Find and mark --------------------------------------------------------------------
    // Forward: the first hit starting at or after `from`. Backward: the last hit starting
    // before `from` (a negative `from` searches backward from the end). Hits lie within one
    // paragraph. Gives an invalid range when there is none.
    TextRange find(const QString& text, int from, FindFlags flags = FindFlag::None) const;
    // Marks every hit (overlapping ones too, as each search starts one after the last hit)
    // with a yellow overlay that leaves the document's own formatting alone; returns the count.
    int markAll(const QString& text, FindFlags flags = FindFlag::None);
    // Marks one range alone, in the same overlay (a search word shown where it first occurs).
    void markRange(const TextRange& range);
    void clearMarks();
    const std::vector<TextRange>& marks() const { return m_marks; }
    static QColor markColor() { return QColor(255, 255, 0); }

    // Laid out again on next use (called automatically when the document changes).
    void invalidate();
    // Stops laying out while document() is refilled in bulk (a reader inserting thousands of
    // pieces); the next use lays it out once. setSections() ends the load.
    void suspendLayout();

signals:
    // Page count or page geometry may have changed (content, page setup, footer).
    void layoutChanged();
    void marksChanged();

private:
    struct LayoutSection;
    class LayoutStepFilter;
    void ensureLayout() const;
    void buildSection(LayoutSection& s, int start, int end) const;
    void completeSection(LayoutSection& s) const;
    void completeUpTo(int section) const;
    bool layoutSteps(int budgetMs) const;
    void backgroundStep();
    const LayoutSection* layoutOfPosition(int position, int* index) const;
    const LayoutSection* layoutOfPage(int page, int* localPage) const;
    void onContentsChange(int from, int removed, int added);
    void normaliseSections();

    std::unique_ptr<QTextDocument> m_master;
    QList<Section> m_sections;
    PageSetup m_defaultPage;
    Footer m_footer;
    std::vector<TextRange> m_marks;
    bool m_internalChange = false;

    // Layout cache, rebuilt lazily.
    mutable std::vector<std::unique_ptr<LayoutSection>> m_layout;
    mutable bool m_dirty = true;
    mutable int m_pageCount = -1; // -1 until every section is paginated
    mutable QImage m_device;      // fixes the layout at 96 dpi whatever the screen
    mutable QElapsedTimer m_lastStep; // when a view's layoutMore() last ran
    // Paginates in short steps while nobody else does, until the document is laid out.
    mutable QTimer m_backgroundStep;
};

} // namespace textcontrol

Q_DECLARE_OPERATORS_FOR_FLAGS(textcontrol::FindFlags)
