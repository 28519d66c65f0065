#pragma once
// `frmKursBI` ("Vestara 6.0 - Kurs BI"): Bank Indonesia's rates, by date or by currency. By date,
// the catalogue pane (fixed at the left) lists the rate dates newest first and the main area shows
// the selected date's transaction and banknote tables; print and export write that date's rate
// document into the hidden text control `rtf1`. By currency, the pane is hidden and the main area
// lists one currency's rates over the dates, newest first, under three labels; print previews that
// list as the catalogue report "KURSBI". No display settings are kept.
#include "rates/bidata.h"
#include "rates/ratewindow.h"

#include <functional>
#include <memory>
#include <vector>

namespace rates {

class BiViews;

// The Kurs BI window as data: its bars, the catalogue pane "Katalog Kurs BI" fixed at the left
// without pane commands, the two views in the designs' centred column without zoom, no display
// settings.
docview::CatalogueWindowConfig BiWindowConfig();

class FrmKursBI : public RateWindow
{
    Q_OBJECT
public:
    explicit FrmKursBI(shell::MainWindowHost* host);

    BiData& data() { return m_data; }
    BiViews* views() const { return m_views; }
    bool byDateView() const { return m_byDateView; }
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
    void loadStarting() override;
    std::shared_ptr<docview::CatalogueRows> catalogueRows() const override { return m_dates; }
    RateTables& rateTables() override { return m_data; }
    // The two views.
    QWidget* createMainArea() override;
    // Every date again (the catalogue keeps what it shows when there is none).
    void loadRows() override;
    bool ownCommand(int id) override;
    void ownCommandState(commandbars::Control& control) override;
    // Every command leaves the bars' states up to date.
    void commandFinished(int id) override;
    void showSelectedRecord(int row) override;

private:
    void loadDefaultCurrency();
    void showCurrency(const ByCurrencyList& list);
    void switchView(bool byDate);
    void search();
    void print();
    void exportDocument();
    void reload();
    // `work` (a fill) under the reload panel.
    void withReloadPanel(const std::function<void()>& work);

    BiData m_data;
    std::shared_ptr<BiDateRows> m_dates =
        std::make_shared<BiDateRows>(BiDateColumns(), docview::EqualRows::ShownOrder);
    BiDayRates m_day;
    BiViews* m_views = nullptr;
    bool m_byDateView = true;
};

} // namespace rates
