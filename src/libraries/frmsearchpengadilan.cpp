/*
 * Builds the tax-court search dialog's criteria page and turns its controls into a
 * CourtSearchCriteria for RunCourtSearch. build() runs in the constructor and adds the category,
 * year and number controls to the base dialog's page. load() must then fill the lists before the
 * dialog is shown. runSearch() runs the scan in one call, feeding its progress and new keywords
 * back through hooks into the percent bar and keyword box. The outcome decides whether the owner
 * shows the new rows, reloads its whole catalogue, or the dialog itself reports.
 */
#include "libraries/frmsearchpengadilan.h"

#include "common/messages.h"
#include "common/state.h"
#include "common/yield.h"
#include "shell/dialoghelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace libraries {

using namespace common;

FrmSearchPengadilan::FrmSearchPengadilan(QWidget* parent, CourtSearchOwner& owner)
    : LibrarySearchDialog(parent, QStringLiteral("frmSearchPengadilan"),
                          QStringLiteral("Pencarian Putusan Pengadilan Pajak")),
      m_owner(owner)
{
    build();
}

FrmSearchPengadilan::~FrmSearchPengadilan() = default;

void FrmSearchPengadilan::build()
{
    QVBoxLayout* pageLayout = criteriaPage();
    // The criteria widgets are parented to the page that owns the base dialog's layout, so they
    // share its lifetime and enabling.
    QWidget* page = pageLayout->parentWidget();
    m_category = new QComboBox(page);
    m_category->setObjectName(QStringLiteral("CBJenis"));
    m_category->setMinimumWidth(300);
    m_category->setMaxVisibleItems(16);
    m_year = new QComboBox(page);
    m_year->setObjectName(QStringLiteral("CbTh"));
    m_year->setFixedWidth(90);
    m_year->setMaxVisibleItems(16);

    m_no1 = shell::MakeNumberField(page, QStringLiteral("txtNo1"));
    m_no2 = shell::MakeNumberField(page, QStringLiteral("txtNo2"));
    m_up1 = new shell::UpDown(m_no1, 0, int(kFirstNumberMax), page);
    m_up1->setObjectName(QStringLiteral("UpDown1"));
    m_up2 = new shell::UpDown(m_no2, 0, int(kSecondNumberMax), page);
    m_up2->setObjectName(QStringLiteral("UpDown2"));
    m_range = new QCheckBox(QStringLiteral("s/d"), page);
    m_range->setObjectName(QStringLiteral("chksd"));
    // The second number only takes part in a range, so it starts disabled and only
    // rangeClicked(true) enables it.
    m_no2->setEnabled(false);
    m_up2->setEnabled(false);
    auto* numbers = new QHBoxLayout;
    numbers->setSpacing(2);
    numbers->addWidget(m_no1);
    numbers->addWidget(m_up1);
    numbers->addSpacing(12);
    numbers->addWidget(m_range);
    numbers->addSpacing(8);
    numbers->addWidget(m_no2);
    numbers->addWidget(m_up2);
    numbers->addStretch(1);

    auto* criteriaGrid = new QGridLayout;
    criteriaGrid->setHorizontalSpacing(8);
    criteriaGrid->setVerticalSpacing(7);
    criteriaGrid->setColumnMinimumWidth(0, 64);
    criteriaGrid->addWidget(new QLabel(QStringLiteral("Kategori :"), page), 0, 0);
    criteriaGrid->addWidget(m_category, 0, 1);
    criteriaGrid->addWidget(new QLabel(QStringLiteral("Tahun :"), page), 1, 0);
    criteriaGrid->addWidget(m_year, 1, 1, Qt::AlignLeft);
    criteriaGrid->addWidget(new QLabel(QStringLiteral("Nomor :"), page), 2, 0);
    criteriaGrid->addLayout(numbers, 2, 1);
    criteriaGrid->setColumnStretch(1, 1);

    pageLayout->addLayout(criteriaGrid);

    finishBuild(keywordGroup(QStringLiteral(" Cari hanya di pokok permasalahan"), 250, 88), false);

    connect(m_range, &QCheckBox::clicked, this, &FrmSearchPengadilan::rangeClicked);
    auto* fields = new shell::FieldBehaviour(this);
    // While a search runs, leaving a number box runs no check, so no warning can interrupt the
    // scan.
    fields->setGate([this] { return !searching(); });
    for (QLineEdit* e : {m_no1, m_no2})
        fields->watch(
            e, [this](QLineEdit* field) { leaveNumber(field); }, shell::FieldBehaviour::DigitsOnly);
}

bool FrmSearchPengadilan::load()
{
    ModDefinition& s = md();
    const std::optional<CourtSearchLists> lists = LoadCourtSearchLists(s);
    if (!lists) {
        s.formLoadFailed = true;
        return false;
    }
    m_category->addItems(lists->categories);
    m_categoryIds = lists->categoryIds;
    // Entry 0 of each list is the unfiltered choice; criteria() reads it as no category and no
    // year.
    m_category->setCurrentIndex(0);
    m_year->addItems(lists->years);
    m_year->setCurrentIndex(0);
    fillKeywords();
    return true;
}

void FrmSearchPengadilan::rangeClicked(bool ticked)
{
    // The box's state is set again because leaveNumber calls this directly with false to untick
    // it, not only the click signal.
    m_range->setChecked(ticked);
    // An untick resets the second number to "0" so a stale upper bound is not carried into the
    // criteria.
    if (!ticked)
        m_no2->setText(QStringLiteral("0"));
    m_no2->setEnabled(ticked);
    m_up2->setEnabled(ticked);
    if (ticked)
        m_no2->setFocus(Qt::TabFocusReason);
}

bool FrmSearchPengadilan::leaveNumber(QLineEdit* field)
{
    const bool first = field == m_no1;
    // Both boxes share the lower bound 0, but each has its own upper bound.
    const NumberBoxCheck check = CheckNumberBox(field->text(), 0, first ? kFirstNumberMax : kSecondNumberMax);
    switch (check.verdict) {
    case NumberBoxCheck::Verdict::Invalid:
        field->setText(check.text);
        warn(kInvalidNumberText);
        field->setFocus(Qt::OtherFocusReason);
        return false;
    // A clamped value is rewritten and accepted without the range check below.
    case NumberBoxCheck::Verdict::Clamped:
        field->setText(check.text);
        return true;
    case NumberBoxCheck::Verdict::Valid:
        break;
    }
    // A range needs a non-zero first number. With "s/d" ticked and txtNo1 at "0", the user is
    // warned, the range is unticked and the focus goes back to the first box.
    if (m_range->isChecked() && NumberBoxValue(m_no1->text()) == 0) {
        warn(kFirstNumberNeededText);
        m_no1->setFocus(Qt::OtherFocusReason);
        rangeClicked(false);
        // Disabling the second box inside rangeClicked can move focus off it if it had focus, so
        // the first box is focused again afterwards.
        m_no1->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

CourtSearchCriteria FrmSearchPengadilan::criteria() const
{
    CourtSearchCriteria c;
    const int category = m_category->currentIndex();
    // Entry n maps to m_categoryIds[n - 1]; for example, index 3 gives the id at position 2. Entry
    // 0, or an index past the ids, leaves the category unset.
    if (category > 0 && std::size_t(category - 1) < m_categoryIds.size())
        c.category = m_categoryIds[std::size_t(category - 1)];
    // A year other than entry 0 is taken from the entry's text, parsed as an int.
    if (m_year->currentIndex() > 0)
        c.year = m_year->currentText().toInt();
    c.range = m_range->isChecked();
    c.first = NumberBoxValue(m_no1->text());
    c.second = NumberBoxValue(m_no2->text());
    c.keyword = m_keyword->currentText();
    c.subjectOnly = m_only->isChecked();
    return c;
}

void FrmSearchPengadilan::runSearch()
{
    // A click during a running search is ignored.
    if (searching())
        return;
    startSearch();
    CourtSearchHooks hooks;
    hooks.scanProgress = [this](int percent) { m_flood->setValue(percent); };
    hooks.keywordAdded = [this](const QString& keyword) { m_keyword->addItem(keyword); };
    const CourtSearchResult result = RunCourtSearch(md(), m_owner.courtCatalogue(), criteria(), hooks);
    switch (result.outcome) {
    case CourtSearchOutcome::NothingMatched:
        endWithoutHits();
        return;
    case CourtSearchOutcome::Listed:
    case CourtSearchOutcome::Hits:
        // The searching flag is cleared before closeSelf, since the dialog refuses to close while
        // a search runs.
        setSearching(false);
        m_owner.catalogueChanged();
        closeSelf();
        return;
    case CourtSearchOutcome::NoHits:
        // The bar is emptied before the message box so it does not show a finished scan behind it.
        m_flood->setValue(0);
        ShowMessage(kNoHitsText, QStringLiteral("Info"), MessageIcon::Information, MessageButtons::Ok, this);
        YieldToEventLoop(true);
        setSearching(false);
        // With no hits the owner reloads its whole catalogue before the dialog closes.
        m_owner.loadData();
        closeSelf();
        return;
    case CourtSearchOutcome::Failed:
        // The catalogue was not touched; it comes back whole with the relation's query undone.
        endWithError(result.error);
        return;
    }
}

void FrmSearchPengadilan::restoreWholeList()
{
    // The base dialog calls this to put the owner's complete catalogue back in its grid.
    m_owner.loadData();
}

} // namespace libraries
