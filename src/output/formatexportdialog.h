#pragma once
// What the two "export as RTF or PDF" dialogs share (FrmExport, the regulation text, "Ekspor
// Dokumen"; FrmExportCatalogue, the catalogue report, "Eksport Katalog"): a hint panel that
// "Petunjuk" hides and shows, the format choice, "Ekspor" and "Batal"; a successful export says so
// and closes the dialog, a cancelled Save dialog changes nothing, and a failed one says why and
// leaves the dialog open for another try.
#include "output/cataloguereport.h"

#include <QDialog>
#include <memory>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QFrame;
class QVBoxLayout;

namespace markup {
class MarkupLabel;
}

namespace output {

inline constexpr char kExportDoneDocument[] = "Ekspor Dokumen berhasil dijalankan.";
inline constexpr char kExportDoneCatalogue[] = "Ekspor Katalog berhasil dijalankan.";
inline constexpr char kBusyExportCatalogue[] =
    "Harap tunggu hingga proses Ekspor Katalog selesai dijalankan.";

class FormatExportDialog : public QDialog
{
    Q_OBJECT
public:
    ExportFormat format() const;
    void setFormat(ExportFormat format);
    // "Show" while the hint panel is shown, "Hide" while it is hidden (the button's tag).
    QString hintState() const;
    bool isWorking() const { return m_working; }

    QRadioButton* rtfOption() const { return m_rtf; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* closeButton() const { return m_close; }
    QPushButton* hintButton() const { return m_hint; }
    markup::MarkupLabel* hintPanel() const { return m_markup; }
    QFrame* page() const { return m_page; }

public slots:
    void exportNow();
    void toggleHintPanel();
    void reject() override;

protected:
    // `object` and `result` word the hints ("dokumen"/"Ekspor Dokumen"); `group` titles the
    // format choice; `saveTitle` is the Save dialog's title.
    FormatExportDialog(QWidget* owner, const QString& caption, const QString& object, const QString& result,
                       const QString& group, const QString& saveTitle);

    // Writes the chosen file; false with `error` set when it failed (or nothing to say when
    // `error` stays empty, e.g. stopped).
    virtual bool writeExport(const QString& path, ExportFormat format, QString* error) = 0;
    virtual QString doneText() const = 0;
    // Asked before the dialog closes while it works.
    virtual QString busyText() const = 0;

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void setWorking(bool working);
    QVBoxLayout* pageLayout() const { return m_pageLayout; }
    // Beside the buttons: where a dialog shows what it is doing.
    QVBoxLayout* statusLayout() const { return m_statusLayout; }

private:
    QString askFileName(ExportFormat format);
    void fitHeight();

    QString m_saveTitle;
    markup::MarkupLabel* m_markup;
    QFrame* m_page;
    QVBoxLayout* m_pageLayout;
    QVBoxLayout* m_statusLayout;
    QGroupBox* m_group;
    QRadioButton* m_rtf;
    QRadioButton* m_pdf;
    QPushButton* m_export;
    QPushButton* m_close;
    QPushButton* m_hint;
    bool m_hintShown = true;
    bool m_working = false;
    bool m_fitted = false;
};

} // namespace output
