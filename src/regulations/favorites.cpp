/*
 * Reads the favourites rows through a relation and turns them into a flat list of nodes with
 * parent indexes, then picks the picture for each node. BuildFavoriteTree needs rows sorted by
 * level and then position, as ReadFavoriteRows gives them, because a node can only find a parent
 * that was added before it.
 */
#include "regulations/favorites.h"

#include "common/tablecalls.h"
#include "regulations/catalogue.h"

#include <QHash>

namespace regulations {

using namespace common;

std::vector<FavoriteRow> ReadFavoriteRows(ModDefinition& s)
{
    std::vector<FavoriteRow> rows;
    // Without the table or the relation the result is an empty list, and lastResult stays as it
    // was.
    if (!s.favoriteTable || !s.favoriteRelation)
        return rows;
    auto f = [&s](const char* name) { return d4field(s.favoriteTable, QLatin1String(name)); };
    FieldHandle nourut = f("NOURUT"), key = f("NODEKEY"), name = f("NODENAME"), folder = f("ASFOLDER"),
                level = f("NODELEVEL"), position = f("POSITION"), parent = f("PARENTKEY"),
                document = f("DOCUMENT");
    // The empty query removes any earlier filter so every row is read; the sort then puts lower
    // levels first.
    s.lastResult = relate4querySet(s.favoriteRelation, QString());
    s.lastResult = relate4sortSet(s.favoriteRelation, QStringLiteral("ASCEND(NODELEVEL)+ASCEND(POSITION)"));
    // The loop runs while relate4top and relate4skip return 0. Any other code ends it and stays in
    // lastResult.
    for (s.lastResult = relate4top(s.favoriteRelation); s.lastResult == 0;
         s.lastResult = relate4skip(s.favoriteRelation, 1)) {
        FavoriteRow r;
        r.nourut = f4long(nourut);
        r.key = TrimRight(ReadFieldText(key));
        r.name = TrimRight(ReadFieldText(name));
        // ASFOLDER is trimmed on both sides because BuildFavoriteTree compares it exactly with "T"
        // and "F".
        r.asFolder = ReadFieldText(folder).trimmed();
        r.level = f4long(level);
        r.position = f4long(position);
        r.parentKey = TrimRight(ReadFieldText(parent));
        r.document = f4long(document);
        rows.push_back(r);
    }
    CodeBaseErrorPending(s.codeEngine);
    return rows;
}

FavoriteTree BuildFavoriteTree(const std::vector<FavoriteRow>& rows)
{
    FavoriteTree tree;
    QHash<QString, int> byKey;
    for (const FavoriteRow& r : rows) {
        FavoriteNode node;
        node.key = r.key;
        node.name = r.name;
        node.document = r.document;
        // The row with NOURUT 1 is the root whatever its ASFOLDER holds, and its parent stays -1.
        if (r.nourut == 1) {
            node.kind = FavoriteKind::Root;
        } else if (r.asFolder == QLatin1String("T")) {
            node.kind = FavoriteKind::Folder;
        } else if (r.asFolder == QLatin1String("F")) {
            node.kind = FavoriteKind::Document;
        } else {
            continue;
        }
        // The key is checked before the parent lookup, so a duplicate key is reported even when
        // its parent is missing too.
        if (byKey.contains(node.key)) {
            tree.error =
                makeError(35602, QStringLiteral("Key is not unique in collection: %1").arg(node.key));
            return tree;
        }
        if (node.kind != FavoriteKind::Root) {
            const auto parent = byKey.constFind(r.parentKey);
            if (parent == byKey.cend()) {
                tree.error = makeError(35601, QStringLiteral("Element not found: %1").arg(r.parentKey));
                return tree;
            }
            node.parent = *parent;
        }
        // The index is taken before push_back, so it equals the new node's position in nodes.
        byKey.insert(node.key, int(tree.nodes.size()));
        tree.nodes.push_back(node);
    }
    return tree;
}

QString FavoritePicture(const FavoriteNode& node, bool expanded)
{
    switch (node.kind) {
    case FavoriteKind::Root:
        if (!expanded)
            return QStringLiteral("MainClose");
        // An expanded root shows "Main" only when its key is "Main"; any other root key shows the
        // folder picture "Open".
        return node.key == QLatin1String("Main") ? QStringLiteral("Main") : QStringLiteral("Open");
    case FavoriteKind::Folder:
        return expanded ? QStringLiteral("Open") : QStringLiteral("Close");
    case FavoriteKind::Document:
        return QStringLiteral("Document");
    }
    return {};
}

} // namespace regulations
