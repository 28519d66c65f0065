// Tables written by other tools read as the independent readers' dumps say, and their
// index tags walk in the order the independent decoder found.
#include "xbase/cdx_p.h"
#include "xbase/engine.h"
#include "xbase/result.h"
#include "xbase/inspect.h"
#include "xbase/table.h"
#include "xbase_support.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace xbase;

namespace {

// One parameter of CorpusTableTest: a table of the corpus and the dbfread dump it is checked
// against, both resolved against xbase::testing::corpusDir().
struct CorpusTable
{
    const char* path; // relative to tests/interop/dbf
    const char* dump; // expected/<file>.dbfread.json
};

// Each entry runs both parameterised tests. Test names come from the path's complete base name
// with hyphens turned to underscores, so these base names must stay distinct. For example,
// "infused-foxprodb/FOXPRO-DB-TEST.DBC" becomes "FOXPRO_DB_TEST".
const CorpusTable kTables[] = {
    {"dbffile-vfp9_30/vfp9_30.dbf", "dbffile-vfp9_30/expected/vfp9_30.dbf.dbfread.json"},
    {"dbffile-vfp9_30_memo/vfp9_30_memo.dbf", "dbffile-vfp9_30_memo/expected/vfp9_30_memo.dbf.dbfread.json"},
    {"dbffile-vfp9_memo_bs1/vfp9_memo_bs1.dbf",
     "dbffile-vfp9_memo_bs1/expected/vfp9_memo_bs1.dbf.dbfread.json"},
    {"dbfread-memotest/memotest.dbf", "dbfread-memotest/expected/memotest.dbf.dbfread.json"},
    {"harbour-test/test.dbf", "harbour-test/expected/test.dbf.dbfread.json"},
    {"infused-cp1251/cp1251.dbf", "infused-cp1251/expected/cp1251.dbf.dbfread.json"},
    {"infused-dbase_03/dbase_03.dbf", "infused-dbase_03/expected/dbase_03.dbf.dbfread.json"},
    {"infused-dbase_30/dbase_30.dbf", "infused-dbase_30/expected/dbase_30.dbf.dbfread.json"},
    {"infused-dbase_31/dbase_31.dbf", "infused-dbase_31/expected/dbase_31.dbf.dbfread.json"},
    {"infused-dbase_32/dbase_32.dbf", "infused-dbase_32/expected/dbase_32.dbf.dbfread.json"},
    {"infused-dbase_83/dbase_83.dbf", "infused-dbase_83/expected/dbase_83.dbf.dbfread.json"},
    {"infused-dbase_f5/dbase_f5.dbf", "infused-dbase_f5/expected/dbase_f5.dbf.dbfread.json"},
    {"infused-foxprodb/FOXPRO-DB-TEST.DBC", "infused-foxprodb/expected/FOXPRO-DB-TEST.DBC.dbfread.json"},
    {"infused-foxprodb/calls.dbf", "infused-foxprodb/expected/calls.dbf.dbfread.json"},
    {"infused-foxprodb/contacts.dbf", "infused-foxprodb/expected/contacts.dbf.dbfread.json"},
    {"infused-foxprodb/setup.dbf", "infused-foxprodb/expected/setup.dbf.dbfread.json"},
    {"infused-foxprodb/types.dbf", "infused-foxprodb/expected/types.dbf.dbfread.json"},
    {"perl-xbase-afox5/afox5.dbf", "perl-xbase-afox5/expected/afox5.dbf.dbfread.json"},
    {"perl-xbase-rooms/rooms.dbf", "perl-xbase-rooms/expected/rooms.dbf.dbfread.json"},
};

// gtest finds this overload through argument-dependent lookup, because it sits in the same
// namespace as CorpusTable. A failing case is then shown by its path instead of as raw struct
// bytes.
void PrintTo(const CorpusTable& c, std::ostream* os)
{
    *os << c.path;
}

// Returns an empty object both when the file cannot be opened and when its text is not a JSON
// object, because QJsonDocument::object() is empty for a null or array document. Callers catch a
// missing or broken dump by testing isEmpty().
QJsonObject loadJson(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

} // namespace

class CorpusTableTest : public ::testing::TestWithParam<CorpusTable>
{
};

// Checks the field layout against the dump, then walks every record by number and compares each
// compared field's value with the matching dbfread record.
TEST_P(CorpusTableTest, ReadsLikeDbfread)
{
    const CorpusTable& c = GetParam();
    const QDir dir(xbase::testing::corpusDir());
    const QJsonObject expected = loadJson(dir.filePath(QString::fromLatin1(c.dump)));
    // An empty object means the dump was missing or unparsable, so nothing below could be
    // compared.
    ASSERT_FALSE(expected.isEmpty()) << c.dump;
    Engine engine;
    // Three of these files name a structural index that was not shipped with them; like other
    // readers, the records are read all the same.
    Table* t = engine.open(dir.filePath(QString::fromLatin1(c.path)), MissingIndex::Allow);
    ASSERT_NE(t, nullptr) << qPrintable(engine.errorText());

    // Fields: same names, types and widths, by position (dbfread lists _NullFlags, which
    // we hide). dbase_03 has two fields named Point_ID; dbfread's records keep only the
    // value of the last one, so earlier namesakes are not compared.
    QStringList names;
    std::vector<int> compareIndex;
    for (const QJsonValue& fv : expected.value(QStringLiteral("fields")).toArray()) {
        const QJsonObject fo = fv.toObject();
        // A dump field of type "0" has no visible counterpart in the table. Skipping it before
        // names grows keeps i equal to the field's position in t.
        if (fo.value(QStringLiteral("type")).toString() == QLatin1String("0"))
            continue;
        const int i = int(names.size());
        names << fo.value(QStringLiteral("name")).toString();
        Field* f = t->field(i);
        ASSERT_NE(f, nullptr) << qPrintable(names.back());
        // Names are compared without regard to case. The stored case of a name is not checked.
        EXPECT_EQ(f->name().compare(names.back(), Qt::CaseInsensitive), 0);
        EXPECT_EQ(QString(QChar(f->type())), fo.value(QStringLiteral("type")).toString());
        EXPECT_EQ(f->width(), fo.value(QStringLiteral("length")).toInt());
    }
    // The per-position checks above cannot notice extra fields in t; this count does.
    EXPECT_EQ(t->fieldCount(), names.size());
    // Only the last of each run of equal names is compared. For names [ID, Point_ID, X, Point_ID],
    // lastIndexOf("Point_ID") is 3, so positions 0, 2 and 3 are kept and 1 is dropped. The match
    // is case-sensitive on the dump's names.
    for (int i = 0; i < int(names.size()); ++i)
        if (names.lastIndexOf(names[i]) == i)
            compareIndex.push_back(i);
    // dbfread looks for a .dbc's memos in a .fpt; they live in the .dct, which we read.
    const bool container = QString::fromLatin1(c.path).endsWith(QLatin1String(".DBC"), Qt::CaseInsensitive);

    // Records, split as dbfread splits them: live ones first, then deleted ones.
    const QJsonArray live = expected.value(QStringLiteral("records_not_deleted")).toArray();
    // dbfread keeps each list in file order. The n-th deleted record met in record-number order
    // therefore pairs with gone[n], and likewise for live records.
    const QJsonArray gone = expected.value(QStringLiteral("records_deleted")).toArray();
    // A table holding records the dump lacks, or the reverse, fails here before the walk.
    EXPECT_EQ(int(t->recordCount()), live.size() + gone.size());
    int iLive = 0, iGone = 0, mismatches = 0;
    // Record numbers run from 1 to recordCount() inclusive.
    for (std::uint32_t r = 1; r <= t->recordCount(); ++r) {
        // go() returns 0 on success. Any other code stops this case, since the fields would hold
        // some other record.
        ASSERT_EQ(t->go(r), 0);
        const bool deleted = t->isDeleted();
        const QJsonArray& list = deleted ? gone : live;
        int& i = deleted ? iGone : iLive;
        // Stops the case instead of indexing past the list when the table has more deleted, or
        // more live, records than the dump.
        ASSERT_LT(i, list.size()) << "record " << r;
        const QJsonObject rec = list[i++].toObject();
        EXPECT_EQ(rec.value(QStringLiteral("_deleted")).toBool(), deleted);
        for (int fi : compareIndex) {
            Field& f = *t->field(fi);
            // For a .DBC the dump's memo values are not the .dct contents this table reads, so
            // they are not compared.
            if (container && f.isMemo())
                continue;
            // compareWithDbfread returns an empty string when the values agree, and otherwise a
            // description of the difference.
            const QString diff = xbase::testing::compareWithDbfread(f, rec.value(names[fi]));
            // Every mismatch is counted, but only the first nine are reported, while the count
            // runs from 1 to 9. The check after the loop still fails with the full number.
            if (!diff.isEmpty() && ++mismatches < 10)
                ADD_FAILURE() << c.path << " record " << r << ": " << qPrintable(diff);
        }
    }
    EXPECT_EQ(mismatches, 0);
    // Even with every call above succeeding, the engine must hold no error code after the whole
    // walk.
    EXPECT_EQ(engine.errorCode(), 0) << qPrintable(engine.errorText());
}

// Opens with the default handling of a missing structural index. An open that succeeds must give a
// clean inspection. A refused open must be refused for the missing index alone.
TEST_P(CorpusTableTest, IndexAgreesWithRecords)
{
    const CorpusTable& c = GetParam();
    Engine engine;
    const QString path = QDir(xbase::testing::corpusDir()).filePath(QString::fromLatin1(c.path));
    Table* t = engine.open(path);
    if (!t) {
        // Refused only for the index that is not there, by name; read without it, that is the
        // one damage the inspector sees.
        ASSERT_EQ(engine.errorCode(), rc::ErrorIndexMissing) << qPrintable(engine.errorText());
        EXPECT_TRUE(engine.errorText().contains(QStringLiteral("structural index"))) << qPrintable(engine.errorText());
        // Reopened with MissingIndex::Allow on the same engine. The one problem the inspector may
        // then report is the missing index, named as the table records it.
        t = engine.open(path, MissingIndex::Allow);
        ASSERT_NE(t, nullptr);
        ASSERT_FALSE(t->missingIndex().isEmpty());
        EXPECT_EQ(inspect::check(*t), QStringList{QStringLiteral("the structural index %1 is missing").arg(t->missingIndex())});
        return;
    }
    const QStringList problems = inspect::check(*t);
    EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join(QLatin1Char('\n')));
}

// The name generator must return a valid, unique gtest name for each parameter.
INSTANTIATE_TEST_SUITE_P(Corpus, CorpusTableTest, ::testing::ValuesIn(kTables),
                         [](const ::testing::TestParamInfo<CorpusTable>& p) {
                             QString n = QFileInfo(QString::fromLatin1(p.param.path)).completeBaseName();
                             n.replace(QLatin1Char('-'), QLatin1Char('_'));
                             return n.toStdString();
                         });

// For each tag dump, compares the tag's metadata, its record order, its stored keys, and forward
// and backward navigation through it with what the decoder recorded.
TEST(CorpusTags, WalkInTheDecodedOrder)
{
    const QDir dir(xbase::testing::corpusDir());
    const QStringList files = {QStringLiteral("infused-foxprodb/expected/calls.CDX.tags.json"),
                               QStringLiteral("infused-foxprodb/expected/contacts.CDX.tags.json"),
                               QStringLiteral("infused-foxprodb/expected/setup.CDX.tags.json"),
                               QStringLiteral("infused-foxprodb/expected/types.CDX.tags.json"),
                               QStringLiteral("perl-xbase-rooms/expected/rooms.cdx.tags.json")};
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QJsonObject expected = loadJson(dir.filePath(file));
        ASSERT_FALSE(expected.isEmpty());
        // The first path component is the corpus folder, e.g. "infused-foxprodb".
        const QString folder = file.section(QLatin1Char('/'), 0, 0);
        // completeBaseName drops the extension, so a dump file value such as "calls.CDX" yields
        // "calls". The table is opened by that extensionless path.
        const QString base = QFileInfo(expected.value(QStringLiteral("file")).toString()).completeBaseName();
        Engine engine;
        Table* t =
            engine.open(dir.filePath(folder + QLatin1Char('/') + base)); // found without regard to case
        ASSERT_NE(t, nullptr) << qPrintable(engine.errorText());
        const QJsonArray tags = expected.value(QStringLiteral("tags")).toArray();
        // Together with the lookup by name below, this count means t has exactly the dumped tags.
        EXPECT_EQ(t->tagCount(), tags.size());
        for (const QJsonValue& tv : tags) {
            const QJsonObject to = tv.toObject();
            Tag* tag = t->tag(to.value(QStringLiteral("tag")).toString());
            ASSERT_NE(tag, nullptr);
            SCOPED_TRACE(tag->name().toStdString());
            EXPECT_EQ(QString::fromLatin1(tag->keyExpression()),
                      to.value(QStringLiteral("key_expression")).toString());
            EXPECT_EQ(QString::fromLatin1(tag->forExpression()),
                      to.value(QStringLiteral("for_expression")).toString());
            EXPECT_EQ(tag->keyLength(), to.value(QStringLiteral("key_length")).toInt());
            EXPECT_EQ(tag->keyCount(), to.value(QStringLiteral("key_count")).toInt());
            std::vector<std::uint32_t> order;
            // records() fills order with record numbers in ascending key order and returns false
            // if the tag cannot be read.
            ASSERT_TRUE(tag->records(order));
            std::vector<std::uint32_t> want;
            for (const QJsonValue& r : to.value(QStringLiteral("recnos_in_ascending_key_order")).toArray())
                want.push_back(std::uint32_t(r.toInt()));
            EXPECT_EQ(order, want);
            // The stored keys are byte for byte what the decoder saw.
            std::vector<CdxEntry> entries;
            // Keys are read straight from the index through the tag's header. toHex() writes
            // lowercase hex, so the dump's strings must match it exactly.
            ASSERT_TRUE(t->index()->entries(tag->header(), entries));
            const QJsonArray keys = to.value(QStringLiteral("keys_hex")).toArray();
            ASSERT_EQ(int(entries.size()), keys.size());
            for (std::size_t i = 0; i < entries.size(); ++i)
                EXPECT_EQ(entries[i].key.toHex(), keys[int(i)].toString().toLatin1());
            // Walking the table through the tag gives the same order.
            t->selectTag(tag);
            std::vector<std::uint32_t> walked;
            // The walk ends at the first non-zero return, whether end of file or failure. For a
            // tag with no keys, top() fails at once and walked must equal an empty want.
            for (int rc = t->top(); rc == 0; rc = t->skip(1))
                walked.push_back(t->recordNumber());
            EXPECT_EQ(walked, want);
            std::vector<std::uint32_t> back;
            // Walks backward from the bottom and then reverses the list. skip(-1) is checked on
            // its own against the same ascending order.
            for (int rc = t->bottom(); rc == 0; rc = t->skip(-1))
                back.push_back(t->recordNumber());
            std::reverse(back.begin(), back.end());
            EXPECT_EQ(back, want);
        }
    }
}

// The return codes these checks pin down are: 0 for an exact or prefix match, 2 when the key is
// missed and the table is left on the next greater key, and 3 when no key is greater and the table
// is at eof.
TEST(CorpusTags, SeekFindsKeysOfForeignIndexes)
{
    Engine engine;
    Table* t =
        engine.open(QDir(xbase::testing::corpusDir()).filePath(QStringLiteral("perl-xbase-rooms/ROOMS")));
    ASSERT_NE(t, nullptr);
    t->selectTag(t->tag(QStringLiteral("roomname")));
    ASSERT_NE(t->selectedTag(), nullptr);
    // The key is padded with spaces to the field's ten characters, as the stored key is.
    EXPECT_EQ(t->seek(QByteArrayView("Mix A     ")), 0);
    EXPECT_EQ(t->field(QStringLiteral("ROOMNAME"))->raw(), QByteArray("Mix A     "));
    EXPECT_EQ(t->seek(QByteArrayView("Mix")), 0); // partial key: first "Mix..." in key order
    EXPECT_EQ(t->field(QStringLiteral("ROOMNAME"))->raw().left(3), QByteArray("Mix"));
    EXPECT_EQ(t->seek(QByteArrayView("Mix AA")), 2); // missed: on the next key
    EXPECT_EQ(t->field(QStringLiteral("ROOMNAME"))->raw(), QByteArray("Mix B     "));
    // "zzz" sorts after every key in this tag.
    EXPECT_EQ(t->seek(QByteArrayView("zzz")), 3);
    EXPECT_TRUE(t->eof());

    // The path uses "CALLS" although the table file is calls.dbf. The open finds it without regard
    // to case.
    Table* calls =
        engine.open(QDir(xbase::testing::corpusDir()).filePath(QStringLiteral("infused-foxprodb/CALLS")));
    ASSERT_NE(calls, nullptr);
    calls->selectTag(calls->tag(QStringLiteral("CALL_ID")));
    // seekNumber builds the tag's numeric key from 7, so no text has to be formatted to the key's
    // layout.
    EXPECT_EQ(calls->seekNumber(7), 0);
    EXPECT_EQ(calls->field(QStringLiteral("CALL_ID"))->toLong(), 7);
    EXPECT_EQ(calls->seek(QByteArrayView("12")), 0); // text turned into the numeric key
    // In this table the key 12 belongs to record 12.
    EXPECT_EQ(calls->recordNumber(), 12u);
}

// What the inspector says of each real table's memo: the file its memo fields use, or none. The
// version byte alone says nothing (a Visual FoxPro table without memo fields has no memo file).
// A table whose memo file is missing, or a memo file that no field uses, is said to be so.
TEST(CorpusTables, InfoSaysWhatMemoEachTableHas)
{
    const QDir corpus(xbase::testing::corpusDir());
    const struct
    {
        const char* table; // relative to the corpus
        const char* memo;  // the inspector's line
    } cases[] = {
        {"dbffile-vfp9_30/vfp9_30.dbf", "memo: none"},
        {"dbffile-vfp9_30_memo/vfp9_30_memo.dbf", "memo: fpt, file vfp9_30_memo.fpt, blocks of 64 bytes"},
        {"dbffile-vfp9_memo_bs1/vfp9_memo_bs1.dbf", "memo: fpt, file vfp9_memo_bs1.fpt, blocks of 1 byte"},
        {"dbfread-memotest/memotest.dbf", "memo: fpt, file memotest.FPT, blocks of 512 bytes"},
        {"harbour-test/test.dbf", "memo: none"},
        {"infused-cp1251/cp1251.dbf", "memo: none"},
        {"infused-dbase_03/dbase_03.dbf", "memo: none"},
        {"infused-dbase_30/dbase_30.dbf", "memo: fpt, file dbase_30.fpt, blocks of 64 bytes"},
        {"infused-dbase_31/dbase_31.dbf", "memo: none"},
        {"infused-dbase_32/dbase_32.dbf", "memo: none"},
        {"infused-dbase_83/dbase_83.dbf", "memo: dbt (dBASE III), file dbase_83.dbt, blocks of 512 bytes"},
        {"infused-dbase_f5/dbase_f5.dbf", "memo: fpt, file dbase_f5.fpt, blocks of 64 bytes"},
        {"infused-foxprodb/FOXPRO-DB-TEST.DBC", "memo: fpt, file FOXPRO-DB-TEST.DCT, blocks of 64 bytes"},
        {"infused-foxprodb/calls.dbf", "memo: fpt, file calls.FPT, blocks of 64 bytes"},
        {"infused-foxprodb/contacts.dbf", "memo: fpt, file contacts.FPT, blocks of 64 bytes"},
        {"infused-foxprodb/setup.dbf", "memo: none"},
        {"infused-foxprodb/types.dbf", "memo: none"},
        {"perl-xbase-afox5/afox5.dbf", "memo: fpt, file afox5.FPT, blocks of 64 bytes"},
        {"perl-xbase-rooms/rooms.dbf", "memo: none"},
    };
    // Opens with both allowances, so a table lacking its index or memo file still yields a line. A
    // failed open, or a count of memo lines other than one, comes back as text, so the comparison
    // reports what went wrong instead of crashing.
    const auto memoLine = [](const QString& path) {
        Engine engine;
        Table* t = engine.open(path, MissingIndex::Allow, MissingMemo::Allow);
        if (!t)
            return QStringLiteral("does not open: %1").arg(engine.errorText());
        // Keeps only the lines of inspect::info that begin with "memo: ".
        const QStringList lines = inspect::info(*t).split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^memo: ")));
        return lines.size() == 1 ? lines.front() : QStringLiteral("%1 memo lines").arg(lines.size());
    };
    QStringList listed;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        listed << QString::fromLatin1(c.table);
        EXPECT_EQ(memoLine(corpus.filePath(QString::fromLatin1(c.table))).toStdString(), c.memo);
    }
    // Every table of the corpus has its case.
    QDirIterator it(corpus.path(), {QStringLiteral("*.dbf"), QStringLiteral("*.DBF"), QStringLiteral("*.dbc"), QStringLiteral("*.DBC")},
                    QDir::Files, QDirIterator::Subdirectories);
    // relativeFilePath gives paths such as "infused-foxprodb/calls.dbf", the same form as the
    // cases. Only all-lowercase or all-uppercase extensions are matched by the filters above.
    while (it.hasNext()) {
        const QString table = corpus.relativeFilePath(it.next());
        EXPECT_TRUE(listed.contains(table)) << qPrintable(table) << " has no case";
    }

    // Copies: a table without the memo file its fields need, and a memo file beside a table
    // without memo fields.
    QTemporaryDir dir;
    // Copies both tables with their indexes but leaves out calls.FPT.
    for (const char* file : {"calls.dbf", "calls.CDX", "setup.dbf", "setup.CDX"})
        ASSERT_TRUE(QFile::copy(corpus.filePath(QStringLiteral("infused-foxprodb/%1").arg(QLatin1String(file))),
                                dir.filePath(QLatin1String(file))));
    // calls.FPT is placed beside setup.dbf under setup's name, giving a memo file that no field of
    // setup uses.
    ASSERT_TRUE(QFile::copy(corpus.filePath(QStringLiteral("infused-foxprodb/calls.FPT")),
                            dir.filePath(QStringLiteral("setup.FPT"))));
    EXPECT_EQ(memoLine(dir.filePath(QStringLiteral("calls.dbf"))).toStdString(),
              "memo: fpt, but its file calls.fpt is missing");
    EXPECT_EQ(memoLine(dir.filePath(QStringLiteral("setup.dbf"))).toStdString(),
              "memo: fpt, file setup.FPT, but no field uses it");
    // Such a table is still refused unless the opener allows it; the check names the missing file.
    Engine engine;
    // With no allowances given, the missing memo file refuses the open.
    EXPECT_EQ(engine.open(dir.filePath(QStringLiteral("calls.dbf"))), nullptr);
    EXPECT_TRUE(engine.errorText().contains(QStringLiteral("memo file"))) << qPrintable(engine.errorText());
    // MissingIndex::Refuse is harmless here because calls.CDX was copied.
    Table* calls = engine.open(dir.filePath(QStringLiteral("calls.dbf")), MissingIndex::Refuse, MissingMemo::Allow);
    ASSERT_NE(calls, nullptr);
    // The check names the full path of the missing file, in lowercase as the expected text gives
    // it.
    EXPECT_EQ(inspect::check(*calls), QStringList{QStringLiteral("the memo file %1 is missing").arg(dir.filePath(QStringLiteral("calls.fpt")))});
    // Without its file, a memo field reads as empty.
    EXPECT_TRUE(calls->field(QStringLiteral("NOTES"))->memo().isEmpty());
}
