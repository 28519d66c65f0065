// The fuzz entry points replayed over the real files and garbled copies of them, so every
// build (not only the fuzz build) runs the readers over hostile input.
#include "xbase/fuzzentry.h"
#include "xbase_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>
#include <random>

using namespace xbase;

namespace {

using Entry = int (*)(const std::uint8_t*, std::size_t);

// Hands an entry point the array's bytes and length and ignores what it returns, so these tests
// fail only if a reader crashes or never returns; nothing checks the results.
void feed(Entry entry, const QByteArray& bytes)
{
    entry(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
}

// Truncations, flipped bytes and extreme header values, from a fixed seed.
std::vector<QByteArray> garbled(const QByteArray& original, std::uint32_t seed)
{
    // Each fixed cut shorter than the input is kept, so a 600-byte file yields the ten cuts 0
    // through 513, and a 40-byte file yields only 0, 1, 8, 31, 32 and 33.
    std::vector<QByteArray> out;
    for (int cut : {0, 1, 8, 31, 32, 33, 100, 511, 512, 513, 1024, 1536})
        if (cut < original.size())
            out.push_back(original.left(cut));
    out.push_back(original.left(original.size() / 2));
    // Half the file and all but its last byte follow; for an empty input both are empty as well.
    out.push_back(original.left(original.size() - 1));
    // The caller supplies the seed, so every run makes the same copies and a failure replays
    // exactly.
    std::mt19937 rng(seed);
    for (int n = 0; n < 40; ++n) {
        QByteArray b = original;
        // An empty input has no byte to change, and rng() % limit would divide by zero, so it gets
        // no random copies.
        if (b.isEmpty())
            break;
        // One to eight bytes of each copy are changed.
        const int flips = 1 + int(rng() % 8);
        for (int i = 0; i < flips; ++i) {
            // Mostly in the first pages, where headers and roots live.
            const std::size_t limit =
                rng() % 2 ? std::min<std::size_t>(std::size_t(b.size()), 2048) : std::size_t(b.size());
            // The limit is picked by a coin toss, either 2048 or the full size, so about half the
            // changes land in the first 2048 bytes even of a large file.
            const std::size_t at = rng() % limit;
            // A quarter of the changes write 0xFF. Of the rest, a third write zero and the others
            // write an arbitrary value narrowed to char.
            b[qsizetype(at)] = char(rng() % 4 == 0 ? 0xFF : (rng() % 3 == 0 ? 0x00 : rng()));
        }
        out.push_back(b);
    }
    // Each offset whose four bytes fit gives two copies, one with those bytes all 0xFF and one
    // with them all zero. A 510-byte file stops at offset 506, since 508 + 4 exceeds 510.
    for (int at : {4, 8, 10, 12, 16, 504, 506, 508, 510}) {
        if (at + 4 > original.size())
            continue;
        QByteArray b = original;
        for (int i = 0; i < 4; ++i)
            b[at + i] = char(0xFF);
        out.push_back(b);
        b = original;
        for (int i = 0; i < 4; ++i)
            b[at + i] = 0;
        out.push_back(b);
    }
    return out;
}

// Walks the corpus directory and its subdirectories, keeping the contents of each file whose name
// ends in one of the suffixes, in any letter case; a file that cannot be opened is skipped without
// a message.
std::vector<QByteArray> corpusFiles(const QStringList& suffixes)
{
    std::vector<QByteArray> out;
    QDirIterator it(xbase::testing::corpusDir(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        for (const QString& s : suffixes) {
            if (path.endsWith(s, Qt::CaseInsensitive)) {
                QFile f(path);
                if (f.open(QIODevice::ReadOnly))
                    out.push_back(f.readAll());
            }
        }
    }
    return out;
}

} // namespace

TEST(FuzzReplay, TableReader)
{
    auto files = corpusFiles({QStringLiteral(".dbf"), QStringLiteral(".dbc")});
    files.push_back(fuzz::sampleTable());
    // More than fifteen inputs are required, so a missing or emptied corpus fails the test instead
    // of passing with nothing replayed.
    ASSERT_GT(files.size(), 15u);
    // Each file gets its own seed, counting up from a start that differs per test, so files are
    // garbled differently yet reproducibly.
    std::uint32_t seed = 1;
    for (const QByteArray& f : files) {
        feed(&fuzz::dbf, f);
        for (const QByteArray& g : garbled(f, seed++))
            feed(&fuzz::dbf, g);
    }
}

TEST(FuzzReplay, MemoReader)
{
    auto files = corpusFiles({QStringLiteral(".fpt"), QStringLiteral(".dbt"), QStringLiteral(".dct")});
    files.push_back(fuzz::sampleMemo());
    std::uint32_t seed = 100;
    for (const QByteArray& f : files) {
        feed(&fuzz::fpt, f);
        for (const QByteArray& g : garbled(f, seed++))
            feed(&fuzz::fpt, g);
    }
}

TEST(FuzzReplay, IndexReader)
{
    auto files = corpusFiles({QStringLiteral(".cdx"), QStringLiteral(".dcx")});
    files.push_back(fuzz::sampleIndex());
    std::uint32_t seed = 1000;
    for (const QByteArray& f : files) {
        feed(&fuzz::cdx, f);
        for (const QByteArray& g : garbled(f, seed++))
            feed(&fuzz::cdx, g);
    }
    // Trees that loop: a leaf whose right sibling is itself, an interior page that is its
    // own child.
    QByteArray index = fuzz::sampleIndex();
    // Each whole 512-byte page from offset 1024 on gets two copies of the sample index. One stores
    // the page's own offset least significant byte first at page offset 8; the other stores it
    // most significant byte first at page offset 32. For the page at 1536 (0x600) these bytes are
    // 00 06 00 00 and 00 00 06 00.
    for (int page = 1024; page + 512 <= index.size(); page += 512) {
        QByteArray self = index;
        for (int i = 0; i < 4; ++i)
            self[page + 8 + i] = char((page >> (8 * i)) & 0xFF);
        feed(&fuzz::cdx, self);
        QByteArray child = index;
        for (int i = 0; i < 4; ++i)
            child[page + 12 + 20 + i] = char((page >> (8 * (3 - i))) & 0xFF);
        feed(&fuzz::cdx, child);
    }
}
