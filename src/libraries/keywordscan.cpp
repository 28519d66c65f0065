/*
 * Selects the records a search walks and scans a stored text field of each one for a keyword.
 * SelectSearchRecords sets the query on the shared main relation, optionally clears its sort,
 * counts the records and moves to the first one. ScanMemos walks on from there and hands each
 * record's raw bytes to a StoredTextMatcher. The matcher lower-cases bytes through the codec's
 * byte table and searches with a Horspool skip table. Both functions share `lastResult` on the
 * state: the selection leaves it at 0 on a record, and the scan loops while it stays 0.
 */
#include "libraries/keywordscan.h"

#include "common/progress.h"
#include "common/tablecalls.h"
#include "common/yield.h"
#include "xbase/codepage.h"
#include "xbase/field.h"

namespace libraries {

using namespace common;

SearchSelection SelectSearchRecords(ModDefinition& s, const QString& filter, bool unsorted)
{
    SearchSelection selection;
    // The query's return code is kept but checked only after counting, so a failed query and a
    // failed count report the same engine error.
    s.lastResult = relate4querySet(s.mainRelation, filter);
    if (unsorted)
        relate4sortSet(s.mainRelation, QString());
    const std::int32_t count = relate4count(s.mainRelation);
    if (s.lastResult < 0 || count < 0) {
        selection.failed = true;
        selection.error = EngineError(s.codeEngine);
        return selection;
    }
    selection.count = count;
    // Counting comes first; relate4top is the step that puts the relation on the first selected
    // record.
    s.lastResult = relate4top(s.mainRelation);
    if (s.lastResult < 0) {
        selection.failed = true;
        selection.error = EngineError(s.codeEngine);
        return selection;
    }
    // A positive code from relate4top means no record was reached, so the selection is empty
    // rather than failed.
    selection.empty = s.lastResult != 0;
    return selection;
}

StoredTextMatcher::StoredTextMatcher(const QString& keyword, const xbase::Codec& codec)
{
    // The folding table is filled once for every byte value, so stored bytes can be lower-cased by
    // lookup, without decoding the memo.
    for (int b = 0; b < 256; ++b)
        m_fold[std::size_t(b)] = codec.lower(std::uint8_t(b));
    bool lossless = true;
    m_needle = codec.encode(QStringView(keyword), &lossless);
    // A keyword the code page cannot encode without loss cannot occur in any stored text, so
    // matches then answers false at once.
    m_possible = lossless;
    for (char& c : m_needle)
        c = char(m_fold[static_cast<unsigned char>(c)]);
    // Horspool: how far the window may move when its last byte (folded) is b.
    const std::size_t n = std::size_t(m_needle.size());
    // Bytes absent from the needle shift by its whole length. For "abca" (n 4), 'a' gets 3, 'b' 2
    // and 'c' 1; the last byte is never entered, so 'a' keeps 3. n is 0 only for an empty keyword,
    // which matches accepts before any shift is used.
    m_shift.fill(n == 0 ? 1 : n);
    for (std::size_t i = 0; i + 1 < n; ++i)
        m_shift[static_cast<unsigned char>(m_needle[qsizetype(i)])] = n - 1 - i;
}

bool StoredTextMatcher::matches(QByteArrayView stored) const
{
    if (!m_possible)
        return false;
    const std::size_t n = std::size_t(m_needle.size());
    const std::size_t size = std::size_t(stored.size());
    // An empty needle matches any stored text, an empty one included.
    if (n == 0)
        return true;
    if (size < n)
        return false;
    const auto* text = reinterpret_cast<const unsigned char*>(stored.data());
    const auto* needle = reinterpret_cast<const unsigned char*>(m_needle.constData());
    const unsigned char last = needle[n - 1];
    std::size_t pos = 0;
    while (pos + n <= size) {
        // The folded last byte of the window is tested first and also picks the shift, so upper-
        // and lower-case forms of a byte skip alike.
        const unsigned char end = m_fold[text[pos + n - 1]];
        if (end == last) {
            std::size_t i = 0;
            // Only the first n-1 bytes are compared here, since the last one already matched; i
            // reaching n-1 means the whole needle matched.
            while (i + 1 < n && m_fold[text[pos + i]] == needle[i])
                ++i;
            if (i + 1 >= n)
                return true;
        }
        pos += m_shift[end];
    }
    return false;
}

KeywordScanResult ScanMemos(ModDefinition& s, FieldHandle memo, const StoredTextMatcher& matcher,
                            std::int64_t total, const KeywordScanHooks& hooks)
{
    KeywordScanResult result;
    PercentReporter progress(hooks.progress, total);
    if (!memo) {
        result.error = makeError(err::TableLayout, QStringLiteral("Kolom yang dicari tidak ada pada tabel."));
        return result;
    }
    while (s.lastResult == 0) {
        // Whatever runs while the scan yields (a repaint, a click that shows another document)
        // may move the main table; the scan goes on from the record its walk stands on.
        const std::int32_t record = d4recNoLow(s.mainTable);
        if (!YieldInWork()) {
            result.stopped = true;
            return result;
        }
        // The hit hook reads the joined slaves, so the walk's record is restored and the slaves
        // are related again before the field is read.
        if (d4recNoLow(s.mainTable) != record) {
            GoToRecord(s.mainTable, record);
            relate4doAll(s.mainRelation);
            CodeBaseErrorPending(s.codeEngine);
        }
        bool readable = true;
        // A memo is read whole; a character field (a title) at its full width, as stored.
        const QByteArray stored = memo->isMemo() ? ReadMemoBytes(memo, readable) : memo->raw();
        if (!readable) {
            result.error =
                makeError(err::DeviceIo, QStringLiteral("Isi dokumen pada record %1 tidak dapat dibaca.")
                                             .arg(d4recNoLow(s.mainTable)));
            return result;
        }
        if (matcher.matches(stored)) {
            ++result.hits;
            if (hooks.hit)
                hooks.hit();
        }
        // Every record read is counted, hit or not, so the percent follows the walk.
        ++result.scanned;
        progress.step(result.scanned);
        // A positive code from relate4skip ends the loop normally at the end; a negative one is
        // handled below as an error.
        s.lastResult = relate4skip(s.mainRelation, 1);
    }
    if (s.lastResult < 0) {
        result.error = EngineError(s.codeEngine);
        // The engine may report no reason; a generic error is put in its place so the caller
        // always sees the scan as failed.
        if (!result.error.failed())
            result.error =
                makeError(err::TableOpen, QStringLiteral("Pencarian terhenti karena kesalahan tabel."));
        CodeBaseErrorPending(s.codeEngine);
    }
    return result;
}

} // namespace libraries
