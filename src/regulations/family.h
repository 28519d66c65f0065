#pragma once
// The regulation families: the flag field of DFRULE that marks a family's regulations, the query
// that lists a family and the family's name. The regulation window, its catalogue and chooser, and
// the search all take their family condition from here, so the only texts that ever reach a query
// expression are the three flag names below, whatever `documentFamily` holds.
#include <QLatin1String>
#include <QString>

namespace regulations {

// The family flags that a family may name; anything else lists every regulation.
inline constexpr char kFamilyTax[] = "DOKPAJAK";
inline constexpr char kFamilyCustoms[] = "DOKBC";
inline constexpr char kFamilyOther[] = "DOKTAMBAH";

// The flag field `documentFamily` names, as one of the three constants above; an empty string for
// all regulations (an empty family) and for any other text.
QLatin1String FamilyFlag(const QString& documentFamily);

// Whether `documentFamily` is empty (all regulations) or names one of the three flags exactly.
bool IsKnownFamily(const QString& documentFamily);

// The family filter: "DOKPAJAK=1" for the tax family, the empty query for all regulations and for
// a family that is not one of the flags.
QString FamilyFilter(const QString& documentFamily);

// The family as the first condition of a search: "DOKPAJAK = 1 " (the form saved searches keep),
// or an empty string like FamilyFilter.
QString FamilySearchTerm(const QString& documentFamily);

// The family's name in the status bar: "Peraturan Pajak", "Peraturan Bea Cukai",
// "Peraturan Lainnya" or "Semua Peraturan".
QString FamilyName(const QString& documentFamily);

} // namespace regulations
