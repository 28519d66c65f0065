/*
 * Builds and runs the dialog that keeps the listed result under a typed name. The constructor lays
 * out the name field, the criteria details, a percent bar and the Simpan and Batal buttons. load
 * must run before the dialog is used: it fixes the summary and the creation moment that save later
 * hands to SaveSearchResult. save blocks a second entry with m_busy, turns both buttons off while
 * the row is appended and turns each SaveOutcome into a message, closing the dialog only on Saved;
 * reject refuses a close while m_busy is set.
 */
#include "search/saveresultdialog.h"

#include "common/messages.h"
#include "common/state.h"
#include "common/yield.h"
#include "search/hintpages.h"
#include "search/savedresults.h"
#include "shell/dialoghelpers.h"
#include "shell/hintpanel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace search {

using namespace common;

SaveResultDialog::SaveResultDialog(QWidget* owner) : QDialog(owner)
{
    shell::MakeFixedDialog(this, QStringLiteral("frmSavePencarian"),
                           QStringLiteral("Simpan Hasil Pencarian"));
    m_hints = shell::MakeHintPanel(this, 179);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("TabControl1"));
    auto* page = new QWidget(m_tabs);
    m_tabs->addTab(page, QStringLiteral("Simpan Hasil Pencarian"));

    m_name = new QLineEdit(page);
    m_name->setObjectName(QStringLiteral("txtName"));
    // The same limit holds for favourites' names. Text that is typed or pasted cannot exceed it,
    // so save never passes a longer name on.
    m_name->setMaxLength(kNameLimit);
    m_details = MakeCriteriaDetails(page);
    // Preset to "Kalimat", the search dialog's default method, until load shows the summary.
    m_details.method->setText(QStringLiteral("Kalimat"));
    QGroupBox* details = m_details.box;

    m_flood = shell::MakePercentBar(page);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(10, 10, 10, 10);
    pageLayout->setSpacing(6);
    pageLayout->addWidget(new QLabel(QStringLiteral("Nama Berkas :"), page));
    pageLayout->addWidget(m_name);
    pageLayout->addSpacing(4);
    pageLayout->addWidget(details);
    pageLayout->addWidget(m_flood);
    pageLayout->addStretch(1);

    m_toggle = shell::MakeHintToggle(this);
    m_save = shell::MakeButton(this, QStringLiteral("Simpan"), QStringLiteral("cmdSimpan"), 1603);
    m_cancel = shell::MakeButton(this, QStringLiteral("Batal"), QStringLiteral("cmdBatal"), 1602);
    shell::LayOutHintedDialog(this, m_hints, m_tabs, m_toggle, {m_save, m_cancel});

    connect(m_save, &QPushButton::clicked, this, &SaveResultDialog::save);
    connect(m_cancel, &QPushButton::clicked, this, &SaveResultDialog::reject);
    connect(m_toggle, &shell::HintToggleButton::toggled, this, &SaveResultDialog::hintToggled);
}

bool SaveResultDialog::load(const QDateTime& now)
{
    ModDefinition& s = md();
    m_hints->setPages(SaveResultHintPages());
    // Takes the front of lastSearchCriteria when there is one and it is not null; otherwise a
    // default SearchCriteria, so an empty list still yields a summary.
    const SearchCriteria criteria = !s.lastSearchCriteria.empty() && s.lastSearchCriteria.front()
                                        ? *s.lastSearchCriteria.front()
                                        : SearchCriteria();
    // Kept in m_summary so that save stores exactly the summary that was shown.
    m_summary = SummarizeCriteria(criteria, s.highlightWords);
    // Drops the milliseconds: 14:05:09.837 becomes 14:05:09, so the stored moment matches the
    // shown "dd/MM/yyyy HH:mm:ss" text.
    m_moment = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    m_details.show(m_summary, m_moment.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    const int needed = m_hints->heightForPages(m_hints->width());
    // When the tallest hint page needs more height than the tab page offers, the tab page's
    // minimum becomes that height less 40.
    if (needed > m_tabs->sizeHint().height())
        m_tabs->setMinimumHeight(needed - 40);
    setMinimumWidth(520);
    // Fixed only now, after the summary has filled the details and set their sizes.
    setFixedSize(sizeHint());
    return true;
}

bool SaveResultDialog::save()
{
    // The progress callback yields to the event loop, so a second click can arrive mid-save; it is
    // ignored here.
    if (m_busy)
        return false;
    ModDefinition& s = md();
    const QString name = m_name->text();
    // A name of blanks only is refused, but the untrimmed text is what gets saved.
    if (name.trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("Nama berkas tidak boleh kosong"), QStringLiteral("Info"),
                    MessageIcon::Warning, MessageButtons::Ok, this);
        m_name->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // m_busy also makes reject refuse a close until the save returns.
    m_busy = true;
    m_save->setEnabled(false);
    m_cancel->setEnabled(false);
    m_flood->setValue(0);
    SaveResult r;
    {
        // Scoped so the busy pointer is gone before any message box below appears.
        const shell::BusyPointer busy;
        r = SaveSearchResult(s, name, m_summary, m_moment, [this](int p) { m_flood->setValue(p); });
    }
    // The bar, the buttons and the flag are reset for every outcome, before its message shows.
    m_flood->setValue(0);
    m_save->setEnabled(true);
    m_cancel->setEnabled(true);
    m_busy = false;
    switch (r.outcome) {
    case SaveOutcome::Saved:
        ShowMessage(QStringLiteral("Hasil Pencarian berhasil disimpan."), QStringLiteral("Info"),
                    MessageIcon::Information, MessageButtons::Ok, this);
        accept();
        return true;
    case SaveOutcome::EmptyName:
        return false;
    case SaveOutcome::Duplicate:
        ShowMessage(
            QStringLiteral("Nama berkas yang Anda ketikan sudah ada. Silahkan ketikan nama yang lain."),
            QStringLiteral("Info"), MessageIcon::Critical, MessageButtons::Ok, this);
        // Focus goes back to the name so another can be typed at once.
        m_name->setFocus(Qt::OtherFocusReason);
        return false;
    // Nothing was saved: said also when a close came while the list was read.
    case SaveOutcome::TableUnavailable:
        ShowFailure(SaveListUnavailableText(s), QStringLiteral("Error"), MessageIcon::Critical, this);
        return false;
    case SaveOutcome::AppendFailed:
    case SaveOutcome::Failed:
        ShowFailure(QStringLiteral("Hasil Pencarian tidak dapat disimpan."),
                    QStringLiteral("Error Menyimpan Hasil Pencarian"), MessageIcon::Critical, this);
        return false;
    }
    // Reached only for a value outside the listed outcomes.
    return false;
}

void SaveResultDialog::reject()
{
    // Refused while a save runs, but not the program's end: the save then runs to its end and says
    // how it went.
    if (!RefuseCloseDuringWork(m_busy))
        QDialog::reject();
}

void SaveResultDialog::hintToggled(bool shown)
{
    // Passes a width of 520 while the hints show, the same minimum that load sets, and 0 when they
    // are hidden.
    shell::FitHintedDialog(this, m_hints, shown, QSize(shown ? 520 : 0, 0), m_name);
}

} // namespace search
