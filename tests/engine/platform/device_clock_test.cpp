/*
 * Tests DeviceClock, which follows the system steady and wall clocks until set() freezes it at
 * given readings. While frozen, advance() moves both readings by the same amount, and
 * useSystemClock() goes back to following the system. Clock state is global, so the fixture's
 * TearDown restores the system clock after every test. SystemBracket samples the system clocks
 * around a device reading to show that the reading falls between them. The last test shows the
 * director taking its frame delta from this clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "CCDirector.h"
#include "CCScene.h"
#include "DeviceClock.h"

USING_NS_CC;

namespace {
class DeviceClockTest : public ::testing::Test {
protected:
    void TearDown() override { DeviceClock::useSystemClock(); }
};
}  // namespace

// Readings of the system clocks taken just before and just after a device
// clock reading bracket it.
struct SystemBracket {
    // Both members are set when the bracket is built, so build it just before the device reading.
    time_t wallBefore = time(nullptr);
    double steadyBefore = steadySeconds();
    static double steadySeconds() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void expectAround(double monotonic, double wall) const {
        const double steadyAfter = steadySeconds();
        const time_t wallAfter = time(nullptr);
        EXPECT_LE(steadyBefore, monotonic);
        EXPECT_LE(monotonic, steadyAfter);
        EXPECT_LE((double)wallBefore, wall);
        // time() drops fractions while the device wall reading may keep them: with before 100, a
        // reading of 100.7 and after 100, the check 100.7 < 101 still holds.
        EXPECT_LT(wall, (double)wallAfter + 1.0);
    }
};

TEST_F(DeviceClockTest, FollowsTheSystemUntilFrozen) {
    EXPECT_FALSE(DeviceClock::isFrozen());
    DeviceClock::advance(100.0);   // ignored while following the system
    SystemBracket bracket;
    const double monotonic = DeviceClock::now(), wall = DeviceClock::wallNow();
    bracket.expectAround(monotonic, wall);
}

TEST_F(DeviceClockTest, FrozenClockMovesOnlyWhenAdvanced) {
    DeviceClock::set(10.0, 1700000000.0);
    EXPECT_TRUE(DeviceClock::isFrozen());
    EXPECT_EQ(10.0, DeviceClock::now());
    EXPECT_EQ(1700000000.0, DeviceClock::wallNow());
    DeviceClock::advance(0.333);
    EXPECT_DOUBLE_EQ(10.333, DeviceClock::now());
    EXPECT_DOUBLE_EQ(1700000000.333, DeviceClock::wallNow());
    DeviceClock::useSystemClock();
    EXPECT_FALSE(DeviceClock::isFrozen());
    SystemBracket bracket;
    const double monotonic = DeviceClock::now(), wall = DeviceClock::wallNow();
    bracket.expectAround(monotonic, wall);
}

TEST_F(DeviceClockTest, DirectorMeasuresFramesWithIt) {
    // Only the monotonic reading is fixed here, and it is all the director's delta needs: the two
    // frames see 5.0 and then 5.25.
    DeviceClock::set(5.0);
    CCDirector* director = CCDirector::sharedDirector();
    director->setClock(nullptr);   // back to the default clock
    director->runWithScene(CCScene::create());
    director->mainLoop();
    DeviceClock::advance(0.25);
    director->mainLoop();
    EXPECT_FLOAT_EQ(0.25f, director->getDeltaTime());
    CCDirector::purgeSharedDirector();
}
