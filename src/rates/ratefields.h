#pragma once
// Bank Indonesia's rate fields. DFBIDATA has no list of its rates: every field from the seventh
// on is one, and its name says which. A name of exactly 8 characters is a transaction rate
// ("USD_jual"), any other length a banknote rate ("USD_k_jual"); the first three characters are
// the currency code, and the role words "jual" (selling), "beli" (buying) and "tngh" (middle)
// are looked for, without regard to case, from the 5th character of a transaction name and the
// 7th of a banknote name. The three role tests are independent.
#include <QLocale>
#include <QString>

namespace rates {

enum class RateKind
{
    Transaction, // "Kurs Transaksi"
    Banknote,    // "Kurs Uang Kertas Asing"
};

// The first rate field is field 7 (1-based): fields 1 to 6 hold the record's ID, date and
// fields no one reads.
inline constexpr int kFirstRateField = 6; // 0-based

enum RateRole : unsigned
{
    Selling = 1,
    Buying = 2,
    Middle = 4,
};

struct RateFieldRule
{
    QString code; // the name's first three characters, unchanged
    RateKind kind = RateKind::Transaction;
    unsigned roles = 0; // RateRole bits
};

RateFieldRule ClassifyRateField(const QString& fieldName);

// The three field names of a code and kind: code & "_jual", "_beli", "_tngh", or "_k_jual",
// "_k_beli", "_k_tngh".
struct RateFieldNames
{
    QString selling;
    QString buying;
    QString middle;
};
RateFieldNames RateFieldNamesFor(const QString& code, RateKind kind);

// "Kurs Transaksi" or "Kurs Uang Kertas Asing".
QString RateKindName(RateKind kind);

// "#,##0.00" with the locale's grouping and decimal separators (grouping always on).
QString FormatRate(double value, const QLocale& locale);

} // namespace rates
