#pragma once
// The report engine: paginates the rows of a recordset under a layout, then draws the
// pages one at a time through one code path onto any paint device (preview, printer,
// PDF, page images), or writes the same rows as an RTF document. Widget-free.
#include "report/layout.h"
#include "report/recordset.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class QPainter;
class QPrinter;
class QPagedPaintDevice;

namespace report {

enum class Outcome
{
    Done,
    Cancelled,
    Failed,
};

struct RenderResult
{
    Outcome outcome = Outcome::Done;
    QString error; // when Failed
    bool ok() const { return outcome == Outcome::Done; }
};

struct Callbacks
{
    // Whole percents 0..100, never decreasing within one operation; 100 when it is done.
    std::function<void(int percent)> progress;
    // Called once per row read and once per page drawn, so the caller can let its event
    // loop run (the caller's helper decides how often it really does).
    std::function<void()> yield;
    // Polled every 64 rows and before every page; true stops the operation (Cancelled).
    std::function<bool()> shouldCancel;
};

// The printable area of one page, in twips.
struct PageGeometry
{
    int pageWidth = 0;
    int pageHeight = 0;
    int marginLeft = 0;
    int marginTop = 0;
    int bodyWidth = 0;
    int bodyHeight = 0;
    static PageGeometry fromPageLayout(const QPageLayout& layout);
    bool operator==(const PageGeometry&) const = default;
};

class Renderer
{
public:
    explicit Renderer(ReportLayout layout = ReportLayout());
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    const ReportLayout& layout() const { return m_layout; }
    // For changes (orientation, the program's title fields); drops the pagination. A
    // change made during a yield ends the running operation (Failed).
    ReportLayout& editLayout();
    void setLayout(ReportLayout layout);

    // Binds the row source (not owned; it must outlive the rendering; nullptr: no rows).
    // Returns an error text, and binds nothing, when a field of the layout is not one of
    // the recordset's fields (names compare case-insensitively).
    QString setRecordset(IVSReportRecordset* recordset);
    // Values of "{name}" placeholders in the layout's texts ("productTitle", "userName", ...).
    void setParameters(const QHash<QString, QString>& parameters);
    // The date and time the texts print; by default the time of the pagination.
    void setPrintedAt(const QDateTime& when);
    void setCallbacks(Callbacks callbacks);

    // Reads every row once and splits them into pages for the layout's page. Drawing and
    // printing paginate by themselves when needed.
    RenderResult paginate();
    bool isPaginated() const { return m_paginated; }
    int pageCount() const;
    int rowCount() const { return m_rowCount; }
    PageGeometry geometry() const { return m_geometry; }

    // Draws page `page` (0-based) of the current pagination. The painter works in twips
    // with its origin at the printable area's top-left corner.
    RenderResult drawPage(QPainter& painter, int page);
    // The whole sheet of one page as an image at `dpi`, paginating first when needed; a
    // null image when the page does not exist or the rendering failed.
    QImage pageImage(int page, double dpi);

    // Prints onto a printer (also the printer of a QPrintPreviewWidget's paintRequested):
    // sets the layout's page on it, honours its page ranges and page order.
    RenderResult print(QPrinter* printer);
    // Writes a PDF file; an existing file is replaced only when the whole report is written.
    RenderResult writePdf(const QString& path);
    // Writes the rows as an RTF document: the report header, one table whose header row
    // repeats on every page, the report footer, the page footer with page numbers.
    RenderResult writeRtf(const QString& path);
    // The same document in memory (empty when it could not be made; `result` says why).
    QByteArray rtf(RenderResult* result = nullptr);

    // Asks the running operation to stop (from a Stop button served during a yield). The renderer
    // lies below the program's work scope and knows nothing of it: a caller that runs it as work
    // passes the work's stop in through Callbacks::shouldCancel instead.
    void cancel() { m_cancelRequested = true; }
    bool isBusy() const { return m_busy; }

    struct Prepared;
    // The rows of one page: compact, so a report of thousands of pages keeps no pictures.
    struct PageSpan
    {
        QVariant bookmark; // the first row's bookmark (invalid: the page has no rows)
        int firstRow = 0;  // 0-based index of the first row
        int rowCount = 0;
        int firstRowOffset = 0; // > 0: the first row continues from an earlier page
        int lastRowEnd = -1;    // >= 0: the (single) row is cut here and goes on next page
        bool reportFooter = false;
    };
    // The rows page `page` shows (after paginate()); an empty span for other pages.
    PageSpan pageSpan(int page) const;

private:
    friend class BusyGuard;
    RenderResult paginateImpl(const PageGeometry& geometry, int progressFrom, int progressTo);
    RenderResult ensurePaginated(const PageGeometry& geometry, int progressTo);
    RenderResult drawPages(QPagedPaintDevice* device, QPainter& painter, const std::vector<int>& pages,
                           int progressFrom, QPrinter* printer);
    RenderResult prepare(const PageGeometry& geometry);
    RenderResult buildRtf(QIODevice& out);
    bool cancelRequested();
    // Runs the caller's yield; false when the layout or recordset was changed meanwhile.
    bool yieldSafely();
    RenderResult changedWhileRendering();
    void reportProgress(int percent);
    QString resolve(const QString& name, const QString& argument, const void* context) const;

    ReportLayout m_layout;
    IVSReportRecordset* m_recordset = nullptr;
    QHash<QString, QString> m_parameters;
    QDateTime m_printedAt;
    bool m_printedAtFixed = false;
    Callbacks m_callbacks;

    bool m_paginated = false;
    bool m_busy = false;
    bool m_cancelRequested = false;
    int m_lastProgress = -1;
    quint64 m_generation = 0;
    PageGeometry m_geometry;
    std::vector<PageSpan> m_pages;
    int m_rowCount = 0;
    std::unique_ptr<Prepared> m_prepared;
};

} // namespace report
