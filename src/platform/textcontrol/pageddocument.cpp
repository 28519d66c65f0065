#include "textcontrol/pageddocument.h"

#include <QAbstractEventDispatcher>
#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>
#include <algorithm>
#include <cmath>

namespace textcontrol {

// ---------------------------------------------------------------------------------------------
// Footer

QString Footer::textFor(int page, int pageCount, int section, int sectionCount) const
{
    QString t = text;
    t.replace(QLatin1String("{pages}"), QString::number(pageCount));
    t.replace(QLatin1String("{page}"), QString::number(page));
    t.replace(QLatin1String("{sections}"), QString::number(sectionCount));
    t.replace(QLatin1String("{section}"), QString::number(section));
    return t;
}

Footer Footer::documentFooter(const QString& productTitle, bool italic)
{
    Footer f;
    f.text = productTitle + QStringLiteral(" Document - Page : {page}");
    f.italic = italic;
    return f;
}

// ---------------------------------------------------------------------------------------------
// Layout of one section

struct PagedDocument::LayoutSection
{
    std::unique_ptr<QTextDocument> owned; // a trimmed copy; null when the master is laid out itself
    QTextDocument* doc = nullptr;
    int offset = 0; // document position = local position + offset
    int start = 0;  // document range [start, end)
    int end = 0;
    PageSetup page;
    QSizeF paper;      // units
    int firstPage = 0; // valid once the sections before it are complete
    int pageCount = 1; // valid once complete
    bool complete = false;
    int laidOutTo = 0;  // local position up to which layoutMore() has laid out
    int knownPages = 1; // pages holding laid-out text so far
};

namespace {

// How far one step of the background pagination goes before it looks at the clock again
// (about a page).
constexpr int kLayoutChunkChars = 4000;
// The document's own background step: its budget, how often it comes, and how long after a
// view's own step (layoutMore()) none is taken.
constexpr int kBackgroundStepBudgetMs = 5;
constexpr int kBackgroundStepIntervalMs = 10;
constexpr int kViewStepQuietMs = 50;

} // namespace

// Qt lays a paged document out in the background by itself, from a 10 ms timer of the
// document's layout, in steps that double until they reach 200,000 characters: a tenth of a
// second and more of a long document during which no click, key or repaint is served. That
// timer's events are taken here and dropped. The pagination goes on in short steps instead:
// a view's own (layoutMore()) while it shows the document, else the document's own background
// step (m_backgroundStep), so a document nobody drives is still laid out to its end. The
// layout's other timer (0 ms, its size reports) passes through.
class PagedDocument::LayoutStepFilter : public QObject
{
public:
    explicit LayoutStepFilter(QObject* layout) : QObject(layout)
    {
        layout->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Timer)
            return false;
        const int id = static_cast<QTimerEvent*>(event)->timerId();
        const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(watched->thread());
        if (!dispatcher)
            return false;
        for (const QAbstractEventDispatcher::TimerInfo& timer : dispatcher->registeredTimers(watched)) {
            if (timer.timerId != id)
                continue;
            return timer.interval > 0;
        }
        return false;
    }
};

namespace {

void prepareForLayout(QTextDocument* doc, QPaintDevice* device)
{
    doc->documentLayout()->setPaintDevice(device);
    doc->setUseDesignMetrics(true); // the same glyph advances on screen, paper and PDF
}

void applyPage(QTextDocument* doc, const PageSetup& page)
{
    const QSizeF paper = orientedPaperTwips(page);
    // Without a page size the layout does nothing, so the margins are set at no cost and the
    // new page size then lays the document out once.
    doc->setPageSize(QSizeF(0, 0));
    QTextFrameFormat f = doc->rootFrame()->frameFormat();
    f.setLeftMargin(twipsToUnits(page.marginLeft));
    f.setRightMargin(twipsToUnits(page.marginRight));
    f.setTopMargin(twipsToUnits(page.marginTop));
    f.setBottomMargin(twipsToUnits(page.marginBottom));
    f.setPadding(0);
    f.setBorder(0);
    doc->rootFrame()->setFrameFormat(f);
    doc->setPageSize(QSizeF(twipsToUnits(paper.width()), twipsToUnits(paper.height())));
}

// The outermost table holding `position`, if any.
QTextTable* outermostTable(QTextDocument* doc, int position)
{
    QTextCursor c(doc);
    c.setPosition(std::clamp(position, 0, doc->characterCount() - 1));
    QTextTable* table = c.currentTable();
    while (table) {
        QTextFrame* parent = table->parentFrame();
        QTextTable* outer = nullptr;
        for (QTextFrame* f = parent; f; f = f->parentFrame())
            if (auto* t = qobject_cast<QTextTable*>(f))
                outer = t;
        if (!outer)
            break;
        table = outer;
    }
    return table;
}

// Absolute top of a line of a block, in the layout's coordinates. The block's rectangle
// starts at its layout's position; a line pushed to the next page keeps the block's position
// and moves down inside it.
qreal lineTop(QAbstractTextDocumentLayout* layout, const QTextBlock& block, const QTextLine& line)
{
    return layout->blockBoundingRect(block).top() + line.y();
}

} // namespace

// ---------------------------------------------------------------------------------------------

PagedDocument::PagedDocument(QObject* parent)
    : QObject(parent), m_master(std::make_unique<QTextDocument>()), m_device(4, 4, QImage::Format_ARGB32)
{
    // 3780 dots per metre is 96 dots per inch.
    m_device.setDotsPerMeterX(3780);
    m_device.setDotsPerMeterY(3780);
    m_master->setDefaultFont(QFont(QStringLiteral("Verdana"), 10));
    m_master->setUndoRedoEnabled(false);
    prepareForLayout(m_master.get(), &m_device);
    new LayoutStepFilter(m_master->documentLayout());
    m_sections = {Section{0, m_defaultPage}};
    connect(m_master.get(), &QTextDocument::contentsChange, this, &PagedDocument::onContentsChange);
    m_backgroundStep.setInterval(kBackgroundStepIntervalMs);
    connect(&m_backgroundStep, &QTimer::timeout, this, &PagedDocument::backgroundStep);
}

void PagedDocument::backgroundStep()
{
    // A document waiting to be cut into sections again is left until it is used (ensureLayout()
    // starts the steps again then); a view paginating in its own steps is left to it.
    if (m_dirty || m_pageCount >= 0) {
        m_backgroundStep.stop();
        return;
    }
    if (m_lastStep.isValid() && !m_lastStep.hasExpired(kViewStepQuietMs))
        return;
    if (layoutSteps(kBackgroundStepBudgetMs))
        m_backgroundStep.stop();
}

PagedDocument::~PagedDocument()
{
    // The layout copies must go before the device they were laid out on.
    m_layout.clear();
}

void PagedDocument::invalidate()
{
    // Once dirty, listeners have been told; a bulk load then costs one signal, not one per edit.
    const bool wasDirty = m_dirty;
    m_dirty = true;
    if (!wasDirty)
        emit layoutChanged();
}

void PagedDocument::suspendLayout()
{
    // A document whose page size is 0 x 0 is not laid out at all while it is filled.
    m_internalChange = true;
    m_master->setPageSize(QSizeF(0, 0));
    m_internalChange = false;
    invalidate();
}

void PagedDocument::onContentsChange(int from, int removed, int added)
{
    if (m_internalChange)
        return;
    // An edit has the next use lay the document out afresh (ensureLayout()), so until then the
    // master is not laid out at all: a document written piece by piece into a control that has
    // shown or printed one before (a table filled cell by cell) would otherwise be laid out again
    // after every piece, each time the longer for the pieces before it.
    if (!m_master->pageSize().isNull())
        suspendLayout();
    // Only text changes move sections; format changes report removed == added.
    if (removed != added) {
        for (int i = 1; i < m_sections.size(); ++i) {
            Section& s = m_sections[i];
            if (s.startPosition >= from + removed)
                s.startPosition += added - removed;
            else if (s.startPosition > from)
                s.startPosition = from;
        }
    }
    if (!m_marks.empty()) {
        m_marks.clear();
        emit marksChanged();
    }
    invalidate();
}

void PagedDocument::clear()
{
    suspendLayout();
    m_master->clear();
    setSections({});
}

void PagedDocument::setPlainText(const QString& text)
{
    suspendLayout();
    m_master->setPlainText(text);
    setSections({});
}

void PagedDocument::setHtml(const QString& html)
{
    suspendLayout();
    m_master->setHtml(html);
    setSections({});
}

void PagedDocument::setSections(const QList<Section>& sections)
{
    m_sections = sections;
    if (m_sections.isEmpty())
        m_sections = {Section{0, m_defaultPage}};
    normaliseSections();
    if (!m_marks.empty()) {
        m_marks.clear();
        emit marksChanged();
    }
    invalidate();
    emit layoutChanged(); // new content: always worth a repaint
}

void PagedDocument::normaliseSections()
{
    const int length = m_master->characterCount() - 1;
    std::stable_sort(m_sections.begin(), m_sections.end(),
                     [](const Section& a, const Section& b) { return a.startPosition < b.startPosition; });
    QList<Section> result;
    for (Section s : m_sections) {
        s.page = sanitized(s.page);
        s.startPosition = std::clamp(s.startPosition, 0, std::max(0, length));
        if (result.isEmpty()) {
            s.startPosition = 0;
        } else if (s.startPosition <= result.last().startPosition || s.startPosition >= length) {
            // An empty section has no page of its own; its setup is dropped.
            continue;
        }
        result.append(s);
    }
    m_sections = result;
}

QList<Section> PagedDocument::sections() const
{
    return m_sections;
}

void PagedDocument::setDefaultPageSetup(const PageSetup& page)
{
    m_defaultPage = sanitized(page);
}

int PagedDocument::sectionCount() const
{
    return int(m_sections.size());
}

int PagedDocument::sectionAt(int position) const
{
    int index = 0;
    for (int i = 1; i < m_sections.size(); ++i)
        if (m_sections.at(i).startPosition <= position)
            index = i;
    return index;
}

PageSetup PagedDocument::pageSetup(int section) const
{
    if (section < 0 || section >= m_sections.size())
        return m_sections.isEmpty() ? m_defaultPage : m_sections.first().page;
    return m_sections.at(section).page;
}

void PagedDocument::setPageSetup(int section, const PageSetup& page)
{
    if (section < 0 || section >= m_sections.size())
        return;
    m_sections[section].page = sanitized(page);
    invalidate();
}

void PagedDocument::setPageSetupAll(const PageSetup& page)
{
    for (Section& s : m_sections)
        s.page = sanitized(page);
    invalidate();
}

void PagedDocument::setFooter(const Footer& footer)
{
    m_footer = footer;
    emit layoutChanged();
}

// ---------------------------------------------------------------------------------------------
// Layout

void PagedDocument::buildSection(LayoutSection& s, int start, int end) const
{
    const bool whole = start == 0 && end >= m_master->characterCount() - 1;
    if (whole) {
        s.doc = m_master.get();
        s.offset = 0;
    } else {
        s.owned.reset(m_master->clone());
        QTextDocument* doc = s.owned.get();
        s.doc = doc;
        doc->setUndoRedoEnabled(false);
        // Trimmed before it has a layout: no relayout per cut (and none of Qt's trouble with
        // laying out a half-removed table).
        const int count = doc->characterCount();

        // Cut what follows the section. When its last paragraph is a plain one, its closing
        // paragraph mark goes too, so no empty line is left behind.
        if (end < count - 1) {
            int cut = end;
            if (end > 0 && doc->characterAt(end - 1) == QChar::ParagraphSeparator &&
                !outermostTable(doc, end - 1))
                cut = end - 1;
            if (QTextTable* t = outermostTable(doc, cut))
                cut = t->firstPosition() - 1;
            QTextCursor c(doc);
            c.setPosition(cut);
            c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            c.removeSelectedText();
        }

        // Cut what precedes it, keeping the paragraph format of the section's first paragraph
        // (the deletion merges it into the document's first block).
        int head = start;
        if (QTextTable* t = outermostTable(doc, head))
            head = t->firstPosition() - 1;
        if (head > 0) {
            const QTextBlock first = doc->findBlock(head);
            const bool atBlockStart = first.position() == head;
            const QTextBlockFormat blockFormat = first.blockFormat();
            const QTextCharFormat blockCharFormat = first.charFormat();
            QTextList* list = first.textList();
            const QTextListFormat listFormat = list ? list->format() : QTextListFormat();
            const int before = doc->characterCount();
            QTextCursor c(doc);
            c.setPosition(0);
            c.setPosition(head, QTextCursor::KeepAnchor);
            c.removeSelectedText();
            s.offset = before - doc->characterCount();
            if (atBlockStart) {
                QTextCursor b(doc->begin());
                b.setBlockFormat(blockFormat);
                b.setBlockCharFormat(blockCharFormat);
                if (list) {
                    const QTextBlock next = doc->begin().next();
                    if (next.isValid() && next.textList() && next.textList()->format() == listFormat)
                        next.textList()->add(doc->begin());
                    else
                        b.createList(listFormat);
                }
            }
        }
    }
    s.start = start;
    s.end = end;
    if (s.owned) {
        prepareForLayout(s.doc, &m_device);
        new LayoutStepFilter(s.doc->documentLayout());
    }
    // Only the start is laid out here; the rest follows on demand (drawing, hit tests, a
    // position's page) or through layoutMore()/completeSection().
    applyPage(s.doc, s.page);
    s.paper = s.doc->pageSize();
    s.complete = false;
    s.laidOutTo = 0;
    s.knownPages = 1;
    s.pageCount = 1;
}

void PagedDocument::ensureLayout() const
{
    if (!m_dirty)
        return;
    auto* self = const_cast<PagedDocument*>(this);
    self->m_internalChange = true;
    self->normaliseSections();
    m_layout.clear();
    const int length = m_master->characterCount() - 1;
    for (int i = 0; i < m_sections.size(); ++i) {
        auto s = std::make_unique<LayoutSection>();
        s->page = m_sections.at(i).page;
        const int start = m_sections.at(i).startPosition;
        const int end = i + 1 < m_sections.size() ? m_sections.at(i + 1).startPosition : length;
        buildSection(*s, start, end);
        m_layout.push_back(std::move(s));
    }
    m_layout.front()->firstPage = 0;
    m_pageCount = -1;
    self->m_internalChange = false;
    m_dirty = false;
    m_backgroundStep.start();
}

void PagedDocument::completeSection(LayoutSection& s) const
{
    if (s.complete)
        return;
    s.pageCount = std::max(1, s.doc->pageCount()); // finishes the layout
    s.knownPages = s.pageCount;
    s.laidOutTo = s.doc->characterCount();
    s.complete = true;
}

void PagedDocument::completeUpTo(int section) const
{
    ensureLayout();
    section = std::min(section, int(m_layout.size()) - 1);
    int first = 0;
    for (int i = 0; i <= section; ++i) {
        LayoutSection& s = *m_layout[size_t(i)];
        s.firstPage = first;
        completeSection(s);
        first += s.pageCount;
    }
    if (section + 1 < int(m_layout.size()))
        m_layout[size_t(section + 1)]->firstPage = first;
    else
        m_pageCount = first;
}

int PagedDocument::pagesSoFar(bool* complete) const
{
    ensureLayout();
    int pages = 0;
    for (const auto& s : m_layout) {
        if (!s->complete) {
            if (complete)
                *complete = false;
            return pages + s->knownPages;
        }
        pages += s->pageCount;
    }
    if (complete)
        *complete = true;
    return pages;
}

bool PagedDocument::layoutMore(int budgetMs) const
{
    m_lastStep.start();
    return layoutSteps(budgetMs);
}

bool PagedDocument::layoutSteps(int budgetMs) const
{
    ensureLayout();
    QElapsedTimer clock;
    clock.start();
    int first = 0;
    for (auto& sp : m_layout) {
        LayoutSection& s = *sp;
        s.firstPage = first;
        if (!s.complete) {
            QAbstractTextDocumentLayout* layout = s.doc->documentLayout();
            const int length = s.doc->characterCount();
            while (!s.complete && clock.elapsed() < budgetMs) {
                s.laidOutTo = std::min(length, s.laidOutTo + kLayoutChunkChars);
                if (s.laidOutTo >= length) {
                    completeSection(s);
                    break;
                }
                // Asking for a block's place lays the document out up to that block.
                const QRectF r = layout->blockBoundingRect(s.doc->findBlock(s.laidOutTo));
                s.knownPages = std::max(s.knownPages, int(r.bottom() / s.paper.height()) + 1);
            }
            if (!s.complete)
                return false;
        }
        first += s.pageCount;
    }
    m_pageCount = first;
    return true;
}

const PagedDocument::LayoutSection* PagedDocument::layoutOfPosition(int position, int* index) const
{
    ensureLayout();
    int found = 0;
    for (int i = 0; i < int(m_layout.size()); ++i)
        if (m_layout[size_t(i)]->start <= position)
            found = i;
    if (found > 0)
        completeUpTo(found - 1); // the pages before it must be known
    if (index)
        *index = found;
    return m_layout[size_t(found)].get();
}

const PagedDocument::LayoutSection* PagedDocument::layoutOfPage(int page, int* localPage) const
{
    ensureLayout();
    page = std::max(0, page);
    int first = 0;
    for (int i = 0; i < int(m_layout.size()); ++i) {
        LayoutSection& s = *m_layout[size_t(i)];
        s.firstPage = first;
        if (!s.complete && page - first < s.knownPages) {
            *localPage = page - first;
            return &s;
        }
        completeSection(s);
        if (page < first + s.pageCount) {
            *localPage = page - first;
            return &s;
        }
        first += s.pageCount;
    }
    m_pageCount = first;
    const LayoutSection& last = *m_layout.back();
    *localPage = last.pageCount - 1;
    return &last;
}

int PagedDocument::pageCount() const
{
    completeUpTo(INT_MAX);
    return m_pageCount;
}

int PagedDocument::sectionOfPage(int page) const
{
    int local = 0;
    const LayoutSection* s = layoutOfPage(page, &local);
    for (int i = 0; i < int(m_layout.size()); ++i)
        if (m_layout[size_t(i)].get() == s)
            return i;
    return 0;
}

int PagedDocument::firstPageOfSection(int section) const
{
    ensureLayout();
    if (section <= 0 || section >= int(m_layout.size()))
        return 0;
    completeUpTo(section - 1);
    return m_layout[size_t(section)]->firstPage;
}

PageSetup PagedDocument::pageSetupOfPage(int page) const
{
    int local = 0;
    return layoutOfPage(page, &local)->page;
}

QSizeF PagedDocument::pageSizeTwips(int page) const
{
    return orientedPaperTwips(pageSetupOfPage(page));
}

QSizeF PagedDocument::pageSizeUnits(int page) const
{
    int local = 0;
    return layoutOfPage(page, &local)->paper;
}

QPair<int, int> PagedDocument::pagePositionRange(int page) const
{
    int local = 0;
    const LayoutSection* s = layoutOfPage(page, &local);
    QAbstractTextDocumentLayout* layout = s->doc->documentLayout();
    const qreal top = local * s->paper.height();
    const qreal textTop = top + twipsToUnits(s->page.marginTop) + 1;
    const qreal textBottom = top + s->paper.height() - twipsToUnits(s->page.marginBottom) - 1;
    // Text runs in document order from the top left to the bottom right of a page (table
    // cells of a row left to right), so the corners bound the page's positions.
    const int from = layout->hitTest(QPointF(0, textTop), Qt::FuzzyHit);
    const int to = layout->hitTest(QPointF(s->paper.width(), textBottom), Qt::FuzzyHit);
    const int last = s->doc->characterCount() - 1;
    const int a = std::clamp(from < 0 ? 0 : from, 0, last) + s->offset;
    const int b = std::clamp(to < 0 ? last : to, 0, last) + s->offset;
    return {std::min(a, b), std::max(a, b)};
}

namespace {

// The line holding a position, laid out first if need be.
QTextLine lineAt(QAbstractTextDocumentLayout* layout, const QTextBlock& block, int positionInBlock)
{
    layout->blockBoundingRect(block); // lays the document out up to the block
    if (!block.layout() || block.layout()->lineCount() == 0)
        return {};
    const QTextLine line = block.layout()->lineForTextPosition(positionInBlock);
    return line.isValid() ? line : block.layout()->lineAt(0);
}

} // namespace

int PagedDocument::pageAt(int position) const
{
    int page = 0;
    caretRect(position, &page);
    return page;
}

QRectF PagedDocument::caretRect(int position, int* page) const
{
    const LayoutSection* s = layoutOfPosition(position, nullptr);
    const int local = std::clamp(position - s->offset, 0, s->doc->characterCount() - 1);
    const QTextBlock block = s->doc->findBlock(local);
    *page = s->firstPage;
    if (!block.isValid())
        return {};
    QAbstractTextDocumentLayout* layout = s->doc->documentLayout();
    const int rel = local - block.position();
    const QTextLine line = lineAt(layout, block, rel);
    if (!line.isValid())
        return {};
    const QRectF br = layout->blockBoundingRect(block);
    const qreal top = lineTop(layout, block, line);
    int localPage = std::max(0, int(top / s->paper.height()));
    if (s->complete)
        localPage = std::min(localPage, s->pageCount - 1);
    *page = s->firstPage + localPage;
    const qreal x = br.left() + line.cursorToX(rel);
    return QRectF(x, top - localPage * s->paper.height(), 1, line.height());
}

int PagedDocument::hitTest(int page, const QPointF& pointInPage) const
{
    int local = 0;
    const LayoutSection* s = layoutOfPage(page, &local);
    const QPointF p(pointInPage.x(), pointInPage.y() + local * s->paper.height());
    const int hit = s->doc->documentLayout()->hitTest(p, Qt::FuzzyHit);
    if (hit < 0)
        return -1;
    return std::clamp(hit + s->offset, s->start, std::max(s->start, s->end));
}

// ---------------------------------------------------------------------------------------------
// Rendering

void PagedDocument::renderPage(QPainter* painter, int page, const QRectF& target,
                               const RenderOptions& options) const
{
    int local = 0;
    const LayoutSection* s = layoutOfPage(page, &local);
    const QSizeF paper = s->paper;
    if (paper.isEmpty() || target.isEmpty())
        return;

    painter->save();
    painter->translate(target.topLeft());
    painter->scale(target.width() / paper.width(), target.height() / paper.height());
    const QRectF pageRect(QPointF(0, 0), paper);
    if (options.paper)
        painter->fillRect(pageRect, Qt::white);

    // Text.
    painter->save();
    painter->setClipRect(pageRect, Qt::IntersectClip);
    painter->translate(0, -local * paper.height());
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = QRectF(0, local * paper.height(), paper.width(), paper.height());
    ctx.palette.setColor(QPalette::Text, Qt::black);
    ctx.cursorPosition = -1;

    const bool wantMarks = options.marks && !m_marks.empty();
    const bool wantSelection = options.selection.isValid() && options.selection.length > 0;
    if (wantMarks || wantSelection) {
        const QPair<int, int> range = pagePositionRange(page);
        const int docLength = s->doc->characterCount() - 1;
        auto addSelection = [&](int start, int end, const QTextCharFormat& format) {
            const int a = std::clamp(std::max(start, s->start) - s->offset, 0, docLength);
            const int b = std::clamp(std::min(end, s->end) - s->offset, 0, docLength);
            if (b <= a)
                return;
            QAbstractTextDocumentLayout::Selection sel;
            sel.cursor = QTextCursor(s->doc);
            sel.cursor.setPosition(a);
            sel.cursor.setPosition(b, QTextCursor::KeepAnchor);
            sel.format = format;
            ctx.selections.append(sel);
        };
        if (wantMarks) {
            QTextCharFormat markFormat;
            markFormat.setBackground(markColor());
            // Marks are sorted by start; only those that can touch this page are handed over.
            auto it = std::lower_bound(m_marks.begin(), m_marks.end(), range.first,
                                       [](const TextRange& m, int pos) { return m.end() < pos; });
            for (; it != m_marks.end() && it->start <= range.second; ++it)
                addSelection(it->start, it->end(), markFormat);
        }
        if (wantSelection) {
            QTextCharFormat selFormat;
            selFormat.setBackground(options.selectionColor);
            selFormat.setForeground(options.selectionTextColor);
            const int a = std::max(options.selection.start, range.first);
            const int b = std::min(options.selection.end(), range.second);
            addSelection(a, b, selFormat);
        }
    }
    s->doc->documentLayout()->draw(painter, ctx);
    painter->restore();

    // Footer.
    if (options.footer && !m_footer.isEmpty()) {
        const int sectionIndex = sectionOfPage(page);
        // Only a footer that shows the page count needs the whole document paginated.
        const int pages = m_footer.text.contains(QLatin1String("{pages}")) ? pageCount() : 0;
        const QString text = m_footer.textFor(page + 1, pages, sectionIndex + 1, int(m_layout.size()));
        QFont font(m_footer.fontFamily);
        font.setPointSizeF(m_footer.pointSize);
        font.setBold(m_footer.bold);
        font.setItalic(m_footer.italic);
        QTextLayout layout(text, QFont(font, &m_device), &m_device);
        QTextOption option;
        option.setAlignment(m_footer.alignment);
        option.setWrapMode(QTextOption::NoWrap);
        option.setUseDesignMetrics(true);
        layout.setTextOption(option);
        const qreal left = twipsToUnits(s->page.marginLeft);
        const qreal width = paper.width() - left - twipsToUnits(s->page.marginRight);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid())
            line.setLineWidth(width);
        layout.endLayout();
        if (line.isValid()) {
            const qreal bottom = paper.height() - twipsToUnits(m_footer.distanceTwips);
            painter->setPen(Qt::black);
            layout.draw(painter, QPointF(left, bottom - line.height()));
        }
    }
    painter->restore();
}

QImage PagedDocument::pageImage(int page, int zoomPercent, double dpi, const RenderOptions& options) const
{
    const QSizeF units = pageSizeUnits(page);
    const double scale = zoomPercent / 100.0 * dpi / kLayoutDpi;
    const QSize size(std::max(1, int(std::lround(units.width() * scale))),
                     std::max(1, int(std::lround(units.height() * scale))));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    renderPage(&p, page, QRectF(QPointF(0, 0), QSizeF(size)), options);
    return image;
}

namespace {

QPageLayout pageLayoutFor(const QSizeF& twips)
{
    const QSizeF points(twips.width() / kTwipsPerPoint, twips.height() / kTwipsPerPoint);
    const bool landscape = points.width() > points.height();
    const QSizeF portrait = landscape ? points.transposed() : points;
    return QPageLayout(QPageSize(portrait, QPageSize::Point, QString(), QPageSize::ExactMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

} // namespace

bool PagedDocument::print(QPagedPaintDevice* device, int firstPage, int lastPage, int copies, QString* error,
                          const PrintStyle& style) const
{
    const int count = pageCount();
    if (count <= 0) {
        if (error)
            *error = style.noPages;
        return false;
    }
    if (firstPage <= 0 && lastPage <= 0) {
        firstPage = 1;
        lastPage = count;
    }
    firstPage = std::clamp(firstPage, 1, count);
    lastPage = std::clamp(lastPage <= 0 ? count : lastPage, firstPage, count);
    copies = std::max(1, copies);

    device->setPageLayout(pageLayoutFor(pageSizeTwips(firstPage - 1)));
    QPainter painter;
    if (!painter.begin(device)) {
        if (error)
            *error = style.cannotBegin;
        return false;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    bool first = true;
    for (int copy = 0; copy < copies; ++copy) {
        for (int page = firstPage - 1; page < lastPage; ++page) {
            const QSizeF twips = pageSizeTwips(page);
            if (!first) {
                device->setPageLayout(pageLayoutFor(twips));
                if (!device->newPage()) {
                    if (error)
                        *error = style.newPageRefused;
                    painter.end();
                    return false;
                }
            }
            first = false;
            const QRectF target(0, 0, twips.width() / kTwipsPerInch * device->logicalDpiX(),
                                twips.height() / kTwipsPerInch * device->logicalDpiY());
            if (style.paint)
                style.paint(painter, page, target);
            else
                renderPage(&painter, page, target);
        }
    }
    if (!painter.end()) {
        if (error)
            *error = style.cannotFinish;
        return false;
    }
    return true;
}

bool PagedDocument::print(QPrinter* printer, QString* error, const PrintStyle& style) const
{
    printer->setFullPage(true);
    int first = 0;
    int last = 0;
    if (printer->printRange() == QPrinter::PageRange) {
        first = printer->fromPage();
        last = printer->toPage();
    }
    const int copies = printer->supportsMultipleCopies() ? 1 : printer->copyCount();
    return print(static_cast<QPagedPaintDevice*>(printer), first, last, copies, error, style);
}

bool PagedDocument::writePdf(const QString& fileName, QString* error) const
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(fileName, file.errorString());
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("Vestara"));
        writer.setTitle(m_master->metaInformation(QTextDocument::DocumentTitle));
        if (!print(&writer, 0, 0, 1, error)) {
            file.cancelWriting();
            return false;
        }
    }
    if (!file.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write %1: %2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Find and mark

TextRange PagedDocument::find(const QString& text, int from, FindFlags flags) const
{
    if (text.isEmpty())
        return {};
    QTextDocument::FindFlags qt;
    if (flags & FindFlag::MatchCase)
        qt |= QTextDocument::FindCaseSensitively;
    if (flags & FindFlag::WholeWords)
        qt |= QTextDocument::FindWholeWords;
    const int length = m_master->characterCount() - 1;
    if (flags & FindFlag::Backward) {
        qt |= QTextDocument::FindBackward;
        if (from < 0 || from > length)
            from = length;
        if (from == 0)
            return {};
    } else {
        if (from < 0)
            from = 0;
        if (from > length)
            return {};
    }
    const QTextCursor hit = m_master->find(text, from, qt);
    if (hit.isNull() || !hit.hasSelection())
        return {};
    return {hit.selectionStart(), hit.selectionEnd() - hit.selectionStart()};
}

int PagedDocument::markAll(const QString& text, FindFlags flags)
{
    flags &= ~FindFlags(FindFlag::Backward);
    m_marks.clear();
    TextRange hit = find(text, 0, flags);
    while (hit.isValid()) {
        m_marks.push_back(hit);
        hit = find(text, hit.start + 1, flags);
    }
    emit marksChanged();
    return int(m_marks.size());
}

void PagedDocument::markRange(const TextRange& range)
{
    m_marks.clear();
    if (range.isValid())
        m_marks.push_back(range);
    emit marksChanged();
}

void PagedDocument::clearMarks()
{
    if (m_marks.empty())
        return;
    m_marks.clear();
    emit marksChanged();
}

} // namespace textcontrol
