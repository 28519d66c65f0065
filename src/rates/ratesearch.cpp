/*
 * Checks typed dates against a per-search earliest date and builds and runs the Bank Indonesia
 * searches from parsed QDates and field names. CheckTypedDate yields a DateCheck whose text,
 * accepted flag and notice a dialog applies to its box. The two Search functions build a filter
 * with BiDateFilter or BiCurrencyFilter, narrow the BiData relation with it, and return a
 * BiSearchOutcome that carries either a not-found notice or the labels and field names for the
 * view. An empty filter string stands for "cannot search", so no filter that failed to build ever
 * reaches narrowTo.
 */
#include "rates/ratesearch.h"

#include "common/tablecalls.h"
#include "rates/ratedates.h"

#include <QRegularExpression>

namespace rates {

using common::MessageIcon;

QDate KmkEarliestDate()
{
    return QDate(1983, 1, 1);
}

QDate BiEarliestDate()
{
    return QDate(2001, 1, 1);
}

DateCheck CheckTypedDate(const QString& text, const QDate& earliest)
{
    DateCheck check;
    check.date = ParseTypedDate(text);
    // An unreadable text puts the earliest date back into the box instead of keeping the bad text,
    // so the box holds a date afterwards.
    if (!check.date.isValid()) {
        check.text = TypedDateText(earliest);
        check.notice = {QStringLiteral("Tanggal tidak valid"), QStringLiteral("Info"), MessageIcon::Warning};
        return check;
    }
    // From here the box shows the parsed date in its canonical form, even when it is rejected as
    // too early: with earliest 01/01/2001, a typed 1/2/1999 stays as 01/02/1999 and the notice
    // names 01/01/2001.
    check.text = TypedDateText(check.date);
    if (check.date < earliest) {
        check.notice = {
            QStringLiteral("Tanggal Paling Awal yang tersedia dalam pencarian ini adalah tanggal ") +
                TypedDateText(earliest),
            QStringLiteral("Info"), MessageIcon::Warning};
        return check;
    }
    check.accepted = true;
    return check;
}

QString BiDateFilter(const QDate& from, const QDate& to)
{
    // DtosLiteral yields nothing for a date it cannot write, and then no filter is built; the
    // callers treat the empty string as no search.
    const std::optional<QString> f = common::DtosLiteral(from);
    const std::optional<QString> t = common::DtosLiteral(to);
    if (!f || !t)
        return {};
    return QStringLiteral("DTOS(Showtgl)>=") + *f + QStringLiteral(" .AND. DTOS(Showtgl)<=") + *t;
}

QString BiCurrencyFilter(const QDate& from, const QDate& to, const QString& sellingField)
{
    // The field name goes into the filter unquoted, so only a letter or underscore followed by at
    // most nine letters, digits or underscores passes; anything else gives an empty filter.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,9}$"));
    const QString dates = BiDateFilter(from, to);
    if (dates.isEmpty() || !plainName.match(sellingField).hasMatch())
        return {};
    return dates + QStringLiteral(" .AND. ") + sellingField + QStringLiteral(" <> 0");
}

common::Notice DatesNotFoundNotice()
{
    return {QStringLiteral("Tanggal tidak ditemukan, silahkan tentukan tanggal yg lain"),
            QStringLiteral("Info"), MessageIcon::Information};
}

common::Notice RatesNotFoundNotice()
{
    return {QStringLiteral("Nilai Kurs tidak ditemukan, silahkan tentukan Nilai yg lain"),
            QStringLiteral("Info"), MessageIcon::Information};
}

common::Notice NoCurrenciesNotice()
{
    return {
        QStringLiteral("Daftar mata uang (tabel DFBICODE) kosong, sehingga pencarian berdasarkan mata uang "
                       "tidak dapat dilakukan."),
        QStringLiteral("Info"), MessageIcon::Warning};
}

BiSearchOutcome SearchRatesByDate(BiData& data, const QDate& from, const QDate& to)
{
    BiSearchOutcome outcome;
    // A reversed range never reaches the engine: the empty filter makes found false and the dates
    // notice is given.
    const QString filter = from <= to ? BiDateFilter(from, to) : QString();
    outcome.found = !filter.isEmpty() && data.narrowTo(filter);
    if (!outcome.found)
        outcome.notice = DatesNotFoundNotice();
    return outcome;
}

BiSearchOutcome SearchRatesByCurrency(BiData& data, const CurrencyEntry& currency, RateKind kind,
                                      const QDate& from, const QDate& to)
{
    BiSearchOutcome outcome;
    const RateFieldNames names = RateFieldNamesFor(currency.code, kind);
    // The code comes from DFBICODE: only a field DFBIDATA really has enters the filter.
    const QString selling = data.fieldName(names.selling);
    // The filter is built from names.selling only after fieldName found it in DFBIDATA; an empty
    // currency code also gives up before any filtering.
    const QString filter = from <= to && !selling.isEmpty() && !currency.code.isEmpty()
                               ? BiCurrencyFilter(from, to, names.selling)
                               : QString();
    outcome.found = !filter.isEmpty() && data.narrowTo(filter);
    if (!outcome.found) {
        outcome.notice = RatesNotFoundNotice();
        return outcome;
    }
    // Labels and field names are filled only on success, so a failed outcome carries the notice
    // alone.
    outcome.kursLabel = RateKindName(kind);
    outcome.mataUangLabel = MataUangLabel(currency);
    outcome.fields = names;
    return outcome;
}

} // namespace rates
