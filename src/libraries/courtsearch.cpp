/*
 * Runs the tax-court search without its dialog. LoadCourtSearchLists fills the category and year
 * lists through short-lived relations over the lookup and main tables. CourtFilter turns the
 * criteria into an xBase query built only from parsed integers. RunCourtSearch sets that query on
 * the window's relation through SelectSearchRecords, then either lists the selection through the
 * catalogue or scans each selected memo for the keyword and gives the catalogue the hits.
 */
#include "libraries/courtsearch.h"

#include "common/tablecalls.h"
#include "libraries/keywordscan.h"
#include "xbase/table.h"

#include <algorithm>

namespace libraries {

using namespace common;

namespace {

// A temporary relation over one table, freed (its table left open) when it goes.
class TemporaryRelation
{
public:
    // A null table gives a null relation, which callers test through get() before they use it.
    explicit TemporaryRelation(TableHandle table) : m_relation(table ? relate4init(table) : nullptr) {}
    ~TemporaryRelation()
    {
        if (m_relation)
            relate4freeVB(m_relation, 0);
    }
    // Copies are deleted so that each relation is freed by one owner only.
    TemporaryRelation(const TemporaryRelation&) = delete;
    TemporaryRelation& operator=(const TemporaryRelation&) = delete;
    RelationHandle get() const { return m_relation; }

private:
    RelationHandle m_relation;
};

} // namespace

std::optional<CourtSearchLists> LoadCourtSearchLists(ModDefinition& s)
{
    // The placeholders go in first, so categoryIds[i] belongs to categories[i + 1]; with empty
    // tables they are the only entries.
    CourtSearchLists lists;
    lists.categories << QStringLiteral("Semua Kategori");
    lists.years << QStringLiteral("-");
    {
        // Each relation lives in its own block and is freed before the next one is made.
        TemporaryRelation categories(s.lookupTable);
        if (!categories.get())
            return std::nullopt;
        FieldHandle id = d4field(s.lookupTable, QStringLiteral("IDJENISPAJAK"));
        FieldHandle desc = d4field(s.lookupTable, QStringLiteral("DESC"));
        // An empty query selects every category, and NOMORURUT fixes the order the dialog shows
        // them in.
        relate4querySet(categories.get(), QString());
        relate4sortSet(categories.get(), QStringLiteral("ASCEND(NOMORURUT)"));
        // The walk goes on while the relation call returns 0, meaning it stands on a record; any
        // other code ends it.
        for (int rc = relate4top(categories.get()); rc == 0; rc = relate4skip(categories.get(), 1)) {
            lists.categoryIds.push_back(f4long(id));
            lists.categories << TrimTrailingBlanks(ReadFieldText(desc));
        }
    }
    {
        TemporaryRelation decisions(s.mainTable);
        if (!decisions.get())
            return std::nullopt;
        FieldHandle year = d4field(s.mainTable, QStringLiteral("TAHUNPAJAK"));
        // A decision without a known tax year (0) would stretch the list over two thousand years.
        relate4querySet(decisions.get(), QStringLiteral("TAHUNPAJAK>=1 .AND. TAHUNPAJAK<=9999"));
        relate4sortSet(decisions.get(), QStringLiteral("ASCEND(TAHUNPAJAK)"));
        // With the ascending sort, top gives the lowest year and bottom the highest; for example
        // 2003 and 2006 give 2003, 2004, 2005 and 2006, even when 2004 has no decision.
        if (relate4top(decisions.get()) == 0) {
            const std::int32_t lowest = f4long(year);
            if (relate4bottom(decisions.get()) == 0) {
                const std::int32_t highest = f4long(year);
                for (std::int32_t y = lowest; y <= highest; ++y)
                    lists.years << QString::number(y);
            }
        }
    }
    s.lastResult = 0;
    CodeBaseErrorPending(s.codeEngine);
    return lists;
}

// Blanks around the number are ignored, and negative or unparsable text reads as 0, which
// CourtFilter takes as no number: " 12 " gives 12, while "-5" and "1a" give 0.
std::int64_t NumberBoxValue(const QString& text)
{
    bool ok = false;
    const std::int64_t value = text.trimmed().toLongLong(&ok);
    return ok && value > 0 ? value : 0;
}

QString CourtFilter(const CourtSearchCriteria& c)
{
    QString filter;
    auto append = [&filter](const QString& part) {
        if (!filter.isEmpty())
            filter += QStringLiteral(" .AND. ");
        filter += part;
    };
    if (c.category)
        append(QStringLiteral("IDJENISPAJAK=") + IntegerLiteral(*c.category));
    if (c.year)
        append(QStringLiteral("TAHUNPAJAK=") + IntegerLiteral(*c.year));
    const std::int64_t first = c.first;
    // The second box counts only with the range ticked: 10 and 20 ticked give NOMOR >=10 .AND.
    // NOMOR <=20, unticked give NOMOR=10, and 0 and 20 ticked give NOMOR=20.
    const std::int64_t second = c.range ? c.second : 0;
    if (first != 0 && second != 0)
        append(QStringLiteral("NOMOR >=") + IntegerLiteral(first) + QStringLiteral(" .AND. NOMOR <=") +
               IntegerLiteral(second));
    else if (first != 0 || second != 0)
        append(QStringLiteral("NOMOR=") + IntegerLiteral(first != 0 ? first : second));
    return filter;
}

CourtSearchResult RunCourtSearch(ModDefinition& s, CourtCatalogue& catalogue,
                                 const CourtSearchCriteria& criteria, const CourtSearchHooks& hooks)
{
    CourtSearchResult result;
    // Every failure ends here; an error that does not report failure is replaced by a generic one,
    // so Failed always carries an error.
    auto failed = [&](ErrorInfo e) {
        if (!e.failed())
            e = makeError(err::TableOpen, QStringLiteral("Pencarian tidak dapat dijalankan."));
        CodeBaseErrorPending(s.codeEngine);
        result.outcome = CourtSearchOutcome::Failed;
        result.error = std::move(e);
        return result;
    };
    if (!s.mainRelation)
        return failed({});
    const SearchSelection selection = SelectSearchRecords(s, CourtFilter(criteria), false);
    // The count is stored whenever it is not negative, even when the selection then fails or is
    // empty.
    if (selection.count >= 0)
        s.recordCount = selection.count;
    if (selection.failed)
        return failed(selection.error);
    if (selection.empty) {
        result.outcome = CourtSearchOutcome::NothingMatched;
        return result;
    }

    // A keyword of blanks alone counts as none: the whole selection is listed without a scan.
    if (criteria.keyword.trimmed().isEmpty()) {
        s.highlightWords = QStringList{QString()};
        catalogue.generate(s, hooks.fillProgress);
        result.outcome = CourtSearchOutcome::Listed;
        result.hits = catalogue.count();
        return result;
    }

    // keywordAdded is called only when add reports the keyword as new, so the dialog's list gains
    // no duplicate.
    if (s.keywordHistory.add(criteria.keyword) && hooks.keywordAdded)
        hooks.keywordAdded(criteria.keyword);
    FieldHandle memo = d4field(s.mainTable, criteria.subjectOnly ? QStringLiteral("PERIHALDOKUMEN")
                                                                 : QStringLiteral("BODYDOKUMEN"));
    CodeBaseErrorPending(s.codeEngine);
    // The table's codec lets the keyword be compared with the text as it is stored.
    const StoredTextMatcher matcher(criteria.keyword, s.mainTable->codec());
    const CourtRowReader reader(s);
    std::vector<CourtRow> hits;
    KeywordScanHooks scanHooks;
    scanHooks.progress = hooks.scanProgress;
    // Each hit reads its row while the relation stands on the hit record, so the hits collect in
    // scan order.
    scanHooks.hit = [&] { hits.push_back(reader.read()); };
    const KeywordScanResult scan = ScanMemos(s, memo, matcher, selection.count, scanHooks);
    if (scan.error.failed())
        return failed(scan.error);
    result.hits = std::int64_t(hits.size());
    if (hits.empty()) {
        result.outcome = CourtSearchOutcome::NoHits;
        return result;
    }
    // recordCount and highlightWords change only when there are hits; setRows then orders them
    // newest tax year first.
    s.recordCount = std::int32_t(hits.size());
    s.highlightWords = QStringList{criteria.keyword};
    catalogue.setRows(std::move(hits), kCourtOpening);
    result.outcome = CourtSearchOutcome::Hits;
    return result;
}

} // namespace libraries
