#pragma once
// The e-learning book without its window: the four tables (documents in DFLEARNDATA joined to
// their categories DFLEARNJENIS and topics DFLEARNTOPIK, and the topic tree DFLEARNTREE), the
// tree with its checks, the documents by ID or record number with their category and topic, the
// category list and the search over category and keyword.
#include "common/errors.h"
#include "common/state.h"
#include "docview/cataloguerows.h"
#include "docview/featuretables.h"
#include "libraries/recordcolumns.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace libraries {

// DFLEARNDATA with its relation and the three further tables, joined as the indices say.
docview::FeatureTableSet LearningTablesSpec();
inline constexpr std::size_t kLearningCategories = 0; // DFLEARNJENIS, joined on IDJENISPAJAK
inline constexpr std::size_t kLearningTopics = 1;     // DFLEARNTOPIK, joined on IDTOPIK
inline constexpr std::size_t kLearningTree = 2;       // DFLEARNTREE, not joined

// --- the tree -----------------------------------------------------------------------------------
struct LearningNode
{
    enum class Kind
    {
        Top,    // NOURUT 1
        Folder, // ASFOLDER "T"
        Document
    };
    QString key;  // NODEKEY
    QString name; // NODENAME
    Kind kind = Kind::Document;
    int parent = -1;           // index of the parent node; -1 for a top-level node
    std::int32_t document = 0; // DOCUMENT: the ID shown, 0 for none
};

// The node keyed "Main" shows the start page.
inline const QString kStartPageKey = QStringLiteral("Main");

// The nodes in the order they are added (NODELEVEL, then POSITION), each parent before its
// children. A record that is neither a top-level node nor a folder nor a document is left out. A
// parent key that names no earlier node, a key used twice or fewer than two nodes fail with the
// reason (node and key named); so does a tree the relation cannot walk.
common::Result<std::vector<LearningNode>> LoadLearningTree(common::ModDefinition& state,
                                                            common::TableHandle tree);

// The picture of a node as added ("Panduan", "Close", "Document"), and after it was expanded or
// collapsed: "Open" or "Close", except the start-page node, which keeps its own.
QString LearningNodeImage(const LearningNode& node);
QString LearningNodeImageAfterToggle(const LearningNode& node, bool expanded);

// --- documents -----------------------------------------------------------------------------------
struct LearningDocument
{
    std::int32_t record = 0; // 0: no such document (the view empties, the panes name nothing)
    std::int32_t id = 0;
    QByteArray body;  // BODYDOKUMEN as stored (RTF)
    QString category; // NAMAJENISPAJAK of the joined category, trailing blanks removed
    QString topic;    // NAMAJENISTOPIK of the joined topic
};

// The document a tree node names, found through a relation of its own: the search's relation keeps
// its filter, sort and position.
LearningDocument LearningDocumentById(common::ModDefinition& state, std::int32_t id);
// The document of a result row.
LearningDocument LearningDocumentAt(common::ModDefinition& state, std::int32_t record);

// Status panes 1510 and 1502: "Kategori : " and "Topik : " with the names.
QString LearningCategoryStatus(const LearningDocument& document);
QString LearningTopicStatus(const LearningDocument& document);

// --- the search pane ------------------------------------------------------------------------------
struct LearningCategories
{
    QStringList names;             // "Semua Kategori", then the categories by ascending number
    std::vector<std::int32_t> ids; // IDJENISPAJAK of names[i + 1]
};
inline const QString kAllCategories = QStringLiteral("Semua Kategori");

// Fails when the category table holds no record (the search could not be offered).
common::Result<LearningCategories> LoadLearningCategories(common::ModDefinition& state,
                                                           common::TableHandle categories);

struct LearningRow : RecordRow
{
    QString category;
    QString topic;
    QString title; // JUDULELEARNING without trailing blanks
};

struct LearningSearchCriteria
{
    std::optional<std::int32_t> category; // none: every category
    QString keyword;                      // as typed
};

enum class LearningSearchOutcome
{
    NothingInCategory, // "Data tidak ditemukan": the list and its counter are emptied
    NoHits,            // "Data tidak ditemukan": the keyword is in no document of the category
    Listed,            // no keyword: every document of the category
    Hits,              // the documents holding the keyword, which is highlighted
    Stopped,           // stopped (the window closes): nothing is listed
    Failed             // `error` says why
};

struct LearningSearchResult
{
    LearningSearchOutcome outcome = LearningSearchOutcome::Failed;
    std::vector<LearningRow> rows; // by category number, topic number and ID
    common::ErrorInfo error;
};

struct LearningSearchHooks
{
    // Percent of the category's documents walked. A close while the search yields ends it with
    // nothing listed.
    docview::ProgressFn progress;
    std::function<void(const QString&)> keywordAdded;
};

// Sets the category's filter and the sort on `mainRelation` (both stay until the next search) and
// lists the documents, or with a keyword (not blank) those whose stored body holds it, letter case
// ignored. Sets `recordCount` to the rows listed and `highlightWords` to the keyword (one empty
// word without one or when nothing is listed).
LearningSearchResult RunLearningSearch(common::ModDefinition& state, const LearningSearchCriteria& criteria,
                                       const LearningSearchHooks& hooks = {});

inline const QString kLearningNotFoundText = QStringLiteral("Data tidak ditemukan");

// The result grid's columns: the hidden "RecNo." and "ID.", then "Kategori" (centred), "Topik" and
// "Judul"; every header but "Judul" centred. A header click sorts "Kategori" by
// "NAMAJENISPAJAK", "Topik" by "NAMAJENISTOPIK" and "Judul" by "JUDULELEARNING", by their text
// with letter case ignored; rows of equal text keep their order.
QList<docview::RowColumn<LearningRow>> LearningColumns();

} // namespace libraries
