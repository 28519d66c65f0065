/*
 * Pure conversions behind the page-setup dialog: twips to text in inches or centimetres and back,
 * the fixed paper list and the match of a page size against it, and the check that decides whether
 * the six edited values form a usable page. UnitTextToTwips yields nullopt for unreadable input,
 * which ValidPageValues then rejects.
 */
#include "output/pagesetupmodel.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace output {

PageUnit PageUnitOf(int pageUnit)
{
    return pageUnit == 1 ? PageUnit::Inch : PageUnit::Centimetre;
}

int TwipsPerUnit(PageUnit unit)
{
    return unit == PageUnit::Inch ? 1440 : 567;
}

QString UnitLabel(PageUnit unit)
{
    return unit == PageUnit::Inch ? QStringLiteral("in") : QStringLiteral("cm");
}

QString Twips2DlgString(double twips, PageUnit unit, const QLocale& locale)
{
    // Two decimals after division: 1000 twips in centimetres is 1000 / 567 ≈ 1.7637, shown as
    // "1.76"; 1440 twips in inches is "1.00".
    const double x = (twips + 0.0005) / TwipsPerUnit(unit);
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(x, 'f', 2);
}

std::optional<int> UnitTextToTwips(const QString& text, PageUnit unit, const QLocale& locale)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    double value = locale.toDouble(trimmed, &ok);
    if (!ok)
        value = QLocale::c().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // nearbyint rounds halves to even under the default rounding mode.
    const double twips = std::nearbyint(value * TwipsPerUnit(unit));
    // Checked before the cast, because converting an out-of-range double to int is undefined.
    if (twips < double(std::numeric_limits<int>::min()) || twips > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(twips);
}

const QList<PaperEntry>& PaperSizes()
{
    static const QList<PaperEntry> sizes{
        {QStringLiteral("A4"), 11906, 16837},    {QStringLiteral("A5"), 8418, 11906},
        {QStringLiteral("B5"), 9978, 14174},     {QStringLiteral("Letter"), 12240, 15840},
        {QStringLiteral("Legal"), 12240, 20160}, {QStringLiteral("A3"), 16838, 23811},
        {QStringLiteral("User Defined"), 0, 0},
    };
    return sizes;
}

int UserDefinedIndex()
{
    return int(PaperSizes().size()) - 1;
}

int MatchPaperSize(int width, int height, bool* landscape)
{
    const QList<PaperEntry>& sizes = PaperSizes();
    // Compared as 64-bit values so the difference of extreme ints cannot overflow.
    const auto within = [](int a, int b) { return std::abs(qint64(a) - qint64(b)) <= 9; };
    // The last entry is left out because its sides are zero.
    for (int i = 0; i < UserDefinedIndex(); ++i) {
        const PaperEntry& e = sizes.at(i);
        if (within(e.width, width) && within(e.height, height)) {
            if (landscape)
                *landscape = false;
            return i;
        }
        // A page of 16838 by 11906 matches A4 turned sideways, within 1 twip on each side, so
        // landscape is set.
        if (within(e.height, width) && within(e.width, height)) {
            if (landscape)
                *landscape = true;
            return i;
        }
    }
    // Without a match, a page wider than tall counts as landscape.
    if (landscape)
        *landscape = width > height;
    return UserDefinedIndex();
}

bool ValidPageValues(const std::optional<int>& left, const std::optional<int>& top,
                     const std::optional<int>& right, const std::optional<int>& bottom,
                     const std::optional<int>& width, const std::optional<int>& height)
{
    if (!left || !top || !right || !bottom || !width || !height)
        return false;
    const auto side = [](int v) { return v >= kMinPageTwips && v <= kMaxPageTwips; };
    if (!side(*width) || !side(*height))
        return false;
    if (*left <= 0 || *right <= 0 || *top <= 0 || *bottom <= 0)
        return false;
    // Margins that leave no room for text would be cut back silently by the document.
    if (qint64(*left) + *right > qint64(*width) - kMinTextTwips)
        return false;
    if (qint64(*top) + *bottom > qint64(*height) - kMinTextTwips)
        return false;
    return true;
}

} // namespace output
