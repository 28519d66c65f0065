/*
 * Entry points that open each output window on the stack, give it the opener's theme and run it
 * modally through the shell helpers, returning once it closes. Preview windows are also maximised,
 * while export and page-setup dialogs keep their own size. The QTextDocument overloads first
 * reduce the document to plain text with RegulationText, so the windows only ever see a string.
 * Page setup either edits the control directly or, for a document of several sections, goes
 * through a scratch copy that is written back afterwards.
 */
#include "output/output.h"

#include "common/state.h"
#include "output/frmexport.h"
#include "output/frmexportcatalogue.h"
#include "output/frmkatalog.h"
#include "output/frmpagedlg.h"
#include "output/frmprintperaturan.h"
#include "output/frmprinttxtext.h"
#include "output/regulationtext.h"
#include "shell/choices.h"
#include "shell/dialoghelpers.h"
#include "textcontrol/pageddocument.h"
#include "textcontrol/pagesetup.h"
#include "textcontrol/textcontrol.h"

namespace output {

namespace {

// The state is added to the current one so flags already set on the window stay; theming comes
// before it is shown.
void runMaximised(QDialog& dialog)
{
    shell::ThemeChildFrame(&dialog);
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    shell::RunModal(dialog);
}

void runDialog(QDialog& dialog)
{
    shell::ThemeChildFrame(&dialog);
    shell::RunModal(dialog);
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
    // No control, nothing to preview; the window is parented to the control's top-level window.
    if (!document)
        return;
    FrmPrintTXText window(document, document->window());
    runMaximised(window);
}

void ShowPageSetup(textcontrol::TextControl* document)
{
    if (!document)
        return;
    // With one section the dialog edits the control itself, so nothing needs copying back.
    if (document->sectionCount() <= 1) {
        FrmPageDlg dialog(document, common::md().pageUnit, document->window());
        runDialog(dialog);
        return;
    }
    // A document of several sections: the same dialog edits the caret's section only. It works on
    // a copy of that section's page, which goes back into the section on OK.
    textcontrol::TextControl section;
    section.pagedDocument()->setDefaultPageSetup(document->pageSetup());
    section.setPlainText(QString());
    FrmPageDlg dialog(&section, common::md().pageUnit, document->window());
    // For example, the caret in the second of three sections gives "Section 2/3".
    dialog.setWindowTitle(QStringLiteral("Pengaturan Halaman - Section %1/%2")
                              .arg(document->currentSection())
                              .arg(document->sectionCount()));
    runDialog(dialog);
    // Written back only when OK was pressed and the settings differ, and only into the caret's
    // section, so the other sections keep their own pages.
    if (dialog.result() == QDialog::Accepted && !(section.pageSetup() == document->pageSetup()))
        document->setPageSetup(section.pageSetup(), textcontrol::TextControl::Scope::CurrentSection);
}

} // namespace output
