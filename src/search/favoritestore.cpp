/*
 * Keeps the rows of the FAVORITE table in memory (`m_items`) and writes each change back row by
 * row, so the list and the table stay in step. `load` reads every undeleted row; the other methods
 * find, list and walk items by key, and each edit updates the in-memory item and then its row
 * through `writeRow`, or adds a row through `append`. A key is built from the parent's NOURUT, the
 * kind of row and the name, so renaming or moving an item changes its key and its children's
 * PARENTKEY with it. Deletions go through `deleteRecords`, which packs the table and reloads
 * everything. POSITION counts from 1 among siblings, and NODELEVEL is the depth below the root.
 */
#include "search/favoritestore.h"

#include "common/tablecalls.h"
#include "common/yield.h"
#include "search/savedresults.h"
#include "xbase/table.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <functional>

namespace search {

using namespace common;

namespace {

// Keys compare as the key index does: upper case, trailing blanks aside.
QString keyForm(const QString& key)
{
    // For example "abc  " and "ABC" give the same form, so `taken` treats them as one key.
    return TrimTrailingBlanks(key).toUpper();
}

QString stamp(const QDateTime& now)
{
    // Eight date digits run straight into the hours, followed by minutes and seconds separated by
    // colons.
    return now.toString(QStringLiteral("yyyyMMddHH:mm:ss"));
}

} // namespace

// The checks run in this order and the first one that fails is reported. Blankness is judged after
// trimming, but the length limit counts the untrimmed name.
NameProblem CheckFavoriteName(const QString& name)
{
    if (name.trimmed().isEmpty())
        return NameProblem::Blank;
    if (name.size() > kNameLimit)
        return NameProblem::TooLong;
    if (name.contains(QLatin1Char('\\')))
        return NameProblem::Backslash;
    if (name.contains(QLatin1Char('\'')))
        return NameProblem::Quote;
    return NameProblem::None;
}

FavoriteStore::FavoriteStore(ModDefinition& state) : m_state(&state) {}

// `m_items` is cleared first, so after any error below the store holds no items.
ErrorInfo FavoriteStore::load()
{
    m_items.clear();
    TableHandle t = m_state->favoriteTable;
    if (!t)
        return makeError(err::TableOpen,
                         QStringLiteral("Tabel Favorites (FAVORITE) tidak dapat dibuka di folder "
                                        "pengaturan:\r\n") +
                             m_state->settingsFolder);
    // The engine's field-name error setting is switched off for the lookups and then restored; a
    // missing column shows up as a null handle, which the loop below checks.
    const int old = code4errFieldName(m_state->codeEngine, 0);
    auto f = [t](const char* name) { return d4field(t, QLatin1String(name)); };
    m_f = {f("NOURUT"),   f("NODEKEY"),   f("NODENAME"), f("ASFOLDER"),      f("NODELEVEL"),
           f("POSITION"), f("PARENTKEY"), f("DOCUMENT"), f("WAKTUPEMBUATAN")};
    code4errFieldName(m_state->codeEngine, old);
    CodeBaseErrorPending(m_state->codeEngine);
    for (FieldHandle h : {m_f.nourut, m_f.key, m_f.name, m_f.folder, m_f.level, m_f.position, m_f.parent,
                          m_f.document, m_f.made})
        if (!h)
            return makeError(err::TableLayout, QStringLiteral("Tabel Favorites (FAVORITE) tidak berformat "
                                                              "Favorites: ada kolom yang tidak ditemukan."));
    // Walks in record order, whatever tag another user left selected.
    d4tagSelect(t, nullptr);
    // A table without a root row is rejected after the walk.
    bool root = false;
    // Each engine return code is kept in `lastResult`, and any non-zero code ends the walk.
    for (m_state->lastResult = d4top(t); m_state->lastResult == 0; m_state->lastResult = d4skip(t, 1)) {
        if (t->isDeleted())
            continue;
        FavoriteItem i;
        i.record = d4recNoLow(t);
        i.nourut = f4long(m_f.nourut);
        i.key = TrimTrailingBlanks(ReadFieldText(m_f.key));
        i.name = TrimTrailingBlanks(ReadFieldText(m_f.name));
        // ASFOLDER "T" marks a folder and "F" a document. A row with any other value stays in
        // `m_items` (so `taken` and `remove` still see it) but is not listed, so `children` and
        // `tree` skip it.
        const QString kind = ReadFieldText(m_f.folder).trimmed().toUpper();
        i.folder = kind == QLatin1String("T");
        i.listed = kind == QLatin1String("T") || kind == QLatin1String("F");
        i.level = f4long(m_f.level);
        i.position = f4long(m_f.position);
        i.parentKey = TrimTrailingBlanks(ReadFieldText(m_f.parent));
        i.document = f4long(m_f.document);
        i.made = ReadFieldDateTime(m_f.made);
        // The root row counts as a listed folder whatever its ASFOLDER holds.
        if (i.isRoot()) {
            i.folder = i.listed = true;
            root = true;
        }
        m_items.push_back(i);
    }
    CodeBaseErrorPending(m_state->codeEngine);
    if (!root)
        return makeError(err::TableLayout,
                         QStringLiteral("Tabel Favorites (FAVORITE) tidak memiliki folder utama."));
    return {};
}

// Linear search with an exact, case-sensitive match, unlike `taken`.
FavoriteItem* FavoriteStore::item(const QString& key)
{
    for (FavoriteItem& i : m_items)
        if (i.key == key)
            return &i;
    return nullptr;
}

const FavoriteItem* FavoriteStore::find(const QString& key) const
{
    return const_cast<FavoriteStore*>(this)->item(key);
}

// Only listed, non-root rows are returned. The stable sort keeps record order among rows that
// share a POSITION.
std::vector<const FavoriteItem*> FavoriteStore::children(const QString& key) const
{
    std::vector<const FavoriteItem*> out;
    for (const FavoriteItem& i : m_items)
        if (!i.isRoot() && i.listed && i.parentKey == key)
            out.push_back(&i);
    std::stable_sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->position < b->position; });
    return out;
}

// Pre-order walk from the root, each folder before its children in POSITION order. If several rows
// are roots, the last one in record order is used; with no root the result is empty.
std::vector<const FavoriteItem*> FavoriteStore::tree(bool foldersOnly) const
{
    std::vector<const FavoriteItem*> out;
    const FavoriteItem* root = nullptr;
    for (const FavoriteItem& i : m_items)
        if (i.isRoot())
            root = &i;
    if (!root)
        return out;
    // The `seen` set stops the walk at a key it has already visited, so a cycle in PARENTKEY or a
    // duplicate key cannot loop forever.
    QSet<QString> seen;
    std::function<void(const FavoriteItem*)> visit = [&](const FavoriteItem* node) {
        if (seen.contains(node->key))
            return;
        seen.insert(node->key);
        out.push_back(node);
        for (const FavoriteItem* c : children(node->key))
            if (!foldersOnly || c->folder)
                visit(c);
    };
    visit(root);
    return out;
}

// Names are joined from the root down: root "Favorites", folder "A", document "B" gives
// "Favorites\A\B". A broken parent chain starts the path at the highest ancestor found, and the
// guard ends a cyclic chain.
QString FavoriteStore::path(const QString& key) const
{
    QStringList parts;
    const FavoriteItem* i = find(key);
    for (int guard = 0; i && guard < 10000; ++guard) {
        parts.prepend(i->name);
        if (i->isRoot())
            break;
        i = find(i->parentKey);
    }
    return parts.join(QLatin1Char('\\'));
}

// The root is 0 and a child of the root is 1; a chain that breaks before the root counts only the
// steps it could follow.
int FavoriteStore::depth(const QString& key) const
{
    int d = 0;
    const FavoriteItem* i = find(key);
    for (; i && !i->isRoot() && d < 10000; ++d)
        i = find(i->parentKey);
    return d;
}

// Case-insensitive and blind to trailing blanks, across every row, listed or not.
bool FavoriteStore::taken(const QString& key) const
{
    const QString wanted = keyForm(key);
    return std::any_of(m_items.begin(), m_items.end(),
                       [&](const FavoriteItem& i) { return keyForm(i.key) == wanted; });
}

// For example, under a parent whose NOURUT is 7, a folder "Laws" gets "7ChildLaws" and a document
// gets "7DocLaws". A parent that is not found contributes "0".
QString FavoriteStore::keyFor(const QString& parentKey, bool folder, const QString& name) const
{
    const FavoriteItem* parent = find(parentKey);
    return QString::number(parent ? parent->nourut : 0) +
           (folder ? QStringLiteral("Child") : QStringLiteral("Doc")) + name;
}

// Writes NOURUT, NODEKEY, NODENAME, NODELEVEL, POSITION and PARENTKEY, and WAKTUPEMBUATAN only
// when it is non-blank. ASFOLDER and DOCUMENT are left as they are.
ErrorInfo FavoriteStore::writeRow(const FavoriteItem& i)
{
    TableHandle t = m_state->favoriteTable;
    int rc = GoToRecord(t, i.record);
    // Keeps the lowest code seen, so a single negative result from any assignment or the flush
    // marks the whole row as failed.
    auto keep = [&rc](int code) { rc = std::min(rc, code); };
    if (rc == 0) {
        keep(f4assignLong(m_f.nourut, i.nourut));
        keep(AssignFieldText(m_f.key, i.key));
        keep(AssignFieldText(m_f.name, i.name));
        keep(f4assignLong(m_f.level, i.level));
        keep(f4assignLong(m_f.position, i.position));
        keep(AssignFieldText(m_f.parent, i.parentKey));
        if (!i.made.trimmed().isEmpty())
            keep(f4assignDateTime(m_f.made, i.made));
        keep(t->flush());
    }
    if (rc < 0) {
        ErrorInfo e = EngineError(m_state->codeEngine);
        CodeBaseErrorPending(m_state->codeEngine);
        return e ? e : makeError(err::TableWrite, QStringLiteral("Baris Favorites tidak dapat ditulis."));
    }
    return {};
}

// On any failure `m_items` is left untouched. On success the new record number is read back before
// the item is stored.
FavoriteResult FavoriteStore::append(FavoriteItem i)
{
    FavoriteResult r;
    TableHandle t = m_state->favoriteTable;
    if (d4appendStart(t, 0) != 0) {
        CodeBaseErrorPending(m_state->codeEngine);
        r.outcome = FavoriteOutcome::AppendRefused;
        return r;
    }
    int rc = d4blank(t);
    auto keep = [&rc](int code) { rc = std::min(rc, code); };
    keep(f4assignLong(m_f.nourut, i.nourut));
    keep(AssignFieldText(m_f.key, i.key));
    keep(AssignFieldText(m_f.name, i.name));
    keep(AssignFieldText(m_f.folder, i.folder ? QStringLiteral("T") : QStringLiteral("F")));
    keep(f4assignLong(m_f.level, i.level));
    keep(f4assignLong(m_f.position, i.position));
    keep(AssignFieldText(m_f.parent, i.parentKey));
    keep(f4assignLong(m_f.document, i.document));
    keep(f4assignDateTime(m_f.made, i.made));
    // A refused write is a failure, not a favourite that only the tree shows.
    if (rc < 0 || (rc = d4append(t)) != 0) {
        r.outcome = FavoriteOutcome::WriteFailed;
        r.error = EngineError(m_state->codeEngine);
        if (!r.error)
            r.error = makeError(err::TableWrite, QStringLiteral("Baris Favorites tidak dapat ditulis."));
        CodeBaseErrorPending(m_state->codeEngine);
        return r;
    }
    i.record = d4recNoLow(t);
    r.key = i.key;
    m_items.push_back(i);
    return r;
}

FavoriteResult FavoriteStore::addFolder(const QString& parentKey, const QString& name, const QDateTime& now)
{
    // A negative regulation id marks the new row as a folder.
    return addDocument(parentKey, name, -1, now);
}

FavoriteResult FavoriteStore::addDocument(const QString& parentKey, const QString& name,
                                          std::int32_t regulationId, const QDateTime& now)
{
    const bool folder = regulationId < 0;
    FavoriteResult r;
    if ((r.nameProblem = CheckFavoriteName(name)) != NameProblem::None) {
        r.outcome = FavoriteOutcome::InvalidName;
        return r;
    }
    // The parent must exist and be a folder, so nothing can be added under a document.
    const FavoriteItem* parent = find(parentKey);
    if (!parent || !parent->folder) {
        r.outcome = FavoriteOutcome::NotFound;
        return r;
    }
    FavoriteItem i;
    i.key = keyFor(parentKey, folder, name);
    if (taken(i.key)) {
        r.outcome = FavoriteOutcome::Duplicate;
        return r;
    }
    // The new NOURUT is one more than the largest NOURUT among all rows, listed or not.
    for (const FavoriteItem& other : m_items)
        i.nourut = std::max(i.nourut, other.nourut);
    ++i.nourut;
    i.name = name;
    i.folder = folder;
    // For example, a parent at depth 1 with three listed children gives the new row level 2 and
    // position 4.
    i.level = depth(parentKey) + 1;
    i.position = int(children(parentKey).size()) + 1;
    i.parentKey = parentKey;
    i.document = folder ? 0 : regulationId;
    i.made = stamp(now);
    return append(i);
}

// Shared guard for edits: an unknown key gives NotFound, the root gives RootRefused, and in both
// cases the result is null.
FavoriteItem* FavoriteStore::editableItem(const QString& key, FavoriteResult& r)
{
    FavoriteItem* it = item(key);
    if (!it)
        r.outcome = FavoriteOutcome::NotFound;
    else if (it->isRoot())
        r.outcome = FavoriteOutcome::RootRefused;
    else
        return it;
    return nullptr;
}

FavoriteResult FavoriteStore::rename(const QString& key, const QString& newName, const QDateTime& now)
{
    FavoriteResult r;
    FavoriteItem* it = editableItem(key, r);
    if (!it)
        return r;
    if ((r.nameProblem = CheckFavoriteName(newName)) != NameProblem::None) {
        r.outcome = FavoriteOutcome::InvalidName;
        return r;
    }
    // The parent and kind stay the same, so only the name part of the key changes.
    const QString newKey = keyFor(it->parentKey, it->folder, newName);
    // Only a change of letter case keeps the row's own key.
    if (keyForm(newKey) != keyForm(key) && taken(newKey)) {
        r.outcome = FavoriteOutcome::Duplicate;
        return r;
    }
    it->key = newKey;
    it->name = newName;
    it->made = stamp(now);
    r.key = newKey;
    if ((r.error = writeRow(*it))) {
        r.outcome = FavoriteOutcome::WriteFailed;
        return r;
    }
    // Children are matched on the old key and repointed to the new one. Their own keys use this
    // row's NOURUT, which is unchanged, so they keep them.
    for (FavoriteItem& c : m_items)
        if (!c.isRoot() && c.parentKey == key) {
            c.parentKey = newKey;
            if ((r.error = writeRow(c))) {
                r.outcome = FavoriteOutcome::WriteFailed;
                return r;
            }
        }
    return r;
}

// Positions become 1 to n in the order given, and only rows whose position actually changes are
// written. An unknown key is skipped but still uses up its number.
ErrorInfo FavoriteStore::renumber(const QString& parentKey, const std::vector<QString>& order)
{
    Q_UNUSED(parentKey);
    for (std::size_t n = 0; n < order.size(); ++n) {
        FavoriteItem* i = item(order[n]);
        if (!i || i->position == std::int32_t(n + 1))
            continue;
        i->position = std::int32_t(n + 1);
        if (ErrorInfo e = writeRow(*i))
            return e;
    }
    return {};
}

// Starts at the item's depth and walks its listed descendants, each one a level deeper, writing
// only rows whose level differs.
ErrorInfo FavoriteStore::relevel(const QString& key)
{
    const int base = depth(key);
    std::function<ErrorInfo(const QString&, int)> walk = [&](const QString& k, int level) -> ErrorInfo {
        if (FavoriteItem* i = item(k); i && i->level != level) {
            i->level = level;
            if (ErrorInfo e = writeRow(*i))
                return e;
        }
        for (const FavoriteItem* c : children(k))
            if (ErrorInfo e = walk(c->key, level + 1))
                return e;
        return {};
    };
    return walk(key, base);
}

FavoriteResult FavoriteStore::remove(const QString& key)
{
    FavoriteResult r;
    const FavoriteItem* it = editableItem(key, r);
    if (!it)
        return r;
    // Copied because `deleteRecords` reloads `m_items`, which leaves `it` pointing at freed
    // storage.
    const QString parentKey = it->parentKey;
    // The item, everything below it, and any row left without a parent.
    QSet<std::int32_t> doomed{it->record};
    QSet<QString> gone{it->key};
    // Repeats until a pass adds nothing. Deleting folder A dooms its child B on the first pass and
    // B's child C on the next; a row whose parent key matches no surviving row is doomed as well.
    for (bool grew = true; grew;) {
        grew = false;
        QSet<QString> present;
        for (const FavoriteItem& i : m_items)
            if (!doomed.contains(i.record))
                present.insert(i.key);
        for (const FavoriteItem& i : m_items) {
            if (i.isRoot() || doomed.contains(i.record))
                continue;
            if (gone.contains(i.parentKey) || !present.contains(i.parentKey)) {
                doomed.insert(i.record);
                gone.insert(i.key);
                grew = true;
            }
        }
    }
    r = deleteRecords(doomed);
    if (!r.ok())
        return r;
    // Closes the gap among the surviving siblings, using positions read back by the reload.
    std::vector<QString> order;
    for (const FavoriteItem* c : children(parentKey))
        order.push_back(c->key);
    if ((r.error = renumber(parentKey, order)))
        r.outcome = FavoriteOutcome::WriteFailed;
    return r;
}

// Every row except the root goes, unlisted rows included.
FavoriteResult FavoriteStore::clear()
{
    QSet<std::int32_t> records;
    for (const FavoriteItem& i : m_items)
        if (!i.isRoot())
            records.insert(i.record);
    return deleteRecords(records);
}

FavoriteResult FavoriteStore::deleteRecords(const QSet<std::int32_t>& records)
{
    FavoriteResult r;
    TableHandle t = m_state->favoriteTable;
    // Stops at the first record that cannot be reached or deleted; the pack and the reload still
    // run.
    for (std::int32_t record : records) {
        YieldToEventLoop();
        if (GoToRecord(t, record) != 0 || d4delete(t) < 0) {
            r.outcome = FavoriteOutcome::WriteFailed;
            r.error = EngineError(m_state->codeEngine);
            break;
        }
    }
    // Only the first error is kept in the result. Later failures are recorded only while the
    // result is still a success.
    if (d4pack(t) < 0 && r.ok()) {
        r.outcome = FavoriteOutcome::WriteFailed;
        r.error = EngineError(m_state->codeEngine);
    }
    CodeBaseErrorPending(m_state->codeEngine);
    // Packing renumbers the records, so the in-memory rows are always reloaded, even after a
    // failure.
    if (ErrorInfo e = load(); e && r.ok()) {
        r.outcome = FavoriteOutcome::WriteFailed;
        r.error = e;
    }
    return r;
}

FavoriteResult FavoriteStore::moveAmongSiblings(const QString& key, bool up)
{
    FavoriteResult r;
    const FavoriteItem* it = editableItem(key, r);
    if (!it)
        return r;
    std::vector<QString> order;
    for (const FavoriteItem* c : children(it->parentKey))
        order.push_back(c->key);
    const auto at = std::find(order.begin(), order.end(), key);
    // The first child cannot move up and the last cannot move down; both cases return
    // TargetRefused.
    if (at == order.end() || (up && at == order.begin()) || (!up && at + 1 == order.end())) {
        r.outcome = FavoriteOutcome::TargetRefused;
        return r;
    }
    // Swaps the item with its neighbour in the list, then writes the new positions.
    std::iter_swap(at, up ? at - 1 : at + 1);
    r.key = key;
    if ((r.error = renumber(it->parentKey, order)))
        r.outcome = FavoriteOutcome::WriteFailed;
    return r;
}

FavoriteResult FavoriteStore::moveInto(const QString& key, const QString& targetKey)
{
    FavoriteResult r;
    FavoriteItem* it = editableItem(key, r);
    if (!it)
        return r;
    const FavoriteItem* target = targetKey.isEmpty() ? nullptr : find(targetKey);
    if (!target) {
        r.outcome = FavoriteOutcome::NoTarget;
        return r;
    }
    // Not onto a document, not into its own folder, not into itself or below itself.
    bool below = false;
    // Climbs from the target to the root; meeting `key` on the way means the target is the item
    // itself or lies below it.
    for (const FavoriteItem* a = target; a && !below; a = a->isRoot() ? nullptr : find(a->parentKey))
        below = a->key == key;
    if (!target->folder || target->key == it->parentKey || below) {
        r.outcome = FavoriteOutcome::TargetRefused;
        return r;
    }
    // The name goes into the new key: it must be one a person could have typed.
    if ((r.nameProblem = CheckFavoriteName(it->name)) != NameProblem::None) {
        r.outcome = FavoriteOutcome::InvalidName;
        return r;
    }
    const QString newKey = keyFor(targetKey, it->folder, it->name);
    if (taken(newKey)) {
        r.outcome = FavoriteOutcome::Duplicate;
        return r;
    }
    const QString oldParent = it->parentKey;
    // The moved key goes first, so it takes position 1 and the target's existing children each
    // shift down one.
    std::vector<QString> targetOrder{newKey};
    for (const FavoriteItem* c : children(targetKey))
        targetOrder.push_back(c->key);
    it->key = newKey;
    it->parentKey = targetKey;
    it->position = 0; // first; the numbering below writes it
    r.key = newKey;
    auto fail = [&r](ErrorInfo e) {
        r.outcome = FavoriteOutcome::WriteFailed;
        r.error = std::move(e);
        return r;
    };
    if (ErrorInfo e = writeRow(*it))
        return fail(e);
    // Children are matched on the old key and repointed to the new one, as `rename` does.
    for (FavoriteItem& c : m_items)
        if (!c.isRoot() && c.parentKey == key) {
            c.parentKey = newKey;
            if (ErrorInfo e = writeRow(c))
                return fail(e);
        }
    // Built after the item has left its old parent, so the renumbering closes the gap it left.
    std::vector<QString> oldOrder;
    for (const FavoriteItem* c : children(oldParent))
        oldOrder.push_back(c->key);
    if (ErrorInfo e = renumber(oldParent, oldOrder))
        return fail(e);
    if (ErrorInfo e = renumber(targetKey, targetOrder))
        return fail(e);
    // Depths change with the move: written now, so every reader meets parents first.
    if (ErrorInfo e = relevel(newKey))
        return fail(e);
    return r;
}

} // namespace search
