// The search over the sample database: each criterion, each keyword method, title only and a
// follow-up within a result give exactly the regulations the generator made for them, newest first.
#include "common/tablecalls.h"
#include "common/yield.h"
#include "search/searchrun.h"
#include "searchfixture.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace search;
using namespace searchtest;
using common::StoppableWork;
using sampledata::Regulation;
using common::md;

namespace {

struct Query
{
    // Cases that give {} for the query search the tax family with the phrase method, no keyword
    // and no criteria.
    QString family = QStringLiteral("DOKPAJAK");
    std::function<void(FilterInput&)> criteria;
    QString keyword;
    KeywordMethod method = KeywordMethod::Phrase;
    bool titleOnly = false;
};

FilterInput defaultsFor(const QString& family)
{
    // Every category and type is ticked and the dates run from FirstSearchDate to the family's
    // newest date. It reads md(), so a family must be open first.
    FilterInput in;
    in.family = family;
    in.allCategoriesTicked = true;
    in.allTypesTicked = true;
    in.byDate = true;
    in.dateFrom = FirstSearchDate();
    in.newestDate = md().newestDate;
    in.dateTo = in.newestDate;
    return in;
}

SearchResult run(const Query& q, const std::unordered_set<std::int32_t>* within = nullptr,
                 const SearchCallbacks& callbacks = {})
{
    FilterInput in = defaultsFor(q.family);
    // The case's criteria change the defaults after they are set, so a case touches only the
    // fields it tests.
    if (q.criteria)
        q.criteria(in);
    const FilterBuild f = BuildSearchFilter(in);
    // A refused filter is recorded as a failure, yet the search still runs so the case's own
    // checks report too.
    EXPECT_FALSE(f.refusal);
    SearchRequest req;
    req.filter = f.filter;
    req.keyword = q.keyword;
    req.method = q.method;
    req.titleOnly = q.titleOnly;
    // A null within searches the whole family; a set limits the search to those record numbers, as
    // a follow-up search does.
    req.within = within;
    return RunRegulationSearch(md(), req, callbacks);
}

bool hasAll(const QString& text, const QStringList& words)
{
    // An empty word list gives true.
    for (const QString& w : words)
        if (!HasWord(text, w))
            return false;
    return true;
}

// Two types of the tax family that have regulations in the sample.
std::pair<std::int32_t, std::int32_t> twoTaxTypes()
{
    std::vector<std::int32_t> seen;
    // Types are taken in catalogue order, so typeA and typeB are the first two distinct tax types
    // met.
    for (const Regulation& r : sample().data.regulations)
        if (r.pajak && std::find(seen.begin(), seen.end(), r.typeId) == seen.end())
            seen.push_back(r.typeId);
    EXPECT_GE(seen.size(), 2u);
    return {seen[0], seen[1]};
}

} // namespace

TEST(RegulationSearch, TableOfSearches)
{
    const auto [typeA, typeB] = twoTaxTypes();
    struct Case
    {
        const char* name;
        Query query;
        std::function<bool(const Regulation&)> expected;
    };
    const QStringList phraseWords = {QStringLiteral("pajak"), QStringLiteral("penghasilan")};
    // Each case pairs a query with a predicate over the catalogue; the run must list exactly the
    // regulations passing it, newest first.
    const Case cases[] = {
        {"everything of the family", {}, [](const Regulation&) { return true; }},
        {"category PPh",
         {QStringLiteral("DOKPAJAK"),
          [](FilterInput& in) {
              // One flag per category; the second alone stands for PPh, as the expected predicate
              // shows.
              in.categoryFilter = CategoryCondition({false, true, false, false, false, false, false});
              in.allCategoriesTicked = false;
          }},
         [](const Regulation& r) { return r.pph; }},
        {"categories KUP or PPN",
         {QStringLiteral("DOKPAJAK"),
          [](FilterInput& in) {
              in.categoryFilter = CategoryCondition({true, false, true, false, false, false, false});
              in.allCategoriesTicked = false;
          }},
         [](const Regulation& r) { return r.kup || r.ppn; }},
        {"two types",
         {QStringLiteral("DOKPAJAK"),
          [=](FilterInput& in) {
              // The type filter is raw query text; with types 4 and 7 it reads (IDJENIS=4 .OR.
              // IDJENIS=7).
              in.typeFilter = QStringLiteral("(IDJENIS=%1 .OR. IDJENIS=%2)").arg(typeA).arg(typeB);
              in.allTypesTicked = false;
          }},
         [=](const Regulation& r) { return r.typeId == typeA || r.typeId == typeB; }},
        {"all but one type",
         {QStringLiteral("DOKPAJAK"),
          [=](FilterInput& in) {
              in.typeFilter = QStringLiteral(" .NOT. (IDJENIS=%1)").arg(typeA);
              in.allTypesTicked = false;
          }},
         [=](const Regulation& r) { return r.typeId != typeA; }},
        {"date range",
         {QStringLiteral("DOKPAJAK"),
          [](FilterInput& in) {
              // The dates fall inside the sample, so both ends of the range are tested against
              // real regulations.
              in.dateFrom = QDate(2005, 3, 1);
              in.dateTo = QDate(2009, 12, 31);
          }},
         [](const Regulation& r) { return r.date >= QDate(2005, 3, 1) && r.date <= QDate(2009, 12, 31); }},
        {"one day",
         {QStringLiteral(""),
          [](FilterInput& in) {
              // An empty family lists every regulation, so the day's regulations from all families
              // must come back.
              const QDate d = sample().data.regulations[17].date;
              in.dateFrom = d;
              in.dateTo = d;
          }},
         [](const Regulation& r) { return r.date == sample().data.regulations[17].date; }},
        {"year",
         {QStringLiteral("DOKPAJAK"),
          [](FilterInput& in) {
              in.byDate = false;
              // The year index is counted from 1982, so 2011 gives 29; byDate off makes the year
              // the date criterion.
              in.yearIndex = 2011 - 1982;
          }},
         [](const Regulation& r) { return r.date.year() == 2011; }},
        {"number",
         {QStringLiteral("DOKPAJAK"), [](FilterInput& in) { in.number1 = 12; }},
         [](const Regulation& r) { return r.nomor == 12; }},
        {"number range",
         {QStringLiteral("DOKPAJAK"),
          [](FilterInput& in) { in.numberRange = true, in.number1 = 3, in.number2 = 9; }},
         [](const Regulation& r) { return r.nomor >= 3 && r.nomor <= 9; }},
        {"customs family, one word",
         {QStringLiteral("DOKBC"), {}, QStringLiteral("Tembakau"), KeywordMethod::All},
         [](const Regulation& r) { return HasWord(BodyText(r), QStringLiteral("tembakau")); }},
        {"one word, phrase method uses the index alone",
         {QStringLiteral("DOKPAJAK"), {}, QStringLiteral("bunga"), KeywordMethod::Phrase},
         [](const Regulation& r) { return HasWord(BodyText(r), QStringLiteral("bunga")); }},
        {"Dan: every word",
         {QStringLiteral("DOKPAJAK"), {}, QStringLiteral("pajak pasal penghasilan"), KeywordMethod::All},
         [](const Regulation& r) {
             return hasAll(BodyText(r),
                           {QStringLiteral("pajak"), QStringLiteral("pasal"), QStringLiteral("penghasilan")});
         }},
        {"Atau: any word, a missing word skipped",
         {QStringLiteral("DOKPAJAK"), {}, QStringLiteral("tembakau zzqqxx deposito"), KeywordMethod::Any},
         [](const Regulation& r) {
             const QString t = BodyText(r);
             return HasWord(t, QStringLiteral("tembakau")) || HasWord(t, QStringLiteral("deposito"));
         }},
        {"Kalimat: the phrase in the text a reader sees",
         {QStringLiteral("DOKPAJAK"), {}, QStringLiteral("  Pajak PENGHASILAN "), KeywordMethod::Phrase},
         [](const Regulation& r) {
             // The typed phrase has extra blanks and mixed case, yet it must match the visible
             // text case-insensitively.
             return BodyText(r).contains(QStringLiteral("pajak penghasilan"), Qt::CaseInsensitive);
         }},
        {"title only",
         {QString(), {}, QStringLiteral("bea masuk"), KeywordMethod::All, true},
         [](const Regulation& r) {
             // Only the title counts here: the words must appear in the full subject, whatever the
             // body says.
             return hasAll(TitleText(r), {QStringLiteral("bea"), QStringLiteral("masuk")});
         }},
        {"title only, phrase",
         {QString(), {}, QStringLiteral("tata cara"), KeywordMethod::Phrase, true},
         [](const Regulation& r) {
             return TitleText(r).contains(QStringLiteral("tata cara"), Qt::CaseInsensitive);
         }},
        {"keyword with criteria",
         {QStringLiteral("DOKPAJAK"),
          [](FilterInput& in) {
              in.dateFrom = QDate(2000, 1, 1);
              in.dateTo = QDate(2012, 12, 31);
          },
          QStringLiteral("penghasilan"), KeywordMethod::All},
         [](const Regulation& r) {
             return r.date.year() >= 2000 && r.date.year() <= 2012 &&
                    HasWord(BodyText(r), QStringLiteral("penghasilan"));
         }},
    };
    // Each case opens its own family, so md(), the keyword history and the settings folder start
    // fresh.
    for (const Case& c : cases) {
        OpenFamily open(c.query.family);
        const SearchResult r = run(c.query);
        const auto expected = Expected(c.query.family, c.expected);
        // An empty answer would make the case prove nothing, so the test stops there.
        ASSERT_FALSE(expected.empty()) << c.name << ": the sample has no answer, pick another case";
        EXPECT_EQ(r.outcome, SearchOutcome::Found) << c.name;
        // Comparing IDs in order checks both the set of hits and the newest-first order.
        EXPECT_EQ(IdsOfRecords(r.records), expected) << c.name;
        EXPECT_EQ(r.hitCount, int(expected.size())) << c.name;
    }
}

TEST(RegulationSearch, NotFoundCases)
{
    // One family serves every case here, so the keyword history built up by the loop is checked
    // afterwards.
    OpenFamily open(QStringLiteral("DOKPAJAK"));
    struct Case
    {
        const char* name;
        Query query;
    };
    const Case cases[] = {
        {"no regulation passes the filter",
         {QStringLiteral("DOKPAJAK"), [](FilterInput& in) { in.number1 = 99999; }, QStringLiteral("pajak")}},
        {"punctuation only", {QStringLiteral("DOKPAJAK"), {}, QStringLiteral("???")}},
        {"Dan with a missing word",
         {QStringLiteral("DOKPAJAK"), {}, QStringLiteral("pajak zzqqxx"), KeywordMethod::All}},
        {"Atau with no word found",
         {QStringLiteral("DOKPAJAK"), {}, QStringLiteral("zzqq xxyy"), KeywordMethod::Any}},
        {"a phrase in no text",
         {QStringLiteral("DOKPAJAK"), {}, QStringLiteral("penghasilan pajak pajak"), KeywordMethod::Phrase}},
        // Control words of the stored RTF are in the index, but no reader sees them.
        {"RTF markup is no hit",
         {QStringLiteral("DOKPAJAK"), {}, QStringLiteral("pard par"), KeywordMethod::Phrase}},
    };
    for (const Case& c : cases) {
        // Each search must end NotFound with an empty list, whether the filter, the keyword or the
        // phrase check ruled every regulation out.
        const SearchResult r = run(c.query);
        EXPECT_EQ(r.outcome, SearchOutcome::NotFound) << c.name;
        EXPECT_TRUE(r.records.empty()) << c.name;
    }
    // "???" never reached the history; the others did, each once, as typed.
    EXPECT_FALSE(md().keywordHistory.contains(QStringLiteral("???")));
    // A keyword with a missing word is still remembered, exactly as typed.
    EXPECT_TRUE(md().keywordHistory.contains(QStringLiteral("pajak zzqqxx")));
    // The filter that nothing passes ended before the keyword was remembered.
    EXPECT_FALSE(md().keywordHistory.contains(QStringLiteral("pajak")));
}

TEST(RegulationSearch, KeywordHistoryAndHighlightWords)
{
    OpenFamily open(QStringLiteral("DOKPAJAK"));
    QStringList remembered;
    SearchCallbacks cb;
    cb.keywordRemembered = [&](const QString& k) { remembered << k; };
    Query q;
    // The blank before Pajak and the repeated word test how the highlight words and the history
    // treat the typed text.
    q.keyword = QStringLiteral(" Pajak pajak penghasilan");
    q.method = KeywordMethod::All;
    SearchResult r = run(q, nullptr, cb);
    ASSERT_EQ(r.outcome, SearchOutcome::Found);
    // The highlight words keep the typed case and the repetition; only the blank is dropped.
    EXPECT_EQ(r.highlightWords,
              (QStringList{QStringLiteral("Pajak"), QStringLiteral("pajak"), QStringLiteral("penghasilan")}));
    q.method = KeywordMethod::Phrase;
    q.keyword = QStringLiteral(" Pajak pajak penghasilan");
    // A different method does not make the same text a new history entry.
    run(q, nullptr, cb); // the same text again: not remembered twice
    q.keyword = QStringLiteral("bunga");
    r = run(q, nullptr, cb);
    EXPECT_EQ(r.highlightWords, QStringList{QStringLiteral("bunga")});
    // The callback fires once per new keyword, with the text as typed, blanks included.
    EXPECT_EQ(remembered, (QStringList{QStringLiteral(" Pajak pajak penghasilan"), QStringLiteral("bunga")}));
    // The history holds exactly the remembered keywords, in the same order.
    EXPECT_EQ(md().keywordHistory.keys(), remembered);
}

TEST(RegulationSearch, FollowUpStaysWithinThePreviousResult)
{
    OpenFamily open(QStringLiteral("DOKPAJAK"));
    Query first;
    first.criteria = [](FilterInput& in) {
        in.dateFrom = QDate(2003, 1, 1);
        in.dateTo = QDate(2014, 12, 31);
    };
    SearchResult r1 = run(first);
    ASSERT_EQ(r1.outcome, SearchOutcome::Found);
    // Publishing makes r1's records the listed list, which the follow-up then takes as its limit.
    PublishSearchResult(md(), std::move(r1), SearchCriteria());
    const std::unordered_set<std::int32_t> previous(md().recordList.begin(), md().recordList.end());

    // The follow-up's own dates are wider, yet it keeps only what the first stage listed.
    Query second;
    second.keyword = QStringLiteral("penghasilan");
    second.method = KeywordMethod::Any;
    // The follow-up keeps default dates, wider than the first stage's, so only the within set
    // holds it to 2003 to 2014.
    const SearchResult r2 = run(second, &previous);
    ASSERT_EQ(r2.outcome, SearchOutcome::Found);
    const auto expected = Expected(QStringLiteral("DOKPAJAK"), [](const Regulation& r) {
        return r.date >= QDate(2003, 1, 1) && r.date <= QDate(2014, 12, 31) &&
               HasWord(BodyText(r), QStringLiteral("penghasilan"));
    });
    EXPECT_EQ(IdsOfRecords(r2.records), expected);

    // A blank keyword in the follow-up lists the previous result within the new criteria.
    Query third;
    third.criteria = [](FilterInput& in) {
        in.byDate = false;
        // Year index 2010 - 1982 is 28. 2010 lies inside the first stage's range, so the expected
        // answer needs no date check of its own.
        in.yearIndex = 2010 - 1982;
    };
    const SearchResult r3 = run(third, &previous);
    EXPECT_EQ(IdsOfRecords(r3.records), Expected(QStringLiteral("DOKPAJAK"),
                                                 [](const Regulation& r) { return r.date.year() == 2010; }));
}

TEST(RegulationSearch, StopDuringThePhraseScanKeepsTheHitsSoFar)
{
    OpenFamily open(QStringLiteral("DOKPAJAK"));
    // Without the stores the phrase search must read every body, which is what makes progress and
    // Stop visible.
    WithoutPhraseStores();
    Query q;
    q.keyword = QStringLiteral("pajak penghasilan");
    const auto all = Expected(QStringLiteral("DOKPAJAK"), [](const Regulation& r) {
        return BodyText(r).contains(QStringLiteral("pajak penghasilan"), Qt::CaseInsensitive);
    });
    // More than five matches leave hits after the third, so stopping at three shows the scan ended
    // early.
    ASSERT_GT(all.size(), 5u);
    // The dialog's Stop, confirmed at the third hit, reaches the scan at its next yield.
    StoppableWork scan;
    std::vector<int> percents;
    SearchCallbacks cb;
    cb.hitsChanged = [&scan](int n) {
        // Stop is requested from inside the hit callback; the search notices it only at its next
        // yield.
        if (n == 3)
            scan.stop();
    };
    cb.progress = [&](int p) { percents.push_back(p); };
    // Running inside scan.run lets scan.stop() reach the search while it yields.
    const SearchResult r = scan.run([&] { return run(q, nullptr, cb); });
    EXPECT_TRUE(r.stopped);
    ASSERT_EQ(r.outcome, SearchOutcome::Found);
    // The scan runs in list order, so the hits kept are the first three of the newest-first
    // answer.
    EXPECT_EQ(IdsOfRecords(r.records), std::vector<std::int32_t>(all.begin(), all.begin() + 3));
    EXPECT_EQ(percents.front(), 0);
    // A stopped scan never reports 100.
    EXPECT_LT(percents.back(), 100);

    // Run to the end, the bar ends at 100.
    percents.clear();
    cb.hitsChanged = {};
    // This run is outside scan.run and has no stop, so it goes to the end.
    run(q, nullptr, cb);
    EXPECT_EQ(percents.back(), 100);
}

TEST(RegulationSearch, PublishAndReload)
{
    OpenFamily open(QStringLiteral("DOKPAJAK"));
    // Copied before publishing, to check that ReloadFullList brings back the same list.
    const std::vector<std::int32_t> whole = md().recordList;
    Query q;
    q.keyword = QStringLiteral("bunga");
    SearchResult r = run(q);
    ASSERT_EQ(r.outcome, SearchOutcome::Found);
    SearchCriteria c;
    // A criteria value with one field set, to check that exactly this criteria is stored and later
    // cleared.
    c.matchPhrase = true;
    const auto records = r.records;
    PublishSearchResult(md(), std::move(r), c);
    // The published list is the search's records, in the same order.
    EXPECT_EQ(md().recordList, records);
    EXPECT_EQ(md().recordCount, std::int32_t(records.size()));
    EXPECT_TRUE(md().searchResultActive);
    EXPECT_TRUE(md().resultListed);
    EXPECT_EQ(md().highlightWords, QStringList{QStringLiteral("bunga")});
    ASSERT_EQ(md().lastSearchCriteria.size(), 1u);
    EXPECT_TRUE(md().lastSearchCriteria[0]->matchPhrase);
    // The relation is back on the family, without a sort.
    EXPECT_EQ(common::relate4count(md().mainRelation), std::int32_t(whole.size()));

    // Reloading undoes the publish: the full list, no active result, an empty highlight and empty
    // criteria.
    ReloadFullList(md());
    EXPECT_EQ(md().recordList, whole);
    EXPECT_FALSE(md().searchResultActive);
    EXPECT_FALSE(md().resultListed);
    EXPECT_EQ(md().highlightWords, QStringList{QString()});
    EXPECT_TRUE(md().lastSearchCriteria[0]->isEmpty());
}

// The search puts the family back through the regulation library's family rule: a family that is
// none of the flags lists every regulation instead of becoming part of the query.
TEST(RegulationSearch, AFamilyOutsideTheFlagsListsEveryRegulation)
{
    // No family query, so recordList holds every regulation in DFRULE.
    OpenFamily open{QString()};
    const auto every = std::int32_t(md().recordList.size());
    ASSERT_GT(every, 0);
    // Each text is not a single flag name: a condition, or a name in lower case.
    for (const char* family : {"DOKPAJAK=0 .AND. DOKBC", "DOKBC=1 .OR. DOKPAJAK", "dokpajak"}) {
        md().documentFamily = QString::fromLatin1(family);
        ResetBaseQuery(md());
        // lastResult 0 and the full count show the text never reached the query.
        EXPECT_EQ(md().lastResult, 0) << family;
        EXPECT_EQ(common::relate4count(md().mainRelation), every) << family;
    }
}

TEST(RegulationSearch, MissingIndexIsReportedAsUnavailable)
{
    OpenFamily open(QStringLiteral("DOKPAJAK"));
    // The tables are already open, so the filter still works, but the search finds its index files
    // in no such folder.
    md().databaseFolder = sample().dir.filePath(QStringLiteral("nowhere/"));
    Query q;
    q.keyword = QStringLiteral("pajak");
    EXPECT_EQ(run(q).outcome, SearchOutcome::IndexUnavailable);
}

TEST(RegulationSearch, PhraseInStoredText)
{
    // A formatting group splitting a word still matches, since the reader sees one word.
    EXPECT_TRUE(PhraseInStoredText("{\\rtf1\\ansi Pajak {\\b Peng}hasilan\\par}",
                                   QStringLiteral("pajak penghasilan")));
    EXPECT_TRUE(
        PhraseInStoredText("{\\rtf1\\ansi Pajak\r\n Penghasilan}", QStringLiteral("pajak penghasilan")));
    // A paragraph break separates the words, so the phrase is not matched across it.
    EXPECT_FALSE(
        PhraseInStoredText("{\\rtf1\\ansi Pajak\\par Penghasilan}", QStringLiteral("pajak penghasilan")));
    // Font-table text is not shown to a reader, so it is no hit.
    EXPECT_FALSE(PhraseInStoredText("{\\rtf1\\ansi {\\fonttbl{\\f0 Times New Roman;}}x}",
                                    QStringLiteral("new roman")));
    // Text without RTF markup is searched as it stands, and case is ignored.
    EXPECT_TRUE(PhraseInStoredText("Bea Masuk atas Impor", QStringLiteral("masuk ATAS")));
    // An RTF non-breaking space counts as the blank between the words.
    EXPECT_TRUE(PhraseInStoredText("{\\rtf1\\ansi Pasal\\~21}", QStringLiteral("pasal 21")));
}
