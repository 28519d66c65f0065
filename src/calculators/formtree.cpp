/*
 * Turns the DFFORMULIR table into a FormTree. BuildFormTree finds the six fields by name, sorts
 * the relation by level and position, and walks the records. It makes a node from each record,
 * with a kind chosen from NODEKEY and ASFOLDER. FormTree::add links each node to a parent already
 * added, through the key index. LoadFormTree opens the table with open errors silenced and closes
 * it again on every path once it has been opened.
 */
#include "calculators/formtree.h"

#include "xbase/engine.h"
#include "xbase/field.h"
#include "xbase/relation.h"
#include "xbase/table.h"

#include <QDir>

namespace calculators {

using common::ErrorInfo;
using common::makeError;

namespace {

// Only spaces at the end are cut, unlike trimmed(): "A  " becomes "A", but " A" keeps its leading
// blank, and a trailing tab stays.
QString withoutTrailingBlanks(QString text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    text.truncate(n);
    return text;
}

QString imageForType(int type)
{
    switch (type) {
    case 1:
        return QStringLiteral("Excel");
    case 2:
        return QStringLiteral("Word");
    case 3:
        return QStringLiteral("PDF");
    default:
        // 4, and a kind the browser does not know, show the picture of other files.
        return QStringLiteral("Other");
    }
}

} // namespace

int FormTree::indexOf(const QString& key) const
{
    return m_byKey.value(key, -1);
}

// These are indices 0 and 1, fewer when the tree is smaller: an empty tree gives none, and a tree
// of one node gives only index 0.
std::vector<int> FormTree::initiallyExpanded() const
{
    std::vector<int> out;
    for (int i = 0; i < size() && i < 2; ++i)
        out.push_back(i);
    return out;
}

QString FormTree::imageFor(int index, bool expanded) const
{
    const FormNode& n = node(index);
    if (n.kind == FormNode::Kind::Folder)
        return expanded ? QStringLiteral("Open") : QStringLiteral("Close");
    return n.image;
}

// The key check comes first, so a repeated key fails even for a root. A root keeps parent -1
// whatever parentKey holds. Any other node must find its parent among the nodes added before it.
// On failure nothing is added. On success the new index, the old size(), goes into the parent's
// children and into m_byKey.
ErrorInfo FormTree::add(FormNode node, const QString& parentKey)
{
    if (indexOf(node.key) >= 0)
        return makeError(kErrorKeyNotUnique,
                         QStringLiteral("Kunci \"%1\" di tabel DFFORMULIR dipakai lebih dari satu kali.").arg(node.key));
    if (node.kind != FormNode::Kind::Root) {
        node.parent = indexOf(parentKey);
        if (node.parent < 0)
            return makeError(kErrorParentNotFound,
                             QStringLiteral("Induk \"%1\" dari \"%2\" tidak ditemukan di tabel DFFORMULIR.")
                                 .arg(parentKey, node.text));
    }
    const int index = size();
    if (node.parent >= 0)
        m_nodes[std::size_t(node.parent)].children.push_back(index);
    m_byKey.insert(node.key, index);
    m_nodes.push_back(std::move(node));
    return {};
}

common::Result<FormTree> BuildFormTree(xbase::Relation& relation)
{
    using R = common::Result<FormTree>;
    xbase::Table& table = relation.table();
    // The order of the names fixes each field's slot in fields. The error for slot 4 names the
    // column ALAMATFORMULIR, while the lookup uses ALAMATFORM.
    const char* const names[] = {"NODEKEY", "NODENAME", "ASFOLDER", "PARENTKEY", "ALAMATFORM", "TYPE"};
    xbase::Field* fields[6] = {};
    for (int i = 0; i < 6; ++i) {
        const int index = table.fieldIndex(QByteArrayView(names[i]));
        if (index < 0)
            return R::fail(makeError(common::err::TableLayout,
                                     QStringLiteral("Tabel DFFORMULIR tidak memiliki kolom %1.")
                                         .arg(QLatin1String(i == 4 ? "ALAMATFORMULIR" : names[i]))));
        fields[i] = table.field(index);
    }
    // A negative result from either call fails the build, with the engine's own error text.
    if (relation.setQuery(QByteArrayView()) < 0 ||
        relation.setSort(QByteArrayView("ASCEND(NODELEVEL)+ASCEND(POSITION)")) < 0)
        return R::fail(makeError(common::err::TableLayout,
                                 QStringLiteral("Tabel DFFORMULIR tidak dapat diurutkan: %1")
                                     .arg(table.engine().errorText())));

    FormTree tree;
    // top() and skip(1) give 0 while they stand on a record. Any other value ends the walk, and
    // the engine's error code afterwards tells a read failure from the end of the table.
    for (int rc = relation.top(); rc == 0; rc = relation.skip(1)) {
        FormNode node;
        node.key = withoutTrailingBlanks(fields[0]->string());
        node.text = withoutTrailingBlanks(fields[1]->string());
        // ASFOLDER is compared as read, with no blanks removed, so only exactly "T" or "F" makes a
        // node.
        const QString asFolder = fields[2]->string();
        const QString parentKey = withoutTrailingBlanks(fields[3]->string());
        node.address = withoutTrailingBlanks(fields[4]->string());
        const int type = fields[5]->toInt();
        // The key "Main" makes the root whatever ASFOLDER holds.
        if (node.key == QLatin1String("Main")) {
            node.kind = FormNode::Kind::Root;
            node.image = QStringLiteral("Main");
        } else if (asFolder == QLatin1String("T")) {
            node.kind = FormNode::Kind::Folder;
            node.image = QStringLiteral("Close");
        } else if (asFolder == QLatin1String("F")) {
            node.kind = FormNode::Kind::Form;
            node.image = imageForType(type);
        } else {
            // A record with any other ASFOLDER is skipped without an error. A record that names it
            // as parent later fails with the parent-not-found error.
            continue;
        }
        // The first failing add ends the build, and the nodes built so far are dropped.
        if (ErrorInfo e = tree.add(std::move(node), parentKey))
            return R::fail(e);
    }
    if (table.engine().errorCode() < 0)
        return R::fail(makeError(common::err::TableOpen,
                                 QStringLiteral("Tabel DFFORMULIR tidak dapat dibaca: %1")
                                     .arg(table.engine().errorText())));
    return R::of(std::move(tree));
}

FormTreeLoad LoadFormTree(xbase::Engine& engine, const QString& databaseFolder)
{
    FormTreeLoad load;
    // Open errors are kept quiet only around this open, and the old setting is restored at once.
    // Resetting the error code afterwards stops a failed open from showing up in BuildFormTree's
    // final error check.
    const bool reported = engine.setReportOpenErrors(false);
    xbase::Table* table = engine.open(QDir(databaseFolder).filePath(QStringLiteral("DFFORMULIR")));
    engine.setReportOpenErrors(reported);
    engine.resetErrorCode();
    if (!table)
        return load;
    xbase::Relation* relation = engine.createRelation(*table);
    if (!relation) {
        engine.close(table);
        return load;
    }
    // This is set before the build, so a build error still reports the table as available, with
    // load.error filled in.
    load.available = true;
    common::Result<FormTree> built = BuildFormTree(*relation);
    load.error = built.error;
    load.tree = std::move(built.value);
    engine.freeRelation(relation);
    engine.close(table);
    return load;
}

} // namespace calculators
