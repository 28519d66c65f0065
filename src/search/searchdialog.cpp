/*
 * Builds and runs the regulation search dialog in two modes: a first search, and a follow-up that
 * searches only within the previous result. build lays out the category and type tick lists, the
 * date-or-year choice, the number range and the keyword with its method. load then fills them from
 * the shared state; in follow-up mode it also presets and locks them from the previous criteria
 * and keeps the previous record IDs. runSearch checks the focused field, builds the filter and
 * runs RunRegulationSearch, then publishes or reports the outcome. m_searchStopped gates field
 * checks and closing, m_restoreOnClose makes a later close reload the whole list, and
 * m_listChanged decides whether the dialog ends Accepted.
 */
#include "search/searchdialog.h"

#include "common/messages.h"
#include "common/numberbox.h"
#include "common/state.h"
#include "common/tablecalls.h"
#include "common/yield.h"
#include "regulations/family.h"
#include "search/hintpages.h"
#include "search/searchquestions.h"
#include "search/searchrun.h"
#include "shell/choices.h"
#include "shell/dialoghelpers.h"
#include "shell/hintpanel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace search {

using namespace common;

namespace {

// Highest values of the first and second number's up-down controls; presetFromPrevious may narrow
// both.
constexpr int kMaxNumber1 = 100000;
constexpr int kMaxNumber2 = 1000000;
constexpr int kHintWidth = 179; // 2685 twips

QString messageTitleInfo()
{
    return QStringLiteral("Info");
}

// Callers wrap this in a QSignalBlocker, so itemChanged does not rebuild the filter once per item.
void tickAll(QListWidget* list, bool ticked)
{
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// Each item starts unticked and user-checkable; callers tick it where needed.
QListWidgetItem* tickItem(QListWidget* list, const QString& text)
{
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(Qt::Unchecked);
    return item;
}

QLineEdit* dateField(const char* name, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setFixedWidth(84);
    e->setAlignment(Qt::AlignCenter);
    e->setPlaceholderText(QStringLiteral("dd/mm/yyyy"));
    return e;
}

QPushButton* pickButton(const char* name, QWidget* parent)
{
    auto* b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedWidth(26);
    // Keeps the button from becoming the dialog's default, so Enter in a date field does not press
    // it.
    b->setAutoDefault(false);
    b->setToolTip(QStringLiteral("Pilih tanggal dari kalender"));
    return b;
}

} // namespace

// --- the dialog ---------------------------------------------------------------------------------------

SearchDialog::SearchDialog(QWidget* owner, Mode mode) : QDialog(owner), m_mode(mode)
{
    // The mode picks both the object name and the title.
    const bool followUp = mode == Mode::FollowUp;
    shell::MakeFixedDialog(
        this, followUp ? QStringLiteral("frmNextSearchPeraturan") : QStringLiteral("frmSearchPeraturan"),
        followUp ? QStringLiteral("Pencarian Berikutnya") : QStringLiteral("Pencarian Dokumen"));
    build();
}

SearchDialog::~SearchDialog() = default;

void SearchDialog::build()
{
    m_hints = shell::MakeHintPanel(this, kHintWidth);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("TabControl1"));
    auto* page = new QWidget(m_tabs);
    page->setObjectName(QStringLiteral("TabControlPage1"));
    m_tabs->addTab(page, m_mode == Mode::FollowUp ? QStringLiteral("Pencarian Berikutnya")
                                                  : QStringLiteral("Kriteria Pencarian"));

    // Categories and types.
    m_categories = new QListWidget(page);
    m_categories->setObjectName(QStringLiteral("ListKategori"));
    m_categories->setFixedWidth(129);
    for (const QString& name : CategoryNames())
        tickItem(m_categories, name);
    m_allCategories = new QCheckBox(QStringLiteral("Pilih semua Kategori"), page);
    m_allCategories->setObjectName(QStringLiteral("chkAllKategori"));
    m_types = new QListWidget(page);
    m_types->setObjectName(QStringLiteral("ListJenis"));
    m_allTypes = new QCheckBox(QStringLiteral("Pilih semua Jenis Dokumen"), page);
    m_allTypes->setObjectName(QStringLiteral("chkAllJenis"));
    // Both lists show the seven categories whole; long type names end in an ellipsis, their whole
    // text in the tooltip.
    const int rows = m_categories->sizeHintForRow(0) * 7 + 2 * m_categories->frameWidth() + 2;
    for (QListWidget* list : {m_categories, m_types}) {
        list->setFixedHeight(rows);
        // Selection is single and separate from the ticks, which alone feed the filters.
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setUniformItemSizes(true);
        list->setTextElideMode(Qt::ElideRight);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    auto* lists = new QGridLayout;
    lists->setHorizontalSpacing(8);
    lists->setVerticalSpacing(3);
    lists->addWidget(new QLabel(QStringLiteral("Kategori :"), page), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Jenis Dokumen :"), page), 0, 1);
    lists->addWidget(m_categories, 1, 0);
    lists->addWidget(m_types, 1, 1);
    lists->addWidget(m_allCategories, 2, 0);
    lists->addWidget(m_allTypes, 2, 1);
    lists->setColumnStretch(1, 1);

    // Date or year.
    auto* dates = new QGroupBox(page);
    dates->setObjectName(QStringLiteral("GBTanggal"));
    m_optDate = new QRadioButton(QStringLiteral("Tanggal"), dates);
    m_optDate->setObjectName(QStringLiteral("OptTgl"));
    m_optYear = new QRadioButton(QStringLiteral("Tahun"), dates);
    m_optYear->setObjectName(QStringLiteral("OptTh"));
    m_date1 = dateField("txtTgl1", dates);
    m_date2 = dateField("txtTgl2", dates);
    m_pick1 = pickButton("btndPicker1", dates);
    m_pick2 = pickButton("btndPicker2", dates);
    m_year = new QComboBox(dates);
    m_year->setObjectName(QStringLiteral("CbTh"));
    m_year->setFixedWidth(90);
    m_year->setMaxVisibleItems(12);
    auto* dateGrid = new QGridLayout(dates);
    dateGrid->setContentsMargins(8, 8, 8, 8);
    dateGrid->setHorizontalSpacing(4);
    dateGrid->setColumnMinimumWidth(0, 96);
    dateGrid->addWidget(m_optDate, 0, 0);
    auto* range = new QHBoxLayout;
    range->setSpacing(2);
    range->addWidget(m_date1);
    range->addWidget(m_pick1);
    range->addSpacing(8);
    range->addWidget(new QLabel(QStringLiteral("s/d"), dates));
    range->addSpacing(8);
    range->addWidget(m_date2);
    range->addWidget(m_pick2);
    range->addStretch(1);
    dateGrid->addLayout(range, 0, 1);
    dateGrid->addWidget(m_optYear, 1, 0);
    dateGrid->addWidget(m_year, 1, 1, Qt::AlignLeft);
    // The group keeps the date and year options exclusive.
    auto* dateGroup = new QButtonGroup(this);
    dateGroup->addButton(m_optDate);
    dateGroup->addButton(m_optYear);

    // Number.
    m_no1 = shell::MakeNumberField(page, QStringLiteral("txtNo1"), 7);
    m_no2 = shell::MakeNumberField(page, QStringLiteral("txtNo2"), 7);
    // Both up-downs start at 0 and rise to their mode's maximum; a follow-up may narrow them
    // later.
    m_up1 = new shell::UpDown(m_no1, 0, kMaxNumber1, page);
    m_up1->setObjectName(QStringLiteral("UpDown1"));
    m_up2 = new shell::UpDown(m_no2, 0, kMaxNumber2, page);
    m_up2->setObjectName(QStringLiteral("UpDown2"));
    m_range = new QCheckBox(QStringLiteral("s/d"), page);
    m_range->setObjectName(QStringLiteral("chksd"));
    auto* numbers = new QHBoxLayout;
    numbers->setSpacing(2);
    auto* numberLabel = new QLabel(QStringLiteral("Nomor :"), page);
    numberLabel->setFixedWidth(104);
    numbers->addSpacing(8);
    numbers->addWidget(numberLabel);
    numbers->addWidget(m_no1);
    numbers->addWidget(m_up1);
    numbers->addSpacing(12);
    numbers->addWidget(m_range);
    numbers->addSpacing(8);
    numbers->addWidget(m_no2);
    numbers->addWidget(m_up2);
    numbers->addStretch(1);

    // Keyword and method.
    auto* words = new QGroupBox(page);
    words->setObjectName(QStringLiteral("GBKeyword"));
    m_keyword = new QComboBox(words);
    m_keyword->setObjectName(QStringLiteral("CBKeyword"));
    m_keyword->setEditable(true);
    // Typed keywords are not added on Enter; keywordRemembered in runSearch adds them.
    m_keyword->setInsertPolicy(QComboBox::NoInsert);
    m_keyword->setMinimumWidth(250);
    auto* method = new QGroupBox(QStringLiteral("Metode Pencarian Kata"), words);
    method->setObjectName(QStringLiteral("GBMetode"));
    m_optPhrase = new QRadioButton(QStringLiteral("Kalimat"), method);
    m_optPhrase->setObjectName(QStringLiteral("OptMatch"));
    m_optAll = new QRadioButton(QStringLiteral("Dan"), method);
    m_optAll->setObjectName(QStringLiteral("OptAnd"));
    m_optAny = new QRadioButton(QStringLiteral("Atau"), method);
    m_optAny->setObjectName(QStringLiteral("OptOr"));
    m_titleOnly = new QCheckBox(QStringLiteral("Cari hanya di judul"), method);
    m_titleOnly->setObjectName(QStringLiteral("CBJudulOnly"));
    auto* methodRow = new QHBoxLayout(method);
    methodRow->setContentsMargins(8, 4, 8, 6);
    methodRow->addWidget(m_optPhrase);
    methodRow->addSpacing(10);
    methodRow->addWidget(m_optAll);
    methodRow->addSpacing(10);
    methodRow->addWidget(m_optAny);
    methodRow->addStretch(1);
    methodRow->addWidget(m_titleOnly);
    auto* keywordGrid = new QGridLayout(words);
    keywordGrid->setContentsMargins(8, 8, 8, 8);
    keywordGrid->setColumnMinimumWidth(0, 96);
    keywordGrid->addWidget(new QLabel(QStringLiteral("Kata Kunci"), words), 0, 0);
    keywordGrid->addWidget(m_keyword, 0, 1);
    keywordGrid->addWidget(method, 1, 0, 1, 2);
    // Only the three radio buttons are grouped; "Cari hanya di judul" is a separate check box.
    auto* methodGroup = new QButtonGroup(this);
    for (QRadioButton* b : {m_optPhrase, m_optAll, m_optAny})
        methodGroup->addButton(b);

    m_flood = shell::MakePercentBar(page);
    m_toggle = shell::MakeHintToggle(page);

    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(8, 8, 8, 8);
    pageLayout->setSpacing(7);
    pageLayout->addLayout(lists);
    pageLayout->addWidget(dates);
    pageLayout->addLayout(numbers);
    pageLayout->addWidget(words);
    pageLayout->addWidget(m_flood);
    pageLayout->addStretch(1);

    m_ok = shell::MakeButton(this, QStringLiteral("Cari"), QStringLiteral("cmdOK"), 1003);
    m_stop = shell::MakeButton(this, QStringLiteral("Stop"), QStringLiteral("cmdStop"), 1601);
    // Stays off until setRunning(true).
    m_stop->setEnabled(false);
    m_close = shell::MakeButton(this, QStringLiteral("Batal"), QStringLiteral("cmdClose"), 1602);
    shell::LayOutHintedDialog(this, m_hints, m_tabs, m_toggle, {m_ok, m_stop, m_close});

    // itemChanged fires for tick changes; the lambdas ignore which item changed and rebuild the
    // filter from every tick.
    connect(m_categories, &QListWidget::itemChanged, this, [this] { categoriesChanged(); });
    connect(m_types, &QListWidget::itemChanged, this, [this] { typesChanged(); });
    connect(m_allCategories, &QCheckBox::clicked, this, &SearchDialog::allCategoriesClicked);
    connect(m_allTypes, &QCheckBox::clicked, this, &SearchDialog::allTypesClicked);
    connect(m_optDate, &QRadioButton::clicked, this, [this] { dateOptionChosen(true); });
    connect(m_optYear, &QRadioButton::clicked, this, [this] { dateOptionChosen(false); });
    connect(m_pick1, &QPushButton::clicked, this, [this] { pickDate(m_date1); });
    connect(m_pick2, &QPushButton::clicked, this, [this] { pickDate(m_date2); });
    connect(m_range, &QCheckBox::clicked, this, &SearchDialog::rangeClicked);
    connect(m_toggle, &shell::HintToggleButton::toggled, this, &SearchDialog::hintToggled);
    connect(m_ok, &QPushButton::clicked, this, &SearchDialog::runSearch);
    connect(m_stop, &QPushButton::clicked, this, &SearchDialog::confirmStop);
    connect(m_close, &QPushButton::clicked, this, &SearchDialog::reject);
    auto* fields = new shell::FieldBehaviour(this);
    // Fields are checked only while no search runs.
    fields->setGate([this] { return m_searchStopped; });
    const auto check = [this](QLineEdit* field) { leaveField(field); };
    for (QLineEdit* e : {m_date1, m_date2})
        fields->watch(e, check);
    for (QLineEdit* e : {m_no1, m_no2})
        fields->watch(e, check, shell::FieldBehaviour::DigitsOnly);
}

bool SearchDialog::load()
{
    ModDefinition& s = md();
    // 1. The hint pages, page 0.
    m_hints->setPages(m_mode == Mode::FollowUp ? FollowUpHintPages() : SearchHintPages());
    // No search runs yet, so fields are checked and a close is allowed; nothing is pending to
    // restore.
    m_searchStopped = true;
    m_restoreOnClose = false;

    // 2-8. Categories and types (the follow-up presets them from the previous search below).
    const bool tax = s.documentFamily == QLatin1String("DOKPAJAK");
    {
        // Blocked, so categoriesChanged does not run and the category filter stays empty.
        const QSignalBlocker block(m_categories);
        tickAll(m_categories, tax);
    }
    m_allCategories->setChecked(tax);
    // Categories are usable only in the DOKPAJAK family; other families show them unticked and
    // disabled.
    m_categories->setEnabled(tax);
    m_allCategories->setEnabled(tax);
    fillTypes();
    // fillTypes sets formLoadFailed when the type lookup cannot be read; the load then ends here.
    if (s.formLoadFailed)
        return false;

    // 9-11. Dates and year.
    m_lowerLimit = FirstSearchDate();
    // Falls back to today when no newest date is known.
    m_upperLimit = s.newestDate.isValid() ? s.newestDate : QDate::currentDate();
    m_date1->setText(FormatShortDate(m_lowerLimit));
    m_date2->setText(FormatShortDate(m_upperLimit));
    m_year->addItem(QStringLiteral("-"));
    // Years run from 1983 up to newestYear; std::max keeps at least 1983 listed. With newestYear 0
    // the list is "-" and "1983". Index 0, "-", means no year.
    for (int y = 1983; y <= std::max(s.newestYear, 1983); ++y)
        m_year->addItem(QString::number(y));
    m_year->setCurrentIndex(0);
    m_optDate->setChecked(true);
    // Called directly because setChecked does not emit clicked.
    dateOptionChosen(true);

    // 12. The keywords searched since the regulation window opened.
    m_keyword->addItems(s.keywordHistory.keys());
    // No current item and empty text, so the first remembered keyword is not preselected.
    m_keyword->setCurrentIndex(-1);
    m_keyword->setEditText(QString());

    // 13. Method "Kalimat"; the range box unticked.
    m_optPhrase->setChecked(true);
    // Sets the second number to "0" and disables it; focus is not moved, since the dialog is not
    // yet visible.
    rangeClicked(false);

    if (m_mode == Mode::FollowUp) {
        // Same null-safe fallback as the save dialog: an empty list or a null front gives default
        // criteria.
        const SearchCriteria previous = !s.lastSearchCriteria.empty() && s.lastSearchCriteria.front()
                                            ? *s.lastSearchCriteria.front()
                                            : SearchCriteria();
        presetFromPrevious(previous);
        // These IDs become req.within in runSearch, the set the follow-up searches inside.
        m_previous = std::unordered_set<std::int32_t>(s.recordList.begin(), s.recordList.end());
    }

    // The tallest help page shows whole.
    const int needed = m_hints->heightForPages(kHintWidth);
    if (needed > m_tabs->sizeHint().height())
        m_tabs->setMinimumHeight(needed - 40);
    setFixedSize(sizeHint());
    return true;
}

void SearchDialog::fillTypes()
{
    ModDefinition& s = md();
    FieldHandle id = d4field(s.lookupTable, QStringLiteral("IDJENIS"));
    FieldHandle desc = d4field(s.lookupTable, QStringLiteral("DESC"));
    RelationHandle relation = s.lookupTable ? relate4init(s.lookupTable) : nullptr;
    // If the table, either field or the relation is missing, the relation is freed when it exists,
    // and formLoadFailed makes load return false.
    if (!relation || !id || !desc) {
        if (relation)
            relate4freeVB(relation, 0);
        CodeBaseErrorPending(s.codeEngine);
        s.formLoadFailed = true; // no relation: the load ends without a message
        return;
    }
    // An empty family filter leaves the relation unqueried, so every type is listed.
    if (const QString family = regulations::FamilyFilter(s.documentFamily); !family.isEmpty())
        relate4querySet(relation, family);
    // Both the flag and the blocker keep typesChanged from running while the list fills.
    m_updatingTypes = true;
    {
        const QSignalBlocker block(m_types);
        // Walks while relate4top or relate4skip returns 0; lastResult is left holding the code
        // that ended the walk.
        for (s.lastResult = relate4top(relation); s.lastResult == 0;
             s.lastResult = relate4skip(relation, 1)) {
            QString text = ReadFieldText(desc);
            // Trailing blanks of the stored text are dropped before it is shown and used as the
            // tooltip.
            while (text.endsWith(QLatin1Char(' ')))
                text.chop(1);
            QListWidgetItem* item = tickItem(m_types, text);
            item->setCheckState(Qt::Checked);
            item->setToolTip(text);
            // m_typeIds runs parallel to the items: index i holds item i's ID, which TypeCondition
            // pairs with the ticks.
            m_typeIds.push_back(f4long(id));
        }
    }
    m_updatingTypes = false;
    relate4freeVB(relation, 0);
    CodeBaseErrorPending(s.codeEngine);
    // With no types for the family the load is reported as failed.
    if (m_typeIds.empty()) {
        ReportLoadFailure(makeError(err::InvalidValue,
                                    QStringLiteral("Tidak ada Jenis Dokumen untuk kelompok peraturan ini.")),
                          parentWidget());
        return;
    }
    m_allTypes->setChecked(true);
    // Every type is ticked and the filter is left empty, as allTypesClicked also leaves it.
    m_typeFilter.clear();
}

void SearchDialog::presetFromPrevious(const SearchCriteria& p)
{
    ModDefinition& s = md();
    // Categories: a narrowed previous choice stays, locked.
    if (s.documentFamily == QLatin1String("DOKPAJAK") && !p.categoryFilter.isEmpty()) {
        m_updatingCategories = true;
        {
            const QSignalBlocker block(m_categories);
            const std::vector<bool> t = TicksFromList(p.categoryTicks, m_categories->count());
            for (int i = 0; i < m_categories->count(); ++i)
                m_categories->item(i)->setCheckState(t[std::size_t(i)] ? Qt::Checked : Qt::Unchecked);
        }
        // The stored filter is taken as it was, not rebuilt from the ticks.
        m_categoryFilter = p.categoryFilter;
        m_categories->setEnabled(false);
        // Unticked because the choice is narrowed; disabled so the follow-up cannot widen it.
        m_allCategories->setChecked(false);
        m_allCategories->setEnabled(false);
        m_updatingCategories = false;
    }
    // Types likewise.
    if (!p.typeFilter.isEmpty()) {
        // The flag stays set while the list is disabled, and is cleared once the presetting ends.
        m_updatingTypes = true;
        {
            const QSignalBlocker block(m_types);
            const std::vector<bool> t = TicksFromList(p.typeTicks, m_types->count());
            for (int i = 0; i < m_types->count(); ++i)
                m_types->item(i)->setCheckState(t[std::size_t(i)] ? Qt::Checked : Qt::Unchecked);
        }
        m_typeFilter = p.typeFilter;
        m_allTypes->setChecked(false);
        m_types->setEnabled(false);
        m_allTypes->setEnabled(false);
        m_updatingTypes = false;
    }
    // Dates bounded by the previous range; the year fixed when one was chosen.
    if (p.dateFrom.isValid())
        m_lowerLimit = p.dateFrom;
    if (p.dateTo.isValid())
        m_upperLimit = p.dateTo;
    m_date1->setText(FormatShortDate(m_lowerLimit));
    m_date2->setText(FormatShortDate(m_upperLimit));
    // Clamped so a stored index beyond the list still selects a valid year. With 41 items, index
    // 50 becomes 40.
    m_year->setCurrentIndex(std::clamp(p.yearIndex, 0, m_year->count() - 1));
    if (p.byDate) {
        m_optDate->setChecked(true);
        dateOptionChosen(true);
        // The year option stays usable only when the previous range spanned from 1983 to
        // newestYear.
        if (m_lowerLimit.year() != 1983 || m_upperLimit.year() != s.newestYear)
            m_optYear->setEnabled(false);
    } else if (!p.saved) {
        m_optYear->setChecked(true);
        dateOptionChosen(false);
        if (p.yearIndex != 0)
            for (QWidget* w : std::initializer_list<QWidget*>{m_optDate, m_optYear, m_year})
                w->setEnabled(false);
    }
    // Number: fixed, bounded, or free.
    m_no1->setText(QString::number(p.numberFrom));
    m_no2->setText(QString::number(p.numberTo));
    if (p.numberRange) {
        m_range->setChecked(true);
        m_no2->setEnabled(true);
        m_up2->setEnabled(true);
        if (p.numberFrom != 0) {
            // With a range starting above 0, both up-downs are bounded to from..to, or to
            // from..their current maximum when to is 0. From 10 and to 0 gives 10..100000 and
            // 10..1000000.
            const int high = p.numberTo != 0 ? p.numberTo : -1;
            m_up1->setRange(p.numberFrom, high > 0 ? high : m_up1->maximum());
            m_up2->setRange(p.numberFrom, high > 0 ? high : m_up2->maximum());
        }
    } else {
        m_range->setChecked(false);
        // A single fixed number from the previous search locks every number control.
        if (p.numberFrom != 0)
            for (QWidget* w : std::initializer_list<QWidget*>{m_no1, m_no2, m_up1, m_up2, m_range})
                w->setEnabled(false);
    }
}

std::vector<bool> SearchDialog::ticks(QListWidget* list) const
{
    std::vector<bool> out;
    for (int i = 0; i < list->count(); ++i)
        out.push_back(list->item(i)->checkState() == Qt::Checked);
    return out;
}

void SearchDialog::categoriesChanged()
{
    if (m_updatingCategories)
        return;
    m_updatingCategories = true;
    const std::vector<bool> t = ticks(m_categories);
    const auto count = std::count(t.begin(), t.end(), true);
    m_categoryFilter = CategoryCondition(t);
    // setChecked does not emit clicked, so allCategoriesClicked is not triggered from here.
    m_allCategories->setChecked(count == qsizetype(t.size()));
    m_updatingCategories = false;
}

void SearchDialog::typesChanged()
{
    if (m_updatingTypes)
        return;
    m_updatingTypes = true;
    const std::vector<bool> t = ticks(m_types);
    const auto count = std::count(t.begin(), t.end(), true);
    m_typeFilter = TypeCondition(m_typeIds, t);
    // The all-types box follows the ticks: it is ticked only when every item is.
    m_allTypes->setChecked(count == qsizetype(t.size()));
    m_updatingTypes = false;
}

void SearchDialog::allCategoriesClicked(bool ticked)
{
    if (m_updatingCategories)
        return;
    {
        const QSignalBlocker block(m_categories);
        tickAll(m_categories, ticked);
    }
    // Cleared whether all items were ticked or unticked; runSearch passes the box's state
    // alongside the empty filter.
    m_categoryFilter.clear();
}

void SearchDialog::allTypesClicked(bool ticked)
{
    if (m_updatingTypes)
        return;
    {
        const QSignalBlocker block(m_types);
        tickAll(m_types, ticked);
    }
    m_typeFilter.clear();
}

void SearchDialog::dateOptionChosen(bool byDate)
{
    // Date mode enables the two dates and their pickers; year mode enables only the year list.
    for (QWidget* w : std::initializer_list<QWidget*>{m_date1, m_date2, m_pick1, m_pick2})
        w->setEnabled(byDate);
    m_year->setEnabled(!byDate);
}

void SearchDialog::rangeClicked(bool ticked)
{
    // Set here too, so callers from code leave the box matching the state.
    m_range->setChecked(ticked);
    if (!ticked) {
        // Unticking resets the second number to "0", so an old upper bound is not used.
        m_no2->setText(QStringLiteral("0"));
        m_no2->setEnabled(false);
        m_up2->setEnabled(false);
        return;
    }
    m_no2->setEnabled(true);
    m_up2->setEnabled(true);
    // Focus moves only when the dialog is shown; load calls this earlier.
    if (isVisible())
        m_no2->setFocus(Qt::TabFocusReason);
}

void SearchDialog::pickDate(QLineEdit* field)
{
    const QDate current = ParseShortDate(field->text());
    // The calendar opens on the field's date, or on the upper limit when the text is no date, and
    // is bounded by both limits.
    const QDate chosen =
        shell::ChooseDate({field, current.isValid() ? current : m_upperLimit, m_lowerLimit, m_upperLimit});
    // An invalid result leaves the field as it was.
    if (chosen.isValid())
        field->setText(FormatShortDate(chosen));
}

void SearchDialog::hintToggled(bool shown)
{
    shell::FitHintedDialog(this, m_hints, shown, QSize(0, 0), m_keyword);
}

int SearchDialog::numberOf(QLineEdit* field) const
{
    // Text that is not a number counts as 0.
    return field->text().trimmed().toInt();
}

bool SearchDialog::leaveField(QLineEdit* field)
{
    const bool followUp = m_mode == Mode::FollowUp;
    // Each refusal warns, puts focus back on the field and returns false.
    auto refuse = [&](const QString& text) {
        ShowMessage(text, messageTitleInfo(), MessageIcon::Warning, MessageButtons::Ok, this);
        field->setFocus(Qt::OtherFocusReason);
        return false;
    };
    if (field == m_date1 || field == m_date2) {
        const bool first = field == m_date1;
        const QDate limit = first ? m_lowerLimit : m_upperLimit;
        const QDate d = ParseShortDate(field->text());
        if (!d.isValid()) {
            // An unreadable date is replaced by its field's limit: the lower one for the first
            // field, the upper for the second.
            field->setText(FormatShortDate(limit));
            return refuse(QStringLiteral("Tanggal tidak valid"));
        }
        if (first && d < limit) {
            // Only the follow-up resets the text to the limit; a first search keeps the typed date
            // but refocuses it.
            if (followUp)
                field->setText(FormatShortDate(limit));
            return refuse(
                QStringLiteral("Tanggal Paling Awal yang tersedia dalam pencarian ini adalah tanggal ") +
                FormatShortDate(limit));
        }
        if (!first && d > limit) {
            if (followUp)
                field->setText(FormatShortDate(limit));
            return refuse(
                QStringLiteral("Tanggal Paling Akhir yang tersedia dalam pencarian ini adalah tanggal ") +
                FormatShortDate(limit));
        }
        // A valid date is rewritten in the dialog's own short format.
        field->setText(FormatShortDate(d));
        return true;
    }
    if (field == m_no1 || field == m_no2) {
        // Bounds come from the paired up-down, which presetFromPrevious may have narrowed.
        const shell::UpDown* bounds = field == m_no1 ? m_up1 : m_up2;
        const NumberBoxCheck check =
            CheckNumberBox(field->text().trimmed(), bounds->minimum(), bounds->maximum());
        if (check.verdict == NumberBoxCheck::Verdict::Invalid) {
            field->setText(check.text);
            return refuse(QStringLiteral("Nomor tidak valid"));
        }
        field->setText(QString::number(check.value));
        // Runs on leaving either number field: a range needs a first number, so the range is
        // unticked (zeroing the second number).
        if (m_range->isChecked() && numberOf(m_no1) == 0) {
            ShowMessage(QStringLiteral("Tentukan Nilai pada Kolom Pertama"), messageTitleInfo(),
                        MessageIcon::Warning, MessageButtons::Ok, this);
            rangeClicked(false);
            m_no1->setFocus(Qt::OtherFocusReason);
            return false;
        }
        return true;
    }
    return true;
}

// Read after a search is found and stored with its result. Names and ticks are recorded only for a
// non-empty filter, the same test presetFromPrevious makes.
SearchCriteria SearchDialog::criteria() const
{
    SearchCriteria c;
    c.categoryFilter = m_categoryFilter;
    if (!m_categoryFilter.isEmpty()) {
        c.categoryNames = TickedNames(CategoryNames(), ticks(m_categories));
        c.categoryTicks = TickList(ticks(m_categories));
    }
    c.typeFilter = m_typeFilter;
    if (!m_typeFilter.isEmpty()) {
        QStringList names;
        for (int i = 0; i < m_types->count(); ++i)
            names << m_types->item(i)->text();
        c.typeNames = TickedNames(names, ticks(m_types));
        c.typeTicks = TickList(ticks(m_types));
    }
    c.byDate = m_optDate->isChecked();
    c.dateFrom = ParseShortDate(m_date1->text());
    c.dateTo = ParseShortDate(m_date2->text());
    // currentIndex is -1 for an empty list; 0 is stored instead.
    c.yearIndex = std::max(0, m_year->currentIndex());
    c.numberFrom = numberOf(m_no1);
    c.numberTo = numberOf(m_no2);
    c.numberRange = m_range->isChecked();
    c.matchPhrase = m_optPhrase->isChecked();
    c.matchAll = m_optAll->isChecked();
    c.matchAny = m_optAny->isChecked();
    return c;
}

void SearchDialog::setRunning(bool running)
{
    // Disabling the tab page locks every criterion while the search runs; only Stop stays usable.
    m_tabs->setEnabled(!running);
    m_toggle->setEnabled(!running);
    m_ok->setEnabled(!running);
    m_close->setEnabled(!running);
    m_stop->setEnabled(running);
    if (running)
        m_stop->setFocus(Qt::OtherFocusReason);
}

void SearchDialog::runSearch()
{
    // Ignored while a search runs or while Cari is off.
    if (!m_searchStopped || !m_ok->isEnabled())
        return;
    // A value still in its field is checked as leaving it would.
    if (auto* focused = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        focused && (focused == m_date1 || focused == m_date2 || focused == m_no1 || focused == m_no2) &&
        focused->isEnabled() && !leaveField(focused))
        return;
    ModDefinition& s = md();
    FilterInput in;
    in.family = s.documentFamily;
    in.categoryFilter = m_categoryFilter;
    in.allCategoriesTicked = m_allCategories->isChecked();
    in.typeFilter = m_typeFilter;
    in.allTypesTicked = m_allTypes->isChecked();
    in.byDate = m_optDate->isChecked();
    in.dateFrom = ParseShortDate(m_date1->text());
    in.dateTo = ParseShortDate(m_date2->text());
    // The follow-up, too, adds no date term for the first search's whole range.
    in.newestDate = s.newestDate;
    in.yearIndex = std::max(0, m_year->currentIndex());
    in.number1 = numberOf(m_no1);
    in.number2 = numberOf(m_no2);
    in.numberRange = m_range->isChecked();
    const FilterBuild built = BuildSearchFilter(in);
    // A refused filter shows its message and nothing runs; the dialog stays open.
    if (built.refusal) {
        ShowMessage(built.refusal->text, built.refusal->title, MessageIcon::Warning, MessageButtons::Ok,
                    this);
        return;
    }

    // A new search cancels any restore left pending by an earlier not-found.
    m_restoreOnClose = false;
    setRunning(true);
    // Hits seen so far; confirmStop hands this to ConfirmStopSearch.
    m_hitCount = 0;
    m_flood->setValue(0);
    SearchRequest req;
    req.filter = built.filter;
    req.keyword = m_keyword->currentText();
    // Phrase is the fallback when neither Dan nor Atau is chosen.
    req.method = m_optAll->isChecked()   ? KeywordMethod::All
                 : m_optAny->isChecked() ? KeywordMethod::Any
                                         : KeywordMethod::Phrase;
    req.titleOnly = m_titleOnly->isChecked();
    // Points at the member set, so the follow-up searches within the IDs kept by load.
    req.within = m_mode == Mode::FollowUp ? &m_previous : nullptr;
    // From the start of the keyword work to its end the dialog may not close.
    m_searchStopped = req.keyword.trimmed().isEmpty();
    SearchCallbacks cb;
    cb.progress = [this](int p) { m_flood->setValue(p); };
    cb.hitsChanged = [this](int n) {
        m_hitCount = n;
        emit hitsFound(n);
    };
    cb.keywordRemembered = [this](const QString& k) {
        const QString typed = m_keyword->currentText();
        // Adding the first item to an empty editable box makes it current and replaces the text,
        // so the typed text is put back.
        m_keyword->addItem(k);
        m_keyword->setEditText(typed);
    };
    SearchResult result = m_search.run([&] {
        const shell::BusyPointer busy;
        return RunRegulationSearch(s, req, cb);
    });

    switch (result.outcome) {
    case SearchOutcome::Found: {
        // The previous IDs are dropped before publishing, so they no longer bound a search.
        m_previous.clear();
        PublishSearchResult(s, std::move(result), criteria());
        m_listChanged = true;
        // m_listChanged is set, so the dialog ends Accepted.
        closeSelf();
        return;
    }
    case SearchOutcome::NotFound:
        reportNotFound();
        return;
    case SearchOutcome::IndexUnavailable:
        // The message names LISTHAL for a title-only search and LISTISI otherwise, along with the
        // database folder; the whole list is then restored.
        ShowMessage(QStringLiteral("Indeks kata (") +
                        (req.titleOnly ? QStringLiteral("LISTHAL") : QStringLiteral("LISTISI")) +
                        QStringLiteral(") tidak dapat dibuka di folder database:\r\n") + s.databaseFolder,
                    QStringLiteral("Error"), MessageIcon::Critical, MessageButtons::Ok, this);
        m_previous.clear();
        restoreWholeList();
        closeSelf();
        return;
    case SearchOutcome::Failed:
        m_flood->setValue(0);
        ReportError(result.error, this);
        // Whatever was filtered before the failure is undone by reloading the whole list.
        restoreWholeList();
        closeSelf();
        return;
    }
}

void SearchDialog::confirmStop()
{
    if (m_searchStopped)
        return;
    // The answer decides: stopping ends the search, while declining lets it run on.
    m_searchStopped = ConfirmStopSearch(m_hitCount, this);
    if (m_searchStopped)
        m_search.stop();
}

void SearchDialog::reportNotFound()
{
    m_flood->setValue(0);
    // ReportNotFound's answer decides whether the user may try again in this dialog.
    const bool goOn = ReportNotFound(this);
    m_searchStopped = true;
    if (goOn) {
        setRunning(false);
        // The controls come back for another try; closing later reloads the whole list through
        // mayClose.
        m_restoreOnClose = true;
        m_keyword->setFocus(Qt::OtherFocusReason);
        return;
    }
    restoreWholeList();
    closeSelf();
}

void SearchDialog::restoreWholeList()
{
    ModDefinition& s = md();
    ResetBaseQuery(s);
    // The query is reset and the full list reloaded, so the list has changed and the dialog ends
    // Accepted.
    ReloadFullList(s);
    m_listChanged = true;
    m_restoreOnClose = false;
}

void SearchDialog::closeSelf()
{
    // The flags are cleared before done, so nothing later refuses the close or restores again.
    m_searchStopped = true;
    m_restoreOnClose = false;
    QDialog::done(m_listChanged ? QDialog::Accepted : QDialog::Rejected);
    // The regulation window takes the list when the dialog has gone.
    YieldToEventLoop(true);
}

bool SearchDialog::mayClose()
{
    // After a failed load the dialog always closes, whatever else is set.
    if (md().formLoadFailed)
        return true;
    // Refused only while a keyword search runs.
    if (RefuseCloseDuringWork(!m_searchStopped))
        return false;
    if (m_restoreOnClose)
        restoreWholeList();
    return true;
}

void SearchDialog::reject()
{
    // Escape and Batal pass through mayClose; the result is Accepted whenever the list changed.
    if (mayClose())
        QDialog::done(m_listChanged ? QDialog::Accepted : QDialog::Rejected);
}

void SearchDialog::closeEvent(QCloseEvent* event)
{
    // The window's close button obeys the same rule as reject.
    if (!mayClose()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace search
