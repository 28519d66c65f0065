// A catalogue's declared columns read from real tables: each source and format, a joined table
// followed through the relation, an unreachable record; the header-sort toggles and the counter.
#include "common/state.h"
#include "common/tablecalls.h"
#include "docview/cataloguecolumns.h"
#include "docview/featuretables.h"
#include "support/smalltables.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace common;
using namespace docview;
using testsupport::Field;

TEST(CatalogueColumns, EachSourceAndFormatReadsItsCell)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    // The lookup table holds one category, 7, indexed by the IDKAT_TG tag; the second DATA record
    // points at category 9, so it joins nothing.
    testsupport::WriteTable(folder + QStringLiteral("KATEGORI.dbf"),
                            {Field("IDKAT", 'N', 5), Field("NAMA", 'C', 20)}, {{7, QStringLiteral("Umum")}},
                            {testsupport::Tag(QStringLiteral("IDKAT_TG"), "IDKAT")});
    // STATUS is 10 characters wide, so "In Force" is stored with two trailing spaces. JUMLAH keeps
    // two decimals, so 12.75 is stored as it stands.
    testsupport::WriteTable(
        folder + QStringLiteral("DATA.dbf"),
        {Field("JUDUL", 'C', 20), Field("TGL", 'D'), Field("JUMLAH", 'N', 8, 2), Field("IDKAT", 'N', 5),
         Field("STATUS", 'C', 10)},
        {{QStringLiteral("Satu"), QDate(2001, 3, 2), 12.75, 7, QStringLiteral("In Force")},
         {QStringLiteral("Dua"), QVariant(), 3, 9, QString()}});
    resetModDefinition();
    ModDefinition& s = md();
    s.codeEngine = code4initVB();
    s.databaseFolder = folder;
    ErrorInfo failure;
    // DATA fills the main slot and KATEGORI the lookup slot, both from the database folder; any
    // error is written into failure.
    ASSERT_TRUE(OpenFeatureTables(s,
                                  {{{TableSlot::Main, TableFolder::Database, "DATA"},
                                    {TableSlot::Lookup, TableFolder::Database, "KATEGORI"}},
                                   {}},
                                  failure));
    // The lookup table follows the main record's IDKAT through the IDKAT_TG tag, so moving along
    // the relation also moves the lookup.
    relate4createSlave(s.mainRelation, s.lookupTable, QStringLiteral("IDKAT"),
                       d4tag(s.lookupTable, QStringLiteral("IDKAT_TG")));

    // Each column's position here is its cell's position in every row that is read.
    const QList<CatalogueColumn> columns{
        CatalogueColumn::rowNumber(QStringLiteral("No."), 30).formattedBy([](const QString& n) {
            return n + '.';
        }),
        CatalogueColumn::field(QStringLiteral("Judul"), 100, TableSlot::Main, QStringLiteral("JUDUL")),
        CatalogueColumn::field(QStringLiteral("Tanggal"), 75, TableSlot::Main, QStringLiteral("TGL"),
                               CellFormat::Date),
        CatalogueColumn::field(QStringLiteral("Jumlah"), 60, TableSlot::Main, QStringLiteral("JUMLAH"),
                               CellFormat::Integer),
        CatalogueColumn::field(QStringLiteral("Kategori"), 80, TableSlot::Lookup, QStringLiteral("NAMA")),
        CatalogueColumn::field(QStringLiteral("Status"), 60, TableSlot::Main, QStringLiteral("STATUS"),
                               CellFormat::AsStored),
        CatalogueColumn::field(QStringLiteral("Tanda"), 60, TableSlot::Main, QStringLiteral("TGL"))
            .formattedBy([](const QString& stored) {
                // Tanda reads TGL raw, as the engine stores it: "20010302" for the first record
                // and blanks for an empty date, which this formatter turns into "-".
                return stored.trimmed().isEmpty() ? QStringLiteral("-") : stored;
            }),
        CatalogueColumn{QStringLiteral("RecNo."), 40, Qt::AlignRight, true,
                        CatalogueColumn::Source::RecordNumber}};
    // With no measurer, the widths are the designed ones, in column order.
    EXPECT_EQ(ColumnHeaders(columns).size(), columns.size());
    EXPECT_EQ(ColumnWidths(columns).front(), 30);

    const CatalogueColumnReader reader(s, columns);
    // row(index, record) reads record 1. The row number is the index plus one, then the formatter
    // adds the dot. Date shows 20010302 as 02/03/2001, Integer cuts 12.75 to "12", AsStored keeps
    // the padding, and Kategori comes through the relation.
    EXPECT_EQ(reader.row(0, 1),
              (QStringList{QStringLiteral("1."), QStringLiteral("Satu"), QStringLiteral("02/03/2001"),
                           QStringLiteral("12"), QStringLiteral("Umum"), QStringLiteral("In Force  "),
                           QStringLiteral("20010302"), QStringLiteral("1")}));
    // The second record joins no category and has no date: nothing of the first row's texts.
    const QStringList second = reader.row(5, 2);
    ASSERT_EQ(second.size(), columns.size());
    // Index 5 gives row number 6, whatever record is read.
    EXPECT_EQ(second[0], QStringLiteral("6."));
    // A blank date goes through the same picture with eight spaces, so the expected text comes
    // from FormatDate itself.
    EXPECT_EQ(second[2], FormatDate(QStringLiteral("        "))); // the picture over a blank date
    EXPECT_EQ(second[4], QString());
    EXPECT_EQ(second[6], QStringLiteral("-"));
    EXPECT_EQ(second[7], QStringLiteral("2"));
    // DATA has two records, so record 99 gives an empty list rather than a row of blanks.
    EXPECT_TRUE(reader.row(0, 99).isEmpty());

    // Columns of numbers alone read no field: the table stays on the record it stands on.
    ASSERT_EQ(GoToRecord(s.mainTable, 1), 0);
    // The table was set to record 1, and reading record 2 through these columns must leave it
    // there.
    const CatalogueColumnReader numbers(
        s, {CatalogueColumn::recordNumber(QStringLiteral("RecNo."), 40),
            CatalogueColumn::recordNumber(QStringLiteral("ID."), 40).formattedBy([](const QString& r) {
                return QStringLiteral("#") + r;
            })});
    // Both cells give record number 2; the second is passed through its formatter.
    EXPECT_EQ(numbers.row(1, 2), (QStringList{QStringLiteral("2"), QStringLiteral("#2")}));
    EXPECT_EQ(d4recNoLow(s.mainTable), 1);

    // The tables are closed before the engine is undone, and the shared state is reset so later
    // tests start from nothing.
    CloseFeatureTables(s, {});
    code4initUndo(s.codeEngine);
    resetModDefinition();
}

TEST(CatalogueColumns, HeaderSortsToggleFromTheTagAndTheCounterReads)
{
    // One rule: column 2 sorts on TGL and tags its descending and ascending orders TGLDESC and
    // TGLASC.
    const QList<HeaderSortRule> rules{
        {2, QStringLiteral("TGL"), QStringLiteral("TGLDESC"), QStringLiteral("TGLASC")}};
    const struct
    {
        int column;
        const char* tag;
        const char* expression; // "" for no sort
        const char* newTag;
    } cases[] = {
        {2, "", "DESCEND(TGL)", "TGLDESC"},
        {2, "TGLDESC", "ASCEND(TGL)", "TGLASC"},
        {2, "TGLASC", "DESCEND(TGL)", "TGLDESC"},
        {2, "junk", "DESCEND(TGL)", "TGLDESC"},
        {1, "", "", ""},
    };
    for (const auto& c : cases) {
        // The result depends only on the current tag. No tag or an unknown tag starts descending,
        // DESC turns to ascending and ASC back to descending; a column without a rule gives no
        // sort.
        const auto sort = ToggleHeaderSort(rules, c.column, QString::fromLatin1(c.tag));
        if (!*c.expression) {
            EXPECT_FALSE(sort) << c.column;
            continue;
        }
        ASSERT_TRUE(sort) << c.tag;
        EXPECT_EQ(sort->expression, QString::fromLatin1(c.expression)) << c.tag;
        EXPECT_EQ(sort->newTag, QString::fromLatin1(c.newTag)) << c.tag;
    }
    // A command id maps to its expression; an id that is not listed gives no value.
    EXPECT_EQ(SortForCommand({{1015, QStringLiteral("ASCEND(TGL)")}}, 1015).value(),
              QStringLiteral("ASCEND(TGL)"));
    EXPECT_FALSE(SortForCommand({{1015, QStringLiteral("ASCEND(TGL)")}}, 1016));
    // The position is zero-based and shown plus one; a negative position gives no text.
    EXPECT_EQ(CounterText(0, 2543), QStringLiteral("1 dari 2543"));
    EXPECT_EQ(CounterText(-1, 5), QString());
}

// Every sort of a catalogue comes from its declared columns: the header rules (tag stems that are
// not the key kept), the ribbon's commands by slot whatever the column order, and the pop-ups in
// column order with their own captions.
TEST(CatalogueColumns, SortsAreDerivedFromTheColumnsThatDeclareThem)
{
    const auto field = [](const char* header, const char* name) {
        return CatalogueColumn::field(QString::fromUtf8(header), 80, TableSlot::Main,
                                      QString::fromLatin1(name));
    };
    // The row-number column sits at index 0, so the sortable columns are 1 to 4. Perihal declares
    // no sort and gets no rule.
    const QList<CatalogueColumn> columns{
        CatalogueColumn::rowNumber(QStringLiteral("No."), 40),
        field("Nomor Dokumen", "NOMORDOKUMEN")
            .sortedBy(QStringLiteral("NOMOR"), QStringLiteral("NO"))
            .inRibbon(RibbonSort::Second, QStringLiteral("Nomor")),
        field("Tanggal", "TGL").sortedBy(QStringLiteral("TGL")).inRibbon(RibbonSort::First),
        field("Jenis", "DESC")
            .sortedBy(QStringLiteral("LISTJENIS->DESC"), QStringLiteral("JENIS"))
            .inRibbon(RibbonSort::Third),
        field("Sumber", "SUMBER").sortedBy(QStringLiteral("SUMBER")), // header only
        field("Perihal", "PERIHAL")};

    const struct
    {
        int column;
        const char* key;
        const char* descTag;
        const char* ascTag;
    } rules[] = {{1, "NOMOR", "NODESC", "NOASC"},
                 {2, "TGL", "TGLDESC", "TGLASC"},
                 {3, "LISTJENIS->DESC", "JENISDESC", "JENISASC"},
                 {4, "SUMBER", "SUMBERDESC", "SUMBERASC"}};
    // The tag stem is the second sortedBy argument when given, otherwise the key. NOMOR with stem
    // NO gives NODESC and NOASC; SUMBER alone gives SUMBERDESC and SUMBERASC.
    const QList<HeaderSortRule> derived = HeaderSorts(columns);
    ASSERT_EQ(derived.size(), qsizetype(std::size(rules)));
    for (std::size_t i = 0; i < std::size(rules); ++i) {
        SCOPED_TRACE(rules[i].key);
        EXPECT_EQ(derived[qsizetype(i)].column, rules[i].column);
        EXPECT_EQ(derived[qsizetype(i)].expression, QString::fromLatin1(rules[i].key));
        EXPECT_EQ(derived[qsizetype(i)].descTag, QString::fromLatin1(rules[i].descTag));
        EXPECT_EQ(derived[qsizetype(i)].ascTag, QString::fromLatin1(rules[i].ascTag));
    }

    const struct
    {
        int id;
        const char* expression;
    } commands[] = {{1015, "ASCEND(TGL)"},
                    {1016, "DESCEND(TGL)"},
                    {1017, "ASCEND(NOMOR)"},
                    {1018, "DESCEND(NOMOR)"},
                    {1019, "ASCEND(LISTJENIS->DESC)"},
                    {1020, "DESCEND(LISTJENIS->DESC)"}};
    // Ids follow the ribbon slot, not the column order: First gives 1015 and 1016, Second 1017 and
    // 1018, Third 1019 and 1020, ascending before descending. Sumber is header-only and adds no
    // command.
    const QList<SortCommand> sortCommands = SortCommands(columns);
    ASSERT_EQ(sortCommands.size(), qsizetype(std::size(commands)));
    for (std::size_t i = 0; i < std::size(commands); ++i) {
        EXPECT_EQ(sortCommands[qsizetype(i)].id, commands[i].id);
        EXPECT_EQ(sortCommands[qsizetype(i)].expression, QString::fromLatin1(commands[i].expression));
    }

    // One pop-up per ribbon column, in column order. The pop-up id follows the slot (First 1055,
    // Second 1056, Third 1057). The caption is the one given to inRibbon, or the header when none
    // is given, as for Tanggal.
    const std::vector<SortColumnSpec> menu = SortMenu(columns);
    ASSERT_EQ(menu.size(), 3u);
    const struct
    {
        int popup;
        const char* caption;
        int ascending, descending;
    } popups[] = {{1056, "Nomor", 1017, 1018}, {1055, "Tanggal", 1015, 1016}, {1057, "Jenis", 1019, 1020}};
    for (std::size_t i = 0; i < menu.size(); ++i) {
        EXPECT_EQ(menu[i].popupId, popups[i].popup);
        EXPECT_EQ(menu[i].caption, QString::fromLatin1(popups[i].caption));
        EXPECT_EQ(menu[i].ascending, popups[i].ascending);
        EXPECT_EQ(menu[i].descending, popups[i].descending);
    }

    // No column sorts: nothing is derived.
    const QList<CatalogueColumn> plain{field("Negara", "NEGARA")};
    // A column without sortedBy contributes nothing to any of the three.
    EXPECT_TRUE(HeaderSorts(plain).isEmpty());
    EXPECT_TRUE(SortCommands(plain).isEmpty());
    EXPECT_TRUE(SortMenu(plain).empty());
}

// The header toggle of one catalogue: each column keeps its own tag, a column without a rule does
// nothing, and asking for the next sort leaves the tag until it is kept.
TEST(CatalogueColumns, HeaderToggleKeepsEachColumnsTag)
{
    // HeaderSortOn(1, "TGL") yields the tags TGLDESC and TGLASC for column 1, while column 2 takes
    // its rule spelled out with the NO stem.
    HeaderToggle toggle({HeaderSortOn(1, QStringLiteral("TGL")),
                         {2, QStringLiteral("NOMOR"), QStringLiteral("NODESC"), QStringLiteral("NOASC")}});
    const struct
    {
        int column;
        const char* expression; // "" for none
        const char* tagAfter;
    } clicks[] = {
        {1, "DESCEND(TGL)", "TGLDESC"}, {1, "ASCEND(TGL)", "TGLASC"},  {2, "DESCEND(NOMOR)", "NODESC"},
        {1, "DESCEND(TGL)", "TGLDESC"}, {2, "ASCEND(NOMOR)", "NOASC"}, {0, "", ""},
    };
    // Each click applies the sort and keeps its tag for that column alone. The fourth click finds
    // column 1 still on TGLASC after column 2 was clicked, so it goes descending again. Column 0
    // has no rule, so it gives no sort and no tag.
    for (const auto& c : clicks) {
        const auto sort = toggle.click(c.column);
        EXPECT_EQ(sort ? sort->expression : QString(), QString::fromLatin1(c.expression)) << c.column;
        EXPECT_EQ(toggle.tag(c.column), QString::fromLatin1(c.tagAfter)) << c.column;
    }
    // next() only computes the sort that would follow; the tag changes only once keep() stores it.
    const auto peek = toggle.next(1);
    ASSERT_TRUE(peek);
    EXPECT_EQ(peek->expression, QStringLiteral("ASCEND(TGL)"));
    EXPECT_EQ(toggle.tag(1), QStringLiteral("TGLDESC"));
    toggle.keep(1, *peek);
    EXPECT_EQ(toggle.tag(1), QStringLiteral("TGLASC"));
}

// A column with a text to fit is at least that text's width and 18 pixels at the window's font;
// the others keep their designed width.
TEST(CatalogueColumns, FitTextsWidenColumnsAtTheWindowsFont)
{
    const QList<CatalogueColumn> columns{
        CatalogueColumn::given(QStringLiteral("No."), 40).wideEnoughFor(QStringLiteral("999.")),
        CatalogueColumn::given(QStringLiteral("File Name"), 90)
            .wideEnoughFor(QStringLiteral("UPD20150601P.zip")),
        CatalogueColumn::given(QStringLiteral("Size"), 70)};
    const auto sevenPerLetter = [](const QString& text) { return int(text.size()) * 7; };
    // At 7 pixels per letter, "999." needs 4×7+18=46, which is above 40, and the file name needs
    // 16×7+18=130, which is above 90. Size has no text to fit and stays at 70. Without a measurer,
    // every column keeps its designed width.
    EXPECT_EQ(ColumnWidths(columns, sevenPerLetter), (QList<int>{46, 130, 70}));
    EXPECT_EQ(ColumnWidths(columns), (QList<int>{40, 90, 70}));
}
