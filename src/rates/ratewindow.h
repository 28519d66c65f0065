#pragma once
// What the two rate windows (Kurs KMK, Kurs BI) share on the catalogue-window frame: the frame's
// part of their configuration (RateWindowConfig), tables of their own opened in the load
// (RateTables), a main area of their own as the document half at its one size, the hidden text
// control `rtf1` that print, page setup and export fill afresh, and fills of the catalogue's rows
// in memory.
//
//   class FrmKursX : public RateWindow
//   {
//       RateTables& rateTables() override { return m_data; }
//       QWidget* createMainArea() override { return m_grid = new RateGrid(..., clientArea()); }
//       void loadRows() override
//       {
//           fillRows([this](const ProgressFn& p) { return m_data.fillX(*m_rows, p); });
//       }
//   };
#include "docview/cataloguewindow.h"
#include "docview/documenthalf.h"
#include "rates/ratetables.h"

#include <functional>
#include <memory>
#include <vector>

namespace textcontrol {
class TextControl;
}

namespace rates {

// The "&Berkas" menu of a rate window: its own `lead` entries, then page setup, print, export,
// "Pencarian Data", reload and exit.
std::vector<docview::CommandSpec> RateSystemMenu(std::vector<docview::CommandSpec> lead);
// The catalogue group "Katalog `name`" ("Kurs KMK"): the search over "data `name`" (`searchHow`
// the sentence saying what it searches by), reload, the sort pop-up "Tanggal" over the `columns`'
// sorts, and the navigation.
docview::RibbonGroupSpec RateCatalogueGroup(const QString& name,
                                            const QList<docview::CatalogueColumn>& columns,
                                            const QString& searchHow = {});
// The status panes of a rate window: 1501 `status` (its caption and first text, with margins), then
// `middle` as 1502, stretched, and `detail` as 1503; the view part starts after the first.
void SetRateStatusPanes(docview::WindowConfig& bars, const QString& status, docview::StatusPaneSpec middle,
                        docview::StatusPaneSpec detail);

// The frame's part of a rate window's configuration, after its `bars`: the caption `caption`, the
// catalogue (its bar under the grid; the header's arrow stays over new rows), the catalogue pane
// `paneTitle` docked left (290 pixels), the main area in the designs' centred column without zoom
// panes, and the progress panel 100 twips up and left of the centre. The window opens its own
// tables.
docview::CatalogueWindowConfig RateWindowConfig(const docview::WindowConfig& bars, const QString& caption,
                                                const QString& paneTitle);

class RateWindow : public docview::CatalogueWindow
{
    Q_OBJECT
public:
    textcontrol::TextControl* rtf1() const { return m_rtf1; }

protected:
    RateWindow(docview::CatalogueWindowConfig config, shell::MainWindowHost* host);

    // The window's tables, opened in the load and closed on the close path.
    virtual RateTables& rateTables() = 0;
    // The main area, made in clientArea().
    virtual QWidget* createMainArea() = 0;
    // Every row of the catalogue again: the load's first fill, a reload.
    virtual void loadRows() = 0;

    // `fill` walks the tables into the catalogue's rows, reporting to the progress it is given;
    // false when it found no record (the catalogue keeps what it shows). The rows are shown after.
    void fillRows(const std::function<bool(const docview::ProgressFn&)>& fill);

    docview::DocumentHalf* createDocument() override;
    // The tables opened (a failure said over the main window), then loadRows().
    bool loadContent() override;
    void closeTables() override;

private:
    std::unique_ptr<docview::WidgetHalf> m_half;
    textcontrol::TextControl* m_rtf1 = nullptr;
};

} // namespace rates
