// The desktop's notification store: scheduling only for times after now
// (on the device clock), cancelling all, the badge never below 0, and the
// history every step leaves.
#include <gtest/gtest.h>

#include "DeviceClock.h"
#include "MDCNoticeHelper.h"
#include "test_support.h"

using cocos2d::DeviceClock;

namespace {

class NoticeStore : public ::testing::Test {
protected:
    // Pins the device clock so scheduling sees now as 1700000000, and resets the shared singleton
    // so no test inherits another's entries, badge or history.
    void SetUp() override {
        DeviceClock::set(10.0, 1700000000.0);
        store->reset();
    }
    // Restores the system clock after the reset so later tests run on real time.
    void TearDown() override {
        store->reset();
        DeviceClock::useSystemClock();
    }
    MDCNoticeHelper* store = MDCNoticeHelper::sharedHelper();
};

}  // namespace

TEST_F(NoticeStore, SchedulesOnlyTimesAfterNowAndCancelsAll) {
    testsupport::LogCapture log;
    const struct {
        int time;
        bool scheduled;
    } rows[] = {{1700000000, false}, {1699999999, false}, {0, false}, {1700000001, true}, {1700086400, true}};
    for (const auto& row : rows) {
        EXPECT_EQ(row.scheduled, store->registerNotificationByTitle("t", "come back", row.time)) << row.time;
    }
    ASSERT_EQ(2u, store->scheduled().size());
    const LocalNotification& first = store->scheduled()[0];
    EXPECT_EQ("t", first.title);
    EXPECT_EQ("come back", first.body);
    EXPECT_DOUBLE_EQ(1700000001.0, first.fireTime);
    EXPECT_EQ("\xE7\xBB\xA7\xE7\xBB\xAD\xE9\x97\xAF\xE8\x8D\xA1", first.alertAction);
    EXPECT_EQ(1, first.badgeNumber);
    EXPECT_EQ(2u, log.count("+Notification: Register notification successfully +++"));
    EXPECT_EQ(3u, log.count("is not after now"));

    // A moment later "now" has moved on with the clock.
    DeviceClock::advance(5.0);
    EXPECT_FALSE(store->registerNotificationByTitle("t", "b", 1700000004));
    store->cancellAllNotifications();
    EXPECT_TRUE(store->scheduled().empty());
    // Only the two scheduled entries count; refused ones were never stored.
    EXPECT_EQ(2, store->cancelledCount());
    EXPECT_EQ(store->history().size(), log.lines().size()) << "every step is logged and recorded";
}

TEST_F(NoticeStore, BadgeMovesButNeverBelowZero) {
    // 2 - 1 gives 1, then 1 - 5 clamps to 0, a set of -3 clamps to 0, and adding 1 to INT_MAX
    // stays at INT_MAX.
    store->setApplicationIconBadgeNumber(2);
    store->adjustApplicationIconBadgeNumber(-1);
    EXPECT_EQ(1, store->getApplicationIconBadgeNumber());
    store->adjustApplicationIconBadgeNumber(-5);
    EXPECT_EQ(0, store->getApplicationIconBadgeNumber());
    store->setApplicationIconBadgeNumber(-3);
    EXPECT_EQ(0, store->getApplicationIconBadgeNumber());
    store->setApplicationIconBadgeNumber(2147483647);
    store->adjustApplicationIconBadgeNumber(1);
    EXPECT_EQ(2147483647, store->getApplicationIconBadgeNumber());
    // The last history line records the clamped value.
    EXPECT_EQ("+Notification: badge 2147483647", store->history().back());
}
