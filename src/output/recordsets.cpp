/*
 * Builds the rows behind the report recordsets by walking the open tables in the shared md() state
 * once and formatting each value as text. A local Progress wraps the caller's RowProgress
 * callbacks and sends a percent only when it changes. On every row it yields to the event loop and
 * throws a cancelled BuildError when the work has been stopped. A missing table, a missing field
 * or a failed read throws a BuildError that is not cancelled, so a constructor either completes
 * its snapshot or throws. The catalogue and treaty builders move the shared table or relation
 * cursor, while the rates builder reads only the grid it is given.
 */
#include "output/recordsets.h"

#include "common/progress.h"
#include "common/state.h"
#include "common/tablecalls.h"
#include "common/yield.h"

#include <algorithm>

namespace output {

using namespace common;

BuildError::BuildError(const QString& description, bool cancelled)
    : std::runtime_error(description.toStdString()), m_description(description), m_cancelled(cancelled)
{}

namespace {

// Drives the rendering window's bar and label for one build and checks its Stop button.
class Progress
{
public:
    // Holds the sink by reference, so the RowProgress must outlive the build. Each constructor
    // below uses it only during its own call.
    explicit Progress(const RowProgress& sink) : m_sink(sink) {}

    // Shows the bar and resets it to 0. The caption is replaced only when one is given, so an
    // empty caption leaves the label's current text.
    void start(const QString& caption)
    {
        if (m_sink.showBar)
            m_sink.showBar(true);
        set(0);
        if (!caption.isEmpty() && m_sink.setCaption)
            m_sink.setCaption(caption);
    }
    // m_last starts at -1, so the first set(0) always reaches the bar. Later repeats of the same
    // value are not sent.
    void set(int percent)
    {
        if (percent != m_last && m_sink.setPercent)
            m_sink.setPercent(percent);
        m_last = percent;
    }
    // Once per row: lets the event loop run, then honours a Stop pressed meanwhile.
    void yield()
    {
        if (!YieldInWork())
            throw BuildError(QStringLiteral("Proses dihentikan."), true);
    }
    // Resets the bar to 0 and hides it only when hideBar is true, so a build that passes false
    // leaves the bar shown at 0.
    void finish(bool hideBar)
    {
        set(0);
        if (hideBar && m_sink.showBar)
            m_sink.showBar(false);
    }

private:
    const RowProgress& m_sink;
    int m_last = -1;
};

// When d4field gives no handle, the build stops before any row is read, with an error naming both
// the table and the field.
FieldHandle requireField(TableHandle table, const QString& name, const QString& tableName)
{
    FieldHandle field = d4field(table, name);
    if (!field)
        throw BuildError(QStringLiteral("Tabel %1 tidak memiliki field %2.").arg(tableName, name));
    return field;
}

// The rows of the regulation catalogue, in the order of `recordList`.
std::vector<QStringList> buildCatalogRows(bool trimNumber, const QString& caption, bool hideBar,
                                          const RowProgress& sink)
{
    ModDefinition& state = md();
    if (!state.mainTable)
        throw BuildError(QStringLiteral("Tabel peraturan (DFRULE) tidak terbuka."));
    // A count larger than the list would read past it; the list is what the catalogue shows.
    const qint64 n = std::clamp<qint64>(state.recordCount, 0, qint64(state.recordList.size()));
    const QString table = QStringLiteral("DFRULE");
    FieldHandle number = requireField(state.mainTable, QStringLiteral("NOMORDOKUMEN"), table);
    FieldHandle date = requireField(state.mainTable, QStringLiteral("TGL"), table);
    FieldHandle subject = requireField(state.mainTable, QStringLiteral("PERIHALDOKUMEN"), table);

    std::vector<QStringList> rows;
    // Uses the clamped count: a recordCount of 500 with 480 listed reserves and walks 480 rows,
    // and a negative count gives no rows.
    rows.reserve(size_t(n));
    Progress progress(sink);
    progress.start(caption);
    for (qint64 i = 0; i < n; ++i) {
        progress.yield();
        // The percent is set before the row is read, so it uses i rather than i + 1.
        progress.set(WalkPercent(i, n));
        const std::int32_t record = state.recordList[size_t(i)];
        // The positioning result is kept in the shared state as well as checked.
        state.lastResult = GoToRecord(state.mainTable, record);
        // Reading on after a failed positioning would repeat the previous record's values.
        if (state.lastResult != 0)
            throw BuildError(
                QStringLiteral("Catatan nomor %1 dari tabel DFRULE tidak dapat dibaca (kode %2).")
                    .arg(record)
                    .arg(state.lastResult));
        QString numberText = ReadFieldText(number);
        // Only trailing blanks are removed and leading ones stay. For example, "12/2020   "
        // becomes "12/2020".
        if (trimNumber) {
            qsizetype end = numberText.size();
            while (end > 0 && numberText.at(end - 1) == u' ')
                --end;
            numberText.truncate(end);
        }
        // Each row holds the number, the date reformatted to DD/MM/CCYY and the whole memo, in the
        // order of fields::catalogue.
        rows.push_back({numberText, FormatDate(ReadFieldText(date), QStringLiteral("DD/MM/CCYY")),
                        ReadMemoText(subject)});
    }
    progress.finish(hideBar);
    return rows;
}

// A treaty date: 1945-01-01 stands for "no date".
QString treatyDate(FieldHandle field)
{
    const QString stored = ReadFieldText(field);
    if (stored == QLatin1String("19450101"))
        return QStringLiteral("-");
    return FormatDate(stored, QStringLiteral("DD/MM/CCYY"));
}

std::vector<QStringList> buildTreatyRows(bool hideBar, const RowProgress& sink)
{
    ModDefinition& state = md();
    // All four handles are needed: the relation drives the walk, and the three tables supply the
    // fields.
    if (!state.mainRelation || !state.mainTable || !state.lookupTable || !state.auxiliaryTable)
        throw BuildError(QStringLiteral("Tabel P3B tidak terbuka."));
    FieldHandle country =
        requireField(state.lookupTable, QStringLiteral("NEGARA"), QStringLiteral("DFTREATYNEGARA"));
    FieldHandle status = requireField(state.auxiliaryTable, QStringLiteral("NAMASTATUSTREATY"),
                                      QStringLiteral("DFTREATYSTATUS"));
    const QString table = QStringLiteral("DFTREATY");
    FieldHandle signedOn = requireField(state.mainTable, QStringLiteral("TANGGAL"), table);
    FieldHandle effective = requireField(state.mainTable, QStringLiteral("TGLEFEKTIF"), table);
    FieldHandle subject = requireField(state.mainTable, QStringLiteral("PERIHALDOKUMEN"), table);

    // The count only sizes the reservation and the percent. The walk ends when the relation does,
    // so a stale count neither drops nor adds rows.
    const qint64 n = std::max<qint64>(state.recordCount, 0);
    std::vector<QStringList> rows;
    rows.reserve(size_t(n));
    Progress progress(sink);
    progress.start(QString::fromLatin1(kCaptionTreaty));
    // The loop runs while the result is 0. A positive result ends it normally, so an empty
    // relation yields no rows.
    state.lastResult = relate4top(state.mainRelation);
    qint64 i = 0;
    while (state.lastResult == 0) {
        progress.yield();
        rows.push_back({TrimTrailingSpace(ReadFieldText(country)), TrimTrailingSpace(ReadFieldText(status)),
                        treatyDate(signedOn), treatyDate(effective), ReadMemoText(subject)});
        // Set after the row is added, so it uses i + 1, and the last of n rows reports
        // WalkPercent(n, n).
        progress.set(WalkPercent(i + 1, n));
        ++i;
        state.lastResult = relate4skip(state.mainRelation, 1);
    }
    // Only a negative code from top or skip is treated as a read error.
    if (state.lastResult < 0)
        throw BuildError(QStringLiteral("Tabel P3B tidak dapat dibaca (kode %1).").arg(state.lastResult));
    progress.finish(hideBar);
    return rows;
}

} // namespace

// Preview build: the number stays as stored, the caption is shown and the bar is hidden when done.
// The arguments are trimNumber, caption and hideBar in that order.
ClassKatalog::ClassKatalog(const RowProgress& progress)
    : SnapshotRecordset(fields::catalogue,
                        buildCatalogRows(false, QString::fromLatin1(kCaptionCatalogue), true, progress))
{}

ClassExportCatalog::ClassExportCatalog(const RowProgress& progress)
    : SnapshotRecordset(fields::catalogue, buildCatalogRows(true, QString(), false, progress))
{}

// Passing true hides the bar when done. The export variant below passes false and otherwise builds
// the same rows.
ClassTreaty::ClassTreaty(const RowProgress& progress)
    : SnapshotRecordset(fields::treaty, buildTreatyRows(true, progress))
{}

ClassExportTreaty::ClassExportTreaty(const RowProgress& progress)
    : SnapshotRecordset(fields::treaty, buildTreatyRows(false, progress))
{}

namespace {

std::vector<QStringList> buildRateRows(const std::vector<QStringList>& grid, const RowProgress& sink)
{
    const qint64 n = qint64(grid.size());
    std::vector<QStringList> rows;
    rows.reserve(grid.size());
    Progress progress(sink);
    progress.start(QString::fromLatin1(kCaptionRates));
    for (qint64 i = 0; i < n; ++i) {
        progress.yield();
        // Takes the first four cells and pads short rows with empty strings, so every row has
        // exactly four values for fields::rates. For example, a three-cell row gets an empty
        // Tengah.
        QStringList row = grid[size_t(i)].mid(0, 4);
        while (row.size() < 4)
            row.append(QString());
        rows.push_back(std::move(row));
        progress.set(WalkPercent(i, n));
    }
    // Both uses of ClassBI hide the bar when the build is done.
    progress.finish(true);
    return rows;
}

} // namespace

ClassBI::ClassBI(const std::vector<QStringList>& gridRows, const RowProgress& progress)
    : SnapshotRecordset(fields::rates, buildRateRows(gridRows, progress))
{}

} // namespace output
