// Long work and a close that comes while it yields: the stop request lives only while work runs,
// the steps a close leaves for later run once the outermost scope has unwound, in their order, and
// a loop's yield says when to end.
#include "common/yield.h"

#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>

using namespace common;

TEST(WorkScope, AStopAndTheStepsLeftForLaterLastUntilTheOutermostScopeHasEnded)
{
    QStringList log;
    // Nothing runs: no stop is kept for work that starts later, and a step runs at once.
    RequestWorkStop();
    EXPECT_FALSE(WorkStopRequested());
    AfterWork([&log] { log << QStringLiteral("at once"); });
    EXPECT_EQ(log, QStringList{QStringLiteral("at once")});
    log.clear();

    {
        const WorkScope outer;
        EXPECT_TRUE(WorkRunning());
        {
            const WorkScope inner;
            RequestWorkStop();
            AfterWork([&log] {
                // The stop has ended with the work: what a step starts runs whole.
                log << (WorkStopRequested() || WorkRunning() ? QStringLiteral("early")
                                                             : QStringLiteral("close"));
                AfterWork([&log] { log << QStringLiteral("given by a step"); });
            });
            AfterWork([&log] { log << QStringLiteral("engine"); });
        }
        EXPECT_TRUE(log.isEmpty()) << "the inner scope's end leaves the steps to the outer one";
        EXPECT_TRUE(WorkStopRequested());
    }
    EXPECT_EQ(log, (QStringList{QStringLiteral("close"), QStringLiteral("given by a step"),
                                QStringLiteral("engine")}));
    EXPECT_FALSE(WorkRunning());
    EXPECT_FALSE(WorkStopRequested());
}

TEST(WorkScope, ALoopEndsAtTheYieldDuringWhichTheCloseCame)
{
    const int interval = SetYieldInterval(0);
    int yields = 0;
    const auto hook = SetYieldHook([&yields] { ++yields; });
    int steps = 0;
    {
        const WorkScope work;
        // The close arrives as an event, as a click on the close box does.
        QTimer::singleShot(0, [] { RequestWorkStop(); });
        while (steps < 100 && YieldInWork())
            ++steps;
    }
    SetYieldHook(hook);
    SetYieldInterval(interval);
    // The yield that ran the close was the last one: the loop took no further step.
    EXPECT_EQ(yields, steps + 1);
    EXPECT_LT(steps, 100);
    EXPECT_FALSE(WorkStopRequested());
}

TEST(WorkScope, AStopButtonStopsItsOwnWorkAndTheWorkAroundItGoesOn)
{
    {
        const WorkScope command; // a window's command, which opened a search dialog
        {
            WorkScope search;
            {
                const WorkScope scan; // a walk the search runs
                EXPECT_FALSE(WorkStopRequested());
                search.requestStop();
                EXPECT_TRUE(WorkStopRequested()) << "the walk inside the stopped work stops too";
            }
            EXPECT_TRUE(WorkStopRequested());
        }
        EXPECT_FALSE(WorkStopRequested()) << "the stop ended with the search";
        {
            const WorkScope again; // the next search of the same dialog runs whole
            EXPECT_FALSE(WorkStopRequested());
        }
        {
            WorkScope search;
            // A close stops everything; a Stop meanwhile changes nothing of that.
            RequestWorkStop();
            search.requestStop();
        }
        EXPECT_TRUE(WorkStopRequested()) << "a close stops the work around the search as well";
    }
    EXPECT_FALSE(WorkStopRequested());
}

TEST(WorkScope, TheLastStepWaitsForEveryOtherStepWhicheverWasGivenFirst)
{
    QStringList log;
    const auto note = [&log](const char* what) { return [&log, what] { log << QLatin1String(what); }; };
    {
        // The program's end came first, a window's close after it: the window's close path runs
        // first, the engine's end last.
        const WorkScope work;
        AfterWorkLast(note("engine"));
        AfterWork(note("window"));
    }
    EXPECT_EQ(log, (QStringList{QStringLiteral("window"), QStringLiteral("engine")}));
    log.clear();

    {
        const WorkScope work;
        AfterWork([&log, note] {
            // A step that gives the end while further steps wait, and ends work of its own whose
            // end runs a step given meanwhile: the end still comes after all of them.
            AfterWorkLast(note("engine"));
            {
                const WorkScope own;
                AfterWork(note("given inside"));
            }
            log << QStringLiteral("first");
        });
        AfterWork(note("second"));
    }
    EXPECT_EQ(log, (QStringList{QStringLiteral("given inside"), QStringLiteral("first"),
                                QStringLiteral("second"), QStringLiteral("engine")}));
    log.clear();

    // Nothing waits: at once.
    AfterWorkLast(note("at once"));
    EXPECT_EQ(log, QStringList{QStringLiteral("at once")});
}
