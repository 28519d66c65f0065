// The sample database: deterministic, consistent tables, links that land on their text, word
// indexes that agree with the stored bodies, and the tool's refusal to touch existing folders.
#include "common/dbsource.h"
#include "common/files.h"
#include "common/tablecalls.h"
#include "richtext/richeditpositions.h"
#include "richtext/rtf.h"
#include "sampledb/sampledata.h"
#include "search/words.h"
#include "testprograms.h"
#include "testsupport.h"
#include "xbase/codepage.h"
#include "xbase/inspect.h"
#include "xbase/table.h"
#include "xbase/tag.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace common;
using namespace sampledata;

namespace {

// Owns the temporary folder that holds one generated database. The settings folder and the table
// folder beneath it are removed with it when the Built is destroyed.
struct Built
{
    QTemporaryDir dir;
    QString settings;
    QString database;
};

// Generates `regulations` regulations from `seed` into a fresh temporary folder. A failed build is
// recorded, but the Built is still returned. The recorded database folder is a fixed path, which
// later tests expect to read back from DBSOURCE.
std::unique_ptr<Built> build(int regulations, std::uint64_t seed)
{
    auto b = std::make_unique<Built>();
    b->settings = b->dir.filePath(QStringLiteral("Vestara 6.0"));
    // The table folder lies inside the settings folder, so a snapshot of the settings folder
    // covers the tables too.
    b->database = b->dir.filePath(QStringLiteral("Vestara 6.0/Table"));
    Options o;
    o.regulations = regulations;
    o.seed = seed;
    o.recordedDatabaseFolder = QStringLiteral("/home/user/Documents/Vestara 6.0/Table");
    const ErrorInfo e = BuildSampleDatabase(b->settings, b->database, o);
    EXPECT_FALSE(e.failed()) << qPrintable(e.text);
    return b;
}

// Every file under `root` by relative path; the date bytes of table headers are masked.
QMap<QString, QByteArray> snapshot(const QString& root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        QByteArray bytes = f.readAll();
        // Bytes 1 to 3 of a .dbf header hold its last-update date. They are zeroed so that builds
        // made on different days still compare equal. Files of 4 bytes or fewer are kept as they
        // are.
        if (path.endsWith(QStringLiteral(".dbf"), Qt::CaseInsensitive) && bytes.size() > 4)
            bytes[1] = bytes[2] = bytes[3] = 0;
        files.insert(QDir(root).relativeFilePath(path), bytes);
    }
    return files;
}

// One database of 60 regulations with seed 1 is built once for the whole suite and shared by its
// tests. Each test gets its own engine, created in SetUp and released in TearDown, and opens
// tables on that engine.
class SampleDbTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { built = build(60, 1).release(); }
    static void TearDownTestSuite()
    {
        delete built;
        built = nullptr;
    }
    void SetUp() override { engine = code4initVB(); }
    void TearDown() override { code4initUndo(engine); }

    // Opens `name` in `folder` on this test's engine. Failures are recorded without stopping the
    // test, so callers that need the table must check for null themselves.
    TableHandle open(const QString& folder, const QString& name)
    {
        TableHandle t = d4open(engine, JoinPath(folder, name));
        EXPECT_NE(t, nullptr) << qPrintable(name);
        EXPECT_FALSE(CodeBaseErrorPending(engine)) << qPrintable(name);
        return t;
    }

    static Built* built;
    EngineHandle engine = nullptr;
};

Built* SampleDbTest::built = nullptr;

// The words of a text by an independent reading of the index rule: split at the marks and
// blanks, upper-case.
QSet<QString> wordsOf(const QString& text)
{
    // The separators are every ASCII punctuation mark, the space, line ends, the tab and a fixed
    // set of other characters. The text is upper-cased before splitting, empty pieces are dropped
    // and each word is cut to 50 characters. For example, "Pajak, penghasilan-nya" gives PAJAK,
    // PENGHASILAN and NYA.
    static const QRegularExpression separators(
        QStringLiteral("[~`!@#$%^&*()\\-_=+\\\\|\\[{\\]};:'\",<.>/? "
                       "\\r\\n\\t\u00a0\u2013\u00bd\u00bc\u00b7\u00b3\u00b1\u00b0"
                       "\u00ad\u00a6\u00a5\u00a3\u2022\u2026\u201c\u201d\u2019\u00b2]+"));
    QSet<QString> out;
    for (const QString& w : text.toUpper().split(separators, Qt::SkipEmptyParts))
        out.insert(w.left(50));
    return out;
}

} // namespace

// Two builds with seed 7 must match file for file, byte for byte once header dates are masked. A
// build with seed 8 must differ, which is checked on the DFRULE memo file.
TEST(SampleDb, TheSameSeedGivesTheSameFiles)
{
    const auto a = build(40, 7);
    const auto b = build(40, 7);
    const auto c = build(40, 8);
    const auto fa = snapshot(a->settings);
    const auto fb = snapshot(b->settings);
    ASSERT_FALSE(fa.isEmpty());
    // File names are compared first, so a missing or extra file shows as such before any content
    // check.
    EXPECT_EQ(fa.keys(), fb.keys());
    for (auto it = fa.begin(); it != fa.end(); ++it)
        EXPECT_TRUE(fb.value(it.key()) == it.value()) << qPrintable(it.key());
    EXPECT_NE(snapshot(c->settings).value(QStringLiteral("Table/DFRULE.fpt")),
              fa.value(QStringLiteral("Table/DFRULE.fpt")));
}

TEST_F(SampleDbTest, EveryTableOpensWithItsTagsAndPassesTheChecks)
{
    // Each entry gives the folder (settings or tables), the table name, a tag that must exist and
    // the record count. DBSOURCE has no tag to check. DFRULE's 60 matches the fixture's 60
    // regulations.
    const struct
    {
        bool settings;
        const char* name;
        const char* tag;
        int records; // -1: any number above 0
    } tables[] = {
        {false, "DFRULE", "ID_TG", 60},    {false, "LISTJENIS", "IDJNS_TG", 15},
        {false, "DFLAMP", "ID_TG", -1},    {false, "LISTISI", "WORD_TG", -1},
        {false, "LISTHAL", "WORD_TG", -1}, {true, "SETTING", "FITUR_TG", 1},
        {true, "FAVORITE", "NKEY_TG", -1}, {true, "SAVELIST", "FNAME_TG", 2},
        {true, "DBSOURCE", nullptr, 1},
    };
    for (const auto& t : tables) {
        TableHandle table = open(t.settings ? built->settings : built->database, QString::fromLatin1(t.name));
        ASSERT_NE(table, nullptr);
        if (t.records >= 0) {
            EXPECT_EQ(d4recCountDo(table), t.records) << t.name;
        } else {
            EXPECT_GT(d4recCountDo(table), 0) << t.name;
        }
        if (t.tag) {
            EXPECT_NE(d4tag(table, QString::fromLatin1(t.tag)), nullptr) << t.name;
        }
        // The inspector must report no messages for the table.
        EXPECT_EQ(xbase::inspect::check(*table), QStringList()) << t.name;
        d4close(table);
    }
    EXPECT_TRUE(FileExists(JoinPath(built->database, QStringLiteral("Update/updver.txt"))));
}

TEST_F(SampleDbTest, TheSettingsTablesHoldWhatTheProgramReads)
{
    const auto source =
        LoadDbSource(engine, built->settings, SecretKeyStore(built->dir.filePath(QStringLiteral("k"))));
    ASSERT_TRUE(source.ok()) << qPrintable(source.error.text);
    // The recorded folder comes back with a trailing slash added.
    EXPECT_EQ(source.value.databaseFolder, QStringLiteral("/home/user/Documents/Vestara 6.0/Table/"));
    EXPECT_FALSE(source.value.optimizeMemory);
    EXPECT_FALSE(source.value.useProxy);

    TableHandle setting = open(built->settings, QStringLiteral("SETTING"));
    d4tagSelect(setting, d4tag(setting, QStringLiteral("FITUR_TG")));
    // The key is the feature name padded with blanks to 50 characters, and d4seek returns 0 only
    // for an exact match.
    ASSERT_EQ(d4seek(setting, QStringLiteral("Main").leftJustified(50, QLatin1Char(' '))), 0);
    EXPECT_EQ(f4int(d4field(setting, QStringLiteral("SKIN"))), 0);

    // FAVORITE: the root row, keys by the key rule, parents before children.
    TableHandle fav = open(built->settings, QStringLiteral("FAVORITE"));
    QHash<QString, int> nourutOfKey;
    QSet<QString> folders;
    // d4top and d4skip return 0 while positioned on a record, so the loop visits every row in
    // table order.
    for (int rc = d4top(fav); rc == 0; rc = d4skip(fav, 1)) {
        const int nourut = f4long(d4field(fav, QStringLiteral("NOURUT")));
        const QString key = ReadFieldText(d4field(fav, QStringLiteral("NODEKEY"))).trimmed();
        const QString name = ReadFieldText(d4field(fav, QStringLiteral("NODENAME"))).trimmed();
        const QString parent = ReadFieldText(d4field(fav, QStringLiteral("PARENTKEY"))).trimmed();
        const bool folder = ReadFieldText(d4field(fav, QStringLiteral("ASFOLDER"))) == QStringLiteral("T");
        const int document = f4long(d4field(fav, QStringLiteral("DOCUMENT")));
        // NOURUT 1 is the root folder. Every other row's parent must already have been seen, and
        // must be a folder; that is how parents-before-children is checked.
        if (nourut == 1) {
            EXPECT_EQ(key, QStringLiteral("Main"));
            EXPECT_EQ(name, QStringLiteral("Favorites"));
            EXPECT_TRUE(folder);
        } else {
            ASSERT_TRUE(nourutOfKey.contains(parent)) << qPrintable(key);
            EXPECT_TRUE(folders.contains(parent));
            // Key rule: the parent's NOURUT, then Child or Doc, then the name. A folder named
            // PAJAK under the root (NOURUT 1) has the key "1ChildPAJAK", and a document named Y
            // under a parent with NOURUT 5 has "5DocY".
            EXPECT_EQ(key, QString::number(nourutOfKey.value(parent)) +
                               (folder ? QStringLiteral("Child") : QStringLiteral("Doc")) + name);
            // Folders carry DOCUMENT 0 and document rows a nonzero number.
            EXPECT_EQ(folder, document == 0);
            EXPECT_LE(name.size(), 165);
            EXPECT_FALSE(name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char('\'')));
        }
        nourutOfKey.insert(key, nourut);
        if (folder)
            folders.insert(key);
        EXPECT_EQ(ReadFieldDateTime(d4field(fav, QStringLiteral("WAKTUPEMBUATAN"))).size(), 16);
    }
    EXPECT_GE(nourutOfKey.size(), 8);
    // The key is given in upper case. By the key rule it is a folder named PAJAK PENGHASILAN
    // directly under the root; 0 means it was found.
    EXPECT_EQ(t4seekN(d4tag(fav, QStringLiteral("NKEY_TG")), QStringLiteral("1CHILDPAJAK PENGHASILAN"), 180),
              0);

    TableHandle saved = open(built->settings, QStringLiteral("SAVELIST"));
    EXPECT_EQ(
        t4seekN(d4tag(saved, QStringLiteral("FNAME_TG")), QStringLiteral("PPH - PAJAK PENGHASILAN"), 180), 0);
}

TEST_F(SampleDbTest, TheCatalogueCoversEveryStatusKindAndFamily)
{
    TableHandle rules = open(built->database, QStringLiteral("DFRULE"));
    ASSERT_NE(rules, nullptr);
    QSet<int> statuses, lampKinds, ids;
    int tax = 0, customs = 0, other = 0, twoFamilies = 0;
    std::vector<std::pair<int, QString>> lists;
    QList<int> storedText;
    for (int rc = d4top(rules); rc == 0; rc = d4skip(rules, 1)) {
        const int id = f4long(d4field(rules, QStringLiteral("ID")));
        ids.insert(id);
        const int status = f4int(d4field(rules, QStringLiteral("REGSTATUS")));
        statuses.insert(status);
        const int lamp = f4int(d4field(rules, QStringLiteral("STATUSLAMP")));
        lampKinds.insert(lamp);
        // Regulations with STATUSLAMP 2 are collected here to be checked against DFLAMP below.
        if (lamp == 2)
            storedText << id;
        const QString lampName = ReadFieldText(d4field(rules, QStringLiteral("LAMP"))).trimmed();
        // A LAMP name is present exactly for kinds 1 and 3, and for kind 3 it names a file under
        // LampPDF.
        EXPECT_EQ(!lampName.isEmpty(), lamp == 1 || lamp == 3) << id;
        if (lamp == 3) {
            EXPECT_TRUE(FileExists(JoinPath(built->database, QStringLiteral("LampPDF/") + lampName)));
        }
        const bool p = f4int(d4field(rules, QStringLiteral("DOKPAJAK"))) == 1;
        const bool b = f4int(d4field(rules, QStringLiteral("DOKBC"))) == 1;
        const bool o = f4int(d4field(rules, QStringLiteral("DOKTAMBAH"))) == 1;
        tax += p;
        customs += b;
        other += o;
        // A regulation counts towards twoFamilies when at least two of the three flags are set.
        twoFamilies += (int(p) + int(b) + int(o)) >= 2;
        EXPECT_TRUE(p || b || o) << id;
        const QString statusList = ReadMemoText(d4field(rules, QStringLiteral("STATUSLIST")));
        // A nonzero REGSTATUS comes with a non-empty STATUSLIST and status 0 with an empty one.
        EXPECT_EQ(status != 0, !statusList.isEmpty()) << id;
        for (const char* memo : {"HISTORY", "STATUSLIST", "LINKLIST"})
            lists.push_back({id, ReadMemoText(d4field(rules, QString::fromLatin1(memo)))});
        const QString date = ReadFieldText(d4field(rules, QStringLiteral("TGL")));
        // TGL is read as YYYYMMDD text whose first four digits equal TAHUN. Because the text has a
        // fixed width, the string comparisons below check the date range.
        EXPECT_EQ(date.left(4).toInt(), f4long(d4field(rules, QStringLiteral("TAHUN"))));
        EXPECT_GE(date, QStringLiteral("19830101"));
        EXPECT_LE(date, QStringLiteral("20150630"));
    }
    // Every REGSTATUS from 0 to 9 and every STATUSLAMP from 0 to 4 must occur among only 60
    // regulations.
    for (int s = 0; s <= 9; ++s)
        EXPECT_TRUE(statuses.contains(s)) << "REGSTATUS " << s;
    for (int k = 0; k <= 4; ++k)
        EXPECT_TRUE(lampKinds.contains(k)) << "STATUSLAMP " << k;
    EXPECT_GT(tax, 0);
    EXPECT_GT(customs, 0);
    EXPECT_GT(other, 0);
    EXPECT_GT(twoFamilies, 0);
    // Memo ID lists: comma-separated IDs of existing regulations, no blanks, no empty items.
    const QRegularExpression idList(QStringLiteral("^(\\d+(,\\d+)*)?$"));
    for (const auto& [id, text] : lists) {
        EXPECT_TRUE(idList.match(text).hasMatch()) << id << " " << qPrintable(text);
        // Every listed ID must be one of the DFRULE IDs collected above.
        for (const QString& item : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
            EXPECT_TRUE(ids.contains(item.toInt())) << id << " lists " << qPrintable(item);
    }
    // DFLAMP: the first stored-text regulation has two records, the last none.
    TableHandle lamp = open(built->database, QStringLiteral("DFLAMP"));
    QHash<int, int> perRegulation;
    for (int rc = d4top(lamp); rc == 0; rc = d4skip(lamp, 1)) {
        // Counts DFLAMP records per regulation and requires each stored text to be RTF.
        perRegulation[f4long(d4field(lamp, QStringLiteral("IDPERATURAN")))]++;
        EXPECT_TRUE(ReadMemoText(d4field(lamp, QStringLiteral("DATALAMPPERATURAN")))
                        .startsWith(QStringLiteral("{\\rtf1")));
    }
    ASSERT_GE(storedText.size(), 3);
    // At least one regulation has exactly two records, and at least one stored-text regulation has
    // none.
    EXPECT_TRUE(std::any_of(perRegulation.begin(), perRegulation.end(), [](int n) { return n == 2; }));
    EXPECT_TRUE(std::any_of(storedText.begin(), storedText.end(),
                            [&](int id) { return !perRegulation.contains(id); }));
}

TEST_F(SampleDbTest, HyperlinkPositionsPointAtTheLinkTexts)
{
    TableHandle rules = open(built->database, QStringLiteral("DFRULE"));
    TableHandle kinds = open(built->database, QStringLiteral("LISTJENIS"));
    // The relation makes DFRULE the master and looks up its LISTJENIS row through IDJENIS on
    // IDJNS_TG, so the kind's DESC is current at each step.
    RelationHandle r = relate4init(rules);
    ASSERT_NE(
        relate4createSlave(r, kinds, QStringLiteral("IDJENIS"), d4tag(kinds, QStringLiteral("IDJNS_TG"))),
        nullptr);
    // The citation of every regulation: type name & " Nomor " & number.
    QHash<int, QString> citation;
    for (int rc = relate4top(r); rc == 0; rc = relate4skip(r, 1))
        citation.insert(f4long(d4field(rules, QStringLiteral("ID"))),
                        ReadFieldText(d4field(kinds, QStringLiteral("DESC"))).trimmed() +
                            QStringLiteral(" Nomor ") +
                            ReadFieldText(d4field(rules, QStringLiteral("NOMORDOKUMEN"))).trimmed());
    int links = 0, checkedInDocument = 0;
    for (int rc = d4top(rules); rc == 0; rc = d4skip(rules, 1)) {
        const QByteArray body = ReadMemoBytes(d4field(rules, QStringLiteral("BODYDOKUMEN")));
        const QString memo = ReadMemoText(d4field(rules, QStringLiteral("HYPERLINK")));
        const QString plain = richtext::plainTextFromRtf(body);
        QTextDocument doc;
        // Only the first 12 regulations that carry links are also read into a QTextDocument. The
        // others are checked against the plain text alone.
        const bool inDocument = checkedInDocument < 12;
        if (inDocument) {
            ASSERT_TRUE(richtext::readRtf(body, &doc).ok);
        }
        const richtext::RichEditPositions map =
            inDocument ? richtext::RichEditPositions(doc) : richtext::RichEditPositions();
        if (!memo.isEmpty()) {
            EXPECT_TRUE(memo.endsWith(QStringLiteral("\r\n")));
        }
        // Each memo line is "target;start;end", and each line ends with CRLF. For example,
        // "12;40;67" means the plain text from offset 40 up to, but not including, 67 must be the
        // citation of regulation 12.
        for (const QString& line : memo.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            const QStringList parts = line.split(QLatin1Char(';'));
            ASSERT_EQ(parts.size(), 3) << qPrintable(line);
            const int target = parts[0].toInt();
            const int start = parts[1].toInt();
            const int end = parts[2].toInt();
            ASSERT_TRUE(citation.contains(target)) << target;
            EXPECT_EQ(plain.mid(start, end - start), citation.value(target)) << qPrintable(line);
            if (inDocument) {
                QTextCursor c(&doc);
                // The stored offsets count plain-text characters, so RichEditPositions converts
                // them into document positions before selecting.
                c.setPosition(map.toDocument(start));
                c.setPosition(map.toDocument(end), QTextCursor::KeepAnchor);
                EXPECT_EQ(c.selectedText(), citation.value(target)) << qPrintable(line);
            }
            ++links;
        }
        // The counter grows only for regulations that have links, so those without links do not
        // use up the 12.
        checkedInDocument += inDocument && !memo.isEmpty();
    }
    // There must be more than 60 links over the 60 regulations.
    EXPECT_GT(links, 60);
    relate4freeVB(r, 0);
}

TEST_F(SampleDbTest, WordIndexesAgreeWithTheStoredTexts)
{
    TableHandle rules = open(built->database, QStringLiteral("DFRULE"));
    // word -> IDs, from the stored memos, by an independent reading of the rule: bodies by the
    // text a reader sees, so RTF control words (\b, \par, \fs24 ...) are never words.
    QHash<QString, QSet<int>> expectedBodies, expectedTitles;
    // Builds the expected word-to-ID sets from DFRULE: body words from the reader's plain text,
    // and title words from PERIHALDOKUMEN.
    for (int rc = d4top(rules); rc == 0; rc = d4skip(rules, 1)) {
        const int id = f4long(d4field(rules, QStringLiteral("ID")));
        for (const QString& w : wordsOf(
                 richtext::plainTextFromRtf(ReadMemoBytes(d4field(rules, QStringLiteral("BODYDOKUMEN"))))))
            expectedBodies[w].insert(id);
        for (const QString& w : wordsOf(ReadMemoText(d4field(rules, QStringLiteral("PERIHALDOKUMEN")))))
            expectedTitles[w].insert(id);
    }
    const struct
    {
        const char* table;
        const char* idField;
        const QHash<QString, QSet<int>>* expected;
    } indexes[] = {{"LISTISI", "IDISI", &expectedBodies}, {"LISTHAL", "IDHAL", &expectedTitles}};
    for (const auto& ix : indexes) {
        TableHandle table = open(built->database, QString::fromLatin1(ix.table));
        QSet<QString> seen;
        QSet<int> numbers;
        for (int rc = d4top(table); rc == 0; rc = d4skip(table, 1)) {
            const QString word = ReadFieldText(d4field(table, QStringLiteral("WORD"))).trimmed();
            const QStringList list =
                ReadMemoText(d4field(table, QStringLiteral("LIST"))).split(QLatin1Char(','));
            EXPECT_FALSE(seen.contains(word)) << qPrintable(word); // one entry per word
            seen.insert(word);
            const int number = f4long(d4field(table, QString::fromLatin1(ix.idField)));
            EXPECT_FALSE(numbers.contains(number));
            numbers.insert(number);
            // COUNTJUMLAHKATA must equal the number of items in LIST. A duplicate ID would also
            // raise that count, which the check after the ID set catches.
            EXPECT_EQ(f4long(d4field(table, QStringLiteral("COUNTJUMLAHKATA"))), list.size());
            QSet<int> ids;
            for (const QString& item : list)
                ids.insert(item.toInt());
            EXPECT_EQ(ids.size(), list.size()) << "an ID listed twice for " << qPrintable(word);
            EXPECT_EQ(ids, ix.expected->value(word)) << ix.table << " " << qPrintable(word);
        }
        // Every indexed word already matched its expected set, so an equal count means no expected
        // word is missing from the index.
        EXPECT_EQ(seen.size(), ix.expected->size()) << ix.table;

        // As the search looks a word up: its key, an exact seek on WORD_TG, the LIST memo.
        d4tagSelect(table, d4tag(table, QStringLiteral("WORD_TG")));
        FieldHandle list = d4field(table, QStringLiteral("List"));
        // Words are typed in mixed case as a user would. A word absent from this index's expected
        // set is skipped, so RTF1 is looked up only if it occurs in the visible text.
        for (const char* typed : {"pajak", "Penghasilan", "bahwa", "RTF1"}) {
            const QString word = QString::fromLatin1(typed).toUpper();
            if (!ix.expected->contains(word))
                continue;
            // The key comes from search::WordKey on the typed text; 0 means an exact match on
            // WORD_TG.
            ASSERT_EQ(d4seek(table, search::WordKey(QString::fromLatin1(typed))), 0) << typed;
            QSet<int> found;
            for (const QString& item : ReadMemoText(list).split(QLatin1Char(',')))
                found.insert(item.toInt());
            EXPECT_EQ(found, ix.expected->value(word)) << typed;
        }
        // A word that is in no text must not be found.
        EXPECT_NE(d4seek(table, search::WordKey(QStringLiteral("zzzznotaword"))), 0);
    }
    // Both expected sets must contain PAJAK, so the comparisons above ran on non-empty indexes.
    EXPECT_TRUE(expectedBodies.contains(QStringLiteral("PAJAK")));
    EXPECT_TRUE(expectedTitles.contains(QStringLiteral("PAJAK")));
}

// Works in memory, without tables, for three more seeds at 150 regulations each.
TEST(SampleDbBodies, OtherSeedsAndSizesKeepTheirLinksInPlace)
{
    for (const std::uint64_t seed : {2u, 3u, 99u}) {
        Options o;
        o.regulations = 150;
        o.seed = seed;
        const SampleData data = GenerateSampleData(o);
        ASSERT_EQ(data.regulations.size(), 150u);
        for (const Regulation& r : data.regulations) {
            const Body body = GenerateBody(data, r);
            const QString plain = richtext::plainTextFromRtf(body.rtf);
            // The generator's own plain text must equal the reader's. Only then do its link
            // offsets, counted in that text, land on the citations.
            ASSERT_EQ(plain, body.plainText) << "seed " << seed << " regulation " << r.id;
            for (const BodyLink& l : body.links)
                EXPECT_EQ(plain.mid(l.start, l.end - l.start), data.citation(data.regulation(l.targetId)));
            EXPECT_EQ(r.regStatus != 0, !r.statusList.empty());
        }
    }
}

TEST(SampleDbTool, DefaultFoldersAreWrittenOnceAndNeverTouchedAgain)
{
    // Every executable lands in one folder; the test's own folder serves when none is given.
    const QString bin =
        testsupport::binDir().isEmpty() ? QCoreApplication::applicationDirPath() : testsupport::binDir();
    const QString tool = JoinPath(bin, QStringLiteral("vestara-sampledb"));
    if (!QFileInfo::exists(tool))
        GTEST_SKIP() << "vestara-sampledb is not built";
    QTemporaryDir home;
    // HOME and XDG_CONFIG_HOME point into the temporary folder and XDG_DOCUMENTS_DIR is removed.
    // With that environment, the test expects the default folders under the temporary HOME's
    // Documents folder.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    env.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
    // Runs the tool with that environment and returns its exit code. When `out` is given, it
    // receives stdout followed by stderr.
    auto run = [&](const QStringList& args, QString* out = nullptr) {
        testsupport::ProgramSetup setup;
        setup.environment = env;
        const testsupport::ProgramRun r = testsupport::RunProgram(tool, args, setup);
        if (out)
            *out = QString::fromLocal8Bit(r.out + r.err);
        return r.exitCode;
    };
    QString output;
    ASSERT_EQ(
        run({QStringLiteral("--default-folders"), QStringLiteral("--regulations"), QStringLiteral("20")},
            &output),
        0)
        << qPrintable(output);
    const QString settings = home.filePath(QStringLiteral("Documents/Vestara 6.0"));
    ASSERT_TRUE(FileExists(JoinPath(settings, QStringLiteral("Table/DFRULE.dbf")))) << qPrintable(output);
    // Documents must then hold only the settings folder.
    EXPECT_EQ(QDir(home.filePath(QStringLiteral("Documents")))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Vestara 6.0")}); // no staging folder left behind
    const auto before = snapshot(settings);

    // A second run must succeed and report that the folder already exists, leaving every file byte
    // for byte as it was.
    EXPECT_EQ(run({QStringLiteral("--default-folders")}, &output), 0);
    EXPECT_TRUE(output.contains(QStringLiteral("already exists"))) << qPrintable(output);
    EXPECT_TRUE(snapshot(settings) == before);

    // DBSOURCE names the final database folder.
    EngineHandle engine = code4initVB();
    const auto source = LoadDbSource(engine, settings, SecretKeyStore(home.filePath(QStringLiteral("k"))));
    code4initUndo(engine);
    ASSERT_TRUE(source.ok());
    // DBSOURCE must name the Table folder inside the settings folder, with a trailing slash.
    EXPECT_EQ(source.value.databaseFolder, JoinPath(settings, QStringLiteral("Table/")));

    // Explicit folders that hold anything are refused.
    EXPECT_EQ(run({QStringLiteral("--settings"), settings, QStringLiteral("--database"),
                   home.filePath(QStringLiteral("db"))}),
              1);
}
