#include "search/phrase.h"

#include "richtext/rtf.h"
#include "xbase/codepage.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

namespace search {

namespace {

bool isRtf(const QByteArray& bytes)
{
    return bytes.startsWith("{\\rtf");
}

char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Control words that may open a group whose text is part of the body a reader sees: character
// and paragraph formatting, fields and their results. Any other word opening a group (a
// destination such as the font table, headers, pictures, or one this list does not know) makes
// the quick pass uncertain inside that group.
bool opensVisibleGroup(std::string_view word)
{
    static constexpr std::string_view words[] = {
        "b",     "i",       "ul",      "ulnone",    "uld",     "uldb",     "ulw",     "strike",     "f",
        "fs",    "cf",      "cb",      "highlight", "plain",   "super",    "sub",     "nosupersub", "caps",
        "scaps", "lang",    "langfe",  "langnp",    "loch",    "hich",     "dbch",    "ltrch",      "rtlch",
        "af",    "afs",     "ab",      "ai",        "kerning", "expnd",    "expndtw", "charscalex", "up",
        "dn",    "chcbpat", "chshdng", "cs",        "insrsid", "charrsid", "field",   "fldrslt",    "pard",
        "ql",    "qc",      "qr",      "qj",        "li",      "ri",       "fi",      "sb",         "sa",
        "intbl", "s",       "outl",    "shad",      "embo",    "impr",     "rtf"};
    return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

// Words that hide the text after them, or hand what follows to another reading.
bool hidesText(std::string_view word)
{
    return word == "v" || word == "deleted" || word == "webhidden" || word == "bin" || word == "*";
}

enum class GroupState : std::uint8_t
{
    Visible,
    Uncertain
};

} // namespace

PhraseMatcher::PhraseMatcher(const QString& phrase) : m_phrase(phrase)
{
    // The quick pass compares bytes: only for phrases of printable ASCII that cannot be read as
    // RTF syntax themselves.
    QByteArray ascii;
    for (QChar ch : phrase) {
        const ushort u = ch.unicode();
        if (u < 0x20 || u > 0x7E || u == '\\' || u == '{' || u == '}')
            return;
        ascii += lower(char(u));
    }
    m_lowerAscii = ascii;
}

bool PhraseMatcher::matches(const QByteArray& stored) const
{
    if (m_phrase.isEmpty())
        return false;
    if (isRtf(stored) && matchesQuickly(stored))
        return true;
    return matchesByReading(stored);
}

bool PhraseMatcher::matchesByReading(const QByteArray& stored) const
{
    if (m_phrase.isEmpty())
        return false;
    QString text =
        isRtf(stored) ? richtext::plainTextFromRtf(stored) : xbase::Codec::windows1252()->decode(stored);
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    return text.contains(m_phrase, Qt::CaseInsensitive);
}

bool PhraseMatcher::matchesQuickly(const QByteArray& rtf) const
{
    const qsizetype plen = m_lowerAscii.size();
    if (plen == 0 || !isRtf(rtf))
        return false;
    const char* p = rtf.constData();
    const qsizetype n = rtf.size();
    const char* phrase = m_lowerAscii.constData();

    // Per open group: whether its text is certainly visible, and its \uc value.
    struct Group
    {
        GroupState state;
        int uc;
    };
    std::vector<Group> stack;
    stack.reserve(16);
    GroupState state = GroupState::Uncertain; // outside the document group nothing is text
    int uc = 1;
    int pendingSkip = 0; // fallback characters of the last \uN still to be skipped
    bool groupStart = false;

    qsizetype i = 0;
    while (i < n) {
        const char c = p[i];
        if (c == '{') {
            stack.push_back({state, uc});
            groupStart = true;
            pendingSkip = 0;
            ++i;
            continue;
        }
        if (c == '}') {
            if (stack.empty())
                return false;
            state = stack.back().state;
            uc = stack.back().uc;
            stack.pop_back();
            groupStart = false;
            pendingSkip = 0;
            ++i;
            continue;
        }
        if (c == '\\') {
            if (i + 1 >= n)
                return false;
            const char d = p[i + 1];
            if (isLetter(d)) {
                qsizetype j = i + 1;
                while (j < n && isLetter(p[j]))
                    ++j;
                const std::string_view word(p + i + 1, std::size_t(j - i - 1));
                qsizetype k = j;
                if (k < n && p[k] == '-')
                    ++k;
                long long param = 0;
                bool hasParam = false;
                while (k < n && p[k] >= '0' && p[k] <= '9') {
                    param = param * 10 + (p[k] - '0');
                    hasParam = true;
                    ++k;
                }
                if (k < n && p[k] == ' ')
                    ++k; // the delimiter belongs to the word
                if (groupStart && !opensVisibleGroup(word))
                    state = GroupState::Uncertain;
                if (word == "rtf" && groupStart && stack.size() == 1)
                    state = GroupState::Visible;
                if (hidesText(word) && !(word == "v" && hasParam && param == 0))
                    state = GroupState::Uncertain;
                if (word == "uc" && hasParam)
                    uc = int(param);
                pendingSkip = word == "u" ? uc : 0;
                groupStart = false;
                i = k;
                continue;
            }
            // Control symbols: \'hh is one character (it may be a skipped fallback); \* marks a
            // destination; the rest stand for themselves.
            if (d == '*' && groupStart)
                state = GroupState::Uncertain;
            if (d == '\'') {
                if (pendingSkip > 0)
                    --pendingSkip;
                i += 4;
            } else {
                pendingSkip = 0;
                i += 2;
            }
            groupStart = false;
            continue;
        }
        // A run of plain characters up to the next syntax character or line break.
        qsizetype j = i;
        while (j < n && p[j] != '\\' && p[j] != '{' && p[j] != '}' &&
               static_cast<unsigned char>(p[j]) >= 0x20)
            ++j;
        if (j == i) {
            ++i; // a line break or other control character of the source: not text
            continue;
        }
        groupStart = false;
        qsizetype start = i;
        if (pendingSkip > 0) {
            const qsizetype skip = std::min<qsizetype>(pendingSkip, j - start);
            start += skip;
            pendingSkip -= int(skip);
        }
        if (state == GroupState::Visible && j - start >= plen) {
            for (qsizetype a = start; a + plen <= j; ++a) {
                if (lower(p[a]) != phrase[0])
                    continue;
                qsizetype b = 1;
                while (b < plen && lower(p[a + b]) == phrase[b])
                    ++b;
                if (b == plen)
                    return true;
            }
        }
        i = j;
    }
    return false;
}

bool PhraseInStoredText(const QByteArray& stored, const QString& phrase)
{
    return PhraseMatcher(phrase).matches(stored);
}

} // namespace search
