#include <gtest/gtest.h>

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

TEST_F(DeviceClockTest, FollowsTheSystemUntilFrozen) {
    EXPECT_FALSE(DeviceClock::isFrozen());
    const double a = DeviceClock::now();
    EXPECT_GE(DeviceClock::now(), a);
    // Wall seconds agree with time() to within a second or two.
    EXPECT_NEAR(DeviceClock::wallNow(), (double)time(nullptr), 2.0);
    DeviceClock::advance(100.0);   // ignored while following the system
    EXPECT_LT(DeviceClock::now() - a, 50.0);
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
    EXPECT_NEAR(DeviceClock::wallNow(), (double)time(nullptr), 2.0);
}

TEST_F(DeviceClockTest, DirectorMeasuresFramesWithIt) {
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
