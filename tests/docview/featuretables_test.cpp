// A feature's tables held in a session: joins made by the slave's name (a slot's table or an
// extra one), a join that cannot be made said and everything closed, the session's end closing
// the tables unless they were kept for the window's close path.
#include "common/state.h"
#include "common/tablecalls.h"
#include "docview/featuretables.h"
#include "support/smalltables.h"
#include "xbase/engine.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace common;
using namespace docview;
using testsupport::Field;

namespace {

class TableSessionTest : public ::testing::Test
{
protected:
    // Writes three small tables in a temporary folder: KATEGORI and TOPIK, each with one indexed
    // row, and DATA, with one row that holds both of their keys. That folder then becomes the
    // database folder of a fresh state.
    void SetUp() override
    {
        const QString folder = m_dir.path() + QLatin1Char('/');
        testsupport::WriteTable(folder + QStringLiteral("KATEGORI.dbf"), {Field("IDKAT", 'N', 5), Field("NAMA", 'C', 20)},
                                {{7, QStringLiteral("Umum")}},
                                {testsupport::Tag(QStringLiteral("IDKAT_TG"), "IDKAT")});
        testsupport::WriteTable(folder + QStringLiteral("TOPIK.dbf"), {Field("IDTOP", 'N', 5), Field("NAMA", 'C', 20)},
                                {{3, QStringLiteral("Pajak")}}, {testsupport::Tag(QStringLiteral("IDTOP_TG"), "IDTOP")});
        testsupport::WriteTable(folder + QStringLiteral("DATA.dbf"),
                                {Field("JUDUL", 'C', 20), Field("IDKAT", 'N', 5), Field("IDTOP", 'N', 5)},
                                {{QStringLiteral("Satu"), 7, 3}});
        resetModDefinition();
        md().codeEngine = code4initVB();
        md().databaseFolder = folder;
    }
    void TearDown() override
    {
        code4initUndo(md().codeEngine);
        resetModDefinition();
    }

    // DATA is the main table, KATEGORI the lookup slot and TOPIK an extra table; each join names
    // its slave, a field and the slave's tag, and topicTag lets a test give TOPIK a tag it lacks.
    static FeatureTableSet set(const QString& topicTag)
    {
        FeatureTableSet s;
        s.tables = {{TableSlot::Main, TableFolder::Database, "DATA"},
                    {TableSlot::Lookup, TableFolder::Database, "KATEGORI"}};
        s.extraTables = {{TableFolder::Database, "TOPIK"}};
        s.joins = {{"KATEGORI", QStringLiteral("IDKAT"), QStringLiteral("IDKAT_TG")},
                   {"TOPIK", QStringLiteral("IDTOP"), topicTag}};
        return s;
    }
    // Counts every table the engine has open, whoever opened it.
    static std::size_t openTables() { return md().codeEngine->tables().size(); }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(TableSessionTest, JoinsTheSlotAndExtraTablesByNameAndClosesWhenItEnds)
{
    ModDefinition& s = md();
    {
        // The session lives only to the closing brace, so the checks after it see what its end
        // did.
        TableSession session(set(QStringLiteral("IDTOP_TG")));
        ErrorInfo failure;
        ASSERT_TRUE(session.open(s, &failure)) << failure.text.toStdString();
        // DATA, KATEGORI and TOPIK.
        EXPECT_EQ(openTables(), 3u);
        TableHandle topics = session.extraTable(0);
        ASSERT_NE(topics, nullptr);
        // Moving the relation to its first record positions both slaves: the IDKAT of 7 and IDTOP
        // of 3 in DATA find Umum and Pajak.
        ASSERT_EQ(relate4top(s.mainRelation), 0);
        // Both slaves follow the main table's record.
        EXPECT_EQ(ReadFieldText(d4field(s.lookupTable, QStringLiteral("NAMA"))).trimmed(), QStringLiteral("Umum"));
        EXPECT_EQ(ReadFieldText(d4field(topics, QStringLiteral("NAMA"))).trimmed(), QStringLiteral("Pajak"));
    }
    // The session's end closed every table and cleared the main table and relation held in the
    // state.
    EXPECT_EQ(openTables(), 0u);
    EXPECT_EQ(s.mainTable, nullptr);
    EXPECT_EQ(s.mainRelation, nullptr);
}

TEST_F(TableSessionTest, AJoinThatCannotBeMadeIsNamedAndLeavesNothingOpen)
{
    ModDefinition& s = md();
    // TOPIK has only IDTOP_TG, so its join cannot be made.
    TableSession session(set(QStringLiteral("NOTAG_TG")));
    ErrorInfo failure;
    EXPECT_FALSE(session.open(s, &failure));
    // The message names the slave, the main table and the missing tag.
    EXPECT_EQ(failure.text, QStringLiteral("Tabel TOPIK tidak dapat dihubungkan dengan tabel DATA (NOTAG_TG)."));
    EXPECT_FALSE(session.isOpen());
    EXPECT_EQ(openTables(), 0u);
    EXPECT_EQ(s.mainRelation, nullptr);
    EXPECT_EQ(session.extraTable(0), nullptr);
}

TEST_F(TableSessionTest, KeptTablesStayOpenForTheCloseThatFollows)
{
    ModDefinition& s = md();
    FeatureTableSet tables = set(QStringLiteral("IDTOP_TG"));
    // Drops TOPIK and its join, the last one, so only DATA and KATEGORI open.
    tables.extraTables.clear();
    tables.joins.removeLast();
    {
        TableSession session(tables);
        ASSERT_TRUE(session.open(s));
        // After keep the session counts as closed, yet its end leaves the tables and the relation
        // in the state.
        session.keep();
        EXPECT_FALSE(session.isOpen());
    }
    EXPECT_EQ(openTables(), 2u);
    EXPECT_NE(s.mainRelation, nullptr);
    // CloseFeatureTables with the same set is the close path that ends them.
    CloseFeatureTables(s, tables);
    EXPECT_EQ(openTables(), 0u);
}
