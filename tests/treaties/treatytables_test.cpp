// The treaty opener's table work, the catalogue's two lists, reading a treaty and its flag, on the
// sample library and on tiny libraries made for the case.
#include "common/messages.h"
#include "common/tablecalls.h"
#include "output/recordsets.h"
#include "sampledb/treaties.h"
#include "treaties/treatyrecord.h"
#include "treaties/treatytables.h"
#include "treatyfixture.h"
#include "xbase/engine.h"
#include "xbase/field.h"
#include "xbase/table.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

using namespace common;
using namespace treaties;

namespace {

// One treaty as the expected catalogue sorts it: its record number, the raw country name and the
// status.
struct Row
{
    std::int32_t record;
    QByteArray country; // NEGARA as stored, blank-padded
    int status;
};

// The catalogue a plain reader of the tables expects: the chosen treaties by country, then status,
// ties in record order.
std::vector<std::int32_t> expected(const QString& database, bool effectiveOnly)
{
    // Uses its own engine so the expected order comes straight from the files, independent of the
    // opener being tested.
    xbase::Engine engine;
    QMap<qint64, QByteArray> names;
    xbase::Table* countries = engine.open(database + QStringLiteral("DFTREATYNEGARA"));
    xbase::Table* treaties = engine.open(database + QStringLiteral("DFTREATY"));
    // A missing table gives an empty list, which no passing test expects, so the comparison fails
    // visibly.
    if (!countries || !treaties)
        return {};
    // The width is used to build an all-blank name for treaties whose IDNEGARA has no country.
    // Blanks sort below letters, so such treaties come first.
    const int width = countries->field(u"NEGARA")->width();
    // Walks every record while top and skip return 0. QMap::insert replaces an existing key, so
    // for a duplicate IDNEGARA the last name read wins.
    for (int rc = countries->top(); rc == 0; rc = countries->skip(1))
        names.insert(countries->field(u"IDNEGARA")->toLong(), countries->field(u"NEGARA")->raw());
    std::vector<Row> rows;
    for (int rc = treaties->top(); rc == 0; rc = treaties->skip(1)) {
        const int status = treaties->field(u"IDSTATUS")->toInt();
        // The effective list keeps only IDSTATUS 1, matching the catalogue query "IDSTATUS=1".
        if (effectiveOnly && status != 1)
            continue;
        rows.push_back({std::int32_t(treaties->recordNumber()),
                        names.value(treaties->field(u"IDNEGARA")->toLong(), QByteArray(width, ' ')), status});
    }
    // A stable sort keeps equal country and status in record order. Example: records 1(Japan,3)
    // 2(Japan,1) 3(NL,1) 4(NL,1) 5(unknown,4) 6(Japan,7) give 5,2,1,6,3,4.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.country != b.country)
            return a.country < b.country;
        return a.status < b.status;
    });
    std::vector<std::int32_t> out;
    for (const Row& r : rows)
        out.push_back(r.record);
    return out;
}

// Reads a report recordset from its first row to end of file, with every field converted to text,
// so row counts and columns can be compared with the catalogue.
std::vector<QStringList> reportRows(report::SnapshotRecordset& rs)
{
    std::vector<QStringList> rows;
    for (rs.MoveFirst(); !rs.EndOfFile(); rs.MoveNext()) {
        QStringList row;
        for (int i = 0; i < rs.GetFieldCount(); ++i)
            row << rs.GetFieldValue(i).toString();
        rows.push_back(row);
    }
    return rows;
}

// The sample database is built once for the whole suite, and each test gets a fresh engine.
// TearDown closes the treaty tables only when a test left a main table open.
class SampleTreaties : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // buildSample's default seed is 1, the same seed GenerateTreatyData(1) uses below to
        // recreate the expected treaties.
        s_env = new TreatyEnv;
        s_env->buildSample();
    }
    static void TearDownTestSuite()
    {
        delete s_env;
        s_env = nullptr;
    }
    // Restarting the engine per test means no test inherits another's open tables, list or memory
    // settings.
    void SetUp() override { s_env->startEngine(); }
    void TearDown() override
    {
        if (md().mainTable)
            CloseTreatyTables(md());
    }
    static TreatyEnv* s_env;
};
TreatyEnv* SampleTreaties::s_env = nullptr;

} // namespace

TEST_F(SampleTreaties, OpeningListsTheTreatiesInForceByCountryThenStatus)
{
    std::vector<int> percents;
    // The progress callback collects every percentage reported while opening. It must start at 0,
    // end at 100 and never go backwards.
    ASSERT_TRUE(OpenTreatyTables(md(), [&](int p) { percents.push_back(p); }));
    EXPECT_EQ(md().recordList, expected(s_env->database, true));
    EXPECT_EQ(md().recordCount, std::int32_t(md().recordList.size()));
    EXPECT_GT(md().recordCount, 50);
    ASSERT_FALSE(percents.empty());
    EXPECT_EQ(percents.front(), 0);
    EXPECT_EQ(percents.back(), 100);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));

    // Every listed treaty is in force, and its row names its country and status.
    const auto fields = TakeTreatyFields(md());
    ASSERT_TRUE(fields.ok()) << qPrintable(fields.error.text);
    // Row index 0 shows "1" as its first text, so the first text is the index plus one. Even
    // indexes are shaded grey in the effective list.
    const CatalogueRow first = ReadCatalogueRow(md(), fields.value, CatalogueMode::Effective, 0, md().recordList[0]);
    EXPECT_EQ(first.texts, (QStringList{QStringLiteral("1"), QStringLiteral("Algeria"), QStringLiteral("In Force")}));
    EXPECT_EQ(first.background, QColor(225, 225, 225));
    // Every listed record must be positioned on and read back with status 1.
    for (std::int32_t record : md().recordList) {
        ASSERT_EQ(GoToTreaty(md(), record), 0);
        EXPECT_EQ(ReadTreaty(fields.value).statusId, 1);
    }
}

TEST_F(SampleTreaties, TheArchiveListsEveryTreatyAndTheReportsWalkTheListShown)
{
    ASSERT_TRUE(OpenTreatyTables(md()));
    const std::vector<std::int32_t> effective = md().recordList;
    TreatyCatalogue catalogue;
    // A new catalogue starts in the effective mode, so asking for it again reports Unchanged and
    // leaves the list alone.
    EXPECT_EQ(catalogue.switchTo(md(), CatalogueMode::Effective), TreatyCatalogue::Switch::Unchanged);
    ASSERT_EQ(catalogue.switchTo(md(), CatalogueMode::Archive), TreatyCatalogue::Switch::Switched);
    EXPECT_EQ(catalogue.mode(), CatalogueMode::Archive);
    EXPECT_EQ(md().recordList, expected(s_env->database, false));
    // The archive adds the treaties of statuses 2 to 4, so it must be longer than the effective
    // list.
    EXPECT_GT(md().recordList.size(), effective.size());

    // The treaty catalogue report lists the archive in the same order, every status by its name.
    const auto fields = TakeTreatyFields(md());
    ASSERT_TRUE(fields.ok());
    output::ClassTreaty report;
    const auto rows = reportRows(report);
    ASSERT_EQ(rows.size(), md().recordList.size());
    QSet<QString> statuses;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const CatalogueRow row =
            ReadCatalogueRow(md(), fields.value, CatalogueMode::Archive, int(i), md().recordList[i]);
        // Report column 0 must match the catalogue's country text and column 1 its status text,
        // row for row in the list's order.
        ASSERT_EQ(rows[i][0], row.texts[1]) << i;
        ASSERT_EQ(rows[i][1], row.texts[2]) << i;
        statuses.insert(row.texts[2]);
    }
    // The sample holds treaties of all four statuses, so each status name must appear in the
    // archive.
    EXPECT_EQ(statuses, (QSet<QString>{QStringLiteral("In Force"), QStringLiteral("Not In Force"),
                                       QStringLiteral("Terminated"), QStringLiteral("In Force/C")}));

    ASSERT_EQ(catalogue.switchTo(md(), CatalogueMode::Effective), TreatyCatalogue::Switch::Switched);
    EXPECT_EQ(md().recordList, effective);
    output::ClassExportTreaty exported;
    // After switching back, the export report walks the effective list, so its row count follows
    // the list shown.
    EXPECT_EQ(reportRows(exported).size(), effective.size());
}

TEST_F(SampleTreaties, ATreatyShowsItsDatesFlagAndLanguages)
{
    ASSERT_TRUE(OpenTreatyTables(md()));
    TreatyCatalogue catalogue;
    ASSERT_EQ(catalogue.switchTo(md(), CatalogueMode::Archive), TreatyCatalogue::Switch::Switched);
    const auto fields = TakeTreatyFields(md());
    ASSERT_TRUE(fields.ok());
    const sampledata::TreatyData data = sampledata::GenerateTreatyData(1);
    bool englishOnlyInForce = false, noSigningDate = false, noEffectiveDate = false;
    for (std::int32_t record : md().recordList) {
        ASSERT_EQ(GoToTreaty(md(), record), 0);
        const TreatyRecord r = ReadTreaty(fields.value);
        // Record numbers follow the generator's order, so record n is data.treaties[n - 1].
        const sampledata::Treaty& made = data.treaties[std::size_t(record - 1)];
        const sampledata::TreatyCountry& country = data.country(made.countryId);
        ASSERT_EQ(r.country, country.name);
        EXPECT_EQ(r.statusId, made.status);
        // The flag comes back byte for byte, and it is a picture.
        ASSERT_EQ(r.flag, sampledata::FlagFile(country)) << qPrintable(country.name);
        EXPECT_FALSE(FlagPicture(r.flag).isNull()) << qPrintable(country.name);
        // A stored date of 1945-01-01 is the no-date mark and shows as "-". Any other date shows
        // as dd/MM/yyyy.
        if (made.signedOn == QDate(1945, 1, 1)) {
            EXPECT_EQ(r.signedOn, QStringLiteral("-"));
            noSigningDate = true;
        } else {
            EXPECT_EQ(r.signedOn, made.signedOn.toString(QStringLiteral("dd/MM/yyyy")));
        }
        noEffectiveDate |= r.effective == QLatin1String("-");
        EXPECT_EQ(r.indver, made.indonesian ? 1 : 0);
        const TreatyBody english = ReadTreatyBody(fields.value, TreatyLanguage::English);
        EXPECT_TRUE(english.readable);
        EXPECT_TRUE(english.rtf.startsWith("{\\rtf1"));
        const TreatyBody indonesian = ReadTreatyBody(fields.value, TreatyLanguage::Indonesian);
        EXPECT_EQ(indonesian.rtf.isEmpty(), !made.indonesian);
        // The sample must contain at least one in-force treaty with INDVER 0, one without a
        // signing date and one without an effective date, or these cases would go untested.
        englishOnlyInForce |= r.statusId == 1 && r.indver == 0;
    }
    EXPECT_TRUE(englishOnlyInForce);
    EXPECT_TRUE(noSigningDate);
    EXPECT_TRUE(noEffectiveDate);
}

TEST_F(SampleTreaties, ClosingUndoesTheMemoryOptimisationAndClosesEveryTable)
{
    ModDefinition& s = md();
    // Opening applies memoryAmount as the engine's memory limit when optimizeMemory is set, and
    // closing must put back the limit read before opening.
    s.optimizeMemory = true;
    s.optimizeType = 2;
    s.memoryAmount = 64'000'000;
    const std::int64_t before = s.codeEngine->memoryLimit();
    ASSERT_TRUE(OpenTreatyTables(s));
    EXPECT_EQ(s.codeEngine->memoryLimit(), 64'000'000);
    EXPECT_TRUE(s.codeEngine->optimizationActive());
    CloseTreatyTables(s);
    EXPECT_EQ(s.codeEngine->memoryLimit(), before);
    EXPECT_FALSE(s.codeEngine->optimizationActive());
    // Closing also drops every table, the relation, the record count and the list.
    EXPECT_TRUE(s.codeEngine->tables().empty());
    EXPECT_EQ(s.mainRelation, nullptr);
    EXPECT_EQ(s.recordCount, 0);
    EXPECT_TRUE(s.recordList.empty());
}

// --- tiny libraries ----------------------------------------------------------------------------------

namespace {

// Netherlands is id 1 and Japan id 2, neither with a flag. Japan's name sorts first.
TinyLibrary twoCountries()
{
    TinyLibrary lib;
    lib.countries = {{1, QStringLiteral("Netherlands"), {}}, {2, QStringLiteral("Japan"), {}}};
    return lib;
}

} // namespace

TEST(TinyTreaties, WithoutATreatyInForceTheCatalogueOpensEmptyAndModesKeepInStep)
{
    TreatyEnv env;
    TinyLibrary lib = twoCountries();
    // Treaties are given as {id, country, status}: Netherlands Terminated and Japan Not In Force.
    // Nothing is in force, so the effective list is empty.
    lib.treaties = {{1, 1, 3}, {2, 2, 2}};
    env.buildTiny(lib);
    ASSERT_TRUE(OpenTreatyTables(md()));
    EXPECT_EQ(md().recordCount, 0);
    EXPECT_TRUE(md().recordList.empty());

    TreatyCatalogue catalogue;
    ASSERT_EQ(catalogue.switchTo(md(), CatalogueMode::Archive), TreatyCatalogue::Switch::Switched);
    EXPECT_EQ(md().recordList, (std::vector<std::int32_t>{2, 1})); // Japan before Netherlands
    // Back to the (empty) effective list: mode and list agree.
    ASSERT_EQ(catalogue.switchTo(md(), CatalogueMode::Effective), TreatyCatalogue::Switch::Switched);
    EXPECT_EQ(catalogue.mode(), CatalogueMode::Effective);
    EXPECT_EQ(md().recordCount, 0);
    EXPECT_TRUE(md().recordList.empty());
    // The report over the empty list has no row.
    output::ClassTreaty report;
    // Over an empty list the report is at both its beginning and its end.
    EXPECT_TRUE(report.BegOfFile() && report.EndOfFile());
    CloseTreatyTables(md());
}

TEST(TinyTreaties, TiesSortByStatusThenRecordAndUnknownCountriesComeFirst)
{
    TreatyEnv env;
    TinyLibrary lib = twoCountries();
    // Records: Japan terminated, Japan in force, Netherlands in force twice, an unknown country.
    lib.treaties = {{1, 2, 3}, {2, 2, 1}, {3, 1, 1}, {4, 1, 1}, {5, 99, 4}, {6, 2, 7}};
    env.buildTiny(lib);
    ASSERT_TRUE(OpenTreatyTables(md()));
    // Only records 2 (Japan), 3 and 4 (Netherlands) are in force.
    EXPECT_EQ(md().recordList, (std::vector<std::int32_t>{2, 3, 4}));
    TreatyCatalogue catalogue;
    ASSERT_EQ(catalogue.switchTo(md(), CatalogueMode::Archive), TreatyCatalogue::Switch::Switched);
    EXPECT_EQ(md().recordList, (std::vector<std::int32_t>{5, 2, 1, 6, 3, 4}));

    const auto fields = TakeTreatyFields(md());
    ASSERT_TRUE(fields.ok());
    // No country and an unknown status: blank texts, no colour, no picture, nothing read wrongly.
    const CatalogueRow orphan = ReadCatalogueRow(md(), fields.value, CatalogueMode::Archive, 0, 5);
    EXPECT_EQ(orphan.texts, (QStringList{QStringLiteral("1"), QString(), QStringLiteral("In Force/C")}));
    EXPECT_EQ(orphan.background, QColor(173, 247, 124));
    // At index 3, record 6 gets "4" and Japan, but its status 7 has no name, so the row has no
    // colour.
    const CatalogueRow unknown = ReadCatalogueRow(md(), fields.value, CatalogueMode::Archive, 3, 6);
    EXPECT_EQ(unknown.texts, (QStringList{QStringLiteral("4"), QStringLiteral("Japan"), QString()}));
    EXPECT_EQ(unknown.background, std::nullopt);
    ASSERT_EQ(GoToTreaty(md(), 5), 0);
    const TreatyRecord r = ReadTreaty(fields.value);
    EXPECT_TRUE(r.country.isEmpty());
    EXPECT_TRUE(r.flag.isEmpty());
    EXPECT_TRUE(FlagPicture(r.flag).isNull());
    ASSERT_EQ(GoToTreaty(md(), 6), 0);
    EXPECT_TRUE(StatusIconName(ReadTreaty(fields.value).statusId).isEmpty());
    // A record that is not there reads as an empty row.
    EXPECT_TRUE(ReadCatalogueRow(md(), fields.value, CatalogueMode::Archive, 0, 77).texts.isEmpty());
    CodeBaseErrorPending();
    CloseTreatyTables(md());
}

TEST(TinyTreaties, FlagPicturesAreReadAndKeptByteForByte)
{
    // Every byte value, the end-of-file mark and NULs included, inside a real picture file.
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(QColor(200, 16, 46));
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, "PNG"));
    }
    QByteArray raw;
    // 512 bytes cover each byte value twice.
    for (int i = 0; i < 512; ++i)
        raw.append(char(i % 256));
    // The explicit length of 5 is needed because constructing from a plain C string would stop at
    // the embedded NUL.
    raw += QByteArray("\r\n\x1a\x00\x1a", 5);

    TreatyEnv env;
    TinyLibrary lib;
    lib.countries = {{1, QStringLiteral("Canada"), png}, {2, QStringLiteral("Denmark"), raw}};
    lib.treaties = {{1, 1, 1}, {2, 2, 1}};
    env.buildTiny(lib);
    ASSERT_TRUE(OpenTreatyTables(md()));
    const auto fields = TakeTreatyFields(md());
    ASSERT_TRUE(fields.ok());

    // Canada sorts before Denmark, so list entry 0 is Canada's treaty.
    ASSERT_EQ(GoToTreaty(md(), md().recordList[0]), 0);
    TreatyRecord canada = ReadTreaty(fields.value);
    ASSERT_EQ(canada.country, QStringLiteral("Canada"));
    EXPECT_EQ(canada.flag, png);
    EXPECT_EQ(FlagPicture(canada.flag).size(), QSize(30, 20));
    ASSERT_EQ(GoToTreaty(md(), md().recordList[1]), 0);
    TreatyRecord denmark = ReadTreaty(fields.value);
    EXPECT_EQ(denmark.flag, raw);
    // The raw bytes still come back whole, but they are not an image, so FlagPicture gives a null
    // picture.
    EXPECT_TRUE(FlagPicture(denmark.flag).isNull()); // not a picture: no flag

    // "tempPic.tmp" holds the last flag written, whole.
    const QString path = env.settings + QStringLiteral("tempPic.tmp");
    ASSERT_FALSE(WriteFlagFile(env.settings, canada.flag).failed());
    ASSERT_FALSE(WriteFlagFile(env.settings, denmark.flag).failed());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Writing Denmark's flag after Canada's leaves exactly the raw bytes, so each write replaces
    // the file rather than appending to it.
    EXPECT_EQ(file.readAll(), raw);
    file.close();
    // An empty flag still writes the file, cutting it to zero bytes.
    ASSERT_FALSE(WriteFlagFile(env.settings, QByteArray()).failed());
    EXPECT_EQ(QFileInfo(path).size(), 0);
    // A folder that cannot take the file says so.
    EXPECT_TRUE(WriteFlagFile(env.settings + QStringLiteral("no/such/folder"), png).failed());
    CloseTreatyTables(md());
}

TEST(TinyTreaties, ATableThatCannotBeUsedLeavesNothingOpenAndIsNamed)
{
    const struct
    {
        const char* removed; // a table file taken away, or empty
        bool countryTag;
        const char* named;
    } cases[] = {
        {"DFTREATY.dbf", true, "DFTREATY"},
        {"DFTREATYNEGARA.dbf", true, "DFTREATYNEGARA"},
        {"DFTREATYSTATUS.dbf", true, "DFTREATYSTATUS"},
        {"", false, "IDNEGARA_TG"},
    };
    // Each case builds its own environment, and buildTiny restarts the engine, so a failure in one
    // case cannot leave tables open for the next.
    for (const auto& c : cases) {
        TreatyEnv env;
        TinyLibrary lib = twoCountries();
        lib.treaties = {{1, 1, 1}};
        lib.countryTag = c.countryTag;
        env.buildTiny(lib);
        // An empty name means no file is removed, and the last case instead builds without the
        // country tag.
        if (*c.removed) {
            ASSERT_TRUE(QFile::remove(env.database + QLatin1String(c.removed)));
        }
        ErrorInfo failure;
        EXPECT_FALSE(OpenTreatyTables(md(), {}, &failure)) << c.named;
        EXPECT_TRUE(failure.text.contains(QLatin1String(c.named))) << qPrintable(failure.text);
        // A failed open must close whatever it had opened, leave no main table or relation, and
        // leave no engine error pending.
        EXPECT_TRUE(md().codeEngine->tables().empty()) << c.named;
        EXPECT_EQ(md().mainTable, nullptr);
        EXPECT_EQ(md().mainRelation, nullptr);
        EXPECT_FALSE(CodeBaseErrorPending());
    }
}

TEST(TinyTreaties, ATableCutShortIsNamedWithWhatItLost)
{
    // Each of the three tables cut inside its last record, or with a header that counts more
    // records than the file holds. Either way the opener names the table and the loss, not an
    // engine code, and does not list fewer treaties (or show them without a country or status)
    // without a word.
    const struct
    {
        const char* table;
        // The counts as built: 4 treaties, the 2 countries from twoCountries and the 4 default
        // statuses.
        int records; // as written
    } tables[] = {{"DFTREATY", 4}, {"DFTREATYNEGARA", 2}, {"DFTREATYSTATUS", 4}};
    const struct
    {
        const char* name;
        int cutBytes;   // taken off the end of the file
        int extraCount; // added to the header's record count
    } cuts[] = {{"cut inside the last record", 7, 0}, {"a header that counts past the file", 0, 3}};
    for (const auto& t : tables) {
        for (const auto& c : cuts) {
            SCOPED_TRACE(std::string(t.table) + ", " + c.name);
            TreatyEnv env;
            TinyLibrary lib = twoCountries();
            lib.treaties = {{1, 1, 1}, {2, 2, 1}, {3, 1, 1}, {4, 2, 1}};
            env.buildTiny(lib);
            QFile f(env.database + QLatin1String(t.table) + QStringLiteral(".dbf"));
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            QByteArray bytes = f.readAll();
            // Bytes 4 and 5 of a dBASE header hold the low 16 bits of the little-endian record
            // count.
            const quint32 count = quint32(std::uint8_t(bytes[4])) | quint32(std::uint8_t(bytes[5])) << 8;
            ASSERT_EQ(count, quint32(t.records));
            // The trailing 0x1A end-of-file mark is removed first, so cutting 7 bytes lands inside
            // the last record rather than on the mark.
            if (bytes.endsWith('\x1a'))
                bytes.chop(1);
            bytes.chop(c.cutBytes);
            // Only the low byte is changed, which is enough while count plus 3 stays under 256.
            // DFTREATY's header then claims 7 records.
            bytes[4] = char((count + quint32(c.extraCount)) & 0xFF);
            // The file is truncated and rewritten from the start, so no bytes from the old, longer
            // file remain past the new end.
            ASSERT_TRUE(f.resize(0) && f.seek(0) && f.write(bytes) == bytes.size());
            f.close();
            // For DFTREATY the cut gives "hanya 3 yang utuh; 1 catatan hilang", and the inflated
            // header gives "mencatat 7 catatan, tetapi hanya 4 yang utuh".
            const QString loss =
                c.cutBytes ? QStringLiteral("hanya %1 yang utuh; 1 catatan hilang").arg(t.records - 1)
                           : QStringLiteral("mencatat %1 catatan, tetapi hanya %2 yang utuh")
                                 .arg(t.records + c.extraCount)
                                 .arg(t.records);
            ErrorInfo failure;
            EXPECT_FALSE(OpenTreatyTables(md(), {}, &failure));
            EXPECT_TRUE(failure.text.contains(QStringLiteral("Tabel %1 rusak").arg(QLatin1String(t.table))))
                << qPrintable(failure.text);
            EXPECT_TRUE(failure.text.contains(loss)) << qPrintable(failure.text);
            EXPECT_FALSE(failure.text.contains(QLatin1String("kode"))) << qPrintable(failure.text);
            EXPECT_TRUE(md().codeEngine->tables().empty());
            EXPECT_EQ(md().mainRelation, nullptr);
            EXPECT_FALSE(CodeBaseErrorPending());
        }
    }
}
