// The game's device-time readings follow the engine's one device clock: the
// wall clock by default, a frozen clock in tests.
#include <gtest/gtest.h>

#include <ctime>

#include "DeviceClock.h"
#include "core/util/DeviceTime.h"
#include "core/util/TimeFormatUtil.h"
#include "data/GKTools.h"

USING_NS_CC;

namespace {

class DeviceTimeTest : public ::testing::Test {
protected:
    // A test may leave the clock frozen, so TearDown returns to the system clock to keep the
    // frozen time out of later tests.
    void TearDown() override { DeviceClock::useSystemClock(); }
};

TEST_F(DeviceTimeTest, TheWallClockUntilTheClockIsFrozen) {
    // Reading between two time() calls checks that the default clock is the wall clock.
    const time_t before = time(nullptr);
    const time_t now = DeviceTimeNow();
    const time_t after = time(nullptr);
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
    const double first = DeviceMonotonicSeconds();
    EXPECT_LE(first, DeviceMonotonicSeconds());

    // set takes the monotonic seconds first and the wall time second; the .25 fraction reads back
    // as 250000 microseconds.
    DeviceClock::set(0.0, 1700000000.25);
    EXPECT_EQ(DeviceTimeNow(), 1700000000);
    EXPECT_EQ(DeviceTimeOfDay().tv_usec, 250000);

    DeviceClock::useSystemClock();
    EXPECT_GE(DeviceTimeNow(), after);
}

TEST_F(DeviceTimeTest, AFrozenClockMovesOnlyWhenTold) {
    DeviceClock::set(0.0, 100.999999);
    // 100.999999 plus one microsecond carries into the next second: 101 with 0 microseconds.
    DeviceClock::advance(0.000001);
    EXPECT_EQ(DeviceTimeNow(), 101);
    EXPECT_EQ(DeviceTimeOfDay().tv_usec, 0);
    DeviceClock::advance(2.5);
    EXPECT_EQ(DeviceTimeNow(), 103);
    // The monotonic reading counts only the advances from its start at 0: 0.000001 + 2.5.
    EXPECT_DOUBLE_EQ(DeviceMonotonicSeconds(), 2.500001);
    DeviceClock::advance(-5);   // time does not run backwards
    EXPECT_EQ(DeviceTimeNow(), 103);
    DeviceClock::set(7.0, -0.5);   // before 1970: seconds floor, microseconds stay positive
    EXPECT_EQ(DeviceTimeOfDay().tv_sec, -1);
    EXPECT_EQ(DeviceTimeOfDay().tv_usec, 500000);
    EXPECT_DOUBLE_EQ(DeviceMonotonicSeconds(), 7.0);
}

TEST_F(DeviceTimeTest, TheDayBoundaryFollowsTheDeviceClock) {
    const time_t noon = 1700000000;
    DeviceClock::set(0.0, noon);
    EXPECT_EQ(GK_TOOLS::BeginningOfDay(), CTimeFormatUtil::LocalBeginningOfDay(noon));
    // After three days, the beginning of day moves with the frozen clock.
    DeviceClock::advance(3 * 86400);
    EXPECT_EQ(GK_TOOLS::BeginningOfDay(), CTimeFormatUtil::LocalBeginningOfDay(noon + 3 * 86400));
}

}  // namespace
