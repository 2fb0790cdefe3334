/*
 * Checks the wait that gathers changes into one batch: it is due after a quiet spell, 300 ms here,
 * but no later than 2 s after the first change. The times are handed in, so no case sleeps.
 */
#include "watch/Settle.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using watch::Clock;
using watch::Settle;

TEST(Settle, NothingChangedIsNeverDue)
{
    Settle settle(300ms, 2s);
    EXPECT_FALSE(settle.Due());
    EXPECT_FALSE(settle.Settled(Clock::time_point() + 1h));
}

TEST(Settle, EachChangePutsOffTheDueTimeUntilTheLongestWait)
{
    const Clock::time_point t0 = Clock::time_point() + 1h;
    Settle settle(300ms, 2s);
    settle.Changed(t0, "a");
    EXPECT_EQ(*settle.Due(), t0 + 300ms);
    settle.Changed(t0 + 200ms, "b");
    EXPECT_EQ(*settle.Due(), t0 + 500ms);
    EXPECT_FALSE(settle.Settled(t0 + 499ms));
    EXPECT_TRUE(settle.Settled(t0 + 500ms));
    // A source that keeps changing is still due at the longest wait.
    for (auto t = t0 + 200ms; t < t0 + 5s; t += 100ms)
        settle.Changed(t, "c");
    // The last change, at t0 + 4.9 s, would alone give t0 + 5.2 s; the limit counts from the first
    // change, at t0.
    EXPECT_EQ(*settle.Due(), t0 + 2s);
}

TEST(Settle, TakeGivesEachPathOnceAndStartsAfresh)
{
    const Clock::time_point t0 = Clock::time_point() + 1h;
    Settle settle(300ms, 2s);
    settle.Changed(t0, "/f/b.url");
    settle.Changed(t0, "/f/a.url");
    settle.Changed(t0, "/f/b.url");
    EXPECT_EQ(settle.Take(), (std::set<std::string>{"/f/a.url", "/f/b.url"}));
    EXPECT_FALSE(settle.Due());
    settle.Changed(t0 + 10s, "/f/c.url");
    // Take forgets the first change as well: with t0 kept, the limit would give t0 + 2 s.
    EXPECT_EQ(*settle.Due(), t0 + 10s + 300ms);
}

} // namespace
