#pragma once
// Builds and extends the word indexes LISTISI (regulation bodies) and LISTHAL (titles): the words
// of many regulations are gathered first (search/words.h forms them), then written into the index
// the way every writer must keep it, so that the search finds exactly the regulations whose text
// holds a word. The sample database writes new indexes with it; the online update extends the
// shipped ones with the regulations it receives.
//
//   search::WordIndexBuilder titles;
//   for (each regulation) titles.addRecord(id, title);   // bodies: addRtfRecord(id, rtf)
//   titles.write(*listhal, "IDHAL");
#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace xbase {
class Table;
}

namespace search {

class WordIndexBuilder
{
public:
    // Adds the words of one record (Windows-1252 text as stored).
    void addRecord(std::int32_t id, QByteArrayView cp1252Text);
    // Adds the words of an RTF body: the words a reader sees, never the RTF control words (they
    // are formatting, and must not make a regulation match).
    void addRtfRecord(std::int32_t id, const QByteArray& rtf);
    int wordCount() const { return int(m_words.size()); }

    // Writes the gathered words into `index` (fields `idFieldName`, COUNTJUMLAHKATA, WORD, LIST),
    // in the order the words were first met:
    //  - a word the index has (found by its key on tag WORD_TG) keeps its IDs and gains the new
    //    ones after them, each ID once; its count follows;
    //  - a new word is appended with the next word number (the largest present + 1), the number of
    //    its IDs, the word (its first 50 characters) and its IDs in the order the records came.
    // An index without records needs no tag (every word is new). A word whose list already holds
    // every new ID is left as it is. `progress`, when given, hears the number of words done after
    // each. Returns 0, or the first negative engine code (ErrorTag when a non-empty index lacks
    // WORD_TG); the words written before a failure stay.
    int write(xbase::Table& index, const QString& idFieldName,
              const std::function<void(int wordsDone)>& progress = {}) const;

    // word (first 50 characters) -> IDs, for tests.
    QHash<QByteArray, std::vector<std::int32_t>> entries() const;

private:
    QHash<QByteArray, int> m_slots; // the word's first 50 bytes -> slot
    std::vector<QByteArray> m_words;
    std::vector<std::vector<std::int32_t>> m_ids;
    std::vector<QByteArray> m_scratch;
};

} // namespace search
