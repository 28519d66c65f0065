// The save dialog and the history dialog through their widgets: saving, reopening, deleting one,
// deleting all, backup and restore, and what the user is told when something cannot be done.
#include "common/messages.h"
#include "search/openers.h"
#include "search/saveresultdialog.h"
#include "search/searchhistorydialog.h"
#include "search/searchrun.h"
#include "searchfixture.h"
#include "shell/choices.h"
#include "shell/hintpanel.h"
#include "testsupport.h"
#include "xbase/engine.h"
#include "xbase/table.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace search;
using namespace searchtest;
using common::md;
using common::MessageAnswer;
using common::MessageCapture;

namespace {

// A search result of the tax family: regulations with "bunga", method Dan, year 2010 unset.
void makeSearchResult()
{
    SearchRequest req;
    // The family filter that later keeps the history dialog to the tax family's rows.
    req.filter = QStringLiteral("DOKPAJAK = 1 ");
    req.keyword = QStringLiteral("bunga");
    // KeywordMethod::All is what the save dialog and the history row show as "Dan".
    req.method = KeywordMethod::All;
    SearchResult r = RunRegulationSearch(md(), req);
    // This ASSERT ends only the helper. A failure is still recorded for the test that called it.
    ASSERT_EQ(r.outcome, SearchOutcome::Found);
    SearchCriteria c;
    // The date range covers every regulation, from FirstSearchDate() to the newest date the
    // program knows.
    c.byDate = true;
    c.dateFrom = FirstSearchDate();
    c.dateTo = md().newestDate;
    c.matchAll = true;
    // The result is moved into the program's state. The save dialog and SaveSearchResult read it
    // from there.
    PublishSearchResult(md(), std::move(r), c);
}

// Answers file and text prompts in place of a user. The lambdas capture this, so the fields are
// read when a prompt comes, and a Choices must stay where it was built.
struct Choices
{
    QString file;
    QString text;
    shell::ChoiceCapture capture;
    Choices()
    {
        // An empty file string stands for a cancelled file prompt.
        capture.onFile = [this](const shell::FileChoice&) { return file; };
        // The text prompt always gets an answer and is never cancelled.
        capture.onText = [this](const shell::TextChoice&) { return std::optional<QString>(text); };
    }
};

} // namespace

TEST(SaveResultDialog, ShowsTheCriteriaAndSaves)
{
    testsupport::StandInHost host;
    OpenFamily open(QStringLiteral("DOKPAJAK"));
    {
        MessageCapture messages;
        // With no search published, opening the save dialog fails and gives exactly one message.
        EXPECT_FALSE(OpenSaveResult(nullptr)); // no search yet
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text,
                  QStringLiteral(
                      "Hasil Pencarian tidak ditemukan. Anda harus melakukan pencarian terlebih dahulu."));
    }
    makeSearchResult();
    // A copy of the listed records, to prove later that saving left them as they were.
    const auto records = md().recordList;
    SaveResultDialog d(nullptr);
    // load() takes the creation time from its caller, so the label below can be checked exactly.
    ASSERT_TRUE(d.load(QDateTime(QDate(2015, 6, 30), QTime(14, 5, 9))));
    EXPECT_EQ(d.categoriesBox()->text(), QStringLiteral("Semua Kategori"));
    EXPECT_EQ(d.typesBox()->text(), QStringLiteral("Semua Jenis"));
    EXPECT_EQ(d.datesLabel()->text(), QStringLiteral("01/01/1983 s/d ") + FormatShortDate(md().newestDate));
    // An unset year shows "-", and the unset number range shows "0 s/d 0".
    EXPECT_EQ(d.yearLabel()->text(), QStringLiteral("-"));
    EXPECT_EQ(d.numberLabel()->text(), QStringLiteral("0 s/d 0"));
    EXPECT_EQ(d.keywordBox()->text(), QStringLiteral("bunga"));
    EXPECT_EQ(d.methodLabel()->text(), QStringLiteral("Dan"));
    EXPECT_EQ(d.createdLabel()->text(), QStringLiteral("30/06/2015 14:05:09"));
    // The field allows exactly the longest name the saved history accepts.
    EXPECT_EQ(d.nameField()->maxLength(), 165);
    d.nameField()->setText(QStringLiteral("Bunga"));
    d.show();
    testsupport::screenshot(&d, QStringLiteral("search-save-dialog"));

    MessageCapture messages;
    d.nameField()->setText(QStringLiteral("   "));
    EXPECT_FALSE(d.save());
    EXPECT_EQ(messages.last().text, QStringLiteral("Nama berkas tidak boleh kosong"));
    // This repeats the sample entry "PPh - Pajak Penghasilan" except for case and a trailing
    // blank, and both are ignored.
    d.nameField()->setText(QStringLiteral("pph - pajak penghasilan "));
    EXPECT_FALSE(d.save());
    EXPECT_EQ(messages.last().text,
              QStringLiteral("Nama berkas yang Anda ketikan sudah ada. Silahkan ketikan nama yang lain."));
    // A full disk: the save says so, the dialog stays open and the history keeps what it had.
    auto saved = [] {
        SearchHistory h(md());
        return h.open() ? h.count() : -1;
    };
    const int rows = saved();
    d.nameField()->setText(QStringLiteral("Bunga"));
    {
        // The limit is set to the largest SAVELIST file's current size, so any growth of the table
        // fails. It is lifted when the block closes.
        qint64 size = 0;
        for (const char* ext : {".dbf", ".fpt", ".cdx"})
            size = std::max(size, QFileInfo(md().settingsFolder + QStringLiteral("SAVELIST") + QLatin1String(ext)).size());
        testsupport::FileSizeLimit full(size);
        // Cleared so the count below holds only what the failed save reported.
        messages.clear();
        EXPECT_FALSE(d.save());
    }
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("Hasil Pencarian tidak dapat disimpan."));
    EXPECT_EQ(messages.last().title, QStringLiteral("Error Menyimpan Hasil Pencarian"));
    EXPECT_EQ(messages.last().icon, common::MessageIcon::Critical);
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(saved(), rows);
    // With room again the same name saves.
    EXPECT_TRUE(d.save());
    EXPECT_EQ(messages.last().text, QStringLiteral("Hasil Pencarian berhasil disimpan."));
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Saving changes nothing the regulation window shows.
    EXPECT_EQ(md().recordList, records);
    EXPECT_TRUE(md().searchResultActive);

    SearchHistory h(md());
    ASSERT_TRUE(h.open());
    // The new save is the last row.
    h.last();
    // Its summary keeps the method as the dialog showed it, and its stamp as compact digits.
    EXPECT_EQ(h.current()->fileName, QStringLiteral("Bunga"));
    EXPECT_EQ(h.current()->summary.method, QStringLiteral("Dan"));
    EXPECT_EQ(h.current()->created, QStringLiteral("2015063014:05:09"));
}

TEST(SearchHistoryDialog, BrowseOpenDeleteClear)
{
    testsupport::StandInHost host;
    OpenFamily open(QStringLiteral("DOKPAJAK"));
    makeSearchResult();
    // Saved straight through SaveSearchResult, without the dialog.
    ASSERT_EQ(SaveSearchResult(md(), QStringLiteral("Bunga"),
                               SummarizeCriteria(*md().lastSearchCriteria[0], md().highlightWords),
                               QDateTime(QDate(2015, 6, 30), QTime(14, 5, 9)))
                  .outcome,
              SaveOutcome::Saved);
    const auto saved = md().recordList;
    // The full list replaces the result, so the records restored by Buka can be told apart from
    // it.
    ReloadFullList(md());

    SearchHistoryDialog d(nullptr);
    ASSERT_TRUE(d.load());
    EXPECT_EQ(d.positionBox()->text(), QStringLiteral("1 dari 2")); // only the tax family's rows
    EXPECT_EQ(d.nameBox()->text(), QStringLiteral("PPh - Pajak Penghasilan"));
    d.lastButton()->click();
    EXPECT_EQ(d.positionBox()->text(), QStringLiteral("2 dari 2"));
    EXPECT_EQ(d.nameBox()->text(), QStringLiteral("Bunga"));
    EXPECT_EQ(d.createdLabel()->text(), QStringLiteral("30/06/2015 14:05:09"));
    // At the last row showNext() stays where it is.
    d.showNext();
    EXPECT_EQ(d.positionBox()->text(), QStringLiteral("2 dari 2"));
    d.show();
    testsupport::screenshot(&d, QStringLiteral("search-history-dialog"));
    d.hintToggle()->click();
    testsupport::screenshot(&d, QStringLiteral("search-history-dialog-hints-hidden"));
    // The second click restores the hint panel for the rest of the test.
    d.hintToggle()->click();

    // Buka lists the saved regulations and marks the saved words.
    d.openButton()->click();
    // Buka reports a changed list and closes the dialog as accepted.
    EXPECT_TRUE(d.listChanged());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(md().recordList, saved);
    EXPECT_TRUE(md().resultListed);
    EXPECT_EQ(md().highlightWords, QStringList{QStringLiteral("bunga")});

    // Hapus asks first; No keeps the row.
    SearchHistoryDialog e(nullptr);
    ASSERT_TRUE(e.load());
    e.showLast();
    MessageCapture messages;
    // answerNext() sets the answer to the next question asked.
    messages.answerNext(MessageAnswer::No);
    e.deleteButton()->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Hapus Berkas Bunga dari Tabel Riwayat Pencarian?"));
    EXPECT_EQ(messages.last().defaultButton, MessageAnswer::Yes);
    EXPECT_EQ(e.positionBox()->text(), QStringLiteral("2 dari 2"));
    messages.answerNext(MessageAnswer::Yes);
    e.deleteButton()->click();
    EXPECT_EQ(e.positionBox()->text(), QStringLiteral("1 dari 1"));
    // Hapus Semua in the tax window: the tax rows go, the customs row stays.
    messages.answerNext(MessageAnswer::Yes);
    e.clearButton()->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Hapus seluruh data Riwayat Pencarian?"));
    // With the history empty, Buka and Backup are disabled. Restore stays enabled so rows can be
    // brought back.
    EXPECT_EQ(e.positionBox()->text(), QStringLiteral("0 dari 0"));
    EXPECT_EQ(e.nameBox()->text(), QStringLiteral("-"));
    EXPECT_FALSE(e.openButton()->isEnabled());
    EXPECT_FALSE(e.backupButton()->isEnabled());
    EXPECT_TRUE(e.restoreButton()->isEnabled());
    // With the family switched, the dialog's load shows only the customs row, which Hapus Semua
    // left in place.
    md().documentFamily = QStringLiteral("DOKBC");
    SearchHistoryDialog customs(nullptr);
    ASSERT_TRUE(customs.load());
    EXPECT_EQ(customs.positionBox()->text(), QStringLiteral("1 dari 1"));
}

TEST(SearchHistoryDialog, BackupAndRestoreSayWhatHappened)
{
    testsupport::StandInHost host;
    OpenFamily open(QStringLiteral("DOKPAJAK"));
    Choices choices;
    // A folder outside the settings folder for backup files and missing paths.
    QTemporaryDir elsewhere;
    SearchHistoryDialog d(nullptr);
    ASSERT_TRUE(d.load());
    MessageCapture messages;

    // Cancelled: nothing at all.
    choices.file.clear();
    d.backupButton()->click();
    EXPECT_EQ(messages.count(), 0);
    // Over a live table: refused, and said so.
    choices.file = md().settingsFolder + QStringLiteral("FAVORITE.dbf");
    d.backupButton()->click();
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("Proses Backup Gagal")));
    EXPECT_EQ(messages.last().icon, common::MessageIcon::Critical);
    // Into a folder that does not exist: said so.
    choices.file = elsewhere.filePath(QStringLiteral("missing/folder/BSav.dbf"));
    d.backupButton()->click();
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("Proses Backup Gagal")));
    // A good backup.
    choices.file = elsewhere.filePath(QStringLiteral("BSav-20150630.dbf"));
    d.backupButton()->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Backup Database Riwayat Pencarian berhasil dijalankan."));
    EXPECT_TRUE(QFileInfo::exists(choices.file));
    // A backup does not change the dialog's position.
    EXPECT_EQ(d.positionBox()->text(), QStringLiteral("1 dari 1"));

    // Restore: a table of another kind, then the backup.
    choices.file = md().settingsFolder + QStringLiteral("FAVORITE.dbf");
    d.restoreButton()->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Format Database tidak sama."));
    EXPECT_EQ(messages.last().title, QStringLiteral("Invalid Format"));
    // A source file that does not exist fails the restore.
    choices.file = elsewhere.filePath(QStringLiteral("nothing.dbf"));
    d.restoreButton()->click();
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("Proses Restore Gagal")));
    messages.answerNext(MessageAnswer::Yes);
    // The history is emptied first, so the restore result shows in the count.
    d.clearButton()->click();
    EXPECT_EQ(d.positionBox()->text(), QStringLiteral("0 dari 0"));
    // A backup with no rows: nothing to restore, and the empty history stays as it is.
    const QString emptied = elsewhere.filePath(QStringLiteral("BSav-empty.dbf"));
    // Copies each file of the backup that exists under a new base name. The memo or index file may
    // be absent.
    for (const char* ext : {".dbf", ".fpt", ".cdx"}) {
        const QString from = elsewhere.filePath(QStringLiteral("BSav-20150630") + QLatin1String(ext));
        if (QFileInfo::exists(from)) {
            ASSERT_TRUE(QFile::copy(from, elsewhere.filePath(QStringLiteral("BSav-empty") + QLatin1String(ext))));
        }
    }
    {
        xbase::Engine engine;
        xbase::Table* t = engine.open(emptied);
        ASSERT_NE(t, nullptr) << qPrintable(engine.errorText());
        // Each record is marked deleted, with records numbered from 1. pack() then removes them,
        // so the copy really has no rows.
        for (std::uint32_t r = 1; r <= t->recordCount(); ++r)
            ASSERT_TRUE(t->go(r) == 0 && t->deleteRecord() == 0);
        ASSERT_EQ(t->pack(), 0);
        ASSERT_EQ(t->recordCount(), 0u);
    }
    choices.file = emptied;
    d.restoreButton()->click();
    EXPECT_EQ(messages.last().text, QStringLiteral("Tidak ada data pada database sumber."));
    EXPECT_EQ(messages.last().title, QStringLiteral("Nothing to Restore"));
    EXPECT_EQ(messages.last().icon, common::MessageIcon::Warning);
    // The empty source leaves the empty history as it was.
    EXPECT_EQ(d.positionBox()->text(), QStringLiteral("0 dari 0"));
    choices.file = elsewhere.filePath(QStringLiteral("BSav-20150630.dbf"));
    d.restoreButton()->click();
    EXPECT_EQ(messages.last().text,
              QStringLiteral("Restore Database Riwayat Pencarian berhasil dijalankan."));
    // The backup held the one sample row, and it comes back.
    EXPECT_EQ(d.positionBox()->text(), QStringLiteral("1 dari 1"));
    EXPECT_EQ(d.nameBox()->text(), QStringLiteral("PPh - Pajak Penghasilan"));
    EXPECT_FALSE(d.busy());
}

TEST(SearchHistoryDialog, AMissingTableIsSaidClearly)
{
    OpenFamily open(QStringLiteral("DOKPAJAK"));
    // Every SAVELIST file is removed, so the history table cannot be opened.
    for (const char* ext : {".dbf", ".fpt", ".cdx"})
        QFile::remove(md().settingsFolder + QStringLiteral("SAVELIST") + QLatin1String(ext));
    MessageCapture messages;
    EXPECT_FALSE(OpenSearchHistory(nullptr));
    ASSERT_EQ(messages.count(), 1);
    // The one message names both the table and the settings folder.
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("SAVELIST")));
    EXPECT_TRUE(messages.last().text.contains(md().settingsFolder));
    // The missing table is reported without marking the form load as failed.
    EXPECT_FALSE(md().formLoadFailed);
}
