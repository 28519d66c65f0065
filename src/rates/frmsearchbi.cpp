/*
 * Date-range search of the Kurs BI window: it reads the range's start and end dates and asks
 * `SearchRatesByDate` to narrow the data. It closes with Accepted only when something is found.
 */
#include "rates/frmsearchbi.h"

#include "common/messages.h"

namespace rates {

FrmSearchBI::FrmSearchBI(QWidget* owner, BiData& data)
    : RateSearchDialog(owner, QStringLiteral("frmSearchBI"), QStringLiteral("Pencarian Kurs BI"),
                       BiEarliestDate(), 2),
      m_data(data)
{
    finishLayout(0);
}

void FrmSearchBI::search()
{
    const std::vector<QDate> dates = checkedDates();
    if (dates.empty())
        return;
    const BiSearchOutcome outcome = SearchRatesByDate(m_data, dates[0], dates[1]);
    if (!outcome.found) {
        common::ShowNotice(outcome.notice, this);
        return;
    }
    accept();
}

} // namespace rates
