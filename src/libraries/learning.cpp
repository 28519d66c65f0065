/*
 * Reads the e-learning tables: the topic tree, single documents with their joined category and
 * topic names, the category list, and the search that fills the result grid. The search sets a
 * filter and a sort on the shared main relation. With a keyword it scans BODYDOKUMEN through
 * ScanMemos, using takeRow as the hit hook; without one it walks every record and takes a row each
 * time. Category and topic names come from JoinedNames, which reads the record each slave
 * currently stands on and caches the name by slave record number. The tree loader walks
 * DFLEARNTREE through a relation of its own, sorted so that each parent is read before its
 * children.
 */
#include "libraries/learning.h"

#include "common/progress.h"
#include "common/tablecalls.h"
#include "common/yield.h"
#include "libraries/keywordscan.h"
#include "xbase/relation.h"
#include "xbase/table.h"

#include <QHash>
#include <algorithm>

namespace libraries {

using namespace common;

namespace {

QString trimmedText(FieldHandle field)
{
    // A missing column yields an empty name instead of a failure.
    return field ? TrimTrailingBlanks(ReadFieldText(field)) : QString();
}

// Category and topic names of the records the relation's slaves stand on, remembered by slave
// record: a list meets the same few names hundreds of times.
class JoinedNames
{
public:
    explicit JoinedNames(TableHandle categories, TableHandle topics)
        : m_categories(categories), m_topics(topics)
    {
        // Each name field is looked up once. With no table the field stays null, and name() then
        // answers empty.
        if (categories)
            m_categoryName = d4field(categories, QStringLiteral("NAMAJENISPAJAK"));
        if (topics)
            m_topicName = d4field(topics, QStringLiteral("NAMAJENISTOPIK"));
    }
    QString category() const { return name(m_categories, m_categoryName, m_categoryCache); }
    QString topic() const { return name(m_topics, m_topicName, m_topicCache); }

private:
    static QString name(TableHandle table, FieldHandle field, QHash<std::int32_t, QString>& cache)
    {
        if (!table || !field)
            return {};
        const std::int32_t record = d4recNoLow(table);
        if (record <= 0 || record > d4recCountDo(table))
            return {}; // no matching record: the slave stands past its end
        // Caching by slave record means, for example, that 300 rows spread over two categories
        // read the category field only twice; the other 298 lookups are answered from the hash.
        auto it = cache.constFind(record);
        if (it == cache.constEnd())
            it = cache.insert(record, trimmedText(field));
        return *it;
    }

    TableHandle m_categories;
    TableHandle m_topics;
    FieldHandle m_categoryName = nullptr;
    FieldHandle m_topicName = nullptr;
    // Mutable so the const accessors can fill the caches.
    mutable QHash<std::int32_t, QString> m_categoryCache;
    mutable QHash<std::int32_t, QString> m_topicCache;
};

// The slave tables of `mainRelation`: the category and topic tables in the order they were joined.
std::pair<TableHandle, TableHandle> joinedTables(const ModDefinition& s)
{
    TableHandle categories = nullptr;
    TableHandle topics = nullptr;
    if (s.mainRelation) {
        const auto& slaves = s.mainRelation->slaves();
        // Slaves come in join order, so with the joins of LearningTablesSpec index 0 is
        // DFLEARNJENIS and index 1 is DFLEARNTOPIK.
        if (slaves.size() > 0)
            categories = &slaves[0]->table();
        if (slaves.size() > 1)
            topics = &slaves[1]->table();
    }
    return {categories, topics};
}

LearningDocument readCurrentDocument(ModDefinition& s)
{
    LearningDocument d;
    const std::int32_t record = d4recNoLow(s.mainTable);
    const auto [categories, topics] = joinedTables(s);
    const JoinedNames names(categories, topics);
    // The names are read before the main record is checked; with slaves past their end they come
    // back empty.
    d.category = names.category();
    d.topic = names.topic();
    // A record out of range leaves `record` at 0, which marks the result as no document.
    if (record <= 0 || record > d4recCountDo(s.mainTable))
        return d;
    d.record = record;
    d.id = f4long(d4field(s.mainTable, QStringLiteral("ID")));
    d.body = ReadMemoBytes(d4field(s.mainTable, QStringLiteral("BODYDOKUMEN")));
    CodeBaseErrorPending(s.codeEngine);
    return d;
}

} // namespace

docview::FeatureTableSet LearningTablesSpec()
{
    using docview::TableFolder;
    using docview::TableSlot;
    docview::FeatureTableSet spec;
    // DFLEARNDATA is the main table; the relation joins its slaves onto it.
    spec.tables = {{TableSlot::Main, TableFolder::Database, "DFLEARNDATA"}};
    spec.optimised = {TableSlot::Main};
    // This order sets the indices kLearningCategories, kLearningTopics and kLearningTree (0, 1,
    // 2).
    spec.extraTables = {{TableFolder::Database, "DFLEARNJENIS"},
                        {TableFolder::Database, "DFLEARNTOPIK"},
                        {TableFolder::Database, "DFLEARNTREE"}};
    // Each join names a slave table with its two key fields; their order sets the slave order read
    // by joinedTables.
    spec.joins = {{"DFLEARNJENIS", QStringLiteral("IDJENISPAJAK"), QStringLiteral("IDJPAJAK_TG")},
                  {"DFLEARNTOPIK", QStringLiteral("IDTOPIK"), QStringLiteral("IDTOPIK_TG")}};
    return spec;
}

Result<std::vector<LearningNode>> LoadLearningTree(ModDefinition& s, TableHandle tree)
{
    using R = Result<std::vector<LearningNode>>;
    auto treeError = [](const QString& why) {
        return R::fail(
            makeError(err::TableLayout, QStringLiteral("Katalog e-Learning tidak dapat dibuat: ") + why));
    };
    if (!tree)
        return treeError(QStringLiteral("tabel DFLEARNTREE tidak terbuka."));
    FieldHandle nourut = d4field(tree, QStringLiteral("NOURUT"));
    FieldHandle nodeKey = d4field(tree, QStringLiteral("NODEKEY"));
    FieldHandle nodeName = d4field(tree, QStringLiteral("NODENAME"));
    FieldHandle asFolder = d4field(tree, QStringLiteral("ASFOLDER"));
    FieldHandle parentKey = d4field(tree, QStringLiteral("PARENTKEY"));
    FieldHandle document = d4field(tree, QStringLiteral("DOCUMENT"));
    // Any engine error pending from the field lookups is handled before the null checks decide.
    CodeBaseErrorPending(s.codeEngine);
    if (!nourut || !nodeKey || !nodeName || !asFolder || !parentKey || !document)
        return treeError(QStringLiteral("tabel DFLEARNTREE tidak memiliki kolom yang diperlukan."));
    RelationHandle walk = relate4init(tree);
    if (!walk)
        return treeError(QStringLiteral("tabel DFLEARNTREE tidak dapat dibaca."));
    // The guard frees the walk on every return below, including those inside the loop.
    struct Free
    {
        RelationHandle r;
        ~Free() { relate4freeVB(r, 0); }
    } freeWalk{walk};

    relate4querySet(walk, QString());
    // Sorting by level, then position, puts parents ahead of their children. A child read before
    // its parent fails as having no parent.
    if (relate4sortSet(walk, QStringLiteral("ASCEND(NODELEVEL)+ASCEND(POSITION)")) < 0) {
        CodeBaseErrorPending(s.codeEngine);
        return treeError(QStringLiteral("urutan NODELEVEL dan POSITION tidak dapat dibaca."));
    }
    std::vector<LearningNode> nodes;
    QHash<QString, int> byKey;
    int rc = relate4top(walk);
    for (; rc == 0; rc = relate4skip(walk, 1)) {
        LearningNode n;
        n.key = trimmedText(nodeKey);
        n.name = trimmedText(nodeName);
        n.document = f4long(document);
        const QString folder = ReadFieldText(asFolder).trimmed();
        const QString parent = trimmedText(parentKey);
        // NOURUT 1 takes precedence over ASFOLDER. Records with any other ASFOLDER value are
        // skipped before the key checks, so their keys are never registered, and a child naming
        // one fails.
        if (f4long(nourut) == 1)
            n.kind = LearningNode::Kind::Top;
        else if (folder == QLatin1String("T"))
            n.kind = LearningNode::Kind::Folder;
        else if (folder == QLatin1String("F"))
            n.kind = LearningNode::Kind::Document;
        else
            continue;
        // A repeated key fails whatever the kind of the first node with that key.
        if (byKey.contains(n.key))
            return treeError(QStringLiteral("kunci \"%1\" dipakai lebih dari satu simpul.").arg(n.key));
        if (n.kind != LearningNode::Kind::Top) {
            const auto it = byKey.constFind(parent);
            if (it == byKey.constEnd())
                return treeError(
                    QStringLiteral("induk \"%1\" dari simpul \"%2\" tidak ada.").arg(parent, n.key));
            // The parent index points into `nodes` and is always smaller than the child's own
            // index.
            n.parent = *it;
        }
        byKey.insert(n.key, int(nodes.size()));
        nodes.push_back(std::move(n));
    }
    if (rc < 0) {
        CodeBaseErrorPending(s.codeEngine);
        return treeError(QStringLiteral("tabel DFLEARNTREE tidak dapat dibaca."));
    }
    // A tree holding only its top node (one node) fails here.
    if (nodes.size() < 2)
        return treeError(QStringLiteral("pohon katalog memiliki kurang dari dua simpul."));
    return R::of(std::move(nodes));
}

QString LearningNodeImage(const LearningNode& node)
{
    switch (node.kind) {
    case LearningNode::Kind::Top:
        return QStringLiteral("Panduan");
    case LearningNode::Kind::Folder:
        return QStringLiteral("Close");
    case LearningNode::Kind::Document:
        return QStringLiteral("Document");
    }
    // Reached only for a value outside the enum.
    return {};
}

QString LearningNodeImageAfterToggle(const LearningNode& node, bool expanded)
{
    // The start-page node keeps its own picture whether it is expanded or collapsed.
    if (node.key == kStartPageKey)
        return LearningNodeImage(node);
    return expanded ? QStringLiteral("Open") : QStringLiteral("Close");
}

LearningDocument LearningDocumentById(ModDefinition& s, std::int32_t id)
{
    if (!s.mainTable || !s.mainRelation)
        return {};
    // A separate relation leaves the search relation's query, sort and position as they were,
    // although it still moves the main table's record.
    RelationHandle find = relate4init(s.mainTable);
    if (!find) {
        CodeBaseErrorPending(s.codeEngine);
        return {};
    }
    relate4querySet(find, QStringLiteral("ID=") + IntegerLiteral(id));
    const int rc = relate4top(find);
    // Freed before the result is checked, so the relation is released on both paths.
    relate4freeVB(find, 0);
    if (rc != 0) {
        // No document with that ID: the table and its joins stand past their ends.
        CodeBaseErrorPending(s.codeEngine);
        return {};
    }
    // The find relation moved the main table; relating the main relation again brings its slaves
    // onto that record, so the names match the document.
    relate4doAll(s.mainRelation);
    return readCurrentDocument(s);
}

LearningDocument LearningDocumentAt(ModDefinition& s, std::int32_t record)
{
    // The checks short-circuit, so the table is moved only for a positive record number and an
    // open relation.
    if (!s.mainTable || !s.mainRelation || record <= 0 || GoToRecord(s.mainTable, record) != 0) {
        CodeBaseErrorPending(s.codeEngine);
        return {};
    }
    relate4doAll(s.mainRelation);
    return readCurrentDocument(s);
}

QString LearningCategoryStatus(const LearningDocument& document)
{
    return QStringLiteral("Kategori : ") + document.category;
}

QString LearningTopicStatus(const LearningDocument& document)
{
    return QStringLiteral("Topik : ") + document.topic;
}

Result<LearningCategories> LoadLearningCategories(ModDefinition& s, TableHandle table)
{
    using R = Result<LearningCategories>;
    // Every failure path handles pending engine errors before returning.
    auto fail = [&](const QString& why) {
        CodeBaseErrorPending(s.codeEngine);
        return R::fail(makeError(err::TableLayout, why));
    };
    if (!table)
        return fail(QStringLiteral("Tabel DFLEARNJENIS tidak terbuka."));
    FieldHandle id = d4field(table, QStringLiteral("IDJENISPAJAK"));
    FieldHandle name = d4field(table, QStringLiteral("NAMAJENISPAJAK"));
    if (!id || !name)
        return fail(QStringLiteral("Tabel DFLEARNJENIS tidak memiliki kolom yang diperlukan."));
    RelationHandle walk = relate4init(table);
    if (!walk)
        return fail(QStringLiteral("Tabel DFLEARNJENIS tidak dapat dibaca."));
    LearningCategories out;
    // The all-categories entry comes first, so names[i + 1] pairs with ids[i]; three categories
    // give four names and three ids.
    out.names << kAllCategories;
    relate4querySet(walk, QString());
    relate4sortSet(walk, QStringLiteral("ASCEND(IDJENISPAJAK)"));
    int rc = relate4top(walk);
    for (; rc == 0; rc = relate4skip(walk, 1)) {
        out.names << trimmedText(name);
        out.ids.push_back(f4long(id));
    }
    // Freed before rc is checked, so the error path releases it too.
    relate4freeVB(walk, 0);
    if (rc < 0)
        return fail(QStringLiteral("Tabel DFLEARNJENIS tidak dapat dibaca."));
    // A table with no records fails, so the search pane is never offered without categories.
    if (out.ids.empty())
        return fail(QStringLiteral("Tabel DFLEARNJENIS tidak berisi kategori."));
    return R::of(std::move(out));
}

LearningSearchResult RunLearningSearch(ModDefinition& s, const LearningSearchCriteria& criteria,
                                       const LearningSearchHooks& hooks)
{
    LearningSearchResult result;
    // An empty error is replaced with a generic one, so a Failed outcome always carries a reason.
    auto failed = [&](ErrorInfo e) {
        if (!e.failed())
            e = makeError(err::TableOpen, QStringLiteral("Pencarian e-Learning tidak dapat dijalankan."));
        CodeBaseErrorPending(s.codeEngine);
        result.outcome = LearningSearchOutcome::Failed;
        result.error = std::move(e);
        return result;
    };
    if (!s.mainRelation || !s.mainTable)
        return failed({});
    // Without a category the filter is empty and every document is selected.
    const QString filter =
        criteria.category ? QStringLiteral("IDJENISPAJAK=") + IntegerLiteral(*criteria.category) : QString();
    // The old sort is removed for the selection; the grid's sort is set only after the category
    // proved non-empty.
    const SearchSelection selection = SelectSearchRecords(s, filter, true);
    if (selection.failed)
        return failed(selection.error);
    const std::int32_t count = selection.count;
    if (selection.empty) {
        // Nothing in the category: the list and its counter are emptied together.
        s.recordCount = 0;
        s.highlightWords = QStringList{QString()};
        result.outcome = LearningSearchOutcome::NothingInCategory;
        return result;
    }
    // Setting the sort reorders the relation, so relate4top is called again to start at the first
    // record in the new order.
    if (relate4sortSet(s.mainRelation,
                       QStringLiteral("ASCEND(IDJENISPAJAK) + ASCEND(IDTOPIK) + ASCEND(ID)")) < 0)
        return failed(EngineError(s.codeEngine));
    s.lastResult = relate4top(s.mainRelation);
    if (s.lastResult < 0)
        return failed(EngineError(s.codeEngine));
    // Highlighting is reset to one empty word until a keyword search finds hits.
    s.highlightWords = QStringList{QString()};

    FieldHandle id = d4field(s.mainTable, QStringLiteral("ID"));
    FieldHandle title = d4field(s.mainTable, QStringLiteral("JUDULELEARNING"));
    CodeBaseErrorPending(s.codeEngine);
    const auto [categories, topics] = joinedTables(s);
    const JoinedNames names(categories, topics);
    // takeRow reads whatever record the relation stands on; it serves both as the scan's hit hook
    // and as the step of the plain walk.
    auto takeRow = [&] {
        LearningRow r;
        r.record = d4recNoLow(s.mainTable);
        r.id = f4long(id);
        r.category = names.category();
        r.topic = names.topic();
        r.title = trimmedText(title);
        result.rows.push_back(std::move(r));
    };

    const bool keyword = !criteria.keyword.trimmed().isEmpty();
    if (keyword) {
        // The hook runs only when the history reports the keyword as newly added.
        if (s.keywordHistory.add(criteria.keyword) && hooks.keywordAdded)
            hooks.keywordAdded(criteria.keyword);
        FieldHandle body = d4field(s.mainTable, QStringLiteral("BODYDOKUMEN"));
        CodeBaseErrorPending(s.codeEngine);
        const StoredTextMatcher matcher(criteria.keyword, s.mainTable->codec());
        KeywordScanHooks scan;
        scan.progress = hooks.progress;
        scan.hit = takeRow;
        // The category's record count is the scan's percent denominator.
        const KeywordScanResult r = ScanMemos(s, body, matcher, count, scan);
        if (r.error.failed())
            return failed(r.error);
        if (r.stopped) {
            // A stopped search lists nothing, and recordCount is left as it was.
            result.rows.clear();
            result.outcome = LearningSearchOutcome::Stopped;
            return result;
        }
        if (result.rows.empty()) {
            s.recordCount = 0; // the list is emptied with its counter
            result.outcome = LearningSearchOutcome::NoHits;
            return result;
        }
        s.recordCount = std::int32_t(result.rows.size());
        s.highlightWords = QStringList{criteria.keyword};
        result.outcome = LearningSearchOutcome::Hits;
        return result;
    }

    PercentReporter percent(hooks.progress, count);
    // One row per selected record is expected when no keyword is given.
    result.rows.reserve(std::size_t(count));
    while (s.lastResult == 0) {
        const std::int32_t record = d4recNoLow(s.mainTable);
        if (!YieldInWork()) {
            result.rows.clear();
            result.outcome = LearningSearchOutcome::Stopped;
            return result;
        }
        // Work run during the yield may move the main table; the walk's record is restored and the
        // slaves are related again before the row is taken.
        if (d4recNoLow(s.mainTable) != record) {
            GoToRecord(s.mainTable, record);
            relate4doAll(s.mainRelation);
        }
        takeRow();
        // Rows taken equal records walked, so they drive the percent.
        percent.step(std::int64_t(result.rows.size()));
        s.lastResult = relate4skip(s.mainRelation, 1);
    }
    if (s.lastResult < 0)
        return failed(EngineError(s.codeEngine));
    s.recordCount = std::int32_t(result.rows.size());
    result.outcome = LearningSearchOutcome::Listed;
    return result;
}

QList<docview::RowColumn<LearningRow>> LearningColumns()
{
    using C = docview::RowColumn<LearningRow>;
    // The hidden record columns come first; the visible columns follow.
    QList<C> columns = docview::HiddenRecordColumns<LearningRow>();
    columns << C::text(QStringLiteral("Kategori"), 60, &LearningRow::category)
                   .aligned(Qt::AlignHCenter | Qt::AlignVCenter)
                   .centredHeader()
                   .sortedBy(QStringLiteral("NAMAJENISPAJAK"))
            << C::text(QStringLiteral("Topik"), 175, &LearningRow::topic)
                   .centredHeader()
                   .sortedBy(QStringLiteral("NAMAJENISTOPIK"))
            << C::text(QStringLiteral("Judul"), 200, &LearningRow::title)
                   .sortedBy(QStringLiteral("JUDULELEARNING"));
    return columns;
}

} // namespace libraries
