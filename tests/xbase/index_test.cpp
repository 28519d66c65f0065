// Index tags: creation, seeks (exact, partial, missed), walks, and keeping every tag current
// through appends, changes, deletes and packs.
#include "xbase/cdx_p.h"
#include "xbase/engine.h"
#include "xbase/filestore.h"
#include "xbase/inspect.h"
#include "xbase/result.h"
#include "xbase/table.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>

using namespace xbase;

namespace {

// FAVORITE-like table: a 180-wide key sought in upper case, numbers, a date.
Table* favorites(Engine& engine, const QString& path)
{
    // Field order matters because the helpers below fill fields by index, 0 for NODEKEY through 5
    // for ASFOLDER, and never touch NOTE.
    return engine.create(path, {{"NODEKEY", 'C', 180},
                                {"PARENTKEY", 'C', 180},
                                {"NOURUT", 'N', 8},
                                {"POSITION", 'N', 5},
                                {"TGL", 'D'},
                                {"ASFOLDER", 'L'},
                                {"NOTE", 'M'}});
}

// Appends one record with PARENTKEY always "Main". A failing ASSERT here returns from this helper
// only, so the calling test carries on after the failure is recorded.
void addFavorite(Table& t, const QByteArray& key, int nourut, int position, std::int32_t date, bool folder)
{
    ASSERT_EQ(t.appendStart(), 0);
    ASSERT_EQ(t.blank(), 0);
    ASSERT_EQ(t.field(0)->assign(QByteArrayView(key)), 0);
    ASSERT_EQ(t.field(1)->assign(QByteArrayView("Main")), 0);
    ASSERT_EQ(t.field(2)->assignLong(nourut), 0);
    ASSERT_EQ(t.field(3)->assignLong(position), 0);
    ASSERT_EQ(t.field(4)->assignDate(date), 0);
    ASSERT_EQ(t.field(5)->assignLogical(folder), 0);
    ASSERT_EQ(t.append(), 0) << key.constData();
}

// Collects record numbers from top() onward, one skip(1) at a time, until a call returns anything
// but 0 (such as Eof). The order follows the selected tag.
std::vector<std::uint32_t> walk(Table& t)
{
    std::vector<std::uint32_t> out;
    for (int rc = t.top(); rc == 0; rc = t.skip(1))
        out.push_back(t.recordNumber());
    return out;
}

// Pads with spaces up to the width and cuts longer text, so "1CHILDPAJAK" (11 characters) gains
// 169 spaces to reach 180.
QByteArray padded(const QByteArray& text, int width)
{
    return text.leftJustified(width, ' ', true);
}

} // namespace

TEST(Index, CreatingATagCreatesTheStructuralIndex)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("favorite"));
    Engine engine;
    Table* t = favorites(engine, path);
    ASSERT_NE(t, nullptr);
    addFavorite(*t, "1ChildPajak", 1, 1, julianFromYmd(2020, 1, 1), true);
    // Bit 0 of the table flags is clear while the table has no tag and is set once the first tag
    // exists.
    EXPECT_EQ(t->header().tableFlags & 0x01, 0);
    Tag* nkey = t->createTag({QStringLiteral("NKEY_TG"), "UPPER(NODEKEY)", {}, false, false, false});
    ASSERT_NE(nkey, nullptr) << qPrintable(engine.errorText());
    EXPECT_EQ(nkey->keyLength(), 180);
    EXPECT_EQ(t->header().tableFlags & 0x01, 1);
    QFile dbf(path + QStringLiteral(".dbf"));
    ASSERT_TRUE(dbf.open(QIODevice::ReadOnly));
    // Byte 28 of the file holds the table flags, so 29 bytes are read to reach it.
    EXPECT_EQ(dbf.read(29).at(28) & 0x01, 1); // the header flag is on disk
    // Four refused creations follow: a name already in use, an unknown field, a numeric FOR
    // expression and a name that is too long.
    EXPECT_EQ(t->createTag({QStringLiteral("NKEY_TG"), "NODEKEY", {}, false, false, false}),
              nullptr); // exists
    EXPECT_EQ(t->createTag({QStringLiteral("BAD"), "NOSUCH", {}, false, false, false}), nullptr);
    EXPECT_EQ(t->createTag({QStringLiteral("BAD"), "NODEKEY", "NOURUT", false, false, false}),
              nullptr); // FOR not logical
    EXPECT_EQ(t->createTag({QStringLiteral("TOO-LONG-NAME"), "NODEKEY", {}, false, false, false}), nullptr);
    // The error code left by the refused creations is cleared before closing and reopening.
    engine.resetErrorCode();
    engine.close(t);
    t = engine.open(path);
    ASSERT_NE(t, nullptr);
    // After reopening, the tag and its single key are read back from disk.
    ASSERT_NE(t->tag(QStringLiteral("NKEY_TG")), nullptr);
    EXPECT_EQ(t->tag(QStringLiteral("NKEY_TG"))->keyCount(), 1);
}

TEST(Index, SeeksExactPartialAndMissed)
{
    QTemporaryDir dir;
    Engine engine;
    Table* t = favorites(engine, dir.filePath(QStringLiteral("favorite")));
    ASSERT_NE(t, nullptr);
    // These become records 1 to 6. Under UPPER their keys are "1CHILDPAJAK", "1DOCPER-01",
    // "2CHILDBEA CUKAI", "1CHILDPPH", "3DOCKEP-7" and "1CHILDPAJAK DAERAH".
    const char* keys[] = {"1ChildPajak", "1DocPER-01", "2ChildBea Cukai",
                          "1ChildPPh",   "3DocKEP-7",  "1ChildPajak Daerah"};
    for (int i = 0; i < 6; ++i)
        addFavorite(*t, keys[i], i + 1, i + 1, julianFromYmd(2021, 1 + i, 10), i % 2 == 0);
    Tag* nkey = t->createTag({QStringLiteral("NKEY_TG"), "UPPER(NODEKEY)", {}, false, false, false});
    Tag* nourut = t->createTag({QStringLiteral("NOURUT"), "NOURUT", {}, false, false, false});
    Tag* tgl = t->createTag({QStringLiteral("TGL_TG"), "TGL", {}, false, false, false});
    ASSERT_TRUE(nkey && nourut && tgl);

    // t4seekN style: the upper-case key padded to 180 characters, on the tag's own cursor.
    EXPECT_EQ(nkey->seek(padded("1CHILDPAJAK", 180)), 0);
    // Code 0 means an exact match.
    EXPECT_EQ(nkey->recordNumber(), 1u);
    EXPECT_EQ(nkey->seek(padded("1CHILDPAJAK DAERAH", 180)), 0);
    EXPECT_EQ(nkey->recordNumber(), 6u);
    // The padded key ends in spaces, which sort below 'A', so no key equals it. The seek returns 2
    // and rests on the next key, "1CHILDPAJAK" of record 1.
    EXPECT_EQ(nkey->seek(padded("1CHILDPAJ", 180)), 2); // padded: no such key, on the next one
    EXPECT_EQ(nkey->recordNumber(), 1u);
    // Code 3 means the key sorts after every entry, and the tag is then on record 0.
    EXPECT_EQ(nkey->seek(padded("9NONE", 180)), 3);
    EXPECT_EQ(nkey->recordNumber(), 0u);
    EXPECT_EQ(t->recordNumber(), 6u); // the tag's cursor does not move the table

    // Table seeks on the selected tag move the table.
    EXPECT_EQ(t->seek(QByteArrayView("2CHILD")), rc::ErrorTagName); // no tag selected
    engine.resetErrorCode();
    t->selectTag(nkey);
    // A table seek with unpadded text matches any key that begins with it, so "2CHILD" finds
    // "2CHILDBEA CUKAI".
    EXPECT_EQ(t->seek(QByteArrayView("2CHILD")), 0); // partial key
    EXPECT_EQ(t->recordNumber(), 3u);
    EXPECT_EQ(t->seek(QByteArrayView("1CHILDPP")), 0);
    EXPECT_EQ(t->recordNumber(), 4u);
    // "1CHILDPQ" sorts after "1CHILDPPH" and before "1DOCPER-01", so the seek misses with 2 and
    // stops on the following key.
    EXPECT_EQ(t->seek(QByteArrayView("1CHILDPQ")), 2);
    EXPECT_EQ(t->recordNumber(), 2u); // "1DOCPER-01" follows
    // Past the last key the seek returns 3 and leaves the table at end of file.
    EXPECT_EQ(t->seek(QByteArrayView("Z")), 3);
    EXPECT_TRUE(t->eof());
    t->selectTag(nourut);
    EXPECT_EQ(t->seekNumber(5), 0);
    EXPECT_EQ(t->recordNumber(), 5u);
    EXPECT_EQ(t->seek(QByteArrayView("4")), 0); // number text on a numeric tag
    EXPECT_EQ(t->recordNumber(), 4u);
    // No record has 4.5, so the seek lands on the next value up, 5, which belongs to record 5.
    EXPECT_EQ(t->seekNumber(4.5), 2);
    EXPECT_EQ(t->recordNumber(), 5u);
    t->selectTag(tgl);
    EXPECT_EQ(t->seekDate(julianFromYmd(2021, 3, 10)), 0);
    EXPECT_EQ(t->recordNumber(), 3u);
    // No record is dated 15 April 2021, so the seek lands on the next date, 10 May 2021 (i = 4),
    // on record 5.
    EXPECT_EQ(t->seek(QByteArrayView("20210415")), 2);
    EXPECT_EQ(t->recordNumber(), 5u);
}

TEST(Index, WalksDescendingUniqueCandidateAndFilteredTags)
{
    QTemporaryDir dir;
    Engine engine;
    Table* t = favorites(engine, dir.filePath(QStringLiteral("favorite")));
    ASSERT_NE(t, nullptr);
    // Records 1 to 6 get these positions, NOURUT values from 10 down to 5, and ASFOLDER true on
    // records 1, 3 and 5.
    const int positions[] = {3, 1, 2, 1, 5, 2};
    for (int i = 0; i < 6; ++i)
        addFavorite(*t, "K" + QByteArray::number(i), 10 - i, positions[i], julianFromYmd(2021, 1, 1 + i),
                    i % 2 == 0);
    Tag* desc = t->createTag({QStringLiteral("POS_D"), "POSITION", {}, true, false, false});
    Tag* uniq = t->createTag({QStringLiteral("POS_U"), "POSITION", {}, false, true, false});
    Tag* cand = t->createTag({QStringLiteral("NOURUT"), "NOURUT", {}, false, false, true});
    Tag* folders = t->createTag(
        {QStringLiteral("FOLDERS"), "NOURUT", "ASFOLDER .AND. .NOT. DELETED()", false, false, false});
    ASSERT_TRUE(desc && uniq && cand && folders) << qPrintable(engine.errorText());
    EXPECT_TRUE(desc->descending());
    EXPECT_TRUE(uniq->unique());
    EXPECT_TRUE(cand->candidate());

    t->selectTag(desc); // positions 5,3,2,2,1,1; ties by record number, reversed
    EXPECT_EQ(walk(*t), (std::vector<std::uint32_t>{5, 1, 6, 3, 4, 2}));
    EXPECT_EQ(t->top(), 0);
    // From record 5, two steps pass record 1 and stop on record 6.
    EXPECT_EQ(t->skip(2), 0);
    EXPECT_EQ(t->recordNumber(), 6u);
    EXPECT_EQ(t->skip(-1), 0);
    EXPECT_EQ(t->recordNumber(), 1u);
    // Only one record lies before record 1, so the skip stops on the first entry, record 5, and
    // returns Bof.
    EXPECT_EQ(t->skip(-5), rc::Bof);
    EXPECT_EQ(t->recordNumber(), 5u);
    EXPECT_EQ(t->bottom(), 0);
    EXPECT_EQ(t->recordNumber(), 2u);
    EXPECT_EQ(t->skip(1), rc::Eof);
    EXPECT_EQ(t->skip(-1), 0); // back from the end
    EXPECT_EQ(t->recordNumber(), 2u);
    EXPECT_EQ(t->seekNumber(2), 0); // the first match in tag order
    EXPECT_EQ(t->recordNumber(), 6u);
    EXPECT_EQ(t->seekNumber(4), 2);
    EXPECT_EQ(t->recordNumber(), 1u); // position 3 follows 4 in descending order

    t->selectTag(uniq); // one record per position: the first of each
    // Positions 1, 2, 3 and 5 are first held by records 2, 3, 1 and 5. Records 4 and 6 repeat a
    // position and are left out.
    EXPECT_EQ(walk(*t), (std::vector<std::uint32_t>{2, 3, 1, 5}));
    t->selectTag(folders); // records 1, 3, 5 are folders; by NOURUT 10, 8, 6
    EXPECT_EQ(walk(*t), (std::vector<std::uint32_t>{5, 3, 1}));

    // Changes keep every tag current.
    t->selectTag(nullptr);
    ASSERT_EQ(t->go(2), 0);
    // The change is written when the table moves on to record 3, as the later walks show. Record 4
    // then becomes the first with position 1 and enters the unique tag, while record 2 comes last
    // at position 9.
    ASSERT_EQ(t->field(QStringLiteral("POSITION"))->assignLong(9), 0); // the owner of 1 leaves it
    ASSERT_EQ(t->go(3), 0);
    ASSERT_EQ(t->deleteRecord(), 0); // leaves the FOR tag
    t->selectTag(uniq);
    // Record 3 stays in the unique tag although it is deleted; only the FOLDERS tag has a FOR
    // expression that tests DELETED().
    EXPECT_EQ(walk(*t), (std::vector<std::uint32_t>{4, 3, 1, 5, 2}));
    t->selectTag(folders);
    EXPECT_EQ(walk(*t), (std::vector<std::uint32_t>{5, 1}));
    t->selectTag(nullptr);
    ASSERT_EQ(t->go(3), 0);
    ASSERT_EQ(t->recall(), 0);
    t->selectTag(folders);
    EXPECT_EQ(walk(*t), (std::vector<std::uint32_t>{5, 3, 1}));
    // check returns a list of problems, and an empty list means every tag agrees with the table.
    EXPECT_TRUE(inspect::check(*t).isEmpty()) << qPrintable(inspect::check(*t).join(QLatin1Char('\n')));

    // A candidate tag refuses a second record with its key; nothing is written.
    t->appendStart();
    t->blank();
    // Record 3 already has NOURUT 8, so the candidate tag refuses this append and the record count
    // stays at 6.
    t->field(QStringLiteral("NOURUT"))->assignLong(8);
    EXPECT_EQ(t->append(), rc::ErrorUnique);
    EXPECT_EQ(t->recordCount(), 6u);
    engine.resetErrorCode();
    ASSERT_EQ(t->go(1), 0);
    // Record 2 already holds NOURUT 9, so changing record 1 to 9 is refused when it is flushed.
    ASSERT_EQ(t->field(QStringLiteral("NOURUT"))->assignLong(9), 0);
    EXPECT_EQ(t->flush(), rc::ErrorUnique);
    engine.resetErrorCode();
    EXPECT_TRUE(inspect::check(*t).isEmpty());
}

TEST(Index, SelectedTagFollowsTheChangedRecord)
{
    QTemporaryDir dir;
    Engine engine;
    Table* t = favorites(engine, dir.filePath(QStringLiteral("favorite")));
    ASSERT_NE(t, nullptr);
    // Records 1 to 5 get positions 0, 10, 20, 30 and 40.
    for (int i = 0; i < 5; ++i)
        addFavorite(*t, "K" + QByteArray::number(i), i, i * 10, 0, false);
    t->selectTag(t->createTag({QStringLiteral("POS"), "POSITION", {}, false, false, false}));
    ASSERT_EQ(t->top(), 0); // position 0, record 1
    // The record takes position 25 without a flush, and the skip that follows starts from its new
    // place between 20 and 30.
    ASSERT_EQ(t->field(QStringLiteral("POSITION"))->assignLong(25), 0);
    ASSERT_EQ(t->skip(1), 0);         // from its new place (25) on
    EXPECT_EQ(t->recordNumber(), 4u); // position 30
    ASSERT_EQ(t->skip(-1), 0);
    EXPECT_EQ(t->recordNumber(), 1u);
    // Before 25 comes 20, which belongs to record 3.
    ASSERT_EQ(t->skip(-1), 0);
    EXPECT_EQ(t->recordNumber(), 3u);
}

TEST(Index, StaysCurrentThroughAThousandRandomChanges)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("churn"));
    Engine engine;
    // The five tags cover a key function, a plain number, a descending date, a compound key with a
    // FOR expression, and a unique numeric key.
    Table* t = engine.create(
        path, {{"NAME", 'C', 40}, {"ID", 'N', 8}, {"TGL", 'D'}, {"AMT", 'N', 12, 2}, {"M", 'M'}});
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->createTag({QStringLiteral("NAME"), "UPPER(NAME)", {}, false, false, false}), nullptr);
    ASSERT_NE(t->createTag({QStringLiteral("ID"), "ID", {}, false, false, false}), nullptr);
    ASSERT_NE(t->createTag({QStringLiteral("TGLD"), "TGL", {}, true, false, false}), nullptr);
    ASSERT_NE(
        t->createTag({QStringLiteral("MIX"), "DTOS(TGL)+STR(ID,8)", ".NOT.DELETED()", false, false, false}),
        nullptr);
    ASSERT_NE(t->createTag({QStringLiteral("AMTU"), "AMT", {}, false, true, false}), nullptr);
    // A fixed seed makes the thousand operations identical on every run.
    std::mt19937 rng(20240131);
    // Joins one to five parts with single spaces, for example "bea PPh Z".
    auto word = [&]() {
        static const char* parts[] = {"pajak",  "bea",   "cukai", "PPh", "PPN",
                                      "daerah", "pusat", "tarif", "Z",   "a"};
        QByteArray w;
        const int n = 1 + int(rng() % 5);
        for (int i = 0; i < n; ++i)
            w += QByteArray(parts[rng() % 10]) + ' ';
        return w.trimmed();
    };
    auto fill = [&]() {
        t->field(0)->assign(QByteArrayView(word()));
        t->field(1)->assignLong(long(rng() % 500));
        // One date in ten is 0, a blank date. The rest fall between 1990 and 2024 with days up to
        // 28, so every date is valid.
        t->field(2)->assignDate(rng() % 10 == 0 ? 0
                                                : julianFromYmd(1990 + int(rng() % 35), 1 + int(rng() % 12),
                                                                1 + int(rng() % 28)));
        // Amounts run in quarter steps from -2500 to 2499.75.
        t->field(3)->assignDouble(double(int(rng() % 20000) - 10000) / 4);
        if (rng() % 3 == 0)
            t->field(4)->assignMemo(QByteArray(int(rng() % 300), 'x'));
    };
    for (int op = 0; op < 1000; ++op) {
        // Half the operations append, three in ten change a random record, one in ten deletes and
        // one in ten recalls. An empty table always appends, since picking a record would divide
        // by its zero count.
        const int kind = int(rng() % 10);
        if (kind < 5 || t->recordCount() == 0) {
            ASSERT_EQ(t->appendStart(), 0);
            t->blank();
            fill();
            ASSERT_EQ(t->append(), 0);
        } else if (kind < 8) {
            ASSERT_EQ(t->go(1 + rng() % t->recordCount()), 0);
            fill();
            ASSERT_EQ(t->flush(), 0);
        } else if (kind == 8) {
            ASSERT_EQ(t->go(1 + rng() % t->recordCount()), 0);
            ASSERT_EQ(t->deleteRecord(), 0);
        } else {
            ASSERT_EQ(t->go(1 + rng() % t->recordCount()), 0);
            ASSERT_EQ(t->recall(), 0);
        }
        // The tags are checked after operations 249, 499, 749 and 999.
        if (op % 250 == 249) {
            const QStringList problems = inspect::check(*t);
            ASSERT_TRUE(problems.isEmpty()) << op << ": " << qPrintable(problems.join(QLatin1Char('\n')));
        }
    }
    ASSERT_EQ(t->pack(), 0);
    const QStringList problems = inspect::check(*t);
    EXPECT_TRUE(problems.isEmpty()) << qPrintable(problems.join(QLatin1Char('\n')));
    // The walk through a tag is the sorted order of the records' keys.
    t->selectTag(t->tag(QStringLiteral("NAME")));
    // Pairs each record's upper-cased NAME with its record number. Sorting the pairs puts equal
    // names in record-number order, which the walk must match.
    std::vector<std::pair<QByteArray, std::uint32_t>> model;
    for (std::uint32_t r = 1; r <= t->recordCount(); ++r) {
        ASSERT_EQ(t->go(r), 0);
        model.emplace_back(t->field(0)->raw().toUpper(), r);
    }
    std::sort(model.begin(), model.end());
    std::vector<std::uint32_t> want;
    for (const auto& m : model)
        want.push_back(m.second);
    EXPECT_EQ(walk(*t), want);
    // Reindexing gives the same trees' contents, and a fresh open reads them.
    std::vector<std::uint32_t> before;
    // records fills the vector with record numbers in the tag's order.
    t->tag(QStringLiteral("MIX"))->records(before);
    ASSERT_EQ(t->reindex(), 0);
    std::vector<std::uint32_t> after;
    t->tag(QStringLiteral("MIX"))->records(after);
    EXPECT_EQ(before, after);
    EXPECT_TRUE(inspect::check(*t).isEmpty());
}

TEST(Index, DeepTreesSplitAndShrink)
{
    QTemporaryDir dir;
    Engine engine;
    Table* t = engine.create(dir.filePath(QStringLiteral("deep")), {{"WORD", 'C', 50}, {"N", 'N', 8}});
    ASSERT_NE(t, nullptr);
    Tag* word = t->createTag({QStringLiteral("WORD_TG"), "WORD", {}, false, false, false});
    Tag* num = t->createTag({QStringLiteral("N"), "N", {}, false, false, false});
    ASSERT_TRUE(word && num);
    // Random words inserted one by one: leaves split, interior levels grow.
    std::mt19937 rng(7);
    // The set keeps each distinct word once for the seek check, while the tag still holds all 4000
    // records, duplicates included.
    std::set<QByteArray> words;
    for (int i = 0; i < 4000; ++i) {
        QByteArray w;
        for (int k = 0; k < 4 + int(rng() % 20); ++k)
            w.append(char('A' + rng() % 26));
        words.insert(w);
        t->appendStart();
        t->field(0)->assign(QByteArrayView(w));
        t->field(1)->assignLong(long(rng() % 100000));
        ASSERT_EQ(t->append(), 0);
    }
    // verify returns the problems found in this one tag's tree.
    EXPECT_TRUE(t->index()->verify(word->header()).isEmpty());
    EXPECT_EQ(word->keyCount(), 4000);
    // Every word is found by a seek padded to the key width (as word indexes are sought).
    t->selectTag(word);
    int found = 0;
    // A word counts only when the seek returns 0 and the record it lands on holds that word. For a
    // duplicated word the first record found has the same text.
    for (const QByteArray& w : words)
        found += t->seek(QByteArrayView(padded(w, 50))) == 0 && t->field(0)->raw().trimmed() == w;
    EXPECT_EQ(found, int(words.size()));
    // Delete nearly everything: pages empty out and leave the tree.
    t->selectTag(nullptr);
    // Every fiftieth record is kept, so 4000 / 50 = 80 remain after the pack.
    for (std::uint32_t r = 1; r <= t->recordCount(); ++r) {
        if (r % 50 == 0)
            continue;
        ASSERT_EQ(t->go(r), 0);
        ASSERT_EQ(t->deleteRecord(), 0);
    }
    ASSERT_EQ(t->pack(), 0);
    EXPECT_EQ(t->recordCount(), 80u);
    EXPECT_TRUE(inspect::check(*t).isEmpty());
    // Changing every key moves entries from page to page.
    for (std::uint32_t r = 1; r <= t->recordCount(); ++r) {
        ASSERT_EQ(t->go(r), 0);
        // The new words run from "W999" for record 1 down to "W920" for record 80, which reverses
        // the tag order. Each change is written as go moves on, and the flush writes the last one.
        t->field(0)->assign(QByteArrayView(QByteArray("W") + QByteArray::number(1000 - r)));
        t->field(1)->assignLong(long(r));
    }
    ASSERT_EQ(t->flush(), 0);
    EXPECT_TRUE(inspect::check(*t).isEmpty());
}

TEST(Index, AGarbledTreeRefusesWritesUntilReindexed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("garbled"));
    std::uint32_t leaf = 0;
    {
        Engine engine;
        Table* t = engine.create(path, {{"WORD", 'C', 30}, {"N", 'N', 6}});
        ASSERT_NE(t, nullptr);
        for (int i = 0; i < 600; ++i) {
            t->appendStart();
            // 7919 and 600 share no factor, so i * 7919 % 600 takes each value from 0 to 599
            // exactly once; the 600 words are distinct and arrive out of order.
            t->field(0)->assign(QByteArrayView(QByteArray("word") + QByteArray::number(i * 7919 % 600)));
            t->field(1)->assignLong(i);
            ASSERT_EQ(t->append(), 0);
        }
        // The tag is built only after all records exist.
        Tag* tag = t->createTag({QStringLiteral("WORD"), "WORD", {}, false, false, false});
        ASSERT_NE(tag, nullptr);
        CdxPosition pos;
        ASSERT_TRUE(t->index()->last(tag->header(), pos));
        leaf = pos.leaf;
        ASSERT_NE(leaf, tag->header().root); // a tree of more than one page
    }
    // The block's engine is gone before the index file is opened here for writing.
    QFile cdx(path + QStringLiteral(".cdx"));
    ASSERT_TRUE(cdx.open(QIODevice::ReadWrite));
    // Two bytes at offset 2 of that last leaf page are overwritten.
    ASSERT_TRUE(cdx.seek(leaf + 2));
    cdx.write("\xff\x7f", 2); // an impossible number of keys
    cdx.close();
    QFile dbf(path + QStringLiteral(".dbf"));
    ASSERT_TRUE(dbf.open(QIODevice::ReadOnly));
    // The table file's bytes are saved so the test can show later that the refused writes changed
    // nothing.
    const QByteArray before = dbf.readAll();
    dbf.close();

    Engine engine;
    Table* t = engine.open(path);
    ASSERT_NE(t, nullptr); // the header is fine; the damage shows where the page is read
    t->selectTag(t->tag(QStringLiteral("WORD")));
    // bottom reaches the damaged last leaf and reports ErrorIndex.
    EXPECT_EQ(t->bottom(), rc::ErrorIndex);
    ASSERT_EQ(t->go(1), 0);
    ASSERT_EQ(t->field(1)->assignLong(99), 0);
    EXPECT_EQ(t->flush(), rc::ErrorIndex);
    // While the tree is damaged, changes and appends are refused as well.
    EXPECT_EQ(t->appendStart(), rc::ErrorIndex);
    ASSERT_TRUE(dbf.open(QIODevice::ReadOnly));
    EXPECT_EQ(dbf.readAll(), before); // nothing was written
    dbf.close();
    engine.resetErrorCode();
    // reindex rebuilds the tree, after which the same change is written and bottom succeeds.
    ASSERT_EQ(t->reindex(), 0);
    EXPECT_TRUE(inspect::check(*t).isEmpty());
    ASSERT_EQ(t->go(1), 0);
    ASSERT_EQ(t->field(1)->assignLong(99), 0);
    EXPECT_EQ(t->flush(), 0);
    EXPECT_EQ(t->bottom(), 0);
}

TEST(Index, AWriteOfTheIndexThatFailsKeepsTheSystemsCause)
{
    // Changes that write no page, only the tag's change counter: an entry that is there already
    // is added, one that is not there is removed. The disk refuses every write of the index.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("T"));
    {
        Engine engine;
        Table* t = engine.create(path, {{"ID", 'N', 10}});
        ASSERT_NE(t, nullptr) << qPrintable(engine.errorText());
        ASSERT_NE(t->createTag({QStringLiteral("ID_TG"), "ID", {}, false, false, false}), nullptr);
        for (int id = 1; id <= 3; ++id) {
            ASSERT_EQ(t->appendStart(), 0);
            t->field(0)->assignLong(id);
            ASSERT_EQ(t->append(), 0);
        }
    }
    // Each case pairs a fault on the index file's writes with the text expected from lastError.
    const struct
    {
        const char* fault;
        const char* cause;
    } cases[] = {{"write:T.cdx=EIO", "Input/output error"}, {"write:T.cdx=ENOSPC", "the disk is full"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        QString error;
        // The variable is set only while the store opens. The failures later on show that the
        // store keeps the fault after the variable is unset.
        qputenv("VESTARA_TEST_FAIL_AT", c.fault);
        std::unique_ptr<FileStore> store =
            FileStore::openFile(path + QStringLiteral(".cdx"), nullptr, &error);
        qunsetenv("VESTARA_TEST_FAIL_AT");
        ASSERT_NE(store, nullptr) << qPrintable(error);
        std::unique_ptr<CdxIndex> index = CdxIndex::open(std::move(store), &error);
        ASSERT_NE(index, nullptr) << qPrintable(error);
        // The file holds the single tag ID_TG, so it comes first in the list.
        CdxTagHeader& tag = index->tags().at(0);
        CdxPosition pos;
        const std::uint8_t* stored = nullptr;
        std::uint32_t recno = 0;
        ASSERT_TRUE(index->first(tag, pos));
        ASSERT_TRUE(index->entry(tag, pos, stored, recno));
        const QByteArray key(reinterpret_cast<const char*>(stored), tag.keyLen);
        const auto* k = reinterpret_cast<const std::uint8_t*>(key.constData());
        // Inserting the first entry again, and removing it under record 99, which it does not
        // have, both fail, and each leaves the fault's text as the last error.
        EXPECT_FALSE(index->insert(tag, k, recno));
        EXPECT_EQ(index->lastError().toStdString(), c.cause);
        EXPECT_FALSE(index->remove(tag, k, 99));
        EXPECT_EQ(index->lastError().toStdString(), c.cause);
    }
}

TEST(Index, KeysOfEveryType)
{
    QTemporaryDir dir;
    Engine engine;
    Table* t = engine.create(
        dir.filePath(QStringLiteral("types")),
        {{"I", 'I'}, {"T", 'T'}, {"L", 'L'}, {"B", 'B', 8, 2}, {"Y", 'Y'}, {"N", 'N', 8, 3, true}},
        TableFormat::VisualFoxPro);
    ASSERT_NE(t, nullptr);
    const int ints[] = {5, -3, 0, 2147483647, -2147483647, 12};
    for (int i = 0; i < 6; ++i) {
        t->appendStart();
        t->field(0)->assignLong(ints[i]);
        // Day 1 + i % 3 with (6 - i) hours: day 1 holds records 4 (3 h) and 1 (6 h), day 2 records
        // 5 (2 h) and 2 (5 h), day 3 records 6 (1 h) and 3 (4 h).
        t->field(1)->assignDateTime(julianFromYmd(2020, 1, 1 + i % 3), (6 - i) * 3600000);
        // Even i gives false, so records 1, 3 and 5 sort before 2, 4 and 6.
        t->field(2)->assignLogical(i % 2);
        // B falls as i grows while Y rises, so their tags walk the records in opposite orders.
        t->field(3)->assignDouble(-1.5 * i + 2);
        t->field(4)->assignDouble(i * 0.25 - 1);
        if (i == 2)
            t->field(5)->assignNull();
        else
            t->field(5)->assignDouble(i - 2.5);
        ASSERT_EQ(t->append(), 0);
    }
    const char* keys[] = {"I", "T", "L", "B", "Y", "N"};
    for (const char* k : keys)
        ASSERT_NE(t->createTag({QString::fromLatin1(k) + QStringLiteral("_TG"), k, {}, false, false, false}),
                  nullptr)
            << k;
    EXPECT_EQ(t->tag(QStringLiteral("I_TG"))->keyLength(), 4); // FoxPro's integer key
    EXPECT_EQ(t->tag(QStringLiteral("T_TG"))->keyLength(), 8);
    EXPECT_EQ(t->tag(QStringLiteral("L_TG"))->keyLength(), 1);
    auto order = [&](const char* tag) {
        std::vector<std::uint32_t> out;
        t->tag(QString::fromLatin1(tag) + QStringLiteral("_TG"))->records(out);
        return out;
    };
    EXPECT_EQ(order("I"), (std::vector<std::uint32_t>{5, 2, 3, 1, 6, 4}));
    EXPECT_EQ(order("T"), (std::vector<std::uint32_t>{4, 1, 5, 2, 6, 3})); // day, then time of day
    EXPECT_EQ(order("L"), (std::vector<std::uint32_t>{1, 3, 5, 2, 4, 6}));
    EXPECT_EQ(order("B"), (std::vector<std::uint32_t>{6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(order("Y"), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(order("N"), (std::vector<std::uint32_t>{3, 1, 2, 4, 5, 6})); // a .NULL. key is all zeros: first
    t->selectTag(t->tag(QStringLiteral("I_TG")));
    EXPECT_EQ(t->seekNumber(-3), 0);
    EXPECT_EQ(t->recordNumber(), 2u);
    // No record holds 6, so the seek lands on the next key up, 12, on record 6.
    EXPECT_EQ(t->seekNumber(6), 2);
    EXPECT_EQ(t->recordNumber(), 6u);
    t->selectTag(t->tag(QStringLiteral("L_TG")));
    // The text "T" finds the first true key, which is on record 2.
    EXPECT_EQ(t->seek(QByteArrayView("T")), 0);
    EXPECT_EQ(t->recordNumber(), 2u);
    EXPECT_TRUE(inspect::check(*t).isEmpty()) << qPrintable(inspect::check(*t).join(QLatin1Char('\n')));
}
