#pragma once
// The arithmetic of the page-setup dialog (`frmPageDlg`): lengths shown in inches or
// centimetres (`pageUnit` 1 or 2), read back as twips, the paper-size list and its matching,
// and the rule that decides whether OK may be pressed. Widget-free.
#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

namespace output {

enum class PageUnit
{
    Inch = 1,
    Centimetre = 2,
};

// `pageUnit` as the dialog uses it: 1 inch, 2 centimetre; any other value means centimetres
// (the unit every document window sets).
PageUnit PageUnitOf(int pageUnit);
int TwipsPerUnit(PageUnit unit);  // 1440 or 567
QString UnitLabel(PageUnit unit); // "in" or "cm"

// `Twips2DlgString`: the length in the unit, "###0.00" with the locale's decimal separator.
QString Twips2DlgString(double twips, PageUnit unit, const QLocale& locale = QLocale());
// `UnitTextToTwips`: the text as a number in the locale's format (or the C locale's) times the
// unit's twips, rounded half to even; nullopt when it is not a number or does not fit 32 bits.
std::optional<int> UnitTextToTwips(const QString& text, PageUnit unit, const QLocale& locale = QLocale());

// The paper-size list, in its order; the last entry is "User Defined".
struct PaperEntry
{
    QString name;
    int width = 0; // portrait, in twips
    int height = 0;
};
const QList<PaperEntry>& PaperSizes();
int UserDefinedIndex();
// The entry whose sides are each within 9 twips of the page's, in either orientation (the first
// in list order), else UserDefinedIndex(). `landscape` (when given) says which way it matched.
int MatchPaperSize(int width, int height, bool* landscape = nullptr);

// The six values the dialog edits, in twips.
struct PageValues
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width = 0;
    int height = 0;
};

// The largest page side accepted, and the smallest, in twips; and the least text width and
// height the margins must leave.
inline constexpr int kMaxPageTwips = 32767;
inline constexpr int kMinPageTwips = 1440;
inline constexpr int kMinTextTwips = 360;

// OK may be pressed: every margin above 0, the margins leave at least a quarter inch of text
// each way, and both sides of the page between one inch and 32767 twips (57.79 cm).
bool ValidPageValues(const std::optional<int>& left, const std::optional<int>& top,
                     const std::optional<int>& right, const std::optional<int>& bottom,
                     const std::optional<int>& width, const std::optional<int>& height);

} // namespace output
