// The search dialogs through their widgets: the date boxes' checks when the focus leaves them,
// the calendar, "Cari" with its messages and results, and "Tutup".
#include "common/messages.h"
#include "rates/frmsearchbi.h"
#include "rates/frmsearchbimatauang.h"
#include "rates/frmsearchkurskmk.h"
#include "rates/ratedates.h"
#include "ratesfixture.h"
#include "shell/choices.h"
#include "testsupport.h"
#include "xbase/relation.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace rates;
using namespace ratestest;
using common::MessageCapture;

namespace {

// Each test gets a fresh fixture: SetUp writes the rules, decrees, currency codes and daily rates,
// and the dialogs take `owner` as their parent.
class SearchDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Decree 10 runs from 1 to 7 January 2015 and decree 11 from 8 to 14 January. So
        // 15/01/2015 falls in no decree, and 08/01/2015 falls in decree 11.
        fx.writeRules({{1, QStringLiteral("1/KM.10/2015"), "{\\rtf1 a}"},
                       {2, QStringLiteral("2/KM.10/2015"), "{\\rtf1 b}"}});
        fx.writeDecrees({{10, "20150101", "20150107", 1, "USD;1;9.500,00"},
                         {11, "20150108", "20150114", 2, "USD;1;9.600,00"}});
        // USD is written before JPY, yet the currency list shows JPY first. JPY's unit of 100 is
        // what appears as "/ 100,-" in the currency label.
        fx.writeCodes({{"USD", "Dolar Amerika Serikat", 1}, {"JPY", "Yen Jepang", 100}});
        // USD has rates on 4 January 2010 and 3 January 2011, and JPY banknote rates on 5 January
        // 2010 and 3 January 2011; the zeros mark days without them. No JPY transaction columns
        // exist, only the JPY_K_ ones.
        fx.writeRateDays({"USD_JUAL", "USD_BELI", "USD_TNGH", "JPY_K_JUAL", "JPY_K_BELI", "JPY_K_TNGH"},
                         {{"20100104", {9000, 8900, 8950, 0, 0, 0}},
                          {"20100105", {0, 0, 0, 9800, 9700, 9750}},
                          {"20110103", {9200, 9100, 9150, 9900, 9800, 9850}}});
    }

    // Types into a box and moves the focus on, as a person leaving it does.
    static void typeAndLeave(QLineEdit* box, const QString& text, QWidget* next)
    {
        // The box takes the focus first, so moving it away below sends the box a focus-out and
        // runs its date check.
        box->setFocus();
        box->setText(text);
        next->setFocus(Qt::TabFocusReason);
        // Lets the focus change and the check's handler run before the caller asserts on messages
        // or text.
        QApplication::processEvents();
    }

    RatesFixture fx;
    QWidget owner;
};

} // namespace

TEST_F(SearchDialogsTest, KmkSearchFindsTheDecreeOrSaysWhyNot)
{
    KmkData data(fx.state());
    ASSERT_TRUE(data.open());
    KmkDecreeRows decrees(KmkColumns({}), docview::EqualRows::ShownOrder);
    ASSERT_TRUE(data.fillDecrees(decrees));
    const std::vector<KmkDecreeRow>& rows = decrees.rows();
    FrmSearchKursKMK dialog(&owner, data, rows);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, testsupport::kEventWaitMs));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Pencarian Kurs KMK"));
    QLineEdit* box = dialog.dateBox(0);
    EXPECT_EQ(box->text(), TypedDateText(QDate::currentDate()));
    testsupport::screenshot(&dialog, QStringLiteral("rates-search-kmk"));

    // Captures every message shown from here on, so the counts below start at zero.
    MessageCapture messages;
    // A word: the message, the earliest date back, the focus stays.
    typeAndLeave(box, QStringLiteral("abc"), dialog.searchButton());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Tanggal tidak valid"));
    // An unreadable entry is replaced by 01/01/1983, the same earliest date the next message
    // names.
    EXPECT_EQ(box->text(), QStringLiteral("01/01/1983"));
    EXPECT_TRUE(box->hasFocus());
    // Too early: its message, the text stays.
    typeAndLeave(box, QStringLiteral("31/12/1982"), dialog.searchButton());
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(
        messages.last().text,
        QStringLiteral("Tanggal Paling Awal yang tersedia dalam pencarian ini adalah tanggal 01/01/1983"));
    EXPECT_EQ(box->text(), QStringLiteral("31/12/1982"));
    // Enter in the box with that date: the check runs, nothing is searched.
    box->setFocus();
    // Enter reruns the same check, making a third message. The dialog stays open, so no search was
    // made with the bad date.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(messages.count(), 3);
    EXPECT_TRUE(dialog.isVisible());

    // A gap: not found, the dialog stays.
    messages.clear();
    // A valid date gives no message on leaving. Its day falls after decree 11's end on the 14th,
    // so "Cari" finds nothing.
    typeAndLeave(box, QStringLiteral("15/01/2015"), dialog.searchButton());
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(box->text(), QStringLiteral("15/01/2015"));
    dialog.searchButton()->click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Kurs KMK tidak ditemukan"));
    EXPECT_EQ(messages.last().icon, common::MessageIcon::Information);
    EXPECT_TRUE(dialog.isVisible());

    // The calendar opens on the typed date; a chosen day goes into the box.
    shell::ChoiceCapture choices;
    choices.answerDate(QDate(2015, 1, 8));
    dialog.pickerButton(0)->click();
    ASSERT_EQ(choices.dates().size(), 1u);
    // The calendar opens on the typed 15/01/2015, and it cannot go earlier than the same
    // 01/01/1983 the box enforces.
    EXPECT_EQ(choices.dates().front().current, QDate(2015, 1, 15));
    EXPECT_EQ(choices.dates().front().first, QDate(1983, 1, 1));
    EXPECT_EQ(box->text(), QStringLiteral("08/01/2015"));
    // 08/01/2015 lies inside decree 11 (8–14 January), so the search accepts and hides the dialog.
    // foundRow indexes the same rows vector handed to the dialog.
    dialog.searchButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_GE(dialog.foundRow(), 0);
    EXPECT_EQ(rows[std::size_t(dialog.foundRow())].id, 11);
}

TEST_F(SearchDialogsTest, BiDateSearchNarrowsTheCatalogue)
{
    common::ModDefinition& s = fx.state();
    BiData data(s);
    ASSERT_TRUE(data.open());
    BiDateRows dates(BiDateColumns(), docview::EqualRows::ShownOrder);
    ASSERT_TRUE(data.fillDates(dates));
    FrmSearchBI dialog(&owner, data);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, testsupport::kEventWaitMs));
    // The start box defaults to 01/01/2001 and the end box to today.
    EXPECT_EQ(dialog.dateBox(0)->text(), QStringLiteral("01/01/2001"));
    EXPECT_EQ(dialog.dateBox(1)->text(), TypedDateText(QDate::currentDate()));
    testsupport::screenshot(&dialog, QStringLiteral("rates-search-bi-date"));

    MessageCapture messages;
    // A start after the end: not found, no filter, the dialog stays.
    typeAndLeave(dialog.dateBox(0), QStringLiteral("01/02/2011"), dialog.dateBox(1));
    typeAndLeave(dialog.dateBox(1), QStringLiteral("01/01/2011"), dialog.searchButton());
    dialog.searchButton()->click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text,
              QStringLiteral("Tanggal tidak ditemukan, silahkan tentukan tanggal yg lain"));
    // An empty query on the main relation shows that the failed search set no filter.
    EXPECT_EQ(s.mainRelation->query(), QByteArray());
    EXPECT_TRUE(dialog.isVisible());

    // "1/1/2010" is padded to "01/01/2010" when the box is left, as checked two lines below.
    typeAndLeave(dialog.dateBox(0), QStringLiteral("1/1/2010"), dialog.dateBox(1));
    typeAndLeave(dialog.dateBox(1), QStringLiteral("31/12/2010"), dialog.searchButton());
    EXPECT_EQ(dialog.dateBox(0)->text(), QStringLiteral("01/01/2010"));
    dialog.searchButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // In 2010 the fixture has rate days on the 4th and the 5th of January, giving 2 records. The
    // filter compares DTOS(Showtgl) as yyyymmdd text against both bounds, inclusive.
    EXPECT_EQ(s.recordCount, 2);
    EXPECT_EQ(s.mainRelation->query(),
              QByteArray("DTOS(Showtgl)>='20100101' .AND. DTOS(Showtgl)<='20101231'"));
}

TEST_F(SearchDialogsTest, BiCurrencySearchListsCurrenciesAndGivesItsLabels)
{
    common::ModDefinition& s = fx.state();
    BiData data(s);
    ASSERT_TRUE(data.open());
    FrmSearchBIMataUang dialog(&owner, data);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, testsupport::kEventWaitMs));
    // Only the two codes from SetUp are listed, and JPY comes first and is selected.
    ASSERT_EQ(dialog.currencyList()->count(), 2);
    EXPECT_EQ(dialog.currencyList()->itemText(0), QStringLiteral("Yen Jepang [JPY]"));
    EXPECT_EQ(dialog.currencyList()->currentIndex(), 0);
    EXPECT_EQ(dialog.kindList()->currentText(), QStringLiteral("Kurs Transaksi"));
    testsupport::screenshot(&dialog, QStringLiteral("rates-search-bi-currency"));

    MessageCapture messages;
    // JPY has no transaction fields: nothing found.
    dialog.searchButton()->click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text,
              QStringLiteral("Nilai Kurs tidak ditemukan, silahkan tentukan Nilai yg lain"));
    EXPECT_TRUE(dialog.isVisible());

    // Index 1 is the banknote kind, labelled "Kurs Uang Kertas Asing" below, whose JPY_K_ columns
    // exist.
    dialog.kindList()->setCurrentIndex(1);
    dialog.searchButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(s.recordCount, 2); // the 4th of January has no banknote rate
    EXPECT_EQ(dialog.outcome().kursLabel, QStringLiteral("Kurs Uang Kertas Asing"));
    // The label is built from the name, the code in brackets and the unit 100 from SetUp.
    EXPECT_EQ(dialog.outcome().mataUangLabel, QStringLiteral("Mata Uang : Yen Jepang [JPY] / 100,-"));
    EXPECT_EQ(dialog.outcome().fields.selling, QStringLiteral("JPY_k_jual"));
}

TEST_F(SearchDialogsTest, AnEmptyCurrencyListIsSaidAndNothingRuns)
{
    // Runs before state() is taken, replacing SetUp's codes, so the dialog finds no currency at
    // all.
    fx.writeCodes({});
    common::ModDefinition& s = fx.state();
    BiData data(s);
    ASSERT_TRUE(data.open());
    FrmSearchBIMataUang dialog(&owner, data);
    dialog.show();
    EXPECT_EQ(dialog.currencyList()->count(), 0);
    MessageCapture messages;
    dialog.searchButton()->click();
    ASSERT_EQ(messages.count(), 1);
    // "Cari" with an empty list shows the same text as NoCurrenciesNotice and searches nothing.
    EXPECT_EQ(messages.last().text, NoCurrenciesNotice().text);
    EXPECT_TRUE(dialog.isVisible());
    // "Tutup" rejects the dialog. The empty query shows that no filter was left on the relation.
    dialog.closeButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(s.mainRelation->query(), QByteArray());
}

TEST_F(SearchDialogsTest, EachDialogIsWideEnoughForItsWholeTitle)
{
    KmkData kmk(fx.state());
    ASSERT_TRUE(kmk.open());
    KmkDecreeRows decrees(KmkColumns({}), docview::EqualRows::ShownOrder);
    ASSERT_TRUE(kmk.fillDecrees(decrees));
    const std::vector<KmkDecreeRow>& rows = decrees.rows();
    FrmSearchKursKMK kmkDialog(&owner, kmk, rows);
    // The KMK dialog is only shown later in the loop, after its data has been closed here and the
    // BI data opened.
    kmk.close();
    BiData bi(fx.state());
    ASSERT_TRUE(bi.open());
    FrmSearchBI dateDialog(&owner, bi);
    FrmSearchBIMataUang currencyDialog(&owner, bi);
    // Both BI dialogs share one title, and each is checked against its own width.
    const struct
    {
        QDialog* dialog;
        const char* title;
    } cases[] = {{&kmkDialog, "Pencarian Kurs KMK"}, {&dateDialog, "Pencarian Kurs BI"}, {&currencyDialog, "Pencarian Kurs BI"}};
    // A title bar draws its title in a bold face, with its icon and close button beside it.
    QFont titleFont = QApplication::font();
    // The bold application font is the face used to measure each title's width.
    titleFont.setBold(true);
    for (const auto& c : cases) {
        c.dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(c.dialog, testsupport::kEventWaitMs));
        EXPECT_EQ(c.dialog->windowTitle(), QString::fromLatin1(c.title));
        // The dialog must be at least the bold title's advance plus 96 pixels. For example, a
        // title 150 px wide needs a dialog at least 246 px wide.
        EXPECT_GE(c.dialog->width(), QFontMetrics(titleFont).horizontalAdvance(QString::fromLatin1(c.title)) + 96)
            << c.title;
        // Each dialog is closed before the next case shows its own.
        c.dialog->close();
    }
}
