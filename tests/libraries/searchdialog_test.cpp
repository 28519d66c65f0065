// The tax-court search dialog through its widgets: its lists, the number boxes, the outcomes of a
// search and what the court window gets back, and a close refused while a scan runs.
#include "common/messages.h"
#include "common/state.h"
#include "libraries/courtcatalogue.h"
#include "libraries/frmsearchpengadilan.h"
#include "libtestenv.h"
#include "testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace libraries;
using namespace common;

namespace {

// The court window as the dialog sees it.
class Owner : public CourtSearchOwner
{
public:
    // Hands the dialog the test's own catalogue, so the counts read after a search show what the
    // dialog left there.
    CourtCatalogue& courtCatalogue() override { return catalogue; }
    // Counts reloads and refills the catalogue with every decision, so reloads tells whether a
    // search fell back to the whole list.
    void loadData() override
    {
        ++reloads;
        catalogue.loadAll(md());
    }
    // Counts the times the dialog reports that it changed the catalogue itself, as it does after a
    // search with hits.
    void catalogueChanged() override { ++changes; }

    CourtCatalogue catalogue;
    int reloads = 0;
    int changes = 0;
};

// The third value decides the order in the category box: PPN, with 1, comes right after the
// leading entry even though its id is 2.
std::vector<sampledata::CourtCategory> dialogCategories()
{
    return {{1, QStringLiteral("PPh Badan"), 2}, {2, QStringLiteral("PPN"), 1}};
}

// Two of the four texts contain "pajak" in different cases, which the keyword test relies on. No
// decision is in category 2 in 2005, which the empty-result test relies on.
std::vector<sampledata::CourtDecision> dialogDecisions()
{
    return {Decision(1, 2005, 1, 100, QStringLiteral("Koreksi peredaran usaha")),
            Decision(2, 2010, 2, 205, QStringLiteral("Pajak Masukan dikreditkan")),
            Decision(3, 2008, 1, 150, QStringLiteral("Biaya promosi pajak")),
            Decision(4, 2012, 2, 300, QStringLiteral("Ekspor jasa"))};
}

class CourtSearchDialog : public ::testing::Test
{
protected:
    void SetUp() override { open(); }

    // Writes the court tables, opens them into md() and loads the full catalogue, so every test
    // starts with four records listed.
    void open()
    {
        env.writeCourt(dialogCategories(), dialogDecisions());
        ASSERT_TRUE(tables.open(md()));
        owner.catalogue.loadAll(md());
    }

    // load() must succeed before show(). The dialog has no parent and is owned by the returned
    // pointer, so it is destroyed at the end of each test or block.
    std::unique_ptr<FrmSearchPengadilan> dialog()
    {
        auto d = std::make_unique<FrmSearchPengadilan>(nullptr, owner);
        EXPECT_TRUE(d->load());
        d->show();
        return d;
    }

    LibTestEnv env;
    docview::TableSession tables{CourtTablesSpec()};
    Owner owner;
};

} // namespace

TEST_F(CourtSearchDialog, OpensWithItsListsAndTheKeywordsTypedBefore)
{
    md().keywordHistory.add(QStringLiteral("royalti"));
    md().keywordHistory.add(QStringLiteral("Royalti"));
    auto d = dialog();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Pencarian Putusan Pengadilan Pajak"));
    EXPECT_EQ(d->categoryBox()->count(), 3);
    EXPECT_EQ(d->categoryBox()->itemText(1), QStringLiteral("PPN")) << "in NOMORURUT order";
    EXPECT_EQ(d->yearBox()->itemText(0), QStringLiteral("-"));
    EXPECT_EQ(d->yearBox()->count(), 1 + 8);
    EXPECT_EQ(d->keywordBox()->count(), 2);
    EXPECT_TRUE(d->keywordBox()->currentText().isEmpty());
    EXPECT_FALSE(d->secondNumber()->isEnabled());
    EXPECT_EQ(d->firstNumber()->text(), QStringLiteral("0"));
    EXPECT_FALSE(d->rangeBox()->isChecked());
    testsupport::screenshot(d.get(), QStringLiteral("court-search-dialog"));
}

TEST_F(CourtSearchDialog, NumberBoxesTakeDigitsAndAreCheckedWhenLeft)
{
    auto d = dialog();
    QLineEdit* first = d->firstNumber();
    first->setFocus();
    first->selectAll();
    // Typed keys pass through the box's key filter, so the letter in 1a2 is dropped. The setText
    // calls below place text directly, which is how text such as "1 2" reaches leaveNumber.
    QTest::keyClicks(first, QStringLiteral("1a2"));
    EXPECT_EQ(first->text(), QStringLiteral("12")) << "other keys are refused";

    MessageCapture messages;
    first->setText(QStringLiteral("1 2"));
    EXPECT_FALSE(d->leaveNumber(first));
    EXPECT_EQ(messages.last().text, QStringLiteral("Nomor tidak valid"));
    EXPECT_EQ(messages.last().title, QStringLiteral("Info"));
    EXPECT_EQ(first->text(), QStringLiteral("0"));

    // Values over the limit are cut silently. For example, 250000 becomes 100000 in the first box
    // and 2000000 becomes 1000000 in the second, and the message count stays at 1.
    first->setText(QStringLiteral("250000"));
    EXPECT_TRUE(d->leaveNumber(first));
    EXPECT_EQ(first->text(), QStringLiteral("100000")) << "clamped without a message";
    EXPECT_EQ(messages.count(), 1);

    QTest::mouseClick(d->rangeBox(), Qt::LeftButton);
    EXPECT_TRUE(d->secondNumber()->isEnabled());
    d->secondNumber()->setText(QStringLiteral("2000000"));
    EXPECT_TRUE(d->leaveNumber(d->secondNumber()));
    EXPECT_EQ(d->secondNumber()->text(), QStringLiteral("1000000"));
    QTest::mouseClick(d->rangeBox(), Qt::LeftButton);
    EXPECT_FALSE(d->secondNumber()->isEnabled());
    EXPECT_EQ(d->secondNumber()->text(), QStringLiteral("0")) << "unticking empties the second box";

    // A second value while the first box holds 0 is refused. The message is shown and the range
    // tick is taken back, which disables the second box again.
    first->setText(QStringLiteral("0"));
    QTest::mouseClick(d->rangeBox(), Qt::LeftButton);
    d->secondNumber()->setText(QStringLiteral("7"));
    EXPECT_FALSE(d->leaveNumber(d->secondNumber()));
    EXPECT_EQ(messages.last().text, QStringLiteral("Tentukan Nilai pada Kolom Pertama"));
    EXPECT_FALSE(d->rangeBox()->isChecked());
    EXPECT_FALSE(d->secondNumber()->isEnabled());
}

// The keyword matches two of the four texts regardless of case. The dialog hands this result to
// the owner through catalogueChanged rather than loadData. It also records the keyword for
// highlighting and for the history.
TEST_F(CourtSearchDialog, HitsGoToTheCourtWindowAndTheDialogCloses)
{
    auto d = dialog();
    d->keywordBox()->setEditText(QStringLiteral("PAJAK"));
    QTest::mouseClick(d->searchButton(), Qt::LeftButton);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(owner.changes, 1);
    EXPECT_EQ(owner.reloads, 0);
    EXPECT_EQ(owner.catalogue.count(), 2);
    EXPECT_EQ(md().recordCount, 2);
    EXPECT_EQ(md().highlightWords, QStringList{QStringLiteral("PAJAK")});
    EXPECT_EQ(md().keywordHistory.keys(), QStringList{QStringLiteral("PAJAK")});
}

TEST_F(CourtSearchDialog, NothingSelectedAsksWhetherToGoOn)
{
    {
        // Yes: the dialog stays with the criteria; closing it brings the whole catalogue back.
        auto d = dialog();
        d->yearBox()->setCurrentIndex(1);     // 2005
        d->categoryBox()->setCurrentIndex(1); // PPN
        MessageCapture messages;
        messages.answerNext(MessageAnswer::Yes);
        QTest::mouseClick(d->searchButton(), Qt::LeftButton);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().title, QStringLiteral("Hasil Pencarian"));
        EXPECT_EQ(
            messages.last().text,
            QStringLiteral(
                "Dokumen yang Anda cari tidak ditemukan.\r\nApakah Anda ingin melanjutkan pencarian ?"));
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(d->searchButton()->isEnabled());
        EXPECT_EQ(owner.reloads, 0);
        QTest::mouseClick(d->closeButton(), Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(owner.reloads, 1);
        EXPECT_EQ(md().recordCount, 4);
    }
    {
        // No: the whole catalogue comes back at once and the dialog closes.
        auto d = dialog();
        d->firstNumber()->setText(QStringLiteral("10"));
        // With 10 in the first box and 5 in the second, the search finds nothing. Answering No
        // makes the owner reload the full list.
        QTest::mouseClick(d->rangeBox(), Qt::LeftButton);
        d->secondNumber()->setText(QStringLiteral("5"));
        MessageCapture messages;
        messages.answerNext(MessageAnswer::No);
        QTest::mouseClick(d->searchButton(), Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
        // The count is cumulative across both blocks because the fixture's owner outlives each
        // dialog. One reload comes from closing the first dialog, and one from the No.
        EXPECT_EQ(owner.reloads, 2);
    }
}

// A keyword that matches nothing brings a plain information message instead of the yes/no
// question. The dialog then reloads the whole list and closes, leaving a single empty string as
// the highlight list.
TEST_F(CourtSearchDialog, AKeywordFoundNowhereSaysSoAndListsEverything)
{
    auto d = dialog();
    d->keywordBox()->setEditText(QStringLiteral("bea meterai"));
    MessageCapture messages;
    QTest::mouseClick(d->searchButton(), Qt::LeftButton);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Data tidak ditemukan"));
    EXPECT_EQ(messages.last().icon, MessageIcon::Information);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(owner.reloads, 1);
    EXPECT_EQ(md().recordCount, 4);
    EXPECT_EQ(md().highlightWords, QStringList{QString()});
}

TEST_F(CourtSearchDialog, ClosingIsRefusedWhileTheScanRunsAndAFailureListsEverything)
{
    // The last body is cut short, so the scan ends in an error after three of four decisions.
    tables.close();
    // Cutting 40 bytes from the end of the memo file shortens the last stored body. The tables are
    // closed first, then reopened and the catalogue reloaded, so the dialog starts from the
    // altered files.
    QFile fpt(env.file(QStringLiteral("DFDATACOURT.fpt")));
    ASSERT_TRUE(fpt.open(QIODevice::ReadWrite));
    ASSERT_TRUE(fpt.resize(fpt.size() - 40));
    fpt.close();
    ASSERT_TRUE(tables.open(md()));
    owner.catalogue.loadAll(md());

    auto d = dialog();
    int refusedCloses = 0;
    // Each progress step past 0 during the scan tries both close() and reject(). If the dialog is
    // still visible afterwards, that counts as a refusal. The checks after mouseClick rely on the
    // scan running within the click.
    QObject::connect(d->percentBar(), &QProgressBar::valueChanged, d.get(), [&](int percent) {
        if (percent == 0 || !d->searching())
            return;
        d->close();
        d->reject();
        if (d->isVisible())
            ++refusedCloses;
    });
    d->keywordBox()->setEditText(QStringLiteral("pajak"));
    MessageCapture messages;
    QTest::mouseClick(d->searchButton(), Qt::LeftButton);
    EXPECT_GT(refusedCloses, 0);
    ASSERT_EQ(messages.count(), 1);
    // The error ends the search with one critical message. The owner reloads once, so all four
    // decisions stay listed rather than a partial result.
    EXPECT_EQ(messages.last().icon, MessageIcon::Critical);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(owner.reloads, 1);
    EXPECT_EQ(owner.catalogue.count(), 4) << "the court window keeps a usable, whole catalogue";
    EXPECT_EQ(md().recordCount, 4);
}
