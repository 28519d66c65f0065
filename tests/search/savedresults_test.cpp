// Saved search results: saving the listed result, browsing a family's history, reopening,
// deleting, backup and restore; every failure keeps the saved results whole.
#include "common/tablecalls.h"
#include "search/savedresults.h"
#include "search/searchrun.h"
#include "searchfixture.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace search;
using namespace searchtest;
using common::md;

namespace {

// Every field but keyword and method is fixed, so rows saved here differ only in those and in
// their names.
SearchSummary summaryOf(const QString& keyword, const QString& method)
{
    SearchSummary s;
    s.topic = QStringLiteral("Semua Kategori");
    s.kind = QStringLiteral("Semua Jenis");
    s.dates = QStringLiteral("01/01/1983 s/d 30/06/2015");
    s.year = QStringLiteral("-");
    s.number = QStringLiteral("0 s/d 0");
    s.keyword = keyword;
    s.method = method;
    return s;
}

// Lists a few regulations of the open family as if a search had found them.
std::vector<std::int32_t> listSome(int count)
{
    // Keeps the first count records of the family as the listed result; count must not exceed the
    // list's size, e.g. listSome(3) leaves three entries and recordCount 3.
    std::vector<std::int32_t> records(md().recordList.begin(), md().recordList.begin() + count);
    md().recordList = records;
    md().recordCount = count;
    return records;
}

// Walks from the first row for count() rows and leaves the history's position on the last row, so
// callers set the position again afterwards.
std::vector<QString> namesInHistory(SearchHistory& h)
{
    std::vector<QString> names;
    h.first();
    for (int i = 0; i < h.count(); ++i, h.next())
        names.push_back(h.current()->fileName);
    return names;
}

} // namespace

TEST(SavedResults, SaveKeepsTheListAndRefusesTakenNames)
{
    OpenFamily open(QStringLiteral("DOKPAJAK"));
    const auto records = listSome(3);
    // A fixed time, so the stored creation time can be checked exactly.
    const QDateTime made(QDate(2015, 6, 30), QTime(14, 5, 9));
    std::vector<int> percents;
    // The leading blanks in the name are kept; the history below shows it as saved.
    SaveResult r = SaveSearchResult(md(), QStringLiteral("  Bunga Deposito"),
                                    summaryOf(QStringLiteral("bunga"), QStringLiteral("Dan")), made,
                                    [&](int p) { percents.push_back(p); });
    ASSERT_EQ(r.outcome, SaveOutcome::Saved);
    // Progress is reported as percentages and must end at 100.
    EXPECT_EQ(percents.back(), 100);

    struct Refused
    {
        QString name;
        SaveOutcome outcome;
    };
    // An all-blank name is EmptyName; duplicates are found ignoring case and trailing blanks,
    // against the sample's own row and against a row of another family.
    const Refused refused[] = {
        {QStringLiteral("   "), SaveOutcome::EmptyName},
        {QStringLiteral("  BUNGA deposito   "), SaveOutcome::Duplicate},     // case and trailing blanks
        {QStringLiteral("PPh - Pajak Penghasilan"), SaveOutcome::Duplicate}, // the sample's tax row
        {QStringLiteral("kepabeanan 2010-2015"), SaveOutcome::Duplicate},    // another family's name
    };
    for (const Refused& c : refused)
        EXPECT_EQ(
            SaveSearchResult(md(), c.name, summaryOf(QStringLiteral("-"), QStringLiteral("Kalimat")), made)
                .outcome,
            c.outcome)
            << qPrintable(c.name);
    // A name of exactly kNameLimit characters is still saved.
    EXPECT_EQ(SaveSearchResult(md(), QString(kNameLimit, QLatin1Char('x')),
                               summaryOf(QStringLiteral("-"), QStringLiteral("Kalimat")), made)
                  .outcome,
              SaveOutcome::Saved);

    SearchHistory h(md());
    ASSERT_TRUE(h.open());
    // The tax window lists the sample's tax row and the two saved here, oldest first.
    EXPECT_EQ(namesInHistory(h), (std::vector<QString>{QStringLiteral("PPh - Pajak Penghasilan"),
                                                       QStringLiteral("  Bunga Deposito"),
                                                       QString(kNameLimit, QLatin1Char('x'))}));
    // first then next lands on the second row, the one saved with keyword "bunga".
    h.first();
    h.next();
    const auto row = h.current();
    ASSERT_TRUE(row);
    // Rows saved while DOKPAJAK is open carry family 1.
    EXPECT_EQ(row->family, 1);
    EXPECT_EQ(row->summary.keyword, QStringLiteral("bunga"));
    EXPECT_EQ(row->summary.method, QStringLiteral("Dan"));
    EXPECT_EQ(row->summary.year, QStringLiteral("-"));
    EXPECT_EQ(FormatCreated(row->created), QStringLiteral("30/06/2015 14:05:09"));
    // The LIST memo holds regulation IDs, not record numbers, joined by commas in the listed
    // order.
    QStringList ids;
    for (std::int32_t id : IdsOfRecords(records))
        ids << QString::number(id);
    EXPECT_EQ(row->list, ids.join(QLatin1Char(',')));
}

TEST(SavedResults, NavigationStaysOnTheRows)
{
    // An empty family name opens the all-regulations window.
    OpenFamily open{QString()};
    SearchHistory h(md());
    ASSERT_TRUE(h.open());
    ASSERT_EQ(h.count(), 2); // the all-regulations window lists every family's rows
    // previous on the first row keeps position 1, and next on the last keeps position 2; positions
    // count from 1.
    h.previous();
    EXPECT_EQ(h.position(), 1);
    EXPECT_EQ(h.current()->fileName, QStringLiteral("PPh - Pajak Penghasilan"));
    h.last();
    h.next();
    EXPECT_EQ(h.position(), 2);
    EXPECT_EQ(h.current()->fileName, QStringLiteral("Kepabeanan 2010-2015"));
}

TEST(SavedResults, ReopenListsTheFamilysRegulationsNewestFirst)
{
    OpenFamily open(QStringLiteral("DOKPAJAK"));
    const auto records = listSome(4);
    auto ids = IdsOfRecords(records);
    // A list that holds an ID twice, and one no regulation has, still reopens.
    ids.push_back(ids.front());
    QStringList list;
    for (std::int32_t id : ids)
        list << QString::number(id);
    list << QStringLiteral("999999");
    {
        // Write the row by hand, as a restored table may hold it.
        common::TableHandle t =
            common::d4open(md().codeEngine, md().settingsFolder + QStringLiteral("SAVELIST"));
        ASSERT_TRUE(t);
        common::d4appendStart(t, 0);
        common::d4blank(t);
        common::AssignFieldText(common::d4field(t, QStringLiteral("FILENAME")), QStringLiteral("Tangan"));
        common::f4assignLong(common::d4field(t, QStringLiteral("JNSPERATURAN")), 1);
        common::AssignFieldText(common::d4field(t, QStringLiteral("KEYWORD")),
                                 QStringLiteral("pajak bunga pajak"));
        common::AssignFieldText(common::d4field(t, QStringLiteral("METHOD")), QStringLiteral("Atau"));
        common::f4memoAssign(common::d4field(t, QStringLiteral("LIST")), list.join(QLatin1Char(',')));
        common::f4assignLong(common::d4field(t, QStringLiteral("NOURUT")), 9);
        common::d4append(t);
        common::d4close(t);
    }
    SearchHistory h(md());
    ASSERT_TRUE(h.open());
    // The hand-written row was appended last, so last() reaches it.
    h.last();
    ASSERT_EQ(h.current()->fileName, QStringLiteral("Tangan"));
    auto reopened = h.reopen();
    ASSERT_TRUE(reopened);
    std::vector<std::int32_t> expected = records;
    // The repeated ID and the unknown ID drop out, leaving the four records in list order.
    EXPECT_EQ(IdsOfRecords(reopened->records), IdsOfRecords(expected)); // the list was newest first already
    // The keyword "pajak bunga pajak" with method Atau gives its words once each, in first-seen
    // order.
    EXPECT_EQ(reopened->highlightWords, (QStringList{QStringLiteral("pajak"), QStringLiteral("bunga")}));

    // Set false first so the check below shows that publishing leaves the flag alone.
    md().searchResultActive = false;
    PublishSavedResult(md(), std::move(*reopened));
    // Publishing sets the list, its count and resultListed from the reopened result.
    EXPECT_EQ(md().recordList, records);
    EXPECT_EQ(md().recordCount, 4);
    EXPECT_TRUE(md().resultListed);
    EXPECT_FALSE(md().searchResultActive); // left as it was
    // A save from here describes the reopened result, not an earlier search.
    const SearchSummary s = SummarizeCriteria(*md().lastSearchCriteria[0], md().highlightWords);
    EXPECT_EQ(s.keyword, QStringLiteral("pajak bunga pajak"));
    EXPECT_EQ(s.method, QStringLiteral("Atau"));

    // Keyword "-" gives one empty word; Kalimat keeps the whole phrase as one word.
    EXPECT_EQ(HighlightWordsFor(QStringLiteral("-"), QStringLiteral("Dan")), QStringList{QString()});
    EXPECT_EQ(HighlightWordsFor(QStringLiteral("pajak penghasilan"), QStringLiteral("Kalimat")),
              QStringList{QStringLiteral("pajak penghasilan")});
}

TEST(SavedResults, DeleteOneAndClearOnlyTheListedRows)
{
    OpenFamily open(QStringLiteral("DOKPAJAK"));
    // Saves "Kedua" beside the sample's tax row, so the tax window holds two rows.
    listSome(2);
    ASSERT_EQ(SaveSearchResult(md(), QStringLiteral("Kedua"),
                               summaryOf(QStringLiteral("-"), QStringLiteral("Kalimat")),
                               QDateTime::currentDateTime())
                  .outcome,
              SaveOutcome::Saved);
    SearchHistory h(md());
    ASSERT_TRUE(h.open());
    ASSERT_EQ(h.count(), 2);
    // Deleting the last row leaves one row at position 1; clearing then empties the window to
    // position 0 with no current row.
    h.last();
    EXPECT_FALSE(h.deleteCurrent());
    EXPECT_EQ(h.count(), 1);
    EXPECT_EQ(h.position(), 1);
    EXPECT_FALSE(h.clearListed());
    EXPECT_EQ(h.count(), 0);
    EXPECT_EQ(h.position(), 0);
    EXPECT_FALSE(h.current());

    // The customs row is still there.
    md().documentFamily.clear();
    SearchHistory all(md());
    ASSERT_TRUE(all.open());
    EXPECT_EQ(namesInHistory(all), std::vector<QString>{QStringLiteral("Kepabeanan 2010-2015")});
}

TEST(SavedResults, BackupAndRestore)
{
    OpenFamily open(QStringLiteral("DOKPAJAK"));
    QTemporaryDir elsewhere;
    // The default name is "BSav-" followed by the time as year, month, day, hours, minutes and
    // seconds.
    const QString backup =
        elsewhere.filePath(DefaultSavedBackupName(QDateTime(QDate(2015, 6, 30), QTime(9, 0))));
    EXPECT_TRUE(backup.endsWith(QStringLiteral("BSav-20150630090000")));
    SearchHistory h(md());
    ASSERT_TRUE(h.open());

    // Never over a live table.
    EXPECT_EQ(h.backup(md().settingsFolder + QStringLiteral("FAVORITE")).outcome, CopyOutcome::Refused);
    EXPECT_EQ(h.backup(md().settingsFolder + QStringLiteral("savelist.dbf")).outcome, CopyOutcome::Refused);
    EXPECT_EQ(h.backup(md().databaseFolder + QStringLiteral("DFRULE")).outcome, CopyOutcome::Refused);

    // A backup cut short leaves nothing under the chosen name.
    CopyResult b = h.backup(backup, [](int) { return false; });
    EXPECT_EQ(b.outcome, CopyOutcome::CopyFailed);
    EXPECT_FALSE(QFileInfo::exists(backup + QStringLiteral(".dbf")));

    // The backup copies every family's 2 rows, while the history still shows its one DOKPAJAK row
    // at position 1.
    b = h.backup(backup);
    ASSERT_EQ(b.outcome, CopyOutcome::Done);
    EXPECT_EQ(b.rows, 2); // every family's rows
    EXPECT_EQ(h.count(), 1);
    EXPECT_EQ(h.position(), 1);

    // Change the list, then a restore that is cut short keeps it.
    listSome(1);
    ASSERT_EQ(SaveSearchResult(md(), QStringLiteral("Baru"),
                               summaryOf(QStringLiteral("-"), QStringLiteral("Kalimat")),
                               QDateTime::currentDateTime())
                  .outcome,
              SaveOutcome::Saved);
    ASSERT_TRUE(h.open());
    ASSERT_EQ(h.count(), 2);
    int calls = 0;
    // The first progress call allows the copy and the second refuses it (calls reaches 2, and 2 <
    // 2 is false), so the restore stops partway and the live rows stay.
    CopyResult r = h.restore(backup + QStringLiteral(".dbf"), [&](int) { return ++calls < 2; });
    EXPECT_EQ(r.outcome, CopyOutcome::CopyFailed);
    EXPECT_EQ(namesInHistory(h),
              (std::vector<QString>{QStringLiteral("PPh - Pajak Penghasilan"), QStringLiteral("Baru")}));

    // Sources that are refused leave SAVELIST as it is.
    EXPECT_EQ(h.restore(md().settingsFolder + QStringLiteral("SAVELIST")).outcome, CopyOutcome::Refused);
    EXPECT_EQ(h.restore(md().settingsFolder + QStringLiteral("FAVORITE")).outcome,
              CopyOutcome::FormatMismatch);
    EXPECT_EQ(h.restore(elsewhere.filePath(QStringLiteral("nothing"))).outcome, CopyOutcome::OpenFailed);
    {
        // An empty table with the backup's own fields, so the only thing wrong with it is having
        // no rows.
        common::TableHandle source = common::d4open(md().codeEngine, backup);
        ASSERT_TRUE(source);
        common::FieldList fields = common::d4fieldInfo(source);
        common::d4close(source);
        common::TableHandle empty =
            common::d4create(md().codeEngine, elsewhere.filePath(QStringLiteral("empty.dbf")), fields);
        ASSERT_TRUE(empty);
        common::d4close(empty);
    }
    EXPECT_EQ(h.restore(elsewhere.filePath(QStringLiteral("empty"))).outcome, CopyOutcome::SourceEmpty);
    // None of the refused restores changed the two live rows.
    EXPECT_EQ(h.count(), 2);

    // A complete restore replaces every row; the saved-name index works on the new table.
    r = h.restore(backup);
    ASSERT_EQ(r.outcome, CopyOutcome::Done);
    EXPECT_EQ(r.rows, 2);
    EXPECT_EQ(namesInHistory(h), std::vector<QString>{QStringLiteral("PPh - Pajak Penghasilan")});
    // The customs row, from another family, now blocks its name in any case, so the duplicate
    // check reads the restored table.
    EXPECT_EQ(SaveSearchResult(md(), QStringLiteral("KEPABEANAN 2010-2015"),
                               summaryOf(QStringLiteral("-"), QStringLiteral("Kalimat")),
                               QDateTime::currentDateTime())
                  .outcome,
              SaveOutcome::Duplicate);
}

TEST(SavedResults, MissingTableIsSaidClearly)
{
    OpenFamily open(QStringLiteral("DOKPAJAK"));
    // The table's data, memo and index files are all removed.
    for (const char* ext : {".dbf", ".fpt", ".cdx"})
        QFile::remove(md().settingsFolder + QStringLiteral("SAVELIST") + QLatin1String(ext));
    SearchHistory h(md());
    // open fails, and a save reports TableUnavailable.
    EXPECT_FALSE(h.open());
    EXPECT_EQ(
        SaveSearchResult(md(), QStringLiteral("x"), SearchSummary(), QDateTime::currentDateTime()).outcome,
        SaveOutcome::TableUnavailable);
    // The message names both the missing table and the settings folder it was looked for in.
    EXPECT_TRUE(SaveListUnavailableText(md()).contains(QStringLiteral("SAVELIST")));
    EXPECT_TRUE(SaveListUnavailableText(md()).contains(md().settingsFolder));
}
