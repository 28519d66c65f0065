/*
 * Holds the one table of update families, built on the first call and handed out by reference, and
 * finds a family by its flag name. A replace entry comes before the merge entry for the same
 * content table (DFKMK, DFBIDATA), so those whole files are in place before records are merged
 * into them.
 */
#include "update/families.h"

namespace update {

const std::vector<Family>& Families()
{
    // A function-local static, so it is built once, on first use. Its entries keep their addresses
    // for the rest of the program, which lets callers keep plain Family pointers.
    static const std::vector<Family> list = {
        {"PERATURANDATA", FamilyKind::Regulations, "PERATURAN", "DFRULE", {}},
        {"PERATURANJENIS", FamilyKind::Replace, nullptr, nullptr, {{"JNSPERATURAN", "LISTJENIS", {"dbf", "cdx"}}}},
        {"LAMPIRAN", FamilyKind::Merge, "LAMPIRAN", "DFLAMP", {}},
        {"TREATYDATA", FamilyKind::Merge, "TREATY", "DFTREATY", {}},
        {"TREATYNEGARA", FamilyKind::Replace, nullptr, nullptr, {{"NEGARA", "DFTREATYNEGARA", {"dbf", "cdx", "fpt"}}}},
        {"KMKREPLACE", FamilyKind::Replace, nullptr, nullptr, {{"DFKMK", "DFKMK", {"dbf", "cdx", "fpt"}}}},
        {"KMKDATA", FamilyKind::Merge, "KMK", "DFKMK", {}},
        {"BIREPLACE",
         FamilyKind::Replace,
         nullptr,
         nullptr,
         {{"DFBIDATA", "DFBIDATA", {"dbf", "cdx"}}, {"DFBICODE", "DFBICODE", {"dbf", "cdx"}}}},
        {"BIDATA", FamilyKind::Merge, "BI", "DFBIDATA", {}},
        {"BERITADATA", FamilyKind::Merge, "BERITA", "DFBERITA", {}},
        {"ARTIKELDATA", FamilyKind::Merge, "ARTIKEL", "DFARTIKEL", {}},
        {"DOKLAINDATA", FamilyKind::Merge, "LAINNYA", "DFDOKLAIN", {}},
        {"FORMULIR", FamilyKind::Forms, nullptr, nullptr, {{kFormsTable, kFormsTable, {"dbf", "cdx"}}}},
        {"COURTDATA", FamilyKind::Merge, "PENGADILAN", "DFDATACOURT", {}},
        {"COURTJENIS", FamilyKind::Replace, nullptr, nullptr, {{"JNSPENGADILAN", "JENISCOURT", {"dbf", "cdx"}}}},
        {"LEARNING",
         FamilyKind::Learning,
         nullptr,
         nullptr,
         {{"DFLEARNTREE", "DFLEARNTREE", {"cdx", "dbf"}},
          {"DFLEARNTOPIK", "DFLEARNTOPIK", {"cdx", "dbf"}},
          {"DFLEARNJENIS", "DFLEARNJENIS", {"cdx", "dbf"}},
          {"DFLEARNDATA", "DFLEARNDATA", {"cdx", "dbf", "fpt"}}}},
    };
    return list;
}

// A linear search in table order, ignoring case. For example, "treatydata" gives the TREATYDATA
// entry. The pointer points into the static list.
const Family* FamilyByFlag(QStringView flag)
{
    for (const Family& f : Families())
        if (flag.compare(QLatin1String(f.flag), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

} // namespace update
