/*
 * Reads the DFBIDATA rate table, one record per date, together with its DFBICODE currency list,
 * and turns them into the rows and labels that the date and currency views show. takeFields() must
 * succeed before any reader runs, since it resolves every field handle and classifies each rate
 * column. dropFields() clears those handles and the caches. The date lists, the per-currency list
 * and narrowTo() all share the main relation, its record count and lastResult in the
 * ModDefinition. Each list walks from the relation's top and is then ordered newest first.
 */
#include "rates/bidata.h"

#include "common/tablecalls.h"
#include "docview/cataloguefill.h"
#include "rates/ratedates.h"
#include "xbase/table.h"

#include <algorithm>

namespace rates {

using namespace common;

namespace {

// DFBIDATA, one record a date, with the currency list DFBICODE; both are read optimised.
docview::FeatureTableSet biTables()
{
    return {{{docview::TableSlot::Main, docview::TableFolder::Database, "DFBIDATA"},
             {docview::TableSlot::Lookup, docview::TableFolder::Database, "DFBICODE"}},
            {docview::TableSlot::Main, docview::TableSlot::Lookup}};
}

// The order every list of dates opens in.
const docview::SortExpression kNewestFirst{QStringLiteral("SHOWTGL"), true};

// The sort is stable, so rows with equal codes keep their order of first appearance.
void sortByCode(std::vector<BiRateRow>& rows)
{
    std::stable_sort(rows.begin(), rows.end(),
                     [](const BiRateRow& a, const BiRateRow& b) { return a.code < b.code; });
}

} // namespace

QList<docview::RowColumn<BiDateRow>> BiDateColumns()
{
    using C = docview::RowColumn<BiDateRow>;
    return docview::HiddenRecordColumns<BiDateRow>()
           << C::number(QStringLiteral("ID."), 50, &BiDateRow::number)
                  .aligned(Qt::AlignRight | Qt::AlignVCenter)
                  .centredHeader()
           << C::date(QStringLiteral("Tanggal"), 130, &BiDateRow::date, FixedDateText)
                  .aligned(Qt::AlignCenter)
                  .centredHeader()
                  .sortedBy(QStringLiteral("SHOWTGL"))
                  .inRibbon(docview::RibbonSort::First);
}

// Gives six cells in the order name, code, unit, selling, buying, middle; a rate that is not
// present gives an empty cell rather than a zero.
QStringList BiRateRow::texts(const QLocale& locale) const
{
    auto rate = [&](const RateCell& c) { return c.present() ? FormatRate(c.value, locale) : QString(); };
    return {name, code, unit, rate(selling), rate(buying), rate(middle)};
}

// The column numbers follow the order of texts(): 3, 4 and 5 are the rate cells and give the
// stored field name each came from. Every other column gives an empty tag.
QString BiRateRow::cellTag(int column) const
{
    switch (column) {
    case 3:
        return selling.field;
    case 4:
        return buying.field;
    case 5:
        return middle.field;
    default:
        return {};
    }
}

QStringList ByCurrencyList::texts(std::size_t row, const QLocale& locale) const
{
    const ByCurrencyRow& r = rows.at(row);
    return {QString::number(r.number), FixedDateText(r.date), FormatRate(r.selling, locale),
            FormatRate(r.buying, locale), FormatRate(r.middle, locale)};
}

// Report rows are the grid texts without the first cell, the running number.
std::vector<QStringList> ByCurrencyList::reportRows(const QLocale& locale) const
{
    std::vector<QStringList> out;
    out.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        out.push_back(texts(i, locale).mid(1));
    return out;
}

QString CurrencyEntry::entry() const
{
    return QStringLiteral("%1 [%2]").arg(name, code);
}

// Example: code USD, name "Dolar Amerika Serikat", unit 1 gives "Mata Uang : Dolar Amerika Serikat
// [USD] / 1,-".
QString MataUangLabel(const CurrencyEntry& currency)
{
    return QStringLiteral("Mata Uang : %1 / %2,-").arg(currency.entry()).arg(currency.unit);
}

QString DefaultMataUangLabel()
{
    return MataUangLabel({QStringLiteral("USD"), QStringLiteral("Dolar Amerika Serikat"), 1});
}

QString TanggalLabel(const QDate& oldest, const QDate& newest)
{
    return QStringLiteral("Tanggal : %1 s/d %2").arg(FixedDateText(oldest), FixedDateText(newest));
}

BiData::BiData(ModDefinition& state) : RateTables(state, biTables()) {}

BiData::~BiData()
{
    close();
}

// Every handle is resolved before any is checked, so one message names all the required columns at
// once.
bool BiData::takeFields(ErrorInfo& why)
{
    ModDefinition& s = m_state;
    m_data = s.mainTable;
    m_codes = s.lookupTable;
    TagHandle codeTag = d4tag(m_codes, QStringLiteral("KODE_TG"));
    m_id = d4field(m_data, QStringLiteral("Id"));
    m_date = d4field(m_data, QStringLiteral("Showtgl"));
    m_code = d4field(m_codes, QStringLiteral("KODE"));
    m_name = d4field(m_codes, QStringLiteral("KETERANGAN"));
    m_unit = d4field(m_codes, QStringLiteral("SATUANMATAUANG"));
    if (!codeTag || !m_id || !m_date || !m_code || !m_name || !m_unit) {
        why = makeError(err::TableLayout,
                        QStringLiteral("Tabel DFBIDATA atau DFBICODE tidak memuat kolom yang diperlukan "
                                       "(Id, Showtgl; KODE, KETERANGAN, SATUANMATAUANG dan tag KODE_TG)."));
        return false;
    }
    // Selecting KODE_TG makes the later d4seek() in currency() search DFBICODE by that tag.
    d4tagSelect(m_codes, codeTag);
    // Every field from kFirstRateField on is taken as a rate column and classified by its stored
    // name. The fields before it, such as Id and Showtgl, are not rate columns.
    for (int i = kFirstRateField; i < m_data->fieldCount(); ++i) {
        RateField f;
        f.field = m_data->field(i);
        f.name = ReadFieldName(f.field);
        f.rule = ClassifyRateField(f.name);
        m_rateFields.push_back(f);
    }
    return true;
}

void BiData::dropFields()
{
    // Clearing m_currencies as well means a reopened table never answers from names cached for the
    // old one.
    m_data = m_codes = nullptr;
    m_id = m_date = m_code = m_name = m_unit = nullptr;
    m_rateFields.clear();
    m_currencies.clear();
}

BiDateRow BiData::readDate(int index) const
{
    BiDateRow row;
    row.record = d4recNoLow(m_data);
    row.id = f4long(m_id);
    // The row number is the walk index plus one, so the first date read is number 1.
    row.number = std::int32_t(index) + 1;
    row.date = DateFromStored(ReadFieldText(m_date));
    return row;
}

bool BiData::fillDates(BiDateRows& into, const ProgressFn& progress)
{
    // Returns false both when the table is not open and when the walk yields no rows, and in
    // either case `into` is left untouched.
    if (!isOpen())
        return false;
    // A grid painting or a click meanwhile may move DFBIDATA: the walk reads the date it stands on.
    std::optional<std::vector<BiDateRow>> rows =
        docview::WalkAll(m_state, {}, progress, [this](int index) { return readDate(index); });
    if (!rows)
        return false;
    into.setRows(std::move(*rows), kNewestFirst);
    return true;
}

// Unlike fillDates(), this always replaces the rows. When the table is closed or no relation is
// set, the list comes out empty.
void BiData::fillFoundDates(BiDateRows& into, const ProgressFn& progress)
{
    ModDefinition& s = m_state;
    std::vector<BiDateRow> rows;
    if (isOpen() && s.mainRelation) {
        // From the selection's top, not from where the table stands: the event loop ran since the
        // caller chose the dates (a click on a date moves DFBIDATA).
        s.lastResult = relate4top(s.mainRelation);
        rows =
            docview::WalkRelation(s, s.recordCount, progress, [this](int index) { return readDate(index); });
    }
    into.setRows(std::move(rows), kNewestFirst);
}

// A code that is not found is cached too, with an empty name and unit, so later calls for it skip
// the seek.
const BiData::Currency& BiData::currency(const QString& code)
{
    auto it = m_currencies.find(code);
    if (it != m_currencies.end())
        return *it;
    Currency c;
    // The bare code is the key; a partial match ("US" finding "USD") does not count.
    if (!code.isEmpty() && d4seek(m_codes, code) == 0 && TrimTrailingSpace(ReadFieldText(m_code)) == code) {
        c.name = TrimTrailingSpace(ReadFieldText(m_name));
        c.unit = QString::number(f4long(m_unit));
    }
    // This is called after every lookup, found or not, because a failed seek may leave an engine
    // error behind.
    CodeBaseErrorPending(m_state.codeEngine);
    return *m_currencies.insert(code, c);
}

// Moves DFBIDATA to `record`; when it cannot get there, lastResult takes the engine's error code
// and no rates are returned.
std::optional<BiDayRates> BiData::dayRates(std::int32_t record)
{
    ModDefinition& s = m_state;
    if (!m_data)
        return std::nullopt;
    s.lastResult = GoToRecord(m_data, record);
    if (s.lastResult != 0) {
        s.lastResult = code4errorCode(s.codeEngine, 0);
        return std::nullopt;
    }
    struct Entry
    {
        BiRateRow kinds[2];
    };
    std::vector<Entry> entries; // in order of first appearance
    QHash<QString, std::size_t> index;
    for (const RateField& f : m_rateFields) {
        const QString& code = f.rule.code;
        auto it = index.find(code);
        if (it == index.end()) {
            const Currency& c = currency(code);
            Entry e;
            for (BiRateRow& row : e.kinds) {
                row.name = c.name;
                row.code = code;
                row.unit = c.unit;
            }
            it = index.insert(code, entries.size());
            entries.push_back(e);
        }
        // Slot 0 holds the Transaction kind and slot 1 every other kind, which ends up in
        // banknote. One field may fill several roles at once, as its rule's role bits allow.
        BiRateRow& row = entries[*it].kinds[f.rule.kind == RateKind::Transaction ? 0 : 1];
        const RateCell cell{f.name, f.field->toDouble()};
        if (f.rule.roles & Selling)
            row.selling = cell;
        if (f.rule.roles & Buying)
            row.buying = cell;
        if (f.rule.roles & Middle)
            row.middle = cell;
    }
    // A row is kept only when its selling rate is present and not zero. Example: USD with
    // transaction selling 15000 but banknote selling 0 appears only in the transaction list.
    BiDayRates day;
    for (const Entry& e : entries) {
        if (e.kinds[0].selling.present() && e.kinds[0].selling.value != 0)
            day.transaction.push_back(e.kinds[0]);
        if (e.kinds[1].selling.present() && e.kinds[1].selling.value != 0)
            day.banknote.push_back(e.kinds[1]);
    }
    sortByCode(day.transaction);
    sortByCode(day.banknote);
    return day;
}

QString BiData::fieldName(const QString& name) const
{
    if (!m_data)
        return {};
    // The name is matched on its first 10 characters in Latin-1. An unknown name gives an empty
    // string, a known one the name as stored.
    const int i = m_data->fieldIndex(name.left(10).toLatin1());
    return i < 0 ? QString() : ReadFieldName(m_data->field(i));
}

std::optional<ByCurrencyList> BiData::loadDefaultCurrency(const ProgressFn& progress)
{
    ModDefinition& s = m_state;
    if (!isOpen() || !s.mainRelation)
        return std::nullopt;
    // An empty query drops any earlier narrowing, so the count and the USD list cover every date.
    s.lastResult = relate4querySet(s.mainRelation, QString());
    s.recordCount = std::max<std::int32_t>(0, relate4count(s.mainRelation));
    if (s.recordCount == 0)
        return std::nullopt;
    return listCurrency(RateFieldNamesFor(QStringLiteral("USD"), RateKind::Transaction), progress);
}

ByCurrencyList BiData::listCurrency(const RateFieldNames& names, const ProgressFn& progress)
{
    ModDefinition& s = m_state;
    ByCurrencyList list;
    const RelationHandle relation = s.mainRelation;
    if (!isOpen() || !relation)
        return list;
    QStringList missing;
    FieldHandle fields[3] = {};
    const QString wanted[3] = {names.selling, names.buying, names.middle};
    for (int i = 0; i < 3; ++i) {
        const int index = m_data->fieldIndex(wanted[i].left(10).toLatin1());
        // An index below kFirstRateField covers both a name that is not found (-1) and one of the
        // leading non-rate fields.
        if (index < kFirstRateField)
            missing << wanted[i];
        else
            fields[i] = m_data->field(index);
    }
    // If any of the three columns is missing, the list carries only the warning and no rows.
    if (!missing.isEmpty()) {
        list.notice = {
            QStringLiteral("Tabel DFBIDATA tidak memuat kolom kurs %1, sehingga kurs mata uang ini "
                           "tidak dapat ditampilkan.")
                .arg(missing.join(QStringLiteral(", "))),
            QStringLiteral("Info"), MessageIcon::Warning};
        return list;
    }
    s.lastResult = relate4top(relation); // from the selection's top, as the dates are
    // A grid painting or a click meanwhile may move DFBIDATA: the walk reads the date it stands on.
    list.rows = docview::WalkRelation(s, s.recordCount, progress, [&](int index) {
        ByCurrencyRow row;
        row.number = std::int32_t(index) + 1;
        row.date = DateFromStored(ReadFieldText(m_date));
        row.selling = fields[0]->toDouble();
        row.buying = fields[1]->toDouble();
        row.middle = fields[2]->toDouble();
        return row;
    });
    // The sort follows the same newest-first order as the date lists. That makes back() the oldest
    // date and front() the newest, which is what the "s/d" label is built from.
    docview::SortRows(list.rows, {docview::DateOrder("SHOWTGL", &ByCurrencyRow::date)}, QStringLiteral("SHOWTGL"), true);
    if (!list.rows.empty())
        list.tanggalLabel = TanggalLabel(list.rows.back().date, list.rows.front().date);
    return list;
}

std::vector<CurrencyEntry> BiData::currencies()
{
    std::vector<CurrencyEntry> out;
    if (!m_codes)
        return out;
    ModDefinition& s = m_state;
    // A temporary relation on DFBICODE, sorted by KODE, lists the codes without disturbing the
    // main relation. It is freed once the walk stops, which happens when relate4skip() gives a
    // nonzero result at the end.
    RelationHandle relation = relate4init(m_codes);
    if (!relation)
        return out;
    s.lastResult = relate4querySet(relation, QString());
    s.lastResult = relate4sortSet(relation, QStringLiteral("KODE"));
    for (s.lastResult = relate4top(relation); s.lastResult == 0; s.lastResult = relate4skip(relation, 1))
        out.push_back(
            {TrimTrailingSpace(ReadFieldText(m_code)), TrimTrailingSpace(ReadFieldText(m_name)), f4long(m_unit)});
    relate4freeVB(relation, 0);
    return out;
}

bool BiData::narrowTo(const QString& filter)
{
    ModDefinition& s = m_state;
    if (!isOpen() || !s.mainRelation)
        return false;
    // The filter is first tried on a throwaway relation. A filter that matches nothing, or that
    // the engine rejects, therefore returns false and leaves the main selection, its count and its
    // position as they were.
    RelationHandle probe = relate4init(m_data);
    if (!probe)
        return false;
    s.lastResult = relate4querySet(probe, filter);
    s.lastResult = relate4top(probe);
    const bool found = s.lastResult == 0;
    s.lastResult = relate4freeVB(probe, 0);
    CodeBaseErrorPending(s.codeEngine); // a filter the engine could not read is "nothing found"
    if (!found)
        return false;
    // Only a filter that found a record is applied to the main relation. The count is then
    // refreshed, with a negative result taken as 0, and the relation is put back at its top.
    s.lastResult = relate4querySet(s.mainRelation, filter);
    s.recordCount = std::max<std::int32_t>(0, relate4count(s.mainRelation));
    s.lastResult = relate4top(s.mainRelation);
    return true;
}

} // namespace rates
