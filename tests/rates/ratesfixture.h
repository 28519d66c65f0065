#pragma once
// Small rate tables written into a temporary database folder, with the program-wide state
// pointing at them (engine started, `databaseFolder` set).
#include "common/state.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <vector>

namespace ratestest {

// The locale the rate texts are checked under: Indonesian grouping and decimal marks.
inline const QLocale kId(QLocale::Indonesian, QLocale::Indonesia);

struct Decree
{
    std::int32_t id = 0;
    QString start; // CCYYMMDD, or blanks/empty for no date
    QString end;
    std::int32_t ruleId = 0;
    QString rates; // DAFTARKURSKMK
};

struct Rule
{
    std::int32_t id = 0;
    QString number;
    QByteArray body; // RTF
};

struct Code
{
    QString code;
    QString name;
    std::int32_t unit = 1;
};

// One DFBIDATA record: its date and the values of the rate fields, in field order.
struct RateDay
{
    QString date; // CCYYMMDD
    std::vector<double> values;
};

class RatesFixture
{
public:
    RatesFixture();
    ~RatesFixture();

    common::ModDefinition& state() { return common::md(); }
    QString folder() const { return m_dir.path() + QLatin1Char('/'); }

    void writeDecrees(const std::vector<Decree>& decrees);
    void writeRules(const std::vector<Rule>& rules);
    // DFBIDATA with ID, SHOWTGL, four filler fields, then `rateFields` (names as given).
    void writeRateDays(const QStringList& rateFields, const std::vector<RateDay>& days);
    void writeCodes(const std::vector<Code>& codes);

    // Every table of the engine that is open now.
    int openTables() const;

private:
    QTemporaryDir m_dir;
};

} // namespace ratestest
