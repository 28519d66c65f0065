#pragma once
// The exchange-rate tables of the sample database: the Finance Minister's weekly decree rates
// (DFKMK, each decree also a regulation in DFRULE, its legal basis) and Bank Indonesia's daily
// rates (DFBIDATA) with the currency list (DFBICODE).
//
// The rates follow one deterministic model per currency (a drift between a mid-2000 and a
// mid-2015 level with a mean-reverting daily wobble), so a decree's rates are the Bank Indonesia
// middle rates of the working day before it takes effect, as in real life. The data carry the
// quirks a reader must cope with: the yen quoted per 100 units, currencies quoted only from some
// year on (zero before), banknote rates missing on some days (zero), and one currency (VND) that
// DFBIDATA quotes but DFBICODE does not list.
#include "common/errors.h"
#include "sampledb/sampledata.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace xbase {
class Engine;
}

namespace sampledata {

struct RateCurrency
{
    QString code;       // three letters, as DFBICODE's KODE and the rate field names use it
    QString name;       // DFBICODE's KETERANGAN
    QString decreeName; // how a decree lists it, e.g. "Dolar Amerika Serikat (USD)"
    int unit = 1;       // units a rate is quoted for
    double level2000 = 0;
    double level2015 = 0;
    bool inBiData = true;   // quoted in DFBIDATA
    bool inBiCodes = true;  // listed in DFBICODE
    bool banknotes = false; // DFBIDATA also has its banknote fields
    bool inDecrees = false; // listed in the decrees' rate lists
    int quotedFrom = 0;     // year from which Bank Indonesia quotes it (0: always)
};

// Every currency of the model, in DFBIDATA's field order (US dollar first, then as Bank
// Indonesia lists them; not code order).
const std::vector<RateCurrency>& RateCurrencies();

// The first and last day of the data.
QDate RatesLastDate();
// Bank Indonesia's working days from `years` back to RatesLastDate(), oldest first.
std::vector<QDate> BiRateDays(int years);

// "13.338,00": the way a decree writes a rate.
QString DecreeRateText(double rate);

struct KmkDecree
{
    std::int32_t id = 0;     // DFKMK.ID, from 1 in date order
    std::int32_t ruleId = 0; // DFRULE.ID of the decree itself (IDPERATURAN)
    QDate start;             // a Wednesday
    QDate end;               // the Tuesday after
    QDate issued;            // the decree's own date (DFRULE.TGL)
    std::int32_t number = 0; // numbered from 1 each year
    QString documentNumber;  // "25/KM.10/2015"
    QStringList rateLines;   // "Dolar Amerika Serikat (USD);1;13.338,00"
};

// The `count` newest weekly decrees, oldest first; the newest takes effect on the last Wednesday
// on or before RatesLastDate() - 6. DFRULE IDs count from `firstRuleId`.
std::vector<KmkDecree> GenerateKmkDecrees(std::uint64_t seed, int count, std::int32_t firstRuleId);

// DAFTARKURSKMK: the rate lines joined by CR LF, with no separator after the last.
QString KmkRateMemo(const KmkDecree& d);

// DFKMK (tag ID_TG), the decrees appended to DFRULE (which must exist, with its ID_TG), DFBIDATA
// and DFBICODE (tag KODE_TG) in `databaseFolder`. `options.kmkDecrees` decrees and
// `options.biYears` years of daily rates; with 0 the table is written empty.
common::ErrorInfo WriteRateTables(xbase::Engine& engine, const QString& databaseFolder,
                                   const Options& options, std::int32_t firstRuleId);

} // namespace sampledata
