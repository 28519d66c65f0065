/*
 * Builds treaty databases for the tests in a temporary folder and points the program-wide state at
 * them. The constructor derives both folders, with the database folder nested inside the settings
 * folder. buildSample fills them through the sample generator, and buildTiny writes three FoxPro 2
 * tables row by row from a TinyLibrary. Both end in startEngine, which undoes any engine already
 * in md(), resets the state and starts a new one. The destructor undoes the engine before the
 * QTemporaryDir member is destroyed and removes the folder.
 */
#include "treatyfixture.h"

#include "common/files.h"
#include "common/state.h"
#include "common/tablecalls.h"
#include "sampledb/sampledata.h"
#include "support/smalltables.h"
#include "xbase/engine.h"
#include "xbase/field.h"
#include "xbase/table.h"
#include "xbase/tag.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace common;

namespace {

using testsupport::Field;

// A gtest ASSERT inside this void helper returns only from the helper, so a failed createTag marks
// the test failed while the caller goes on and closes the table.
void tag(xbase::Table* t, const char* name, const char* key)
{
    xbase::TagInfo info;
    info.name = QString::fromLatin1(name);
    info.key = key;
    ASSERT_NE(t->createTag(info), nullptr) << name;
}

} // namespace

TreatyEnv::TreatyEnv()
{
    // Without its folder (a full disk) every path below would be relative to the working folder,
    // which buildSample() empties: stop here instead.
    if (!dir.isValid())
        qFatal("no temporary folder for the treaty tests: %s", qPrintable(dir.errorString()));
    // The settings folder becomes "<temp>/Vestara 6.0/" and the database folder "<temp>/Vestara
    // 6.0/Table/". Because the database sits inside the settings folder, removing the settings
    // folder also removes every table.
    settings = WithTrailingSeparator(dir.filePath(QStringLiteral("Vestara 6.0")));
    database = WithTrailingSeparator(settings + QStringLiteral("Table"));
    QDir().mkpath(database);
}

TreatyEnv::~TreatyEnv()
{
    // codeEngine is null when neither build step reached startEngine, so the engine is undone only
    // when one is there.
    if (md().codeEngine)
        code4initUndo(md().codeEngine);
    resetModDefinition();
}

void TreatyEnv::buildSample(int treaties, quint64 seed)
{
    // The absolute-path check keeps a relative settings path from deleting a folder under the
    // working directory. Removing the settings folder clears any earlier build, and its nested
    // database folder, before the generator writes.
    if (QDir::isAbsolutePath(settings))
        QDir(settings).removeRecursively();
    sampledata::Options o;
    o.regulations = 12;
    o.treaties = treaties;
    o.seed = seed;
    o.withoutLibraries(); // the document libraries are not read here
    const ErrorInfo e = sampledata::BuildSampleDatabase(settings, database, o);
    // When generation fails, the ASSERT returns before startEngine, so md() is left as it was.
    ASSERT_FALSE(e.failed()) << qPrintable(e.text);
    startEngine();
}

void TreatyEnv::buildTiny(const TinyLibrary& library)
{
    // This engine only writes and closes the tables and is gone by the time startEngine creates
    // the engine the tests use.
    xbase::Engine engine;
    {
        xbase::Table* t = engine.create(database + QStringLiteral("DFTREATYSTATUS"),
                                        {Field("IDSTATUS", 'N', 2), Field("NAMASTATUS", 'C', 30)},
                                        xbase::TableFormat::FoxPro2);
        ASSERT_NE(t, nullptr);
        // Statuses get IDSTATUS 1..n in vector order. With the default list, 1 is "In Force" and 4
        // is "In Force/C", which the catalogue's status names rely on.
        for (std::size_t i = 0; i < library.statuses.size(); ++i) {
            t->appendStart();
            t->blank();
            t->field(u"IDSTATUS")->assignLong(qint64(i + 1));
            t->field(u"NAMASTATUS")->assign(QStringView(library.statuses[i]));
            // append returns 0 on success. A failure returns from buildTiny with this table still
            // open in the local engine and without startEngine.
            ASSERT_EQ(t->append(), 0);
        }
        tag(t, "IDSTATUS_T", "IDSTATUS");
        engine.close(t);
    }
    {
        xbase::Table* t = engine.create(database + QStringLiteral("DFTREATYNEGARA"),
                                        {Field("IDNEGARA", 'N', 5), Field("NEGARA", 'C', 60), Field("IMAGEFLAG", 'M')},
                                        xbase::TableFormat::FoxPro2);
        ASSERT_NE(t, nullptr);
        for (const TinyCountry& c : library.countries) {
            t->appendStart();
            t->blank();
            t->field(u"IDNEGARA")->assignLong(c.id);
            t->field(u"NEGARA")->assign(QStringView(c.name));
            // Records are blanked first, so an empty flag leaves the memo blank rather than
            // storing zero bytes.
            if (!c.flag.isEmpty())
                t->field(u"IMAGEFLAG")->assignMemo(QByteArrayView(c.flag));
            ASSERT_EQ(t->append(), 0);
        }
        // Clearing countryTag builds the country table without its index tag, so the opener's
        // missing-tag failure can be tested.
        if (library.countryTag)
            tag(t, "IDNEGARA_T", "IDNEGARA");
        engine.close(t);
    }
    {
        xbase::Table* t = engine.create(database + QStringLiteral("DFTREATY"),
                                        {Field("ID", 'N', 10), Field("IDNEGARA", 'N', 5), Field("IDSTATUS", 'N', 2),
                                         Field("TANGGAL", 'D'), Field("TGLEFEKTIF", 'D'), Field("PERIHALDOK", 'M'),
                                         Field("INDVER", 'N', 1), Field("BODYENG", 'M'), Field("BODYIND", 'M')},
                                        xbase::TableFormat::FoxPro2);
        ASSERT_NE(t, nullptr);
        for (const TinyTreaty& r : library.treaties) {
            t->appendStart();
            t->blank();
            t->field(u"ID")->assignLong(r.id);
            t->field(u"IDNEGARA")->assignLong(r.country);
            t->field(u"IDSTATUS")->assignLong(r.status);
            // An empty date text leaves the field blank. Otherwise the CCYYMMDD text is handed
            // over as Latin-1 bytes.
            if (!r.signedOn.isEmpty())
                t->field(u"TANGGAL")->assignDateText(QByteArrayView(r.signedOn.toLatin1()));
            if (!r.effective.isEmpty())
                t->field(u"TGLEFEKTIF")->assignDateText(QByteArrayView(r.effective.toLatin1()));
            // Subject and English text are always written, while the Indonesian memo is written
            // only when non-empty, so INDVER and the presence of Indonesian text can be set apart.
            t->field(u"PERIHALDOK")->assignMemo(QStringView(r.subject));
            t->field(u"INDVER")->assignLong(r.indver);
            t->field(u"BODYENG")->assignMemo(QByteArrayView(r.english));
            if (!r.indonesian.isEmpty())
                t->field(u"BODYIND")->assignMemo(QByteArrayView(r.indonesian));
            ASSERT_EQ(t->append(), 0);
        }
        // The ID tag is created after all rows are appended, as with the other tags.
        tag(t, "ID_TG", "ID");
        engine.close(t);
    }
    startEngine();
}

void TreatyEnv::startEngine()
{
    ModDefinition& s = md();
    // The previous engine is undone before resetModDefinition clears the pointer, so it is not
    // simply dropped.
    if (s.codeEngine)
        code4initUndo(s.codeEngine);
    resetModDefinition();
    // A new engine and state are set on every call, which is why the suite's SetUp can call this
    // before each test to start clean.
    s.codeEngine = code4initVB();
    s.settingsFolder = settings;
    s.databaseFolder = database;
    s.productTitle = QStringLiteral("Vestara 6.0");
    s.userName = QStringLiteral("User");
}
