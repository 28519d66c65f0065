#pragma once
// The word indexes LISTISI (regulation bodies) and LISTHAL (titles), built the way the online
// update extends them, so that a keyword typed in the search finds exactly the regulations whose
// stored text holds the word.
//
// Word formation for the index: the text (for RTF bodies, the text a reader sees: RTF control
// words are formatting, not words, and must never make a regulation match), every character of the 50-character punctuation set replaced by a blank, CR, LF and tab by a blank,
// no-break spaces by a blank, blanks collapsed and trimmed, upper-cased, split at blanks; each word
// counts once per record. An entry holds the word (its first 50 characters), the number of IDs and
// the IDs in the order the records were met, joined by ",".
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace xbase {
class Table;
}

namespace sampledata {

// The 50 marks that the index writer replaces by blanks, in their stored order.
const QString& IndexPunctuation();

// The distinct words of `text` in the order of their first occurrence, as the index writer forms
// them.
QStringList IndexWords(const QString& text);
// The same for Windows-1252 bytes; a fast path for ASCII, the exact character path otherwise.
// Words come back as Windows-1252 bytes.
void IndexWords(QByteArrayView cp1252, std::vector<QByteArray>& out);

// The seek key of a word on tag WORD_TG: the word upper-cased, blank-filled to 50 characters
// (a word of 50 or more characters unchanged).
QString WordKey(const QString& word);

// Gathers the words of many records and writes them as a new word-index table.
class WordIndexBuilder
{
public:
    // Adds the words of one record (Windows-1252 text as stored).
    void addRecord(std::int32_t id, QByteArrayView cp1252Text);
    // Adds the words of an RTF body: the words of its plain text.
    void addRtfRecord(std::int32_t id, const QByteArray& rtf);
    int wordCount() const { return int(m_words.size()); }

    // Appends one entry per word, in the order the words were first met, with word numbers
    // 1, 2, ... into `index` (fields `idFieldName`, COUNTJUMLAHKATA, WORD, LIST). Returns 0 or the
    // first negative engine code.
    int write(xbase::Table& index, const QString& idFieldName) const;

    // word (first 50 characters) -> IDs, for tests.
    QHash<QByteArray, std::vector<std::int32_t>> entries() const;

private:
    QHash<QByteArray, int> m_slots; // the word's first 50 bytes -> slot
    std::vector<QByteArray> m_words;
    std::vector<std::vector<std::int32_t>> m_ids;
    std::vector<QByteArray> m_scratch;
};

} // namespace sampledata
