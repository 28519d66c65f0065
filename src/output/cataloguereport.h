#pragma once
// The catalogue reports without their windows: for a catalogue kind ("Peraturan", "Treaty",
// "KURSBI") the layout file of the program folder's "Face/", the recordset that feeds it, the
// page orientation, the Kurs BI title fields, pagination for the preview and writing to an RTF
// or PDF file. The preview (FrmKatalog) and the export dialog (FrmExportCatalogue) drive it.
//
//   CatalogueReport report(QStringLiteral("Peraturan"), CatalogueUse::Preview);
//   if (!report.loadLayout()) show(report.error());
//   if (!report.buildRows(progress, printer.pageLayout())) ...;   // reads recordList
//   report.renderer().setCallbacks(...);  report.renderer().paginate();
#include "output/recordsets.h"
#include "report/layout.h"
#include "report/renderer.h"

#include <QPageLayout>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace output {

// Catalogue kinds, as the callers set `catalogueKind`.
inline constexpr char kKindRegulations[] = "Peraturan";
inline constexpr char kKindTreaties[] = "Treaty";
inline constexpr char kKindKursBI[] = "KURSBI";

enum class CatalogueUse
{
    Preview,
    Export,
};

enum class ExportFormat
{
    Rtf,
    Pdf,
};

// What the Kurs BI window's by-currency view shows: the captions of its three labels and the
// displayed texts of its grid's columns "Tanggal", "Nilai Jual", "Nilai Beli", "Nilai Tengah".
struct KursBIReport
{
    QString kursLabel;     // lblKurs: the rate kind, e.g. "Kurs Transaksi"
    QString mataUangLabel; // lblMataUang: the currency line
    QString tanggalLabel;  // lblTanggal: the date range
    std::vector<QStringList> rows;
};

// The layout file of a kind ("Catalogue.xml", "Treaty.xml", "BI.xml"); empty for another kind.
QString LayoutFileName(const QString& kind);
// Its full path in the program folder (found without regard to case); the expected path when
// the file is missing.
QString LayoutPath(const QString& kind);
// The report name every layout file holds.
inline constexpr char kReportName[] = "Vestara";

// One rendering or export of one catalogue. Not copyable; the recordset lives as long as the
// report, because the preview draws its pages from it on demand.
class CatalogueReport
{
public:
    CatalogueReport(QString kind, CatalogueUse use);
    ~CatalogueReport();
    CatalogueReport(const CatalogueReport&) = delete;
    CatalogueReport& operator=(const CatalogueReport&) = delete;

    QString kind() const { return m_kind; }
    CatalogueUse use() const { return m_use; }
    // The source of a "KURSBI" report (its grid rows and label captions).
    void setKursBI(KursBIReport source) { m_kursBI = std::move(source); }

    // Loads the kind's layout. False, with error() naming the file and the problem, when the
    // kind is unknown (or has no export) or the file is missing or cannot be read.
    bool loadLayout();
    // Builds a new recordset for the kind (replacing the last one), binds it and sets the
    // orientation: treaties landscape; an export of regulations portrait; the preview of
    // regulations and Kurs BI rates as `previewPage` (paper size and orientation) says. Adds the
    // Kurs BI title fields. False with error() when the rows cannot be built, or stopped
    // (cancelled() then).
    bool buildRows(const RowProgress& progress, const std::optional<QPageLayout>& previewPage = std::nullopt);

    // The renderer over the loaded layout and the built rows (pagination, drawing, printing).
    report::Renderer& renderer() { return *m_renderer; }
    const report::Renderer& renderer() const { return *m_renderer; }
    bool hasRows() const { return m_recordset != nullptr; }
    qint32 rowCount() const;

    // Writes the report to a file (replaced only when complete).
    report::RenderResult write(const QString& path, ExportFormat format);

    QString error() const { return m_error; }
    bool cancelled() const { return m_cancelled; }

private:
    void addKursBITitles();

    QString m_kind;
    CatalogueUse m_use;
    KursBIReport m_kursBI;
    std::unique_ptr<report::Renderer> m_renderer;
    std::unique_ptr<report::SnapshotRecordset> m_recordset;
    bool m_layoutLoaded = false;
    QString m_error;
    bool m_cancelled = false;
};

// The Kurs BI report header's four title fields: ids, and their places in twips.
inline constexpr char kTitleFieldIds[4][10] = {"FldTitle1", "FldTitle2", "FldTitle3", "FldTitle4"};

} // namespace output
