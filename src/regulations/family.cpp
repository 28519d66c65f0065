/*
 * Maps a family text onto one of three fixed flag names and builds the filter, search term and
 * display name from that flag. Every builder treats an unknown text like the empty family.
 */
#include "regulations/family.h"

namespace regulations {

QLatin1String FamilyFlag(const QString& documentFamily)
{
    // The comparison is exact and case-sensitive, so "dokpajak" or " DOKPAJAK" matches no flag and
    // falls through to the empty one.
    for (const char* flag : {kFamilyTax, kFamilyCustoms, kFamilyOther})
        if (documentFamily == QLatin1String(flag))
            return QLatin1String(flag); // the constant, never the caller's text
    return QLatin1String("");
}

bool IsKnownFamily(const QString& documentFamily)
{
    return documentFamily.isEmpty() || !FamilyFlag(documentFamily).isEmpty();
}

QString FamilyFilter(const QString& documentFamily)
{
    const QLatin1String flag = FamilyFlag(documentFamily);
    // For kFamilyTax this gives "DOKPAJAK=1". FamilySearchTerm differs only in its spaces and its
    // trailing blank.
    return flag.isEmpty() ? QString() : flag + QStringLiteral("=1");
}

QString FamilySearchTerm(const QString& documentFamily)
{
    const QLatin1String flag = FamilyFlag(documentFamily);
    return flag.isEmpty() ? QString() : flag + QStringLiteral(" = 1 ");
}

QString FamilyName(const QString& documentFamily)
{
    const QLatin1String flag = FamilyFlag(documentFamily);
    if (flag == QLatin1String(kFamilyTax))
        return QStringLiteral("Peraturan Pajak");
    if (flag == QLatin1String(kFamilyCustoms))
        return QStringLiteral("Peraturan Bea Cukai");
    if (flag == QLatin1String(kFamilyOther))
        return QStringLiteral("Peraturan Lainnya");
    return QStringLiteral("Semua Peraturan");
}

} // namespace regulations
