// The sample treaty library: partners with their flags, every status, the no-date mark, a treaty in
// force with only its English text, readable texts in both languages, and a catalogue that grows
// to the size a benchmark asks for.
#include "richtext/rtf.h"
#include "sampledb/treaties.h"
#include "testsupport.h"

#include <QLabel>
#include <QPainter>
#include <QSet>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>

using namespace sampledata;

namespace {

// Counts only tables that sit directly in the root frame, so a table nested inside another frame
// or table is not counted.
int tablesIn(const QTextDocument& doc)
{
    int n = 0;
    for (QTextFrame* frame : doc.rootFrame()->childFrames())
        n += qobject_cast<QTextTable*>(frame) ? 1 : 0;
    return n;
}

} // namespace

TEST(SampleTreatyData, CoversEveryStatusTheNoDateMarkAndAnEnglishOnlyTreatyInForce)
{
    // Seed 1 with no size argument, so the test depends on the generator's own default catalogue
    // size, checked here to fall between 80 and 110 treaties.
    const TreatyData data = GenerateTreatyData(1);
    EXPECT_GE(data.countries.size(), 70u);
    EXPECT_GE(data.treaties.size(), 80u);
    EXPECT_LE(data.treaties.size(), 110u);
    QSet<int> statuses, ids;
    QSet<std::int32_t> countriesInForce;
    bool englishOnlyInForce = false, noSigning = false, noEffective = false;
    for (const Treaty& t : data.treaties) {
        statuses.insert(t.status);
        ids.insert(t.id);
        ASSERT_GE(t.countryId, 1);
        // Country ids are 1-based positions in the countries list, so any valid id lies in
        // 1..countries.size().
        ASSERT_LE(std::size_t(t.countryId), data.countries.size());
        // Status 1 is the in-force status, which is why an English-only in-force treaty is one
        // with status 1 and no Indonesian text.
        if (t.status == 1)
            countriesInForce.insert(t.countryId);
        englishOnlyInForce |= t.status == 1 && !t.indonesian;
        // 1 January 1945 is the no-date mark; the strip test shows "19450101" rendered as "-".
        noSigning |= t.signedOn == QDate(1945, 1, 1);
        noEffective |= t.effective == QDate(1945, 1, 1);
    }
    EXPECT_EQ(statuses, (QSet<int>{1, 2, 3, 4}));
    // A set drops duplicates, so equal sizes mean no two treaties share an id.
    EXPECT_EQ(ids.size(), qsizetype(data.treaties.size()));
    EXPECT_GE(countriesInForce.size(), 60);
    EXPECT_TRUE(englishOnlyInForce);
    EXPECT_TRUE(noSigning);
    EXPECT_TRUE(noEffective);
    // Not in the order of their countries: the catalogue's sort has work to do.
    EXPECT_FALSE(std::is_sorted(data.treaties.begin(), data.treaties.end(),
                                [](const Treaty& a, const Treaty& b) { return a.countryId < b.countryId; }));
}

TEST(SampleTreatyData, EveryFlagIsAPictureInPngOrJpeg)
{
    const TreatyData data = GenerateTreatyData(1);
    int png = 0, jpeg = 0;
    QSet<QByteArray> distinct; // no two countries share a flag
    for (const TreatyCountry& c : data.countries) {
        const QByteArray bytes = FlagFile(c);
        // These are the standard PNG and JPEG file signatures; the sum check below requires every
        // flag to be one or the other.
        png += bytes.startsWith("\x89PNG") ? 1 : 0;
        jpeg += bytes.startsWith("\xff\xd8") ? 1 : 0;
        QImage image;
        ASSERT_TRUE(image.loadFromData(bytes)) << qPrintable(c.name);
        // Requires a 3:2 width-to-height ratio, for example 72 by 48, written as a multiplication
        // to avoid integer division.
        EXPECT_EQ(image.width() * 2, image.height() * 3) << qPrintable(c.name);
        const QImage small = DrawFlag(c.id, 48);
        // Distinctness is judged on the raw pixels of a redraw at 48, not on the stored bytes, so
        // two countries whose files differ only in encoding would still collide.
        distinct.insert(QByteArray(reinterpret_cast<const char*>(small.constBits()), small.sizeInBytes()));
        // Drawn the same every time.
        EXPECT_EQ(FlagFile(c), bytes) << qPrintable(c.name);
    }
    EXPECT_EQ(png + jpeg, int(data.countries.size()));
    // A sheet of them all, as stored, for a person to look at.
    const int columns = 10;
    // Each cell is 104 by 72 with an 8-pixel margin, and the row count rounds up; 73 countries
    // give 8 rows, so the sheet is 1048 by 584.
    QImage sheet(columns * 104 + 8, int((data.countries.size() + columns - 1) / columns) * 72 + 8,
                 QImage::Format_RGB32);
    sheet.fill(QColor(228, 236, 247));
    {
        QPainter p(&sheet);
        for (std::size_t i = 0; i < data.countries.size(); ++i) {
            QImage flag;
            flag.loadFromData(FlagFile(data.countries[i]));
            // Column is i modulo 10 and row is i divided by 10, so flag 23 lands at (320, 152).
            p.drawImage(QPoint(8 + int(i % columns) * 104, 8 + int(i / columns) * 72), flag);
        }
    }
    QLabel label;
    label.setPixmap(QPixmap::fromImage(sheet));
    label.resize(sheet.size());
    testsupport::screenshot(&label, QStringLiteral("treaties-sample-flags"));
    EXPECT_GT(png, 0);
    EXPECT_GT(jpeg, 0);
    EXPECT_EQ(distinct.size(), qsizetype(data.countries.size()));
}

TEST(SampleTreatyData, TextsAreRtfWithHeadingsAndTablesInBothLanguages)
{
    const TreatyData data = GenerateTreatyData(1);
    const Treaty* plain = nullptr;
    const Treaty* protocol = nullptr;
    for (const Treaty& t : data.treaties) {
        // Takes the first non-protocol treaty that has an Indonesian text and the first protocol,
        // so both heading forms are checked.
        if (!plain && !t.protocol && t.indonesian)
            plain = &t;
        if (!protocol && t.protocol)
            protocol = &t;
    }
    ASSERT_TRUE(plain && protocol);
    for (const Treaty* t : {plain, protocol}) {
        const QString country = data.country(t->countryId).name;
        QTextDocument english;
        ASSERT_TRUE(richtext::readRtf(TreatyBodyEnglish(data, *t), &english).ok);
        const QString text = english.toPlainText();
        EXPECT_TRUE(text.startsWith(t->protocol ? QStringLiteral("PROTOCOL") : QStringLiteral("AGREEMENT")));
        EXPECT_TRUE(text.contains(QStringLiteral("Article 10 - Dividends")));
        EXPECT_TRUE(text.contains(country));
        EXPECT_EQ(tablesIn(english), 2); // the rates and the signatures
        QTextDocument indonesian;
        ASSERT_TRUE(richtext::readRtf(TreatyBodyIndonesian(data, *t), &indonesian).ok);
        EXPECT_TRUE(indonesian.toPlainText().contains(QStringLiteral("Pasal 10 - Dividen")));
        EXPECT_TRUE(indonesian.toPlainText().contains(data.country(t->countryId).nameIndo));
        EXPECT_EQ(tablesIn(indonesian), 2);
        // The subject line uses the Indonesian country name, not the English one.
        EXPECT_TRUE(TreatySubject(data, *t).contains(data.country(t->countryId).nameIndo));
    }
}

TEST(SampleTreatyData, GrowsToTheNumberAskedAndStaysTheSameForASeed)
{
    const TreatyData big = GenerateTreatyData(3, 5000);
    EXPECT_EQ(big.treaties.size(), 5000u);
    QSet<int> statuses;
    for (const Treaty& t : big.treaties)
        statuses.insert(t.status);
    EXPECT_EQ(statuses, (QSet<int>{1, 2, 3, 4}));
    const TreatyData again = GenerateTreatyData(3, 5000);
    ASSERT_EQ(again.treaties.size(), big.treaties.size());
    // Stepping by 97 samples 52 of the 5000 treaties, indices 0 through 4947, and compares their
    // ids, signing dates and generated English bodies across the two runs with seed 3.
    for (std::size_t i = 0; i < big.treaties.size(); i += 97) {
        EXPECT_EQ(again.treaties[i].id, big.treaties[i].id);
        EXPECT_EQ(again.treaties[i].signedOn, big.treaties[i].signedOn);
        EXPECT_EQ(TreatyBodyEnglish(again, again.treaties[i]), TreatyBodyEnglish(big, big.treaties[i]));
    }
}
