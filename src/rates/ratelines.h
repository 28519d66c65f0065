#pragma once
// The rate list of a KMK decree (DFKMK.DAFTARKURSKMK): rate lines separated by CR LF, each
// "currency;unit;rate". Nothing is converted or trimmed; the screen and the printed document
// decide what they show of each field.
#include <QString>
#include <QStringList>
#include <vector>

namespace rates {

// The memo cut at every CR LF. A lone CR or LF stays inside its line; every piece is a line,
// an empty one between two separators and after a final separator included. An empty memo
// holds no line.
QStringList SplitRateLines(const QString& memo);

// A line cut at every ";"; empty fields count ("A;;B" has three fields).
QStringList SplitRateFields(const QString& line);

// One line of the rate list as the rate grid shows it.
struct RateLineRow
{
    int number = 0;     // from 1
    QString currency;   // field 1 after one blank; empty when the line has no field at all
    QString unit;       // field 2 ("Per (/)")
    QString rate;       // field 3 ("Nilai Tukar")
    int fieldCount = 0; // fields the line really has (1 for an empty line)
};

// The grid rows of a memo: a missing field leaves its cell and the cells after it empty, so a
// short line shows what it has and an empty line only its number. Fields after the third are
// ignored.
std::vector<RateLineRow> RateGridRows(const QString& memo);

} // namespace rates
