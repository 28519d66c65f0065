// The filter a search dialog's criteria make, and the summary a saved result keeps of them.
#include "search/criteria.h"

#include <gtest/gtest.h>

using namespace search;

namespace {

// Baseline for every filter case: the tax family, every category and type ticked, and a date
// search from FirstSearchDate() to the newest date. By the "defaults" case below, these add no
// category, type or date clause, so the filter is only the family condition "DOKPAJAK = 1 ".
FilterInput taxDefaults()
{
    FilterInput in;
    in.family = QStringLiteral("DOKPAJAK");
    in.allCategoriesTicked = true;
    in.allTypesTicked = true;
    in.byDate = true;
    in.dateFrom = FirstSearchDate();
    in.newestDate = QDate(2015, 6, 30);
    in.dateTo = in.newestDate;
    return in;
}

} // namespace

// The seven category ticks map to the columns in a fixed order, as the expected strings show: KUP,
// PPh, PPN, PBB, BPHTB, BM, Lainnya. All ticked and none ticked both give an empty condition, so
// an empty string does not by itself say which of the two the user chose.
TEST(SearchCriteria, CategoryAndTypeConditions)
{
    EXPECT_EQ(CategoryCondition({true, true, true, true, true, true, true}), QString());
    EXPECT_EQ(CategoryCondition({false, false, false, false, false, false, false}), QString());
    EXPECT_EQ(CategoryCondition({true, false, true, false, false, false, false}),
              QStringLiteral("KUP =1 .OR. PPN =1"));
    EXPECT_EQ(CategoryCondition({false, true, true, true, true, true, true}),
              QStringLiteral("PPh =1 .OR. PPN =1 .OR. PBB =1 .OR. BPHTB =1 .OR. BM =1 .OR. Lainnya =1"));

    // Ids are passed apart from the ticks, so the conditions name ids, not positions. Here id i+1
    // sits at position i, so the unticked positions 1, 3, 5, 6 and 8 come out as IDJENIS=2, 4, 6,
    // 7 and 9.
    const std::vector<std::int32_t> ids = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Five unticked: the .NOT. form, with its leading blank.
    EXPECT_EQ(
        TypeCondition(ids, {true, false, true, false, true, false, false, true, false}),
        QStringLiteral(" .NOT. (IDJENIS=2 .OR. IDJENIS=4 .OR. IDJENIS=6 .OR. IDJENIS=7 .OR. IDJENIS=9)"));
    // Six unticked: the list of the ticked ones.
    EXPECT_EQ(TypeCondition(ids, {false, false, true, false, true, false, false, true, false}),
              QStringLiteral("(IDJENIS=3 .OR. IDJENIS=5 .OR. IDJENIS=8)"));
    // As with categories, all nine ticked and all nine unticked both give an empty condition.
    EXPECT_EQ(TypeCondition(ids, std::vector<bool>(9, true)), QString());
    EXPECT_EQ(TypeCondition(ids, std::vector<bool>(9, false)), QString());

    EXPECT_EQ(TickList({true, false, true}), QStringLiteral("True;False;True"));
    // The list is read up to the requested count, and any word but "True" reads as false. "maybe"
    // becomes false, and the missing fourth entry is filled with false.
    EXPECT_EQ(TicksFromList(QStringLiteral("True;False;maybe"), 4),
              (std::vector<bool>{true, false, false, false}));
    // Only the ticked names are kept, joined with " ; " in tick order.
    EXPECT_EQ(
        TickedNames({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, {true, false, true}),
        QStringLiteral("A ; C"));
}

// Each case starts from taxDefaults(), applies its change and must give this exact text with no
// refusal. The blanks between clauses differ from clause to clause and are compared character for
// character.
TEST(SearchCriteria, FilterAssembly)
{
    struct Case
    {
        const char* name;
        std::function<void(FilterInput&)> change;
        const char* filter;
    };
    const Case cases[] = {
        {"defaults", [](FilterInput&) {}, "DOKPAJAK = 1 "},
        {"the worked example",
         [](FilterInput& in) {
             // The category and type strings are set directly, in the form CategoryCondition and
             // TypeCondition make them. The filter puts the category condition in parentheses and
             // keeps the type condition's leading blank, which is why two blanks follow its
             // ".AND.".
             in.categoryFilter = QStringLiteral("KUP =1 .OR. PPh =1");
             in.allCategoriesTicked = false;
             in.typeFilter = QStringLiteral(" .NOT. (IDJENIS=2 .OR. IDJENIS=5)");
             in.allTypesTicked = false;
             // With numberRange off, number1 alone becomes NOMOR=17.
             in.number1 = 17;
         },
         "DOKPAJAK = 1 .AND. (KUP =1 .OR. PPh =1) .AND.  .NOT. (IDJENIS=2 .OR. IDJENIS=5) .AND. NOMOR=17"},
        {"date range",
         [](FilterInput& in) {
             // Dates inside the bounds become DTOS(TGL) comparisons in yyyyMMdd form: 2005-01-01
             // is written '20050101'.
             in.dateFrom = QDate(2005, 1, 1);
             in.dateTo = QDate(2008, 12, 31);
         },
         "DOKPAJAK = 1  .AND. DTOS(TGL)>='20050101' .AND. DTOS(TGL)<='20081231'"},
        {"dates at their bounds add nothing", [](FilterInput& in) { in.byDate = true; }, "DOKPAJAK = 1 "},
        {"year",
         [](FilterInput& in) {
             in.byDate = false;
             // With byDate off the year list is used. Index 28 is expected to give TAHUN=2010, and
             // index 0, in the next case, is the dash entry, which adds no clause.
             in.yearIndex = 28;
         },
         "DOKPAJAK = 1  .AND. TAHUN=2010"},
        {"year dash adds nothing",
         [](FilterInput& in) {
             in.byDate = false;
             in.yearIndex = 0;
         },
         "DOKPAJAK = 1 "},
        {"range", [](FilterInput& in) { in.numberRange = true, in.number1 = 3, in.number2 = 10; },
         "DOKPAJAK = 1  .AND. NOMOR >=3 .AND. NOMOR <=10"},
        {"range without a first number is the second",
         [](FilterInput& in) { in.numberRange = true, in.number1 = 0, in.number2 = 5; },
         "DOKPAJAK = 1  .AND. NOMOR=5"},
        {"range without a second number is the first",
         [](FilterInput& in) { in.numberRange = true, in.number1 = 8, in.number2 = 0; },
         "DOKPAJAK = 1  .AND. NOMOR=8"},
        {"no range: the second number is ignored", [](FilterInput& in) { in.number1 = 0, in.number2 = 5; },
         "DOKPAJAK = 1 "},
        {"all regulations, types only",
         [](FilterInput& in) {
             // An empty family drops the family clause, and the type condition then stands alone,
             // with no leading ".AND.".
             in.family.clear();
             in.typeFilter = QStringLiteral("(IDJENIS=3)");
             in.allTypesTicked = false;
         },
         "(IDJENIS=3)"},
        {"customs family, no category check",
         [](FilterInput& in) {
             // The customs family passes with allCategoriesTicked false and no category condition,
             // while the same input is refused for the tax family in RefusalsChangeNothing. The
             // category check therefore depends on the family.
             in.family = QStringLiteral("DOKBC");
             in.allCategoriesTicked = false;
             in.number1 = 4;
         },
         "DOKBC = 1  .AND. NOMOR=4"},
    };
    // A fresh input for each case, so no case's change leaks into the next.
    for (const Case& c : cases) {
        FilterInput in = taxDefaults();
        c.change(in);
        const FilterBuild b = BuildSearchFilter(in);
        // A refusal and a filter exclude each other: a built filter comes with no refusal.
        EXPECT_FALSE(b.refusal) << c.name;
        EXPECT_EQ(b.filter, QString::fromLatin1(c.filter)) << c.name;
    }
}

// Each invalid input gives a refusal carrying a message text and a title instead of a filter.
TEST(SearchCriteria, RefusalsChangeNothing)
{
    FilterInput in = taxDefaults();
    // No category ticked, with an empty categoryFilter, is refused under the tax family.
    in.allCategoriesTicked = false;
    FilterBuild b = BuildSearchFilter(in);
    ASSERT_TRUE(b.refusal);
    EXPECT_EQ(b.refusal->text, QStringLiteral("Pilih Kategori terlebih dahulu"));
    EXPECT_EQ(b.refusal->title, QStringLiteral("Kategori"));

    in = taxDefaults();
    in.allTypesTicked = false;
    b = BuildSearchFilter(in);
    ASSERT_TRUE(b.refusal);
    EXPECT_EQ(b.refusal->text, QStringLiteral("Pilih Jenis Dokumen terlebih dahulu"));

    in = taxDefaults();
    // A null start date is refused with the invalid-date message.
    in.dateFrom = QDate();
    EXPECT_EQ(BuildSearchFilter(in).refusal->text, QStringLiteral("Tanggal tidak valid"));

    // The family comes from the program's own list; anything else never reaches a query.
    in = taxDefaults();
    // A family that is not one of the program's own is refused rather than written into the filter
    // text.
    in.family = QStringLiteral("DOKPAJAK=1 .OR. .T.");
    EXPECT_TRUE(BuildSearchFilter(in).refusal);
}

// Short dates are day/month/four-digit year, with surrounding blanks trimmed. An impossible day, a
// non-date and a two-digit year each give an invalid QDate. Formatting pads day and month to two
// digits.
TEST(SearchCriteria, ShortDates)
{
    EXPECT_EQ(ParseShortDate(QStringLiteral("1/3/2000")), QDate(2000, 3, 1));
    EXPECT_EQ(ParseShortDate(QStringLiteral(" 31/12/2005 ")), QDate(2005, 12, 31));
    EXPECT_FALSE(ParseShortDate(QStringLiteral("31/02/2005")).isValid());
    EXPECT_FALSE(ParseShortDate(QStringLiteral("abc")).isValid());
    EXPECT_FALSE(ParseShortDate(QStringLiteral("1/1/05")).isValid());
    EXPECT_EQ(FormatShortDate(QDate(1983, 1, 1)), QStringLiteral("01/01/1983"));
}

// SummarizeCriteria turns criteria and the keyword list into the display fields of a saved result.
// A part that is not set shows "-", and a category or type left at all shows its "Semua" wording.
TEST(SearchCriteria, Summary)
{
    SearchCriteria c;
    c.byDate = true;
    c.dateFrom = QDate(1983, 1, 1);
    c.dateTo = QDate(2005, 12, 31);
    c.matchAll = true;
    // The keywords are joined with a blank, and matchAll true shows as "Dan".
    SearchSummary s = SummarizeCriteria(c, {QStringLiteral("pajak"), QStringLiteral("bunga")});
    EXPECT_EQ(s.topic, QStringLiteral("Semua Kategori"));
    EXPECT_EQ(s.kind, QStringLiteral("Semua Jenis"));
    EXPECT_EQ(s.dates, QStringLiteral("01/01/1983 s/d 31/12/2005"));
    EXPECT_EQ(s.year, QStringLiteral("-"));
    // The unset numbers show as "0 s/d 0", not "-".
    EXPECT_EQ(s.number, QStringLiteral("0 s/d 0"));
    EXPECT_EQ(s.keyword, QStringLiteral("pajak bunga"));
    EXPECT_EQ(s.method, QStringLiteral("Dan"));

    c = SearchCriteria();
    // Year index 23 is expected to show 2005. With byDate off, the dates field shows "-".
    c.yearIndex = 23;
    c.categoryFilter = QStringLiteral("PPh =1 .OR. PPN =1");
    c.categoryNames = QStringLiteral("PPh ; PPN");
    c.numberFrom = 5;
    c.numberTo = 20;
    // With one empty keyword, the keyword shows "-"; with matchAll off, the method reads
    // "Kalimat".
    s = SummarizeCriteria(c, {QString()});
    EXPECT_EQ(s.topic, QStringLiteral("PPh ; PPN"));
    EXPECT_EQ(s.dates, QStringLiteral("-"));
    EXPECT_EQ(s.year, QStringLiteral("2005"));
    EXPECT_EQ(s.number, QStringLiteral("5 s/d 20"));
    EXPECT_EQ(s.keyword, QStringLiteral("-"));
    EXPECT_EQ(s.method, QStringLiteral("Kalimat"));

    // A reopened saved result describes itself.
    c.saved = SearchSummary{QStringLiteral("PPh"), QStringLiteral("Semua Jenis"), QStringLiteral("-"),
                            QStringLiteral("-"),   QStringLiteral("0 s/d 0"),     QStringLiteral("bunga"),
                            QStringLiteral("Atau")};
    // Once saved is set, its fields win over the live criteria: the keyword stays "bunga" though
    // "x" is passed.
    EXPECT_EQ(SummarizeCriteria(c, {QStringLiteral("x")}).keyword, QStringLiteral("bunga"));
    // Default-constructed criteria are empty, while these, with a year, categories, numbers and a
    // saved summary set, are not.
    EXPECT_FALSE(c.isEmpty());
    EXPECT_TRUE(SearchCriteria().isEmpty());
}
