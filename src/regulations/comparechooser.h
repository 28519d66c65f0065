#pragma once
// The lists of the comparison's document chooser, apart from its dialog: the five sources of
// candidate regulations (the family's whole catalogue, the history, status and related lists of
// the regulation in the regulation window, and a search by type, year and number), the choices of
// the search's combo boxes, the grid's row texts and the chosen regulation.
//
// Every list is a temporary relation over DFRULE, freed before the call returns; rows are DFRULE
// record numbers. Values enter a query only as numbers (IDs from the memos parsed one by one, the
// type, year and number as integers).
#include "common/state.h"
#include "regulations/linklists.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace regulations {

enum class ChooserSource
{
    Catalogue, // `OptLain`: the whole family, in table order
    Status,    // `OptStatus`: STATUSLIST, oldest first (nothing while REGSTATUS is 0)
    History,   // `OptRiwayat`: HISTORY, newest first
    Related,   // `OptTerkait`: LINKLIST, oldest first
    Search     // `OptCari`: the search criteria
};

struct ChooserList
{
    std::vector<std::int32_t> records; // DFRULE record numbers, in list order
};

// `ListCatalogue`: every regulation of `documentFamily` (all when it is empty), in table order.
ChooserList ListCatalogue(common::ModDefinition& state);
// `ListHistory`, `ListStatus`, `ListRelated` of the regulation `regulationId`. A memo's IDs are
// trimmed, blank items skipped and each read as a number; IDs no regulation carries give no row.
ChooserList ListLinked(common::ModDefinition& state, ChooserSource source, std::int32_t regulationId);

// The search criteria: a type of LISTJENIS (0 "Semua Jenis"), a year (0 "-") and a number (0 none).
struct ChooserCriteria
{
    std::int32_t typeId = 0;
    std::int32_t year = 0;
    std::int32_t number = 0;
};
// The dBASE condition of a search: the family flag ("DOKPAJAK = 1 "), then " .AND. " and
// "IDJENIS=n", "TAHUN=n", "NOMOR=n" for the criteria given. Empty for all regulations without
// criteria.
QString ChooserSearchCondition(const QString& documentFamily, const ChooserCriteria& criteria);
// `ListSearchResult`: the regulations the condition selects, in table order.
ChooserList ListSearch(common::ModDefinition& state, const ChooserCriteria& criteria);

// The type combo's entries: "Semua Jenis" (ID 0), then the family's types (every type when the
// family is empty) in LISTJENIS's order.
struct TypeChoice
{
    QString name;
    std::int32_t id = 0;
};
std::vector<TypeChoice> ChooserTypes(common::ModDefinition& state);
// The year combo's entries: "-", then 1983 to `newestYear`, ascending.
QStringList ChooserYears(std::int32_t newestYear);

// The grid's texts of one row: "Nomor Dokumen", "Tanggal" (DD/MM/CCYY), "Jenis"; and the row's ID.
class ChooserRowReader
{
public:
    explicit ChooserRowReader(const common::ModDefinition& state);
    QStringList row(std::int32_t record) const;
    std::int32_t idOf(std::int32_t record) const;

private:
    const common::ModDefinition& m_state;
    common::FieldHandle m_id = nullptr;
    common::FieldHandle m_number = nullptr;
    common::FieldHandle m_date = nullptr;
    common::FieldHandle m_type = nullptr;
};

// The regulation chosen for the second pane: its BODYDOKUMEN and the pane's title
// "Peraturan 2 : " & type & " Nomor " & number. `found` is false when no regulation carries the ID.
struct ChosenDocument
{
    bool found = false;
    std::int32_t id = 0;
    QByteArray body;
    bool bodyUnreadable = false;
    QString title;
};
ChosenDocument ReadChosenDocument(common::ModDefinition& state, std::int32_t regulationId);

// "Peraturan 1 : " & the first document's title, "Peraturan 2 : " & the second's ("-" for none).
QString FirstPaneTitle(const QString& baseTitle);
QString SecondPaneTitle(const QString& title);

} // namespace regulations
