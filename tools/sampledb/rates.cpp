// The exchange-rate tables of the sample database: DFKMK with its decrees in DFRULE, DFBIDATA
// and DFBICODE.
#include "sampledb/rates.h"

#include "common/files.h"
#include "common/tablecalls.h"
#include "sampledb/rng.h"
#include "sampledb/rtfbuilder.h"
#include "sampledb/tablewriter.h"
#include "xbase/engine.h"
#include "xbase/field.h"
#include "xbase/table.h"
#include "xbase/tag.h"
#include "xbase/value.h"

#include <cmath>
#include <map>

namespace sampledata {

using common::ErrorInfo;
using common::makeError;

namespace {

// Day index 0 of RateModel; RateModel::middle gives days before it the value of this day.
const QDate kModelStart(2000, 1, 1);
// The last day modelled. BiRateDays ends here, RatesLastDate returns it, and the newest decree
// ends on it or before it.
const QDate kLastDate(2015, 6, 30);
// Written into IDJENIS of every decree record appended to DFRULE.
constexpr std::int32_t kKmkTypeId = 7; // LISTJENIS: "Keputusan Menteri Keuangan"

// Builds one currency entry. level2000 and level2015 are the middle rates at the two ends of the
// model. A quotedFrom of 0 means the currency is quoted in every year. The last two flags default
// to true, so only the trailing entries of RateCurrencies() pass them.
RateCurrency currency(const char* code, const char* name, const char* decreeName, int unit, double from,
                      double to, bool banknotes, bool inDecrees, int quotedFrom = 0, bool inBiData = true,
                      bool inBiCodes = true)
{
    RateCurrency c;
    c.code = QString::fromLatin1(code);
    c.name = QString::fromLatin1(name);
    // A null decreeName gives an empty string. Every code in kDecreeOrder has a non-null name, so
    // decree lines never use an empty one.
    c.decreeName = decreeName ? QString::fromLatin1(decreeName) : QString();
    c.unit = unit;
    c.level2000 = from;
    c.level2015 = to;
    c.banknotes = banknotes;
    c.inDecrees = inDecrees;
    c.quotedFrom = quotedFrom;
    c.inBiData = inBiData;
    c.inBiCodes = inBiCodes;
    return c;
}

// The order in which a decree lists its currencies.
const char* const kDecreeOrder[] = {"USD", "AUD", "CAD", "DKK", "HKD", "MYR", "NZD", "NOK",
                                    "GBP", "SGD", "SEK", "CHF", "JPY", "INR", "KWD", "PKR",
                                    "PHP", "SAR", "LKR", "THB", "BND", "EUR", "CNY", "KRW"};

// Rounds to cents, with halves away from zero: 13330.456 becomes 1333045.6, then 1333046, then
// 13330.46.
double round2(double v)
{
    return std::round(v * 100.0) / 100.0;
}

QString twoDigits(int n)
{
    // Pads to two digits, so 5 gives "05". Longer numbers are kept whole because rightJustified is
    // not asked to truncate.
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

QString monthName(int month)
{
    static const char* const names[] = {"Januari",   "Februari", "Maret",    "April",
                                        "Mei",       "Juni",     "Juli",     "Agustus",
                                        "September", "Oktober",  "November", "Desember"};
    // Expects a month of 1 to 12, which QDate::month gives for a valid date.
    return QString::fromLatin1(names[month - 1]);
}

QString longDate(const QDate& d)
{
    // The day is not padded, so 3 June 2015 gives "3 Juni 2015".
    return QStringLiteral("%1 %2 %3").arg(d.day()).arg(monthName(d.month())).arg(d.year());
}

bool isHoliday(const QDate& d)
{
    // Only these four fixed dates count as holidays. The 1 May holiday counts only from 2014
    // onward.
    const int m = d.month();
    const int day = d.day();
    return (m == 1 && day == 1) || (m == 8 && day == 17) || (m == 12 && day == 25) ||
           (m == 5 && day == 1 && d.year() >= 2014);
}

bool isWorkingDay(const QDate& d)
{
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so <= 5 keeps Monday to Friday.
    return d.dayOfWeek() <= 5 && !isHoliday(d);
}

// The middle rates of every currency on every day from kModelStart to kLastDate.
class RateModel
{
public:
    // Each currency gets its own random stream, from the seed, its index in RateCurrencies() and
    // salt 41. Reordering that list therefore changes every moved currency's path. There is one
    // value per day from kModelStart to kLastDate inclusive.
    explicit RateModel(std::uint64_t seed)
    {
        const auto& list = RateCurrencies();
        const int days = int(kModelStart.daysTo(kLastDate)) + 1;
        m_mid.resize(list.size());
        for (std::size_t c = 0; c < list.size(); ++c) {
            Rng rng = Rng::forItem(seed, c, 41);
            std::vector<double>& mid = m_mid[c];
            mid.resize(std::size_t(days));
            double wobble = 0;
            // The trend is geometric between the two levels: at t = 0 it is level2000, at t =
            // days-1 it is level2015. For USD the ratio is 13330/8700 ≈ 1.532, so halfway through
            // the trend is 8700·√1.532 ≈ 10769.
            const double ratio = list[c].level2015 / list[c].level2000;
            for (int t = 0; t < days; ++t) {
                // A sum of four uniforms is close enough to a normal step.
                double step = 0;
                for (int k = 0; k < 4; ++k)
                    step += double(rng.below(10001)) / 10000.0 - 0.5;
                // The wobble decays by 0.996 each day, so it keeps pulling back toward the trend.
                // The step sum stays within ±2, so one day moves the log level by at most ±0.012.
                // A wobble of 0.05 puts the rate about 5.1% above the trend.
                wobble = 0.996 * wobble + step * 0.006;
                const double level = list[c].level2000 * std::pow(ratio, double(t) / double(days - 1));
                // Values are stored already rounded to cents.
                mid[std::size_t(t)] = round2(level * std::exp(wobble));
            }
        }
    }

    // The day is clamped into the modelled span, so a date after kLastDate returns the last day's
    // rate. `currency` is an index into RateCurrencies() and is not checked.
    double middle(std::size_t currency, const QDate& day) const
    {
        const qint64 t = std::clamp<qint64>(kModelStart.daysTo(day), 0, qint64(m_mid[currency].size()) - 1);
        return m_mid[currency][std::size_t(t)];
    }

private:
    // Indexed as [currency position in RateCurrencies()][days since kModelStart].
    std::vector<std::vector<double>> m_mid;
};

// A linear search that returns list.size() when the code is absent. Every code in kDecreeOrder is
// in the list, so GenerateKmkDecrees always gets a valid index.
std::size_t currencyIndex(const QString& code)
{
    const auto& list = RateCurrencies();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].code == code)
            return i;
    return list.size();
}

// Opens an existing table to append to it (the decrees join DFRULE after the regulations).
class Appender
{
public:
    // The table must already exist. If opening fails, the error is recorded; field() then returns
    // null and start() refuses to write.
    Appender(xbase::Engine& engine, const QString& path) : m_engine(engine), m_path(path)
    {
        m_table = engine.open(path);
        if (!m_table)
            fail(QStringLiteral("cannot be opened (%1)").arg(engine.errorText()));
    }
    // close() clears m_table, so the table is closed here only if close() was never called.
    ~Appender()
    {
        if (m_table)
            m_engine.close(m_table);
    }
    // A missing field records an error and returns null. Callers check ok() before using the
    // pointers.
    xbase::Field* field(const char* name)
    {
        xbase::Field* f = m_table ? m_table->field(QString::fromLatin1(name)) : nullptr;
        if (!f)
            fail(QStringLiteral("has no field %1").arg(QLatin1String(name)));
        return f;
    }
    bool ok() const { return !m_error; }
    // Any negative code counts as a failure; zero and positive codes pass. Only the first failure
    // is kept.
    bool check(int rc)
    {
        if (rc < 0)
            fail(QStringLiteral("could not be written (%1: %2)").arg(rc).arg(m_engine.errorText()));
        return rc >= 0;
    }
    // Begins a new record and blanks its fields. The && chain stops at the first error, so nothing
    // more is written after one.
    bool start() { return ok() && check(m_table->appendStart()) && check(m_table->blank()); }
    // The record is appended only if nothing has failed so far, so a record with a failed
    // assignment is dropped.
    void finish()
    {
        if (ok())
            check(m_table->append());
    }
    // Returns the first error of the whole run. A close failure is recorded only when no earlier
    // error exists.
    ErrorInfo close()
    {
        if (m_table) {
            const int rc = m_engine.close(m_table);
            m_table = nullptr;
            if (rc < 0)
                fail(QStringLiteral("could not be closed (%1)").arg(m_engine.errorText()));
        }
        return m_error;
    }

private:
    // Keeps only the first failure, as "<path> <why>".
    void fail(const QString& why)
    {
        if (!m_error)
            m_error = makeError(common::err::TableWrite, QStringLiteral("%1 %2").arg(m_path, why));
    }

    xbase::Engine& m_engine;
    QString m_path;
    xbase::Table* m_table = nullptr;
    ErrorInfo m_error;
};

// Used three times: upper-cased in the body, cut to 254 characters for PERIHALSHO, and whole as
// the PERIHALDOK memo.
QString decreeSubject(const KmkDecree& d)
{
    return QStringLiteral("Nilai Kurs sebagai Dasar Pelunasan Bea Masuk, Pajak Pertambahan Nilai Barang dan "
                          "Jasa dan Pajak Penjualan atas Barang Mewah, dan Pajak Penghasilan yang Berlaku "
                          "untuk Tanggal %1 sampai dengan Tanggal %2")
        .arg(longDate(d.start), longDate(d.end));
}

// The decree's own text, as the legal-basis viewer shows it.
QByteArray decreeBody(const KmkDecree& d)
{
    RtfBuilder b;
    // Every heading line is centred and bold unless asked otherwise.
    auto centred = [&](const QString& text, bool bold = true) {
        b.paragraph(Align::Center, 0, 0, 60);
        b.text(text, RunStyle{bold, false, false});
    };
    centred(QStringLiteral("KEPUTUSAN MENTERI KEUANGAN REPUBLIK INDONESIA"));
    centred(QStringLiteral("NOMOR %1").arg(d.documentNumber));
    centred(QStringLiteral("TENTANG"));
    centred(decreeSubject(d).toUpper());
    centred(QStringLiteral("MENTERI KEUANGAN,"));
    // Each labelled clause (Menimbang, Menetapkan, PERTAMA, KEDUA) uses these settings. The
    // numbered legal bases below use 2100/-2100 to make room for their numbers.
    b.paragraph(Align::Justify, 1700, -1700);
    b.text(QStringLiteral(
               "Menimbang\t:\tbahwa dalam rangka pelaksanaan pemungutan Bea Masuk, Pajak Pertambahan "
               "Nilai Barang dan Jasa dan Pajak Penjualan atas Barang Mewah, dan Pajak Penghasilan, "
               "perlu menetapkan Keputusan Menteri Keuangan tentang Nilai Kurs sebagai Dasar "
               "Pelunasan Bea Masuk, Pajak Pertambahan Nilai Barang dan Jasa dan Pajak Penjualan atas "
               "Barang Mewah, dan Pajak Penghasilan yang berlaku untuk tanggal %1 sampai dengan "
               "tanggal %2;")
               .arg(longDate(d.start), longDate(d.end)));
    const QStringList bases = {
        QStringLiteral(
            "Undang-Undang Nomor 6 Tahun 1983 tentang Ketentuan Umum dan Tata Cara Perpajakan "
            "sebagaimana telah beberapa kali diubah terakhir dengan Undang-Undang Nomor 16 Tahun 2009;"),
        QStringLiteral(
            "Undang-Undang Nomor 7 Tahun 1983 tentang Pajak Penghasilan sebagaimana telah beberapa "
            "kali diubah terakhir dengan Undang-Undang Nomor 36 Tahun 2008;"),
        QStringLiteral(
            "Undang-Undang Nomor 8 Tahun 1983 tentang Pajak Pertambahan Nilai Barang dan Jasa dan "
            "Pajak Penjualan atas Barang Mewah sebagaimana telah beberapa kali diubah terakhir dengan "
            "Undang-Undang Nomor 42 Tahun 2009;"),
        QStringLiteral("Undang-Undang Nomor 10 Tahun 1995 tentang Kepabeanan sebagaimana telah diubah dengan "
                       "Undang-Undang Nomor 17 Tahun 2006;"),
    };
    // Only the first basis carries the "Mengingat" label. The others start with two tabs so their
    // numbers line up under it.
    for (int i = 0; i < bases.size(); ++i) {
        b.paragraph(Align::Justify, 2100, -2100);
        b.text((i == 0 ? QStringLiteral("Mengingat\t:\t") : QStringLiteral("\t\t")) +
               QStringLiteral("%1.\t").arg(i + 1) + bases[i]);
    }
    centred(QStringLiteral("MEMUTUSKAN:"));
    b.paragraph(Align::Justify, 1700, -1700);
    b.text(QStringLiteral("Menetapkan\t:\tKEPUTUSAN MENTERI KEUANGAN TENTANG ") + decreeSubject(d).toUpper() +
           QStringLiteral("."));
    b.paragraph(Align::Justify, 1700, -1700);
    b.text(QStringLiteral("PERTAMA\t:\tNilai kurs sebagai dasar pelunasan Bea Masuk, Pajak Pertambahan Nilai "
                          "Barang dan Jasa dan Pajak Penjualan atas Barang Mewah, dan Pajak Penghasilan yang "
                          "berlaku untuk tanggal %1 sampai dengan tanggal %2 adalah sebagai berikut:")
               .arg(longDate(d.start), longDate(d.end)));
    // A header row, then one row per rate line. Each line is "name;unit;rate", split on ';';
    // QStringList::value yields an empty cell if a part is missing.
    std::vector<QStringList> rows{{QStringLiteral("No."), QStringLiteral("Mata Uang"), QStringLiteral("Per"),
                                   QStringLiteral("Nilai (Rp)")}};
    for (int i = 0; i < d.rateLines.size(); ++i) {
        const QStringList f = d.rateLines[i].split(QLatin1Char(';'));
        rows.push_back({QStringLiteral("%1.").arg(i + 1), f.value(0), f.value(1), f.value(2)});
    }
    // One width for each of the four columns.
    b.table({700, 4200, 900, 1800}, rows);
    b.paragraph(Align::Justify, 1700, -1700);
    b.text(QStringLiteral("KEDUA\t:\tKeputusan Menteri Keuangan ini mulai berlaku pada tanggal %1.")
               .arg(longDate(d.start)));
    // The signing block sits at the same offset on every line, with one empty line left for the
    // signature.
    b.paragraph(Align::Left, 5200, 0, 0);
    b.text(QStringLiteral("Ditetapkan di Jakarta"));
    b.paragraph(Align::Left, 5200, 0, 0);
    b.text(QStringLiteral("pada tanggal %1").arg(longDate(d.issued)));
    b.paragraph(Align::Left, 5200, 0, 0);
    b.bold(QStringLiteral("a.n. MENTERI KEUANGAN"));
    b.paragraph(Align::Left, 5200, 0, 0);
    b.bold(QStringLiteral("KEPALA BADAN KEBIJAKAN FISKAL,"));
    b.paragraph(Align::Left, 5200, 0, 0);
    b.text(QString());
    b.paragraph(Align::Left, 5200, 0, 0);
    b.text(QStringLiteral("ttd."));
    return b.finish();
}

// Appends one DFRULE record per decree, so DFRULE must already exist. The decree's ruleId becomes
// its ID. The loop stops at the first failed start.
ErrorInfo appendDecreeRules(xbase::Engine& engine, const QString& databaseFolder,
                            const std::vector<KmkDecree>& decrees)
{
    Appender w(engine, common::JoinPath(databaseFolder, QStringLiteral("DFRULE")));
    auto* id = w.field("ID");
    auto* number = w.field("NOMORDOKUM");
    auto* tgl = w.field("TGL");
    auto* tahun = w.field("TAHUN");
    auto* nomor = w.field("NOMOR");
    auto* jenis = w.field("IDJENIS");
    auto* shown = w.field("PERIHALSHO");
    auto* subject = w.field("PERIHALDOK");
    auto* body = w.field("BODYDOKUME");
    // If any field is missing, nothing is appended and the first error is returned.
    if (!w.ok())
        return w.close();
    for (const KmkDecree& d : decrees) {
        if (!w.start())
            break;
        const QString s = decreeSubject(d);
        w.check(id->assignLong(d.ruleId));
        w.check(number->assign(QStringView(d.documentNumber)));
        w.check(tgl->assignDate(xbase::julianFromQDate(d.issued)));
        w.check(tahun->assignLong(d.issued.year()));
        w.check(nomor->assignLong(d.number));
        w.check(jenis->assignLong(kKmkTypeId));
        w.check(shown->assign(QStringView(s.left(254))));
        w.check(subject->assignMemo(QStringView(s)));
        w.check(body->assignMemo(QByteArrayView(decreeBody(d))));
        w.finish();
    }
    return w.close();
}

// Creates DFKMK with one record per decree, linked to its DFRULE record through ruleId. With no
// decrees the table is still created, with no records.
ErrorInfo writeKmk(xbase::Engine& engine, const QString& databaseFolder,
                   const std::vector<KmkDecree>& decrees)
{
    Writer w(engine, common::JoinPath(databaseFolder, QStringLiteral("DFKMK")),
             {fieldDef("ID", 'N', 10), fieldDef("TGLAWAL", 'D'), fieldDef("TGLAKHIR", 'D'),
              fieldDef("IDPERATURA", 'N', 10), fieldDef("DAFTARKURS", 'M')},
             xbase::TableFormat::FoxPro2);
    auto* id = w.field("ID");
    auto* start = w.field("TGLAWAL");
    auto* end = w.field("TGLAKHIR");
    auto* rule = w.field("IDPERATURAN");
    auto* list = w.field("DAFTARKURSKMK");
    for (const KmkDecree& d : decrees) {
        if (!w.start())
            break;
        w.set(id, d.id);
        w.date(start, d.start);
        w.date(end, d.end);
        w.set(rule, d.ruleId);
        // The rate lines are joined by CRLF, one currency per line.
        w.memo(list, KmkRateMemo(d));
        w.finishRecord();
    }
    // The ID_TG index is built after all records are written.
    w.tag("ID_TG", "ID");
    return w.close();
}

// Lists only currencies flagged for both the data table and the code list. VND is quoted but left
// out here, and INR, PKR and LKR are skipped entirely.
ErrorInfo writeBiCodes(xbase::Engine& engine, const QString& databaseFolder)
{
    Writer w(engine, common::JoinPath(databaseFolder, QStringLiteral("DFBICODE")),
             {fieldDef("KODE", 'C', 3), fieldDef("KETERANGAN", 'C', 50), fieldDef("SATUANMATA", 'N', 6)},
             xbase::TableFormat::FoxPro2);
    auto* code = w.field("KODE");
    auto* name = w.field("KETERANGAN");
    auto* unit = w.field("SATUANMATAUANG");
    for (const RateCurrency& c : RateCurrencies()) {
        if (!c.inBiData || !c.inBiCodes)
            continue;
        if (!w.start())
            break;
        w.set(code, c.code);
        w.set(name, c.name);
        w.set(unit, c.unit);
        w.finishRecord();
    }
    w.tag("KODE_TG", "KODE");
    return w.close();
}

// The field list is built per run: six fixed fields, then three rate fields (JUAL, BELI, TNGH) per
// slot. A slot is each listed currency, plus a second one if it has banknotes.
ErrorInfo writeBiData(xbase::Engine& engine, const QString& databaseFolder, const Options& options,
                      const RateModel& model)
{
    const auto& list = RateCurrencies();
    std::vector<xbase::FieldInfo> fields = {fieldDef("ID", 'N', 10),   fieldDef("SHOWTGL", 'D'),
                                            fieldDef("TAHUN", 'N', 4), fieldDef("BULAN", 'N', 2),
                                            fieldDef("HARI", 'C', 10), fieldDef("SUMBER", 'C', 20)};
    struct Slot
    {
        std::size_t currency;
        bool banknote;
        int field; // index of its selling field; buying and middle follow
    };
    std::vector<Slot> rateSlots;
    for (std::size_t c = 0; c < list.size(); ++c) {
        if (!list[c].inBiData)
            continue;
        for (bool banknote : {false, true}) {
            if (banknote && !list[c].banknotes)
                continue;
            // The slot records the index its first field will take. USD's transfer slot gets 6
            // (USD_JUAL, USD_BELI, USD_TNGH at 6 to 8), and its banknote slot gets 9 (USD_K_JUAL
            // and so on).
            rateSlots.push_back({c, banknote, int(fields.size())});
            const QByteArray stem = list[c].code.toLatin1() + (banknote ? "_K_" : "_");
            for (const char* role : {"JUAL", "BELI", "TNGH"})
                fields.push_back(fieldDef(QByteArray(stem + role).constData(), 'N', 14, 2));
        }
    }
    Writer w(engine, common::JoinPath(databaseFolder, QStringLiteral("DFBIDATA")), fields,
             xbase::TableFormat::FoxPro2);
    auto* id = w.field("ID");
    auto* date = w.field("SHOWTGL");
    auto* year = w.field("TAHUN");
    auto* month = w.field("BULAN");
    auto* dayName = w.field("HARI");
    auto* source = w.field("SUMBER");
    static const char* const dayNames[] = {"Senin", "Selasa", "Rabu", "Kamis", "Jumat"};
    // Kept parallel to `fields`, so Slot::field indexes straight into it.
    std::vector<xbase::Field*> handles;
    for (const xbase::FieldInfo& f : fields)
        handles.push_back(w.field(f.name.constData()));
    // IDs run from 1 in date order.
    std::int32_t n = 0;
    for (const QDate& day : BiRateDays(options.biYears)) {
        if (!w.start())
            break;
        ++n;
        w.set(id, n);
        w.date(date, day);
        w.set(year, day.year());
        w.set(month, day.month());
        // BiRateDays yields only Monday to Friday, so dayOfWeek minus 1 stays within 0 to 4.
        w.set(dayName, QString::fromLatin1(dayNames[day.dayOfWeek() - 1]));
        w.set(source, QStringLiteral("Bank Indonesia"));
        // Banknote rates of a few currencies are not published on some days.
        Rng gaps = Rng::forItem(options.seed, std::uint64_t(day.toJulianDay()), 43);
        for (const Slot& s : rateSlots) {
            const RateCurrency& c = list[s.currency];
            // Banknotes are quoted two years after the currency itself. CNY (quotedFrom 2008) has
            // transfer rates from 2008 and banknote rates from 2010.
            const bool quoted = c.quotedFrom == 0 || day.year() >= c.quotedFrom + (s.banknote ? 2 : 0);
            // chance(4) is evaluated only for banknote slots of PHP, THB and CNY, so only those
            // slots draw from `gaps`.
            const bool gap = s.banknote &&
                             (c.code == QLatin1String("PHP") || c.code == QLatin1String("THB") ||
                              c.code == QLatin1String("CNY")) &&
                             gaps.chance(4);
            // A currency not yet quoted, or a day with a gap, writes 0 in all three fields.
            double sell = 0, buy = 0, mid = 0;
            if (quoted && !gap) {
                const double m = model.middle(s.currency, day);
                // For a middle rate of 13330 on transfers: sell 13396.65, buy 13263.35, middle
                // 13330.00.
                const double spread = s.banknote ? 0.015 : 0.005;
                sell = round2(m * (1 + spread));
                buy = round2(m * (1 - spread));
                // The middle is taken from the rounded sell and buy, so it can differ from the
                // model value by a cent.
                mid = round2((sell + buy) / 2);
            }
            w.check(handles[std::size_t(s.field)]->assignDouble(sell));
            w.check(handles[std::size_t(s.field + 1)]->assignDouble(buy));
            w.check(handles[std::size_t(s.field + 2)]->assignDouble(mid));
        }
        w.finishRecord();
    }
    w.tag("ID_TG", "ID");
    return w.close();
}

} // namespace

// Built once, on first call. Its order gives each currency's RateModel index and the column order
// in DFBIDATA. JPY's unit of 100 means its rates are per 100 yen.
const std::vector<RateCurrency>& RateCurrencies()
{
    static const std::vector<RateCurrency> list = {
        currency("USD", "Dolar Amerika Serikat", "Dolar Amerika Serikat (USD)", 1, 8700, 13330, true, true),
        currency("AUD", "Dolar Australia", "Dolar Australia (AUD)", 1, 5100, 10280, true, true),
        currency("BND", "Dolar Brunei Darussalam", "Dolar Brunei Darussalam (BND)", 1, 5050, 9900, true,
                 true),
        currency("CAD", "Dolar Kanada", "Dolar Kanada (CAD)", 1, 5900, 10800, true, true),
        currency("CHF", "Franc Swiss", "Franc Swiss (CHF)", 1, 5300, 14300, true, true),
        currency("CNY", "Yuan Renminbi Tiongkok", "Yuan Renminbi Tiongkok (CNY)", 1, 1050, 2145, true, true,
                 2008),
        currency("DKK", "Kroner Denmark", "Kroner Denmark (DKK)", 1, 1100, 2000, false, true),
        currency("EUR", "Euro", "Euro (EUR)", 1, 8100, 14900, true, true),
        currency("GBP", "Poundsterling Inggris", "Poundsterling Inggris (GBP)", 1, 13000, 20950, true, true),
        currency("HKD", "Dolar Hong Kong", "Dolar Hong Kong (HKD)", 1, 1115, 1720, true, true),
        currency("JPY", "Yen Jepang", "Yen Jepang (JPY)", 100, 8100, 10850, true, true),
        currency("KRW", "Won Korea Selatan", "Won Korea Selatan (KRW)", 1, 7.7, 12.05, false, true),
        currency("KWD", "Dinar Kuwait", "Dinar Kuwait (KWD)", 1, 28500, 44100, false, true),
        currency("LAK", "Kip Laos", nullptr, 1, 0.95, 1.64, false, false, 2012),
        currency("MYR", "Ringgit Malaysia", "Ringgit Malaysia (MYR)", 1, 2290, 3530, true, true),
        currency("NOK", "Kroner Norwegia", "Kroner Norwegia (NOK)", 1, 1000, 1700, false, true),
        currency("NZD", "Dolar Selandia Baru", "Dolar Selandia Baru (NZD)", 1, 4000, 9100, true, true),
        currency("PGK", "Kina Papua Nugini", nullptr, 1, 3300, 4900, false, false),
        currency("PHP", "Peso Filipina", "Peso Filipina (PHP)", 1, 190, 295, true, true),
        currency("SAR", "Riyal Saudi Arabia", "Riyal Saudi Arabia (SAR)", 1, 2320, 3555, true, true),
        currency("SEK", "Kronor Swedia", "Kronor Swedia (SEK)", 1, 950, 1610, false, true),
        currency("SGD", "Dolar Singapura", "Dolar Singapura (SGD)", 1, 5000, 9900, true, true),
        currency("THB", "Baht Thailand", "Baht Thailand (THB)", 1, 215, 395, true, true),
        // Quoted by Bank Indonesia but not in its currency list.
        currency("VND", "Dong Vietnam", nullptr, 1, 0.6, 0.61, false, false, 2012, true, false),
        currency("XDR", "Special Drawing Rights", nullptr, 1, 11300, 18700, false, false),
        // Listed by the decrees only.
        currency("INR", "Rupee India", "Rupee India (INR)", 1, 190, 210, false, true, 0, false, false),
        currency("PKR", "Rupee Pakistan", "Rupee Pakistan (PKR)", 1, 150, 131, false, true, 0, false, false),
        currency("LKR", "Rupee Sri Lanka", "Rupee Sri Lanka (LKR)", 1, 110, 100, false, true, 0, false,
                 false),
    };
    return list;
}

QDate RatesLastDate()
{
    return kLastDate;
}

// Returns the working days in the `years` years ending on kLastDate. With years = 1 that is
// 2014-07-01 to 2015-06-30.
std::vector<QDate> BiRateDays(int years)
{
    std::vector<QDate> days;
    if (years <= 0)
        return days;
    for (QDate d = kLastDate.addYears(-years).addDays(1); d <= kLastDate; d = d.addDays(1))
        if (isWorkingDay(d))
            days.push_back(d);
    return days;
}

QString DecreeRateText(double rate)
{
    // Works on the absolute value in whole cents; the sign is added back in front at the end.
    const qint64 cents = qint64(std::llround(std::fabs(rate) * 100.0));
    QString whole = QString::number(cents / 100);
    // Inserts a thousands dot every three digits from the right. 13263.35 gives "13263", then
    // "13.263", then "13.263,35".
    for (int i = int(whole.size()) - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char('.'));
    return (rate < 0 ? QStringLiteral("-") : QString()) + whole + QLatin1Char(',') +
           twoDigits(int(cents % 100));
}

// Produces `count` consecutive weekly decrees, each running Wednesday to the following Tuesday.
// Their ids run 1 to count, and their ruleIds run on from firstRuleId.
std::vector<KmkDecree> GenerateKmkDecrees(std::uint64_t seed, int count, std::int32_t firstRuleId)
{
    std::vector<KmkDecree> decrees;
    if (count <= 0)
        return decrees;
    const RateModel model(seed);
    // kLastDate minus 6 days is 2015-06-24, a Wednesday, so the newest decree covers 24 to 30
    // June. With count = 3, the starts are 10, 17 and 24 June.
    QDate lastStart = kLastDate.addDays(-6);
    while (lastStart.dayOfWeek() != 3)
        lastStart = lastStart.addDays(-1);
    std::map<int, std::int32_t> numberInYear;
    for (int i = 0; i < count; ++i) {
        KmkDecree d;
        d.id = i + 1;
        d.ruleId = firstRuleId + i;
        d.start = lastStart.addDays(-7 * qint64(count - 1 - i));
        d.end = d.start.addDays(6);
        // Each decree is issued two days before it starts. Decree numbers restart at 1 in each
        // issue year, giving for example "1/KM.10/2015".
        d.issued = d.start.addDays(-2);
        d.number = ++numberInYear[d.issued.year()];
        d.documentNumber = QStringLiteral("%1/KM.10/%2").arg(d.number).arg(d.issued.year());
        // The rates of the working day before the decree takes effect.
        QDate basis = d.start.addDays(-1);
        // For a start on Wednesday 2015-06-24 the basis is Tuesday 23 June. If that day is a
        // holiday, the basis steps back further.
        while (!isWorkingDay(basis))
            basis = basis.addDays(-1);
        for (const char* code : kDecreeOrder) {
            const std::size_t c = currencyIndex(QString::fromLatin1(code));
            const RateCurrency& cur = RateCurrencies()[c];
            // A currency quoted only from a later year is left out. Decrees whose basis falls
            // before 2008 therefore have no CNY line.
            if (cur.quotedFrom != 0 && basis.year() < cur.quotedFrom)
                continue;
            // Each line is "decree name;unit;rate text". decreeBody splits the same format back
            // into table cells.
            d.rateLines << QStringLiteral("%1;%2;%3")
                               .arg(cur.decreeName)
                               .arg(cur.unit)
                               .arg(DecreeRateText(model.middle(c, basis)));
        }
        decrees.push_back(std::move(d));
    }
    return decrees;
}

QString KmkRateMemo(const KmkDecree& d)
{
    return d.rateLines.join(QStringLiteral("\r\n"));
}

// Writes the tables in this order: the DFRULE decree records, DFKMK, DFBICODE, then DFBIDATA. It
// returns at the first error, so later tables are not written. The rate model is built again here
// from the same seed used for the decrees.
ErrorInfo WriteRateTables(xbase::Engine& engine, const QString& databaseFolder, const Options& options,
                          std::int32_t firstRuleId)
{
    if (options.progress)
        options.progress(QStringLiteral("DFKMK, DFBIDATA, DFBICODE"));
    const std::vector<KmkDecree> decrees = GenerateKmkDecrees(options.seed, options.kmkDecrees, firstRuleId);
    // With no decrees, DFRULE is left as it is, while DFKMK is still written with no records.
    if (!decrees.empty())
        if (ErrorInfo e = appendDecreeRules(engine, databaseFolder, decrees))
            return e;
    if (ErrorInfo e = writeKmk(engine, databaseFolder, decrees))
        return e;
    if (ErrorInfo e = writeBiCodes(engine, databaseFolder))
        return e;
    const RateModel model(options.seed);
    return writeBiData(engine, databaseFolder, options, model);
}

} // namespace sampledata
