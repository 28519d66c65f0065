// The package fuzz entry replayed over its stored inputs and over those packages with one file
// garbled at a time, so every build (the sanitizer pass included) runs the update's reading of
// what a server sends over hostile input: the list, the archive, every table the installer checks.
#include "package_fuzz_entry.h"
#include "zip/zip.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <algorithm>
#include <cctype>
#include <random>
#include <string>

namespace {

void feed(const QByteArray& bytes)
{
    EXPECT_EQ(update::fuzz::packageEntry(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                         std::size_t(bytes.size())),
              0);
}

// `bytes` cut short, and with a few bytes flipped in the first kilobytes, where the headers, the
// field descriptors and the index roots live.
std::vector<QByteArray> garbled(const QByteArray& bytes, std::uint32_t seed)
{
    std::vector<QByteArray> out;
    if (bytes.isEmpty())
        return out;
    out.push_back(bytes.left(bytes.size() * 2 / 3));
    std::mt19937 rng(seed);
    QByteArray b = bytes;
    for (int i = 0, flips = 1 + int(rng() % 6); i < flips; ++i)
        b[qsizetype(rng() % std::min<std::size_t>(std::size_t(b.size()), 1536))] = char(rng() % 3 == 0 ? 0xFF : rng());
    out.push_back(b);
    return out;
}

// The stored inputs, by file name: each is a test of its own, so a long replay is never one test
// near ctest's time limit on a busy machine.
std::vector<std::string> storedInputs()
{
    std::vector<std::string> names;
    QDirIterator stored(QStringLiteral(VESTARA_UPDATE_FUZZ_REGRESSIONS), QDir::Files);
    while (stored.hasNext())
        names.push_back(QFileInfo(stored.next()).fileName().toStdString());
    std::sort(names.begin(), names.end());
    return names;
}

// A test name of letters, digits and underscores.
std::string testName(const testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// The first seed of an input's garbling: FNV-1a of its name.
std::uint32_t seedOf(const std::string& name)
{
    std::uint32_t h = 2166136261u;
    for (const char c : name) {
        h ^= std::uint8_t(c);
        h *= 16777619u;
    }
    return h;
}

class PackageFuzzReplay : public testing::TestWithParam<std::string>
{
};

TEST(PackageFuzzCorpus, HoldsTheStoredInputs)
{
    EXPECT_GE(storedInputs().size(), 3u);
}

TEST_P(PackageFuzzReplay, StoredInputAndItWithAGarbledFile)
{
    QFile f(QDir(QStringLiteral(VESTARA_UPDATE_FUZZ_REGRESSIONS)).filePath(QString::fromStdString(GetParam())));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray input = f.readAll();
    feed(input);
    feed(input.left(input.size() / 2)); // the archive itself cut short
    // Each file of the archive garbled in turn, the archive packed again around it. The garbling
    // follows from the input's name, whatever else is stored.
    zipx::Archive archive;
    if (!archive.openData(input))
        return;
    std::uint32_t seed = seedOf(GetParam());
    const QList<zipx::Entry> entries = archive.entries();
    for (const zipx::Entry& spoilt : entries) {
        // The tables and the templates' archive; the notes are only stored.
        if (spoilt.isFolder || spoilt.name.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive))
            continue;
        QByteArray original;
        ASSERT_TRUE(archive.read(spoilt.index, &original));
        for (const QByteArray& variant : garbled(original, seed++)) {
            zipx::Writer w;
            ASSERT_TRUE(w.openInMemory());
            for (const zipx::Entry& e : entries) {
                if (e.isFolder) {
                    ASSERT_TRUE(w.addFolder(e.name));
                    continue;
                }
                QByteArray bytes;
                ASSERT_TRUE(archive.read(e.index, &bytes));
                ASSERT_TRUE(w.addData(e.name, e.index == spoilt.index ? variant : bytes));
            }
            QByteArray packed;
            ASSERT_TRUE(w.commit(&packed));
            feed(packed);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Stored, PackageFuzzReplay, testing::ValuesIn(storedInputs()), testName);

} // namespace
