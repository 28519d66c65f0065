// The search dialog and its follow-up, through their widgets: what they show at opening, how the
// lists and fields behave, and what a search leaves in the program-wide state.
#include "common/messages.h"
#include "common/yield.h"
#include "search/searchdialog.h"
#include "search/searchrun.h"
#include "searchfixture.h"
#include "shell/choices.h"
#include "shell/hintpanel.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <set>

using namespace search;
using namespace searchtest;
using common::md;
using common::MessageAnswer;
using common::MessageCapture;

namespace {

// Only the check state changes; the dialog reacts to that alone, as the checks on the "all" boxes
// and the filters show.
void setTick(QListWidget* list, int row, bool ticked)
{
    list->item(row)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// Counts the rows whose check state is Checked.
int ticked(QListWidget* list)
{
    int n = 0;
    for (int i = 0; i < list->count(); ++i)
        n += list->item(i)->checkState() == Qt::Checked;
    return n;
}

} // namespace

TEST(SearchDialog, OpensWithTheDefaults)
{
    OpenFamily open(QStringLiteral("DOKPAJAK"));
    // Two entries that differ only in case and a trailing blank; the box lists 2 items, so both
    // are kept.
    md().keywordHistory.add(QStringLiteral("pajak"));
    md().keywordHistory.add(QStringLiteral("Pajak "));
    SearchDialog d(nullptr, SearchDialog::Mode::Search);
    ASSERT_TRUE(d.load());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Pencarian Dokumen"));
    // Seven categories, all ticked; with everything ticked both filters are empty, adding no
    // condition.
    EXPECT_EQ(d.categoryList()->count(), 7);
    EXPECT_EQ(ticked(d.categoryList()), 7);
    EXPECT_TRUE(d.allCategories()->isChecked());
    EXPECT_EQ(ticked(d.typeList()), d.typeList()->count());
    EXPECT_TRUE(d.allTypes()->isChecked());
    EXPECT_TRUE(d.categoryFilter().isEmpty());
    EXPECT_TRUE(d.typeFilter().isEmpty());
    EXPECT_TRUE(d.dateOption()->isChecked());
    // The date range runs from 01/01/1983 to the family's newest date.
    EXPECT_EQ(d.dateFrom()->text(), QStringLiteral("01/01/1983"));
    EXPECT_EQ(d.dateTo()->text(), FormatShortDate(md().newestDate));
    EXPECT_FALSE(d.yearList()->isEnabled());
    // The year list starts with "-" and ends at the newest year, and stays disabled while the date
    // option is chosen.
    EXPECT_EQ(d.yearList()->itemText(0), QStringLiteral("-"));
    EXPECT_EQ(d.yearList()->itemText(d.yearList()->count() - 1), QString::number(md().newestYear));
    EXPECT_EQ(d.number1()->text(), QStringLiteral("0"));
    // The second number stays disabled until the range box is ticked.
    EXPECT_FALSE(d.number2()->isEnabled());
    EXPECT_TRUE(d.phraseOption()->isChecked());
    EXPECT_FALSE(d.titleOnly()->isChecked());
    EXPECT_TRUE(d.keywordBox()->currentText().isEmpty());
    EXPECT_EQ(d.keywordBox()->count(), 2);
    EXPECT_FALSE(d.stopButton()->isEnabled());
    EXPECT_TRUE(d.searchButton()->isDefault());
    // The hint panel: page 0 of six; five clicks reach the last.
    EXPECT_EQ(d.hintPanel()->pageIndex(), 0);
    EXPECT_FALSE(d.hintPanel()->previousButton()->isEnabled());
    // Five clicks from page 0 reach page 5, where next is disabled.
    for (int i = 0; i < 5; ++i)
        d.hintPanel()->nextButton()->click();
    EXPECT_EQ(d.hintPanel()->pageIndex(), 5);
    EXPECT_FALSE(d.hintPanel()->nextButton()->isEnabled());
    // The last page holds the text for the Atau method.
    EXPECT_TRUE(d.hintPanel()->pages().at(5).contains(QStringLiteral(">Atau</Run>")));
}

TEST(SearchDialog, OtherFamiliesHaveNoCategories)
{
    // For DOKBC and for all families at once, the categories are disabled and unticked.
    for (const QString& family : {QStringLiteral("DOKBC"), QString()}) {
        OpenFamily open(family);
        SearchDialog d(nullptr, SearchDialog::Mode::Search);
        ASSERT_TRUE(d.load());
        EXPECT_FALSE(d.categoryList()->isEnabled());
        EXPECT_FALSE(d.allCategories()->isEnabled());
        EXPECT_EQ(ticked(d.categoryList()), 0);
        // Only the all-families window lists every type of the sample.
        if (family.isEmpty()) {
            EXPECT_EQ(d.typeList()->count(), int(sample().data.types.size()));
        }
    }
}

TEST(SearchDialog, ListsBuildTheirConditions)
{
    OpenFamily open(QStringLiteral("DOKPAJAK"));
    SearchDialog d(nullptr, SearchDialog::Mode::Search);
    ASSERT_TRUE(d.load());
    // With row 0 unticked, the filter joins the six still-ticked categories with .OR., each as
    // "name =1"; ticking it back empties the filter and ticks "all" again.
    setTick(d.categoryList(), 0, false);
    EXPECT_EQ(d.categoryFilter(),
              QStringLiteral("PPh =1 .OR. PPN =1 .OR. PBB =1 .OR. BPHTB =1 .OR. BM =1 .OR. Lainnya =1"));
    EXPECT_FALSE(d.allCategories()->isChecked());
    setTick(d.categoryList(), 0, true);
    EXPECT_TRUE(d.categoryFilter().isEmpty());
    EXPECT_TRUE(d.allCategories()->isChecked());

    const int types = d.typeList()->count();
    ASSERT_GE(types, 7);
    // With five types unticked the filter is written as .NOT. of a list; a sixth turns it into a
    // plain list; only the start of each form is fixed here.
    for (int i = 0; i < 5; ++i)
        setTick(d.typeList(), i, false);
    EXPECT_TRUE(d.typeFilter().startsWith(QStringLiteral(" .NOT. (IDJENIS=")));
    setTick(d.typeList(), 5, false);
    EXPECT_TRUE(d.typeFilter().startsWith(QStringLiteral("(IDJENIS=")));

    // Unticking "all" empties the list; "Cari" then refuses and nothing runs.
    d.allTypes()->click();
    d.allTypes()->click();
    EXPECT_FALSE(d.allTypes()->isChecked());
    EXPECT_EQ(ticked(d.typeList()), 0);
    EXPECT_TRUE(d.typeFilter().isEmpty());
    MessageCapture messages;
    // The refusal is one message titled "Kategori"; no search starts, Cari stays enabled and the
    // list is not marked changed.
    d.runSearch();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Pilih Jenis Dokumen terlebih dahulu"));
    EXPECT_EQ(messages.last().title, QStringLiteral("Kategori"));
    EXPECT_FALSE(d.searching());
    EXPECT_TRUE(d.searchButton()->isEnabled());
    EXPECT_FALSE(d.listChanged());

    // Types ticked again and every category unticked, so the category message comes instead.
    d.allTypes()->click();
    d.allCategories()->click(); // untick every category
    messages.clear();
    d.runSearch();
    EXPECT_EQ(messages.last().text, QStringLiteral("Pilih Kategori terlebih dahulu"));
}

TEST(SearchDialog, FieldChecks)
{
    OpenFamily open(QStringLiteral("DOKPAJAK"));
    SearchDialog d(nullptr, SearchDialog::Mode::Search);
    ASSERT_TRUE(d.load());
    MessageCapture messages;
    struct Case
    {
        QLineEdit* field;
        QString typed;
        QString message; // empty: accepted without a message
        QString after;
    };
    const QString newest = FormatShortDate(md().newestDate);
    // Dates outside the range show a message but keep the typed text; "1/1/1983" is padded to
    // two-digit day and month; "abc" brings back the last good value; number1 above 100000 is set
    // to 100000 without a message, empty becomes 0 with a message, and "007" becomes 7.
    const Case cases[] = {
        {d.dateFrom(), QStringLiteral("31/12/1982"),
         QStringLiteral("Tanggal Paling Awal yang tersedia dalam pencarian ini adalah tanggal 01/01/1983"),
         QStringLiteral("31/12/1982")},
        {d.dateFrom(), QStringLiteral("1/1/1983"), QString(), QStringLiteral("01/01/1983")},
        {d.dateFrom(), QStringLiteral("abc"), QStringLiteral("Tanggal tidak valid"),
         QStringLiteral("01/01/1983")},
        {d.dateTo(), FormatShortDate(md().newestDate.addDays(1)),
         QStringLiteral("Tanggal Paling Akhir yang tersedia dalam pencarian ini adalah tanggal ") + newest,
         FormatShortDate(md().newestDate.addDays(1))},
        {d.dateTo(), newest, QString(), newest},
        {d.number1(), QStringLiteral("250000"), QString(), QStringLiteral("100000")},
        {d.number1(), QStringLiteral(""), QStringLiteral("Nomor tidak valid"), QStringLiteral("0")},
        {d.number1(), QStringLiteral("007"), QString(), QStringLiteral("7")},
    };
    for (const Case& c : cases) {
        messages.clear();
        c.field->setText(c.typed);
        // leaveField returns true exactly when no message was shown, which is what the case table
        // encodes with an empty message.
        const bool accepted = d.leaveField(c.field);
        EXPECT_EQ(accepted, c.message.isEmpty()) << qPrintable(c.typed);
        EXPECT_EQ(messages.count() ? messages.last().text : QString(), c.message) << qPrintable(c.typed);
        EXPECT_EQ(c.field->text(), c.after) << qPrintable(c.typed);
    }

    // The range: ticking enables the second number; leaving it while the first is 0 refuses.
    d.number1()->setText(QStringLiteral("0"));
    d.rangeBox()->click();
    EXPECT_TRUE(d.number2()->isEnabled());
    d.number2()->setText(QStringLiteral("2000000"));
    messages.clear();
    EXPECT_FALSE(d.leaveField(d.number2()));
    EXPECT_EQ(messages.last().text, QStringLiteral("Tentukan Nilai pada Kolom Pertama"));
    EXPECT_FALSE(d.rangeBox()->isChecked());
    EXPECT_FALSE(d.number2()->isEnabled());
    EXPECT_EQ(d.number2()->text(), QStringLiteral("0"));

    // The calendar writes the chosen day; closing it without a day changes nothing.
    QDate offered, first, last;
    QDate answer(2001, 2, 3);
    // The capture answers the calendar: it records the offered day and bounds and returns answer.
    auto choices = std::make_unique<shell::ChoiceCapture>();
    choices->onDate = [&](const shell::DateChoice& c) {
        offered = c.current;
        first = c.first;
        last = c.last;
        return answer;
    };
    d.dateTo()->setText(QStringLiteral("10/10/2010"));
    // The calendar is offered the field's day, bounded by the first search date and the newest
    // date, and writes the answer as dd/MM/yyyy.
    d.pickTo()->click();
    EXPECT_EQ(offered, QDate(2010, 10, 10));
    EXPECT_EQ(first, FirstSearchDate());
    EXPECT_EQ(last, md().newestDate);
    EXPECT_EQ(d.dateTo()->text(), QStringLiteral("03/02/2001"));
    // A null QDate answers as a calendar closed without a day, so dateFrom keeps its text.
    answer = QDate();
    d.pickFrom()->click();
    EXPECT_EQ(d.dateFrom()->text(), QStringLiteral("01/01/1983"));
    choices.reset();

    // The year option.
    d.yearOption()->click();
    EXPECT_FALSE(d.dateFrom()->isEnabled());
    EXPECT_FALSE(d.pickFrom()->isEnabled());
    EXPECT_TRUE(d.yearList()->isEnabled());
}

TEST(SearchDialog, ASearchPublishesAndCloses)
{
    OpenFamily open(QStringLiteral("DOKPAJAK"));
    SearchDialog d(nullptr, SearchDialog::Mode::Search);
    ASSERT_TRUE(d.load());
    d.keywordBox()->setEditText(QStringLiteral("pajak penghasilan"));
    d.allWordsOption()->click();
    d.yearOption()->click();
    // Index 0 is "-", so index 1 is 1983 and index 2010 - 1982 = 28 is 2010.
    d.yearList()->setCurrentIndex(2010 - 1982);
    MessageCapture messages;
    // Clicking Cari shows no message, accepts the dialog and marks a listed, active result.
    d.searchButton()->click();
    EXPECT_EQ(messages.count(), 0);
    EXPECT_TRUE(d.listChanged());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(md().searchResultActive);
    EXPECT_TRUE(md().resultListed);
    // Computed from the sample data: the DOKPAJAK regulations dated 2010 whose body has both
    // words.
    const auto expected = Expected(QStringLiteral("DOKPAJAK"), [](const sampledata::Regulation& r) {
        const QString t = BodyText(r);
        return r.date.year() == 2010 && HasWord(t, QStringLiteral("pajak")) &&
               HasWord(t, QStringLiteral("penghasilan"));
    });
    EXPECT_EQ(IdsOfRecords(md().recordList), expected);
    EXPECT_EQ(md().highlightWords, (QStringList{QStringLiteral("pajak"), QStringLiteral("penghasilan")}));
    // The stored criteria record the all-words method and the year choice, and the keyword joins
    // the history.
    const SearchCriteria& c = *md().lastSearchCriteria.front();
    EXPECT_TRUE(c.matchAll);
    EXPECT_FALSE(c.byDate);
    EXPECT_EQ(c.yearIndex, 2010 - 1982);
    EXPECT_TRUE(md().keywordHistory.contains(QStringLiteral("pajak penghasilan")));
}

TEST(SearchDialog, NothingFoundAsksWhetherToGoOn)
{
    OpenFamily open(QStringLiteral("DOKPAJAK"));
    // The family's whole list before any search, which ending without a result must bring back.
    const auto whole = md().recordList;
    {
        // Yes: the dialog is idle again; closing it lists the whole family.
        SearchDialog d(nullptr, SearchDialog::Mode::Search);
        ASSERT_TRUE(d.load());
        d.keywordBox()->setEditText(QStringLiteral("zzqqxx"));
        MessageCapture messages;
        // Yes keeps the dialog open and idle, with the keyword still typed and a restore due on
        // close.
        messages.answerNext(MessageAnswer::Yes);
        d.runSearch();
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(
            messages.last().text,
            QStringLiteral(
                "Dokumen yang Anda cari tidak ditemukan.\r\nApakah Anda ingin melanjutkan pencarian ?"));
        EXPECT_EQ(messages.last().title, QStringLiteral("Hasil Pencarian"));
        EXPECT_TRUE(d.restoreOnClose());
        EXPECT_TRUE(d.searchButton()->isEnabled());
        EXPECT_FALSE(d.stopButton()->isEnabled());
        EXPECT_EQ(d.keywordBox()->currentText(), QStringLiteral("zzqqxx"));
        // Overwritten so the check shows that reject puts the whole list back.
        md().recordList = {1};
        d.reject();
        EXPECT_EQ(md().recordList, whole);
        EXPECT_TRUE(d.listChanged());
        EXPECT_FALSE(md().searchResultActive);
    }
    {
        // No: the whole family at once, and the dialog closes.
        SearchDialog d(nullptr, SearchDialog::Mode::Search);
        ASSERT_TRUE(d.load());
        // This time the empty result comes from the number field, not the keyword.
        d.number1()->setText(QStringLiteral("99999"));
        MessageCapture messages;
        messages.answerNext(MessageAnswer::No);
        // No puts the whole list back during runSearch itself, with no reject needed.
        md().recordList = {1};
        d.runSearch();
        EXPECT_EQ(md().recordList, whole);
        EXPECT_TRUE(d.listChanged());
        EXPECT_FALSE(md().searchResultActive);
    }
}

TEST(SearchDialog, StopDuringThePhraseScanPublishesTheHitsSoFar)
{
    OpenFamily open(QStringLiteral("DOKPAJAK"));
    // Without stores the phrase search reads the bodies, reporting each hit through hitsFound
    // while it runs.
    WithoutPhraseStores();
    // An interval of 0 so the zero-delay clicks queued below run during the scan; the old interval
    // is set back afterwards.
    const int oldInterval = common::SetYieldInterval(0);
    SearchDialog d(nullptr, SearchDialog::Mode::Search);
    ASSERT_TRUE(d.load());
    d.keywordBox()->setEditText(QStringLiteral("pajak penghasilan"));
    MessageCapture messages;
    messages.answerNext(MessageAnswer::No); // the first Stop is taken back
    messages.answerNext(MessageAnswer::Yes);
    int clicks = 0;
    bool closeRefused = false;
    QObject::connect(&d, &SearchDialog::hitsFound, &d, [&](int n) {
        // A close tried at the first hit is refused; closeRefused records that the scan was still
        // running after it.
        if (n == 1) {
            d.reject(); // the close box while the scan runs
            closeRefused = d.searching();
        }
        // A Stop click is queued at hits 2 and 3, at most twice: the first is answered No and the
        // scan goes on, the second Yes and it stops.
        if ((n == 2 || n == 3) && clicks < 2) {
            ++clicks;
            // Clicked while the scan gives the event loop its turn.
            QTimer::singleShot(0, d.stopButton(), &QPushButton::click);
        }
    });
    d.runSearch();
    common::SetYieldInterval(oldInterval);
    EXPECT_TRUE(closeRefused);
    ASSERT_EQ(messages.count(), 2);
    // The first confirmation reports the 2 hits found when its click ran.
    EXPECT_EQ(
        messages.messages()[0].text,
        QStringLiteral("Ada 2 dokumen yang ditemukan dalam pencarian ini. \r\nApakah Anda ingin menghentikan "
                       "pencarian ini ?"));
    EXPECT_EQ(messages.messages()[0].title, QStringLiteral("Konfirmasi"));
    // The published list is the first three matching regulations in order, the hits found before
    // the second Stop.
    const auto all = Expected(QStringLiteral("DOKPAJAK"), [](const sampledata::Regulation& r) {
        return BodyText(r).contains(QStringLiteral("pajak penghasilan"), Qt::CaseInsensitive);
    });
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(IdsOfRecords(md().recordList), std::vector<std::int32_t>(all.begin(), all.begin() + 3));
    EXPECT_TRUE(d.listChanged());
    // The phrase method highlights the whole phrase as one entry.
    EXPECT_EQ(md().highlightWords, QStringList{QStringLiteral("pajak penghasilan")});
}

TEST(SearchDialog, FollowUpStartsFromThePreviousCriteria)
{
    OpenFamily open(QStringLiteral("DOKPAJAK"));
    {
        // A first search on PPh and PPN, from 1 March 2000, with the number range 1 to 40.
        SearchDialog d(nullptr, SearchDialog::Mode::Search);
        ASSERT_TRUE(d.load());
        // Unticking rows 0, 3, 4, 5 and 6 leaves PPh and PPN.
        for (int i : {0, 3, 4, 5, 6})
            setTick(d.categoryList(), i, false);
        d.dateFrom()->setText(QStringLiteral("01/03/2000"));
        d.rangeBox()->click();
        d.number1()->setText(QStringLiteral("1"));
        d.number2()->setText(QStringLiteral("40"));
        MessageCapture messages;
        d.runSearch();
        // On failure the last message is printed to show why no result came.
        ASSERT_TRUE(md().searchResultActive) << (messages.count() ? qPrintable(messages.last().text) : "");
    }
    // The first search's list, which every follow-up result must come from.
    const auto previous = md().recordList;
    SearchDialog f(nullptr, SearchDialog::Mode::FollowUp);
    ASSERT_TRUE(f.load());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Pencarian Berikutnya"));
    EXPECT_TRUE(f.hintPanel()->pages().at(0).contains(QStringLiteral("pencarian tahap berikutnya")));
    // The follow-up keeps the previous categories ticked but locked, disables the year option,
    // keeps the range, and bounds the first up-down to the previous 1 to 40.
    EXPECT_FALSE(f.categoryList()->isEnabled());
    EXPECT_FALSE(f.allCategories()->isEnabled());
    EXPECT_EQ(ticked(f.categoryList()), 2);
    EXPECT_EQ(f.categoryFilter(), QStringLiteral("PPh =1 .OR. PPN =1"));
    EXPECT_TRUE(f.typeList()->isEnabled());
    EXPECT_EQ(f.dateFrom()->text(), QStringLiteral("01/03/2000"));
    EXPECT_FALSE(f.yearOption()->isEnabled());
    EXPECT_TRUE(f.rangeBox()->isChecked());
    EXPECT_EQ(f.upDown1()->minimum(), 1);
    EXPECT_EQ(f.upDown1()->maximum(), 40);

    MessageCapture messages;
    // Dates before the previous range are refused and the limit comes back.
    f.dateFrom()->setText(QStringLiteral("15/06/1999"));
    EXPECT_FALSE(f.leaveField(f.dateFrom()));
    EXPECT_EQ(
        messages.last().text,
        QStringLiteral("Tanggal Paling Awal yang tersedia dalam pencarian ini adalah tanggal 01/03/2000"));
    EXPECT_EQ(f.dateFrom()->text(), QStringLiteral("01/03/2000"));
    // Above the previous top of 40 the number is set to 40 without a refusal.
    f.number2()->setText(QStringLiteral("90"));
    EXPECT_TRUE(f.leaveField(f.number2()));
    EXPECT_EQ(f.number2()->text(), QStringLiteral("40"));

    // A keyword within the previous result.
    f.keywordBox()->setEditText(QStringLiteral("penghasilan"));
    f.anyWordOption()->click();
    messages.clear();
    f.runSearch();
    ASSERT_TRUE(f.listChanged());
    // Every record found must be in the previous result, and at least one must be found.
    const std::set<std::int32_t> before(previous.begin(), previous.end());
    for (std::int32_t r : md().recordList)
        EXPECT_TRUE(before.count(r));
    EXPECT_FALSE(md().recordList.empty());
    // The next follow-up keeps the categories locked.
    EXPECT_EQ(md().lastSearchCriteria.front()->categoryFilter, QStringLiteral("PPh =1 .OR. PPN =1"));
}

TEST(SearchDialog, HintPanelHidesAndShows)
{
    testsupport::StandInHost host;
    OpenFamily open(QStringLiteral("DOKPAJAK"));
    md().keywordHistory.add(QStringLiteral("pajak penghasilan"));
    SearchDialog d(nullptr, SearchDialog::Mode::Search);
    ASSERT_TRUE(d.load());
    d.show();
    // The width with hints shown; hiding them must shrink the dialog by more than 150 pixels, and
    // showing them again restores that width exactly, back on page 0.
    const int wide = d.width();
    testsupport::screenshot(&d, QStringLiteral("search-dialog"));
    d.hintToggle()->click();
    EXPECT_FALSE(d.hintPanel()->isVisible());
    EXPECT_LT(d.width(), wide - 150);
    EXPECT_EQ(d.hintToggle()->state(), QStringLiteral("Hide"));
    testsupport::screenshot(&d, QStringLiteral("search-dialog-hints-hidden"));
    d.hintToggle()->click();
    EXPECT_TRUE(d.hintPanel()->isVisible());
    EXPECT_EQ(d.width(), wide);
    EXPECT_EQ(d.hintPanel()->pageIndex(), 0);
    d.close();
}
