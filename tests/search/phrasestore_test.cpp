// The word-position store answers a phrase exactly as reading the bodies does, and is never
// trusted once its table changed or its own file is damaged.
#include "common/state.h"
#include "common/tablecalls.h"
#include "search/phrase.h"
#include "search/phrasestore.h"
#include "search/searchrun.h"
#include "searchfixture.h"
#include "xbase/field.h"
#include "xbase/table.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace search;
using namespace common;

namespace {

// Sets the table's files a while back, as a table looks that nobody is changing: the store is not
// built from a table changed within the last seconds.
void age(const QString& dbfPath)
{
    // Only files whose names start with the table's base name and a dot are aged, compared without
    // case, so a table's memo file and index move back together with the .dbf, while files ending
    // in .wpos keep their own times.
    const QFileInfo info(dbfPath);
    for (const QString& name : QDir(info.absolutePath()).entryList(QDir::Files)) {
        if (!name.startsWith(info.completeBaseName() + QLatin1Char('.'), Qt::CaseInsensitive) ||
            name.endsWith(QStringLiteral(".wpos")))
            continue;
        QFile f(QDir(info.absolutePath()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The time goes back 3600 seconds, well before the quiet period the store waits for; an
        // ASSERT failing here leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
}

// What reading every body says: the records whose stored memo holds the phrase.
std::vector<char> byReading(const QString& dbfPath, const QString& field, const QString& phrase)
{
    // Each call opens its own engine and table and undoes the engine before returning, so the
    // reference answer shares no open state with the store being checked.
    EngineHandle e = code4initVB();
    TableHandle t = d4open(e, dbfPath);
    EXPECT_NE(t, nullptr);
    FieldHandle f = d4field(t, field);
    const PhraseMatcher m(phrase);
    // Slot r holds record r's answer and slot 0 always stays 0, so a table of N records gives N+1
    // entries; for the ten memos below the vector has 11 entries, the same shape recordsWithPhrase
    // must return.
    std::vector<char> out(std::size_t(t->recordCount()) + 1, 0);
    // A record that cannot be reached keeps 0.
    for (std::uint32_t r = 1; r <= t->recordCount(); ++r)
        if (GoToRecord(t, std::int32_t(r)) == 0)
            out[r] = m.matches(ReadMemoBytes(f)) ? 1 : 0;
    code4initUndo(e);
    return out;
}

// A small table of memos that other programs might have written.
struct Bodies
{
    // QTemporaryDir deletes itself with Bodies, so every test builds on a table nobody else has
    // touched.
    QTemporaryDir dir;
    QString dbf;

    explicit Bodies(const std::vector<QByteArray>& memos)
    {
        // The memo is the second field created, which is why memos are written through field(1)
        // both here and in edit.
        dbf = dir.filePath(QStringLiteral("DOCS.dbf"));
        EngineHandle e = code4initVB();
        xbase::FieldInfo id;
        id.name = "ID";
        id.type = 'N';
        id.width = 5;
        xbase::FieldInfo body;
        body.name = "BODYDOKUME";
        body.type = 'M';
        TableHandle t = d4create(e, dbf, {id, body});
        EXPECT_NE(t, nullptr);
        // IDs count from 1 in memo order, so record numbers and IDs agree in these small tables.
        int n = 0;
        for (const QByteArray& m : memos) {
            d4appendStart(t, 0);
            d4blank(t);
            AssignFieldInteger(d4field(t, QStringLiteral("ID")), ++n);
            t->field(1)->assignMemo(QByteArrayView(m));
            EXPECT_EQ(d4append(t), 0);
        }
        // The engine is undone before aging, so the table is closed when its times are set back.
        code4initUndo(e);
        age(dbf);
    }

    // Rewrites one memo through a fresh engine and does not age the table, so the change still
    // looks recent to the store.
    void edit(std::uint32_t record, const QByteArray& memo)
    {
        EngineHandle e = code4initVB();
        TableHandle t = d4open(e, dbf);
        ASSERT_EQ(GoToRecord(t, std::int32_t(record)), 0);
        t->field(1)->assignMemo(QByteArrayView(memo));
        code4initUndo(e);
    }
};

// The memo field that both the store and byReading are given.
const QString kBody = QStringLiteral("BODYDOKUMEN");

} // namespace

// Each memo stores its text a different way: formatting groups, breaks, escaped letters, hidden
// text, a font table, plain text and an empty memo, and the store must agree with the reader on
// all of them.
TEST(PhraseStore, FindsWhatReadingTheBodiesFinds)
{
    const Bodies b({
        "{\\rtf1\\ansi Pajak {\\b Peng}hasilan atas bunga\\par}",
        "{\\rtf1\\ansi Pajak\\par Penghasilan}",                   // a paragraph break between
        "{\\rtf1\\ansi Pajak\\line Penghasilan pasal 4 ayat (2) huruf a.}",
        "{\\rtf1\\ansi caf\\'e9 cr\\'e8me, \\'8aKODA \\'9ee}",     // Windows-1252 letters
        "{\\rtf1\\ansi Pasal\\~21 dan Pasal  22}",                  // a no-break space, two blanks
        "{\\rtf1\\ansi\\uc1 \\u1055?\\u1040?\\u1049? \\u10003?ok\\u-10239?\\u-9216?x}", // beyond Windows-1252
        "Bea Masuk atas Impor (BMAI); PENGHASILANNYA",             // a plain-text memo
        "{\\rtf1\\ansi {\\fonttbl{\\f0 Times New Roman;}}{\\v Pajak Penghasilan} x}",
        "{\\rtf1\\ansi Gro\\'df STRASSE \\'b5m 5\\'b5M}",
        "",
    });
    // build runs on a table that age has already set back, so a failure here is not the
    // recent-change refusal.
    ASSERT_TRUE(PhraseStore::build(b.dbf, kBody));
    const auto store = PhraseStore::open(b.dbf, kBody);
    ASSERT_NE(store, nullptr);
    // The phrases mix case, cut inside words, hold punctuation, blanks and an empty string;
    // phrases that the reader does not find must also come back empty from the store.
    const char* phrases[] = {
        "pajak penghasilan", "PAJAK PENGHASILAN", "jak peng", "ak penghasilan atas b", "pajak\npenghasilan",
        "ayat (2) huruf", "(2) huruf a.", "4 ayat (2", ") huruf", "café crème", "CAFÉ CRÈME, šk", "škoda žE",
        "é cr", "pasal 21", "pasal  22", "pasal 22", "пай", "ПАЙ ✓ok", "✓ok", "masuk atas impor (bmai);",
        "penghasilannya", "penghasilan", "atas", "new roman", "pajak penghasilan x", "groß strasse",
        "µm 5µ", "ΜM 5", "; p", " ", "a", "", "ok\xf0\x90\x90\x80", "\xf0\x90\x90\xa8x",
    };
    int found = 0;
    for (const char* p : phrases) {
        const QString phrase = QString::fromUtf8(p);
        const auto expected = byReading(b.dbf, kBody, phrase);
        // With SHOWHITS set, each phrase prints one character per slot, '1' for a hit and '.'
        // otherwise, slot 0 included.
        if (qEnvironmentVariableIsSet("SHOWHITS")) {
            QString line;
            for (char c : expected) line += QChar(c ? '1' : '.');
            qInfo("%s %s", qPrintable(line), p);
        }
        // Hits are summed over every phrase; requiring more than 30 keeps both sides from agreeing
        // by finding nothing.
        found += int(std::count(expected.begin(), expected.end(), 1));
        // The whole vector must match, so a missed hit, an extra hit or a different length all
        // fail, with the phrase shown.
        EXPECT_EQ(store->recordsWithPhrase(phrase), expected) << p;
    }
    EXPECT_GT(found, 30);
}

// The same comparison on the sample's DFRULE table, once for the body memo and once for the title
// field.
TEST(PhraseStore, FindsWhatReadingTheBodiesFindsInTheSample)
{
    const QString dbf = searchtest::sample().database + QStringLiteral("DFRULE.dbf");
    // Aged once before the loop; both builds use the same files.
    age(dbf);
    for (const QString& field : {kBody, QStringLiteral("PERIHALDOKUMEN")}) {
        ASSERT_TRUE(PhraseStore::build(dbf, field));
        const auto store = PhraseStore::open(dbf, field);
        ASSERT_NE(store, nullptr);
        // Phrases cut from the sample's own texts, at word ends and inside words.
        QStringList phrases = {QStringLiteral("pajak penghasilan"), QStringLiteral("tata cara"),
                               QStringLiteral("Peraturan Menteri Keuangan Nomor"), QStringLiteral("ak pen")};
        // Only every 37th regulation gives a phrase, and only when its text has more than 40
        // characters; it starts at n % 17 and is 9 + n % 23 long, so n = 37 takes 23 characters
        // from position 3 and n = 74 takes 14 from position 6.
        int n = 0;
        for (const auto& r : searchtest::sample().data.regulations) {
            if (++n % 37)
                continue;
            const QString text = field == kBody ? searchtest::BodyText(r) : searchtest::TitleText(r);
            if (text.size() > 40)
                phrases << text.mid(n % 17, 9 + n % 23);
        }
        int found = 0;
        for (const QString& phrase : phrases) {
            const auto expected = byReading(dbf, field, phrase);
            found += int(std::count(expected.begin(), expected.end(), 1));
            EXPECT_EQ(store->recordsWithPhrase(phrase), expected) << qPrintable(phrase);
        }
        // Counted per field, so each field must give more than 20 hits.
        EXPECT_GT(found, 20);
    }
}

TEST(PhraseStore, ATableEditMakesTheStoreStaleUntilItIsBuiltAgain)
{
    Bodies b({"{\\rtf1\\ansi Pajak Penghasilan}", "{\\rtf1\\ansi Bea Masuk}"});
    // None yet: the first ask opens it (here: builds it) in the background.
    EXPECT_EQ(UsablePhraseStore(b.dbf, kBody), nullptr);
    // Waits until the background work started by the first ask is done, after which the store is
    // usable.
    WaitForPhraseStores();
    ASSERT_NE(UsablePhraseStore(b.dbf, kBody), nullptr);

    b.edit(2, "{\\rtf1\\ansi Bea Cukai}"); // the same length: the memo may be rewritten in place
    // open reports its refusal through why; only the start of the text is fixed here.
    QString why;
    EXPECT_EQ(PhraseStore::open(b.dbf, kBody, &why), nullptr);
    EXPECT_TRUE(why.startsWith(QStringLiteral("stale"))) << qPrintable(why);
    // The shared lookup refuses the same store, not just a direct open.
    EXPECT_EQ(UsablePhraseStore(b.dbf, kBody), nullptr);

    // Not built from a table changed just now; built once it has rested.
    WaitForPhraseStores();
    // Right after the edit the table is too recent, so the work asked for after the refusal leaves
    // no store.
    EXPECT_EQ(UsablePhraseStore(b.dbf, kBody), nullptr);
    // Lets any remaining work end before the times are set back.
    WaitForPhraseStores();
    age(b.dbf);
    // After aging the store is asked for again explicitly; the earlier request does not retry by
    // itself.
    RequestPhraseStore(b.dbf, kBody);
    WaitForPhraseStores();
    const auto store = UsablePhraseStore(b.dbf, kBody);
    ASSERT_NE(store, nullptr);
    // Record 2 now holds "Bea Cukai", so only slot 2 is 1; "bea masuk" is found nowhere, which
    // shows the store was rebuilt from the edited memo.
    EXPECT_EQ(store->recordsWithPhrase(QStringLiteral("bea cukai")), (std::vector<char>{0, 0, 1}));
    EXPECT_EQ(store->recordsWithPhrase(QStringLiteral("bea masuk")), (std::vector<char>{0, 0, 0}));
    // Drops the stores kept by the earlier calls so later tests start without one.
    ForgetPhraseStores();
}

TEST(PhraseStore, ADamagedStoreIsRefused)
{
    const Bodies b({"{\\rtf1\\ansi Pajak Penghasilan}", "{\\rtf1\\ansi Bea Masuk}"});
    ASSERT_TRUE(PhraseStore::build(b.dbf, kBody));
    // The store's file is read whole once; each damage below then overwrites it.
    QFile f(PhraseStore::pathFor(b.dbf, kBody));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray whole = f.readAll();
    f.close();
    // One changed letter keeps the size but alters the content; the others cut one byte, keep only
    // the last 128 bytes, or leave nothing, so open must check content as well as length.
    const struct
    {
        const char* what;
        QByteArray bytes;
    } damages[] = {
        {"one letter of a text", QByteArray(whole).replace("pajak", "pajek")},
        {"cut short", whole.left(whole.size() - 1)},
        {"only the end", whole.right(128)},
        {"empty", QByteArray()},
    };
    for (const auto& d : damages) {
        // Truncate keeps a shorter damage from leaving the old bytes after it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(d.bytes);
        f.close();
        EXPECT_EQ(PhraseStore::open(b.dbf, kBody), nullptr) << d.what;
    }
    EXPECT_EQ(PhraseStore::open(b.dbf, QStringLiteral("PERIHALDOKUMEN")), nullptr); // never built
}

// The phrase search must list the same records whether it reads the bodies or uses the store.
TEST(PhraseStore, TheSearchGivesTheSameResultWithTheStore)
{
    searchtest::OpenFamily open(QStringLiteral("DOKPAJAK"));
    const QString dbf = md().mainTable->path();
    // Aged first so the store asked for during the first searches can be built.
    age(dbf);
    // Each run is limited to the DOKPAJAK family and resets the base query afterwards, so every
    // run starts from the same base.
    auto search = [](const QString& phrase) {
        SearchRequest q;
        q.filter = QStringLiteral("DOKPAJAK = 1 ");
        q.keyword = phrase;
        q.method = KeywordMethod::Phrase;
        SearchResult r = RunRegulationSearch(md(), q);
        ResetBaseQuery(md());
        return r.records;
    };
    // Extra blanks and mixed case, a repeated word and a cut inside words each go through both
    // paths.
    const QString phrases[] = {QStringLiteral("pajak penghasilan"), QStringLiteral("  Tata CARA "),
                               QStringLiteral("penghasilan pajak pajak"), QStringLiteral("jak penghasil")};
    std::vector<std::vector<std::int32_t>> read;
    for (const QString& p : phrases)
        read.push_back(search(p)); // no store yet: the bodies are read, and a store is asked for
    WaitForPhraseStores();
    ASSERT_NE(UsablePhraseStore(dbf, kBody), nullptr);
    EXPECT_TRUE(QFile::exists(PhraseStore::pathFor(dbf, kBody)));
    // Second pass, now with the store in use; every phrase must give the records the reading pass
    // gave.
    for (std::size_t i = 0; i < std::size(phrases); ++i)
        EXPECT_EQ(search(phrases[i]), read[i]) << qPrintable(phrases[i]);
    // Without at least one hit for the first phrase, equal empty lists would prove nothing.
    EXPECT_FALSE(read[0].empty());
    ForgetPhraseStores();
}
