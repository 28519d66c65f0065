/*
 * Turns typed keywords and stored texts into words for the word indexes. Punctuation becomes
 * blanks, runs of blanks are collapsed, and the text is split on single blanks. KeywordWords and
 * IndexWords both run StripPunctuation and then CollapseSpaces, each with its own set of marks;
 * IndexWords also upper-cases the text and drops repeats through UniqueIds. The byte overload of
 * IndexWords splits pure-ASCII input directly on a 128-entry separator table; any other input is
 * decoded from Windows-1252, sent through the QString path, and each word is encoded back. WordKey
 * cuts or pads a word to kWordWidth to form its seek key.
 */
#include "search/words.h"

#include "xbase/codepage.h"

#include <QSet>
#include <array>

namespace search {

namespace {

// The index writer's separators below 0x80 (its ASCII marks, the blank, CR, LF and tab).
const std::array<bool, 128>& asciiSeparators()
{
    // The table is built once, on the first call. Each byte of the mark string sets its own entry;
    // every other entry stays false because the array is value-initialised.
    static const std::array<bool, 128> table = [] {
        std::array<bool, 128> t{};
        for (char c : QByteArrayView("~`!@#$%^&*()-_=+\\|[{]};:'\",<.>/? \r\n\t"))
            t[std::size_t(static_cast<unsigned char>(c))] = true;
        return t;
    }();
    return table;
}

} // namespace

const QString& KeywordPunctuation()
{
    static const QString marks = [] {
        QString m;
        // Codes 33 to 126, minus the digits (48-57), capital letters (65-90) and small letters
        // (97-122), leave exactly the 32 ASCII punctuation marks: 15 + 7 + 6 + 4.
        for (int c = 33; c <= 126; ++c)
            if ((c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || c >= 123)
                m += QChar(c);
        return m;
    }();
    return marks;
}

const QString& IndexPunctuation()
{
    static const QString marks =
        QStringLiteral("~`!@#$%^&*()-_=+\\|[{]};:'\",<.>/?") + QChar(0x2013) + QChar(0x00BD) + QChar(0x00BC) +
        QChar(0x00B7) + QChar(0x00B3) + QChar(0x00B1) + QChar(0x00B0) + QChar(0x00AD) + QChar(0x00A6) +
        QChar(0x00A5) + QChar(0x00A3) + QChar(0x2022) + QChar(0x2026) + QChar(0x0020) + QChar(0x201C) +
        QChar(0x201D) + QChar(0x2019) + QChar(0x00B2);
    return marks;
}

QString StripPunctuation(const QString& text, const QString& marks)
{
    QString out = text;
    // Each marked character becomes one blank rather than being removed, so "a-b" gives "a b" and
    // both sides stay separate words.
    for (QChar& ch : out)
        if (marks.contains(ch))
            ch = QLatin1Char(' ');
    return out;
}

QString CollapseSpaces(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // pendingBlank is set only once something has been written, so leading blanks are dropped. A
    // run of blanks produces one blank, and only when another non-blank follows, so trailing
    // blanks vanish too. For example, "  a   b " becomes "a b".
    bool pendingBlank = false;
    for (QChar ch : text) {
        if (ch == QLatin1Char(' ')) {
            pendingBlank = !out.isEmpty();
            continue;
        }
        if (pendingBlank)
            out += QLatin1Char(' ');
        pendingBlank = false;
        out += ch;
    }
    return out;
}

QStringList UniqueIds(const QStringList& list)
{
    QStringList out;
    QSet<QString> seen;
    for (const QString& item : list)
        if (!seen.contains(item)) {
            seen.insert(item);
            out << item;
        }
    return out;
}

QStringList KeywordWords(const QString& keyword)
{
    const QString collapsed = CollapseSpaces(StripPunctuation(keyword, KeywordPunctuation()));
    // After collapsing there is no leading, trailing or doubled blank left to produce an empty
    // word. The empty check is still needed because splitting an empty string would give one empty
    // item.
    if (collapsed.isEmpty())
        return {};
    return collapsed.split(QLatin1Char(' '));
}

QStringList IndexWords(const QString& text)
{
    QString t = StripPunctuation(text, IndexPunctuation());
    // Line breaks, tabs and the no-break space are not in IndexPunctuation, so they become blanks
    // here, before collapsing.
    for (QChar& ch : t)
        if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n') || ch == QLatin1Char('\t') ||
            ch == QChar(0x00A0))
            ch = QLatin1Char(' ');
    const QString collapsed = CollapseSpaces(t).toUpper();
    if (collapsed.isEmpty())
        return {};
    // Upper-casing happens before the exact comparison in UniqueIds, so "Pajak pajak" yields a
    // single "PAJAK".
    return UniqueIds(collapsed.split(QLatin1Char(' ')));
}

void IndexWords(QByteArrayView bytes, std::vector<QByteArray>& out)
{
    out.clear();
    // Any byte of 0x80 or above sends the whole text through the Unicode path, where the non-ASCII
    // marks and toUpper apply. Pure ASCII is split here, with the same separators and the same
    // upper-casing that the QString path gives for ASCII.
    bool ascii = true;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (!ascii) {
        const auto& codec = *xbase::Codec::windows1252();
        for (const QString& w : IndexWords(codec.decode(bytes)))
            out.push_back(codec.encode(w));
        return;
    }
    const auto& sep = asciiSeparators();
    // seen keeps each word once per call, the way UniqueIds does on the other path.
    QSet<QByteArray> seen;
    QByteArray word;
    auto flush = [&] {
        if (!word.isEmpty()) {
            if (!seen.contains(word)) {
                seen.insert(word);
                out.push_back(word);
            }
            word.clear();
        }
    };
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (sep[u]) {
            flush();
        } else {
            // Only a to z are upper-cased, by subtracting 32, which is what toUpper does for
            // ASCII.
            word += (u >= 'a' && u <= 'z') ? char(u - 32) : c;
        }
    }
    // The last word has no separator after it, so it is flushed here.
    flush();
}

QString WordKey(const QString& word)
{
    const QString upper = word.toUpper();
    // For example, "pph" becomes "PPH" followed by 47 blanks, and a 60-character word keeps its
    // first 50.
    return upper.size() >= kWordWidth ? upper.left(kWordWidth)
                                      : upper.leftJustified(kWordWidth, QLatin1Char(' '));
}

} // namespace search
