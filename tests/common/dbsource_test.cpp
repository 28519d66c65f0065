// DBSOURCE: derived values, defaults of an empty table, the protected proxy password.
#include "common/dbsource.h"
#include "common/files.h"
#include "common/secretbox.h"
#include "xbase/field.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace common;

namespace {

// Each test gets a fresh temporary folder with a settings subfolder holding an empty DBSOURCE
// table, and an engine from code4initVB that TearDown releases with code4initUndo.
class DbSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The engine must exist before the table is created. The table is closed again so that
        // each helper and test opens it itself.
        engine = code4initVB();
        // settings ends in a separator, so names appended to it, as in settings + "Table/", form
        // valid paths.
        settings = WithTrailingSeparator(dir.filePath(QStringLiteral("settings")));
        QDir().mkpath(settings);
        TableHandle t = CreateDbSourceTable(engine, settings);
        ASSERT_NE(t, nullptr);
        d4close(t);
    }
    void TearDown() override { code4initUndo(engine); }

    // Each key name gives its own key file under config/<name>/secret.key in the temporary folder.
    // The file need not exist yet.
    SecretKeyStore keys(const QString& name = QStringLiteral("key")) const
    {
        return SecretKeyStore(dir.filePath(QStringLiteral("config/") + name + QStringLiteral("/secret.key")));
    }

    // Writes raw field texts into the first record (appending it when the table is empty).
    void storeRaw(const QList<QPair<QString, QString>>& values)
    {
        TableHandle t = d4open(engine, JoinPath(settings, QStringLiteral("DBSOURCE")));
        ASSERT_NE(t, nullptr);
        // On an empty table a blank record is appended, so unlisted fields start blank. Otherwise
        // the first record is edited in place, and later reads rely on d4close keeping the change.
        const bool append = d4recCountDo(t) == 0;
        if (append) {
            ASSERT_EQ(d4appendStart(t, 0), 0);
            d4blank(t);
        } else {
            ASSERT_EQ(d4top(t), 0);
        }
        // Values are raw field texts, so a test can store what WriteDbSource would refuse or
        // transform, such as an over-large AMOUNT or an unprotected password.
        for (const auto& [name, text] : values)
            ASSERT_EQ(AssignFieldText(d4field(t, name), text), 0) << qPrintable(name);
        if (append) {
            ASSERT_EQ(d4append(t), 0);
        }
        d4close(t);
    }

    // Reads PASSWORD as stored, trimmed, so the test sees the protected form rather than what
    // LoadDbSource decodes.
    QString storedPassword()
    {
        TableHandle t = d4open(engine, JoinPath(settings, QStringLiteral("DBSOURCE")));
        d4top(t);
        const QString s = ReadFieldText(d4field(t, QStringLiteral("PASSWORD"))).trimmed();
        d4close(t);
        return s;
    }

    // Counts the records so a test can show that a second save replaces the single record instead
    // of appending another.
    int recordCount()
    {
        TableHandle t = d4open(engine, JoinPath(settings, QStringLiteral("DBSOURCE")));
        const int n = d4recCountDo(t);
        d4close(t);
        return n;
    }

    QTemporaryDir dir;
    EngineHandle engine = nullptr;
    QString settings;
};

} // namespace

TEST_F(DbSourceTest, AnEmptyTableGivesTheDefaults)
{
    // With no record, LoadDbSource still succeeds, giving settings + "Table/" as the database
    // folder and zero or false for the other values.
    const auto values = LoadDbSource(engine, settings, keys());
    ASSERT_TRUE(values.ok()) << qPrintable(values.error.text);
    EXPECT_EQ(values.value.databaseFolder, settings + QStringLiteral("Table/"));
    EXPECT_FALSE(values.value.optimizeMemory);
    EXPECT_EQ(values.value.optimizeType, 0);
    EXPECT_EQ(values.value.memoryAmount, 0);
    EXPECT_FALSE(values.value.useProxy);

    // The proxy texts keep what they held.
    ModDefinition state;
    state.proxyName = QStringLiteral("proxy.local");
    state.useProxy = true;
    // Copying into the program state takes useProxy and the folder from the loaded values but
    // leaves proxyName as it was set.
    ApplyDbSourceValues(values.value, state);
    EXPECT_EQ(state.proxyName, QStringLiteral("proxy.local"));
    EXPECT_FALSE(state.useProxy);
    EXPECT_EQ(state.databaseFolder, settings + QStringLiteral("Table/"));
}

TEST_F(DbSourceTest, ATableThatCannotBeOpenedIsNamedWithTheFolderAndWhy)
{
    const QString empty = WithTrailingSeparator(dir.filePath(QStringLiteral("empty")));
    QDir().mkpath(empty);
    const QString damaged = WithTrailingSeparator(dir.filePath(QStringLiteral("damaged")));
    QDir().mkpath(damaged);
    {
        // The table file's name is lower case, so this case shows a table that is found but cannot
        // be read, which gives the third message rather than the second.
        QFile f(damaged + QStringLiteral("dbsource.DBF")); // found whatever the case of its name
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a table");
    }
    // A missing folder and a folder without the table point the user to this script. A table that
    // exists but cannot be opened does not.
    const QString samples = QStringLiteral("./scripts/install-and-run.sh");
    const struct
    {
        QString folder;
        QString says; // after the first line and the blank one
        bool pointsToSamples;
    } cases[] = {
        {WithTrailingSeparator(dir.filePath(QStringLiteral("Vestara 6.0"))),
         QStringLiteral("Folder pengaturan tidak ditemukan:\r\n"), true},
        {empty, QStringLiteral("Tabel DBSOURCE tidak ada di folder pengaturan:\r\n"), true},
        {damaged, QStringLiteral("Tabel DBSOURCE di folder pengaturan tidak dapat dibuka:\r\n"), false},
    };
    // Every case fails with err::TableOpen and a message that begins with a fixed title, a blank
    // line, the case's sentence and then the folder. The engine must have no error pending
    // afterwards.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        const auto values = LoadDbSource(engine, c.folder, keys());
        ASSERT_FALSE(values.ok());
        EXPECT_EQ(values.error.number, err::TableOpen);
        const QString text = values.error.text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Open Database Source Failed\r\n\r\n") + c.says + c.folder))
            << qPrintable(text);
        EXPECT_EQ(text.contains(samples), c.pointsToSamples) << qPrintable(text);
        EXPECT_FALSE(CodeBaseErrorPending(engine)); // the failure was taken, not left pending
    }
    // The damaged table: the engine's reason follows the folder.
    const auto values = LoadDbSource(engine, damaged, keys());
    // The title and blank line give two line breaks and the sentence a third. More than three
    // means at least one further line carries the engine's reason.
    EXPECT_GT(values.error.text.count(QStringLiteral("\r\n")), 3) << qPrintable(values.error.text);
}

TEST_F(DbSourceTest, StoredValuesBecomeTheProgramsValues)
{
    // Each row is stored raw and then loaded. PATH is trimmed and gets a trailing separator,
    // OPTIMIZEMEMORY's T or F becomes a bool, and AMOUNT is multiplied by 1000000, e.g. 64 becomes
    // 64000000 and 2147 becomes 2147000000, which still fits a signed 32-bit int.
    const struct
    {
        QString path, optimize, type, amount;
        QString expectFolder;
        bool expectOptimize;
        int expectType;
        std::int32_t expectBytes;
    } cases[] = {
        {QStringLiteral("/data/Table/"), QStringLiteral("T"), QStringLiteral("2"), QStringLiteral("64"),
         QStringLiteral("/data/Table/"), true, 2, 64000000},
        {QStringLiteral("/data/Table"), QStringLiteral("F"), QStringLiteral("1"), QStringLiteral("2147"),
         QStringLiteral("/data/Table/"), false, 1, 2147000000}, // the separator a bare folder lacks is added
        {QStringLiteral("  /data/x/  "), QStringLiteral("F"), QStringLiteral("0"), QStringLiteral("0"),
         QStringLiteral("/data/x/"), false, 0, 0},
    };
    for (const auto& c : cases) {
        // The proxy fields are the same in every row and come back as stored, with USEPROXY "T"
        // read as true.
        storeRaw({{QStringLiteral("PATH"), c.path},
                  {QStringLiteral("OPTIMIZEMEMORY"), c.optimize},
                  {QStringLiteral("OPTIMIZETYPE"), c.type},
                  {QStringLiteral("AMOUNT"), c.amount},
                  {QStringLiteral("USEPROXY"), QStringLiteral("T")},
                  {QStringLiteral("PROXYNAME"), QStringLiteral("10.0.0.1")},
                  {QStringLiteral("PORT"), QStringLiteral("8080")},
                  {QStringLiteral("USERNAME"), QStringLiteral("budi")}});
        const auto v = LoadDbSource(engine, settings, keys());
        ASSERT_TRUE(v.ok()) << qPrintable(v.error.text);
        EXPECT_EQ(v.value.databaseFolder, c.expectFolder);
        EXPECT_EQ(v.value.optimizeMemory, c.expectOptimize);
        EXPECT_EQ(v.value.optimizeType, c.expectType);
        EXPECT_EQ(v.value.memoryAmount, c.expectBytes);
        EXPECT_TRUE(v.value.useProxy);
        EXPECT_EQ(v.value.proxyName, QStringLiteral("10.0.0.1"));
        EXPECT_EQ(v.value.proxyPort, QStringLiteral("8080"));
        EXPECT_EQ(v.value.proxyUser, QStringLiteral("budi"));
    }
}

TEST_F(DbSourceTest, AnAmountBeyond32BitsIsAClearError)
{
    // 2148 times 1000000 exceeds 2147483647, and 99999 exceeds it further. -1 is refused as well.
    // Each load fails with err::Overflow and a message naming the 2147 limit.
    for (const char* amount : {"2148", "99999", "-1"}) {
        storeRaw({{QStringLiteral("PATH"), QStringLiteral("/data/")},
                  {QStringLiteral("AMOUNT"), QLatin1String(amount)}});
        const auto v = LoadDbSource(engine, settings, keys());
        ASSERT_FALSE(v.ok()) << amount;
        EXPECT_EQ(v.error.number, err::Overflow);
        EXPECT_TRUE(v.error.text.contains(QStringLiteral("2147"))) << qPrintable(v.error.text);
    }
    // Saving applies the same limit, with amount in the same millions unit.
    DbSourceRecord r;
    r.path = QStringLiteral("/data/");
    r.amount = 2148;
    EXPECT_EQ(WriteDbSource(engine, settings, r, keys()).number, err::Overflow);
}

TEST_F(DbSourceTest, ThePasswordIsStoredProtectedAndReadBackPlain)
{
    DbSourceRecord r;
    r.path = QStringLiteral("/data/Table/");
    r.useProxy = true;
    r.proxyName = QStringLiteral("proxy.kantor.local");
    r.proxyPort = QStringLiteral("3128");
    r.proxyUser = QStringLiteral("budi");
    r.proxyPassword = QStringLiteral("  s3cret-P\u00e4ss  ");
    // The returned ErrorInfo tests as false when there is no error, and this first save appends
    // the only record.
    ASSERT_FALSE(WriteDbSource(engine, settings, r, keys()));
    EXPECT_EQ(recordCount(), 1);

    // The stored text starts with the $vp1$ prefix and contains no part of the plain password.
    const QString stored = storedPassword();
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$vp1$")));
    EXPECT_FALSE(stored.contains(QStringLiteral("s3cret")));

    // Loading with the same key store gives back the password including its leading and trailing
    // spaces, so neither saving nor loading trims it, unlike PATH.
    const auto v = LoadDbSource(engine, settings, keys());
    ASSERT_TRUE(v.ok()) << qPrintable(v.error.text);
    EXPECT_EQ(v.value.proxyPassword, QStringLiteral("  s3cret-P\u00e4ss  ")); // exactly as typed

    // The key is readable by its owner only.
    struct stat st
    {
    };
    // The key file is created by the first save and must carry permission bits 0600.
    ASSERT_EQ(::stat(QFile::encodeName(keys().keyFilePath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Saving again updates the one record.
    r.proxyPassword = QStringLiteral("other");
    // A second save with a new password keeps a single record, and the new password loads back.
    ASSERT_FALSE(WriteDbSource(engine, settings, r, keys()));
    EXPECT_EQ(recordCount(), 1);
    EXPECT_EQ(LoadDbSource(engine, settings, keys()).value.proxyPassword, QStringLiteral("other"));
}

TEST_F(DbSourceTest, APlainPasswordOfAnEarlierInstallationReadsAsItself)
{
    // A stored password that is not in the protected form loads back unchanged.
    storeRaw({{QStringLiteral("PATH"), QStringLiteral("/data/")},
              {QStringLiteral("PASSWORD"), QStringLiteral("legacy pw")}});
    const auto v = LoadDbSource(engine, settings, keys());
    ASSERT_TRUE(v.ok());
    EXPECT_EQ(v.value.proxyPassword, QStringLiteral("legacy pw"));
    EXPECT_FALSE(QFileInfo::exists(keys().keyFilePath())); // reading makes no key
}

TEST_F(DbSourceTest, AnAlteredValueOrAnotherKeyReadsAsNoPasswordNeverAWrongOne)
{
    DbSourceRecord r;
    r.path = QStringLiteral("/data/");
    r.useProxy = true;
    r.proxyName = QStringLiteral("proxy");
    r.proxyPassword = QStringLiteral("rahasia");
    ASSERT_FALSE(WriteDbSource(engine, settings, r, keys()));
    const QString stored = storedPassword();

    // Everything else still reads: the program starts and the password can be entered again.
    const auto unreadable = [&](const SecretKeyStore& k, int number) {
        const auto read = ReadDbSource(engine, settings, k);
        ASSERT_TRUE(read.ok()) << qPrintable(read.error.text);
        EXPECT_EQ(read.value.passwordUnreadable.number, number);
        EXPECT_TRUE(read.value.record.proxyPassword.isEmpty());
        EXPECT_TRUE(read.value.record.useProxy);
        EXPECT_EQ(read.value.record.proxyName, QStringLiteral("proxy"));
    };
    // Changes one character in the middle of the stored text ('A' becomes 'B', anything else
    // becomes 'A'), keeping the prefix and length; reading it then gives err::ProtectedValue.
    QString altered = stored;
    const int middle = int(altered.size()) / 2;
    altered[middle] = altered[middle] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    storeRaw({{QStringLiteral("PASSWORD"), altered}});
    unreadable(keys(), err::ProtectedValue);

    // With the genuine text back, a store with no key file gives err::SecretKey. Once that store
    // makes its own key, the error becomes err::ProtectedValue.
    storeRaw({{QStringLiteral("PASSWORD"), stored}});
    unreadable(keys(QStringLiteral("another-user")), err::SecretKey); // no key there at all
    ASSERT_TRUE(keys(QStringLiteral("another-user")).loadOrCreateKey().ok());
    unreadable(keys(QStringLiteral("another-user")), err::ProtectedValue); // a key, not the one it was made with

    // The original key store still decodes the value, so the earlier failures came from the key
    // and not from the stored text.
    const auto read = ReadDbSource(engine, settings, keys());
    EXPECT_FALSE(read.value.passwordUnreadable);
    EXPECT_EQ(read.value.record.proxyPassword, QStringLiteral("rahasia"));
}

TEST_F(DbSourceTest, APasswordTooLongToStoreProtectedIsRefused)
{
    // The limit equals MaxSecretBytes(254) for this table and must allow at least 160 characters.
    const int max = MaxProxyPasswordLength(engine, settings);
    EXPECT_EQ(max, MaxSecretBytes(254));
    EXPECT_GE(max, 160);
    DbSourceRecord r;
    r.path = QStringLiteral("/data/");
    r.proxyPassword = QString(max + 1, QLatin1Char('p'));
    // One character over the limit fails with err::ValueTooLong, names the limit in the message
    // and writes no record. Exactly the limit saves and loads back unchanged.
    const ErrorInfo e = WriteDbSource(engine, settings, r, keys());
    EXPECT_EQ(e.number, err::ValueTooLong);
    EXPECT_TRUE(e.text.contains(QString::number(max)));
    EXPECT_EQ(recordCount(), 0); // nothing written

    r.proxyPassword = QString(max, QLatin1Char('p'));
    ASSERT_FALSE(WriteDbSource(engine, settings, r, keys()));
    EXPECT_EQ(LoadDbSource(engine, settings, keys()).value.proxyPassword, r.proxyPassword);

    r.path = QString(300, QLatin1Char('d')); // a folder longer than PATH is refused, not cut
    EXPECT_EQ(WriteDbSource(engine, settings, r, keys()).number, err::ValueTooLong);
}

TEST(SecretBox, LengthsAgreeWithTheProtectedText)
{
    const QByteArray key(32, '\x07');
    // For widths 0, 7, ..., 294, MaxSecretBytes gives the longest text whose protected form fits
    // the width, and one more character overflows it. ProtectedLength predicts that protected size
    // without a key.
    for (int width = 0; width <= 300; width += 7) {
        const int max = MaxSecretBytes(width);
        // Small widths can give a limit of 0, and then only the overflowing side is checked.
        if (max > 0) {
            EXPECT_LE(ProtectSecretWithKey(QString(max, QLatin1Char('x')), key).size(), width);
        }
        EXPECT_GT(ProtectSecretWithKey(QString(max + 1, QLatin1Char('x')), key).size(), width);
        EXPECT_EQ(ProtectedLength(max + 1),
                  ProtectSecretWithKey(QString(max + 1, QLatin1Char('x')), key).size());
    }
}

TEST(SecretBox, RoundTripsAndRejectsGarbage)
{
    const QByteArray key(32, '\x42');
    // Texts with spaces, punctuation, quotes and non-Latin characters come back exactly.
    for (const QString& plain :
         {QStringLiteral("a"), QStringLiteral("p@ss w0rd;'\""), QStringLiteral("\u5bc6\u7801")}) {
        const QString sealed = ProtectSecretWithKey(plain, key);
        EXPECT_TRUE(IsProtectedValue(sealed));
        const auto back = UnprotectSecretWithKey(sealed, key);
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(back.value, plain);
    }
    // An empty secret protects to an empty string, not to a prefixed value.
    EXPECT_EQ(ProtectSecretWithKey(QString(), key), QString());
    // The prefix alone, a tail of '!' characters, and short or long tails of 'A' all fail to
    // unprotect with this key.
    for (const QString& bad :
         {QStringLiteral("$vp1$"), QStringLiteral("$vp1$!!!!"), QStringLiteral("$vp1$AAAA"),
          QStringLiteral("$vp1$") + QString(40, QLatin1Char('A'))}) {
        const auto r = UnprotectSecretWithKey(bad, key);
        EXPECT_FALSE(r.ok()) << qPrintable(bad);
    }
}

TEST(SecretBox, AKeyFileOpenToOthersIsRestricted)
{
    QTemporaryDir dir;
    const SecretKeyStore store(dir.filePath(QStringLiteral("k/secret.key")));
    const auto made = store.loadOrCreateKey();
    ASSERT_TRUE(made.ok()) << qPrintable(made.error.text);
    const QByteArray path = QFile::encodeName(store.keyFilePath());
    // With the file opened to group and others, loadKey still returns the same key and sets the
    // mode back to 0600.
    ASSERT_EQ(::chmod(path.constData(), 0644), 0);
    const auto loaded = store.loadKey();
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded.value, made.value);
    struct stat st
    {
    };
    ::stat(path.constData(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A file overwritten with text that is not a key makes loadKey fail.
    QFile f(store.keyFilePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("not a key");
    f.close();
    EXPECT_FALSE(store.loadKey().ok());
}
