/*
 * Turns a rate memo into numbered grid rows: lines split at CR LF, fields at ';', with the
 * currency, unit and rate taken from fields 1 to 3.
 */
#include "rates/ratelines.h"

namespace rates {

QStringList SplitRateLines(const QString& memo)
{
    // `split` of an empty text would give one empty line, and so one row; an empty memo gives
    // none.
    if (memo.isEmpty())
        return {};
    // Empty parts are kept, so a memo ending in CR LF gives a last empty line, which still gets
    // its number.
    return memo.split(QStringLiteral("\r\n"), Qt::KeepEmptyParts);
}

QStringList SplitRateFields(const QString& line)
{
    return line.split(QLatin1Char(';'), Qt::KeepEmptyParts);
}

std::vector<RateLineRow> RateGridRows(const QString& memo)
{
    std::vector<RateLineRow> rows;
    const QStringList lines = SplitRateLines(memo);
    rows.reserve(std::size_t(lines.size()));
    int number = 0;
    for (const QString& line : lines) {
        const QStringList fields = SplitRateFields(line);
        RateLineRow row;
        row.number = ++number;
        row.fieldCount = int(fields.size());
        // An empty line is one empty field: it shows only its number.
        if (!line.isEmpty())
            row.currency = QLatin1Char(' ') + fields.at(0);
        // `value` gives an empty text for a field the line lacks, so a short line leaves its later
        // cells empty.
        row.unit = fields.value(1);
        row.rate = fields.value(2);
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace rates
