#pragma once
// The decree rates of the Kurs KMK window: DFKMK (one record per decree: ID, TGLAWAL, TGLAKHIR,
// IDPERATURAN, the rate list DAFTARKURSKMK) with DFRULE joined on IDPERATURAN through its tag
// ID_TG (the decree's own number and text). DFKMK is `mainTable` and the relation
// `mainRelation`; DFRULE is the window's own handle.
#include "common/errors.h"
#include "common/notice.h"
#include "common/state.h"
#include "docview/cataloguerows.h"
#include "docview/featuretables.h"
#include "rates/ratetables.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace rates {

using docview::ProgressFn;

// One decree as the catalogue lists it. A decree without a start or end date keeps an invalid
// date: its cell shows "-" and it sorts after every dated decree.
struct KmkDecreeRow
{
    std::int32_t record = 0; // DFKMK record number
    std::int32_t id = 0;
    QDate start;    // TGLAWAL
    QDate end;      // TGLAKHIR
    QString number; // NOMORDOKUMEN of the decree in DFRULE, trailing blanks cut; empty when missing
};

// The catalogue's columns, headings centred: the record number and ID (hidden), "Tgl Awal" and
// "Tgl Akhir" in `dateFormat` ("-" for no date), each a sort of its own ("TGLAWAL", "TGLAKHIR";
// the ribbon's first and second, "Tanggal Awal" and "Tanggal Akhir"), and the decree's number
// "Dasar Hukum". Undated decrees sort last either way.
QList<docview::RowColumn<KmkDecreeRow>> KmkColumns(const QString& dateFormat);
// The catalogue's rows; decrees with the same date keep the order they are shown in.
using KmkDecreeRows = docview::RowVector<KmkDecreeRow>;

// The decree's text for the legal-basis viewer.
struct LegalBasis
{
    bool opened = false; // false: nothing to show, `notice` says why
    QByteArray rtf;      // BODYDOKUMEN; empty when no regulation has the decree's IDPERATURAN
    common::Notice notice;
};

class KmkData : public RateTables
{
public:
    explicit KmkData(common::ModDefinition& state);
    ~KmkData() override;

    // open() (RateTables): DFKMK and DFRULE, the relation joining DFRULE on IDPERATURAN through
    // ID_TG, the memory optimisation; a table without its fields or tag, or a relation that cannot
    // be made, fails it. close(): the relation freed, both tables closed, the optimisation undone.

    // Every decree into `into`, newest start date first. False when DFKMK has none: `into` keeps
    // what it holds (the catalogue keeps what it shows). Yields to the event loop per decree.
    bool fillDecrees(KmkDecreeRows& into, const ProgressFn& progress = {});

    // DAFTARKURSKMK of a decree; nullopt when its record cannot be reached (`lastResult` then
    // holds the engine's code, and the engine's error is cleared).
    std::optional<QString> rateMemo(std::int32_t record);

    // The decree's text: the DFRULE record whose ID is the decree's IDPERATURAN.
    LegalBasis legalBasis(std::int32_t record);

    // The ID of the decree valid on `date` (its first and last day count); of several, the one
    // that starts latest. 0 when none is (a decree without an end date is never valid).
    std::int32_t findDecreeValidOn(const QDate& date);

protected:
    bool takeFields(common::ErrorInfo& why) override;
    void dropFields() override;

private:
    common::TableHandle m_kmk = nullptr;
    common::TableHandle m_rule = nullptr;
    common::FieldHandle m_id = nullptr;
    common::FieldHandle m_start = nullptr;
    common::FieldHandle m_end = nullptr;
    common::FieldHandle m_ruleId = nullptr;
    common::FieldHandle m_rates = nullptr;
    common::FieldHandle m_number = nullptr;
    common::FieldHandle m_body = nullptr;
};

// The KMK search's message when no decree is found.
common::Notice KmkNotFoundNotice();

// The search of the Kurs KMK window: the decree valid on `date`, found among the catalogue's rows
// in their shown order. The row's index, or -1 with the not-found notice when no decree is valid
// then or it is not among the rows.
struct KmkSearchOutcome
{
    int row = -1;
    common::Notice notice;
};
KmkSearchOutcome SearchDecreeByDate(KmkData& data, const std::vector<KmkDecreeRow>& shownRows,
                                    const QDate& date);

} // namespace rates
