#pragma once
// The frame shared by the two page previews (the catalogue report and the regulation text):
// a maximised modal window with the toolbar "Dokumen" (page setup, print, zoom in and out, the
// four view modes, close), the page preview below it and a slim status line with the page and
// the zoom. The windows add what they render and how they print.
#include <QDialog>

class QLabel;

namespace commandbars {
class CommandBars;
class Toolbar;
} // namespace commandbars

namespace output {

class PagePreview;

// Command ids of the preview toolbar (also the ids of their icons).
namespace cmd {
enum : int
{
    PageSetup = 1612,
    Print = 1048,
    ZoomIn = 1613,
    ZoomOut = 1614,
    WholePage = 1615,
    PageWidth = 1616,
    TwoPages = 1617,
    Thumbnails = 1618,
    Close = 1602,
};
} // namespace cmd

// Texts shared by the preview windows.
inline constexpr char kTitleAttention[] = "Perhatian";
inline constexpr char kNoPrinterPrint[] =
    "Tidak ada printer yang terpasang. Proses cetak tidak dapat dilanjutkan.";

class PreviewWindow : public QDialog
{
    Q_OBJECT
public:
    PagePreview* preview() const { return m_preview; }
    commandbars::CommandBars* commandBars() const { return m_bars; }
    commandbars::Toolbar* toolbar() const { return m_toolbar; }
    // Runs a toolbar command as a click would.
    void execute(int id);
    // The status line's text (page and zoom).
    QString statusText() const;

public slots:
    void reject() override;

protected:
    PreviewWindow(QWidget* owner, const QString& caption);

    virtual void printDocument() = 0;
    virtual void pageSetupAndRender() = 0;
    // The first showing: render now that the window is on screen.
    virtual void activated() {}
    // Asked before the window closes; false keeps it open (after saying why).
    virtual bool mayClose() { return true; }
    // The area below the toolbar (for panels laid over the preview).
    QWidget* body() const { return m_body; }

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void onCommand(int id);
    void updateStatus();

    commandbars::CommandBars* m_bars;
    commandbars::Toolbar* m_toolbar;
    QWidget* m_body;
    PagePreview* m_preview;
    QLabel* m_pageLabel;
    QLabel* m_zoomLabel;
    bool m_activated = false;
};

} // namespace output
