#pragma once
// The treaty library's rules that need no open table: how a stored date reads, the catalogue's
// two lists and their row colours, the status pictures, and which text of a treaty is shown.
#include <QColor>
#include <QString>
#include <optional>

namespace treaties {

// --- dates -------------------------------------------------------------------------------------------
// A stored date of 1 January 1945 marks a treaty date that is not known or not yet set.
inline constexpr char kNoDate[] = "19450101";
// A stored date (CCYYMMDD, as the field holds it) as the window and the reports show it: "-" for
// the no-date mark and for an empty date, "DD/MM/CCYY" for any other.
QString TreatyDateText(const QString& stored);

// --- the catalogue -----------------------------------------------------------------------------------
enum class CatalogueMode
{
    Effective, // the treaties in force (IDSTATUS 1)
    Archive    // every treaty, whatever its status
};
// The relation's query of a mode: "IDSTATUS=1" or "" (every record).
QString CatalogueQuery(CatalogueMode mode);
// Both lists are sorted by the country's name, then by status number.
inline constexpr char kCatalogueSort[] = "ASCEND(DFTREATYNEGARA->NEGARA) + ASCEND(IDSTATUS)";

// The statuses whose names the archive colours (compared exactly, after trailing blanks are cut).
inline constexpr char kStatusNotInForce[] = "Not In Force";
inline constexpr char kStatusInForceChanged[] = "In Force/C";
inline constexpr char kStatusTerminated[] = "Terminated";

// The background of catalogue row `row` (0-based) whose status is named `statusName`: the
// effective list shades every other row grey, starting with the first; the archive colours rows
// by status. Empty: the grid's own background.
std::optional<QColor> RowBackground(CatalogueMode mode, int row, const QString& statusName);

// --- the selected treaty -------------------------------------------------------------------------------
// The picture of a status in the program folder's "Face/icon": IDSTATUS 1 "IF.jpg" (in force),
// 2 "NIF.jpg" (not in force), 3 "TM.jpg" (terminated), 4 "IFC.jpg" (in force, changed); empty for
// any other number (no picture).
QString StatusIconName(int statusId);

// The picture of Indonesia shown beside the partner's flag, in the same folder.
inline constexpr char kIndonesiaFlagName[] = "INDONESIA.png";

// The file of the settings folder that holds the last flag shown.
inline constexpr char kFlagFileName[] = "tempPic.tmp";

enum class TreatyLanguage
{
    English,
    Indonesian
};

// Which text of the selected treaty is shown and whether the other may be asked for. Every new
// selection shows the English text; the Indonesian one exists when the treaty's INDVER is 1.
class LanguageChoice
{
public:
    // A treaty was selected, with its INDVER: English is shown again, and Indonesian is on offer
    // only when `indver` is 1.
    void treatySelected(int indver);
    // Whether choosing `language` has anything to load: Indonesian while English is shown and the
    // treaty has an Indonesian text, English while Indonesian is shown.
    bool wants(TreatyLanguage language) const;
    // The text of `language` was put in the document. Call only after it loaded, so that a text
    // that cannot be shown leaves the language as it was.
    void shown(TreatyLanguage language);

    TreatyLanguage language() const { return m_english ? TreatyLanguage::English : TreatyLanguage::Indonesian; }
    bool englishShown() const { return m_english; }
    bool indonesianAvailable() const { return m_indonesian; }

private:
    bool m_english = true;
    bool m_indonesian = false;
};

} // namespace treaties
