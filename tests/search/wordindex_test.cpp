// The words of the word indexes and their builder: the rule the search, the sample database and
// the online update share, and the index kept whole as it grows.
#include "search/wordindexbuilder.h"
#include "search/words.h"
#include "xbase/codepage.h"
#include "xbase/engine.h"
#include "xbase/field.h"
#include "xbase/result.h"
#include "xbase/table.h"
#include "xbase/tag.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

using namespace search;

TEST(WordIndexWords, IndexWordsFollowTheIndexRule)
{
    // One case per row: the text given and the words expected from it, in order.
    const struct
    {
        QString text;
        QStringList words;
    } cases[] = {
        {QStringLiteral("Pasal 4 ayat (2) huruf a."), {"PASAL", "4", "AYAT", "2", "HURUF", "A"}},
        {QStringLiteral("Rp1.000.000,-"), {"RP1", "000"}},
        {QStringLiteral("pajak Pajak PAJAK"), {"PAJAK"}},
        {QStringLiteral("Undang-Undang"), {"UNDANG"}},
        {QStringLiteral("kata\u00a0lain\r\nbaris\tbaru"), {"KATA", "LAIN", "BARIS", "BARU"}},
        {QStringLiteral("\u201cPajak\u201d \u2013 biaya\u2026"), {"PAJAK", "BIAYA"}},
        {QStringLiteral("?!; ,. "), {}},
        {QStringLiteral("{\\rtf1\\ansi \\b Pajak}"), {"RTF1", "ANSI", "B", "PAJAK"}},
    };
    // The cases show the rule: words are upper-cased, split at spaces, control characters, hyphens
    // and ASCII or typographic punctuation, kept once each in the order first met ("000" of
    // "Rp1.000.000,-" once), and a text of punctuation alone gives none.
    for (const auto& c : cases) {
        // The streamed text names the failing case.
        EXPECT_EQ(IndexWords(c.text), c.words) << qPrintable(c.text);
    }
    // The byte path agrees with the character path, ASCII and not.
    for (const QByteArray& text : {QByteArray("Pasal 4 ayat (2) huruf a. Rp1.000.000,-"),
                                   QByteArray("Caf\xe9 \x93pajak\x94 \x96 x")}) {
        // The byte overload appends each word as bytes; decoding each with the same single-byte
        // codec must give the character path's list, non-ASCII bytes included.
        std::vector<QByteArray> bytes;
        IndexWords(QByteArrayView(text), bytes);
        const auto& codec = *xbase::Codec::windows1252();
        QStringList fromBytes;
        for (const QByteArray& b : bytes)
            fromBytes << codec.decode(b);
        EXPECT_EQ(fromBytes, IndexWords(codec.decode(text)));
    }
    // Keys are upper-cased and padded with spaces to 50 characters, the width of the WORD field:
    // 49 letters gain one space, 50 stay as they are.
    EXPECT_EQ(WordKey(QString(49, QLatin1Char('a'))), QString(49, QLatin1Char('A')) + QLatin1Char(' '));
    EXPECT_EQ(WordKey(QString(50, QLatin1Char('a'))), QString(50, QLatin1Char('A')));
    EXPECT_EQ(WordKey(QStringLiteral("Pajak")).size(), 50);
    EXPECT_EQ(IndexPunctuation().size(), 50);
}

namespace {

// One row of an index as the tests write and read it.
struct Entry
{
    // Goes to IDISI, the word's number.
    std::int64_t number;
    QString word;
    // Goes to the LIST memo: comma-separated IDs.
    QByteArray list;
    // Goes to COUNTJUMLA, the number of IDs in the list.
    std::int64_t count;
};

// An index as shipped: IDISI, COUNTJUMLA, WORD, LIST and the tag WORD_TG.
xbase::Table* makeIndex(xbase::Engine& engine, const QString& path, const std::vector<Entry>& entries,
                        bool withTag = true)
{
    // Field positions 0 to 3 here are the ones field(n) uses below and in readIndex.
    xbase::Table* t =
        engine.create(path, {{"IDISI", 'N', 10}, {"COUNTJUMLA", 'N', 10}, {"WORD", 'C', 50}, {"LIST", 'M'}});
    if (!t)
        return nullptr;
    for (const Entry& e : entries) {
        // blank() clears the new record so that no field keeps a value from elsewhere.
        t->appendStart();
        t->blank();
        t->field(0)->assignLong(e.number);
        t->field(1)->assignLong(e.count);
        t->field(2)->assign(QStringView(e.word));
        t->field(3)->assignMemo(QByteArrayView(e.list));
        if (t->append() != 0)
            return nullptr;
    }
    // Without the tag a table with rows can be refused by the builder, as the second test shows.
    if (withTag && !t->createTag({QStringLiteral("WORD_TG"), "WORD", {}, false, false, false}))
        return nullptr;
    return t;
}

std::map<QString, Entry> readIndex(xbase::Table& t)
{
    std::map<QString, Entry> out;
    // No tag: rows come in record order, and the map sorts them by word.
    t.selectTag(nullptr);
    for (int rc = t.top(); rc == 0; rc = t.skip(1)) {
        // The raw field is padded to 50 characters; trimming gives the bare word used as the map
        // key.
        const QString word = QString::fromLatin1(t.field(2)->raw()).trimmed();
        out[word] = {t.field(0)->toLong(), word, t.field(3)->memo(), t.field(1)->toLong()};
    }
    return out;
}

} // namespace

TEST(WordIndexBuilder, ExtendsAShippedIndexKeepingItWhole)
{
    QTemporaryDir dir;
    xbase::Engine engine;
    // PAJAK's number 400 is the largest, so new words must start at 401; BEA has an empty list.
    xbase::Table* index = makeIndex(engine, dir.filePath(QStringLiteral("LISTISI")),
                                    {{400, QStringLiteral("PAJAK"), "10,12", 2},
                                     {7, QStringLiteral("BEA"), "", 0},
                                     {12, QStringLiteral("CUKAI"), "3", 1}});
    ASSERT_NE(index, nullptr);

    WordIndexBuilder received;
    // Record 12 is already in PAJAK's list, so only BEA gains it; record 16 holds no word and adds
    // nothing.
    received.addRecord(12, "pajak Bea pajak");
    received.addRecord(15, "Pajak baru, lagi.");
    received.addRecord(16, "?!; ,. ");
    // IDISI names the field that numbers the words.
    ASSERT_EQ(received.write(*index, QStringLiteral("IDISI")), 0);

    const auto after = readIndex(*index);
    // Three shipped words plus BARU and LAGI.
    ASSERT_EQ(after.size(), 5u);
    // An existing word keeps its IDs first and its number; an ID it lists already is not repeated.
    EXPECT_EQ(after.at("PAJAK").list, QByteArray("10,12,15"));
    // The count follows the list: two IDs before, three after.
    EXPECT_EQ(after.at("PAJAK").count, 3);
    EXPECT_EQ(after.at("PAJAK").number, 400);
    // An empty stored list: the new IDs alone, without a comma before them.
    EXPECT_EQ(after.at("BEA").list, QByteArray("12"));
    EXPECT_EQ(after.at("BEA").count, 1);
    EXPECT_EQ(after.at("CUKAI").list, QByteArray("3"));
    // New words take the numbers after the largest, in the order they were first met.
    EXPECT_EQ(after.at("BARU").number, 401);
    EXPECT_EQ(after.at("LAGI").number, 402);
    EXPECT_EQ(after.at("LAGI").list, QByteArray("15"));

    // The same regulations delivered again change nothing; a word is still found by its key.
    ASSERT_EQ(received.write(*index, QStringLiteral("IDISI")), 0);
    const auto again = readIndex(*index);
    EXPECT_EQ(again.size(), 5u);
    EXPECT_EQ(again.at("PAJAK").list, QByteArray("10,12,15"));
    EXPECT_EQ(again.at("LAGI").list, QByteArray("15"));
    index->selectTag(index->tag(QStringLiteral("WORD_TG")));
    // A seek result of 0 means found, so the tag also holds the words added to the table.
    EXPECT_EQ(index->seek(QStringView(WordKey(QStringLiteral("Baru")))), 0);
}

TEST(WordIndexBuilder, ANewIndexNumbersItsWordsFromOneAndAShippedOneNeedsItsTag)
{
    QTemporaryDir dir;
    xbase::Engine engine;
    WordIndexBuilder titles;
    titles.addRecord(5, "Pajak Penghasilan");
    titles.addRecord(9, "Pajak Bumi");

    // An empty table without a tag is accepted and its words are numbered from 1.
    xbase::Table* fresh = makeIndex(engine, dir.filePath(QStringLiteral("LISTHAL")), {}, false);
    ASSERT_NE(fresh, nullptr);
    ASSERT_EQ(titles.write(*fresh, QStringLiteral("IDISI")), 0);
    const auto written = readIndex(*fresh);
    EXPECT_EQ(written.at("PAJAK").number, 1);
    // A word met in both records lists both IDs in the order they were added.
    EXPECT_EQ(written.at("PAJAK").list, QByteArray("5,9"));
    EXPECT_EQ(written.at("PENGHASILAN").number, 2);
    EXPECT_EQ(written.at("BUMI").number, 3);

    xbase::Table* untagged = makeIndex(engine, dir.filePath(QStringLiteral("LISTLAIN")),
                                       {{1, QStringLiteral("PAJAK"), "1", 1}}, false);
    ASSERT_NE(untagged, nullptr);
    // The tag is missing while the table has rows: the write fails with that code and leaves the
    // row alone.
    EXPECT_EQ(titles.write(*untagged, QStringLiteral("IDISI")), xbase::rc::ErrorTagName);
    // Clears the engine's error so that it does not carry over to the read that follows.
    engine.resetErrorCode();
    EXPECT_EQ(readIndex(*untagged).size(), 1u); // nothing written
}
