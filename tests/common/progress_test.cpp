// The two percent rules (a walk's, halves to the even neighbour, bounded to 0..100; the other,
// halves away from zero, all done when there is nothing to do) and the reporter that hands each
// value on once.
#include "common/progress.h"

#include <gtest/gtest.h>
#include <vector>

using namespace common;

TEST(WalkPercent, RoundsHalvesToEvenWithinBounds)
{
    // Halves to the even neighbour, other fractions to the nearest, nothing done without a total,
    // never past the bounds, counts past 32 bits.
    const struct
    {
        std::int64_t done, total;
        int percent;
    } cases[] = {{1, 8, 12},  {3, 8, 38},  {5, 8, 62}, {1, 200, 0},
                 {3, 200, 2}, {1, 3, 33},  {2, 3, 67}, {8, 8, 100},
                 {5, 5, 100}, {0, 0, 0},   {5, 0, 0},  {1, 0, 0},
                 {1, -4, 0},  {9, 8, 100}, {-1, 8, 0}, {4'000'000'001, 8'000'000'000, 50}};
    for (const auto& c : cases)
        EXPECT_EQ(WalkPercent(c.done, c.total), c.percent) << c.done << "/" << c.total;
}

TEST(PercentOf, RoundsHalvesAwayFromZeroAndCountsNothingToDoAsDone)
{
    const struct
    {
        std::int64_t done, total;
        int percent;
    } cases[] = {{1, 8, 13},  {3, 8, 38},  {5, 8, 63},   {1, 200, 1},
                 {1, 3, 33},  {2, 3, 67},  {8, 8, 100},  {0, 5, 0},
                 {0, 0, 100}, {5, 0, 100}, {1, -4, 100}, {4'000'000'001, 8'000'000'000, 50}};
    for (const auto& c : cases)
        EXPECT_EQ(PercentOf(c.done, c.total), c.percent) << c.done << "/" << c.total;
}

TEST(PercentReporter, HandsEachValueOnceInTheWalksOrder)
{
    const struct
    {
        std::int64_t total;
        PercentRule rule;
        std::vector<int> reported; // after steps 1..total
    } cases[] = {
        {1, WalkPercent, {100}},
        {3, WalkPercent, {33, 67, 100}},
        {8, WalkPercent, {12, 25, 38, 50, 62, 75, 88, 100}},
        {8, PercentOf, {13, 25, 38, 50, 63, 75, 88, 100}},
    };
    for (const auto& c : cases) {
        std::vector<int> seen;
        PercentReporter percent([&seen](int p) { seen.push_back(p); }, c.total, c.rule);
        for (std::int64_t done = 1; done <= c.total; ++done)
            percent.step(done);
        EXPECT_EQ(seen, c.reported) << c.total;
    }

    // A long walk: every value from 0 to 100 once, in order.
    std::vector<int> seen;
    PercentReporter percent([&seen](int p) { seen.push_back(p); }, 400);
    for (std::int64_t done = 1; done <= 400; ++done)
        percent.step(done);
    ASSERT_EQ(seen.size(), 101u);
    for (int i = 0; i <= 100; ++i)
        EXPECT_EQ(seen[std::size_t(i)], i);

    // No one to tell: the walk goes on without a word.
    PercentReporter quiet({}, 5);
    quiet.step(3);
}
