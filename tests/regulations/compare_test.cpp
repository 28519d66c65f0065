// The side-by-side comparison and its chooser: opened by the regulation window's command 1007, the
// two panes side by side and one above the other, find in each pane, the chooser's five sources,
// its number field and help panel, the split-off into the linked-document window and the ways the
// comparison closes.
#include "commandbars/messagebar.h"
#include "commandbars/toolbar.h"
#include "common/messages.h"
#include "common/state.h"
#include "docview/cataloguegrid.h"
#include "markup/markuplabel.h"
#include "regtestenv.h"
#include "regulations/comparechooser.h"
#include "regulations/documentpane.h"
#include "regulations/frmcompare.h"
#include "regulations/frmdisplaylink.h"
#include "regulations/frmlinks.h"
#include "regulations/frmopensanding.h"
#include "regulations/frmperaturan.h"
#include "regulations/register.h"
#include "regulations/regulationactions.h"
#include "regulations/regulationtables.h"
#include "regulations/regulationtextview.h"
#include "regulations/viewersregister.h"
#include "shell/choices.h"
#include "shell/dispatch.h"
#include "shell/features.h"
#include "shell/focusreturn.h"
#include "shell/hintpanel.h"
#include "testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>

using namespace common;
using namespace regulations;

namespace {

// The tiny library of these tests, in table order. The tax family holds IDs 1-6; ID 7 is customs.
std::vector<TinyRegulation> library()
{
    auto rule = [](int id, const QString& number, QDate date, int nomor, int type, const QString& body) {
        TinyRegulation r{id, number, date, nomor, type};
        r.body = PlainRtf(body);
        return r;
    };
    std::vector<TinyRegulation> rules{
        rule(1, QStringLiteral("7/PMK.03/2010"), QDate(2010, 3, 1), 7, 2,
             QStringLiteral("Pasal 1 tentang tarif pajak penghasilan.")),
        rule(2, QStringLiteral("36 TAHUN 2008"), QDate(2008, 9, 23), 36, 1,
             QStringLiteral("Undang-undang pajak penghasilan, perpajakan umum.")),
        rule(3, QStringLiteral("15/PMK.03/2012"), QDate(2012, 2, 1), 15, 2,
             QStringLiteral("Pajak yang terutang dihitung dengan tarif. Pajak terutang dibayar.")),
        rule(4, QStringLiteral("2/PMK.03/2012"), QDate(2012, 2, 1), 2, 2, QStringLiteral("Peraturan empat.")),
        rule(5, QStringLiteral("SE-01/PJ/2013"), QDate(2013, 5, 5), 1, 3,
             QStringLiteral("Surat edaran lima.")),
        rule(6, QStringLiteral("15/PMK.03/2008"), QDate(2008, 1, 10), 15, 2,
             QStringLiteral("Peraturan enam.")),
        rule(7, QStringLiteral("BC-1/2014"), QDate(2014, 1, 1), 1, 1, QStringLiteral("Bea cukai.")),
    };
    rules[6].pajak = false;
    rules[6].bc = true;
    // The regulation the regulation window shows (ID 3): a history with blanks and empty items,
    // a status list without a status notice, a related list without in-text links.
    rules[2].history = QStringLiteral(" 4, ,1,,6 , 99");
    rules[2].statusList = QStringLiteral("2,4");
    rules[2].linkList = QStringLiteral("4,2,1");
    return rules;
}

// Answers the modal dialogs in the order they come; a dialog nobody expected fails the test.
class DialogScript
{
public:
    DialogScript()
    {
        m_choices.onModal = [this](QDialog& dialog) {
            if (m_steps.empty()) {
                ADD_FAILURE() << "unexpected dialog " << dialog.objectName().toStdString();
                return;
            }
            auto step = std::move(m_steps.front());
            m_steps.pop_front();
            step(dialog);
        };
    }
    void then(std::function<void(QDialog&)> step) { m_steps.push_back(std::move(step)); }
    bool done() const { return m_steps.empty(); }
    shell::ChoiceCapture& choices() { return m_choices; }

private:
    shell::ChoiceCapture m_choices;
    std::deque<std::function<void(QDialog&)>> m_steps;
};

class Comparison : public ::testing::Test
{
protected:
    void SetUp() override
    {
        env.buildTiny(library());
        env.start(QString::fromLatin1(kFamilyTax));
        registerFeatures();
        registerViewers();
        (*shell::FeatureRegistry::instance().opener(QLatin1String(shell::names::OpenRegulations)))(host);
        window = qobject_cast<FrmPeraturan*>(host.shown);
        ASSERT_NE(window, nullptr);
        // The catalogue lists newest first: row 1 is ID 3.
        window->catalogue()->selectRow(1);
        ASSERT_EQ(md().shownRegulationId, 3);
    }
    void TearDown() override
    {
        if (window)
            window->close();
        QApplication::processEvents();
    }
    RegTestEnv env;
    testsupport::StandInHost host;
    QPointer<FrmPeraturan> window;
};

// Opens the chooser from the comparison and picks the row showing regulation `id` of `source`.
void chooseInChooser(DialogScript& script, ChooserSource source, std::int32_t id)
{
    script.then([source, id](QDialog& d) {
        auto* chooser = qobject_cast<FrmOpenSanding*>(&d);
        ASSERT_NE(chooser, nullptr);
        chooser->chooseSource(source);
        const std::vector<std::int32_t>& rows = chooser->rows();
        for (int row = 0; row < int(rows.size()); ++row) {
            chooser->grid()->selectRow(row);
            if (chooser->selectedRegulationId() == id) {
                chooser->openButton()->click();
                return;
            }
        }
        ADD_FAILURE() << "regulation " << id << " is not listed";
    });
}

} // namespace

TEST_F(Comparison, TwoDocumentsSideBySideAndAboveEachOtherWithFindInEachPane)
{
    DialogScript script;
    MessageCapture capture;
    const QString first = window->document()->textView()->plainTextRichEdit();
    script.then([&](QDialog& d) {
        auto* c = qobject_cast<FrmCompare*>(&d);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->windowTitle(), QStringLiteral("Persandingan Dokumen"));
        EXPECT_TRUE(c->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(md().compareBaseTitle, QStringLiteral("Peraturan Menteri Keuangan Nomor 15/PMK.03/2012"));
        EXPECT_EQ(c->paneTitle(FrmCompare::Pane::First),
                  QStringLiteral("Peraturan 1 : Peraturan Menteri Keuangan Nomor 15/PMK.03/2012"));
        EXPECT_EQ(c->paneTitle(FrmCompare::Pane::Second), QStringLiteral("Peraturan 2 : -"));
        EXPECT_EQ(c->textView(FrmCompare::Pane::First)->plainTextRichEdit(), first);
        EXPECT_EQ(c->messageBar()->message(), FrmCompare::MessageBarMarkup());
        EXPECT_TRUE(c->notice()->isVisibleTo(c));
        c->bars().updateStates();
        EXPECT_FALSE(c->bars().findControl(1628)->isEnabled());

        // Find in the first pane: a word at its first character is found by the first search; with
        // both ticks off the search ignores case and finds inside words.
        c->setFindText(FrmCompare::Pane::First, QStringLiteral("Pajak"));
        EXPECT_EQ(c->findNextInPane(FrmCompare::Pane::First), 0);
        EXPECT_EQ(c->findNextInPane(FrmCompare::Pane::First), 43);
        EXPECT_EQ(capture.count(), 0);
        EXPECT_EQ(c->findNextInPane(FrmCompare::Pane::First), -1);
        EXPECT_EQ(capture.last().text, QStringLiteral("Kata yang Anda cari tidak ditemukan."));
        EXPECT_EQ(c->findNextInPane(FrmCompare::Pane::First), 0);
        c->paneBars(FrmCompare::Pane::First).execute(1702);
        c->setFindText(FrmCompare::Pane::First, QStringLiteral("pajak"));
        EXPECT_EQ(c->findPosition(FrmCompare::Pane::First), -1);
        EXPECT_EQ(c->findNextInPane(FrmCompare::Pane::First), 0);
        c->paneBars(FrmCompare::Pane::First).execute(1703);
        EXPECT_EQ(c->findNextInPane(FrmCompare::Pane::First), -1);

        // The empty second pane has nothing to find; its own search starts apart from the first's.
        capture.clear();
        c->setFindText(FrmCompare::Pane::Second, QStringLiteral("pajak"));
        EXPECT_EQ(c->findNextInPane(FrmCompare::Pane::Second), -1);
        EXPECT_EQ(capture.count(), 1);

        // The chooser fills the second pane.
        c->executeCommand(1606);
        EXPECT_EQ(md().linkedRegulationId, 2);
        EXPECT_EQ(c->paneTitle(FrmCompare::Pane::Second),
                  QStringLiteral("Peraturan 2 : Undang-Undang Nomor 36 TAHUN 2008"));
        EXPECT_FALSE(c->notice()->isVisibleTo(c));
        EXPECT_TRUE(c->textView(FrmCompare::Pane::Second)->isVisibleTo(c));
        EXPECT_EQ(c->textView(FrmCompare::Pane::Second)->plainTextRichEdit(),
                  QStringLiteral("Undang-undang pajak penghasilan, perpajakan umum."));
        c->bars().updateStates();
        EXPECT_TRUE(c->bars().findControl(1628)->isEnabled());
        EXPECT_EQ(c->findNextInPane(FrmCompare::Pane::Second), 14); // whole word: not "perpajakan"
        EXPECT_EQ(c->findNextInPane(FrmCompare::Pane::Second), -1);

        // Side by side, then one above the other, then back; the ticks follow.
        EXPECT_TRUE(c->verticalArrangement());
        EXPECT_EQ(c->splitter()->orientation(), Qt::Horizontal);
        c->resize(1400, 860);
        c->show();
        QTest::qWait(50);
        testsupport::screenshot(c, QStringLiteral("compare-side-by-side"));
        c->bars().updateStates();
        for (commandbars::Control* control : c->bars().findControls(1630))
            EXPECT_TRUE(control->isChecked());
        c->executeCommand(1629);
        EXPECT_FALSE(c->verticalArrangement());
        for (commandbars::Control* control : c->bars().findControls(1629))
            EXPECT_TRUE(control->isChecked());
        for (commandbars::Control* control : c->bars().findControls(1630))
            EXPECT_FALSE(control->isChecked());
        EXPECT_EQ(c->splitter()->orientation(), Qt::Vertical);
        EXPECT_LT(c->paneWidget(FrmCompare::Pane::First)->geometry().bottom(),
                  c->paneWidget(FrmCompare::Pane::Second)->geometry().top());
        QTest::qWait(50);
        testsupport::screenshot(c, QStringLiteral("compare-above-each-other"));
        // Back side by side from the pane's right-click menu: the choice runs through the bars.
        script.choices().answerPopup(1630);
        emit c->textView(FrmCompare::Pane::Second)->contextRequested(QPoint(10, 10));
        ASSERT_EQ(script.choices().popups().size(), 1u);
        EXPECT_EQ(script.choices().popups().back().ids(), (QList<int>{1606, 1630, 1629, 1628}));
        EXPECT_TRUE(c->verticalArrangement());
        EXPECT_EQ(c->splitter()->orientation(), Qt::Horizontal);

        // "Tutup": the second document is forgotten.
        c->executeCommand(1602);
    });
    chooseInChooser(script, ChooserSource::Catalogue, 2);
    window->executeCommand(1007);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(md().linkedRegulationId, 0);
    EXPECT_TRUE(md().compareBaseTitle.isEmpty());
    EXPECT_EQ(window->linkedWindow(), nullptr);
}

TEST_F(Comparison, SplitOffShowsTheSecondDocumentInTheLinkedWindow)
{
    DialogScript script;
    MessageCapture capture;
    script.then([&](QDialog& d) {
        auto* c = qobject_cast<FrmCompare*>(&d);
        ASSERT_NE(c, nullptr);
        // The notice's link opens the chooser too; without its tables it fails, says so, and the
        // comparison goes on with the flag cleared.
        const TableHandle rules = md().mainTable;
        md().mainTable = nullptr;
        emit c->notice()->hyperlinkClicked(QStringLiteral("HyperClick"), QStringLiteral("Klik di sini"));
        md().mainTable = rules;
        EXPECT_EQ(capture.count(), 1);
        EXPECT_EQ(capture.last().icon, MessageIcon::Critical);
        EXPECT_FALSE(md().formLoadFailed);
        EXPECT_TRUE(c->notice()->isVisibleTo(c));
        // Then it works, and "Pisahkan Dokumen" ends the comparison.
        emit c->notice()->hyperlinkClicked(QStringLiteral("HyperClick"), QStringLiteral("Klik di sini"));
        EXPECT_EQ(md().linkedRegulationId, 4);
        c->executeCommand(1628);
        EXPECT_EQ(md().linkedRegulationId, 4);
    });
    chooseInChooser(script, ChooserSource::History, 4);
    window->executeCommand(1007);
    EXPECT_TRUE(script.done());
    ASSERT_NE(window->linkedWindow(), nullptr);
    EXPECT_EQ(window->linkedWindow()->regulationId(), 4);
    EXPECT_EQ(window->linkedWindow()->windowTitle(),
              QStringLiteral("Peraturan Menteri Keuangan Nomor 2/PMK.03/2012"));
    EXPECT_EQ(md().linkedRegulationId, 4);
    EXPECT_TRUE(md().secondaryWindowOpen);
    EXPECT_TRUE(md().compareBaseTitle.isEmpty());

    // The close box forgets the second document as "Tutup" does.
    window->linkedWindow()->close();
    QApplication::processEvents();
    script.then([&](QDialog& d) {
        auto* c = qobject_cast<FrmCompare*>(&d);
        ASSERT_NE(c, nullptr);
        c->executeCommand(1606);
        EXPECT_EQ(md().linkedRegulationId, 1);
        c->show();
        c->close();
    });
    chooseInChooser(script, ChooserSource::Catalogue, 1);
    window->executeCommand(1007);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(md().linkedRegulationId, 0);
    EXPECT_EQ(window->linkedWindow(), nullptr);
}

TEST_F(Comparison, TheLinkedWindowThatASplitOffOpensComesToTheFront)
{
    // The comparison closes and the linked-document window opens: that window is in front with
    // the focus, not behind the regulation window the comparison was opened from.
    shell::InstallFocusReturn();
    struct Uninstall
    {
        ~Uninstall() { shell::UninstallFocusReturn(); }
    } uninstall;
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, testsupport::kEventWaitMs));
    DialogScript script;
    script.then([&](QDialog& d) {
        auto* c = qobject_cast<FrmCompare*>(&d);
        ASSERT_NE(c, nullptr);
        emit c->notice()->hyperlinkClicked(QStringLiteral("HyperClick"), QStringLiteral("Klik di sini"));
        // Up and holding the focus, as when the user clicks "Pisahkan Dokumen".
        c->show();
        c->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([c] { return QGuiApplication::focusWindow() == c->windowHandle(); }, testsupport::kEventWaitMs));
        c->executeCommand(1628);
    });
    chooseInChooser(script, ChooserSource::History, 4);
    window->executeCommand(1007);
    EXPECT_TRUE(script.done());
    FrmDisplayLink* linked = window->linkedWindow();
    ASSERT_NE(linked, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == linked; }, testsupport::kEventWaitMs));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), linked) << "nothing takes the focus back";

    // A link followed from the regulation window brings the same window to the front again.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window->windowHandle(); }, testsupport::kEventWaitMs));
    window->openLinked(2);
    EXPECT_EQ(window->linkedWindow(), linked);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == linked; }, testsupport::kEventWaitMs));
    linked->close();
    QApplication::processEvents();
}

TEST(CompareChooser, FiveSourcesCountersAndTheSearch)
{
    RegTestEnv env;
    env.buildTiny(library());
    env.start(QString::fromLatin1(kFamilyTax));
    testsupport::StandInHost host;
    ASSERT_TRUE(OpenRegulationTables(md()));
    md().shownRegulationId = 3;
    md().compareBaseTitle = QStringLiteral("Peraturan Menteri Keuangan Nomor 15/PMK.03/2012");
    ChooserRowReader reader(md());
    auto ids = [&](const std::vector<std::int32_t>& records) {
        QStringList out;
        for (std::int32_t r : records)
            out << QString::number(reader.idOf(r));
        return out.join(',');
    };

    // The sources, widget-free: the catalogue in table order (the family only), the history newest
    // first (equal dates by number; blanks, empty items and unknown IDs skipped), no status list
    // without a status notice, the related list oldest first.
    EXPECT_EQ(ids(ListCatalogue(md()).records), QStringLiteral("1,2,3,4,5,6"));
    EXPECT_EQ(ids(ListLinked(md(), ChooserSource::History, 3).records), QStringLiteral("4,1,6"));
    EXPECT_EQ(ids(ListLinked(md(), ChooserSource::Status, 3).records), QString());
    EXPECT_EQ(ids(ListLinked(md(), ChooserSource::Related, 3).records), QStringLiteral("2,1,4"));
    EXPECT_EQ(ChooserSearchCondition(QStringLiteral("DOKPAJAK"), {5, 2008, 15}),
              QStringLiteral("DOKPAJAK = 1  .AND. IDJENIS=5 .AND. TAHUN=2008 .AND. NOMOR=15"));
    EXPECT_EQ(ChooserSearchCondition(QString(), {0, 2008, 0}), QStringLiteral("TAHUN=2008"));
    EXPECT_EQ(ChooserSearchCondition(QStringLiteral("DOKPAJAK"), {}), QStringLiteral("DOKPAJAK = 1 "));
    EXPECT_EQ(ChooserSearchCondition(QStringLiteral("DOKPAJAK=0 .OR. .T."), {0, 2008, 0}),
              QStringLiteral("TAHUN=2008"));
    EXPECT_EQ(ids(ListSearch(md(), {2, 2012, 0}).records), QStringLiteral("3,4"));
    EXPECT_EQ(ids(ListSearch(md(), {0, 0, 15}).records), QStringLiteral("3,6"));
    EXPECT_EQ(ids(ListSearch(md(), {}).records), QStringLiteral("1,2,3,4,5,6"));

    // The dialog.
    FrmOpenSanding chooser(nullptr);
    ASSERT_TRUE(chooser.load());
    chooser.show();
    QApplication::processEvents();
    EXPECT_EQ(chooser.titleLabel()->text(), md().compareBaseTitle);
    EXPECT_TRUE(chooser.option(ChooserSource::Catalogue)->isChecked());
    EXPECT_FALSE(chooser.criteriaBox()->isEnabled());
    EXPECT_EQ(chooser.grid()->counter(), QStringLiteral("1 dari 6"));
    EXPECT_EQ(chooser.selectedRegulationId(), 1);
    EXPECT_TRUE(chooser.openButton()->isEnabled());
    EXPECT_EQ(chooser.grid()->model()->data(chooser.grid()->model()->index(0, 1), Qt::DisplayRole).toString(),
              QStringLiteral("01/03/2010"));
    chooser.grid()->navigate(1024);
    EXPECT_EQ(chooser.grid()->counter(), QStringLiteral("6 dari 6"));

    chooser.option(ChooserSource::Status)->click();
    EXPECT_EQ(chooser.grid()->counter(), QStringLiteral("0 dari 0"));
    EXPECT_FALSE(chooser.openButton()->isEnabled());
    chooser.openChosenDocument(); // nothing is selected: nothing opens
    EXPECT_EQ(chooser.result(), 0);
    chooser.option(ChooserSource::History)->click();
    EXPECT_EQ(ids(chooser.rows()), QStringLiteral("4,1,6"));
    EXPECT_EQ(chooser.grid()->counter(), QStringLiteral("1 dari 3"));

    // The search: an empty grid until "Cari", the combos filled once.
    chooser.option(ChooserSource::Search)->click();
    EXPECT_TRUE(chooser.criteriaBox()->isEnabled());
    EXPECT_EQ(chooser.grid()->counter(), QStringLiteral("0 dari 0"));
    EXPECT_FALSE(chooser.openButton()->isEnabled());
    ASSERT_EQ(chooser.typeCombo()->count(), 4);
    EXPECT_EQ(chooser.typeCombo()->itemText(0), QStringLiteral("Semua Jenis"));
    EXPECT_EQ(chooser.typeCombo()->itemText(2), QStringLiteral("Peraturan Menteri Keuangan"));
    EXPECT_EQ(chooser.yearCombo()->itemText(0), QStringLiteral("-"));
    EXPECT_EQ(chooser.yearCombo()->itemText(1), QStringLiteral("1983"));
    EXPECT_EQ(chooser.yearCombo()->itemText(chooser.yearCombo()->count() - 1), QStringLiteral("2013"));
    chooser.typeCombo()->setCurrentIndex(2);
    chooser.yearCombo()->setCurrentText(QStringLiteral("2012"));
    chooser.searchButton()->click();
    EXPECT_EQ(ids(chooser.rows()), QStringLiteral("3,4"));
    EXPECT_EQ(chooser.grid()->counter(), QStringLiteral("1 dari 2"));
    chooser.typeCombo()->setCurrentIndex(3);
    chooser.searchButton()->click();
    EXPECT_EQ(chooser.grid()->counter(), QStringLiteral("0 dari 0"));
    EXPECT_FALSE(chooser.openButton()->isEnabled());
    chooser.option(ChooserSource::Catalogue)->click();
    chooser.option(ChooserSource::Search)->click();
    EXPECT_EQ(chooser.typeCombo()->currentIndex(), 0);
    EXPECT_EQ(chooser.yearCombo()->currentIndex(), 0);
    EXPECT_EQ(chooser.numberField()->text(), QStringLiteral("0"));
    EXPECT_EQ(chooser.typeCombo()->count(), 4);

    // The number field: digits only; a blank or unreadable number says so and becomes 0; numbers
    // beyond the arrows' range are brought into it.
    MessageCapture capture;
    QLineEdit* number = chooser.numberField();
    number->setText(QStringLiteral("12"));
    QTest::keyClick(number, Qt::Key_End);
    QTest::keyClick(number, Qt::Key_A);
    EXPECT_EQ(number->text(), QStringLiteral("12"));
    QTest::keyClick(number, Qt::Key_5);
    EXPECT_EQ(number->text(), QStringLiteral("125"));
    const auto leave = [number] {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(number, &out);
    };
    number->clear();
    leave();
    ASSERT_EQ(capture.count(), 1);
    EXPECT_EQ(capture.last().text, QStringLiteral("Nomor tidak valid"));
    EXPECT_EQ(capture.last().title, QStringLiteral("Info"));
    EXPECT_EQ(capture.last().icon, MessageIcon::Warning);
    EXPECT_EQ(number->text(), QStringLiteral("0"));
    number->setText(QStringLiteral("250000"));
    leave();
    EXPECT_EQ(number->text(), QStringLiteral("100000"));
    number->setText(QStringLiteral("15"));
    chooser.searchButton()->click();
    EXPECT_EQ(ids(chooser.rows()), QStringLiteral("3,6"));
    EXPECT_EQ(capture.count(), 1);

    // The help panel hides and shows again, the tab page moving with it.
    const int wide = chooser.width();
    const int tabLeft = chooser.tabPage()->x();
    chooser.hintButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(chooser.hintButton()->state(), QStringLiteral("Hide"));
    EXPECT_TRUE(chooser.hintPanel()->isHidden());
    EXPECT_LT(chooser.width(), wide - 150);
    EXPECT_LT(chooser.tabPage()->x(), tabLeft - 150);
    chooser.hintButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(chooser.width(), wide);
    EXPECT_EQ(chooser.tabPage()->x(), tabLeft);
    chooser.option(ChooserSource::Catalogue)->click();
    QApplication::processEvents();
    testsupport::screenshot(&chooser, QStringLiteral("compare-chooser"));

    // "Buka Dokumen" (here a double click) hands the regulation over and closes.
    ChosenDocument opened;
    QObject::connect(&chooser, &FrmOpenSanding::documentOpened, [&](const ChosenDocument& d) { opened = d; });
    chooser.grid()->selectRow(4);
    emit chooser.grid()->rowActivated(4);
    EXPECT_TRUE(opened.found);
    EXPECT_EQ(opened.id, 5);
    EXPECT_EQ(opened.title, QStringLiteral("Peraturan 2 : Surat Edaran Nomor SE-01/PJ/2013"));
    EXPECT_EQ(md().linkedRegulationId, 5);
    EXPECT_EQ(chooser.result(), int(QDialog::Accepted));
    CloseRegulationTables(md());
}

TEST(CompareChooser, AnEmptyCatalogueOpensNothing)
{
    RegTestEnv env;
    env.buildTiny(library());
    env.start(QString::fromLatin1(kFamilyOther));
    ASSERT_TRUE(OpenRegulationTables(md()));
    FrmOpenSanding chooser(nullptr);
    ASSERT_TRUE(chooser.load());
    EXPECT_TRUE(chooser.rows().empty());
    EXPECT_EQ(chooser.grid()->counter(), QStringLiteral("0 dari 0"));
    EXPECT_FALSE(chooser.openButton()->isEnabled());
    bool opened = false;
    QObject::connect(&chooser, &FrmOpenSanding::documentOpened, [&] { opened = true; });
    chooser.openChosenDocument();
    EXPECT_FALSE(opened);
    EXPECT_EQ(md().linkedRegulationId, 0);
    CloseRegulationTables(md());
}

TEST_F(Comparison, TheOpenLinkedWindowComesToTheFrontWhenACommandLoadsAnotherDocumentIntoIt)
{
    // The linked-document window is open already: a command whose dialog closes as it loads
    // another document into that window brings it to the front with the focus, as a new window
    // comes; the window the command was given in does not take the focus back over it.
    shell::InstallFocusReturn();
    struct Uninstall
    {
        ~Uninstall() { shell::UninstallFocusReturn(); }
    } uninstall;
    // A scripted dialog up and holding the focus, as when the user acts in it.
    const auto upWithFocus = [](QWidget* dialog) {
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([dialog] { return QGuiApplication::focusWindow() == dialog->windowHandle(); },
                                    testsupport::kEventWaitMs));
    };
    // "Buka Dokumen" on the list's first row.
    const auto openFirstListed = [&](QDialog& d) {
        auto* list = qobject_cast<FrmLinks*>(&d);
        ASSERT_NE(list, nullptr);
        upWithFocus(list);
        list->grid()->selectRow(0);
        list->openSelected();
    };
    enum class From { RegulationWindow, LinkedWindow };
    const struct
    {
        const char* name;
        From from;    // the window the command is given in (in front, with the focus)
        int command;
        std::function<void(DialogScript&)> answer;
    } paths[] = {
        {"Pisahkan Dokumen", From::RegulationWindow, 1007,
         [&](DialogScript& script) {
             script.then([&](QDialog& d) {
                 auto* c = qobject_cast<FrmCompare*>(&d);
                 ASSERT_NE(c, nullptr);
                 emit c->notice()->hyperlinkClicked(QStringLiteral("HyperClick"), QStringLiteral("Klik di sini"));
                 upWithFocus(c);
                 c->executeCommand(1628);
             });
             chooseInChooser(script, ChooserSource::History, 4);
         }},
        {"Status Peraturan", From::RegulationWindow, 1044, [&](DialogScript& s) { s.then(openFirstListed); }},
        {"Riwayat Peraturan", From::RegulationWindow, 1045, [&](DialogScript& s) { s.then(openFirstListed); }},
        {"Daftar Peraturan Terkait", From::RegulationWindow, 1046,
         [&](DialogScript& s) { s.then(openFirstListed); }},
        {"Status Peraturan of the linked window", From::LinkedWindow, 1044,
         [&](DialogScript& s) { s.then(openFirstListed); }},
        {"Riwayat Peraturan of the linked window", From::LinkedWindow, 1045,
         [&](DialogScript& s) { s.then(openFirstListed); }},
        {"Daftar Peraturan Terkait of the linked window", From::LinkedWindow, 1046,
         [&](DialogScript& s) { s.then(openFirstListed); }},
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path.name);
        // The linked window shows regulation 3 (the one with the lists); the window the command
        // is given in stands in front of it.
        window->openLinked(3);
        const QPointer<FrmDisplayLink> linked = window->linkedWindow();
        ASSERT_NE(linked, nullptr);
        ASSERT_EQ(linked->regulationId(), 3);
        QWidget* from = path.from == From::RegulationWindow ? static_cast<QWidget*>(window.data()) : linked.data();
        from->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == from; }, testsupport::kEventWaitMs));

        DialogScript script;
        path.answer(script);
        if (path.command == 1007)
            window->executeCommand(path.command);
        else if (path.from == From::RegulationWindow)
            window->document()->execute(path.command);
        else
            linked->execute(path.command);
        // As under a window manager, where an activation comes back only after a round trip: the
        // program's own queued work after the dialog runs first.
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(script.done());
        ASSERT_EQ(window->linkedWindow(), linked.data()) << "the open window is reused";
        EXPECT_NE(linked->regulationId(), 3);
        EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() != nullptr; }, testsupport::kEventWaitMs));
        for (int turn = 0; turn < 5; ++turn)
            QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), linked.data())
            << (QApplication::activeWindow() ? qPrintable(QApplication::activeWindow()->objectName()) : "none");
    }
    if (window->linkedWindow())
        window->linkedWindow()->close();
    QApplication::processEvents();
}
