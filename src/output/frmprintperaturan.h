#pragma once
// `frmPrintPeraturan` ("Cetak Dokumen"): the print preview of the regulation shown in the
// regulation library. Its plain text is laid out in Verdana 8.25 pt with the footer
// `productTitle` & " - " & `userName` at the left and the page number at the right. Page setup
// (the printer's dialog) lays it out again; printing goes through the printer dialog. Closing
// brings the window that opened it back to the front.
#include "output/previewwindow.h"
#include "output/regulationtext.h"

#include <QPrinter>
#include <memory>

namespace output {

inline constexpr char kNoPrinterPageSetupText[] =
    "Tidak ada printer yang terpasang. Proses pengaturan halaman tidak dapat dilanjutkan.";

class FrmPrintPeraturan : public PreviewWindow
{
    Q_OBJECT
public:
    FrmPrintPeraturan(QWidget* owner, const QString& plainText);
    ~FrmPrintPeraturan() override;

    // Lays the text out again with the current page settings and footer (`Render`).
    void renderDocument();
    const RegulationText& document() const { return m_text; }
    QPrinter& printer() { return m_printer; }

protected:
    void printDocument() override;
    void pageSetupAndRender() override;
    void activated() override;
    void done(int result) override;

private:
    class Source;
    RegulationText m_text;
    std::unique_ptr<Source> m_source;
    QPrinter m_printer;
};

// Brings the program's window forward after a dialog closes: `preferred` when it is visible,
// otherwise the first visible top-level window whose title begins with `productTitle`. Only our
// own windows are touched, and no keystroke is sent anywhere.
void BringProgramWindowForward(QWidget* preferred);

} // namespace output
