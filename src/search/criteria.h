#pragma once
// The criteria of a regulation search and the dBASE filter made from them.
//
// Everything a person types reaches the filter only as a checked literal: numbers as parsed
// integers, dates rebuilt from their parts as DTOS text, type ids as integers, category and family
// names from the program's own fixed lists. So nothing typed can change the shape of the query.
#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace search {

// The readable summary of a search as the saved-results table keeps it (one text per row of the
// save and history dialogs).
struct SearchSummary
{
    QString topic;   // "Semua Kategori" or the category names
    QString kind;    // "Semua Jenis" or the type names
    QString dates;   // "dd/MM/yyyy s/d dd/MM/yyyy" or "-"
    QString year;    // "2005" or "-"
    QString number;  // "0 s/d 0"
    QString keyword; // the words joined by one blank, or "-"
    QString method;  // "Kalimat", "Dan" or "Atau"
};

// `lastSearchCriteria`: the criteria of the last regulation search, or of the saved result that
// was reopened after it (then `saved` holds that result's summary and the structured fields are
// empty, so a follow-up search starts unrestricted).
struct SearchCriteria
{
    QString categoryFilter; // e.g. "KUP =1 .OR. PPh =1"; empty for all (or outside the tax family)
    QString categoryNames;  // ticked names joined by " ; " (empty when categoryFilter is)
    QString categoryTicks;  // "True;False;..." per category row (empty when categoryFilter is)
    QString typeFilter;     // "(IDJENIS=3 .OR. IDJENIS=5)" or " .NOT. (IDJENIS=7)"; empty for all
    QString typeNames;
    QString typeTicks;
    bool byDate = false;
    QDate dateFrom;
    QDate dateTo;
    int yearIndex = 0; // 0 none, n the year 1982 + n
    std::int32_t numberFrom = 0;
    std::int32_t numberTo = 0;
    bool numberRange = false;
    bool matchPhrase = false;
    bool matchAll = false;
    bool matchAny = false;
    std::optional<SearchSummary> saved;

    // No criteria at all (what "Reload Database" leaves).
    bool isEmpty() const;
};

// The seven categories in list order; each is also the name of DFRULE's flag field.
const QStringList& CategoryNames();
// The lower end of every date range.
QDate FirstSearchDate();
// Dates in the date fields, the messages and the summaries.
inline constexpr char kDateFormat[] = "dd/MM/yyyy";
QString FormatShortDate(const QDate& date);
// A date typed as "d/M/yyyy" (one or two digits for day and month); invalid when it is none.
QDate ParseShortDate(const QString& text);

// The category condition for the ticks (one per category, list order): empty when all or none
// are ticked, else the ticked names each followed by " =1", joined by " .OR. ".
QString CategoryCondition(const std::vector<bool>& ticks);
// The type condition for the types' ids and ticks: empty when all or none are ticked; with more
// than five unticked "(" + ticked terms + ")", else " .NOT. (" + unticked terms + ")"; a term is
// "IDJENIS=" + id.
QString TypeCondition(const std::vector<std::int32_t>& ids, const std::vector<bool>& ticks);
// "True;False;..." and the ticked texts joined by " ; ".
QString TickList(const std::vector<bool>& ticks);
QString TickedNames(const QStringList& names, const std::vector<bool>& ticks);
// Ticks read back from a TickList text; a missing or other entry is unticked.
std::vector<bool> TicksFromList(const QString& list, int count);

// What the search dialog holds when "Cari" is pressed.
struct FilterInput
{
    QString family; // `documentFamily`
    QString categoryFilter;
    bool allCategoriesTicked = false;
    QString typeFilter;
    bool allTypesTicked = false;
    bool byDate = true;
    QDate dateFrom;
    QDate dateTo;
    QDate newestDate; // upper bound: no date term when the range equals [FirstSearchDate, newestDate]
    int yearIndex = 0;
    std::int32_t number1 = 0;
    std::int32_t number2 = 0;
    bool numberRange = false;
};

// A refusal of the criteria: the message to show (exclamation icon) and the search does not start.
struct FilterRefusal
{
    QString text;
    QString title;
};

struct FilterBuild
{
    QString filter;
    std::optional<FilterRefusal> refusal;
};

// The dBASE filter: family, categories, types, dates or year, number or range, in that order.
// Refuses nothing ticked ("Pilih Kategori terlebih dahulu", "Pilih Jenis Dokumen terlebih dahulu"),
// an invalid date, and a family that is not one of the known flag fields.
FilterBuild BuildSearchFilter(const FilterInput& input);

// The summary the save dialog shows and stores, from the criteria and the highlighted words.
SearchSummary SummarizeCriteria(const SearchCriteria& criteria, const QStringList& highlightWords);

} // namespace search
