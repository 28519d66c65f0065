#pragma once
// The sample news clippings (DFBERITA) and the e-learning book (DFLEARNDATA with its categories
// DFLEARNJENIS, topics DFLEARNTOPIK and topic tree DFLEARNTREE).
//
// A clipping is made from the seed and its index alone, so 30,000 of them are written one at a
// time without holding their bodies. The writers also take ready-made rows, so tests lay down
// small tables of exactly the rows they need.
#include "common/errors.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace xbase {
class Engine;
}

namespace sampledata {

struct Options;

struct NewsClipping
{
    std::int32_t id = 0;
    QDate date;      // TGL
    QString title;   // JUDULBERITA
    QString source;  // SUMBERBERITA
    QByteArray body; // BODYDOKUMEN, RTF
};

// The dozen sources the sample's clippings come from.
const std::vector<QString>& NewsSources();
// Clipping `index` (from 0) of `count`: dates run over the fifteen years 2001-2015 and mostly rise
// with the record number (clippings arrive by update in batches), every source occurs.
NewsClipping GenerateNewsClipping(std::uint64_t seed, int index, int count);

struct LearningCategory
{
    std::int32_t id = 0; // IDJENISPAJAK
    QString name;        // NAMAJENISPAJAK
};

struct LearningTopic
{
    std::int32_t id = 0;       // IDTOPIK
    QString name;              // NAMAJENISTOPIK
    std::int32_t category = 0; // the category whose folder holds the topic in the tree
};

struct LearningDocumentData
{
    std::int32_t id = 0;
    std::int32_t category = 0; // IDJENISPAJAK
    std::int32_t topic = 0;    // IDTOPIK
    QString title;             // JUDULELEARNING
    QByteArray body;
};

struct LearningTreeRecord
{
    std::int32_t number = 0; // NOURUT; 1 marks a top-level node
    QString key;             // NODEKEY
    QString name;            // NODENAME
    QString folder;          // ASFOLDER: "T", "F" or blank
    std::int32_t level = 0;  // NODELEVEL
    std::int32_t position = 0;
    QString parent;            // PARENTKEY
    std::int32_t document = 0; // DOCUMENT
};

struct LearningBook
{
    std::vector<LearningCategory> categories;
    std::vector<LearningTopic> topics;
    std::vector<LearningDocumentData> documents;
    std::vector<LearningTreeRecord> tree; // in record order, which differs from the tree's order
};

// About `documents` documents over every category and topic, and the tree: "Main" (the start
// page), then a folder per category, a folder per topic under it and the topic's documents.
LearningBook GenerateLearningBook(std::uint64_t seed, int documents);

// --- writers -------------------------------------------------------------------------------------
// DFBERITA (tag ID_TG on ID); `clipping(i)` gives record i + 1.
common::ErrorInfo WriteNewsTable(xbase::Engine& engine, const QString& folder, int count,
                                  const std::function<NewsClipping(int index)>& clipping);
common::ErrorInfo WriteNewsTable(xbase::Engine& engine, const QString& folder,
                                  const std::vector<NewsClipping>& clippings);
// The four e-learning tables, each with its index: IDJPAJAK_TG (stored as its first 10
// characters), IDTOPIK_TG, ID_TG on DFLEARNDATA and NODEKEY_TG on DFLEARNTREE.
common::ErrorInfo WriteLearningTables(xbase::Engine& engine, const QString& folder,
                                       const LearningBook& book);

// Both as the sample database has them (`Options::newsClippings`, `learningDocuments`).
common::ErrorInfo WriteNewsAndLearningTables(xbase::Engine& engine, const QString& databaseFolder,
                                              const Options& options);

} // namespace sampledata
