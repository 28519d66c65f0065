#pragma once
// Extending a word index of the regulation search (LISTHAL for the titles, LISTISI for the bodies)
// with the words of the regulations an update brings (`BuildKeywordIndex`). The words are formed
// and written by the search's own builder (search/wordindexbuilder.h), so a word the update adds is
// found by the search exactly as the shipped ones are.
#include "common/errors.h"

#include <QString>

namespace xbase {
class Engine;
}

namespace update {

class Reporter;

// Adds the words of the memo `sourceFieldName` of every record of the staging table `stagingPath`
// (the update's new regulations, ID in field ID) to the word index `indexTablePath`, whose word
// numbers live in `idFieldName`: a known word keeps its IDs and gains the new ones once each, a new
// word is appended with the next number. A memo holding RTF gives the words a reader sees; any
// other memo its text. Records marked deleted are left out. The index only grows.
//
// Reports "Proses Pembuatan Keyword ..." with "<n> record(s) filtered" while gathering, then
// "Memasukan Keyword ke dalam database ..." with "<n> record(s) inserted to database" while writing.
// Fails when either table cannot be opened or lacks a field or the tag WORD_TG, or a word cannot be
// written; `indexName` names the index in messages.
common::ErrorInfo BuildKeywordIndex(xbase::Engine& engine, const QString& stagingPath,
                                     const QString& indexTablePath, const QString& sourceFieldName,
                                     const QString& idFieldName, Reporter& reporter,
                                     const QString& indexName = {});

} // namespace update
