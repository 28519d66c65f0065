/*
 * Shows and runs the dialog that saves the current search result under a name. load() fills
 * read-only details from the first stored search criteria and fixes the creation moment, and must
 * run before the dialog is shown. save() checks the name and calls SaveSearchResult with a
 * callback that drives the percent bar, then reports each outcome by message. While a save runs,
 * m_busy blocks a second save and makes reject() ignore Batal and Escape. Toggling the hint panel
 * recomputes the fixed dialog size.
 */
#include "search/savedialog.h"

#include "common/messages.h"
#include "common/state.h"
#include "search/dialogparts.h"
#include "search/hintpages.h"
#include "search/savedresults.h"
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

using namespace vestara;

namespace {

// Long values go in read-only line edits, so they can scroll; load() also puts the full text in
// the tooltip.
QLineEdit* readOnlyBox(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    return e;
}

// Labels show "-" until load() replaces the text.
QLabel* valueLabel(const char* name, QWidget* parent)
{
    auto* l = new QLabel(QStringLiteral("-"), parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

// Only builds the layout: the hint panel on the left, and on the right the tab with the name,
// details group and percent bar above the buttons. No value is filled in here.
SaveResultDialog::SaveResultDialog(QWidget* owner) : QDialog(owner)
{
    MakeFixedDialog(this, QStringLiteral("frmSavePencarian"), QStringLiteral("Simpan Hasil Pencarian"));
    const cmdbars::IconStore* icons = DialogIcons();
    m_hints = new shell::HintPanel(this);
    m_hints->setObjectName(QStringLiteral("LabelMarkup"));
    m_hints->setFixedWidth(179);
    m_hints->setIconStore(icons);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("TabControl1"));
    auto* page = new QWidget(m_tabs);
    m_tabs->addTab(page, QStringLiteral("Simpan Hasil Pencarian"));

    m_name = new QLineEdit(page);
    m_name->setObjectName(QStringLiteral("txtName"));
    m_name->setMaxLength(kNameLimit);
    auto* details = new QGroupBox(QStringLiteral("Keterangan"), page);
    details->setObjectName(QStringLiteral("GBDetails"));
    m_categories = readOnlyBox("txtKategori", details);
    m_types = readOnlyBox("txtJenis", details);
    m_dates = valueLabel("lbltanggal", details);
    m_year = valueLabel("lbltahun", details);
    m_number = valueLabel("lblnomor", details);
    m_keyword = readOnlyBox("txtKeyword", details);
    m_method = valueLabel("lblMethod", details);
    m_method->setText(QStringLiteral("Kalimat"));
    m_created = valueLabel("lblCreated", details);
    auto* grid = new QGridLayout(details);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    // The row counter is shared with add(); the date row is placed by hand because it holds two
    // widgets in one cell.
    int row = 0;
    auto add = [&](const QString& caption, QWidget* value) {
        grid->addWidget(new QLabel(caption, details), row, 0);
        grid->addWidget(value, row++, 1);
    };
    add(QStringLiteral("Kategori :"), m_categories);
    add(QStringLiteral("Jenis Dok. :"), m_types);
    auto* dateRow = new QHBoxLayout;
    dateRow->setSpacing(6);
    dateRow->addWidget(m_dates, 1);
    dateRow->addSpacing(12);
    dateRow->addWidget(new QLabel(QStringLiteral("Tahun :"), details));
    m_year->setMinimumWidth(36);
    dateRow->addWidget(m_year);
    grid->addWidget(new QLabel(QStringLiteral("Tanggal :"), details), row, 0);
    grid->addLayout(dateRow, row++, 1);
    add(QStringLiteral("Nomor :"), m_number);
    add(QStringLiteral("Kata Kunci :"), m_keyword);
    add(QStringLiteral("Metode :"), m_method);
    add(QStringLiteral("Dibuat tgl. :"), m_created);
    grid->setColumnStretch(1, 1);

    m_flood = MakePercentBar(page);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(10, 10, 10, 10);
    pageLayout->setSpacing(6);
    pageLayout->addWidget(new QLabel(QStringLiteral("Nama Berkas :"), page));
    pageLayout->addWidget(m_name);
    pageLayout->addSpacing(4);
    pageLayout->addWidget(details);
    pageLayout->addWidget(m_flood);
    pageLayout->addStretch(1);

    m_toggle = new shell::HintToggleButton(shell::HintToggleButton::Side::Left, this);
    m_toggle->setObjectName(QStringLiteral("cmdshow"));
    m_toggle->setIconStore(icons);
    m_toggle->setAutoDefault(false);
    m_save = new QPushButton(QStringLiteral("Simpan"), this);
    m_save->setObjectName(QStringLiteral("cmdSimpan"));
    // Save is the default button so Enter saves. The other buttons turn off auto-default so that
    // focusing them does not take Enter away.
    m_save->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Batal"), this);
    m_cancel->setObjectName(QStringLiteral("cmdBatal"));
    m_cancel->setAutoDefault(false);
    SetButtonIcon(m_save, icons, 1603);
    SetButtonIcon(m_cancel, icons, 1602);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_toggle);
    buttons->addStretch(1);
    for (QPushButton* b : {m_save, m_cancel}) {
        b->setMinimumWidth(81);
        buttons->addWidget(b);
    }
    auto* right = new QVBoxLayout;
    right->addWidget(m_tabs, 1);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(m_hints);
    layout->addLayout(right, 1);

    // reject is overridden below, so Batal does nothing while a save is running.
    connect(m_save, &QPushButton::clicked, this, &SaveResultDialog::save);
    connect(m_cancel, &QPushButton::clicked, this, &SaveResultDialog::reject);
    connect(m_toggle, &shell::HintToggleButton::toggled, this, &SaveResultDialog::hintToggled);
}

bool SaveResultDialog::load(const QDateTime& now)
{
    ModDefinition& s = md();
    m_hints->setPages(SaveResultHintPages());
    // Uses the first stored criteria only when the list is non-empty and that entry is non-null;
    // otherwise empty criteria are summarised.
    const SearchCriteria criteria = !s.lastSearchCriteria.empty() && s.lastSearchCriteria.front()
                                        ? *s.lastSearchCriteria.front()
                                        : SearchCriteria();
    // The summary is kept, so save() stores exactly what the dialog shows.
    m_summary = SummarizeCriteria(criteria, s.highlightWords);
    m_categories->setText(m_summary.topic);
    m_types->setText(m_summary.kind);
    m_dates->setText(m_summary.dates);
    m_year->setText(m_summary.year);
    m_number->setText(m_summary.number);
    m_keyword->setText(m_summary.keyword);
    m_method->setText(m_summary.method);
    // The cursor goes to the start so long texts show their beginning; the tooltip carries the
    // whole text.
    for (QLineEdit* e : {m_categories, m_types, m_keyword}) {
        e->setCursorPosition(0);
        e->setToolTip(e->text());
    }
    // Milliseconds are dropped, so the stored moment equals the seconds shown in the Created
    // label.
    m_moment = QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
    m_created->setText(m_moment.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    // When the hint pages need more height than the tab offers, the tab's minimum height is raised
    // so the pages fit beside it.
    const int needed = m_hints->heightForPages(m_hints->width());
    if (needed > m_tabs->sizeHint().height())
        m_tabs->setMinimumHeight(needed - 40);
    setMinimumWidth(520);
    // Fixed only after all texts are set, so the size follows the filled-in content.
    setFixedSize(sizeHint());
    return true;
}

bool SaveResultDialog::save()
{
    // Stops re-entry, for example Enter pressed while a save is still running.
    if (m_busy)
        return false;
    ModDefinition& s = md();
    const QString name = m_name->text();
    // Checked here to warn and return focus to the name; SaveSearchResult refuses a blank name
    // too, which is why EmptyName below returns without a message.
    if (name.trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("Nama berkas tidak boleh kosong"), QStringLiteral("Info"),
                    MessageIcon::Warning, MessageButtons::Ok, this);
        m_name->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Busy state and disabled buttons are set before the save, so nothing can close the dialog or
    // save again meanwhile. They are restored before any outcome message.
    m_busy = true;
    m_save->setEnabled(false);
    m_cancel->setEnabled(false);
    m_flood->setValue(0);
    SaveResult r;
    {
        // The busy cursor is scoped to the save call, so it is back to normal before a message box
        // appears.
        const BusyPointer busy;
        r = SaveSearchResult(s, name, m_summary, m_moment, [this](int p) { m_flood->setValue(p); });
    }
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
        m_name->setFocus(Qt::OtherFocusReason);
        return false;
    case SaveOutcome::TableUnavailable:
        ShowMessage(SaveListUnavailableText(s), QStringLiteral("Error"), MessageIcon::Critical,
                    MessageButtons::Ok, this);
        return false;
    case SaveOutcome::AppendFailed:
    case SaveOutcome::Failed:
        ShowMessage(QStringLiteral("Hasil Pencarian tidak dapat disimpan."),
                    QStringLiteral("Error Menyimpan Hasil Pencarian"), MessageIcon::Critical,
                    MessageButtons::Ok, this);
        return false;
    }
    // Reached only for an outcome value not listed in the switch.
    return false;
}

void SaveResultDialog::reject()
{
    // Covers both Batal and Escape, which route through reject().
    if (!m_busy)
        QDialog::reject();
}

void SaveResultDialog::hintToggled(bool shown)
{
    m_hints->setVisible(shown);
    // setFixedSize pinned the minimum and maximum sizes, so both are released first; otherwise
    // sizeHint could not shrink or grow the dialog.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setMinimumWidth(shown ? 520 : 0);
    // Activating the layout makes sizeHint reflect the panel's new visibility before the size is
    // fixed again.
    layout()->activate();
    setFixedSize(sizeHint());
    m_name->setFocus(Qt::OtherFocusReason);
}

} // namespace search
