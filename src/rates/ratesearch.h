#pragma once
// The rate windows' searches without their dialogs: the check of a typed date when it leaves its
// box, the Bank Indonesia filters and the two Bank Indonesia searches with their messages. The
// filters are built from parsed dates and from field names DFBIDATA really has, never from typed
// text.
#include "common/notice.h"
#include "rates/bidata.h"
#include "rates/ratefields.h"

#include <QDate>
#include <QString>
#include <optional>

namespace rates {

// The earliest date each search accepts.
QDate KmkEarliestDate(); // 01/01/1983
QDate BiEarliestDate();  // 01/01/2001

// What happens when the focus leaves a date box.
struct DateCheck
{
    bool accepted = false; // false: the focus stays in the box and `notice` is shown
    QDate date;            // the date read (also when it is too early)
    QString text;          // what the box holds afterwards
    common::Notice notice;
};
// A text that is no date ("Tanggal tidak valid"): the box gets `earliest`. A date before
// `earliest`: the box shows it rewritten as dd/MM/yyyy and the earliest date is named. Any other
// date is accepted and rewritten as dd/MM/yyyy; there is no upper bound.
DateCheck CheckTypedDate(const QString& text, const QDate& earliest);

// "DTOS(Showtgl)>='F' .AND. DTOS(Showtgl)<='T'" for the dates `from` and `to`; empty when either
// is invalid.
QString BiDateFilter(const QDate& from, const QDate& to);
// The date filter & " .AND. " & `sellingField` & " <> 0". `sellingField` must be a name DFBIDATA
// has (BiData::fieldName); empty when it is not a plain field name.
QString BiCurrencyFilter(const QDate& from, const QDate& to, const QString& sellingField);

common::Notice DatesNotFoundNotice(); // "Tanggal tidak ditemukan, silahkan tentukan tanggal yg lain"
common::Notice RatesNotFoundNotice(); // "Nilai Kurs tidak ditemukan, silahkan tentukan Nilai yg lain"
common::Notice NoCurrenciesNotice();  // DFBICODE lists no currency: the by-currency search cannot run

// The by-date search: narrows `mainRelation` to the dates from `from` to `to`. A start after the
// end finds nothing without running a filter.
struct BiSearchOutcome
{
    bool found = false;
    common::Notice notice; // when not found
    // By currency, when found: the view's two labels and the three field names to fill with.
    QString kursLabel;
    QString mataUangLabel;
    RateFieldNames fields;
};
BiSearchOutcome SearchRatesByDate(BiData& data, const QDate& from, const QDate& to);

// The by-currency search: the dates from `from` to `to` on which `currency`'s selling rate of
// `kind` is not 0.
BiSearchOutcome SearchRatesByCurrency(BiData& data, const CurrencyEntry& currency, RateKind kind,
                                      const QDate& from, const QDate& to);

} // namespace rates
