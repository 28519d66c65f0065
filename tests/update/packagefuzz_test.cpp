// The package fuzz entry replayed over its stored inputs and over those packages with one file
// garbled at a time, so every build (the sanitizer pass included) runs the update's reading of
// what a server sends over hostile input: the list, the archive, every table the installer checks.
#include "package_fuzz_entry.h"
#include "zip/zip.h"

#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>
#include <random>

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

TEST(PackageFuzzReplay, StoredInputsAndPackagesWithAGarbledFile)
{
    std::vector<QByteArray> inputs;
    QDirIterator stored(QStringLiteral(VESTARA_UPDATE_FUZZ_REGRESSIONS), QDir::Files);
    while (stored.hasNext()) {
        QFile f(stored.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        inputs.push_back(f.readAll());
    }
    ASSERT_GE(inputs.size(), 3u);
    std::uint32_t seed = 1;
    for (const QByteArray& input : inputs) {
        feed(input);
        feed(input.left(input.size() / 2)); // the archive itself cut short
        // Each file of the archive garbled in turn, the archive packed again around it.
        zipx::Archive archive;
        if (!archive.openData(input))
            continue;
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
}

} // namespace
