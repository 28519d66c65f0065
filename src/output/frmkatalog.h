#pragma once
// `frmKatalog` ("Cetak Katalog"): the modal print preview of a catalogue report. On its first
// showing it loads the kind's layout, builds the recordset (the bar and label of its "Harap
// Tunggu" panel show the progress) and paginates the report into the preview; the user can set
// up the page (the catalogue is then built and rendered again), print, zoom and close. Closing
// and a second rendering are refused while it works; Stop ends the work.
#include "common/yield.h"
#include "output/cataloguereport.h"
#include "output/previewwindow.h"

#include <QPrinter>
#include <memory>
#include <optional>

namespace output {

class ProgressPanel;

inline constexpr char kNoPrinterPageSetupCatalogue[] =
    "Tidak ada printer yang terpasang. Proses atur halaman tidak dapat dilanjutkan.";
inline constexpr char kBusyCloseCatalogue[] = "Harap tunggu hingga proses Buka Katalog selesai dijalankan.";

class FrmKatalog : public PreviewWindow
{
    Q_OBJECT
public:
    // `kind` is `catalogueKind`; a "KURSBI" report also needs `kursBI`.
    FrmKatalog(QWidget* owner, const QString& kind, std::optional<KursBIReport> kursBI = std::nullopt);
    ~FrmKatalog() override;

    QString catalogueKind() const { return m_kind; }
    // Builds the recordset and renders it into the preview (`RenderCatalog`).
    void renderCatalog();
    // Building rows or rendering.
    bool isWorking() const;
    // The Stop button.
    void stop();

    ProgressPanel* progressPanel() const { return m_panel; }
    CatalogueReport* report() const { return m_report.get(); }
    // The preview's page settings (paper and orientation the next rendering follows).
    QPrinter& printer() { return m_printer; }

protected:
    void printDocument() override;
    void pageSetupAndRender() override;
    void activated() override;
    bool mayClose() override;

private:
    class Source;
    void showError(const QString& text);
    QString workingText() const;

    QString m_kind;
    std::optional<KursBIReport> m_kursBI;
    std::unique_ptr<CatalogueReport> m_report;
    std::unique_ptr<Source> m_source;
    QPrinter m_printer;
    ProgressPanel* m_panel;
    bool m_layoutLoaded = false;
    bool m_building = false;
    bool m_rendering = false;
    common::StoppableWork m_work; // the building, rendering or printing that Stop ends
};

} // namespace output
