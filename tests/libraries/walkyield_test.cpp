// The library catalogues that fill by walking their relation and yield on the way: whatever the
// event loop runs meanwhile (a click showing another record goes to it in the main table) leaves
// every record listed once, each row with its own record's texts.
#include "common/tablecalls.h"
#include "common/yield.h"
#include "docview/featuretables.h"
#include "libraries/articlecatalogue.h"
#include "libraries/courtcatalogue.h"
#include "libraries/updatehistory.h"
#include "libtestenv.h"

#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <numeric>

using namespace libraries;
using namespace common;

namespace {

// While alive, every pass of the event loop (each yield of a walk) puts the main table on one
// record, as a click on that record's catalogue row does.
class TableMover
{
public:
    // Sets the yield interval to zero for the mover's lifetime. The value SetYieldInterval returns
    // is kept and handed back in the destructor. Meanwhile the zero-interval timer fires on every
    // pass of the event loop, which the walks reach each time they yield.
    explicit TableMover(std::int32_t record) : m_interval(SetYieldInterval(0))
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this, record] {
            ModDefinition& s = md();
            // A move is counted only when the main table was on another record and GoToRecord
            // returned 0. So moves counts real relocations away from wherever the walk left the
            // table, not timer ticks.
            if (d4recNoLow(s.mainTable) != record && GoToRecord(s.mainTable, record) == 0)
                ++moves;
        });
        m_timer.start();
    }
    // Stopping the timer before restoring the interval means no move can land after the fill under
    // test has returned.
    ~TableMover()
    {
        m_timer.stop();
        SetYieldInterval(m_interval);
    }
    // Read by the test right after the fill, while the mover is still alive.
    int moves = 0;

private:
    QTimer m_timer;
    int m_interval;
};

// Which record each listed row came from, and whether its texts are that record's.
struct Listed
{
    // One entry per catalogue row, in the catalogue's own order; the test sorts it before
    // comparing.
    std::vector<std::int32_t> records;
    // A readable note for each row whose id or text belongs to a record other than its own.
    std::vector<std::string> mismatches;
};

// write puts kRecords records into the environment, spec names the tables the session opens, and
// fill loads the catalogue and checks each row against its record.
struct WalkCase
{
    const char* name;
    std::function<void(LibTestEnv&)> write;
    docview::FeatureTableSet spec;
    std::function<Listed()> fill;
};

// The mover targets record 20 (kRecords / 2), and the test demands at least 20 moves, so the walk
// must yield often.
constexpr int kRecords = 40;

} // namespace

TEST(CatalogueWalks, AMovedMainTableWhileTheFillYieldsListsEveryRecordOnceWithItsOwnTexts)
{
    const WalkCase cases[] = {
        {"court",
         [](LibTestEnv& env) {
             std::vector<sampledata::CourtDecision> decisions;
             for (int i = 1; i <= kRecords; ++i)
                 decisions.push_back(Decision(i, 2000 + i % 15, 1 + i % 2, i, QStringLiteral("Putusan %1").arg(i)));
             env.writeCourt({{1, QStringLiteral("PPh Badan"), 1}, {2, QStringLiteral("PPN"), 2}}, decisions);
         },
         CourtTablesSpec(),
         [] {
             CourtCatalogue catalogue;
             catalogue.loadAll(md());
             Listed l;
             for (const CourtRow& r : catalogue.rows()) {
                 l.records.push_back(r.record);
                 const QString category = r.record % 2 ? QStringLiteral("PPN") : QStringLiteral("PPh Badan");
                 // Ids were written as 1..kRecords in order, so each row's id must equal its
                 // record number.
                 if (r.id != r.record || r.category != category)
                     l.mismatches.push_back("record " + std::to_string(r.record) + " shows " + r.category.toStdString());
             }
             return l;
         }},
        {"articles",
         [](LibTestEnv& env) {
             std::vector<sampledata::LibraryArticle> articles;
             for (int i = 1; i <= kRecords; ++i)
                 articles.push_back({i, QStringLiteral("Artikel %1").arg(i), QStringLiteral("Penulis"),
                                     QStringLiteral("Kontan"), OneParagraphRtf(QStringLiteral("Isi"))});
             env.writeArticles(articles);
         },
         ArticleTablesSpec(),
         [] {
             ArticleCatalogue catalogue;
             catalogue.loadAll(md());
             Listed l;
             for (const ArticleRow& r : catalogue.rows()) {
                 l.records.push_back(r.record);
                 // The row title is expected with a leading blank, " Artikel N", not the written
                 // "Artikel N".
                 if (r.id != r.record || r.title != QStringLiteral(" Artikel %1").arg(r.record))
                     l.mismatches.push_back("record " + std::to_string(r.record) + " shows " + r.title.toStdString());
             }
             return l;
         }},
        {"update history",
         [](LibTestEnv& env) {
             std::vector<sampledata::UpdateHistoryEntry> entries;
             for (int i = 1; i <= kRecords; ++i) {
                 sampledata::UpdateHistoryEntry e;
                 e.id = i;
                 // The name is padded to three digits with zeros, so i = 7 gives "UPD007.zip".
                 e.name = QStringLiteral("UPD%1.zip").arg(i, 3, 10, QLatin1Char('0'));
                 e.date = QDate(2015, 1, 1).addDays(i);
                 e.size = QStringLiteral("10 KB");
                 e.realSize = 10240;
                 entries.push_back(e);
             }
             env.writeUpdateHistory(entries);
         },
         UpdateHistoryTablesSpec(),
         [] {
             UpdateHistoryCatalogue catalogue;
             // As in the other update-history tests, a completed load is expected to return false.
             EXPECT_FALSE(catalogue.loadAll(md()));
             Listed l;
             for (const UpdateHistoryRow& r : catalogue.rows()) {
                 l.records.push_back(r.record);
                 if (r.name != QStringLiteral("UPD%1.zip").arg(r.record, 3, 10, QLatin1Char('0')))
                     l.mismatches.push_back("record " + std::to_string(r.record) + " shows " + r.name.toStdString());
             }
             return l;
         }},
    };
    std::vector<std::int32_t> every(kRecords);
    // every holds 1..40, the list the sorted records must equal.
    std::iota(every.begin(), every.end(), 1);
    for (const WalkCase& c : cases) {
        // Tags any failure below with the case's name.
        SCOPED_TRACE(c.name);
        // Each case gets a fresh environment, so records from one case never reach the next.
        LibTestEnv env;
        c.write(env);
        docview::TableSession tables(c.spec);
        ASSERT_TRUE(tables.open(md()));
        Listed listed;
        int moves = 0;
        {
            // The inner block ends the mover's life before the checks, which restores the yield
            // interval and stops the moves.
            TableMover mover(kRecords / 2);
            listed = c.fill();
            moves = mover.moves;
        }
        // Fewer than 20 moves would mean the fill did not yield enough for the test to prove
        // anything.
        EXPECT_GE(moves, kRecords / 2) << "the walk yielded and the table was moved away";
        // gtest evaluates the streamed message only when the expectation fails, so front() is read
        // only from a non-empty vector.
        EXPECT_TRUE(listed.mismatches.empty()) << listed.mismatches.front();
        // Row order is the catalogue's own. Once sorted, equality with every shows that each
        // record appears exactly once, with no gaps or repeats.
        std::sort(listed.records.begin(), listed.records.end());
        EXPECT_EQ(listed.records, every);
        // The moves must not change how many records the fill counted.
        EXPECT_EQ(md().recordCount, kRecords);
    }
}
