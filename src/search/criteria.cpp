/*
 * Turns the search dialogs' choices into a filter expression in the table engine's
 * .AND./.OR./.NOT. syntax and into a readable summary. The tick helpers turn check-box states into
 * condition terms and convert them to and from a stored "True;False" list. BuildSearchFilter
 * appends family, category, type, date or year, and number terms in that fixed order, stopping at
 * the first choice it cannot accept. SummarizeCriteria returns a saved summary as is and otherwise
 * describes each criterion.
 */
#include "search/criteria.h"

#include "common/tablecalls.h"
#include "regulations/family.h"

#include <QRegularExpression>

namespace search {

// True only when no field differs from its default. Any set flag, filter, date or number makes the
// criteria non-empty.
bool SearchCriteria::isEmpty() const
{
    return categoryFilter.isEmpty() && categoryNames.isEmpty() && categoryTicks.isEmpty() &&
           typeFilter.isEmpty() && typeNames.isEmpty() && typeTicks.isEmpty() && !byDate &&
           dateFrom.isNull() && dateTo.isNull() && yearIndex == 0 && numberFrom == 0 && numberTo == 0 &&
           !numberRange && !matchPhrase && !matchAll && !matchAny && !saved;
}

using namespace common;

const QStringList& CategoryNames()
{
    static const QStringList names = {
        QStringLiteral("KUP"),   QStringLiteral("PPh"), QStringLiteral("PPN"),    QStringLiteral("PBB"),
        QStringLiteral("BPHTB"), QStringLiteral("BM"),  QStringLiteral("Lainnya")};
    return names;
}

QDate FirstSearchDate()
{
    // Year index 1 (1982 + 1) is this same year, so the date search and the year list both begin
    // there.
    return QDate(1983, 1, 1);
}

QString FormatShortDate(const QDate& date)
{
    return date.isValid() ? date.toString(QLatin1String(kDateFormat)) : QString();
}

QDate ParseShortDate(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const auto m = pattern.match(text);
    if (!m.hasMatch())
        return {};
    // Only day/month/year with a four-digit year is accepted. Out-of-range parts such as
    // 31/02/2024 give an invalid QDate rather than an error.
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

namespace {

QString joinTerms(const QStringList& terms)
{
    return terms.join(QStringLiteral(" .OR. "));
}

} // namespace

QString CategoryCondition(const std::vector<bool>& ticks)
{
    const QStringList& names = CategoryNames();
    QStringList terms;
    for (std::size_t i = 0; i < ticks.size() && i < std::size_t(names.size()); ++i)
        if (ticks[i])
            terms << names[int(i)] + QStringLiteral(" =1");
    // No ticks or all ticks both mean no restriction, so the empty string lets the caller leave
    // categories out.
    if (terms.isEmpty() || terms.size() == names.size())
        return {};
    return joinTerms(terms);
}

QString TypeCondition(const std::vector<std::int32_t>& ids, const std::vector<bool>& ticks)
{
    QStringList ticked, unticked;
    for (std::size_t i = 0; i < ids.size() && i < ticks.size(); ++i)
        (ticks[i] ? ticked : unticked) << QStringLiteral("IDJENIS=") + IntegerLiteral(ids[i]);
    if (ticked.isEmpty() || unticked.isEmpty())
        return {};
    // Whichever list is shorter is used. With 8 ids of which 2 are unticked, the result is " .NOT.
    // (IDJENIS=a .OR. IDJENIS=b)". With 6 or more unticked, the ticked ids are listed instead.
    if (unticked.size() > 5)
        return QStringLiteral("(") + joinTerms(ticked) + QStringLiteral(")");
    return QStringLiteral(" .NOT. (") + joinTerms(unticked) + QStringLiteral(")");
}

// The inverse of TicksFromList: each tick becomes "True" or "False", joined by semicolons.
QString TickList(const std::vector<bool>& ticks)
{
    QStringList parts;
    for (bool t : ticks)
        parts << (t ? QStringLiteral("True") : QStringLiteral("False"));
    return parts.join(QLatin1Char(';'));
}

QString TickedNames(const QStringList& names, const std::vector<bool>& ticks)
{
    QStringList out;
    for (std::size_t i = 0; i < ticks.size() && i < std::size_t(names.size()); ++i)
        if (ticks[i])
            out << names[int(i)];
    return out.join(QStringLiteral(" ; "));
}

// The result always has `count` entries. Entries missing from the list, and any word but "True",
// are unticked.
std::vector<bool> TicksFromList(const QString& list, int count)
{
    std::vector<bool> ticks(std::size_t(std::max(0, count)), false);
    const QStringList parts = list.split(QLatin1Char(';'));
    for (int i = 0; i < count && i < parts.size(); ++i)
        ticks[std::size_t(i)] = parts[i] == QLatin1String("True");
    return ticks;
}

FilterBuild BuildSearchFilter(const FilterInput& in)
{
    FilterBuild out;
    // An unknown family is refused before anything is built, so the filter stays empty.
    if (!regulations::IsKnownFamily(in.family)) {
        out.refusal =
            FilterRefusal{QStringLiteral("Kelompok peraturan tidak dikenal."), QStringLiteral("Kategori")};
        return out;
    }
    QString f;
    // 1. The family, always first when there is one.
    f = regulations::FamilySearchTerm(in.family);
    // 2. Categories (only the tax family has them).
    if (!in.categoryFilter.isEmpty()) {
        // A prepared category filter is used as given. Without one, the tax family is refused
        // unless every category is ticked, since then no term is needed.
        f += f.isEmpty() ? QStringLiteral("(") + in.categoryFilter + QLatin1Char(')')
                         : QStringLiteral(".AND. (") + in.categoryFilter + QLatin1Char(')');
    } else if (in.family == QLatin1String(regulations::kFamilyTax) && !in.allCategoriesTicked) {
        out.refusal =
            FilterRefusal{QStringLiteral("Pilih Kategori terlebih dahulu"), QStringLiteral("Kategori")};
        return out;
    }
    // 3. Types.
    if (!in.typeFilter.isEmpty()) {
        // An empty type filter is acceptable only when all types are ticked, which again means no
        // restriction.
        f += f.isEmpty() ? in.typeFilter : QStringLiteral(" .AND. ") + in.typeFilter;
    } else if (!in.allTypesTicked) {
        out.refusal =
            FilterRefusal{QStringLiteral("Pilih Jenis Dokumen terlebih dahulu"), QStringLiteral("Kategori")};
        return out;
    }
    // 4. Dates or year.
    if (in.byDate) {
        if (!in.dateFrom.isValid() || !in.dateTo.isValid()) {
            out.refusal = FilterRefusal{QStringLiteral("Tanggal tidak valid"), QStringLiteral("Info")};
            return out;
        }
        // The full span from the first search date to the newest date adds no term, because it
        // matches every row.
        if (in.dateFrom != FirstSearchDate() || in.dateTo != in.newestDate) {
            const auto from = DtosLiteral(in.dateFrom);
            const auto to = DtosLiteral(in.dateTo);
            if (!from || !to) {
                out.refusal = FilterRefusal{QStringLiteral("Tanggal tidak valid"), QStringLiteral("Info")};
                return out;
            }
            const QString term =
                QStringLiteral("DTOS(TGL)>=") + *from + QStringLiteral(" .AND. DTOS(TGL)<=") + *to;
            f += f.isEmpty() ? term : QStringLiteral(" .AND. ") + term;
        }
    } else if (in.yearIndex > 0) {
        // A year is used only when not searching by date. Index 0 means any year.
        const QString term = QStringLiteral("TAHUN=") + IntegerLiteral(1982 + in.yearIndex);
        f += f.isEmpty() ? term : QStringLiteral(" .AND. ") + term;
    }
    // 5. Number or range.
    QString numberTerm;
    // Without a range, only a non-zero first number counts. With a range, a single non-zero end
    // becomes an exact match. Example: 5 and 0 gives "NOMOR=5"; 5 and 9 gives "NOMOR >=5 .AND.
    // NOMOR <=9".
    if (!in.numberRange) {
        if (in.number1 != 0)
            numberTerm = QStringLiteral("NOMOR=") + IntegerLiteral(in.number1);
    } else if (in.number1 == 0) {
        if (in.number2 != 0)
            numberTerm = QStringLiteral("NOMOR=") + IntegerLiteral(in.number2);
    } else if (in.number2 == 0) {
        numberTerm = QStringLiteral("NOMOR=") + IntegerLiteral(in.number1);
    } else {
        numberTerm = QStringLiteral("NOMOR >=") + IntegerLiteral(in.number1) +
                     QStringLiteral(" .AND. NOMOR <=") + IntegerLiteral(in.number2);
    }
    if (!numberTerm.isEmpty())
        f += f.isEmpty() ? numberTerm : QStringLiteral(" .AND. ") + numberTerm;
    out.filter = f;
    return out;
}

SearchSummary SummarizeCriteria(const SearchCriteria& c, const QStringList& highlightWords)
{
    // A saved search carries its own summary, which is shown unchanged.
    if (c.saved)
        return *c.saved;
    SearchSummary s;
    s.topic = c.categoryFilter.trimmed().isEmpty() ? QStringLiteral("Semua Kategori") : c.categoryNames;
    s.kind = c.typeFilter.trimmed().isEmpty() ? QStringLiteral("Semua Jenis") : c.typeNames;
    if (c.byDate) {
        s.dates = FormatShortDate(c.dateFrom) + QStringLiteral(" s/d ") + FormatShortDate(c.dateTo);
        s.year = QStringLiteral("-");
    } else {
        s.dates = QStringLiteral("-");
        // The year shown is the index plus 1982, matching the filter's TAHUN term.
        s.year = c.yearIndex == 0 ? QStringLiteral("-") : QString::number(c.yearIndex + 1982);
    }
    s.number = QString::number(c.numberFrom) + QStringLiteral(" s/d ") + QString::number(c.numberTo);
    // Phrase wins over all-words, which wins over any-word. With none set, the method reads as
    // phrase.
    s.method = c.matchPhrase ? QStringLiteral("Kalimat")
               : c.matchAll  ? QStringLiteral("Dan")
               : c.matchAny  ? QStringLiteral("Atau")
                             : QStringLiteral("Kalimat");
    // No words, or an empty first word, shows "-". Otherwise the highlight words are joined by
    // spaces.
    if (highlightWords.isEmpty() || highlightWords.first().isEmpty())
        s.keyword = QStringLiteral("-");
    else
        s.keyword = highlightWords.join(QLatin1Char(' '));
    return s;
}

} // namespace search
