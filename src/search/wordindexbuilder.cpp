/*
 * Collects, for each word, the regulation IDs whose text contains it, then writes one index record
 * per word: a running number, the word, an ID count and a comma-separated ID list in a memo.
 * addRecord and addRtfRecord fill in-memory slots in first-seen order. If the table already has
 * records, write seeks each word through WORD_TG and merges its list into the stored one;
 * otherwise it appends every word. entries returns the same slots as a hash.
 */
#include "search/wordindexbuilder.h"

#include "common/tablecalls.h"
#include "richtext/rtf.h"
#include "search/words.h"
#include "xbase/codepage.h"
#include "xbase/field.h"
#include "xbase/result.h"
#include "xbase/table.h"

#include <QSet>
#include <algorithm>

namespace search {

namespace {

// Joins the IDs in the given order, so {3,7,12} gives "3,7,12"; an empty vector gives an empty
// array.
QByteArray joinIds(const std::vector<std::int32_t>& ids)
{
    QByteArray list;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i)
            list += ',';
        list += QByteArray::number(ids[i]);
    }
    return list;
}

// The stored list followed by the new IDs, each once, first occurrence kept. Empty pieces (an
// empty stored list) are dropped, so the list never starts or ends with a comma.
QByteArray mergeIds(const QByteArray& stored, const std::vector<std::int32_t>& added, int* count)
{
    // Example: stored "3,7" with added {7,9} gives "3,7,9" and a count of 3. An empty stored list
    // splits into one empty piece, which is dropped.
    QList<QByteArray> pieces = stored.split(',');
    for (std::int32_t id : added)
        pieces << QByteArray::number(id);
    QByteArray out;
    QSet<QByteArray> seen;
    *count = 0;
    for (const QByteArray& piece : pieces) {
        if (piece.isEmpty() || seen.contains(piece))
            continue;
        seen.insert(piece);
        if (!out.isEmpty())
            out += ',';
        out += piece;
        ++*count;
    }
    return out;
}

} // namespace

void WordIndexBuilder::addRecord(std::int32_t id, QByteArrayView text)
{
    IndexWords(text, m_scratch);
    for (const QByteArray& w : m_scratch) {
        // Words are cut to kWordWidth before keying, so words sharing that prefix share one slot.
        const QByteArray key = w.left(kWordWidth);
        auto it = m_slots.find(key);
        if (it == m_slots.end()) {
            it = m_slots.insert(key, int(m_words.size()));
            m_words.push_back(key);
            m_ids.emplace_back();
        }
        auto& ids = m_ids[std::size_t(it.value())];
        // Only the last stored ID is compared, so repeats within one addRecord call are dropped.
        // The same ID added again after a different ID would be appended a second time.
        if (ids.empty() || ids.back() != id)
            ids.push_back(id);
    }
}

void WordIndexBuilder::addRtfRecord(std::int32_t id, const QByteArray& rtf)
{
    // The RTF is reduced to plain text and encoded as Windows-1252 before IndexWords splits it.
    addRecord(id, xbase::Codec::windows1252()->encode(richtext::plainTextFromRtf(rtf)));
}

int WordIndexBuilder::write(xbase::Table& index, const QString& idFieldName,
                            const std::function<void(int wordsDone)>& progress) const
{
    xbase::Field* idField = common::d4field(&index, idFieldName);
    xbase::Field* countField = common::d4field(&index, QStringLiteral("COUNTJUMLAHKATA"));
    xbase::Field* wordField = common::d4field(&index, QStringLiteral("WORD"));
    xbase::Field* listField = common::d4field(&index, QStringLiteral("LIST"));
    if (!idField || !countField || !wordField || !listField)
        return xbase::rc::ErrorFieldName;

    // Words already there are found through the tag; an empty index has none to find.
    const bool extending = index.recordCount() > 0;
    std::int64_t lastNumber = 0;
    xbase::Tag* previousTag = nullptr;
    if (extending) {
        xbase::Tag* tag = index.tag(QStringLiteral("WORD_TG"));
        if (!tag)
            return index.engine().fail(xbase::rc::ErrorTagName, QStringLiteral("WORD_TG is missing"));
        // Read once: nothing else writes the index while the words go in.
        previousTag = index.selectTag(nullptr);
        for (int rc = index.top(); rc == 0; rc = index.skip(1))
            lastNumber = std::max(lastNumber, idField->toLong());
        index.selectTag(tag);
    }

    int result = 0;
    QByteArray key;
    for (std::size_t slot = 0; slot < m_words.size() && result >= 0; ++slot) {
        // Progress reports the number of words finished before each word after the first, and the
        // total once at the end.
        if (progress && slot > 0)
            progress(int(slot));
        const QByteArray& word = m_words[slot];
        const auto& ids = m_ids[slot];
        if (extending) {
            // Keys are padded with spaces to kWordWidth for the seek.
            key = word.leftJustified(kWordWidth, ' ');
            const int found = index.seek(QByteArrayView(key));
            // A negative seek result aborts, and 0 means the word is already stored. Any other
            // value falls through to appending a new record.
            if (found < 0) {
                result = found;
                break;
            }
            if (found == 0) {
                int count = 0;
                const QByteArray stored = listField->memo();
                const QByteArray merged = mergeIds(stored, ids, &count);
                // A regulation delivered again adds nothing: the record is not rewritten.
                if (merged == stored && countField->toLong() == count)
                    continue;
                result = listField->assignMemo(QByteArrayView(merged));
                if (result == 0)
                    result = countField->assignLong(count);
                if (result == 0)
                    result = index.flush();
                continue;
            }
        }
        result = index.appendStart();
        if (result == 0)
            result = index.blank();
        if (result == 0)
            result = idField->assignLong(++lastNumber);
        if (result == 0)
            result = countField->assignLong(std::int64_t(ids.size()));
        if (result == 0)
            result = wordField->assign(QByteArrayView(word));
        if (result == 0)
            result = listField->assignMemo(QByteArrayView(joinIds(ids)));
        if (result == 0)
            result = index.append();
    }
    // Only the extending path changed the selected tag, so only it restores the previous one.
    if (extending)
        index.selectTag(previousTag);
    if (progress && result >= 0 && !m_words.empty())
        progress(int(m_words.size()));
    // A positive code from the last step is reported as 0, and negative codes pass through
    // unchanged.
    return result < 0 ? result : 0;
}

QHash<QByteArray, std::vector<std::int32_t>> WordIndexBuilder::entries() const
{
    QHash<QByteArray, std::vector<std::int32_t>> out;
    // The hash does not keep the first-seen order of the slots.
    for (std::size_t i = 0; i < m_words.size(); ++i)
        out.insert(m_words[i], m_ids[i]);
    return out;
}

} // namespace search
