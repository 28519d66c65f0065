#include "regulations/regulationtables.h"

#include "common/files.h"
#include "common/messages.h"
#include "common/tablecalls.h"
#include "common/yield.h"
#include "xbase/relation.h"

#include <QDir>
#include <cmath>

namespace regulations {

using namespace vestara;

QString FamilyFilter(const QString& documentFamily)
{
    for (const char* flag : {kFamilyTax, kFamilyCustoms, kFamilyOther})
        if (documentFamily == QLatin1String(flag))
            return documentFamily + QStringLiteral("=1");
    return {};
}

QString FamilyName(const QString& documentFamily)
{
    if (documentFamily == QLatin1String(kFamilyTax))
        return QStringLiteral("Peraturan Pajak");
    if (documentFamily == QLatin1String(kFamilyCustoms))
        return QStringLiteral("Peraturan Bea Cukai");
    if (documentFamily == QLatin1String(kFamilyOther))
        return QStringLiteral("Peraturan Lainnya");
    return QStringLiteral("Semua Peraturan");
}

namespace {

void closeEverything(ModDefinition& s)
{
    if (s.mainRelation)
        relate4freeVB(s.mainRelation, 0);
    if (s.favoriteRelation)
        relate4freeVB(s.favoriteRelation, 0);
    if (s.codeEngine)
        s.lastResult = code4close(s.codeEngine);
    CodeBaseErrorPending(s.codeEngine);
    s.mainRelation = nullptr;
    s.favoriteRelation = nullptr;
    s.mainTable = nullptr;
    s.lookupTable = nullptr;
    s.auxiliaryTable = nullptr;
    s.favoriteTable = nullptr;
    s.regulationIdField = nullptr;
}

// The table `name` of `folder`; null when it cannot be opened, with `failure` naming the table and
// the engine's reason (a damaged index or memo file must not look like a click that did nothing).
TableHandle openIn(ModDefinition& s, const QString& folder, const char* name, ErrorInfo& failure)
{
    CodeBaseErrorPending(s.codeEngine); // an earlier, handled failure is not this open's
    const QString path = JoinPath(folder, QLatin1String(name));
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

void optimisationOff(ModDefinition& s)
{
    if (!s.optimizeMemory)
        return;
    for (TableHandle t : {s.mainTable, s.lookupTable, s.favoriteTable})
        if (t)
            s.lastResult = d4optimizeVB(t, 0);
    s.lastResult = code4optSuspend(s.codeEngine);
    if (s.optimizeType == 2)
        s.savedMemoryLimit = code4memStartMax(s.codeEngine, s.savedMemoryLimit);
}

} // namespace

std::int32_t ListInOrder(ModDefinition& s, const QString& sortExpression, const ProgressFn& progress)
{
    s.recordList.clear();
    s.recordCount = 0;
    if (!s.mainRelation)
        return 0;
    s.lastResult = relate4sortSet(s.mainRelation, sortExpression);
    s.lastResult = relate4top(s.mainRelation);
    // The relation computes its selection once; taking its record numbers in walk order is the
    // same list a skip-by-one walk gives, without positioning the table on every record.
    if (s.lastResult == 0) {
        const std::vector<std::uint32_t>& records = s.mainRelation->records();
        const std::size_t n = records.size();
        s.recordList.reserve(n);
        int lastPercent = -1;
        for (std::size_t i = 0; i < n; ++i) {
            s.recordList.push_back(std::int32_t(records[i]));
            if (progress) {
                YieldToEventLoop();
                const int percent = int(std::lround(double(i + 1) * 100.0 / double(n)));
                if (percent != lastPercent) {
                    progress(percent);
                    lastPercent = percent;
                }
            }
        }
    }
    s.recordCount = std::int32_t(s.recordList.size());
    s.lastResult = relate4sortSet(s.mainRelation, QString());
    return s.recordCount;
}

bool OpenRegulationTables(ModDefinition& s, const ProgressFn& progress, ErrorInfo* failure)
{
    ErrorInfo openFailure;
    // Said by the caller when it asked for the failure, else here.
    auto fail = [&]() {
        if (failure)
            *failure = openFailure;
        else if (openFailure)
            ReportError(openFailure);
        return false;
    };
    s.mainTable = openIn(s, s.databaseFolder, "DFRULE", openFailure);
    if (!s.mainTable)
        return fail();
    s.favoriteTable = openIn(s, s.settingsFolder, "FAVORITE", openFailure);
    if (s.favoriteTable)
        s.lookupTable = openIn(s, s.databaseFolder, "LISTJENIS", openFailure);
    if (!s.favoriteTable || !s.lookupTable) {
        closeEverything(s);
        return fail();
    }
    s.auxiliaryTable = openIn(s, s.databaseFolder, "DFLAMP", openFailure);
    if (!s.auxiliaryTable) {
        closeEverything(s);
        return fail();
    }
    FieldHandle tgl = d4field(s.mainTable, QStringLiteral("TGL"));
    FieldHandle tahun = d4field(s.mainTable, QStringLiteral("TAHUN"));
    s.mainRelation = relate4init(s.mainTable);
    if (s.mainRelation)
        s.favoriteRelation = relate4init(s.favoriteTable);
    if (!s.mainRelation || !s.favoriteRelation) {
        closeEverything(s);
        return false;
    }
    if (s.optimizeMemory) {
        if (s.optimizeType == 2)
            s.savedMemoryLimit = code4memStartMax(s.codeEngine, s.memoryAmount);
        s.lastResult = code4optStart(s.codeEngine);
        for (TableHandle t : {s.mainTable, s.lookupTable, s.favoriteTable})
            s.lastResult = d4optimizeVB(t, 1);
    }
    s.lastResult = relate4querySet(s.mainRelation, FamilyFilter(s.documentFamily));

    if (progress)
        progress(0);
    ListInOrder(s, QStringLiteral("DESCEND(TGL)"), progress);
    s.newestDate = QDate();
    s.newestYear = 0;
    if (s.recordCount > 0 && GoToRecord(s.mainTable, s.recordList.front()) == 0) {
        s.newestDate = QDate::fromString(ReadFieldText(tgl), QStringLiteral("yyyyMMdd"));
        s.newestYear = f4long(tahun);
    }
    if (progress && s.recordCount == 0)
        progress(100);

    s.lastResult = 0;
    if (!relate4createSlave(s.mainRelation, s.lookupTable, QStringLiteral("IDJENIS"),
                            d4tag(s.lookupTable, QStringLiteral("IDJNS_TG"))))
        s.lastResult = -1;
    CodeBaseErrorPending(s.codeEngine);
    return true;
}

void UndoRegulationTables(ModDefinition& s)
{
    optimisationOff(s);
    closeEverything(s);
}

void CloseRegulationTables(ModDefinition& s)
{
    optimisationOff(s);
    closeEverything(s);
}

} // namespace regulations
