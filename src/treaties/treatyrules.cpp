/*
 * Holds the treaty rules that need no open table: how a stored date is shown, each catalogue
 * mode's query and row colours, the status picture names, and a small state of which language's
 * text is shown and which may be asked for.
 */
#include "treaties/treatyrules.h"

#include "common/tablecalls.h"

namespace treaties {

namespace {

} // namespace

QString TreatyDateText(const QString& stored)
{
    const QString date = stored.trimmed();
    // The no-date mark and an empty date both show as "-". For example, "19450101" becomes "-".
    if (date.isEmpty() || date == QLatin1String(kNoDate))
        return QStringLiteral("-");
    const QString shown = common::FormatDate(date, QStringLiteral("DD/MM/CCYY")).trimmed();
    // A date that FormatDate returns blank for also falls back to "-".
    return shown.isEmpty() ? QStringLiteral("-") : shown;
}

QString CatalogueQuery(CatalogueMode mode)
{
    return mode == CatalogueMode::Effective ? QStringLiteral("IDSTATUS=1") : QString();
}

std::optional<QColor> RowBackground(CatalogueMode mode, int row, const QString& statusName)
{
    if (mode == CatalogueMode::Effective) {
        // Rows 0, 2, 4 and so on are grey, so the first row is always shaded.
        if (row % 2 == 0)
            return QColor(225, 225, 225);
        return std::nullopt;
    }
    // The name is trimmed here again, so callers may pass the raw field text.
    const QString name = common::TrimTrailingSpace(statusName);
    if (name == QLatin1String(kStatusNotInForce))
        return QColor(247, 247, 136);
    if (name == QLatin1String(kStatusInForceChanged))
        return QColor(173, 247, 124);
    if (name == QLatin1String(kStatusTerminated))
        return QColor(229, 112, 112);
    return std::nullopt;
}

QString StatusIconName(int statusId)
{
    switch (statusId) {
    case 1:
        return QStringLiteral("IF.jpg");
    case 2:
        return QStringLiteral("NIF.jpg");
    case 3:
        return QStringLiteral("TM.jpg");
    case 4:
        return QStringLiteral("IFC.jpg");
    default:
        return {};
    }
}

void LanguageChoice::treatySelected(int indver)
{
    // Each selection resets to English whatever was shown before.
    m_english = true;
    m_indonesian = indver == 1;
}

bool LanguageChoice::wants(TreatyLanguage language) const
{
    // For a treaty with INDVER 0, Indonesian is never wanted. English is wanted only while
    // Indonesian is on screen.
    if (language == TreatyLanguage::Indonesian)
        return m_english && m_indonesian;
    return !m_english;
}

void LanguageChoice::shown(TreatyLanguage language)
{
    m_english = language == TreatyLanguage::English;
}

} // namespace treaties
