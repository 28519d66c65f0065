#pragma once
// The program-wide state that the windows share (`ModDefinition`), reached through md().
//
// One instance for the whole process, living on the user-interface thread; everything starts
// empty (0, false, empty text, no list) and nothing here is ever saved. Windows hand inputs and
// results to each other through these members, so their names are the ones every subsystem uses.
// Nothing else in the program is global.
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

namespace xbase {
class Engine;
class Table;
class Field;
class Relation;
} // namespace xbase

// The criteria of the last regulation search; its fields belong to the search subsystem, which
// defines the struct. Held through shared_ptr so this header needs no definition of it.
namespace search {
struct SearchCriteria;
} // namespace search

namespace common {

// Handles of the table engine: plain pointers to objects the engine owns. A null handle is the
// engine's 0 ("none").
using EngineHandle = xbase::Engine*;
using TableHandle = xbase::Table*;
using FieldHandle = xbase::Field*;
using RelationHandle = xbase::Relation*;

// A dictionary of exact-text keys that keeps the order in which keys were added (the keywords
// typed in a feature's search dialogs, each with the value 1).
class KeywordHistory
{
public:
    // True when `key` was added now, false when it was there already (exact comparison).
    bool add(const QString& key);
    bool contains(const QString& key) const { return m_index.contains(key); }
    const QStringList& keys() const { return m_keys; }
    int count() const { return int(m_keys.size()); }
    void clear();

private:
    QStringList m_keys;
    QHash<QString, int> m_index;
};

struct ModDefinition
{
    // --- the engine and the open feature's tables ----------------------------------------------
    EngineHandle codeEngine = nullptr; // 0 until started and again once ended (EndEngine)
    TableHandle mainTable = nullptr;
    TableHandle lookupTable = nullptr;
    TableHandle auxiliaryTable = nullptr;
    RelationHandle mainRelation = nullptr;
    int lastResult = 0; // return code of the last positioning or walking call; loops run while 0

    // --- start-up values -------------------------------------------------------------------------
    QString productTitle;
    QString userName;
    QString companyName;
    QString editionLabel;
    QString lastUpdateDate; // eight digits yyyymmdd, compared as text

    std::int32_t otherDocumentRecord = 0; // DFDOKLAIN record shown by the reference-document window

    QString settingsFolder; // ends with the path separator
    QString databaseFolder; // ends with the path separator; table names are appended directly

    // --- the current catalogue ---------------------------------------------------------------------
    std::vector<std::int32_t> recordList; // row i shows table record recordList[i]
    std::int32_t recordCount = 0;

    // --- memory optimisation (from DBSOURCE) -------------------------------------------------------
    bool optimizeMemory = false;
    std::int16_t optimizeType = 0;     // 0 none, 1 standard, 2 custom limit
    std::int32_t memoryAmount = 0;     // bytes (AMOUNT megabytes x 1,000,000)
    std::int64_t savedMemoryLimit = 0; // the engine's limit before a feature window raised it

    bool formLoadFailed = false;

    // --- the regulation library --------------------------------------------------------------------
    QString documentFamily; // "DOKPAJAK", "DOKBC", "DOKTAMBAH" or empty for all
    FieldHandle regulationIdField = nullptr;
    std::int32_t shownRegulationId = 0;
    std::int32_t linkedRegulationId = 0;
    std::vector<std::int32_t> linkRecordList;
    bool secondaryWindowOpen = false;
    bool attachmentWindowOpen = false;
    TableHandle favoriteTable = nullptr;
    RelationHandle favoriteRelation = nullptr;

    // --- search state --------------------------------------------------------------------------------
    bool resultListed = false;
    QStringList highlightWords; // one empty element means nothing to highlight
    // Made (cleared) when the regulation, news, court or e-learning window opens, cleared again
    // when it closes.
    KeywordHistory keywordHistory;
    QDate newestDate;
    std::int32_t newestYear = 0;
    // Holds at most one element: the criteria of the last regulation search.
    std::vector<std::shared_ptr<search::SearchCriteria>> lastSearchCriteria;
    bool searchResultActive = false;

    // --- proxy (from DBSOURCE) -----------------------------------------------------------------------
    bool useProxy = false;
    QString proxyName;
    QString proxyPort;
    QString proxyUser;
    QString proxyPassword; // always the plain password in memory; protected only on disk

    std::int16_t pageUnit = 0; // page-setup unit: 1 inch, 2 centimetre

    // --- values that live on windows -----------------------------------------------------------------
    // These belong to windows rather than to the program. Two are needed by windows that cannot
    // reach their holder, so they live here:
    //  - themeNumber: current theme "0".."7" (the main window's command bars hold it; document
    //    windows read it for their page colour);
    //  - compareBaseTitle: title of the first document of a comparison (the main window's tag).
    // The other two stay with their windows: `catalogueKind` ("Peraturan", "Treaty", "KURSBI") is a
    // property of the catalogue print and export dialogs, set by their opener before showing them;
    // `pageDocument` (the text control the page-setup dialog edits) is a member of that dialog,
    // set by ShowPageSetup.
    QString themeNumber = QStringLiteral("0");
    QString compareBaseTitle;
};

// The one instance.
ModDefinition& md();

// Puts every member back to its start-up value (for tests and for a clean restart of a
// subsystem); handles are forgotten, not closed.
void resetModDefinition();

} // namespace common
