/*
 * Opens, lists and closes the treaty tables. TreatyTableSet describes the three tables and their
 * two joins once. OpenTreatyTables opens them through a session, refuses any table that was cut
 * short, and then builds the effective list. ListTreaties sets the main relation's query and sort
 * and copies its record numbers into recordList. CloseTreatyTables undoes the open.
 * TreatyCatalogue remembers the current mode, so a switch to the same mode does no work.
 */
#include "treaties/treatytables.h"

#include "common/files.h"
#include "common/progress.h"
#include "common/tablecalls.h"
#include "common/yield.h"
#include "xbase/inspect.h"
#include "xbase/relation.h"

#include <QDir>

namespace treaties {

using namespace common;

namespace {

ErrorInfo layoutError(const QString& text)
{
    return makeError(err::TableLayout, text);
}

// A table cut short (a copy or an unpacking that stopped early) would list fewer treaties without
// a word, or fail part-way with an engine code: the table is named with what it lost.
ErrorInfo cutShort(TableHandle table, const char* name)
{
    // A table that is not open reports no loss.
    if (!table)
        return {};
    const xbase::inspect::Loss loss = xbase::inspect::loss(*table);
    // For example, a header stating 120 records with only 117 whole gives 3 missing. The record
    // count is checked before the memo file.
    if (loss.missingRecords() > 0)
        return makeError(err::TableOpen,
                         QStringLiteral("Tabel %1 rusak: filenya terpotong. Kepalanya mencatat %2 catatan, tetapi "
                                        "hanya %3 yang utuh; %4 catatan hilang.")
                             .arg(QLatin1String(name))
                             .arg(loss.statedRecords)
                             .arg(loss.wholeRecords)
                             .arg(loss.missingRecords()));
    if (loss.memoCut)
        return makeError(err::TableOpen,
                         QStringLiteral("Tabel %1 rusak: file memonya terpotong, sehingga sebagian teksnya hilang.")
                             .arg(QLatin1String(name)));
    return {};
}

} // namespace

const docview::FeatureTableSet& TreatyTableSet()
{
    using docview::TableFolder;
    using docview::TableSlot;
    // The set is static, so it is built on the first call and every call returns the same object.
    static const docview::FeatureTableSet set{
        .tables = {{TableSlot::Main, TableFolder::Database, kTreatyTable},
                   {TableSlot::Lookup, TableFolder::Database, kCountryTable},
                   {TableSlot::Auxiliary, TableFolder::Database, kStatusTable}},
        .optimised = {TableSlot::Main, TableSlot::Lookup, TableSlot::Auxiliary},
        // Every row names its country and its status.
        .joins = {{kCountryTable, QStringLiteral("IDNEGARA"), QLatin1String(kCountryTag)},
                  {kStatusTable, QStringLiteral("IDSTATUS"), QLatin1String(kStatusTag)}}};
    return set;
}

QList<docview::CatalogueColumn> TreatyColumns()
{
    using docview::CatalogueColumn;
    using docview::TableSlot;
    return {
        CatalogueColumn::rowNumber(QStringLiteral("No."), 30),
        CatalogueColumn::field(QStringLiteral("Negara"), 170, TableSlot::Lookup, QStringLiteral("NEGARA")),
        CatalogueColumn::field(QStringLiteral("Status"), 65, TableSlot::Auxiliary,
                               QStringLiteral("NAMASTATUSTREATY"))};
}

bool OpenTreatyTables(ModDefinition& s, const ProgressFn& progress, ErrorInfo* failure)
{
    // Every failure after the open closes the tables again with the session.
    docview::TableSession session(TreatyTableSet());
    ErrorInfo why;
    // Every failure after the open also empties the list, so no earlier list outlives tables that
    // are closed again.
    auto fail = [&] {
        session.close();
        s.recordList.clear();
        s.recordCount = 0;
        return docview::OpenFailed(why, failure);
    };
    // A failed open returns at once: the list has not been touched yet.
    if (!session.open(s, &why))
        return docview::OpenFailed(why, failure);
    for (const auto& [table, name] : {std::pair{s.mainTable, kTreatyTable}, std::pair{s.lookupTable, kCountryTable},
                                      std::pair{s.auxiliaryTable, kStatusTable}})
        if ((why = cutShort(table, name)))
            return fail();
    // Progress starts at 0 before the list is built.
    if (progress)
        progress(0);
    if (!ListTreaties(s, CatalogueMode::Effective, progress, &why))
        return fail();
    // An empty list never steps the reporter, so 100 is sent here to finish it.
    if (progress && s.recordCount == 0)
        progress(100);
    session.keep(); // the window's close path closes them (CloseTreatyTables)
    return true;
}

void CloseTreatyTables(ModDefinition& s)
{
    docview::CloseFeatureTables(s, TreatyTableSet());
    s.recordList.clear();
    s.recordCount = 0;
}

bool ListTreaties(ModDefinition& s, CatalogueMode mode, const ProgressFn& progress, ErrorInfo* failure)
{
    if (!s.mainRelation) {
        if (failure)
            *failure = layoutError(QStringLiteral("Tabel P3B tidak terbuka."));
        return false;
    }
    // The current query is saved so that a failed step can put the relation back as it was.
    const QString previousQuery = QString::fromLatin1(s.mainRelation->query());
    int rc = relate4querySet(s.mainRelation, CatalogueQuery(mode));
    if (rc >= 0)
        rc = relate4sortSet(s.mainRelation, QLatin1String(kCatalogueSort));
    if (rc >= 0)
        rc = relate4top(s.mainRelation); // 0, or past the end of an empty list
    // A negative code from any of the three steps ends here. The error text is read before the
    // restore so that it describes the step that failed.
    if (rc < 0) {
        const QString reason = code4errorText(s.codeEngine);
        relate4querySet(s.mainRelation, previousQuery);
        relate4top(s.mainRelation);
        CodeBaseErrorPending(s.codeEngine);
        s.lastResult = rc;
        if (failure)
            *failure = layoutError(QStringLiteral("Daftar P3B tidak dapat dibuat (kode %1).%2")
                                       .arg(rc)
                                       .arg(reason.isEmpty() ? QString() : QStringLiteral("\r\n") + reason));
        return false;
    }
    // The relation selects and sorts once; its record numbers in walk order are the list.
    const std::vector<std::uint32_t>& records = s.mainRelation->records();
    const std::size_t n = records.size();
    std::vector<std::int32_t> list;
    list.reserve(n);
    PercentReporter percent(progress, std::int64_t(n));
    // The loop yields only when a progress callback is given. A requested stop keeps the records
    // copied so far, so the list may be shorter than the relation.
    for (std::size_t i = 0; i < n; ++i) {
        list.push_back(std::int32_t(records[i]));
        if (progress) {
            if (!YieldInWork())
                break; // a close asked the list to stop
            percent.step(std::int64_t(i + 1));
        }
    }
    s.recordList = std::move(list);
    s.recordCount = std::int32_t(s.recordList.size());
    // On success, lastResult holds the code from the top step.
    s.lastResult = rc;
    return true;
}

TreatyCatalogue::Switch TreatyCatalogue::switchTo(ModDefinition& s, CatalogueMode mode, ErrorInfo* failure)
{
    // Asking for the current mode returns Unchanged without listing again.
    if (mode == m_mode)
        return Switch::Unchanged;
    if (!ListTreaties(s, mode, {}, failure))
        return Switch::Failed;
    // The mode changes only after a successful list, so a failed switch leaves both the mode and
    // recordList as they were.
    m_mode = mode;
    return Switch::Switched;
}

} // namespace treaties
