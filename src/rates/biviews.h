#pragma once
// The two views of the Kurs BI window's main area, one shown at a time:
//   by date (`Resizer1`): "Kurs Transaksi" over the transaction grid `CJGrid2` and "Kurs Uang Kertas
//     Asing" over the banknote grid `CJGrid3`, both at their design width and centred, sharing the
//     height of the area (each scrolls its own rows);
//   by currency (`Resizer2`): the labels `lblKurs` (the kind, bold), `lblMataUang` and `lblTanggal`
//     over the grid `CJGrid4`, which takes the height that is left.
#include "rates/rategrid.h"

#include <QWidget>
#include <vector>

class QLabel;
class QStackedLayout;

namespace rates {

class BiViews : public QWidget
{
    Q_OBJECT
public:
    explicit BiViews(QWidget* parent);

    void showByDate(bool byDate);

    RateGrid* transactionGrid() const { return m_transaction; }
    RateGrid* banknoteGrid() const { return m_banknote; }
    RateGrid* currencyGrid() const { return m_currency; }
    QLabel* kursLabel() const { return m_kurs; }
    QLabel* mataUangLabel() const { return m_mataUang; }
    QLabel* tanggalLabel() const { return m_tanggal; }

private:
    // The headings' text colour for the theme applied now.
    void followTheme();

    QStackedLayout* m_stack;
    QWidget* m_byDate;
    QWidget* m_byCurrency;
    RateGrid* m_transaction;
    RateGrid* m_banknote;
    RateGrid* m_currency;
    QLabel* m_kurs;
    QLabel* m_mataUang;
    QLabel* m_tanggal;
    QList<QLabel*> m_headings; // "Kurs Transaksi", "Kurs Uang Kertas Asing" and the three labels
};

// The columns of the by-date grids and of the by-currency grid.
const std::vector<RateColumn>& BiRateColumns();
const std::vector<RateColumn>& ByCurrencyColumns();

} // namespace rates
