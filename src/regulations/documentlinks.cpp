/*
 * Turns the HYPERLINK memo into a list of links, finds the link a text position falls inside, and
 * reads a link's target as a number. The list that ParseHyperlinkMemo builds is the one LinkAt
 * scans, and an entry's index in that list is the link index a click reports.
 */
#include "regulations/documentlinks.h"

#include <QRegularExpression>

namespace regulations {

namespace {
std::int32_t numberOrZero(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    // Blank, non-numeric or out-of-range text all give 0, and trimming lets " 12 " read as 12.
    return ok ? n : 0;
}
} // namespace

QList<DocumentLink> ParseHyperlinkMemo(const QString& memo)
{
    QList<DocumentLink> links;
    // Lines end in CR LF; a lone LF from a hand-edited memo separates lines too.
    static const QRegularExpression lineEnd(QStringLiteral("\r?\n"));
    const QStringList lines = memo.split(lineEnd);
    links.reserve(lines.size());
    for (const QString& line : lines) {
        // A missing field reads as an empty string through value(), so the line "7;5" becomes
        // ("7", 5, 0).
        const QStringList fields = line.split(QLatin1Char(';'));
        DocumentLink link;
        link.targetId = fields.value(0);
        link.startPos = numberOrZero(fields.value(1));
        link.endPos = numberOrZero(fields.value(2));
        links.append(link);
    }
    return links;
}

int LinkAt(const QList<DocumentLink>& links, std::int32_t position)
{
    // The scan runs in memo order, so where links overlap the earliest one wins.
    for (int i = 0; i < links.size(); ++i)
        if (links[i].startPos < position && position < links[i].endPos)
            return i;
    return -1;
}

std::optional<std::int32_t> LinkTarget(const DocumentLink& link)
{
    bool ok = false;
    const int id = link.targetId.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return id;
}

} // namespace regulations
