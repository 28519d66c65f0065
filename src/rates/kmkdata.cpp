/*
 * Reads DFKMK decrees and their DFRULE regulations for the Kurs KMK window. `takeFields` binds the
 * field handles when the tables open, and `dropFields` clears them. `fillDecrees` walks the main
 * relation into catalogue rows, while `rateMemo` and `legalBasis` move DFKMK to a stored record
 * number before reading memos. `findDecreeValidOn` scans DFKMK through a relation of its own,
 * newest start first. `SearchDecreeByDate` maps the ID it finds back to a row of the catalogue as
 * shown.
 */
#include "rates/kmkdata.h"

#include "common/tablecalls.h"
#include "docview/cataloguefill.h"
#include "rates/ratedates.h"

#include <algorithm>

namespace rates {

using namespace common;

namespace {

// DFKMK with DFRULE joined on the decree's IDPERATURAN (through ID_TG); the decrees are read
// optimised.
docview::FeatureTableSet kmkTables()
{
    // Only the main table is read optimised. The join links DFRULE through its tag ID_TG to the
    // decree's IDPERATURAN, so the walk can read NOMORDOKUMEN from the joined record.
    return {.tables = {{docview::TableSlot::Main, docview::TableFolder::Database, "DFKMK"},
                       {docview::TableSlot::Lookup, docview::TableFolder::Database, "DFRULE"}},
            .optimised = {docview::TableSlot::Main},
            .joins = {{"DFRULE", QStringLiteral("IDPERATURAN"), QStringLiteral("ID_TG")}}};
}

} // namespace

QList<docview::RowColumn<KmkDecreeRow>> KmkColumns(const QString& dateFormat)
{
    using C = docview::RowColumn<KmkDecreeRow>;
    using docview::RibbonSort;
    // The lambda copies `dateFormat`, so the returned columns do not depend on the caller's
    // string.
    const auto date = [dateFormat](const QDate& d) { return DateText(d, dateFormat); };
    return docview::HiddenRecordColumns<KmkDecreeRow>()
           << C::date(QStringLiteral("Tgl Awal"), 80, &KmkDecreeRow::start, date)
                  .aligned(Qt::AlignCenter)
                  .centredHeader()
                  .sortedBy(QStringLiteral("TGLAWAL"))
                  .inRibbon(RibbonSort::First, QStringLiteral("Tanggal Awal"))
           << C::date(QStringLiteral("Tgl Akhir"), 80, &KmkDecreeRow::end, date)
                  .aligned(Qt::AlignCenter)
                  .centredHeader()
                  .sortedBy(QStringLiteral("TGLAKHIR"))
                  .inRibbon(RibbonSort::Second, QStringLiteral("Tanggal Akhir"))
           << C::text(QStringLiteral("Dasar Hukum"), 105, &KmkDecreeRow::number).centredHeader();
}

KmkData::KmkData(ModDefinition& state) : RateTables(state, kmkTables()) {}

KmkData::~KmkData()
{
    // Closing here releases the tables, the relation and the optimisation together with the
    // object.
    close();
}

bool KmkData::takeFields(ErrorInfo& why)
{
    // Binds every handle the other methods use. A field missing from either table fails the open
    // with a TableLayout error that names all the required fields.
    ModDefinition& s = m_state;
    m_kmk = s.mainTable;
    m_rule = s.lookupTable;
    m_id = d4field(m_kmk, QStringLiteral("ID"));
    m_start = d4field(m_kmk, QStringLiteral("TGLAWAL"));
    m_end = d4field(m_kmk, QStringLiteral("TGLAKHIR"));
    m_ruleId = d4field(m_kmk, QStringLiteral("IDPERATURAN"));
    m_rates = d4field(m_kmk, QStringLiteral("DAFTARKURSKMK"));
    m_number = d4field(m_rule, QStringLiteral("NOMORDOKUMEN"));
    m_body = d4field(m_rule, QStringLiteral("BODYDOKUMEN"));
    if (!m_id || !m_start || !m_end || !m_ruleId || !m_rates || !m_number || !m_body) {
        why = makeError(err::TableLayout,
                        QStringLiteral("Tabel DFKMK atau DFRULE tidak memuat kolom yang diperlukan "
                                       "(ID, TGLAWAL, TGLAKHIR, IDPERATURAN, DAFTARKURSKMK; "
                                       "NOMORDOKUMEN, BODYDOKUMEN dan tag ID_TG)."));
        return false;
    }
    return true;
}

void KmkData::dropFields()
{
    // Nulling the table handles makes `rateMemo`, `legalBasis` and `findDecreeValidOn` return
    // their empty results after close.
    m_kmk = m_rule = nullptr;
    m_id = m_start = m_end = m_ruleId = m_rates = m_number = m_body = nullptr;
}

bool KmkData::fillDecrees(KmkDecreeRows& into, const ProgressFn& progress)
{
    // When the tables are not open, the result is false and `into` is left untouched.
    if (!isOpen())
        return false;
    // A grid painting or a click meanwhile may move DFKMK: the walk reads the decree it stands on.
    std::optional<std::vector<KmkDecreeRow>> rows = docview::WalkAll(m_state, {}, progress, [this](int) {
        KmkDecreeRow row;
        // `record` is the physical record number later passed to `GoToRecord`; `id` is what the
        // date search matches.
        row.record = d4recNoLow(m_kmk);
        row.id = f4long(m_id);
        row.start = DateFromStored(ReadFieldText(m_start));
        row.end = DateFromStored(ReadFieldText(m_end));
        row.number = TrimTrailingSpace(ReadFieldText(m_number));
        return row;
    });
    // With no decree, the walk gives nullopt and `into` keeps its rows.
    if (!rows)
        return false;
    // Sorted on TGLAWAL so that the newest start date comes first.
    into.setRows(std::move(*rows), {QStringLiteral("TGLAWAL"), true});
    return true;
}

std::optional<QString> KmkData::rateMemo(std::int32_t record)
{
    ModDefinition& s = m_state;
    if (!m_kmk)
        return std::nullopt;
    // This moves DFKMK itself, so the current record changes for anything else reading the table.
    s.lastResult = GoToRecord(m_kmk, record);
    if (s.lastResult != 0) {
        s.lastResult = code4errorCode(s.codeEngine, 0);
        return std::nullopt;
    }
    return ReadMemoText(m_rates);
}

LegalBasis KmkData::legalBasis(std::int32_t record)
{
    ModDefinition& s = m_state;
    LegalBasis basis;
    if (!m_kmk)
        return basis;
    s.lastResult = GoToRecord(m_kmk, record);
    if (s.lastResult != 0) {
        s.lastResult = code4errorCode(s.codeEngine, 0);
        return basis;
    }
    // Read after the move, so this is the IDPERATURAN of the requested decree.
    const std::int32_t id = f4long(m_ruleId);
    // A separate relation on DFRULE alone, queried by ID.
    RelationHandle relation = relate4init(m_rule);
    if (!relation) {
        basis.notice = {QStringLiteral("Error Membuka Dasar Hukum"), QStringLiteral("Error"),
                        MessageIcon::Critical};
        return basis;
    }
    s.lastResult = relate4querySet(relation, QStringLiteral("ID=") + IntegerLiteral(id));
    // The result of `relate4top` decides whether a regulation matched. With no match, `rtf` stays
    // empty but `opened` is still set, so the viewer opens blank.
    s.lastResult = relate4top(relation);
    if (s.lastResult == 0)
        basis.rtf = ReadMemoBytes(m_body);
    // Freed on both outcomes once the relation has been made.
    relate4freeVB(relation, 0);
    basis.opened = true;
    return basis;
}

std::int32_t KmkData::findDecreeValidOn(const QDate& date)
{
    ModDefinition& s = m_state;
    if (!m_kmk || !date.isValid())
        return 0;
    // A relation of its own over DFKMK, so the scan does not use the window's `mainRelation`.
    RelationHandle relation = relate4init(m_kmk);
    if (!relation)
        return 0;
    const QString key = StoredDate(date);
    std::int32_t found = 0;
    s.lastResult = relate4querySet(relation, QString());
    // With start dates descending, the first decree that covers the date is the one that starts
    // latest.
    s.lastResult = relate4sortSet(relation, QStringLiteral("DESCEND(TGLAWAL)"));
    s.lastResult = relate4top(relation);
    // The loop stops at the first match, or when `relate4skip` returns non-zero at the end of the
    // relation.
    while (s.lastResult == 0) {
        // Compared as the stored texts: a blank end date is below every key.
        if (ReadFieldText(m_start) <= key && ReadFieldText(m_end) >= key) {
            found = f4long(m_id);
            break;
        }
        s.lastResult = relate4skip(relation, 1);
    }
    s.lastResult = relate4freeVB(relation, 0);
    return found;
}

Notice KmkNotFoundNotice()
{
    return {QStringLiteral("Kurs KMK tidak ditemukan"), QStringLiteral("Info"), MessageIcon::Information};
}

KmkSearchOutcome SearchDecreeByDate(KmkData& data, const std::vector<KmkDecreeRow>& shownRows,
                                    const QDate& date)
{
    KmkSearchOutcome outcome;
    // An ID found in DFKMK but absent from the shown rows still ends in the not-found notice.
    const std::int32_t id = data.findDecreeValidOn(date);
    if (id != 0) {
        // A linear scan in shown order; the first row with that ID gives the index that the
        // catalogue selects.
        for (std::size_t i = 0; i < shownRows.size(); ++i) {
            if (shownRows[i].id == id) {
                outcome.row = int(i);
                return outcome;
            }
        }
    }
    outcome.notice = KmkNotFoundNotice();
    return outcome;
}

} // namespace rates
