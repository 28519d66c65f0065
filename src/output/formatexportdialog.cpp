/*
 * Builds the shared "export as RTF or PDF" dialog: a hint panel above a page holding the format
 * radio buttons, the hint toggle, Export and Cancel, with a status column that subclasses fill.
 * Export captures the chosen format, asks for a file name through askFileName, and hands the path
 * to the subclass's writeExport while setWorking disables the page. While m_working is set, a
 * second Export, Cancel, Escape and the close box only repeat the subclass's busyText. The hint
 * panel's final size is fixed once, on the first showEvent, and fitHeight resizes the dialog after
 * each hint toggle.
 */
#include "output/formatexportdialog.h"

#include "common/files.h"
#include "common/messages.h"
#include "common/state.h"
#include "common/yield.h"
#include "markup/markuplabel.h"
#include "output/regulationtext.h"
#include "shell/choices.h"
#include "shell/dialoghelpers.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace output {

using shell::SetButtonIcon;
using common::MessageButtons;
using common::MessageIcon;
using common::ShowMessage;

namespace {

// Icon ids for the hint button: the first while the panel is shown, the second while it is hidden.
constexpr int kHintIconShown = 1619;
constexpr int kHintIconHidden = 1620;
// 5925 x 2575 twips.
constexpr int kHintWidth = 395;
// These are the twips of the comment above divided by 15, the twips per pixel at 96 dpi: 5925/15 =
// 395 and 2575/15 ≈ 171.7, rounded to 172.
constexpr int kHintHeight = 172;

// The hint panel of an export dialog. `object` is what is exported ("dokumen", "katalog") and
// `result` how the export is called at the end of the tips ("Ekspor Dokumen", "Ekspor Katalog").
QString ExportHintMarkup(const QString& object, const QString& result)
{
    // These two dialogs have always set their emphasised runs with a blank between the attributes.
    auto emphasised = [](const QString& text) {
        return QStringLiteral("<Run Foreground='Red' FontWeight='Bold' TextDecorations='Underline'>") + text +
               QStringLiteral("</Run>");
    };
    // Builds one tip per format; `option` is the radio button's own caption, so the hint names the
    // control the user actually sees.
    auto format = [&](const QString& name, const QString& option) {
        return shell::hint::Tip(QStringLiteral("Untuk mengekspor ") + object +
                                    QStringLiteral(" ke dalam format ") + name +
                                    QStringLiteral(", pilih opsi ") + emphasised(option) +
                                    QStringLiteral(", klik Tombol Ekspor kemudian tentukan lokasi untuk "
                                                   "menyimpan hasil ") +
                                    result + QStringLiteral("."),
                                true);
    };
    // One heading and three tips: the general tip passes false, the two per-format tips pass true,
    // RTF listed before PDF as in the dialog.
    return shell::hint::NoticePage(
        QStringLiteral("Petunjuk :"),
        {shell::hint::Tip(
             QStringLiteral("Digunakan untuk mengekspor ") + object +
                 QStringLiteral(" ke dalam format pdf maupun rtf yang kemudian dapat disimpan di "
                                "lokasi yang diinginkan."),
             false),
         format(QStringLiteral("RTF"), QStringLiteral("Rich Text Format (RTF)")),
         format(QStringLiteral("PDF"), QStringLiteral("Adobe PDF Files (PDF)"))});
}

// Each Save dialog opens in the user's files folder, never in the folder of the previous export.
QString startFolder()
{
    return common::UserFilesFolder();
}

} // namespace

FormatExportDialog::FormatExportDialog(QWidget* owner, const QString& caption, const QString& object,
                                       const QString& result, const QString& group, const QString& saveTitle)
    : QDialog(owner), m_saveTitle(saveTitle)
{
    shell::MakeFixedDialog(this, QString(), caption);

    // These are the minimum width and height only; showEvent widens the panel to the page and lets
    // it grow to fit its text.
    m_markup = shell::MakeNoticePanel(this, ExportHintMarkup(object, result), kHintHeight);
    m_markup->setFixedWidth(kHintWidth);

    m_page = new QFrame(this);
    m_page->setObjectName(QStringLiteral("TabControl1"));
    m_page->setFrameShape(QFrame::StyledPanel);
    m_page->setFrameShadow(QFrame::Plain);

    m_group = new QGroupBox(group, m_page);
    m_group->setObjectName(QStringLiteral("GBFormat"));
    m_rtf = new QRadioButton(QStringLiteral("Rich Text Format (RTF)"), m_group);
    m_rtf->setObjectName(QStringLiteral("OptRTF"));
    m_pdf = new QRadioButton(QStringLiteral("Adobe PDF Files (PDF)"), m_group);
    m_pdf->setObjectName(QStringLiteral("OptPDF"));
    // RTF is the default; format() reports RTF whenever PDF is not checked.
    m_rtf->setChecked(true);
    auto* groupLayout = new QVBoxLayout(m_group);
    groupLayout->setContentsMargins(12, 8, 12, 10);
    groupLayout->setSpacing(6);
    groupLayout->addWidget(m_rtf);
    groupLayout->addWidget(m_pdf);

    m_hint = new QPushButton(QStringLiteral("Petunjuk"), m_page);
    m_hint->setObjectName(QStringLiteral("cmdshow"));
    // The tag starts as "Show" because m_hintShown starts true; toggleHintPanel keeps the tag, the
    // icon and the panel's visibility in step.
    m_hint->setProperty("tag", QStringLiteral("Show"));
    SetButtonIcon(m_hint, kHintIconShown);
    m_export = new QPushButton(QStringLiteral("Ekspor"), m_page);
    m_export->setObjectName(QStringLiteral("cmdEkspor"));
    SetButtonIcon(m_export, 1009);
    m_export->setDefault(true);
    m_close = new QPushButton(QStringLiteral("Batal"), m_page);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    SetButtonIcon(m_close, 1602);
    for (QPushButton* b : {m_export, m_close})
        b->setMinimumWidth(88);

    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(m_group, 1);
    auto* hintColumn = new QVBoxLayout;
    hintColumn->addWidget(m_hint);
    hintColumn->addStretch(1);
    top->addLayout(hintColumn);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // Empty here; FrmExportCatalogue puts its label and progress bar in it through statusLayout(),
    // beside the buttons.
    m_statusLayout = new QVBoxLayout;
    m_statusLayout->setSpacing(2);
    buttons->addLayout(m_statusLayout, 1);
    // Bottom alignment keeps Export and Cancel on the last line even when the status column is
    // taller than they are.
    buttons->addWidget(m_export, 0, Qt::AlignBottom);
    buttons->addWidget(m_close, 0, Qt::AlignBottom);

    m_pageLayout = new QVBoxLayout(m_page);
    m_pageLayout->setContentsMargins(12, 10, 12, 12);
    m_pageLayout->setSpacing(8);
    m_pageLayout->addLayout(top);
    m_pageLayout->addStretch(1);
    m_pageLayout->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(m_markup);
    layout->addWidget(m_page);
    // With a fixed size constraint the dialog always takes its size hint, so hiding the hint panel
    // shrinks the window instead of leaving a gap.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_export, &QPushButton::clicked, this, &FormatExportDialog::exportNow);
    // Cancel goes through the overridden reject, so it is refused while an export runs.
    connect(m_close, &QPushButton::clicked, this, &FormatExportDialog::reject);
    connect(m_hint, &QPushButton::clicked, this, &FormatExportDialog::toggleHintPanel);
}

ExportFormat FormatExportDialog::format() const
{
    return m_pdf->isChecked() ? ExportFormat::Pdf : ExportFormat::Rtf;
}

// The two buttons share a group box and are auto-exclusive, so checking one unchecks the other.
void FormatExportDialog::setFormat(ExportFormat format)
{
    (format == ExportFormat::Pdf ? m_pdf : m_rtf)->setChecked(true);
}

QString FormatExportDialog::hintState() const
{
    return m_hint->property("tag").toString();
}

void FormatExportDialog::toggleHintPanel()
{
    m_hintShown = !m_hintShown;
    m_hint->setProperty("tag", m_hintShown ? QStringLiteral("Show") : QStringLiteral("Hide"));
    SetButtonIcon(m_hint, m_hintShown ? kHintIconShown : kHintIconHidden);
    m_markup->setVisible(m_hintShown);
    fitHeight();
    // Focus returns to Export, the default button, so Enter exports after the hint is toggled.
    m_export->setFocus();
}

// Only the first showing sizes the panel; by then the fonts and the page's size hint are final.
// For example, a page hint of 420 px makes the panel 420 px wide and max(172, heightForWidth(420))
// px tall.
void FormatExportDialog::showEvent(QShowEvent* event)
{
    if (!m_fitted) {
        m_fitted = true;
        // The panel spans the dialog and shows all of its tips in the program's font, however
        // large that is.
        const int width = std::max(kHintWidth, m_page->sizeHint().width());
        m_markup->setFixedWidth(width);
        m_markup->setFixedHeight(std::max(kHintHeight, m_markup->heightForWidth(width)));
        fitHeight();
    }
    QDialog::showEvent(event);
}

void FormatExportDialog::fitHeight()
{
    // Activating the layout first makes it pick up the new visibility and sizes, so adjustSize
    // uses the current size hint rather than a stale one.
    if (QLayout* l = layout())
        l->activate();
    adjustSize();
}

// Disabling m_page also disables its children; Export and Cancel are set explicitly as well.
// m_working is what exportNow, reject and closeEvent check.
void FormatExportDialog::setWorking(bool working)
{
    m_working = working;
    m_page->setEnabled(!working);
    m_export->setEnabled(!working);
    m_close->setEnabled(!working);
}

// Returns an empty string when the user cancels or the chosen path cannot be written, and
// exportNow then does nothing. A name without an extension gets the format's suffix, so "laporan"
// becomes "laporan.rtf".
QString FormatExportDialog::askFileName(ExportFormat format)
{
    shell::FileChoice request;
    request.parent = this;
    request.save = true;
    request.title = m_saveTitle;
    if (format == ExportFormat::Pdf) {
        request.filters = {QStringLiteral("Adobe PDF Files (*.pdf)")};
        request.suffixes = {QStringLiteral("pdf")};
    } else {
        request.filters = {QStringLiteral("Rich Text Format (*.rtf)")};
        request.suffixes = {QStringLiteral("rtf")};
    }
    request.defaultSuffix = request.suffixes.constFirst();
    request.folder = startFolder();
    request.confirmOverwrite = true;
    QString path = shell::ChooseFile(request);
    if (path.isEmpty())
        return {};
    if (QFileInfo(path).suffix().isEmpty())
        path += QLatin1Char('.') + request.defaultSuffix;
    const QFileInfo info(path);
    // The folder is checked after the suffix is added, on the final path; a missing folder is
    // reported and no path is returned.
    if (!info.absoluteDir().exists()) {
        ShowMessage(QStringLiteral("Folder \"%1\" tidak ditemukan.")
                        .arg(QDir::toNativeSeparators(info.absolutePath())),
                    QString::fromLatin1("Perhatian"), MessageIcon::Warning, MessageButtons::Ok, this);
        return {};
    }
    // An existing read-only file is refused here rather than leaving writeExport to fail on it.
    if (info.exists() && !info.isWritable()) {
        ShowMessage(QStringLiteral("File \"%1\" hanya dapat dibaca. Pilih nama file yang lain.")
                        .arg(QDir::toNativeSeparators(path)),
                    QString::fromLatin1("Perhatian"), MessageIcon::Warning, MessageButtons::Ok, this);
        return {};
    }
    return path;
}

void FormatExportDialog::exportNow()
{
    if (m_working) {
        ShowMessage(busyText(), QStringLiteral("Perhatian"), MessageIcon::Warning, MessageButtons::Ok, this);
        return;
    }
    // The format is read before the Save dialog opens, so the file filter and the writer use the
    // same choice.
    const ExportFormat chosen = format();
    const QString path = askFileName(chosen);
    if (path.isEmpty())
        return;
    setWorking(true);
    // The disabled state is drawn before the work starts.
    common::YieldToEventLoop(true);
    QString error;
    bool ok = false;
    {
        // The busy pointer lives only for this block, so it is back to normal before any message
        // box below.
        shell::BusyPointer busy;
        ok = writeExport(path, chosen, &error);
    }
    // The dialog is enabled again before any message, so after a failure it is ready for another
    // try.
    setWorking(false);
    if (!ok) {
        // An empty error means writeExport has nothing to say, and the dialog stays open without a
        // message.
        if (!error.isEmpty())
            common::ShowFailure(error, QStringLiteral("Error"), MessageIcon::Critical, this);
        return;
    }
    ShowMessage(doneText(), QStringLiteral("Info"), MessageIcon::Information, MessageButtons::Ok, this);
    // The success message comes first, then accept closes the dialog.
    accept();
}

void FormatExportDialog::reject()
{
    // The close box and Escape come here too: the program's end is not refused.
    if (common::RefuseCloseDuringWork(m_working)) {
        ShowMessage(busyText(), QStringLiteral("Perhatian"), MessageIcon::Warning, MessageButtons::Ok, this);
        return;
    }
    QDialog::reject();
}

void FormatExportDialog::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open; the busy message follows.
    if (common::RefuseCloseDuringWork(m_working)) {
        event->ignore();
        ShowMessage(busyText(), QStringLiteral("Perhatian"), MessageIcon::Warning, MessageButtons::Ok, this);
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace output
