// The widget-free rules of the regulation library: in-text links, status notices, find, zoom,
// sort toggles and the family names.
#include "regulations/catalogue.h"
#include "regulations/documentlinks.h"
#include "regulations/family.h"
#include "regulations/regulationtables.h"
#include "regulations/statusnotice.h"
#include "regulations/textsearch.h"
#include "regulations/windowplacement.h"

#include <gtest/gtest.h>

using namespace regulations;

// Entries are separated by CRLF and read as target;start;end. A line with non-numeric positions is
// kept, with its target and both positions 0, rather than dropped. LinkTarget gives a value only
// for a numeric target: 12 for "12", and none for "x".
TEST(DocumentLinks, ParsesLinesAndKeepsBadOnes)
{
    const QList<DocumentLink> links = ParseHyperlinkMemo(QStringLiteral("12;10;20\r\nx;abc;\r\n7;5;9\r\n"));
    ASSERT_EQ(links.size(), 4);
    EXPECT_EQ(links[0], (DocumentLink{QStringLiteral("12"), 10, 20}));
    EXPECT_EQ(links[1], (DocumentLink{QStringLiteral("x"), 0, 0}));
    EXPECT_EQ(links[2], (DocumentLink{QStringLiteral("7"), 5, 9}));
    // The line break at the end gives an empty entry that no position hits.
    EXPECT_EQ(links[3], (DocumentLink{QString(), 0, 0}));
    EXPECT_FALSE(LinkTarget(links[1]).has_value());
    EXPECT_EQ(LinkTarget(links[0]).value(), 12);
}

TEST(DocumentLinks, HitExcludesBothEndsAndFirstLinkWins)
{
    const QList<DocumentLink> links = ParseHyperlinkMemo(QStringLiteral("1;10;20\r\n2;15;30"));
    const struct
    {
        int position;
        int hit;
    } cases[] = {{9, -1}, {10, -1}, {11, 0}, {19, 0}, {20, 1}, {29, 1}, {30, -1}, {16, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(LinkAt(links, c.position), c.hit) << c.position;
}

TEST(StatusNotice, SentencesWordForWord)
{
    const QString t = QStringLiteral("Peraturan Menteri Keuangan");
    const QString n = QStringLiteral("12/PMK.03/2010");
    // Codes 1, 4, 7 and 9 are checked word for word. The loop below checks the opening and the
    // single link tag for all nine codes.
    EXPECT_EQ(StatusSentence(1, t, n),
              QStringLiteral(
                  "Peraturan Menteri Keuangan Nomor 12/PMK.03/2010 Sudah tidak berlaku lagi karena diganti "
                  "atau dicabut. <Hyperlink Click='HyperClick'>Klik di sini</Hyperlink> atau Klik Status "
                  "Peraturan untuk melihat peraturan yang mengganti atau mencabut Peraturan Menteri Keuangan "
                  "Nomor 12/PMK.03/2010."));
    EXPECT_EQ(StatusSentence(4, t, n),
              QStringLiteral(
                  "Peraturan Menteri Keuangan Nomor 12/PMK.03/2010 Telah mengalami perubahan atau "
                  "penyempurnaan dan kondisi terakhir peraturan tersebut sudah tidak berlaku lagi karena "
                  "diganti atau dicabut. <Hyperlink Click='HyperClick'>Klik di sini</Hyperlink> atau Klik "
                  "Status Peraturan untuk melihat detail peraturan terkait."));
    EXPECT_EQ(StatusSentence(7, t, n),
              QStringLiteral(
                  "Peraturan Menteri Keuangan Nomor 12/PMK.03/2010 Telah beberapa kali Diralat. "
                  "<Hyperlink Click='HyperClick'>Klik di sini</Hyperlink> atau Klik Status Peraturan untuk "
                  "melihat peraturan-peraturan yang meralat Peraturan Menteri Keuangan Nomor "
                  "12/PMK.03/2010."));
    EXPECT_EQ(StatusSentence(9, t, n),
              QStringLiteral(
                  "Peraturan Menteri Keuangan Nomor 12/PMK.03/2010 Telah beberapa kali Diralat dan kondisi "
                  "terakhir peraturan tersebut sudah tidak berlaku lagi karena diganti atau dicabut. "
                  "<Hyperlink Click='HyperClick'>Klik di sini</Hyperlink> atau Klik Status Peraturan untuk "
                  "melihat detail peraturan terkait."));
    // Every code begins with the type, " Nomor " and the number, and shows the link once.
    const char* heads[] = {" Sudah tidak berlaku lagi karena diganti atau dicabut. ",
                           " Telah mengalami perubahan atau penyempurnaan. ",
                           " Diralat. ",
                           " Telah mengalami perubahan atau penyempurnaan dan kondisi",
                           " Diralat dan kondisi",
                           " Telah beberapa kali mengalami perubahan atau penyempurnaan. ",
                           " Telah beberapa kali Diralat. ",
                           " Telah beberapa kali mengalami perubahan atau penyempurnaan dan kondisi",
                           " Telah beberapa kali Diralat dan kondisi"};
    // heads is indexed from zero, so code 1 is checked against heads[0] and code 9 against
    // heads[8].
    for (int code = 1; code <= 9; ++code) {
        const QString s = StatusSentence(code, t, n);
        EXPECT_TRUE(s.startsWith(t + QStringLiteral(" Nomor ") + n + QString::fromUtf8(heads[code - 1])))
            << code;
        EXPECT_EQ(s.count(QStringLiteral("<Hyperlink Click='HyperClick'>Klik di sini</Hyperlink>")), 1)
            << code;
    }
    // Codes outside 1 to 9 produce no sentence at all.
    EXPECT_TRUE(StatusSentence(0, t, n).isEmpty());
    EXPECT_TRUE(StatusSentence(10, t, n).isEmpty());

    // StatusText covers 0 to 9, and code 0 gives a dash. The codes whose sentences go on with "dan
    // kondisi" (4, 5, 8 and 9) share the short text of code 1.
    const char* texts[] = {"-",
                           "Sudah tidak berlaku lagi karena diganti atau dicabut",
                           "Telah mengalami perubahan atau penyempurnaan",
                           "Diralat",
                           "Sudah tidak berlaku lagi karena diganti atau dicabut",
                           "Sudah tidak berlaku lagi karena diganti atau dicabut",
                           "Telah beberapa kali mengalami perubahan atau penyempurnaan",
                           "Telah beberapa kali Diralat",
                           "Sudah tidak berlaku lagi karena diganti atau dicabut",
                           "Sudah tidak berlaku lagi karena diganti atau dicabut"};
    for (int code = 0; code <= 9; ++code)
        EXPECT_EQ(StatusText(code), QString::fromUtf8(texts[code])) << code;
}

TEST(StatusNotice, MarkupFramesTheSentenceAndEscapesData)
{
    // The type contains an ampersand, so the test can check that data is escaped as &amp; while
    // the fixed markup tags stay literal. Code 3 gives the one-word "Diralat." sentence.
    const QString m = StatusNoticeMarkup(3, QStringLiteral("Surat & Edaran"), QStringLiteral("S-1"));
    EXPECT_TRUE(m.startsWith(QStringLiteral("<Grid x:Name='LayoutRoot' TextBlock.FontQuality='ClearType'>")));
    EXPECT_TRUE(m.contains(QStringLiteral("<Bold>PERHATIAN :</Bold>")));
    EXPECT_TRUE(m.contains(QStringLiteral("Surat &amp; Edaran Nomor S-1 Diralat. ")));
    EXPECT_TRUE(
        m.endsWith(QStringLiteral("</Bold></TextBlock></Border></StackPanel></ScrollViewer></Grid></Grid>")));
}

// As the cases show, the fourth argument asks for whole words and the fifth for matching case.
// Searching "pajak" from 1 as a whole word without case finds "PAJAK" at 19, and with case it
// finds nothing. "hasil" is found at 10 inside "penghasilan" only when whole words are not
// required.
TEST(TextSearch, FindsWholeWordsAndCases)
{
    const QString text = QStringLiteral("Pajak penghasilan, PAJAK daerah; pajaknya");
    EXPECT_EQ(FindInText(text, QStringLiteral("pajak"), 0, true, false), 0); // a hit at the very start
    EXPECT_EQ(FindInText(text, QStringLiteral("pajak"), 1, true, false), 19);
    EXPECT_EQ(FindInText(text, QStringLiteral("pajak"), 1, true, true), -1); // "pajaknya" is no whole word
    EXPECT_EQ(FindInText(text, QStringLiteral("pajak"), 1, false, true), 33);
    EXPECT_EQ(FindInText(text, QStringLiteral("hasil"), 0, true, false), -1);
    EXPECT_EQ(FindInText(text, QStringLiteral("hasil"), 0, false, false), 10);
    EXPECT_EQ(FindInText(text, QString(), 0, false, false), -1);
    // A failed search leaves -1, so the next one starts at 0.
    EXPECT_EQ(NextFindStart(-1), 0);
}

// Each row gives a zoom, a command code and a slider position, with the zoom expected afterwards.
// For example, 100 gives 110 with command 1 and 90 with command 0, while 200 with command 1 stays
// at 200. With command 5 the position itself becomes the zoom: 50 with position 3 gives 3.
TEST(Zoom, SliderStepsAndRatios)
{
    const struct
    {
        int z, command, position, expected;
    } steps[] = {{100, 1, 0, 110}, {100, 0, 0, 90},  {95, 0, 0, 80}, {95, 1, 0, 100}, {0, 0, 0, 0},
                 {200, 1, 0, 200}, {200, 3, 0, 200}, {10, 2, 0, 0},  {50, 5, 3, 3},   {50, 6, 0, 0},
                 {50, 7, 0, 200},  {50, 4, 80, 50},  {50, 8, 80, 50}};
    for (const auto& s : steps)
        EXPECT_EQ(commandbars::ZoomAfterSliderCommand(s.z, s.command, s.position, kRegulationZoom), s.expected)
            << s.z << " " << s.command;

    // The expected numerators above 100 equal z × 51 / 100 rounded, over a denominator of 51: 110
    // gives 56.1 → 56, 150 gives 76.5 → 77, and 200 gives 102. These zooms also use the wider
    // line. 3 and 501 are expected not to apply.
    const struct
    {
        int z;
        bool applies;
        int num, den, width;
    } zooms[] = {{110, true, 56, 51, 21000}, {150, true, 77, 51, 21000}, {200, true, 102, 51, 21000},
                 {90, true, 90, 100, 11500}, {100, true, 0, 0, 11500},   {3, false, 0, 0, 11500},
                 {501, false, 0, 0, 11500}};
    for (const auto& z : zooms) {
        const ViewZoom v = ZoomFor(z.z);
        EXPECT_EQ(v.applies, z.applies) << z.z;
        // Ratio and width are compared only when the zoom applies, since the other fields are not
        // expected to mean anything otherwise.
        if (v.applies) {
            EXPECT_EQ(v.numerator, z.num) << z.z;
            EXPECT_EQ(v.denominator, z.den) << z.z;
            EXPECT_EQ(v.lineWidthTwips, z.width) << z.z;
        }
    }
}

TEST(CatalogueRules, HeaderClicksAlternateFromTheColumnsTag)
{
    const QList<docview::HeaderSortRule> headerSorts = docview::HeaderSorts(CatalogueColumns());
    const QList<docview::SortCommand> sortCommands = docview::SortCommands(CatalogueColumns());
    // With no current tag, the date header sorts descending and reports the tag TGLDESC. Passing
    // that tag back on the next click flips the sort to ascending.
    auto sort = docview::ToggleHeaderSort(headerSorts, ColumnDate, QString());
    ASSERT_TRUE(sort);
    EXPECT_EQ(sort->expression, QStringLiteral("DESCEND(TGL)"));
    EXPECT_EQ(sort->newTag, QStringLiteral("TGLDESC"));
    sort = docview::ToggleHeaderSort(headerSorts, ColumnDate, sort->newTag);
    EXPECT_EQ(sort->expression, QStringLiteral("ASCEND(TGL)"));
    EXPECT_EQ(docview::ToggleHeaderSort(headerSorts, ColumnNumber, QStringLiteral("NODESC"))->expression,
              QStringLiteral("ASCEND(NOMOR)"));
    // An unknown tag such as "junk" is treated as not sorted by this column, so the first click
    // gives descending.
    EXPECT_EQ(docview::ToggleHeaderSort(headerSorts, ColumnType, QStringLiteral("junk"))->expression,
              QStringLiteral("DESCEND(LISTJENIS->DESC)"));
    // "Jenis" sorts by the type's description but keeps a tag of its own.
    EXPECT_EQ(docview::ToggleHeaderSort(headerSorts, ColumnType, QStringLiteral("JENISDESC"))->newTag,
              QStringLiteral("JENISASC"));
    // The number-of-row and subject columns have no header sort, so clicks on them give nothing.
    EXPECT_FALSE(docview::ToggleHeaderSort(headerSorts, ColumnNo, QString()));
    EXPECT_FALSE(docview::ToggleHeaderSort(headerSorts, ColumnSubject, QString()));
    // Command 1015 maps to ascending date and 1020 to descending type. 1021 has no sort.
    EXPECT_EQ(docview::SortForCommand(sortCommands, 1015).value(), QStringLiteral("ASCEND(TGL)"));
    EXPECT_EQ(docview::SortForCommand(sortCommands, 1020).value(),
              QStringLiteral("DESCEND(LISTJENIS->DESC)"));
    EXPECT_FALSE(docview::SortForCommand(sortCommands, 1021));
}

TEST(Families, FiltersAndNames)
{
    // Each known flag becomes "FLAG=1". The empty family gives an empty filter, which lists every
    // regulation.
    EXPECT_EQ(FamilyFilter(QStringLiteral("DOKPAJAK")), QStringLiteral("DOKPAJAK=1"));
    EXPECT_EQ(FamilyFilter(QStringLiteral("DOKBC")), QStringLiteral("DOKBC=1"));
    EXPECT_EQ(FamilyFilter(QString()), QString());
    // Only the three flags can become a query.
    EXPECT_EQ(FamilyFilter(QStringLiteral("ID=1 .OR. .T.")), QString());
    EXPECT_EQ(FamilyName(QStringLiteral("DOKBC")), QStringLiteral("Peraturan Bea Cukai"));
    EXPECT_EQ(FamilyName(QStringLiteral("DOKTAMBAH")), QStringLiteral("Peraturan Lainnya"));
    EXPECT_EQ(FamilyName(QString()), QStringLiteral("Semua Peraturan"));
    EXPECT_EQ(FamilyName(QStringLiteral("DOKPAJAK")), QStringLiteral("Peraturan Pajak"));
}

// The family condition is made of the program's own flag names: whatever `documentFamily` holds,
// nothing of it but one of the three flags reaches a query, and the rest lists every regulation.
TEST(Families, OnlyTheThreeFlagsReachAQuery)
{
    struct Case
    {
        QString family;
        const char* filter;
        const char* searchTerm;
        bool known;
    };
    // Each case gives the family text, the filter and the search term expected for it, and whether
    // it is known. The search term differs from the filter by spaces around "=" and one trailing
    // space.
    const Case cases[] = {
        {QStringLiteral("DOKPAJAK"), "DOKPAJAK=1", "DOKPAJAK = 1 ", true},
        {QStringLiteral("DOKBC"), "DOKBC=1", "DOKBC = 1 ", true},
        {QStringLiteral("DOKTAMBAH"), "DOKTAMBAH=1", "DOKTAMBAH = 1 ", true},
        {QString(), "", "", true},
        // Near misses: the flags are spelt exactly.
        {QStringLiteral("dokpajak"), "", "", false},
        {QStringLiteral("DOKPAJAK "), "", "", false},
        {QStringLiteral(" DOKBC"), "", "", false},
        {QString::fromLatin1("DOKPAJAK\0X", 10), "", "", false},
        {QStringLiteral("DOKBC\n"), "", "", false},
        // Conditions and other fields of their own.
        {QStringLiteral("DOKPAJAK=0 .AND. DOKBC"), "", "", false},
        {QStringLiteral("DOKPAJAK=1 .OR. .T."), "", "", false},
        {QStringLiteral("DOKBC) .OR. (.T."), "", "", false},
        {QStringLiteral("ID"), "", "", false},
        {QStringLiteral("DELETED()"), "", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FamilyFilter(c.family), QString::fromLatin1(c.filter)) << c.family.toStdString();
        EXPECT_EQ(FamilySearchTerm(c.family), QString::fromLatin1(c.searchTerm)) << c.family.toStdString();
        EXPECT_EQ(IsKnownFamily(c.family), c.known) << c.family.toStdString();
        // Every unknown family falls back to the all-regulations name, the same as the empty one.
        if (!c.known) {
            EXPECT_EQ(FamilyName(c.family), QStringLiteral("Semua Peraturan"));
        }
    }
}

TEST(WindowPlacement, BesideThePaneOverTheOwnersDocumentSide)
{
    // The screen is 1600 by 1000, and most cases ask for a 796 by 574 window.
    const QRect screen(0, 0, 1600, 1000);
    const QSize linked(796, 574);
    const struct
    {
        const char* what;
        QRect pane;
        QRect owner;
        QSize size;
        QRect expected;
    } cases[] = {
        {"pane left: to its right, level with it", {0, 100, 300, 800}, {0, 0, 1600, 1000}, linked,
         {300, 100, 796, 574}},
        {"pane right: to its left, ending at its edge", {1300, 100, 300, 800}, {0, 0, 1600, 1000}, linked,
         {504, 100, 796, 574}},
        {"pane on top: below it", {0, 100, 1600, 250}, {0, 0, 1600, 1000}, linked, {0, 350, 796, 574}},
        {"pane at the bottom: above it", {0, 700, 1600, 250}, {0, 0, 1600, 1000}, linked, {0, 126, 796, 574}},
        {"a narrow side gives a narrower window", {0, 100, 1100, 800}, {0, 0, 1600, 1000}, linked,
         {1100, 100, 500, 574}},
        {"a low pane keeps the window on the screen", {0, 600, 300, 390}, {0, 500, 1600, 500}, linked,
         {300, 426, 796, 574}},
        {"an owner away from the pane's side: its side wins", {800, 0, 300, 1000}, {0, 0, 1100, 1000}, linked,
         {4, 0, 796, 574}},
        {"no side holds the smallest window: as little over the pane as the screen allows",
         {200, 0, 1200, 1000}, {0, 0, 1600, 1000}, linked, {1240, 0, 360, 574}},
        {"a pane over the whole screen leaves no room", {0, 0, 1600, 1000}, {0, 0, 1600, 1000}, linked, {}},
        {"an empty pane: the window system places it", {}, {0, 0, 1600, 1000}, linked, {}},
        {"a pane off the screen", {2000, 0, 300, 1000}, {0, 0, 1600, 1000}, linked, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect got = regulations::PlaceBeside(c.pane, c.owner, c.size, screen);
        EXPECT_EQ(got, c.expected);
        // A null rectangle means the window is not placed, so only placed results are checked
        // against the screen.
        if (!got.isNull()) {
            EXPECT_TRUE(screen.contains(got));
        }
    }
}
