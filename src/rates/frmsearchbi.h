#pragma once
// `frmSearchBI` ("Pencarian Kurs BI", the by-date view): a range of dates from 01/01/2001 (the
// earliest date and today when it opens). "Cari" narrows `mainRelation` to the dates of the range
// and closes with Accepted, for the window to list them; a range without a date (or a start after
// the end) says "Tanggal tidak ditemukan, silahkan tentukan tanggal yg lain" and stays open.
#include "rates/bidata.h"
#include "rates/ratesearchdialog.h"

namespace rates {

class FrmSearchBI : public RateSearchDialog
{
    Q_OBJECT
public:
    FrmSearchBI(QWidget* owner, BiData& data);

protected:
    void search() override;

private:
    BiData& m_data;
};

} // namespace rates
