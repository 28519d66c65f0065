/*
 * Single-date decree search: on "Cari" it takes the checked date and asks `SearchDecreeByDate` for
 * the matching catalogue row. It keeps that row for `foundRow` and closes with Accepted.
 */
#include "rates/frmsearchkurskmk.h"

#include "common/messages.h"

namespace rates {

FrmSearchKursKMK::FrmSearchKursKMK(QWidget* owner, KmkData& data, const std::vector<KmkDecreeRow>& shownRows)
    : RateSearchDialog(owner, QStringLiteral("frmSearchKursKMK"), QStringLiteral("Pencarian Kurs KMK"),
                       KmkEarliestDate(), 1),
      m_data(data), m_rows(shownRows)
{
    finishLayout(0);
}

void FrmSearchKursKMK::search()
{
    const std::vector<QDate> dates = checkedDates();
    if (dates.empty())
        return;
    // Only the first checked date is used. The row is an index into the shown rows passed in at
    // construction.
    const KmkSearchOutcome outcome = SearchDecreeByDate(m_data, m_rows, dates.front());
    if (outcome.row < 0) {
        common::ShowNotice(outcome.notice, this);
        return;
    }
    m_found = outcome.row;
    accept();
}

} // namespace rates
