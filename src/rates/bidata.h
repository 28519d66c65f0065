#pragma once
// Bank Indonesia's rates for the Kurs BI window: DFBIDATA (one record per rate date; `Id`,
// `Showtgl` and, from field 7 on, the rate fields named as ratefields.h says) and DFBICODE
// (KODE, KETERANGAN, SATUANMATAUANG; tag KODE_TG). DFBIDATA is `mainTable` with `mainRelation`
// over it alone; DFBICODE is `lookupTable`, only sought by code.
#include "common/errors.h"
#include "common/notice.h"
#include "common/state.h"
#include "docview/cataloguerows.h"
#include "docview/featuretables.h"
#include "rates/kmkdata.h"
#include "rates/ratefields.h"
#include "rates/ratetables.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace rates {

// One rate date of the date catalogue.
struct BiDateRow
{
    std::int32_t record = 0; // DFBIDATA record number
    std::int32_t id = 0;
    std::int32_t number = 0; // running number of the fill, in walk order
    QDate date;              // invalid for a record without its date ("-", sorted last)
};

// The date catalogue's columns, headings centred: the record number and ID (hidden), the running
// number "ID." and the date "Tanggal" ("DD/MM/CCYY", "-" for none), sorted as "SHOWTGL" (the
// ribbon's first sort) with undated rows last either way.
QList<docview::RowColumn<BiDateRow>> BiDateColumns();
// The date catalogue's rows; rows of one date keep the order they are shown in.
using BiDateRows = docview::RowVector<BiDateRow>;

// One rate of a currency: its value and the field it came from (empty when the record has no
// such field; the cell is then empty).
struct RateCell
{
    QString field;
    double value = 0;
    bool present() const { return !field.isEmpty(); }
};

// One currency's row of a by-date table.
struct BiRateRow
{
    QString name; // KETERANGAN right-trimmed; empty for a code DFBICODE does not list
    QString code;
    QString unit; // SATUANMATAUANG as a whole number; empty for an unlisted code
    RateCell selling;
    RateCell buying;
    RateCell middle;

    // The six cells as the grid shows them: name, code, unit, then the rates "#,##0.00".
    QStringList texts(const QLocale& locale) const;
    // A cell's tag: the rate's field name for a present rate, else empty.
    QString cellTag(int column) const;
};

// A cell whose tag is empty (name, code, unit, a missing rate) is shaded.
inline bool IsShadedRateCell(const QString& cellTag)
{
    return cellTag.isEmpty();
}

// The two tables of one rate date: each holds the currencies whose selling rate of that kind is
// present and not 0, in code order.
struct BiDayRates
{
    std::vector<BiRateRow> transaction;
    std::vector<BiRateRow> banknote;
};

// One date of the by-currency view.
struct ByCurrencyRow
{
    std::int32_t number = 0; // running number, in walk order
    QDate date;
    double selling = 0;
    double buying = 0;
    double middle = 0;
};

struct ByCurrencyList
{
    std::vector<ByCurrencyRow> rows; // newest first
    QString tanggalLabel;            // "Tanggal : " oldest " s/d " newest
    common::Notice notice;          // set when the list could not be made (rows empty then)

    // The rows as the grid shows them: "No.", "Tanggal", then the three rates.
    QStringList texts(std::size_t row, const QLocale& locale) const;
    // The rows for the catalogue report: "Tanggal", "Nilai Jual", "Nilai Beli", "Nilai Tengah".
    std::vector<QStringList> reportRows(const QLocale& locale) const;
};

// One currency of the by-currency search's list (DFBICODE in code order).
struct CurrencyEntry
{
    QString code; // KODE right-trimmed
    QString name; // KETERANGAN right-trimmed
    std::int32_t unit = 0;
    QString entry() const; // "Dolar Amerika Serikat [USD]"
};

// The by-currency view's labels.
QString MataUangLabel(const CurrencyEntry& currency); // "Mata Uang : ... [USD] / 1,-"
QString DefaultMataUangLabel();                       // the US dollar's, per 1 unit
QString TanggalLabel(const QDate& oldest, const QDate& newest);

class BiData : public RateTables
{
public:
    explicit BiData(common::ModDefinition& state);
    ~BiData() override;

    // open() (RateTables): DFBIDATA and DFBICODE with KODE_TG selected, the relation over
    // DFBIDATA, the memory optimisation; a table without its fields or tag fails it.

    // All dates (the relation's query cleared) into `into`, newest first. False when DFBIDATA has
    // none: `into` keeps what it holds (the catalogue keeps what it shows).
    bool fillDates(BiDateRows& into, const ProgressFn& progress = {});
    // The dates the relation selects (a search narrowed it) into `into`, newest first. The caller
    // has set the query and `recordCount`; the walk starts at the relation's top.
    void fillFoundDates(BiDateRows& into, const ProgressFn& progress = {});

    // The rates of one date; nullopt when its record cannot be reached (`lastResult` holds the
    // engine's code, the engine's error is cleared).
    std::optional<BiDayRates> dayRates(std::int32_t record);

    // The default by-currency view: every date, the US dollar's transaction rates. nullopt when
    // DFBIDATA has no record (the view keeps what it shows).
    std::optional<ByCurrencyList> loadDefaultCurrency(const ProgressFn& progress = {});
    // One currency's rates on the dates the relation selects (from its top), newest first. A
    // name DFBIDATA lacks gives an empty list with a notice.
    ByCurrencyList listCurrency(const RateFieldNames& fields, const ProgressFn& progress = {});

    // DFBICODE in code order.
    std::vector<CurrencyEntry> currencies();
    // The table's own spelling of a field name (any case), or empty when DFBIDATA has none.
    QString fieldName(const QString& name) const;

    // The search step shared by both searches: when a relation with `filter` finds a record,
    // `mainRelation` takes the filter, `recordCount` its count and the relation its first record,
    // and true is returned; otherwise nothing changes.
    bool narrowTo(const QString& filter);

protected:
    bool takeFields(common::ErrorInfo& why) override;
    void dropFields() override;

private:
    struct RateField
    {
        common::FieldHandle field = nullptr;
        QString name;
        RateFieldRule rule;
    };
    struct Currency
    {
        QString name;
        QString unit;
    };
    const Currency& currency(const QString& code);
    // The date DFBIDATA stands on, the `index`-th of a walk.
    BiDateRow readDate(int index) const;

    common::TableHandle m_data = nullptr;
    common::TableHandle m_codes = nullptr;
    common::FieldHandle m_id = nullptr;
    common::FieldHandle m_date = nullptr;
    common::FieldHandle m_code = nullptr;
    common::FieldHandle m_name = nullptr;
    common::FieldHandle m_unit = nullptr;
    std::vector<RateField> m_rateFields;
    QHash<QString, Currency> m_currencies; // DFBICODE sought once per code while open
};

} // namespace rates
