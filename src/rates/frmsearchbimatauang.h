#pragma once
// `frmSearchBIMataUang` ("Pencarian Kurs BI", the by-currency view): a currency from DFBICODE (in
// code order, "Dolar Amerika Serikat [USD]"), a kind ("Kurs Transaksi" or "Kurs Uang Kertas
// Asing") and a range of dates from 01/01/2001. "Cari" narrows `mainRelation` to the dates of the
// range on which that currency's selling rate of that kind is not 0 and closes with Accepted; the
// outcome holds the labels and field names the window fills with. Nothing found: "Nilai Kurs tidak
// ditemukan, silahkan tentukan Nilai yg lain", the dialog stays open. An empty DFBICODE leaves the
// list empty and "Cari" says so.
#include "rates/bidata.h"
#include "rates/ratesearchdialog.h"

class QComboBox;

namespace rates {

class FrmSearchBIMataUang : public RateSearchDialog
{
    Q_OBJECT
public:
    FrmSearchBIMataUang(QWidget* owner, BiData& data);

    QComboBox* currencyList() const { return m_currency; }
    QComboBox* kindList() const { return m_kind; }
    const std::vector<CurrencyEntry>& currencies() const { return m_currencies; }
    // After an Accepted close: the labels and the three field names.
    const BiSearchOutcome& outcome() const { return m_outcome; }

protected:
    void search() override;

private:
    BiData& m_data;
    QComboBox* m_currency = nullptr;
    QComboBox* m_kind = nullptr;
    std::vector<CurrencyEntry> m_currencies;
    BiSearchOutcome m_outcome;
};

} // namespace rates
