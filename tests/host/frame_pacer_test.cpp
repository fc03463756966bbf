// Frame pacing on a settable clock: every frame is shown, none sooner than a refresh after the last.
#include "host/frame_pacer.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

struct PacedDisplay {
    int64_t now = 1000;
    int64_t presentCost = 0;  // how long a present takes (a display that waits: the rest of the period)
    std::vector<int64_t> shown;
    host::FramePacer pacer{[this] { return now; }, [this](int64_t micros) { now += micros; }};

    void Frame(int64_t work) {
        now += work;
        pacer.BeforePresent();
        now += presentCost;
        shown.push_back(now);
        pacer.AfterPresent();
    }
    int64_t ShortestInterval() const {
        int64_t shortest = INT64_MAX;
        for (size_t i = 1; i < shown.size(); ++i) shortest = std::min(shortest, shown[i] - shown[i - 1]);
        return shortest;
    }
};

TEST(FramePacer, HoldsPresentsToTheRefreshAndShowsEveryFrame) {
    struct Case { int hertz; int64_t period; int64_t work; };
    for (Case c : {Case{60, 16666, 200}, Case{75, 13333, 5000}, Case{0, 16666, 200}, Case{144, 6944, 100},
                   Case{5, 16666, 0}}) {
        PacedDisplay d;
        d.pacer.SetRefreshRate(c.hertz);
        for (int i = 0; i < 50; ++i) d.Frame(c.work);
        EXPECT_EQ(d.shown.size(), 50u) << c.hertz;
        EXPECT_GE(d.ShortestInterval(), c.period) << c.hertz;
        // Held back to the refresh, not beyond it: 49 intervals of one period each.
        EXPECT_LT(d.shown.back() - d.shown.front(), 49 * (c.period + 1)) << c.hertz;
    }
}

TEST(FramePacer, SlowFramesAreNotHeldFurther) {
    PacedDisplay d;
    d.pacer.SetRefreshRate(60);
    for (int i = 0; i < 10; ++i) d.Frame(40000);
    EXPECT_EQ(d.ShortestInterval(), 40000);
}

TEST(FramePacer, TrustsADisplayThatWaitsAndTakesOverFromOneThatDoesNot) {
    PacedDisplay waits;
    waits.pacer.SetRefreshRate(60);
    waits.pacer.SetDisplayWaits(true);
    waits.presentCost = 16000;
    for (int i = 0; i < 20; ++i) waits.Frame(700);
    EXPECT_FALSE(waits.pacer.Pacing());
    EXPECT_EQ(waits.ShortestInterval(), 16700);

    PacedDisplay claims;
    claims.pacer.SetRefreshRate(60);
    claims.pacer.SetDisplayWaits(true);
    for (int i = 0; i < 20; ++i) claims.Frame(100);
    EXPECT_TRUE(claims.pacer.Pacing());
    std::vector<int64_t> later(claims.shown.begin() + 5, claims.shown.end());
    for (size_t i = 1; i < later.size(); ++i) EXPECT_GE(later[i] - later[i - 1], 16666);
}

TEST(FramePacer, AnIdleLoopWaitsForTheNextRefreshOnlyWhenNothingWasShownSinceItsLastTurn) {
    PacedDisplay d;
    d.pacer.SetRefreshRate(60);
    EXPECT_EQ(d.pacer.IdleWaitMicros(), 0);  // nothing shown yet
    d.Frame(0);
    const int64_t shown = d.now;
    EXPECT_EQ(d.pacer.IdleWaitMicros(), 0);  // the turn right after a present
    d.now += 2000;
    EXPECT_EQ(d.pacer.IdleWaitMicros(), 16666 - 2000);
    d.now = shown + 16666 + 5000;  // a refresh passed without a present
    EXPECT_EQ(d.pacer.IdleWaitMicros(), 2 * 16666 - 16666 - 5000);
    d.Frame(0);
    EXPECT_EQ(d.pacer.IdleWaitMicros(), 0);
}

}  // namespace
