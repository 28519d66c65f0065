/*
 * Builds one sample database per test process and opens a family of it into the shared md() state,
 * so search tests run against real tables while their expected answers come from the generator's
 * catalogue. sample() creates the tables and catalogue once. OpenFamily fills md() with a fresh
 * copy of the settings tables, and its destructor frees the relations and resets md() again, so
 * one OpenFamily should be alive at a time. Expected filters the catalogue by family and a
 * predicate, newest first. BodyText, TitleText and HasWord give the text and words those
 * predicates test.
 */
#include "searchfixture.h"

#include "commandbars/iconstore.h"
#include "common/files.h"
#include "common/tablecalls.h"
#include "markup/imagestore.h"
#include "richtext/rtf.h"
#include "search/criteria.h"
#include "search/phrasestore.h"
#include "search/words.h"
#include "shell/host.h"
#include "testsupport.h"

#include <QFile>
#include <QWidget>
#include <algorithm>
#include <memory>

namespace searchtest {

using namespace common;

SampleDb& sample()
{
    // Owned by a static so the folder is removed when the test process ends.
    static const std::unique_ptr<SampleDb> db = [] {
        auto s = std::make_unique<SampleDb>();
        // Both folders end with a separator because callers append table names straight onto them.
        s->settings = WithTrailingSeparator(s->dir.filePath(QStringLiteral("settings")));
        s->database = WithTrailingSeparator(s->dir.filePath(QStringLiteral("database")));
        sampledata::Options o;
        o.regulations = 400;
        o.seed = 11;
        o.withoutLibraries(); // the document libraries are not read here
        // A failed build is reported but the database is still returned, so later tests fail on
        // their own checks.
        const ErrorInfo e = sampledata::BuildSampleDatabase(s->settings, s->database, o);
        if (e)
            ADD_FAILURE() << qPrintable(e.text);
        // The catalogue is generated again from the same options o, seed included, so the
        // predicates see the regulations the tables were built from.
        s->data = sampledata::GenerateSampleData(o);
        return s;
    }();
    return *db;
}

QString FreshSettingsFolder(QTemporaryDir& into)
{
    const QString folder = WithTrailingSeparator(into.filePath(QStringLiteral("settings")));
    QDir().mkpath(folder);
    const QDir source(sample().settings);
    // Only plain files are copied, so each test writes to its own settings tables and never to the
    // sample's.
    for (const QString& name : source.entryList(QDir::Files))
        QFile::copy(source.filePath(name), folder + name);
    return folder;
}

namespace {
QTemporaryDir& settingsDir()
{
    static std::unique_ptr<QTemporaryDir> dir;
    // Each call replaces the previous temporary folder; destroying it removes that folder with its
    // copied settings.
    dir = std::make_unique<QTemporaryDir>();
    return *dir;
}
} // namespace

OpenFamily::OpenFamily(const QString& family)
{
    // md() is cleared first, so nothing from an earlier test leaks into this family.
    resetModDefinition();
    ModDefinition& s = md();
    s.productTitle = QStringLiteral("Vestara 6.0");
    s.codeEngine = code4initVB();
    s.databaseFolder = sample().database;
    s.settingsFolder = FreshSettingsFolder(settingsDir());
    s.documentFamily = family;
    s.mainTable = d4open(s.codeEngine, s.databaseFolder + QStringLiteral("DFRULE"));
    s.lookupTable = d4open(s.codeEngine, s.databaseFolder + QStringLiteral("LISTJENIS"));
    s.favoriteTable = d4open(s.codeEngine, s.settingsFolder + QStringLiteral("FAVORITE"));
    EXPECT_TRUE(s.mainTable && s.lookupTable && s.favoriteTable);
    s.mainRelation = relate4init(s.mainTable);
    // LISTJENIS becomes a slave of DFRULE, joined on IDJENIS through the IDJNS_TG tag.
    relate4createSlave(s.mainRelation, s.lookupTable, QStringLiteral("IDJENIS"),
                       d4tag(s.lookupTable, QStringLiteral("IDJNS_TG")));
    s.favoriteRelation = relate4init(s.favoriteTable);
    s.regulationIdField = d4field(s.mainTable, QStringLiteral("ID"));
    // An empty family sets no query, so every regulation is listed; otherwise only records whose
    // family flag is 1.
    relate4querySet(s.mainRelation, family.isEmpty() ? QString() : family + QStringLiteral("=1"));
    relate4sortSet(s.mainRelation, QStringLiteral("DESCEND(TGL)"));
    FieldHandle tgl = d4field(s.mainTable, QStringLiteral("TGL"));
    FieldHandle tahun = d4field(s.mainTable, QStringLiteral("TAHUN"));
    bool first = true;
    // With the descending sort, the first record read holds the newest date and year, and
    // recordList ends up newest first.
    for (int rc = relate4top(s.mainRelation); rc == 0; rc = relate4skip(s.mainRelation, 1)) {
        if (first) {
            s.newestDate = QDate::fromString(ReadFieldText(tgl), QStringLiteral("yyyyMMdd"));
            s.newestYear = f4long(tahun);
            first = false;
        }
        s.recordList.push_back(d4recNoLow(s.mainTable));
    }
    // The sort is dropped after the list is read, leaving the relation on the family query alone.
    relate4sortSet(s.mainRelation, QString());
    s.recordCount = std::int32_t(s.recordList.size());
    // One empty highlight word and one empty criteria, the same state ReloadFullList gives back.
    s.highlightWords = QStringList{QString()};
    s.lastSearchCriteria = {std::make_shared<search::SearchCriteria>()};
}

OpenFamily::~OpenFamily()
{
    ModDefinition& s = md();
    // The relations are freed only when set, before the engine is undone.
    if (s.mainRelation)
        relate4freeVB(s.mainRelation, 0);
    if (s.favoriteRelation)
        relate4freeVB(s.favoriteRelation, 0);
    code4initUndo(s.codeEngine);
    resetModDefinition();
}

std::vector<std::int32_t> IdsOfRecords(const std::vector<std::int32_t>& records)
{
    ModDefinition& s = md();
    std::vector<std::int32_t> ids;
    FieldHandle id = d4field(s.mainTable, QStringLiteral("ID"));
    for (std::int32_t r : records) {
        // This moves the main table's current record; the table is left on the last record
        // visited.
        GoToRecord(s.mainTable, r);
        ids.push_back(f4long(id));
    }
    return ids;
}

std::int32_t RecordOfId(std::int32_t id)
{
    ModDefinition& s = md();
    FieldHandle f = d4field(s.mainTable, QStringLiteral("ID"));
    // A linear scan from the top that stops at the first match, leaving the table on that record.
    for (int rc = d4top(s.mainTable); rc == 0; rc = d4skip(s.mainTable, 1))
        if (f4long(f) == id)
            return d4recNoLow(s.mainTable);
    return 0;
}

bool InFamily(const sampledata::Regulation& r, const QString& family)
{
    if (family == QLatin1String("DOKPAJAK"))
        return r.pajak;
    if (family == QLatin1String("DOKBC"))
        return r.bc;
    if (family == QLatin1String("DOKTAMBAH"))
        return r.tambah;
    // Any other family, the empty one included, keeps every regulation, matching an OpenFamily
    // that set no query.
    return true;
}

std::vector<std::int32_t> Expected(const QString& family,
                                   const std::function<bool(const sampledata::Regulation&)>& keep)
{
    std::vector<const sampledata::Regulation*> hits;
    for (const sampledata::Regulation& r : sample().data.regulations)
        if (InFamily(r, family) && keep(r))
            hits.push_back(&r);
    // Stable, so regulations with equal dates stay in catalogue order.
    std::stable_sort(
        hits.begin(), hits.end(),
        [](const sampledata::Regulation* a, const sampledata::Regulation* b) { return a->date > b->date; });
    std::vector<std::int32_t> ids;
    for (const auto* r : hits)
        ids.push_back(r->id);
    return ids;
}

QString BodyText(const sampledata::Regulation& r)
{
    return richtext::plainTextFromRtf(sampledata::GenerateBody(sample().data, r).rtf);
}

QString TitleText(const sampledata::Regulation& r)
{
    return sampledata::FullSubject(sample().data, r);
}

bool HasWord(const QString& text, const QString& word)
{
    return search::IndexWords(text).contains(word.toUpper());
}

void WithoutPhraseStores()
{
    // Waits for stores still being built before their files are removed, then forgets the loaded
    // ones so the next phrase search scans the bodies.
    search::WaitForPhraseStores();
    for (const QString& field : {QStringLiteral("BODYDOKUMEN"), QStringLiteral("PERIHALDOKUMEN")})
        QFile::remove(search::PhraseStore::pathFor(sample().database + QStringLiteral("DFRULE.dbf"), field));
    search::ForgetPhraseStores();
}

} // namespace searchtest
