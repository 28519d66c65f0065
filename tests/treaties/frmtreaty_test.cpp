// The treaty window through its widgets: opened through its opener over a tiny library (and the
// sample library for the pictures), its two catalogue modes, the selected treaty's strip, flag and
// languages, the find bar, the view and its saved display settings, the catalogue print preview,
// and the close path.
#include "commandbars/control.h"
#include "commandbars/statusbar.h"
#include "common/files.h"
#include "common/messages.h"
#include "common/state.h"
#include "common/tablecalls.h"
#include "docview/cataloguegrid.h"
#include "docview/commandids.h"
#include "docview/textviewer.h"
#include "output/frmkatalog.h"
#include "output/pagepreview.h"
#include "sampledb/treaties.h"
#include "shell/choices.h"
#include "shell/dispatch.h"
#include "shell/features.h"
#include "support/smalltables.h"
#include "support/standinhost.h"
#include "testsupport.h"
#include "textcontrol/textcontrol.h"
#include "treaties/frmtreaty.h"
#include "treaties/register.h"
#include "treaties/treatyfindbar.h"
#include "treaties/treatyinfostrip.h"
#include "treatyfixture.h"
#include "xbase/engine.h"
#include "xbase/field.h"
#include "xbase/table.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace common;
using namespace treaties;
namespace cmd = docview::cmd;
namespace pane = docview::pane;

namespace {

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray rtf(const char* text)
{
    return QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Verdana;}}\\f0\\fs20 ") + text + "\\par}";
}

// A text of three pages: page 2 holds the word "Kangaroo" halfway down.
QByteArray threePages()
{
    QByteArray body;
    auto lines = [&body](int page, int from, int count) {
        for (int i = from; i < from + count; ++i)
            body += "Page " + QByteArray::number(page) + ", line " + QByteArray::number(i) +
                    " of the agreement on the avoidance of double taxation.\\par ";
    };
    lines(1, 1, 10);
    body += "\\page ";
    lines(2, 1, 20);
    body += "The Kangaroo clause.\\par ";
    lines(2, 21, 20);
    body += "\\page ";
    lines(3, 1, 5);
    return rtf(body.constData());
}

// Points the memo field `field` of `record` past the end of the memo file, as in a damaged table.
void pointMemoPastItsFile(const QString& dbf, int record, const QByteArray& field)
{
    QFile f(dbf);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray bytes = f.readAll();
    ASSERT_GT(bytes.size(), 32);
    const int headerLength = quint8(bytes[8]) | quint8(bytes[9]) << 8;
    const int recordLength = quint8(bytes[10]) | quint8(bytes[11]) << 8;
    int offset = 1; // the deletion mark
    for (int d = 32; d + 32 <= headerLength && bytes[d] != '\r'; d += 32) {
        const int length = quint8(bytes[d + 16]);
        if (bytes.mid(d, 11).split('\0').first() == field) {
            ASSERT_TRUE(f.seek(headerLength + qint64(record - 1) * recordLength + offset));
            ASSERT_EQ(f.write(QByteArray::number(999999).rightJustified(length, ' ')), length);
            return;
        }
        offset += length;
    }
    FAIL() << "no field " << field.constData();
}

// Three effective treaties (Australia without a flag, Japan, Singapore without an Indonesian text
// and with unknown dates) and three more in the archive.
TinyLibrary tinyLibrary()
{
    TinyLibrary lib;
    lib.countries = {{1, QStringLiteral("Singapore"), png(sampledata::DrawFlag(1))},
                     {2, QStringLiteral("Japan"), png(sampledata::DrawFlag(2))},
                     {3, QStringLiteral("Australia"), {}},
                     {4, QStringLiteral("Zimbabwe"), png(sampledata::DrawFlag(4))}};
    TinyTreaty japan;
    japan.id = 1;
    japan.country = 2;
    japan.english = rtf("Agreement with Japan. Dividends paid; the dividends of a company; DIVIDENDS.");
    japan.indonesian = rtf("Persetujuan dengan Jepang. Dividen.");
    TinyTreaty singapore;
    singapore.id = 2;
    singapore.country = 1;
    singapore.indver = 0;
    singapore.indonesian.clear();
    singapore.signedOn = QStringLiteral("19450101");
    singapore.effective = QStringLiteral("19450101");
    singapore.english = rtf("Agreement with Singapore.");
    TinyTreaty australia;
    australia.id = 3;
    australia.country = 3;
    australia.english = rtf("Agreement with Australia.");
    TinyTreaty japanOld = japan;
    japanOld.id = 4;
    japanOld.status = 3;
    TinyTreaty singaporeSigned = singapore;
    singaporeSigned.id = 5;
    singaporeSigned.status = 2;
    TinyTreaty zimbabwe = australia;
    zimbabwe.id = 6;
    zimbabwe.country = 4;
    zimbabwe.status = 4;
    lib.treaties = {japan, singapore, australia, japanOld, singaporeSigned, zimbabwe};
    return lib;
}

class FrmTreatyTest : public ::testing::Test
{
protected:
    void SetUp() override { registerFeatures(); }
    void TearDown() override
    {
        if (window)
            window->close();
        QApplication::processEvents();
    }

    void buildTiny(const TinyLibrary& lib = tinyLibrary())
    {
        env.buildTiny(lib);
        testsupport::WriteSettingTable(env.settings);
    }

    // Opens the window as the home page's "treaty" entry and the main ribbon's 1005 do.
    FrmTreaty* open()
    {
        const shell::Action* entry = shell::DispatchTable::forElement(QStringLiteral("treaty"));
        const shell::Action* command = shell::DispatchTable::forCommand(1005);
        EXPECT_TRUE(entry && command);
        if (!entry || !command)
            return nullptr;
        EXPECT_EQ(entry->kind, shell::ActionKind::OpenFeature);
        EXPECT_EQ(command->target, entry->target);
        auto opener = shell::FeatureRegistry::instance().opener(entry->target);
        EXPECT_TRUE(opener);
        if (!opener)
            return nullptr;
        (*opener)(host);
        window = qobject_cast<FrmTreaty*>(host.shown.data());
        // The document side shows 100 ms after the load.
        if (window) {
            EXPECT_TRUE(QTest::qWaitFor([this] { return window->clientArea()->isVisible(); }, testsupport::kEventWaitMs));
        }
        return window;
    }

    QString cell(int row, int column) const
    {
        const auto* model = window->catalogue()->model();
        return model->data(model->index(row, column), Qt::DisplayRole).toString();
    }
    QColor background(int row) const
    {
        const auto* model = window->catalogue()->model();
        return model->data(model->index(row, 0), Qt::BackgroundRole).value<QColor>();
    }
    QString paneText(int id) const { return window->commandBars().statusBar()->paneText(id); }
    QString documentText() const { return window->viewer()->textControl()->document()->toPlainText(); }
    commandbars::Control* control(int id) const
    {
        window->commandBars().updateStates();
        return window->commandBars().findControl(id);
    }
    QByteArray flagFile() const
    {
        QFile f(env.settings + QStringLiteral("tempPic.tmp"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }

    TreatyEnv env;
    testsupport::StandInHost host;
    QPointer<FrmTreaty> window;
};

} // namespace

TEST_F(FrmTreatyTest, OpensOnTheEffectiveTreatiesAndShowsEachSelectedTreaty)
{
    buildTiny();
    FrmTreaty* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Vestara 6.0 - Dokumentasi Tax Treaty (P3B)"));
    EXPECT_EQ(host.maxProgress, 100);
    ASSERT_EQ(w->catalogue()->model()->rowCount(), 3);
    EXPECT_EQ(
        QStringList({cell(0, 1), cell(1, 1), cell(2, 1)}),
        QStringList({QStringLiteral("Australia"), QStringLiteral("Japan"), QStringLiteral("Singapore")}));
    EXPECT_EQ(cell(2, 0), QStringLiteral("3"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("In Force"));
    // Striped from the first row.
    EXPECT_EQ(background(0), QColor(225, 225, 225));
    EXPECT_FALSE(
        w->catalogue()->model()->data(w->catalogue()->model()->index(1, 0), Qt::BackgroundRole).isValid());
    EXPECT_EQ(background(2), QColor(225, 225, 225));

    // The first treaty: Australia, in force, dated, without a flag.
    EXPECT_EQ(w->catalogue()->counter(), QStringLiteral("1 dari 3"));
    EXPECT_EQ(w->infoStrip()->statusText(), QStringLiteral("In Force"));
    EXPECT_TRUE(w->infoStrip()->hasStatusIcon());
    EXPECT_EQ(w->infoStrip()->signedText(), QStringLiteral("02/03/2001"));
    EXPECT_EQ(w->infoStrip()->effectiveText(), QStringLiteral("01/01/2002"));
    EXPECT_FALSE(w->infoStrip()->hasFlag());
    EXPECT_TRUE(documentText().contains(QStringLiteral("Agreement with Australia.")));
    EXPECT_EQ(paneText(pane::Caption), QStringLiteral("Australia"));
    EXPECT_EQ(paneText(pane::Detail), QStringLiteral("In Force"));
    EXPECT_EQ(paneText(pane::Status), QStringLiteral("Dokumen P3B"));
    EXPECT_TRUE(w->englishShown());

    // Next: Japan, with its flag (also in the scratch file) and an Indonesian text.
    w->executeCommand(cmd::Next);
    EXPECT_EQ(w->catalogue()->counter(), QStringLiteral("2 dari 3"));
    EXPECT_TRUE(w->infoStrip()->hasFlag());
    EXPECT_EQ(flagFile(), png(sampledata::DrawFlag(2)));
    EXPECT_TRUE(control(1063)->isEnabled());
    EXPECT_EQ(paneText(pane::Caption), QStringLiteral("Japan"));

    // Last: Singapore, no Indonesian text, its unknown dates as "-".
    w->executeCommand(cmd::Last);
    EXPECT_EQ(w->catalogue()->counter(), QStringLiteral("3 dari 3"));
    EXPECT_FALSE(control(1063)->isEnabled());
    EXPECT_EQ(w->infoStrip()->signedText(), QStringLiteral("-"));
    EXPECT_EQ(w->infoStrip()->effectiveText(), QStringLiteral("-"));
    EXPECT_EQ(flagFile(), png(sampledata::DrawFlag(1)));

    // "Keluar": the tables close, the home page returns, the last flag stays in the scratch file.
    w->executeCommand(cmd::Exit);
    QApplication::processEvents();
    EXPECT_EQ(md().mainTable, nullptr);
    EXPECT_EQ(md().mainRelation, nullptr);
    EXPECT_TRUE(md().recordList.empty());
    EXPECT_EQ(host.closedCount, 1);
    EXPECT_EQ(flagFile(), png(sampledata::DrawFlag(1)));
}

TEST_F(FrmTreatyTest, ArchiveColoursRowsByStatusAndModesSwitchOnlyOnChange)
{
    buildTiny();
    FrmTreaty* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(control(1061)->isChecked());

    w->executeCommand(1062);
    EXPECT_EQ(w->catalogueMode(), CatalogueMode::Archive);
    EXPECT_TRUE(control(1062)->isChecked());
    EXPECT_FALSE(control(1061)->isChecked());
    ASSERT_EQ(w->catalogue()->model()->rowCount(), 6);
    struct Expected
    {
        const char* country;
        const char* status;
        QColor colour; // invalid: the grid's own
    };
    const Expected rows[] = {{"Australia", "In Force", {}},
                             {"Japan", "In Force", {}},
                             {"Japan", "Terminated", QColor(229, 112, 112)},
                             {"Singapore", "In Force", {}},
                             {"Singapore", "Not In Force", QColor(247, 247, 136)},
                             {"Zimbabwe", "In Force/C", QColor(173, 247, 124)}};
    for (int r = 0; r < 6; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(cell(r, 1), QLatin1String(rows[r].country));
        EXPECT_EQ(cell(r, 2), QLatin1String(rows[r].status));
        EXPECT_EQ(background(r), rows[r].colour);
    }
    EXPECT_EQ(w->catalogue()->counter(), QStringLiteral("1 dari 6"));

    // The mode shown again: nothing is listed again, the selection stays.
    w->catalogue()->selectRow(4);
    EXPECT_EQ(w->infoStrip()->statusText(), QStringLiteral("Not In Force"));
    w->executeCommand(1062);
    EXPECT_EQ(w->catalogue()->currentRow(), 4);
    EXPECT_EQ(w->catalogue()->counter(), QStringLiteral("5 dari 6"));

    w->executeCommand(1061);
    EXPECT_EQ(w->catalogue()->model()->rowCount(), 3);
    EXPECT_EQ(w->catalogue()->currentRow(), 0);
    EXPECT_EQ(background(0), QColor(225, 225, 225));
    EXPECT_EQ(background(2), QColor(225, 225, 225));
}

TEST_F(FrmTreatyTest, IndonesianTextOnOfferOnlyWithItsVersionAndEachSelectionReturnsToEnglish)
{
    buildTiny();
    FrmTreaty* w = open();
    ASSERT_NE(w, nullptr);
    w->executeCommand(cmd::Next); // Japan
    w->executeCommand(1063);
    EXPECT_FALSE(w->englishShown());
    EXPECT_TRUE(documentText().contains(QStringLiteral("Persetujuan dengan Jepang.")));
    EXPECT_TRUE(control(1063)->isChecked());
    EXPECT_FALSE(control(1064)->isChecked());
    // Every text gets the product's page footer, in italic.
    const textcontrol::Footer footer = w->viewer()->textControl()->footer();
    EXPECT_TRUE(footer.text.startsWith(QStringLiteral("Vestara 6.0 Document - Page : ")))
        << qPrintable(footer.text);
    EXPECT_TRUE(footer.italic);

    w->executeCommand(1064);
    EXPECT_TRUE(w->englishShown());
    EXPECT_TRUE(documentText().contains(QStringLiteral("Agreement with Japan.")));

    w->executeCommand(1063);
    w->executeCommand(cmd::Next); // Singapore: English, and no Indonesian to choose
    EXPECT_TRUE(w->englishShown());
    EXPECT_TRUE(documentText().contains(QStringLiteral("Agreement with Singapore.")));
    w->executeCommand(1063);
    EXPECT_TRUE(w->englishShown());
    EXPECT_TRUE(documentText().contains(QStringLiteral("Agreement with Singapore.")));
}

TEST_F(FrmTreatyTest, FindBarFindsMarksAndClosesWithItsOwnControls)
{
    buildTiny();
    FrmTreaty* w = open();
    ASSERT_NE(w, nullptr);
    w->executeCommand(cmd::Next); // Japan
    TreatyFindBar* bar = w->findBar();
    const int documentHeight = w->viewer()->height();

    QTest::keyClick(w, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(w->findBarShown());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(control(cmd::FindBar)->isChecked());
    QTRY_VERIFY(bar->findBox()->hasFocus());
    QApplication::processEvents();
    EXPECT_LT(w->viewer()->height(), documentHeight);
    EXPECT_EQ(bar->geometry().top(), w->infoStrip()->geometry().bottom() + 1);

    MessageCapture messages;
    // A blank text: "Berikutnya" says nothing, "Tandai Semua" asks for a word.
    bar->setText(QStringLiteral("   "));
    bar->nextButton()->click();
    EXPECT_EQ(messages.count(), 0);
    bar->markAllButton()->click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Isi terlebih dahulu kata yang ingin ditandai"));

    // Matching case skips the lower-case and capitalised spellings of "DIVIDENDS".
    textcontrol::TextControl* text = w->viewer()->textControl();
    bar->setText(QStringLiteral("DIVIDENDS"));
    bar->caseBox()->setChecked(true);
    bar->nextButton()->click();
    EXPECT_EQ(text->selectedText(), QStringLiteral("DIVIDENDS"));
    bar->nextButton()->click();
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.last().text, QStringLiteral("Kata yang Anda cari tidak ditemukan."));
    // After a miss the search starts at the top again; without case every spelling is a hit.
    bar->caseBox()->setChecked(false);
    bar->nextButton()->click();
    EXPECT_EQ(text->selectedText(), QStringLiteral("Dividends"));
    bar->nextButton()->click();
    EXPECT_EQ(text->selectedText(), QStringLiteral("dividends"));
    bar->previousButton()->click();
    EXPECT_EQ(text->selectedText(), QStringLiteral("Dividends"));

    bar->markAllButton()->click();
    EXPECT_EQ(messages.count(), 2);
    EXPECT_EQ(w->viewer()->markedText(), QStringLiteral("DIVIDENDS"));
    bar->setText(QStringLiteral("Kangaroo"));
    bar->markAllButton()->click();
    ASSERT_EQ(messages.count(), 3);
    EXPECT_EQ(messages.last().text, QStringLiteral("Kata yang ingin ditandai tidak ditemukan"));

    bar->closeButton()->click();
    EXPECT_FALSE(w->findBarShown());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(control(cmd::FindBar)->isChecked());
    QApplication::processEvents();
    EXPECT_EQ(w->viewer()->height(), documentHeight);
}

TEST_F(FrmTreatyTest, EnterInTheFindBoxWalksTheHitsAndEachTextIsSearchedFromItsTop)
{
    buildTiny();
    FrmTreaty* w = open();
    ASSERT_NE(w, nullptr);
    w->executeCommand(cmd::Next); // "Agreement with Japan. Dividends paid; the dividends of a company; DIVIDENDS."
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w, testsupport::kEventWaitMs));
    w->executeCommand(cmd::FindBar);
    TreatyFindBar* bar = w->findBar();
    QTRY_VERIFY(bar->findBox()->hasFocus());
    textcontrol::TextControl* text = w->viewer()->textControl();
    MessageCapture messages;
    // Keys go where the reader's keys go: to the widget that has the focus.
    auto enter = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); };
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("dividends"));

    // Each Enter goes on to the next hit and leaves the caret in the find box for the next one;
    // past the last hit the reader is told, and the next Enter starts at the top again.
    enum Key
    {
        Enter,
        Previous // "Sebelumnya", then a click back into the find box
    };
    const struct
    {
        Key key;
        const char* selected; // null: "not found"
    } steps[] = {{Enter, "Dividends"}, {Enter, "dividends"}, {Enter, "DIVIDENDS"}, {Enter, nullptr},
                 {Previous, "DIVIDENDS"}, // after a miss a backward search starts at the end
                 {Enter, nullptr},        {Enter, "Dividends"}};
    int index = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(index++);
        messages.clear();
        if (step.key == Enter) {
            enter();
        } else {
            bar->previousButton()->click();
            bar->focusFindBox();
        }
        if (step.selected) {
            EXPECT_EQ(text->selectedText(), QLatin1String(step.selected));
            EXPECT_EQ(messages.count(), 0);
        } else {
            ASSERT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.last().text, QStringLiteral("Kata yang Anda cari tidak ditemukan."));
        }
        EXPECT_TRUE(bar->findBox()->hasFocus());
    }

    // A new find text is searched from the text's first character, and so is the next treaty's
    // text: both find the word that opens it at once.
    messages.clear();
    bar->findBox()->clear();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Agreement"));
    enter();
    EXPECT_EQ(text->selection(), (textcontrol::TextRange{0, 9}));
    w->executeCommand(cmd::Next); // "Agreement with Singapore."
    bar->focusFindBox();
    enter();
    EXPECT_EQ(text->selection(), (textcontrol::TextRange{0, 9}));
    EXPECT_TRUE(text->document()->toPlainText().startsWith(QStringLiteral("Agreement with Singapore.")));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(FrmTreatyTest, PagePaneFollowsThePaginationTheFindAndEachText)
{
    TinyLibrary lib = tinyLibrary();
    lib.treaties[2].english = threePages(); // Australia, the first row
    buildTiny(lib);
    FrmTreaty* w = open();
    ASSERT_NE(w, nullptr);
    w->resize(1100, 700);
    auto pageReads = [&](const QString& expected) {
        return QTest::qWaitFor([&] { return paneText(pane::Page) == expected; }, testsupport::kEventWaitMs);
    };
    // The text is paginated in idle steps after it is shown; the count follows to the last page.
    EXPECT_TRUE(pageReads(QStringLiteral("Page : 1/3"))) << qPrintable(paneText(pane::Page));

    // A find brings page 2 to the top of the view.
    w->executeCommand(cmd::FindBar);
    w->findBar()->setText(QStringLiteral("Kangaroo"));
    w->findBar()->nextButton()->click();
    EXPECT_EQ(w->viewer()->textControl()->selectedText(), QStringLiteral("Kangaroo"));
    EXPECT_TRUE(pageReads(QStringLiteral("Page : 2/3"))) << qPrintable(paneText(pane::Page));

    // The one-page Indonesian text, then the English again from its first page.
    w->executeCommand(1063);
    EXPECT_TRUE(pageReads(QStringLiteral("Page : 1/1"))) << qPrintable(paneText(pane::Page));
    w->executeCommand(1064);
    EXPECT_TRUE(pageReads(QStringLiteral("Page : 1/3"))) << qPrintable(paneText(pane::Page));
    testsupport::screenshot(w, QStringLiteral("treaty-window-three-pages"));

    // Full width reads "-" while a text is paginated.
    emit w->commandBars().statusBar()->switchClicked(pane::ViewSwitch, pane::FullView);
    w->executeCommand(1063);
    w->executeCommand(1064);
    QTest::qWait(200);
    EXPECT_EQ(paneText(pane::Page), QStringLiteral("Page : -"));
    emit w->commandBars().statusBar()->switchClicked(pane::ViewSwitch, pane::CentredView);
    EXPECT_EQ(paneText(pane::Page), QStringLiteral("Page : 1/3"));
}

TEST_F(FrmTreatyTest, ViewSwitchAndSavedSettingsReopenInFullWidth)
{
    buildTiny();
    FrmTreaty* w = open();
    ASSERT_NE(w, nullptr);
    commandbars::StatusBar* bar = w->commandBars().statusBar();
    EXPECT_TRUE(paneText(pane::Page).startsWith(QStringLiteral("Page : 1/")));
    emit bar->switchClicked(pane::ViewSwitch, pane::FullView);
    EXPECT_EQ(paneText(pane::Page), QStringLiteral("Page : -"));
    EXPECT_TRUE(w->fullPageView());

    // Saved twice: one record.
    MessageCapture messages;
    messages.answerNext(MessageAnswer::Yes);
    w->executeCommand(cmd::SaveDisplaySettings);
    messages.answerNext(MessageAnswer::Yes);
    w->executeCommand(cmd::SaveDisplaySettings);
    ASSERT_EQ(messages.count(), 4);
    EXPECT_EQ(messages.last().text, QStringLiteral("Pengaturan Tampilan berhasil disimpan"));
    EXPECT_EQ(messages.last().title, QStringLiteral("Berhasil"));
    w->executeCommand(cmd::Exit);
    QApplication::processEvents();
    {
        xbase::Engine engine;
        xbase::Table* t = engine.open(env.settings + QStringLiteral("SETTING"));
        ASSERT_NE(t, nullptr);
        int records = 0;
        for (int rc = t->top(); rc == 0; rc = t->skip(1))
            if (!t->isDeleted() && t->field(u"FITUR")->raw().trimmed() == "Treaty") {
                ++records;
                EXPECT_EQ(t->field(u"FULLPAGE")->raw(), QByteArray("T"));
            }
        EXPECT_EQ(records, 1);
    }

    w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->fullPageView());
    EXPECT_EQ(w->commandBars().statusBar()->pane(pane::ViewSwitch)->selected(), pane::FullView);
    EXPECT_EQ(paneText(pane::Page), QStringLiteral("Page : -"));

    // Reset: the record goes, centred pages, the pane docked left again, no further message.
    const int before = messages.count();
    w->executeCommand(1037);
    EXPECT_EQ(w->paneSide(pane::Catalogue), docview::SideTop);
    messages.answerNext(MessageAnswer::Yes);
    w->executeCommand(cmd::ResetDisplaySettings);
    EXPECT_EQ(messages.count(), before + 1); // the question only
    EXPECT_FALSE(w->fullPageView());
    EXPECT_TRUE(paneText(pane::Page).startsWith(QStringLiteral("Page : 1/")));
    EXPECT_EQ(w->paneSide(pane::Catalogue), docview::SideLeft);
    EXPECT_TRUE(control(1035)->isChecked());
}

TEST_F(FrmTreatyTest, ZoomStepsAndTheDocumentMenu)
{
    buildTiny();
    FrmTreaty* w = open();
    ASSERT_NE(w, nullptr);
    commandbars::StatusBar* bar = w->commandBars().statusBar();
    // Slider commands: 0 step down, 1 step up, 2/3 page down/up, 5 the thumb, 6/7 the ends.
    struct Step
    {
        int command, position, zoom;
    };
    const Step steps[] = {{5, 105, 105}, {0, 0, 90},  {5, 105, 105}, {1, 0, 110}, {2, 0, 90},
                          {3, 0, 110},   {6, 0, 10},  {0, 0, 10},    {3, 0, 30},  {7, 0, 400},
                          {1, 0, 400},   {3, 0, 400}, {2, 0, 380}};
    for (const Step& s : steps) {
        emit bar->sliderScrolled(pane::ZoomSlider, s.command, s.position);
        EXPECT_EQ(w->zoomPercent(), s.zoom) << s.command << " " << s.position;
        EXPECT_EQ(paneText(pane::ZoomText), QStringLiteral("%1%").arg(s.zoom));
        EXPECT_EQ(w->viewer()->textControl()->zoom(), s.zoom);
    }

    // The right button opens the document's five items, without an export.
    shell::ChoiceCapture choices;
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(20, 20), QPoint(20, 20));
    QApplication::sendEvent(w->viewer()->textControl()->viewport(), &menu);
    ASSERT_EQ(choices.popups().size(), 1u);
    EXPECT_EQ(choices.popups().front().ids(),
              QList<int>({cmd::Copy, cmd::CopyAll, cmd::SelectAll, cmd::Print, cmd::FindBar}));
    QStringList captions;
    QList<bool> separated;
    for (const commandbars::Item& item : choices.popups().front().items) {
        captions << item.caption;
        separated << item.beginGroup;
        EXPECT_TRUE(item.description.isEmpty()) << item.id;
    }
    EXPECT_EQ(captions,
              (QStringList{"Salin", "Salin Isi Dokumen", "Pilih Semua", "Cetak Dokumen", "Pencarian Kata"}));
    EXPECT_EQ(separated, (QList<bool>{false, false, false, true, true}));
}

TEST_F(FrmTreatyTest, NoEffectiveTreatyOpensAnEmptyCatalogueAndTheArchiveStillWorks)
{
    TinyLibrary lib = tinyLibrary();
    for (TinyTreaty& t : lib.treaties)
        t.status = t.status == 1 ? 2 : t.status;
    buildTiny(lib);
    MessageCapture messages;
    FrmTreaty* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_FALSE(host.panelVisible);
    EXPECT_EQ(w->catalogue()->model()->rowCount(), 0);
    EXPECT_TRUE(documentText().trimmed().isEmpty());
    EXPECT_FALSE(w->infoStrip()->hasFlag());
    EXPECT_FALSE(control(1063)->isEnabled());
    w->catalogue()->bars().updateStates();
    EXPECT_FALSE(w->catalogue()->bars().findControl(cmd::Next)->isEnabled());
    EXPECT_EQ(w->catalogue()->counter(), QString());

    w->executeCommand(1062);
    EXPECT_EQ(w->catalogue()->model()->rowCount(), 6);
    EXPECT_EQ(w->catalogue()->counter(), QStringLiteral("1 dari 6"));
    EXPECT_TRUE(documentText().contains(QStringLiteral("Agreement with Australia.")));
}

TEST_F(FrmTreatyTest, AFailedLanguageOrModeSwitchLeavesTheWindowAsItWas)
{
    buildTiny();
    // Japan's Indonesian text cannot be read: its memo lies past the end of the memo file.
    pointMemoPastItsFile(env.database + QStringLiteral("DFTREATY.dbf"), 1, "BODYIND");
    FrmTreaty* w = open();
    ASSERT_NE(w, nullptr);
    w->executeCommand(cmd::Next); // Japan, with an Indonesian text on offer
    w->executeCommand(cmd::FindBar);
    w->findBar()->setText(QStringLiteral("dividends"));
    w->findBar()->nextButton()->click();
    QApplication::processEvents();

    // Everything the window shows and keeps, as text.
    auto state = [&] {
        const textcontrol::TextControl* text = w->viewer()->textControl();
        QStringList s;
        s << QStringLiteral("mode %1").arg(int(w->catalogueMode()))
          << QStringLiteral("english %1, indonesian %2").arg(w->englishShown()).arg(w->indonesianAvailable());
        for (int id : {1061, 1062, 1063, 1064})
            s << QStringLiteral("%1 checked %2 enabled %3")
                     .arg(id)
                     .arg(control(id)->isChecked())
                     .arg(control(id)->isEnabled());
        QStringList records;
        for (std::int32_t r : md().recordList)
            records << QString::number(r);
        s << QStringLiteral("list %1 of %2").arg(records.join(QLatin1Char(','))).arg(md().recordCount)
          << QStringLiteral("rows %1, row %2, counter %3")
                 .arg(w->catalogue()->model()->rowCount())
                 .arg(w->catalogue()->currentRow())
                 .arg(w->catalogue()->counter())
          << documentText() << QStringLiteral("selected %1").arg(text->selectedText())
          << QStringLiteral("found at %1").arg(w->viewer()->lastFoundPosition())
          << QStringLiteral("strip %1 %2 %3 flag %4")
                 .arg(w->infoStrip()->statusText(), w->infoStrip()->signedText(), w->infoStrip()->effectiveText())
                 .arg(w->infoStrip()->hasFlag());
        for (int id : {pane::Page, pane::Caption, pane::Detail, pane::ZoomText})
            s << paneText(id);
        return s;
    };
    const QStringList before = state();
    ASSERT_TRUE(before.contains(QStringLiteral("selected Dividends")));
    MessageCapture messages;

    // The Indonesian text cannot be read: the English stays, and so does everything else.
    w->executeCommand(1063);
    QApplication::processEvents();
    EXPECT_EQ(state(), before);

    // The archive cannot be listed (the relation is gone meanwhile): the effective list stays.
    RelationHandle relation = std::exchange(md().mainRelation, nullptr);
    w->executeCommand(1062);
    md().mainRelation = relation;
    QApplication::processEvents();
    EXPECT_EQ(state(), before);
    EXPECT_EQ(messages.count(), 0) << "a failed switch is passed over silently";

    // Once it can be listed, the archive is shown.
    w->executeCommand(1062);
    EXPECT_EQ(w->catalogueMode(), CatalogueMode::Archive);
    EXPECT_EQ(w->catalogue()->model()->rowCount(), 6);
}

TEST_F(FrmTreatyTest, AnEmptyDocumentIsNotExported)
{
    // No treaty in force: the catalogue is empty and so is the document.
    TinyLibrary lib = tinyLibrary();
    for (TinyTreaty& t : lib.treaties)
        t.status = t.status == 1 ? 2 : t.status;
    buildTiny(lib);
    FrmTreaty* w = open();
    ASSERT_NE(w, nullptr);
    const QString file = env.dir.filePath(QStringLiteral("treaty.rtf"));
    {
        MessageCapture messages;
        shell::ChoiceCapture choices;
        choices.answerFile(file);
        w->executeCommand(1067);
        EXPECT_TRUE(choices.files().empty()) << "no Save dialog";
        EXPECT_FALSE(QFile::exists(file));
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QStringLiteral("Tidak ada dokumen yang dapat diekspor."));
        EXPECT_EQ(messages.last().title, QStringLiteral("Info"));
        EXPECT_EQ(messages.last().icon, MessageIcon::Information);
    }
    // The archive shows a treaty: now the Save dialog asks, and the file is written.
    w->executeCommand(1062);
    MessageCapture messages;
    shell::ChoiceCapture choices;
    choices.answerFile(file);
    w->executeCommand(1067);
    EXPECT_EQ(choices.files().size(), 1u);
    EXPECT_TRUE(QFile::exists(file));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Ekspor Dokumen berhasil dijalankan"));
}

TEST_F(FrmTreatyTest, SampleLibraryPicturesAndTheCataloguePreviewInLandscape)
{
    env.buildSample();
    FrmTreaty* w = open();
    ASSERT_NE(w, nullptr);
    w->resize(1400, 900);
    QApplication::processEvents();
    testsupport::screenshot(w, QStringLiteral("treaty-window-effective"));

    w->executeCommand(1062);
    w->catalogue()->selectRow(3);
    QApplication::processEvents();
    testsupport::screenshot(w, QStringLiteral("treaty-window-archive"));

    w->executeCommand(1061);
    w->executeCommand(cmd::Next);
    ASSERT_TRUE(w->indonesianAvailable());
    w->executeCommand(1063);
    EXPECT_FALSE(w->englishShown());
    QApplication::processEvents();
    testsupport::screenshot(w, QStringLiteral("treaty-window-indonesian"));

    w->executeCommand(1064);
    w->executeCommand(cmd::FindBar);
    w->findBar()->setText(QStringLiteral("dividends"));
    w->findBar()->markAllButton()->click();
    QApplication::processEvents();
    testsupport::screenshot(w, QStringLiteral("treaty-window-find"));

    // "Cetak Katalog": the treaty catalogue of the list shown, in landscape.
    shell::ChoiceCapture choices;
    int rows = -1;
    bool landscape = false;
    choices.answerModal([&](QDialog& d) {
        auto* preview = qobject_cast<output::FrmKatalog*>(&d);
        ASSERT_NE(preview, nullptr);
        d.resize(1400, 900);
        d.show();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return preview->preview()->pageCount() > 0 && !preview->isWorking(); }, testsupport::kEventWaitMs));
        rows = preview->report()->rowCount();
        landscape = preview->printer().pageLayout().orientation() == QPageLayout::Landscape;
        testsupport::screenshot(&d, QStringLiteral("treaty-catalogue-preview"));
        d.reject();
    });
    w->executeCommand(cmd::PrintCatalogue);
    ASSERT_EQ(choices.modals().size(), 1);
    EXPECT_EQ(rows, md().recordCount);
    EXPECT_TRUE(landscape);

    // "Ekspor Katalog" asks through the catalogue export dialog.
    choices.answerModal([](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("frmExportCatalogue"));
        d.reject();
    });
    w->executeCommand(1065);
    EXPECT_EQ(choices.modals().size(), 2);
}
