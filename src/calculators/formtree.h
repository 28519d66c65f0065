#pragma once
// The tax-form browser's tree, read from DFFORMULIR: one node per record, in the order
// "ASCEND(NODELEVEL)+ASCEND(POSITION)", so a parent always comes before its children and
// siblings stand in POSITION order.
//
//   NODEKEY "Main"   the root (its text NODENAME, picture "Main")
//   ASFOLDER "T"     a folder under PARENTKEY (picture "Close", "Open" while expanded)
//   ASFOLDER "F"     a form under PARENTKEY (picture by TYPE: 1 "Excel", 2 "Word", 3 "PDF",
//                    4 "Other"); ALAMATFORMULIR is its file inside the templates folder
//   anything else    no node
#include "common/errors.h"

#include <QHash>
#include <QString>
#include <vector>

namespace xbase {
class Engine;
class Relation;
class Table;
} // namespace xbase

namespace calculators {

// Numbers of the load's errors (those of the tree control the browser always had).
inline constexpr int kErrorParentNotFound = 35601;
inline constexpr int kErrorKeyNotUnique = 35602;

struct FormNode
{
    enum class Kind
    {
        Root,
        Folder,
        Form,
    };
    Kind kind = Kind::Folder;
    QString key;
    QString text;
    QString address; // ALAMATFORMULIR (the node's tag), trailing blanks removed
    QString image;   // "Main", "Close", "Excel", "Word", "PDF" or "Other"
    int parent = -1; // index of the parent node; -1 for a top-level node
    std::vector<int> children;

    // A node whose address is not blank: only these can be opened.
    bool isFormNode() const { return !address.trimmed().isEmpty(); }
};

class FormTree
{
public:
    // Nodes in the order they were added.
    const std::vector<FormNode>& nodes() const { return m_nodes; }
    int size() const { return int(m_nodes.size()); }
    const FormNode& node(int index) const { return m_nodes[std::size_t(index)]; }
    int indexOf(const QString& key) const;
    // The nodes expanded when the window opens: the first two added (the root and the first node
    // under it).
    std::vector<int> initiallyExpanded() const;
    // The picture a node shows: folders switch between "Close" and "Open"; the root and the forms
    // keep theirs.
    QString imageFor(int index, bool expanded) const;

    // Adds one record's node. Fails for a parent key that names no node added before, and for a
    // key already used.
    common::ErrorInfo add(FormNode node, const QString& parentKey);

private:
    std::vector<FormNode> m_nodes;
    QHash<QString, int> m_byKey;
};

// Builds the tree from an open DFFORMULIR through `relation` (over that table): every record,
// sorted by level and position. Errors: a missing field, an unknown parent, a repeated key.
common::Result<FormTree> BuildFormTree(xbase::Relation& relation);

// Opens `databaseFolder`'s DFFORMULIR, builds the tree and closes the table again. `available`
// is false (and the error empty) when the table cannot be opened or walked at all.
struct FormTreeLoad
{
    bool available = false;
    common::ErrorInfo error;
    FormTree tree;
};
FormTreeLoad LoadFormTree(xbase::Engine& engine, const QString& databaseFolder);

} // namespace calculators
