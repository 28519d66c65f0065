#include "libraries/frmsearchberita.h"

#include "common/messages.h"
#include "common/state.h"
#include "common/yield.h"
#include "libraries/newscatalogue.h"
#include "search/searchquestions.h"
#include "shell/dialoghelpers.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace libraries {

using namespace vestara;

namespace {

QLineEdit* dateBox(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setAlignment(Qt::AlignHCenter);
    e->setMaxLength(10);
    e->setFixedWidth(96);
    e->setPlaceholderText(QStringLiteral("DD/MM/YYYY"));
    return e;
}

QToolButton* pickerButton(const char* name, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(QStringLiteral("..."));
    b->setToolTip(QStringLiteral("Pilih tanggal"));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

FrmSearchBerita::FrmSearchBerita(QWidget* parent, NewsSearchOwner& owner) : QDialog(parent), m_owner(owner)
{
    shell::MakeFixedDialog(this, QStringLiteral("frmSearchBerita"), QStringLiteral("Pencarian Berita Perpajakan"));
    build();
}

FrmSearchBerita::~FrmSearchBerita() = default;

void FrmSearchBerita::build()
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("TabControl1"));
    auto* page = new QWidget(m_tabs);
    page->setObjectName(QStringLiteral("TabControlPage1"));
    m_tabs->addTab(page, QStringLiteral("Kriteria Pencarian"));

    auto* dates = new QGroupBox(page);
    dates->setObjectName(QStringLiteral("GBTanggal"));
    m_start = dateBox("txtTgl1", dates);
    m_end = dateBox("txtTgl2", dates);
    m_startPicker = pickerButton("btndPicker1", dates);
    m_endPicker = pickerButton("btndPicker2", dates);
    auto* dateRow = new QHBoxLayout(dates);
    dateRow->setContentsMargins(8, 8, 8, 8);
    dateRow->setSpacing(4);
    auto* dateLabel = new QLabel(QStringLiteral("Tanggal :"), dates);
    dateLabel->setMinimumWidth(80);
    dateRow->addWidget(dateLabel);
    dateRow->addWidget(m_start);
    dateRow->addWidget(m_startPicker);
    dateRow->addSpacing(10);
    dateRow->addWidget(new QLabel(QStringLiteral("s/d"), dates));
    dateRow->addSpacing(10);
    dateRow->addWidget(m_end);
    dateRow->addWidget(m_endPicker);
    dateRow->addStretch(1);

    // One calendar serves both buttons as a pop-up of one month.
    m_picker = new QCalendarWidget(this);
    m_picker->setObjectName(QStringLiteral("dPicker1"));
    m_picker->setWindowFlags(Qt::Popup);
    m_picker->setGridVisible(true);
    m_picker->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_picker->hide();

    auto* words = new QGroupBox(page);
    words->setObjectName(QStringLiteral("GBKeyword"));
    m_keyword = new QComboBox(words);
    m_keyword->setObjectName(QStringLiteral("CBKeyword"));
    m_keyword->setEditable(true);
    m_keyword->setInsertPolicy(QComboBox::NoInsert);
    m_keyword->setMinimumWidth(280);
    m_titleOnly = new QCheckBox(QStringLiteral("Cari hanya di judul"), words);
    m_titleOnly->setObjectName(QStringLiteral("CBJudulOnly"));
    auto* keywordGrid = new QGridLayout(words);
    keywordGrid->setContentsMargins(8, 8, 8, 8);
    keywordGrid->setVerticalSpacing(8);
    keywordGrid->setColumnMinimumWidth(0, 80);
    keywordGrid->addWidget(new QLabel(QStringLiteral("Kata Kunci"), words), 0, 0);
    keywordGrid->addWidget(m_keyword, 0, 1);
    keywordGrid->addWidget(m_titleOnly, 1, 1, Qt::AlignRight);
    keywordGrid->setColumnStretch(1, 1);

    m_flood = shell::MakePercentBar(page);

    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(8, 10, 8, 8);
    pageLayout->setSpacing(8);
    pageLayout->addWidget(dates);
    pageLayout->addWidget(words);
    pageLayout->addWidget(m_flood);

    m_ok = shell::MakeButton(this, QStringLiteral("Cari"), QStringLiteral("cmdOK"), 1003);
    m_stop = shell::MakeButton(this, QStringLiteral("Stop"), QStringLiteral("cmdStop"), 1601);
    m_close = shell::MakeButton(this, QStringLiteral("Batal"), QStringLiteral("cmdClose"), 1602);
    m_ok->setDefault(true);
    for (QPushButton* b : {m_ok, m_stop, m_close}) {
        b->setMinimumWidth(81);
        if (b != m_ok)
            b->setAutoDefault(false);
    }
    m_stop->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_stop);
    buttons->addWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &FrmSearchBerita::runSearch);
    connect(m_stop, &QPushButton::clicked, this, &FrmSearchBerita::confirmStop);
    connect(m_close, &QPushButton::clicked, this, &FrmSearchBerita::reject);
    connect(m_startPicker, &QToolButton::clicked, this, [this] { showPicker(m_start); });
    connect(m_endPicker, &QToolButton::clicked, this, [this] { showPicker(m_end); });
    connect(m_picker, &QCalendarWidget::clicked, this, [this](QDate date) {
        if (m_pickerBox)
            m_pickerBox->setText(NewsDateText(date));
        m_picker->hide();
        m_pickerBox = nullptr;
    });
    m_fields = new shell::FieldBehaviour(this);
    m_fields->setGate([this] { return !m_searching && !m_picker->isVisible(); });
    for (QLineEdit* e : {m_start, m_end})
        m_fields->watch(e, [this](QLineEdit* box) { leaveDate(box); });
}

bool FrmSearchBerita::load()
{
    ModDefinition& s = md();
    const std::optional<NewsDateRange> range = LoadNewsDateRange(s);
    if (!range) {
        s.formLoadFailed = true;
        return false;
    }
    m_range = *range;
    if (m_range.earliest.isValid() && m_range.latest.isValid()) {
        m_picker->setDateRange(m_range.earliest, m_range.latest);
        m_picker->setSelectedDate(m_range.latest);
    }
    m_start->setText(NewsDateText(m_range.earliest));
    m_end->setText(NewsDateText(m_range.latest));
    m_keyword->addItems(s.keywordHistory.keys());
    m_keyword->setEditText(QString());
    m_restoreListOnClose = false;
    return true;
}

bool FrmSearchBerita::leaveDate(QLineEdit* box)
{
    const NewsDateCheck check =
        box == m_start ? CheckNewsStartDate(box->text(), m_range) : CheckNewsEndDate(box->text(), m_range);
    if (check.verdict == NewsDateCheck::Verdict::Valid)
        return true;
    box->setText(check.text);
    ShowMessage(check.message, QStringLiteral("Info"), MessageIcon::Warning, MessageButtons::Ok, this);
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    return false;
}

void FrmSearchBerita::showPicker(QLineEdit* box)
{
    if (m_searching)
        return;
    m_pickerBox = box;
    if (const std::optional<QDate> d = ParseNewsDate(box->text()))
        m_picker->setSelectedDate(*d);
    m_picker->adjustSize();
    m_picker->move(box->mapToGlobal(QPoint(0, box->height() + 1)));
    m_picker->show();
    m_picker->setFocus(Qt::PopupFocusReason);
}

void FrmSearchBerita::setSearching(bool on)
{
    m_searching = on;
    m_tabs->setEnabled(!on);
    m_ok->setEnabled(!on);
    m_close->setEnabled(!on);
    m_stop->setEnabled(on);
    if (on)
        m_stop->setFocus(Qt::OtherFocusReason);
}

void FrmSearchBerita::runSearch()
{
    if (m_searching)
        return;
    // Both boxes are checked again: a click on "Cari" need not have left them.
    if (!leaveDate(m_start) || !leaveDate(m_end))
        return;
    m_restoreListOnClose = false;
    NewsSearchCriteria criteria;
    criteria.start = *ParseNewsDate(m_start->text());
    criteria.end = *ParseNewsDate(m_end->text());
    criteria.keyword = m_keyword->currentText();
    criteria.titleOnly = m_titleOnly->isChecked();

    m_hits = 0;
    m_stopRequested = false;
    m_flood->setValue(0);
    setSearching(true);
    NewsSearchHooks hooks;
    hooks.progress = [this](int percent) { m_flood->setValue(percent); };
    hooks.stopRequested = [this] { return m_stopRequested; };
    hooks.hitFound = [this](std::int64_t hits) { m_hits = hits; };
    hooks.keywordAdded = [this](const QString& keyword) { m_keyword->addItem(keyword); };
    const NewsSearchResult result = RunNewsSearch(md(), criteria, hooks);
    setSearching(false);
    switch (result.outcome) {
    case NewsSearchOutcome::RangeEmpty:
    case NewsSearchOutcome::NoHits:
        if (askToGoOn())
            return;
        m_owner.reloadNews();
        closeSelf();
        return;
    case NewsSearchOutcome::Listed:
    case NewsSearchOutcome::Hits:
        m_flood->setValue(0);
        closeSelf();
        YieldToEventLoop(true);
        m_owner.newsListChanged();
        return;
    case NewsSearchOutcome::Failed:
        m_flood->setValue(0);
        ReportError(result.error, this);
        m_owner.reloadNews();
        closeSelf();
        return;
    }
}

void FrmSearchBerita::confirmStop()
{
    if (!m_searching || m_stopRequested)
        return;
    m_stopRequested = search::ConfirmStopSearch(int(m_hits), this);
}

bool FrmSearchBerita::askToGoOn()
{
    m_flood->setValue(0);
    if (!search::ReportNotFound(this))
        return false;
    m_keyword->setFocus(Qt::OtherFocusReason);
    m_restoreListOnClose = true;
    return true;
}

void FrmSearchBerita::closeSelf()
{
    m_restoreListOnClose = false;
    QDialog::done(QDialog::Accepted);
}

bool FrmSearchBerita::mayClose()
{
    if (md().formLoadFailed)
        return true;
    if (m_searching)
        return false;
    if (m_restoreListOnClose) {
        m_restoreListOnClose = false;
        m_owner.reloadNews();
    }
    return true;
}

void FrmSearchBerita::reject()
{
    if (mayClose())
        QDialog::reject();
}

void FrmSearchBerita::closeEvent(QCloseEvent* event)
{
    // The close box during a keyword scan is refused; otherwise the close goes through reject().
    if (m_searching) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace libraries
