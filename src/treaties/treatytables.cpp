#include "treaties/treatytables.h"

#include "common/files.h"
#include "common/messages.h"
#include "common/tablecalls.h"
#include "common/yield.h"
#include "xbase/relation.h"

#include <QDir>
#include <cmath>

namespace treaties {

using namespace vestara;

namespace {

// The table `name` of the database folder; null when it cannot be opened, with `failure` naming
// the table and the engine's reason (a damaged index or memo file must not look like a click that
// did nothing).
TableHandle openTable(ModDefinition& s, const char* name, ErrorInfo& failure)
{
    CodeBaseErrorPending(s.codeEngine); // an earlier, handled failure is not this open's
    const QString path = JoinPath(s.databaseFolder, QLatin1String(name));
    TableHandle table = d4open(s.codeEngine, path);
    const ErrorInfo reason = EngineError(s.codeEngine);
    if (!CodeBaseErrorPending(s.codeEngine) && table)
        return table;
    if (table)
        d4close(table);
    if (s.codeEngine && s.codeEngine->reportOpenErrors()) {
        QString text = QStringLiteral("Tabel %1 tidak dapat dibuka.").arg(QLatin1String(name));
        text += QStringLiteral("\r\n") + QDir::toNativeSeparators(path);
        if (!reason.text.isEmpty())
            text += QStringLiteral("\r\n") + reason.text;
        failure = makeError(err::TableOpen, text);
    }
    return nullptr;
}

void optimisationOn(ModDefinition& s)
{
    if (!s.optimizeMemory)
        return;
    if (s.optimizeType == 2)
        s.savedMemoryLimit = code4memStartMax(s.codeEngine, s.memoryAmount);
    s.lastResult = code4optStart(s.codeEngine);
    for (TableHandle t : {s.mainTable, s.lookupTable, s.auxiliaryTable})
        s.lastResult = d4optimizeVB(t, 1);
}

void optimisationOff(ModDefinition& s)
{
    if (!s.optimizeMemory)
        return;
    for (TableHandle t : {s.mainTable, s.lookupTable, s.auxiliaryTable})
        if (t)
            s.lastResult = d4optimizeVB(t, 0);
    s.lastResult = code4optSuspend(s.codeEngine);
    if (s.optimizeType == 2)
        s.savedMemoryLimit = code4memStartMax(s.codeEngine, s.savedMemoryLimit);
}

void closeEverything(ModDefinition& s)
{
    if (s.mainRelation)
        relate4freeVB(s.mainRelation, 0);
    if (s.codeEngine)
        s.lastResult = code4close(s.codeEngine);
    CodeBaseErrorPending(s.codeEngine);
    s.mainRelation = nullptr;
    s.mainTable = nullptr;
    s.lookupTable = nullptr;
    s.auxiliaryTable = nullptr;
    s.recordList.clear();
    s.recordCount = 0;
}

ErrorInfo layoutError(const QString& text)
{
    return makeError(err::TableLayout, text);
}

} // namespace

bool OpenTreatyTables(ModDefinition& s, const ProgressFn& progress, ErrorInfo* failure)
{
    ErrorInfo why;
    bool optimised = false;
    auto fail = [&]() {
        if (optimised)
            optimisationOff(s);
        if (s.mainTable)
            closeEverything(s);
        if (failure)
            *failure = why;
        else if (why)
            ReportError(why);
        return false;
    };
    s.mainTable = openTable(s, kTreatyTable, why);
    if (!s.mainTable)
        return fail();
    s.lookupTable = openTable(s, kCountryTable, why);
    if (s.lookupTable)
        s.auxiliaryTable = openTable(s, kStatusTable, why);
    if (!s.lookupTable || !s.auxiliaryTable)
        return fail();

    // The joins need their tags; without them no row could name its country or status.
    TagHandle countryTag = d4tag(s.lookupTable, QLatin1String(kCountryTag));
    TagHandle statusTag = d4tag(s.auxiliaryTable, QLatin1String(kStatusTag));
    CodeBaseErrorPending(s.codeEngine);
    if (!countryTag || !statusTag) {
        why = countryTag ? layoutError(QStringLiteral("Tabel %1 tidak memiliki tag %2.")
                                           .arg(QLatin1String(kStatusTable), QLatin1String(kStatusTag)))
                         : layoutError(QStringLiteral("Tabel %1 tidak memiliki tag %2.")
                                           .arg(QLatin1String(kCountryTable), QLatin1String(kCountryTag)));
        return fail();
    }
    s.mainRelation = relate4init(s.mainTable);
    if (!s.mainRelation) {
        why = layoutError(QStringLiteral("Tabel P3B tidak dapat dihubungkan."));
        return fail();
    }
    optimisationOn(s);
    optimised = true;
    if (!relate4createSlave(s.mainRelation, s.lookupTable, QStringLiteral("IDNEGARA"), countryTag) ||
        !relate4createSlave(s.mainRelation, s.auxiliaryTable, QStringLiteral("IDSTATUS"), statusTag)) {
        why = layoutError(QStringLiteral("Tabel P3B tidak dapat dihubungkan: %1").arg(code4errorText(s.codeEngine)));
        CodeBaseErrorPending(s.codeEngine);
        return fail();
    }
    if (progress)
        progress(0);
    if (!ListTreaties(s, CatalogueMode::Effective, progress, &why))
        return fail();
    if (progress && s.recordCount == 0)
        progress(100);
    return true;
}

void CloseTreatyTables(ModDefinition& s)
{
    optimisationOff(s);
    closeEverything(s);
}

bool ListTreaties(ModDefinition& s, CatalogueMode mode, const ProgressFn& progress, ErrorInfo* failure)
{
    if (!s.mainRelation) {
        if (failure)
            *failure = layoutError(QStringLiteral("Tabel P3B tidak terbuka."));
        return false;
    }
    const QString previousQuery = QString::fromLatin1(s.mainRelation->query());
    int rc = relate4querySet(s.mainRelation, CatalogueQuery(mode));
    if (rc >= 0)
        rc = relate4sortSet(s.mainRelation, QLatin1String(kCatalogueSort));
    if (rc >= 0)
        rc = relate4top(s.mainRelation); // 0, or past the end of an empty list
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
    int lastPercent = -1;
    for (std::size_t i = 0; i < n; ++i) {
        list.push_back(std::int32_t(records[i]));
        if (progress) {
            YieldToEventLoop();
            const int percent = int(std::nearbyint(double(i + 1) * 100.0 / double(n)));
            if (percent != lastPercent) {
                progress(percent);
                lastPercent = percent;
            }
        }
    }
    s.recordList = std::move(list);
    s.recordCount = std::int32_t(s.recordList.size());
    s.lastResult = rc;
    return true;
}

TreatyCatalogue::Switch TreatyCatalogue::switchTo(ModDefinition& s, CatalogueMode mode, ErrorInfo* failure)
{
    if (mode == m_mode)
        return Switch::Unchanged;
    if (!ListTreaties(s, mode, {}, failure))
        return Switch::Failed;
    m_mode = mode;
    return Switch::Switched;
}

} // namespace treaties
