#pragma once
// How text becomes words for the word indexes LISTISI (regulation bodies) and LISTHAL (titles):
// the one rule that the search, the sample database and the online update share, so that a word
// typed in a keyword finds the entry the index writer made for it.
//
//  - A typed keyword loses the 32 ASCII punctuation marks only; blanks are collapsed; its words
//    keep their case, order and repeats (KeywordWords).
//  - A stored text loses the 50 marks of IndexPunctuation, line breaks, tabs and no-break spaces;
//    it is upper-cased, and each word counts once per record (IndexWords).
//  - A word is sought on tag WORD_TG by one key: upper case, blank-filled to 50 characters; a
//    longer word by its first 50, which is what the index keeps of it (WordKey).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace search {

// The width of WORD and of its tag's keys.
inline constexpr int kWordWidth = 50;

// The 32 ASCII punctuation marks a keyword loses (codes 33-47, 58-64, 91-96, 123-126).
const QString& KeywordPunctuation();
// The 50 marks the index writer replaces by blanks, in their stored order: the 32 ASCII marks,
// then en dash, one half, one quarter, middle dot, superscript three, plus-minus, degree, soft
// hyphen, broken bar, yen, pound, bullet, ellipsis, space, the two double quotation marks, the
// right single quotation mark and superscript two.
const QString& IndexPunctuation();

// Every character of `marks` in `text` replaced by one blank.
QString StripPunctuation(const QString& text, const QString& marks);
// Leading and trailing blanks removed, runs of blanks reduced to one (only U+0020 counts).
QString CollapseSpaces(const QString& text);
// Repeats removed, first occurrence and order kept, exact comparison.
QStringList UniqueIds(const QStringList& list);

// The words of a keyword as typed: punctuation stripped, blanks collapsed, split; typed case and
// repeats kept. Empty when the keyword holds no word.
QStringList KeywordWords(const QString& keyword);
// The distinct words of a stored text, upper case, in the order of their first occurrence.
QStringList IndexWords(const QString& text);
// The same for Windows-1252 bytes as the tables store them (a fast path for ASCII); the words come
// back as Windows-1252 bytes.
void IndexWords(QByteArrayView cp1252, std::vector<QByteArray>& out);

// The seek key of a word on WORD_TG.
QString WordKey(const QString& word);

} // namespace search
