// The tax-form browser through its widgets, on the sample database's forms: the tree, the
// pictures, "Buka Formulir" only on a form, opening through the desktop, the messages, and the
// load's refusals.
#include "calculators/frmformulir.h"
#include "calculators/register.h"
#include "commandbars/buttons.h"
#include "commandbars/commandbars.h"
#include "commandbars/control.h"
#include "commandbars/messagebar.h"
#include "commandbars/statusbar.h"
#include "commandbars/toolbar.h"
#include "common/files.h"
#include "common/messages.h"
#include "common/state.h"
#include "common/tablecalls.h"
#include "sampledb/sampledata.h"
#include "shell/dispatch.h"
#include "shell/features.h"
#include "testsupport.h"
#include "xbase/engine.h"
#include "xbase/field.h"
#include "xbase/table.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace calculators;
using namespace common;

namespace {

// Fixture that gives each test a fresh sample database in a temporary folder and a fake launcher.
// Opening a form or a folder is recorded as a path instead of reaching the desktop.
class FormBrowser : public ::testing::Test
{
protected:
    // The module definition is reset before the engine and database folder are stored in md(). The
    // tax-form tables are written before any test builds the window.
    void SetUp() override
    {
        resetModDefinition();
        m_database = m_dir.filePath(QStringLiteral("Table"));
        QDir().mkpath(m_database);
        md().codeEngine = code4initVB();
        md().databaseFolder = m_database + QLatin1Char('/');
        xbase::Engine engine;
        // WriteTaxForms must return false for the test to go on; any other result stops the test
        // before a window exists.
        ASSERT_FALSE(sampledata::WriteTaxForms(engine, m_database));
        // The second launcher appends each requested path to m_opened and returns m_launchWorks. A
        // test sets that flag to false to make the desktop refuse the next open.
        OverrideLaunchers(nullptr, [this](const QString& path) {
            m_opened << path;
            return m_launchWorks;
        });
    }
    // Undoes SetUp in reverse order: the launchers are cleared, then the engine held in md() is
    // released, then the definition is reset.
    void TearDown() override
    {
        OverrideLaunchers(nullptr, nullptr);
        code4initUndo(md().codeEngine);
        resetModDefinition();
    }

    // load() failing is only recorded through EXPECT, so the caller still receives a shown window
    // and later assertions report what went wrong.
    std::unique_ptr<FrmFormulir> open()
    {
        auto w = std::make_unique<FrmFormulir>();
        EXPECT_TRUE(w->load());
        w->show();
        return w;
    }
    // Asks the bars to update their states before reading the OpenForm control. A control that
    // cannot be found counts as disabled.
    bool openEnabled(FrmFormulir& w)
    {
        w.bars().updateStates();
        const commandbars::Control* c = w.bars().findControl(FrmFormulir::OpenForm);
        return c && c->isEnabled();
    }
    // Turns a node key such as "PPH21_SPT" into its tree item through the form tree's index.
    QTreeWidgetItem* itemOf(FrmFormulir& w, const char* key) { return w.item(w.formTree().indexOf(QLatin1String(key))); }

    // QTemporaryDir deletes its folder when the fixture is destroyed, so each test's database goes
    // with it.
    QTemporaryDir m_dir;
    QString m_database;
    // Paths handed to the fake launcher, in call order. Tests read its size to tell whether an
    // open reached the desktop.
    QStringList m_opened;
    bool m_launchWorks = true;
};

// The sample data gives one root with four groups. Only the root and the first group start
// expanded, and with no form selected the open command is disabled.
TEST_F(FormBrowser, ShowsTheTreeWithItsPicturesAndFirstTwoNodesOpen)
{
    auto w = open();
    QTreeWidget* tree = w->tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("Formulir Perpajakan"));
    ASSERT_EQ(root->childCount(), 4);
    EXPECT_EQ(root->child(0)->text(0), QStringLiteral("PPh Pasal 21/26"));
    EXPECT_EQ(root->child(1)->text(0), QStringLiteral("PPN dan PPnBM"));
    EXPECT_EQ(root->child(3)->text(0), QStringLiteral("SPT Tahunan"));
    EXPECT_EQ(root->child(0)->child(0)->text(0), QStringLiteral("SPT Masa PPh Pasal 21/26 (1721)"));
    EXPECT_TRUE(root->isExpanded());
    EXPECT_TRUE(root->child(0)->isExpanded());
    EXPECT_FALSE(root->child(1)->isExpanded());
    EXPECT_FALSE(openEnabled(*w));

    // A folder shows open while expanded; the root keeps its picture.
    QTreeWidgetItem* ppn = root->child(1);
    // Rendered 16-pixel images are compared, not icon objects, so the check is on what is drawn.
    // Collapsing must bring back exactly the closed picture.
    const QImage closed = ppn->icon(0).pixmap(16).toImage();
    ppn->setExpanded(true);
    EXPECT_NE(ppn->icon(0).pixmap(16).toImage(), closed);
    ppn->setExpanded(false);
    EXPECT_EQ(ppn->icon(0).pixmap(16).toImage(), closed);
    // The root keeps one picture in both states. It is expanded again at the end so the later
    // checks see the opening layout.
    const QImage rootPicture = root->icon(0).pixmap(16).toImage();
    root->setExpanded(false);
    EXPECT_EQ(root->icon(0).pixmap(16).toImage(), rootPicture);
    root->setExpanded(true);

    // After the load, the caption pane carries the root's caption, the message bar is visible, and
    // md() holds a main table and relation.
    EXPECT_EQ(w->statusBar()->paneText(FrmFormulir::kCaptionPane), QStringLiteral("Formulir Perpajakan"));
    EXPECT_TRUE(w->messageBar()->isVisible());
    EXPECT_TRUE(md().mainTable);
    EXPECT_TRUE(md().mainRelation);
    testsupport::screenshot(w.get(), QStringLiteral("frmFormulir"));
}

// At its opening size the window is at least 612 wide and exactly 538 high, and every "Formulir"
// toolbar button fits, so the overflow button stays hidden.
TEST_F(FormBrowser, AtItsOpeningSizeEveryToolbarButtonShowsWithItsCaption)
{
    auto w = open();
    EXPECT_GE(w->width(), 612);
    EXPECT_EQ(w->height(), 538);
    auto* toolbar = w->findChild<commandbars::Toolbar*>(QStringLiteral("Formulir"));
    ASSERT_TRUE(toolbar);
    QStringList shown;
    // Only buttons that are visible with both caption and icon are collected. A button shrunk to
    // an icon, or pushed out of view, drops from the joined string and fails the comparison.
    for (const commandbars::BarButton* b : toolbar->findChildren<commandbars::BarButton*>())
        if (b->isVisible() && b->showsCaption() && b->showsIcon())
            shown << b->shownText();
    EXPECT_EQ(shown.join(QStringLiteral(" | ")).toStdString(),
              "Buka Formulir | Eksplor Folder | Tampilkan Semua | Sembunyikan Semua | Tutup");
    const auto* more = toolbar->findChild<QWidget*>(QStringLiteral("cmdbarsToolbarMore"));
    ASSERT_TRUE(more);
    EXPECT_FALSE(more->isVisible());
    testsupport::screenshot(w.get(), QStringLiteral("frmFormulir-opening-size"));
}

TEST_F(FormBrowser, OpensOnlyFormsAndSaysWhatIsMissing)
{
    auto w = open();
    MessageCapture messages;
    QTreeWidget* tree = w->tree();

    // A folder: nothing to open, a double-click opens nothing.
    tree->setCurrentItem(itemOf(*w, "PPH21"));
    EXPECT_FALSE(openEnabled(*w));
    emit tree->itemDoubleClicked(tree->currentItem(), 0);
    EXPECT_TRUE(m_opened.isEmpty());

    // A form: the toolbar and a double-click open its file through the desktop.
    tree->setCurrentItem(itemOf(*w, "PPH21_SPT"));
    EXPECT_TRUE(openEnabled(*w));
    testsupport::screenshot(w.get(), QStringLiteral("frmFormulir-form-selected"));
    // The toolbar command and a double-click both hand the launcher a path under the database's
    // Formulir folder, built from the form's stored address.
    w->bars().execute(FrmFormulir::OpenForm);
    ASSERT_EQ(m_opened.size(), 1);
    EXPECT_TRUE(m_opened[0].endsWith(QStringLiteral("Formulir/PPh21/SPT Masa PPh 21-26.xlsx")));
    tree->setCurrentItem(itemOf(*w, "KUP_BANDING")); // its address spells the folders otherwise
    emit tree->itemDoubleClicked(tree->currentItem(), 0);
    ASSERT_EQ(m_opened.size(), 2);
    EXPECT_TRUE(m_opened[1].endsWith(QStringLiteral("Formulir/KUP/Keberatan/Permohonan Banding.docx")));
    // Successful opens show no message.
    EXPECT_EQ(messages.count(), 0);

    // The file is gone.
    QFile::remove(QDir(m_database).filePath(QStringLiteral("Formulir/PPN/SPT Masa PPN 1111.xlsx")));
    tree->setCurrentItem(itemOf(*w, "PPN_1111"));
    w->bars().execute(FrmFormulir::OpenForm);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Formulir tidak ditemukan"));
    EXPECT_EQ(messages.last().title, QStringLiteral("Info"));
    EXPECT_EQ(messages.last().icon, MessageIcon::Warning);
    EXPECT_EQ(m_opened.size(), 2);

    // The desktop cannot open it: said, not silent.
    m_launchWorks = false;
    tree->setCurrentItem(itemOf(*w, "SPT_1770S"));
    w->bars().execute(FrmFormulir::OpenForm);
    ASSERT_EQ(messages.count(), 2);
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("Formulir tidak dapat dibuka")));

    // The folder, and then without it.
    m_launchWorks = true;
    // The command launches the Formulir folder itself. After the folder is removed recursively,
    // the same command reports the missing folder instead.
    w->bars().execute(FrmFormulir::ExploreFolder);
    EXPECT_TRUE(m_opened.last().endsWith(QStringLiteral("/Formulir")));
    QDir(QDir(m_database).filePath(QStringLiteral("Formulir"))).removeRecursively();
    w->bars().execute(FrmFormulir::ExploreFolder);
    EXPECT_EQ(messages.last().text, QStringLiteral("Folder Formulir tidak ditemukan"));
    EXPECT_EQ(messages.last().title, QStringLiteral("Info"));
}

// Collapsing all moves the selection to the root, a folder, so documentSelected turns false and
// the open command is disabled again.
TEST_F(FormBrowser, CollapsingMovesTheSelectionToAFolder)
{
    auto w = open();
    w->tree()->setCurrentItem(itemOf(*w, "PPH21_A1"));
    EXPECT_TRUE(openEnabled(*w));
    w->bars().execute(FrmFormulir::CollapseAll);
    EXPECT_FALSE(w->documentSelected());
    EXPECT_FALSE(openEnabled(*w));
    EXPECT_EQ(w->tree()->currentItem(), w->tree()->topLevelItem(0));
    w->bars().execute(FrmFormulir::ExpandAll);
    // Every node is visited by its form-tree index. A node without children has nothing to expand,
    // so it passes on its child count alone.
    for (int i = 0; i < w->formTree().size(); ++i)
        EXPECT_TRUE(w->item(i)->isExpanded() || w->item(i)->childCount() == 0);
}

// Closing hides the window, clears md()'s main table and relation, and leaves the code engine with
// no open tables.
TEST_F(FormBrowser, ClosingReleasesTheTable)
{
    auto w = open();
    w->bars().execute(FrmFormulir::Close);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(md().mainTable, nullptr);
    EXPECT_EQ(md().mainRelation, nullptr);
    EXPECT_TRUE(md().codeEngine->tables().empty());
}

TEST_F(FormBrowser, ABrokenTableKeepsTheWindowShut)
{
    MessageCapture messages;
    // An unknown parent: the error, titled by its number.
    {
        // The record is appended through a separate engine, with a PARENTKEY that names no node.
        // appendStart and append must both return 0.
        xbase::Engine engine;
        xbase::Table* t = engine.open(QDir(m_database).filePath(QStringLiteral("DFFORMULIR")));
        ASSERT_TRUE(t);
        ASSERT_EQ(t->appendStart(), 0);
        t->blank();
        t->field(QStringLiteral("NODEKEY"))->assign(QStringView(u"ORPHAN"));
        t->field(QStringLiteral("NODENAME"))->assign(QStringView(u"Yatim"));
        t->field(QStringLiteral("ASFOLDER"))->assignLogical(false);
        t->field(QStringLiteral("NODELEVEL"))->assignLong(2);
        t->field(QStringLiteral("PARENTKEY"))->assign(QStringView(u"NOWHERE"));
        t->field(QStringLiteral("ALAMATFORM"))->assign(QStringView(u"x.pdf"));
        ASSERT_EQ(t->append(), 0);
        // The table is closed, and the engine goes out of scope, before the load opens the folder
        // again.
        engine.close(t);
    }
    // Loading with a null parent gives no window and sets formLoadFailed. Exactly one critical
    // message appears, titled with the number asserted here, and no table stays open.
    EXPECT_EQ(LoadFrmFormulir(nullptr), nullptr);
    EXPECT_TRUE(md().formLoadFailed);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, QStringLiteral("35601"));
    EXPECT_EQ(messages.last().icon, MessageIcon::Critical);
    EXPECT_TRUE(md().codeEngine->tables().empty());
    EXPECT_EQ(md().mainTable, nullptr);

    // No table at all: shut without a word.
    md().formLoadFailed = false;
    // Both the .dbf and .cdx files are removed. The load still fails and sets the flag, but no
    // further message is added.
    for (const char* name : {"DFFORMULIR.dbf", "DFFORMULIR.cdx"})
        QFile::remove(QDir(m_database).filePath(QLatin1String(name)));
    EXPECT_EQ(LoadFrmFormulir(nullptr), nullptr);
    EXPECT_TRUE(md().formLoadFailed);
    EXPECT_EQ(messages.count(), 1);
}

TEST_F(FormBrowser, TheHomePageEntryOpensIt)
{
    // Features are registered before the lookup. The "formpajak" element resolves to an action
    // whose target has a dialog loader, and command 1027 resolves to that same target.
    registerFeatures();
    const shell::Action* action = shell::DispatchTable::forElement(QStringLiteral("formpajak"));
    ASSERT_TRUE(action);
    const shell::DialogLoader* loader = shell::FeatureRegistry::instance().dialog(action->target);
    ASSERT_TRUE(loader);
    // The loader builds the dialog with a null parent. Its title matches the tree's root caption.
    std::unique_ptr<QDialog> dialog = (*loader)(nullptr);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Formulir Perpajakan"));
    EXPECT_EQ(shell::DispatchTable::forCommand(1027)->target, action->target);
}

} // namespace
