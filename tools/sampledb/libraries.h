#pragma once
// The sample document libraries: tax-court decisions (DFDATACOURT with their categories in
// JENISCOURT), tax articles (DFARTIKEL) and the reference documents (DFDOKLAIN).
//
// Each item is made from the seed and its index alone, so 20,000 decisions are written one at a
// time without holding their bodies, and the same seed always gives the same tables. The writers
// also take ready-made rows, so tests lay down small tables of exactly the rows they need.
#include "common/errors.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace xbase {
class Engine;
}

namespace sampledata {

struct Options;

struct CourtCategory
{
    std::int32_t id = 0;    // IDJENISPAJAK
    QString desc;           // DESC
    std::int32_t order = 0; // NOMORURUT: the place in the search dialog's list
};

struct CourtDecision
{
    std::int32_t id = 0;
    QString number;            // NOMORPUTUSAN, "PUT-12345/PP/M.IIA/15/2010"
    std::int32_t nomor = 0;    // NOMOR
    std::int32_t year = 0;     // TAHUNPAJAK
    std::int32_t category = 0; // IDJENISPAJAK
    QByteArray body;           // BODYDOKUMEN, RTF
    QString subject;           // PERIHALDOKUMEN, plain text
};

struct LibraryArticle
{
    std::int32_t id = 0;
    QString title;  // JUDULARTIKEL
    QString author; // PENULISARTIKEL
    QString source; // SUMBERARTIKEL
    QByteArray body;
};

struct ReferenceDocument
{
    std::int32_t id = 0;
    QString title; // JUDULDOKUMEN
    QByteArray body;
};

// The categories of the sample (JENISCOURT), in record order; their NOMORURUT order differs.
std::vector<CourtCategory> CourtCategories();
// Decision `index` (from 0) of `count`: records rise in decision number, tax years run over
// 2000-2014, and every category occurs once `count` reaches the number of categories.
CourtDecision GenerateCourtDecision(std::uint64_t seed, int index, int count);
// Article `index` (from 0): IDs rise with the index, with gaps.
LibraryArticle GenerateArticle(std::uint64_t seed, int index);
// The 32 reference documents in record order; record 14 is an unused record with neither title
// nor body.
std::vector<ReferenceDocument> ReferenceDocuments(std::uint64_t seed);
inline constexpr int kUnusedReferenceRecord = 14;

// --- writers -----------------------------------------------------------------------------------
// JENISCOURT (tag IDJNS_TG on IDJENISPAJAK) and DFDATACOURT (tag ID_TG on ID) in `folder`;
// `decision(i)` gives record i + 1.
common::ErrorInfo WriteCourtTables(xbase::Engine& engine, const QString& folder,
                                    const std::vector<CourtCategory>& categories, int count,
                                    const std::function<CourtDecision(int index)>& decision);
common::ErrorInfo WriteCourtTables(xbase::Engine& engine, const QString& folder,
                                    const std::vector<CourtCategory>& categories,
                                    const std::vector<CourtDecision>& decisions);
// DFARTIKEL (tag ID_TG).
common::ErrorInfo WriteArticleTable(xbase::Engine& engine, const QString& folder, int count,
                                     const std::function<LibraryArticle(int index)>& article);
common::ErrorInfo WriteArticleTable(xbase::Engine& engine, const QString& folder,
                                     const std::vector<LibraryArticle>& articles);
// DFDOKLAIN (tag ID_TG), one record per document in the given order.
common::ErrorInfo WriteReferenceTable(xbase::Engine& engine, const QString& folder,
                                       const std::vector<ReferenceDocument>& documents);

// All of the above as the sample database has them (`Options::courtDecisions`, `articles`).
common::ErrorInfo WriteLibraryTables(xbase::Engine& engine, const QString& databaseFolder,
                                      const Options& options);

} // namespace sampledata
