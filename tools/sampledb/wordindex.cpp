/*
 * Splits text into distinct upper-case words and collects, for each word, the IDs of the records
 * that contain it. Byte input takes a quick ASCII path unless it holds a byte of 0x80 or above;
 * otherwise it is decoded as Windows-1252 and handled by the QString path. WordIndexBuilder keeps
 * m_words and m_ids as parallel vectors indexed through m_slots. write turns each slot into one
 * table row.
 */
#include "sampledb/wordindex.h"

#include "common/tablecalls.h"
#include "richtext/rtf.h"
#include "xbase/codepage.h"
#include "xbase/field.h"
#include "xbase/table.h"

#include <QSet>
#include <array>

namespace sampledata {

namespace {

// This is the width used to cut keys in addRecord and to pad seek keys in WordKey.
constexpr int kWordWidth = 50;

// The table covers the ASCII part of IndexPunctuation plus space, CR, LF and tab. It is built
// once, on first use.
const std::array<bool, 128>& asciiSeparators()
{
    static const std::array<bool, 128> table = [] {
        std::array<bool, 128> t{};
        for (char c : QByteArrayView("~`!@#$%^&*()-_=+\\|[{]};:'\",<.>/? \r\n\t"))
            t[std::size_t(static_cast<unsigned char>(c))] = true;
        return t;
    }();
    return table;
}

} // namespace

// The ASCII marks come first, followed by the non-ASCII marks. The non-ASCII ones only matter on
// the exact path, which is why any high byte forces that path.
const QString& IndexPunctuation()
{
    static const QString marks =
        QStringLiteral("~`!@#$%^&*()-_=+\\|[{]};:'\",<.>/?") + QChar(0x2013) + QChar(0x00BD) + QChar(0x00BC) +
        QChar(0x00B7) + QChar(0x00B3) + QChar(0x00B1) + QChar(0x00B0) + QChar(0x00AD) + QChar(0x00A6) +
        QChar(0x00A5) + QChar(0x00A3) + QChar(0x2022) + QChar(0x2026) + QChar(0x0020) + QChar(0x201C) +
        QChar(0x201D) + QChar(0x2019) + QChar(0x00B2);
    return marks;
}

// Trace of "a-b, A": the marks become blanks, giving "a b  A". Upper-casing and splitting give A,
// B, A, and removing duplicates leaves A, B.
QStringList IndexWords(const QString& text)
{
    QString t = text;
    const QString& marks = IndexPunctuation();
    for (QChar& ch : t) {
        if (marks.contains(ch) || ch == QLatin1Char('\r') || ch == QLatin1Char('\n') ||
            ch == QLatin1Char('\t') || ch == QChar(0x00A0))
            ch = QLatin1Char(' ');
    }
    t = t.toUpper();
    QStringList words;
    QSet<QString> seen;
    for (const QString& w : t.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!seen.contains(w)) {
            seen.insert(w);
            words << w;
        }
    }
    return words;
}

void IndexWords(QByteArrayView bytes, std::vector<QByteArray>& out)
{
    // out is cleared first, so the caller can reuse the same vector as scratch space.
    out.clear();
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
            // Only a–z are upper-cased, by subtracting 32; for example 'q' (0x71) becomes 'Q'
            // (0x51). This matches toUpper on pure ASCII.
            word += (u >= 'a' && u <= 'z') ? char(u - 32) : c;
        }
    }
    // This flush catches a last word that has no separator after it.
    flush();
}

QString WordKey(const QString& word)
{
    const QString upper = word.toUpper();
    // Example: "pajak" becomes "PAJAK" followed by 45 blanks. Words longer than 50 characters are
    // not cut.
    return upper.size() >= kWordWidth ? upper : upper.leftJustified(kWordWidth, QLatin1Char(' '));
}

void WordIndexBuilder::addRecord(std::int32_t id, QByteArrayView text)
{
    IndexWords(text, m_scratch);
    for (const QByteArray& w : m_scratch) {
        // Words that share their first 50 bytes fall into one slot and are treated as a single
        // word.
        const QByteArray key = w.left(kWordWidth);
        auto it = m_slots.find(key);
        if (it == m_slots.end()) {
            // A new slot number equals the current vector size, which keeps m_words and m_ids
            // parallel.
            it = m_slots.insert(key, int(m_words.size()));
            m_words.push_back(key);
            m_ids.emplace_back();
        }
        auto& ids = m_ids[std::size_t(it.value())];
        // The check compares only against the last ID. It stops one record from being listed twice
        // when two of its words reduce to the same key. IDs stay in call order and are not sorted.
        if (ids.empty() || ids.back() != id)
            ids.push_back(id);
    }
}

void WordIndexBuilder::addRtfRecord(std::int32_t id, const QByteArray& rtf)
{
    // The index is built from the text a reader sees, re-encoded as Windows-1252.
    addRecord(id, xbase::Codec::windows1252()->encode(richtext::plainTextFromRtf(rtf)));
}

int WordIndexBuilder::write(xbase::Table& index, const QString& idFieldName) const
{
    xbase::Field* idField = vestara::d4field(&index, idFieldName);
    xbase::Field* countField = vestara::d4field(&index, QStringLiteral("COUNTJUMLAHKATA"));
    xbase::Field* wordField = vestara::d4field(&index, QStringLiteral("WORD"));
    xbase::Field* listField = vestara::d4field(&index, QStringLiteral("LIST"));
    // A missing field stops the write before any row is appended.
    if (!idField || !countField || !wordField || !listField)
        return xbase::rc::ErrorFieldName;
    QByteArray list;
    for (std::size_t slot = 0; slot < m_words.size(); ++slot) {
        const auto& ids = m_ids[slot];
        list.clear();
        // Example: IDs {3, 7} give LIST "3,7" and COUNTJUMLAHKATA 2.
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (i)
                list += ',';
            list += QByteArray::number(ids[i]);
        }
        int rc = index.appendStart();
        if (rc == 0)
            rc = index.blank();
        if (rc == 0)
            rc = idField->assignLong(std::int64_t(slot) + 1);
        if (rc == 0)
            rc = countField->assignLong(std::int64_t(ids.size()));
        if (rc == 0)
            rc = wordField->assign(QByteArrayView(m_words[slot]));
        if (rc == 0)
            rc = listField->assignMemo(QByteArrayView(list));
        if (rc == 0)
            rc = index.append();
        // Only a negative code stops the write. A non-zero positive code skips the remaining steps
        // for this word and moves on to the next one.
        if (rc < 0)
            return rc;
    }
    return 0;
}

QHash<QByteArray, std::vector<std::int32_t>> WordIndexBuilder::entries() const
{
    QHash<QByteArray, std::vector<std::int32_t>> out;
    // Because every key in m_words is distinct, each insert creates a new hash entry.
    for (std::size_t i = 0; i < m_words.size(); ++i)
        out.insert(m_words[i], m_ids[i]);
    return out;
}

} // namespace sampledata
