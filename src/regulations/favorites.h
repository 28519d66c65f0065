#pragma once
// The favourites tree as FAVORITE holds it, read and checked without a tree view: one node per
// row in "ASCEND(NODELEVEL)+ASCEND(POSITION)" order, so every parent comes before its children.
// The root is the row NOURUT 1; folders are ASFOLDER "T", documents "F"; a row with another
// ASFOLDER gets no node.
#include "common/errors.h"
#include "common/state.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace regulations {

// The nine fields a favourites row is made of (also what a backup must have to be restored).
inline constexpr std::array<const char*, 9> kFavoriteFields = {"NOURUT",    "NODEKEY",   "NODENAME",
                                                               "ASFOLDER",  "NODELEVEL", "POSITION",
                                                               "PARENTKEY", "DOCUMENT",  "WAKTUPEMBUATAN"};

struct FavoriteRow
{
    std::int32_t nourut = 0;
    QString key;
    QString name;
    QString asFolder; // the stored character
    std::int32_t level = 0;
    std::int32_t position = 0;
    QString parentKey;
    std::int32_t document = 0;
};

enum class FavoriteKind
{
    Root,
    Folder,
    Document
};

struct FavoriteNode
{
    QString key;
    QString name;
    FavoriteKind kind = FavoriteKind::Folder;
    int parent = -1;           // index of the parent node; -1 for the root
    std::int32_t document = 0; // the regulation's ID (0 for the root and folders)
};

struct FavoriteTree
{
    std::vector<FavoriteNode> nodes; // parents before children
    common::ErrorInfo error;        // the first fault; the nodes made before it stay
};

// Reads every row through `favoriteRelation` (empty query, the tree's sort).
std::vector<FavoriteRow> ReadFavoriteRows(common::ModDefinition& state);
// Makes the nodes. A row whose parent is not among the nodes made before it, or whose key is
// taken already, ends the building with an error.
FavoriteTree BuildFavoriteTree(const std::vector<FavoriteRow>& rows);

// The tree pictures by node: "MainClose"/"Main" for the root (key "Main"), "Close"/"Open" for
// folders, "Document" for documents.
QString FavoritePicture(const FavoriteNode& node, bool expanded);

} // namespace regulations
