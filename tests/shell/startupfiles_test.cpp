// The start-up files read as text: the defaults file, the version file and the status text.
#include "shell/startupfiles.h"
#include "shelltestenv.h"

#include <gtest/gtest.h>

using namespace shell;

TEST(DefaultsFile, Lines)
{
    struct Case
    {
        const char* text;
        bool ok;
        const char* user;
        const char* company;
        const char* folder;
    } cases[] = {
        {"Budi\r\nPT Maju\r\n/data/vestara", true, "Budi", "PT Maju", "/data/vestara/"},
        // Extra lines and a final line end are ignored.
        {"Budi\r\nPT Maju\r\n/data/vestara\r\nmore\r\n", true, "Budi", "PT Maju", "/data/vestara/"},
        {"Budi\r\nPT Maju\r\n/data/vestara\r\n", true, "Budi", "PT Maju", "/data/vestara/"},
        // A blank company is "-"; blanks around a real name stay, as does the user name.
        {" Budi \r\n   \r\n/d", true, " Budi ", "-", "/d/"},
        {"Budi\r\n\r\n/d", true, "Budi", "-", "/d/"},
        {"Budi\r\n  PT Maju \r\n/d", true, "Budi", "  PT Maju ", "/d/"},
        // The folder: a root keeps its one separator; doubled separators count once.
        {"U\r\nC\r\n/", true, "U", "C", "/"},
        {"U\r\nC\r\nD:\\", true, "U", "C", "D:/"},
        {"U\r\nC\r\nD:\\Data", true, "U", "C", "D:/Data/"},
        {"U\r\nC\r\nD:\\Data\\", true, "U", "C", "D:/Data/"},
        {"U\r\nC\r\nC:\\\\Data", true, "U", "C", "C:/Data/"},
        {"U\r\nC\r\n/data/", true, "U", "C", "/data/"},
        // Too few lines, LF-only lines, or no folder line: the start-up stops.
        {"", false, "", "", ""},
        {"Budi", false, "", "", ""},
        {"Budi\r\nPT Maju", false, "", "", ""},
        {"Budi\r\nPT Maju\r\n", false, "", "", ""},
        {"Budi\nPT Maju\n/data", false, "", "", ""},
        {"Budi\r\nPT Maju\r\n\r\n", false, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto r = ParseDefaultsFile(QString::fromLatin1(c.text));
        ASSERT_EQ(r.ok(), c.ok);
        if (!c.ok) {
            EXPECT_EQ(r.error.number, kMissingLineError);
            EXPECT_FALSE(r.error.text.isEmpty());
            continue;
        }
        EXPECT_EQ(s(r.value.userName), c.user);
        EXPECT_EQ(s(r.value.companyName), c.company);
        EXPECT_EQ(s(r.value.settingsFolder), c.folder);
    }
}

TEST(DefaultsFile, BuiltInDefaults)
{
    const StartupDefaults d = BuiltInDefaults(QStringLiteral("/home/budi/Documents"));
    EXPECT_EQ(s(d.userName), "User");
    EXPECT_EQ(s(d.companyName), "-");
    EXPECT_EQ(s(d.settingsFolder), "/home/budi/Documents/Vestara 6.0/");
    // An unknown documents folder puts the settings at the root.
    EXPECT_EQ(s(BuiltInDefaults(QString()).settingsFolder), "/Vestara 6.0/");
}

TEST(VersionFile, SecondLineIsTheDataDate)
{
    struct Case
    {
        const char* text;
        bool ok;
        const char* date;
    } cases[] = {
        {"Vestara 6.0\r\n20160115\r\n", true, "20160115"},
        {"Vestara 6.0\r\n20160115", true, "20160115"},
        // Taken unchanged: not trimmed, not checked.
        {"x\r\n 2016011 \r\nmore", true, " 2016011 "},
        {"x\r\n\r\n", true, ""},
        {"Vestara 6.0", false, ""},
        {"Vestara 6.0\r\n", false, ""},
        {"Vestara 6.0\n20160115\n", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto r = DataDateFromVersionFile(QString::fromLatin1(c.text), QStringLiteral("updver.txt"));
        ASSERT_EQ(r.ok(), c.ok);
        if (c.ok)
            EXPECT_EQ(s(r.value), c.date);
        else
            EXPECT_EQ(r.error.number, kMissingLineError);
    }
}

TEST(VersionFile, DataDatesAndTheStatusText)
{
    EXPECT_TRUE(IsDataDate(QStringLiteral("20150630")));
    for (const char* bad : {"2015063", "201506300", "2015-06-", " 2015063", "2015063a", ""})
        EXPECT_FALSE(IsDataDate(QString::fromLatin1(bad))) << bad;

    EXPECT_EQ(s(LastUpdateText(QStringLiteral("20150630"))), "Last Update: 30/06/2015");
    EXPECT_EQ(s(LastUpdateText(QStringLiteral("20160115"))), "Last Update: 15/01/2016");
    // A short value gives short pieces; the separators stay.
    EXPECT_EQ(s(LastUpdateText(QStringLiteral("201506"))), "Last Update: /06/2015");
    EXPECT_EQ(s(LastUpdateText(QString())), "Last Update: //");
}
