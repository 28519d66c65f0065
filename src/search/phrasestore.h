#pragma once
// The word-position store of a memo field: a file kept beside a table ("DFRULE.dbf" gives
// "DFRULE.BODYDOKUMEN.wpos") that holds, for every record, the text a reader sees of the memo,
// case-folded, and for every word of those texts the places where it stands. A phrase search
// looks up the rarest word of the phrase and compares the phrase at each of its places, instead of
// reading every body as RTF; it answers exactly as PhraseMatcher::matchesByReading would.
//
// The store is derived data, never the truth: it records the size, modification time and file
// identity of the table and its memo file and the table's record count when it was built, and a
// checksum of its own contents. PhraseStore::open refuses a store that no longer matches the
// table or is damaged; the search then reads the bodies as before and a fresh store is built in
// the background (RequestPhraseStore). A store is written under a temporary name and renamed over
// the old one, so a crash leaves the old store or the new one. The table itself is only read.
//
//   if (auto store = search::UsablePhraseStore(table->path(), "BODYDOKUMEN"))
//       hits = store->recordsWithPhrase(phrase);      // hits[record] != 0: the phrase is there
//   else
//       ...read the bodies; a store is being opened or built for the next search
#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class QFile;

namespace search {

// The memo's text as the phrase test reads it (RTF read as text, other memos as Windows-1252, a
// no-break space as a blank), case-folded one character at a time as Qt compares without case.
QString FoldedReaderText(const QByteArray& stored);
// `text` case-folded the same way.
QString FoldCase(const QString& text);

class PhraseStore
{
public:
    ~PhraseStore();
    PhraseStore(const PhraseStore&) = delete;
    PhraseStore& operator=(const PhraseStore&) = delete;

    // The store's file for the memo field `field` of the table `dbfPath`.
    static QString pathFor(const QString& dbfPath, const QString& field);

    // Reads every record of the table and writes its store. False (with `error`) when the table
    // cannot be read, the store cannot be written, the table changed while it was being read, or
    // `cancel` was raised; the old store, if any, is then left as it was.
    static bool build(const QString& dbfPath, const QString& field, QString* error = nullptr,
                      const std::atomic<bool>* cancel = nullptr);

    // The store when it exists, is whole and still matches the table; null otherwise (`why` says
    // which).
    static std::unique_ptr<PhraseStore> open(const QString& dbfPath, const QString& field,
                                             QString* why = nullptr);

    // Whether the table is still as it was when the store was built (its files looked at again).
    bool stillCurrent() const;

    std::uint32_t recordCount() const { return m_records; }

    // One flag per record number (index 0 unused, size recordCount() + 1): whether the record's
    // text contains `phrase`, letter case ignored. An empty phrase is found nowhere.
    std::vector<char> recordsWithPhrase(const QString& phrase) const;

    struct Stamp;

private:
    PhraseStore() = default;
    struct Doc
    {
        const unsigned char* text;
        std::uint32_t length; // characters
        bool wide;            // UTF-16 (otherwise one Windows-1252 byte per character)
    };
    Doc doc(std::uint32_t record) const;
    bool sameAt(const Doc& d, qsizetype start, const QString& folded, const QByteArray& narrow,
                bool narrowOk) const;

    QString m_dbfPath;
    std::unique_ptr<QFile> m_file;
    const unsigned char* m_data = nullptr;
    std::uint64_t m_size = 0;
    std::uint32_t m_records = 0;
    std::uint32_t m_words = 0;
    std::uint64_t m_docTable = 0, m_vocab = 0, m_strings = 0, m_postings = 0;
    std::shared_ptr<const Stamp> m_stamp;
};

// The current store of the field, kept open while it matches the table; null when none is ready,
// and then one is opened or built in the background (RequestPhraseStore) for the next search.
std::shared_ptr<const PhraseStore> UsablePhraseStore(const QString& dbfPath, const QString& field);

// Opens the store in the background (its whole file is checked), or builds it first when it is
// missing, stale or damaged; nothing when a current store is open, the work is under way, or it
// failed for the table as it is now. The program's end stops a running build.
void RequestPhraseStore(const QString& dbfPath, const QString& field);
// Waits until no store is being opened or built (tests, benchmarks).
void WaitForPhraseStores();
// Forgets the stores kept open and the failed builds (tests).
void ForgetPhraseStores();

} // namespace search
