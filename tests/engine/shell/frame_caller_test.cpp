// The frame-skip step of the frame caller, driven tick by tick with a
// counting main loop in place of the director's.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "CCDirectorCaller.h"
#include "test_support.h"

USING_NS_CC;

namespace {

class FrameCallerTest : public ::testing::Test {
protected:
    void SetUp() override {
        caller = CCDirectorCaller::sharedDirectorCaller();
        // A counter stands in for the director's main loop, so each refresh shows whether a frame
        // ran.
        caller->setMainLoop([this] { ++runs; });
    }
    void TearDown() override {
        CCDirectorCaller::destroy();
        // unit and count are static and survive destroy(), so each test resets them.
        CCDirectorCaller::unit = CCDirectorCaller::count = CCDirectorCaller::kInitialUnit;
    }
    // Runs per refresh for n refreshes.
    std::vector<int> refresh(int n) {
        std::vector<int> perTick;
        for (int i = 0; i < n; ++i) {
            int before = runs;
            caller->refresh();
            perTick.push_back(runs - before);
        }
        return perTick;
    }
    // Sums the half-open range [from, to).
    static int sum(const std::vector<int>& v, size_t from, size_t to) {
        int s = 0;
        for (size_t i = from; i < to; ++i) s += v[i];
        return s;
    }

    CCDirectorCaller* caller = nullptr;
    int runs = 0;
};

TEST_F(FrameCallerTest, StartsAtOneAndAHalfBeforeAnyInterval) {
    EXPECT_FLOAT_EQ(1.5f, CCDirectorCaller::unit);
    EXPECT_FLOAT_EQ(CCDirectorCaller::unit, CCDirectorCaller::count);
    EXPECT_EQ(1, caller->interval);
    EXPECT_FALSE(caller->isRunning());
    EXPECT_EQ(0, sum(refresh(5), 0, 5));  // no link yet: refreshes run nothing
}

TEST_F(FrameCallerTest, FortySixOfEverySixtyAtOneFortySixth) {
    // A unit of 60/46 ≈ 1.304 refreshes per run is expected to give 46 runs in every 60 refreshes.
    caller->setAnimationInterval(1.0 / 46);
    EXPECT_EQ(1, caller->interval);
    EXPECT_FLOAT_EQ(60.0f / 46.0f, CCDirectorCaller::unit);
    EXPECT_FLOAT_EQ(CCDirectorCaller::unit, CCDirectorCaller::count);

    std::vector<int> perTick = refresh(600);
    EXPECT_EQ(1, perTick[0]) << "the first refresh runs the main loop";
    EXPECT_EQ(46, sum(perTick, 0, 60));
    // 600 / 1.304 ≈ 460; one run of slack allows for rounding in the float count.
    EXPECT_NEAR(460, sum(perTick, 0, 600), 1);
    for (size_t i = 0; i < perTick.size(); ++i) {
        // At most one run per refresh and never two skips in a row: the 14 skips in each 60
        // refreshes are spread out.
        ASSERT_LE(perTick[i], 1) << "two runs in refresh " << i;
        if (i > 0) {
            ASSERT_FALSE(perTick[i] == 0 && perTick[i - 1] == 0) << "skips bunched at " << i;
        }
    }
    // The caller's own run counter must match the runs seen here.
    EXPECT_EQ(caller->getMainLoopRuns(), (std::uint64_t)runs);
}

TEST_F(FrameCallerTest, EveryRefreshRunsAtOneSixtieth) {
    caller->setAnimationInterval(1.0 / 60);
    // A unit of exactly 1 means no refresh is skipped.
    EXPECT_FLOAT_EQ(1.0f, CCDirectorCaller::unit);
    std::vector<int> perTick = refresh(120);
    for (int n : perTick) ASSERT_EQ(1, n);
}

TEST_F(FrameCallerTest, StartMainLoopKeepsTheCountAndSetIntervalResetsIt) {
    caller->setAnimationInterval(1.0 / 46);
    // With the count at 2 here, a restart keeps it and only a new interval resets it to unit.
    refresh(2);  // run, then skip: count is now 2
    EXPECT_FLOAT_EQ(2.0f, CCDirectorCaller::count);
    caller->startMainLoop();
    EXPECT_FLOAT_EQ(2.0f, CCDirectorCaller::count);
    caller->setAnimationInterval(1.0 / 46);
    EXPECT_FLOAT_EQ(CCDirectorCaller::unit, CCDirectorCaller::count);
    EXPECT_EQ(1, refresh(1)[0]) << "after a reset the next refresh runs";
}

TEST_F(FrameCallerTest, IntervalOfTwoRefreshesFiresTheLinkEveryOtherRefresh) {
    caller->setAnimationInterval(2.0 / 60);
    // 2/60 s is two refreshes, so the link fires every other refresh.
    EXPECT_EQ(2, caller->interval);
    EXPECT_FLOAT_EQ(2.0f, CCDirectorCaller::unit);
    // The link fires on refreshes 1, 3, 5...; the count then needs two
    // firings per run, as the original pacing does.
    EXPECT_EQ(3, sum(refresh(12), 0, 12));
}

TEST_F(FrameCallerTest, MainLoopThatRestartsTheAnimationStillRunsOncePerRefresh) {
    caller->setAnimationInterval(1.0 / 46);
    // The main loop resets the interval from inside a refresh; that reset must not cause a second
    // run in the same refresh.
    caller->setMainLoop([this] {
        ++runs;
        caller->setAnimationInterval(1.0 / 46);  // as a return to the foreground does
    });
    std::vector<int> perTick = refresh(10);
    for (int n : perTick) ASSERT_LE(n, 1);
    EXPECT_GT(runs, 0);
}

TEST_F(FrameCallerTest, BadIntervalsAreRefusedAndNeverHang) {
    caller->setAnimationInterval(1.0 / 46);
    const float unitBefore = CCDirectorCaller::unit;
    testsupport::LogCapture log;
    // Zero, negative, NaN, infinite and huge intervals are each refused and logged once. The unit
    // and interval from 1/46 stay in place.
    for (double bad : {0.0, -1.0 / 46, std::nan(""), std::numeric_limits<double>::infinity(), 1e12}) {
        caller->setAnimationInterval(bad);
        EXPECT_FLOAT_EQ(unitBefore, CCDirectorCaller::unit) << bad;
        EXPECT_EQ(1, caller->interval) << bad;
    }
    EXPECT_EQ(5u, log.count("refused"));
    // After the refusals, pacing is still 46 runs per 60 refreshes.
    EXPECT_EQ(46, sum(refresh(60), 0, 60));
}

TEST_F(FrameCallerTest, IntervalShorterThanARefreshRunsEveryRefresh) {
    caller->setAnimationInterval(1e-9);  // a unit this small would never leave the step
    EXPECT_EQ(1, caller->interval);
    // An interval below one refresh is raised to a unit of 1, so every refresh runs.
    EXPECT_FLOAT_EQ(1.0f, CCDirectorCaller::unit);
    for (int n : refresh(30)) ASSERT_EQ(1, n);
}

TEST_F(FrameCallerTest, StoppedLinkRunsNothing) {
    caller->setAnimationInterval(1.0 / 60);
    // A stopped link runs nothing, and startMainLoop brings back one run per refresh at unit 1.
    caller->stopMainLoop();
    EXPECT_EQ(0, sum(refresh(10), 0, 10));
    caller->startMainLoop();
    EXPECT_EQ(10, sum(refresh(10), 0, 10));
}

}  // namespace
