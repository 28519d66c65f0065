#pragma once
// `frmKursBI` ("Vestara 6.0 - Kurs BI"): Bank Indonesia's rates, by date or by currency. By date,
// the catalogue pane (fixed at the left) lists the rate dates newest first and the main area shows
// the selected date's transaction and banknote tables; print and export write that date's rate
// document into the hidden text control `rtf1`. By currency, the pane is hidden and the main area
// lists one currency's rates over the dates, newest first, under three labels; print previews that
// list as the catalogue report "KURSBI". No display settings are kept.
#include "docview/cataloguewindow.h"
#include "docview/documenthalf.h"
#include "rates/bidata.h"

#include <memory>
#include <vector>

namespace textcontrol {
class TextControl;
}

namespace rates {

class BiViews;

class FrmKursBI : public docview::CatalogueWindow
{
    Q_OBJECT
public:
    explicit FrmKursBI(shell::MainWindowHost* host);
    ~FrmKursBI() override;

    bool load() override;
    // Every command of the ribbon, menu, quick-access bar and keys; dropped while another runs.
    void executeCommand(int id);

    BiData& data() { return m_data; }
    BiViews* views() const { return m_views; }
    textcontrol::TextControl* rtf1() const { return m_rtf1; }
    bool byDateView() const { return m_byDateView; }
    bool commandBusy() const { return m_commandBusy; }
    // The date catalogue's rows in their shown order.
    const std::vector<BiDateRow>& rows() const { return m_dates->rows(); }
    // The rates of the selected date, as the two tables show them.
    const BiDayRates& dayRates() const { return m_day; }

    // `GenerateResultBI`: the dates from the relation's position to its end, newest first.
    void generateResultBI();
    // `GenerateResultBIMataUang`: one currency's rates from the relation's position to its end.
    void generateResultBIMataUang(const RateFieldNames& fields);
    // `GenerateDocumentBI`: the selected date's rate document in `rtf1`.
    void generateDocument();

protected:
    void showSelectedRecord(int row) override;
    void closeTables() override;

private:
    void buildRibbon();
    void buildStatusBar();
    void updateCommandStates(commandbars::Control& control);
    void loadDates();
    void loadDefaultCurrency();
    // The catalogue after a fill of its rows.
    void showDates();
    void showCurrency(const ByCurrencyList& list);
    void switchView(bool byDate);
    void search();
    void print();
    void exportDocument();
    void reload();
    // The reload panel around a fill.
    void beginFill();
    void endFill();
    ProgressFn progress();

    BiData m_data;
    std::shared_ptr<BiDateRows> m_dates =
        std::make_shared<BiDateRows>(BiDateColumns(), docview::EqualRows::ShownOrder);
    BiDayRates m_day;
    BiViews* m_views = nullptr;
    textcontrol::TextControl* m_rtf1 = nullptr;
    std::unique_ptr<docview::WidgetHalf> m_half;
    bool m_initialLoad = true;
    bool m_loaded = false;
    bool m_filling = false;
    bool m_byDateView = true;
    bool m_commandBusy = false;
};

} // namespace rates
