// The one device clock: the wall clock by default, a set clock in tests,
// and the device-time readers that follow it.
#include <gtest/gtest.h>

#include <ctime>

#include "core/util/DeviceClock.h"
#include "core/util/TimeFormatUtil.h"
#include "data/GKTools.h"

namespace {

class DeviceClockTest : public ::testing::Test {
protected:
    void TearDown() override { SetDeviceClock(nullptr); }
};

TEST_F(DeviceClockTest, TheWallClockUntilAnotherIsInstalled) {
    const time_t before = time(nullptr);
    const time_t now = DeviceTimeNow();
    const time_t after = time(nullptr);
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
    const double first = DeviceMonotonicSeconds();
    EXPECT_LE(first, DeviceMonotonicSeconds());

    ManualDeviceClock manual(1700000000, 250000);
    SetDeviceClock(&manual);
    EXPECT_EQ(GetDeviceClock(), &manual);
    EXPECT_EQ(DeviceTimeNow(), 1700000000);
    EXPECT_EQ(DeviceTimeOfDay().tv_usec, 250000);

    SetDeviceClock(nullptr);
    EXPECT_NE(GetDeviceClock(), &manual);
    EXPECT_GE(DeviceTimeNow(), after);
}

TEST_F(DeviceClockTest, ASetClockMovesOnlyWhenTold) {
    ManualDeviceClock manual(100, 999999);
    SetDeviceClock(&manual);
    manual.advance(0.000001);
    EXPECT_EQ(DeviceTimeNow(), 101);
    EXPECT_EQ(DeviceTimeOfDay().tv_usec, 0);
    manual.advance(2.5);
    EXPECT_EQ(DeviceTimeNow(), 103);
    EXPECT_DOUBLE_EQ(DeviceMonotonicSeconds(), 2.500001);
    manual.advance(-5);   // time does not run backwards
    EXPECT_EQ(DeviceTimeNow(), 103);
    manual.set(-1, 500000);   // before 1970: seconds floor, microseconds stay positive
    EXPECT_EQ(DeviceTimeOfDay().tv_sec, -1);
    EXPECT_EQ(DeviceTimeOfDay().tv_usec, 500000);
    EXPECT_DOUBLE_EQ(DeviceMonotonicSeconds(), 2.500001);   // setting the wall clock leaves it
}

TEST_F(DeviceClockTest, TheDayBoundaryFollowsTheDeviceClock) {
    const time_t noon = 1700000000;
    ManualDeviceClock manual(noon);
    SetDeviceClock(&manual);
    EXPECT_EQ(GK_TOOLS::BeginningOfDay(), CTimeFormatUtil::LocalBeginningOfDay(noon));
    manual.advance(3 * 86400);
    EXPECT_EQ(GK_TOOLS::BeginningOfDay(), CTimeFormatUtil::LocalBeginningOfDay(noon + 3 * 86400));
}

}  // namespace
