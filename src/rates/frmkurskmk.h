#pragma once
// `frmKursKMK` ("Vestara 6.0 - Kurs KMK"): the Finance Minister decree rates. A catalogue window
// whose catalogue lists the decrees (newest start first; "Tgl Awal", "Tgl Akhir" in the user's
// short date form, "-" for a decree without one, and the decree's number "Dasar Hukum") and whose
// main area is the rate grid of the selected decree. Print, page setup and export work on the
// hidden text control `rtf1`, into which the decree's rate document is built afresh each time;
// "Dasar Hukum" opens the decree's own text beside the window. Display settings under "KMK".
#include "rates/frmdasarhukum.h"
#include "rates/kmkdata.h"
#include "rates/ratewindow.h"

#include <QPointer>
#include <memory>
#include <vector>

namespace rates {

class RateGrid;

// The Kurs KMK window as data: its bars, the catalogue pane "Katalog Kurs KMK", the display
// settings "KMK" and the rate grid in the designs' centred column without zoom.
docview::CatalogueWindowConfig KmkWindowConfig();

class FrmKursKMK : public RateWindow
{
    Q_OBJECT
public:
    explicit FrmKursKMK(shell::MainWindowHost* host);
    ~FrmKursKMK() override;

    KmkData& data() { return m_data; }
    RateGrid* rateGrid() const { return m_rates; }
    FrmDasarHukum* legalBasisWindow() const { return m_legalBasis; }
    // The catalogue's rows in their shown order.
    const std::vector<KmkDecreeRow>& rows() const { return m_decrees->rows(); }

    // `GenerateDocumentKMK`: the selected decree's rate document in `rtf1`. False when no decree
    // is selected or its record cannot be reached (`rtf1` keeps what it held).
    bool generateDocument();

protected:
    std::shared_ptr<docview::CatalogueRows> catalogueRows() const override { return m_decrees; }
    RateTables& rateTables() override { return m_data; }
    // The rate grid.
    QWidget* createMainArea() override;
    // `LoadDataKMK`: every decree again (the catalogue keeps what it shows when there is none).
    void loadRows() override;
    bool ownCommand(int id) override;
    void showSelectedRecord(int row) override;
    void beforeClose() override;

private:
    void search();
    void showLegalBasis();
    void closeLegalBasis();
    void exportDocument();
    int selectedRow() const;

    KmkData m_data;
    // In the user's short date form.
    std::shared_ptr<KmkDecreeRows> m_decrees;
    RateGrid* m_rates = nullptr;
    QPointer<FrmDasarHukum> m_legalBasis;
};

} // namespace rates
