#pragma once
// The report recordsets of the catalogue reports. Each takes a snapshot of its source when it
// is constructed (one row per listed record, read once, the values formatted as the report
// shows them) and then serves the report from memory alone through IVSReportRecordset.
//
//   ClassKatalog, ClassExportCatalog  the regulation catalogue: the records of `recordList`
//                                     (in `mainTable`, DFRULE), in list order
//   ClassTreaty, ClassExportTreaty    the treaty catalogue: `mainRelation` walked from its top
//   ClassBI                           the Bank Indonesia rates of one currency, as its grid shows them
//
// Building yields to the event loop once per row and reports its progress on the rendering
// window's percent bar. Values are kept one per field, so a "|" inside a value reaches the
// report whole.
#include "report/recordset.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <vector>

namespace output {

// Field names of the recordsets (what the layouts bind).
namespace fields {
inline const QStringList catalogue{QStringLiteral("NomorDokumen"), QStringLiteral("Tanggal"),
                                   QStringLiteral("Perihal")};
inline const QStringList treaty{QStringLiteral("NamaNegara"), QStringLiteral("Status"),
                                QStringLiteral("Signed"), QStringLiteral("Effective"),
                                QStringLiteral("Perihal")};
inline const QStringList rates{QStringLiteral("Tanggal"), QStringLiteral("Jual"), QStringLiteral("Beli"),
                               QStringLiteral("Tengah")};
} // namespace fields

// Captions the recordsets show on their window's label while they build.
inline constexpr char kCaptionCatalogue[] = "Menyiapkan Tabel Katalog Peraturan ...";
inline constexpr char kCaptionTreaty[] = "Menyiapkan Tabel Katalog P3B ...";
inline constexpr char kCaptionRates[] = "Menyiapkan Tabel Kurs BI ...";

// The percent bar and label of the window that renders. Every member may be empty. The building
// yields once per row (YieldInWork): its window's Stop, or a close, meanwhile stops it (the
// constructor throws, cancelled()).
struct RowProgress
{
    std::function<void(bool shown)> showBar;
    std::function<void(int percent)> setPercent;
    std::function<void(const QString& caption)> setCaption;
};

// Why a recordset could not be built: its source cannot be read, or the user stopped it.
class BuildError : public std::runtime_error
{
public:
    BuildError(const QString& description, bool cancelled = false);
    QString description() const { return m_description; }
    bool cancelled() const { return m_cancelled; }

private:
    QString m_description;
    bool m_cancelled;
};

// Regulation catalogue for the print preview: NOMORDOKUMEN as stored (blank-padded), TGL as
// "DD/MM/CCYY", PERIHALDOKUMEN whole. Needs `mainTable` (DFRULE) and `recordList`/`recordCount`.
// Leaves `mainTable` on the last listed record. Throws BuildError.
class ClassKatalog : public report::SnapshotRecordset
{
public:
    explicit ClassKatalog(const RowProgress& progress = {});
};

// The same rows for the export, with the number's trailing blanks removed; the bar is left
// shown (at 0 %) when done and the label keeps the dialog's own text.
class ClassExportCatalog : public report::SnapshotRecordset
{
public:
    explicit ClassExportCatalog(const RowProgress& progress = {});
};

// Treaty catalogue: `mainRelation` (DFTREATY with DFTREATYNEGARA as `lookupTable` and
// DFTREATYSTATUS as `auxiliaryTable`) walked from its top in its current query and sort. Dates
// stored as 1945-01-01 (no date) show "-". Leaves the relation past its end. Throws BuildError.
class ClassTreaty : public report::SnapshotRecordset
{
public:
    explicit ClassTreaty(const RowProgress& progress = {});
};

class ClassExportTreaty : public report::SnapshotRecordset
{
public:
    explicit ClassExportTreaty(const RowProgress& progress = {});
};

// Rates of one currency: the grid's rows in display order, each the displayed texts of its
// columns "Tanggal", "Nilai Jual", "Nilai Beli" and "Nilai Tengah" (the running number left out).
class ClassBI : public report::SnapshotRecordset
{
public:
    explicit ClassBI(const std::vector<QStringList>& gridRows, const RowProgress& progress = {});
};

} // namespace output
