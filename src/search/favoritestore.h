#pragma once
// The favourites table FAVORITE (open as `favoriteTable` while the regulation window is) as a
// tree of folders and documents, and every change the favourites dialogs make to it.
//
// Rows: NOURUT (1 is the root "Main"/"Favorites"), NODEKEY = parent's NOURUT + "Child" or "Doc" +
// the name, NODENAME, ASFOLDER "T"/"F", NODELEVEL (depth), POSITION (1..n among siblings),
// PARENTKEY, DOCUMENT (the regulation's ID; 0 for folders), WAKTUPEMBUATAN.
//
// The store reads every row once and finds rows by key in memory, so a name from the table (one a
// restored backup brought, say) never becomes part of a query expression. Every change is written
// at once, row by row; each keeps the invariants the tree readers rely on: unique keys (upper
// case), POSITION 1..n per folder, and NODELEVEL equal to the depth also right after a move, so
// that every reader meets a parent before its children and a deleted folder leaves no orphans.
#include "common/errors.h"
#include "common/state.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace search {

inline constexpr char kFavoriteRootKey[] = "Main";

struct FavoriteItem
{
    std::int32_t record = 0; // record number in FAVORITE
    std::int32_t nourut = 0;
    QString key;
    QString name;
    bool folder = false; // ASFOLDER "T" (the root is a folder)
    std::int32_t level = 0;
    std::int32_t position = 0;
    QString parentKey;
    std::int32_t document = 0;
    QString made;       // "CCYYMMDDhh:mm:ss"
    bool listed = true; // the root, or ASFOLDER "T" or "F": other rows are shown in no tree
    bool isRoot() const { return nourut == 1; }
};

// What is wrong with a typed (or stored) name; checked in this order.
enum class NameProblem
{
    None,
    Blank,   // empty once blanks are removed
    TooLong, // more than 165 characters as typed
    Backslash,
    Quote
};
NameProblem CheckFavoriteName(const QString& name);

enum class FavoriteOutcome
{
    Done,
    InvalidName,   // see `nameProblem`
    Duplicate,     // the key is taken
    RootRefused,   // the root cannot be renamed, moved or deleted
    NotFound,      // no such key
    NoTarget,      // a move without a target
    TargetRefused, // onto a document, onto its own folder, or into its own subtree
    AppendRefused, // d4appendStart refused: nothing written
    WriteFailed    // the row could not be written: see `error`
};

struct FavoriteResult
{
    FavoriteOutcome outcome = FavoriteOutcome::Done;
    NameProblem nameProblem = NameProblem::None;
    QString key; // the new or changed item's key
    common::ErrorInfo error;
    bool ok() const { return outcome == FavoriteOutcome::Done; }
};

class FavoriteStore
{
public:
    explicit FavoriteStore(common::ModDefinition& state);

    // Reads every row. An error when FAVORITE is not open, lacks a field or has no root.
    common::ErrorInfo load();

    const std::vector<FavoriteItem>& items() const { return m_items; }
    const FavoriteItem* find(const QString& key) const;
    // Children of a folder, in POSITION order (equal positions in record order).
    std::vector<const FavoriteItem*> children(const QString& key) const;
    // Folders only, when `foldersOnly`; the tree in reading order: parents before children.
    std::vector<const FavoriteItem*> tree(bool foldersOnly = false) const;
    // "Favorites\Pajak\PPh".
    QString path(const QString& key) const;
    int depth(const QString& key) const;
    // Whether a key is taken (letter case aside).
    bool taken(const QString& key) const;
    // The key a node with this name would have under `parentKey`.
    QString keyFor(const QString& parentKey, bool folder, const QString& name) const;

    FavoriteResult addFolder(const QString& parentKey, const QString& name, const QDateTime& now);
    FavoriteResult addDocument(const QString& parentKey, const QString& name, std::int32_t regulationId,
                               const QDateTime& now);
    FavoriteResult rename(const QString& key, const QString& newName, const QDateTime& now);
    // Deletes the item with everything below it (and any row whose parent is missing), packs the
    // table, and numbers the parent's remaining children 1..n.
    FavoriteResult remove(const QString& key);
    // Every row except the root.
    FavoriteResult clear();
    // Exchanges the item with its previous (up) or next sibling; refused at the ends.
    FavoriteResult moveAmongSiblings(const QString& key, bool up);
    // Makes the item the first child of `targetKey` with everything below it.
    FavoriteResult moveInto(const QString& key, const QString& targetKey);

private:
    FavoriteItem* item(const QString& key);
    // The item a rename, move or delete may change; null (with NotFound or RootRefused in `r`)
    // when it is missing or the root.
    FavoriteItem* editableItem(const QString& key, FavoriteResult& r);
    common::ErrorInfo writeRow(const FavoriteItem& item);
    common::ErrorInfo renumber(const QString& parentKey, const std::vector<QString>& order);
    common::ErrorInfo relevel(const QString& key);
    FavoriteResult append(FavoriteItem item);
    // Deletes the rows, packs FAVORITE and reloads the items.
    FavoriteResult deleteRecords(const QSet<std::int32_t>& records);

    common::ModDefinition* m_state;
    std::vector<FavoriteItem> m_items;
    struct Fields
    {
        common::FieldHandle nourut = nullptr, key = nullptr, name = nullptr, folder = nullptr,
                             level = nullptr, position = nullptr, parent = nullptr, document = nullptr,
                             made = nullptr;
    } m_f;
};

} // namespace search
