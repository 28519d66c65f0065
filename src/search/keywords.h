#pragma once
// Keywords and the word indexes LISTISI (bodies) and LISTHAL (titles): the lookups that turn the
// words of a keyword (search/words.h forms them and their keys) into regulation IDs.
//
// An index entry holds one upper-case word (its first 50 characters) and the IDs of the
// regulations whose stored text holds it, in decimal joined by ",". An ID written any other way
// (sign, blanks, leading zeros) names no regulation and is ignored.
#include "common/state.h"
#include "search/words.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace search {

enum class KeywordMethod
{
    Phrase, // "Kalimat": every word, then the phrase in the text a reader sees
    All,    // "Dan": every word
    Any     // "Atau": any word
};

// The IDs of a LIST memo, each once, ascending; pieces that are not plain decimal numbers are
// left out.
std::vector<std::int32_t> ParseIdList(QByteArrayView list);

// The IDs that every one of `lists` holds (so a word typed twice leaves what the word alone
// leaves). The lists are ascending without repeats, as ParseIdList gives them; so is the result.
std::vector<std::int32_t> IdsInAllWords(const std::vector<std::vector<std::int32_t>>& lists);
// The IDs that any list holds, ascending, each once.
std::vector<std::int32_t> IdsInAnyWord(const std::vector<std::vector<std::int32_t>>& lists);

enum class IndexTable
{
    Bodies, // LISTISI
    Titles  // LISTHAL
};

// One word index for lookups. The table stays open in the engine after a search, so the next
// search of the same feature window finds it there instead of opening and closing the files
// again (the window's close path closes every table; CloseWordIndexes closes these two early).
// The word indexes change only through the online update, which never runs while a feature
// window is open.
class WordIndex
{
public:
    WordIndex(common::ModDefinition& state, IndexTable which);
    WordIndex(const WordIndex&) = delete;
    WordIndex& operator=(const WordIndex&) = delete;

    // False when the table could not be opened or lacks LIST or WORD_TG.
    bool isOpen() const { return m_table != nullptr; }
    // The IDs listed for the word; nothing when the word is not in the index.
    std::optional<std::vector<std::int32_t>> lookup(const QString& word);

private:
    common::ModDefinition& m_state;
    common::TableHandle m_table = nullptr;
    common::FieldHandle m_list = nullptr;
};

// Closes LISTISI and LISTHAL when a search left them open.
void CloseWordIndexes(common::ModDefinition& state);

} // namespace search
