// The phrase test: the quick pass over the stored RTF only ever confirms what the full reading
// finds, on the sample bodies and on RTF written by other programs.
#include "search/phrase.h"
#include "searchfixture.h"
#include "testsupport.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace search;

TEST(Phrase, ReadsTheTextAReaderSees)
{
    struct Case
    {
        const char* stored;
        const char* phrase;
        bool found;
    };
    const Case cases[] = {
        {"{\\rtf1\\ansi Pajak {\\b Peng}hasilan\\par}", "pajak penghasilan", true}, // formatting inside
        {"{\\rtf1\\ansi Pajak\r\n Penghasilan}", "pajak penghasilan", true},   // a line break of the source
        {"{\\rtf1\\ansi Pajak\\par Penghasilan}", "pajak penghasilan", false}, // a paragraph break
        {"{\\rtf1\\ansi {\\fonttbl{\\f0 Times New Roman;}}x}", "new roman", false}, // a font name
        {"{\\rtf1\\ansi \\pard\\par text}", "pard par", false},                     // control words
        {"{\\rtf1\\ansi {\\*\\generator Pajak Penghasilan;}x}", "pajak penghasilan", false},
        {"{\\rtf1\\ansi {\\v Pajak Penghasilan} x}", "pajak penghasilan", false},   // hidden text
        {"{\\rtf1\\ansi\\uc1 \\u80 ajak Penghasilan}", "pajak penghasilan", false}, // the fallback is skipped
        {"{\\rtf1\\ansi\\uc1 \\u80?ajak Penghasilan}", "pajak penghasilan", true},
        {"{\\rtf1\\ansi Pasal\\~21}", "pasal 21", true}, // a no-break space reads as a blank
        {"{\\rtf1\\ansi caf\\'e9 au lait}", "caf\xc3\xa9 au", true},
        {"Bea Masuk atas Impor", "masuk ATAS", true}, // a title memo is plain text
        {"{\\rtf1\\ansi {\\b PAJAK PENGHASILAN}}", "pajak penghasilan", true},
        {"{\\rtf1\\ansi x}", "", false},
    };
    for (const Case& c : cases) {
        const PhraseMatcher m(QString::fromUtf8(c.phrase));
        const QByteArray stored(c.stored);
        EXPECT_EQ(m.matches(stored), c.found) << c.stored << " / " << c.phrase;
        EXPECT_EQ(m.matchesByReading(stored), c.found) << c.stored << " / " << c.phrase;
        if (m.matchesQuickly(stored)) {
            EXPECT_TRUE(c.found) << "quick pass claimed " << c.stored;
        }
    }
    // The common case needs no full reading.
    EXPECT_TRUE(PhraseMatcher(QStringLiteral("pajak penghasilan"))
                    .matchesQuickly(
                        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\qj\\f0\\fs20 Pajak Penghasilan\\par}"));
}

TEST(Phrase, QuickPassAgreesWithTheReading)
{
    QList<QByteArray> documents;
    for (const auto& r : searchtest::sample().data.regulations)
        if (r.id % 4 == 0)
            documents << sampledata::GenerateBody(searchtest::sample().data, r).rtf;
    QDirIterator it(testsupport::interopDir() + QStringLiteral("/rtf"), {QStringLiteral("*.rtf")},
                    QDir::Files, QDirIterator::Subdirectories);
    int foreign = 0;
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly)) {
            documents << f.readAll();
            ++foreign;
        }
    }
    EXPECT_GT(foreign, 5);
    int confirmedQuickly = 0, found = 0;
    for (const QByteArray& doc : documents) {
        // Phrases from the document's own words (two and three in a row), and a few fixed ones.
        QStringList phrases = {QStringLiteral("pajak penghasilan"), QStringLiteral("the quick"),
                               QStringLiteral("times new roman"), QStringLiteral("hello world"),
                               QStringLiteral("menteri keuangan")};
        static const QRegularExpression words(QStringLiteral("[A-Za-z]{3,}"));
        QStringList seen;
        for (auto m = words.globalMatch(QString::fromLatin1(doc)); m.hasNext() && seen.size() < 40;)
            seen << m.next().captured();
        for (int i = 0; i + 1 < seen.size(); i += 3)
            phrases << seen[i] + QLatin1Char(' ') + seen[i + 1];
        for (const QString& phrase : phrases) {
            const PhraseMatcher m(phrase);
            const bool reading = m.matchesByReading(doc);
            const bool quick = m.matchesQuickly(doc);
            if (quick) {
                EXPECT_TRUE(reading) << "quick pass wrong for \"" << qPrintable(phrase) << "\" in "
                                     << doc.left(80).constData();
            }
            EXPECT_EQ(m.matches(doc), reading);
            confirmedQuickly += quick;
            found += reading;
        }
    }
    // On the sample's bodies most hits are confirmed without the full reading.
    EXPECT_GT(confirmedQuickly * 2, found);
}
