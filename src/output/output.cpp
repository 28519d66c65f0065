#include "output/output.h"

#include "common/state.h"
#include "output/exportdialog.h"
#include "output/frmkatalog.h"
#include "output/frmpagedlg.h"
#include "output/frmprintperaturan.h"
#include "output/frmprinttxtext.h"
#include "output/hooks.h"
#include "output/regulationtext.h"
#include "textcontrol/textcontrol.h"

namespace output {

namespace {

void runMaximised(QDialog& dialog)
{
    ThemeChildFrame(&dialog);
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    RunModal(dialog);
}

void runDialog(QDialog& dialog)
{
    ThemeChildFrame(&dialog);
    RunModal(dialog);
}

} // namespace

void ShowCataloguePreview(QWidget* owner, const QString& catalogueKind)
{
    FrmKatalog window(owner, catalogueKind);
    runMaximised(window);
}

void ShowKursBICataloguePreview(QWidget* owner, const KursBIReport& source)
{
    FrmKatalog window(owner, QString::fromLatin1(kKindKursBI), source);
    runMaximised(window);
}

void ShowCatalogueExport(QWidget* owner, const QString& catalogueKind)
{
    FrmExportCatalogue dialog(owner, catalogueKind);
    runDialog(dialog);
}

void ShowRegulationTextPreview(QWidget* owner, const QString& plainText)
{
    FrmPrintPeraturan window(owner, plainText);
    runMaximised(window);
}

void ShowRegulationTextPreview(QWidget* owner, const QTextDocument& document)
{
    ShowRegulationTextPreview(owner, RegulationText::plainTextOf(document));
}

void ShowRegulationTextExport(QWidget* owner, const QString& plainText)
{
    FrmExport dialog(owner, plainText);
    runDialog(dialog);
}

void ShowRegulationTextExport(QWidget* owner, const QTextDocument& document)
{
    ShowRegulationTextExport(owner, RegulationText::plainTextOf(document));
}

void ShowPreview(textcontrol::TextControl* document)
{
    if (!document)
        return;
    FrmPrintTXText window(document, document->window());
    runMaximised(window);
}

void ShowPageSetup(textcontrol::TextControl* document)
{
    if (!document)
        return;
    FrmPageDlg dialog(document, vestara::md().pageUnit, document->window());
    runDialog(dialog);
}

} // namespace output
