#pragma once
// `frmKursKMK` ("Vestara 6.0 - Kurs KMK"): the Finance Minister decree rates. A catalogue window
// whose catalogue lists the decrees (newest start first; "Tgl Awal", "Tgl Akhir" in the user's
// short date form, "-" for a decree without one, and the decree's number "Dasar Hukum") and whose
// main area is the rate grid of the selected decree. Print, page setup and export work on the
// hidden text control `rtf1`, into which the decree's rate document is built afresh each time;
// "Dasar Hukum" opens the decree's own text beside the window. Display settings under "KMK".
#include "docview/cataloguewindow.h"
#include "docview/documenthalf.h"
#include "rates/frmdasarhukum.h"
#include "rates/kmkdata.h"

#include <QPointer>
#include <memory>
#include <vector>

namespace textcontrol {
class TextControl;
}

namespace rates {

class RateGrid;

class FrmKursKMK : public docview::CatalogueWindow
{
    Q_OBJECT
public:
    explicit FrmKursKMK(shell::MainWindowHost* host);
    ~FrmKursKMK() override;

    bool load() override;
    // Every command of the ribbon, menu, quick-access bar and keys; dropped while another runs.
    void executeCommand(int id);

    KmkData& data() { return m_data; }
    RateGrid* rateGrid() const { return m_rates; }
    textcontrol::TextControl* rtf1() const { return m_rtf1; }
    FrmDasarHukum* legalBasisWindow() const { return m_legalBasis; }
    // The catalogue's rows in their shown order.
    const std::vector<KmkDecreeRow>& rows() const { return m_decrees->rows(); }
    bool commandBusy() const { return m_commandBusy; }

    // `GenerateDocumentKMK`: the selected decree's rate document in `rtf1`. False when no decree
    // is selected or its record cannot be reached (`rtf1` keeps what it held).
    bool generateDocument();

protected:
    void showSelectedRecord(int row) override;
    void beforeClose() override;
    void closeTables() override;

private:
    void buildRibbon();
    void buildStatusBar();
    // `LoadDataKMK`: every decree again (the catalogue keeps what it shows when there is none).
    void loadDecrees();
    void search();
    void showLegalBasis();
    void closeLegalBasis();
    void exportDocument();
    void reload();
    int selectedRow() const;

    KmkData m_data;
    // In the user's short date form.
    std::shared_ptr<KmkDecreeRows> m_decrees;
    RateGrid* m_rates = nullptr;
    textcontrol::TextControl* m_rtf1 = nullptr;
    QPointer<FrmDasarHukum> m_legalBasis;
    std::unique_ptr<docview::WidgetHalf> m_half;
    bool m_initialLoad = true;
    bool m_loaded = false;
    bool m_filling = false;
    bool m_commandBusy = false;
};

} // namespace rates
