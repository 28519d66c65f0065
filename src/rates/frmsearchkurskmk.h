#pragma once
// `frmSearchKursKMK` ("Pencarian Kurs KMK"): the decree valid on a date (today when it opens; not
// before 01/01/1983). "Cari" finds it among the catalogue's rows and closes with Accepted and the
// row; otherwise "Kurs KMK tidak ditemukan" and the dialog stays open. It reads only.
#include "rates/kmkdata.h"
#include "rates/ratesearchdialog.h"

#include <vector>

namespace rates {

class FrmSearchKursKMK : public RateSearchDialog
{
    Q_OBJECT
public:
    // `shownRows` are the catalogue's rows in their shown order; both must outlive the dialog.
    FrmSearchKursKMK(QWidget* owner, KmkData& data, const std::vector<KmkDecreeRow>& shownRows);

    // The row to select after an Accepted close.
    int foundRow() const { return m_found; }

protected:
    void search() override;

private:
    KmkData& m_data;
    const std::vector<KmkDecreeRow>& m_rows;
    int m_found = -1;
};

} // namespace rates
