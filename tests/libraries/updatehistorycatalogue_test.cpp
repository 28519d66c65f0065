// The update history as the viewer lists it: the sample history newest first, and the header sorts
// (dates as dates with the undated first when rising, sizes by their bytes or, without them, by the
// numbers in their text).
#include "libraries/updatehistory.h"
#include "libtestenv.h"

#include <gtest/gtest.h>

using namespace libraries;
using namespace common;

namespace {

QStringList names(const UpdateHistoryCatalogue& c)
{
    QStringList out;
    for (const UpdateHistoryRow& r : c.rows())
        out << r.name;
    return out;
}

sampledata::UpdateHistoryEntry entry(std::int64_t id, const char* name, QDate date, const char* size,
                                     std::int64_t bytes)
{
    sampledata::UpdateHistoryEntry e;
    e.id = id;
    e.name = QLatin1String(name);
    e.date = date;
    e.size = QLatin1String(size);
    e.realSize = bytes;
    return e;
}

} // namespace

TEST(UpdateHistoryCatalogue, TheSampleHistoryNewestFirstThenSortedByColumn)
{
    LibTestEnv env;
    env.writeUpdateHistory(sampledata::SampleUpdateHistory());
    docview::TableSession tables(UpdateHistoryTablesSpec());
    ASSERT_TRUE(tables.open(md()));
    UpdateHistoryCatalogue c;
    int lastPercent = -1;
    ASSERT_FALSE(c.loadAll(md(), [&](int p) { lastPercent = p; }));
    EXPECT_EQ(lastPercent, 100);
    EXPECT_EQ(md().recordCount, 5);
    EXPECT_EQ(names(c), (QStringList{"UPD20150601P.zip", "UPD20150601.zip", "UPD20150504.zip", "UPD20150401.zip",
                                     "UPD20150302.zip"}));
    EXPECT_EQ(UpdateHistoryCells(c.rows().front()),
              (QStringList{"5", "1.", "UPD20150601P.zip", "01/06/2015", "48 KB"}));

    // "2,4 MB" is larger than "940 KB" though its text is not.
    c.sortBy(QStringLiteral("SIZE"), true);
    EXPECT_EQ(names(c), (QStringList{"UPD20150504.zip", "UPD20150302.zip", "UPD20150401.zip", "UPD20150601.zip",
                                     "UPD20150601P.zip"}));
    // Equal dates keep their first order; "No." stays with its row.
    c.sortBy(QStringLiteral("TGL"), false);
    EXPECT_EQ(names(c), (QStringList{"UPD20150302.zip", "UPD20150401.zip", "UPD20150504.zip", "UPD20150601P.zip",
                                     "UPD20150601.zip"}));
    EXPECT_EQ(c.rows().front().number, 5);
    tables.close();
}

TEST(UpdateHistoryCatalogue, UndatedRowsAndSizesWithoutBytes)
{
    LibTestEnv env;
    env.writeUpdateHistory({entry(1, "B.zip", QDate(2015, 2, 1), "10 KB", 0),
                            entry(2, "A.zip", QDate(), "95 KB", 0),
                            entry(3, "C.zip", QDate(2015, 1, 1), "900 KB", 0)});
    docview::TableSession tables(UpdateHistoryTablesSpec());
    ASSERT_TRUE(tables.open(md()));
    UpdateHistoryCatalogue c;
    ASSERT_FALSE(c.loadAll(md()));
    EXPECT_EQ(names(c), (QStringList{"B.zip", "C.zip", "A.zip"}));
    EXPECT_FALSE(c.rows().back().date.isValid());
    c.sortBy(QStringLiteral("TGL"), false);
    EXPECT_EQ(names(c), (QStringList{"A.zip", "C.zip", "B.zip"}));
    // Without recorded bytes the sizes sort by the numbers in their text, not letter by letter.
    c.sortBy(QStringLiteral("SIZE"), true);
    EXPECT_EQ(names(c), (QStringList{"C.zip", "A.zip", "B.zip"}));
    tables.close();
}

TEST(UpdateHistoryCatalogue, SizeTexts)
{
    const std::pair<const char*, std::int64_t> cases[] = {
        {"940 KB", 940 * 1024}, {"2,4 MB", 2516582}, {"1.5 gb", 1610612736}, {"512 B", 512},
        {" 48 KB ", 48 * 1024}, {"7", 7},           {"besar", -1},          {"", -1},
        {"1,2,3 MB", -1},
    };
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(SizeTextBytes(QLatin1String(text)), bytes) << text;
}
