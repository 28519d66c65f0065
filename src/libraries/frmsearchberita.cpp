/*
 * Builds the news search dialog: a date row with one shared calendar pop-up and a keyword group.
 * load() puts the table's date range into both boxes. Each date box is checked when it is left and
 * again before a search, and RunNewsSearch runs inside a stoppable work object. A listing or hits
 * close the dialog and then tell the owner the list changed; no hits or an empty range take the
 * shared not-found ending, and a failure reports its error.
 */
#include "libraries/frmsearchberita.h"

#include "common/state.h"
#include "common/yield.h"
#include "libraries/newscatalogue.h"
#include "search/searchquestions.h"
#include "shell/dialoghelpers.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace libraries {

using namespace common;

namespace {

// Ten characters fit DD/MM/YYYY exactly.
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

// Taking no focus, a click on the button does not make a date box lose focus and run its check.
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

FrmSearchBerita::FrmSearchBerita(QWidget* parent, NewsSearchOwner& owner)
    : LibrarySearchDialog(parent, QStringLiteral("frmSearchBerita"),
                          QStringLiteral("Pencarian Berita Perpajakan")),
      m_owner(owner)
{
    build();
}

FrmSearchBerita::~FrmSearchBerita() = default;

void FrmSearchBerita::build()
{
    QVBoxLayout* page = criteriaPage();
    auto* dates = new QGroupBox(page->parentWidget());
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
    page->addWidget(dates);

    // One calendar serves both buttons as a pop-up of one month.
    m_picker = new QCalendarWidget(this);
    m_picker->setObjectName(QStringLiteral("dPicker1"));
    // As a Qt::Popup the calendar closes when the user clicks outside it.
    m_picker->setWindowFlags(Qt::Popup);
    m_picker->setGridVisible(true);
    m_picker->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_picker->hide();

    finishBuild(keywordGroup(QStringLiteral("Cari hanya di judul"), 280, 80), true);

    connect(m_stop, &QPushButton::clicked, this, &FrmSearchBerita::confirmStop);
    connect(m_startPicker, &QToolButton::clicked, this, [this] { showPicker(m_start); });
    connect(m_endPicker, &QToolButton::clicked, this, [this] { showPicker(m_end); });
    // A clicked date fills whichever box opened the pop-up, and the pop-up then forgets that box.
    connect(m_picker, &QCalendarWidget::clicked, this, [this](QDate date) {
        if (m_pickerBox)
            m_pickerBox->setText(NewsDateText(date));
        m_picker->hide();
        m_pickerBox = nullptr;
    });
    m_fields = new shell::FieldBehaviour(this);
    // Leaving a box is not checked during a search or while the calendar is open, so moving into
    // the pop-up does not check the old text.
    m_fields->setGate([this] { return !searching() && !m_picker->isVisible(); });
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
    // Invalid dates leave the calendar unlimited but still reach the boxes through NewsDateText.
    if (m_range.earliest.isValid() && m_range.latest.isValid()) {
        m_picker->setDateRange(m_range.earliest, m_range.latest);
        m_picker->setSelectedDate(m_range.latest);
    }
    m_start->setText(NewsDateText(m_range.earliest));
    m_end->setText(NewsDateText(m_range.latest));
    fillKeywords();
    return true;
}

// The start box is checked as a start and any other box as an end; a rejected box gets the check's
// replacement text, a warning, and the focus back with its text selected.
bool FrmSearchBerita::leaveDate(QLineEdit* box)
{
    const NewsDateCheck check =
        box == m_start ? CheckNewsStartDate(box->text(), m_range) : CheckNewsEndDate(box->text(), m_range);
    if (check.verdict == NewsDateCheck::Verdict::Valid)
        return true;
    box->setText(check.text);
    warn(check.message);
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    return false;
}

void FrmSearchBerita::showPicker(QLineEdit* box)
{
    if (searching())
        return;
    m_pickerBox = box;
    // Text that does not parse keeps the calendar's previous selection.
    if (const std::optional<QDate> d = ParseNewsDate(box->text()))
        m_picker->setSelectedDate(*d);
    m_picker->adjustSize();
    // The pop-up opens one pixel below the box's left edge, in screen coordinates.
    m_picker->move(box->mapToGlobal(QPoint(0, box->height() + 1)));
    m_picker->show();
    m_picker->setFocus(Qt::PopupFocusReason);
}

void FrmSearchBerita::runSearch()
{
    if (searching())
        return;
    // Both boxes are checked again: a click on "Cari" need not have left them.
    if (!leaveDate(m_start) || !leaveDate(m_end))
        return;
    NewsSearchCriteria criteria;
    criteria.start = *ParseNewsDate(m_start->text());
    criteria.end = *ParseNewsDate(m_end->text());
    criteria.keyword = m_keyword->currentText();
    criteria.titleOnly = m_only->isChecked();

    // Starts from zero so the stop question counts only this search's hits.
    m_hits = 0;
    startSearch();
    NewsSearchHooks hooks;
    hooks.progress = [this](int percent) { m_flood->setValue(percent); };
    hooks.hitFound = [this](std::int64_t hits) { m_hits = hits; };
    hooks.keywordAdded = [this](const QString& keyword) { m_keyword->addItem(keyword); };
    // Running inside m_search lets "Stop" end the scan and keep the hits found so far.
    const NewsSearchResult result = m_search.run([&] { return RunNewsSearch(md(), criteria, hooks); });
    switch (result.outcome) {
    case NewsSearchOutcome::RangeEmpty:
    case NewsSearchOutcome::NoHits:
        endWithoutHits();
        return;
    case NewsSearchOutcome::Listed:
    case NewsSearchOutcome::Hits:
        // The dialog closes and the event loop gets a turn before the owner takes the new list.
        setSearching(false);
        m_flood->setValue(0);
        closeSelf();
        YieldToEventLoop(true);
        m_owner.newsListChanged();
        return;
    case NewsSearchOutcome::Failed:
        setSearching(false);
        endWithError(result.error);
        return;
    }
}

void FrmSearchBerita::confirmStop()
{
    // Nothing happens unless a search is running and no stop has been asked for yet, so repeated
    // clicks ask only once.
    if (!searching() || !m_search.running() || WorkStopRequested())
        return;
    if (search::ConfirmStopSearch(int(m_hits), this))
        m_search.stop();
}

void FrmSearchBerita::restoreWholeList()
{
    m_owner.reloadNews();
}

} // namespace libraries
