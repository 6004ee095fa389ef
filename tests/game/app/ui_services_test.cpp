// The start-up's wiring: the request layer's spinner seam reaches the
// loading indicator (one counted touch lock per start, given back by each
// stop) and the notification helper reaches the platform's store.
#include <gtest/gtest.h>

#include "CCDirector.h"
#include "CCTouchDispatcher.h"
#include "DeviceClock.h"
#include "MDCNoticeHelper.h"
#include "client_scope.h"
#include "core/services/LoadingSpinner.h"
#include "helpers/CNotificationHelper.h"

USING_NS_CC;

TEST(UiServices, SpinnerSeamTakesTheTouchLockAndNoticesReachTheStore) {
    testsupport::ClientScope client({"ui helpers"});
    DeviceClock::set(1.0, 1700000000.0);
    CCTouchDispatcher* touches = CCDirector::sharedDirector()->getTouchDispatcher();
    GetLoadingSpinner()->start();
    GetLoadingSpinner()->start();
    EXPECT_EQ(2, touches->getDispatchLockCount());
    GetLoadingSpinner()->stop();
    EXPECT_FALSE(touches->isDispatchEvents());
    GetLoadingSpinner()->stop();
    EXPECT_EQ(0, touches->getDispatchLockCount());
    EXPECT_TRUE(touches->isDispatchEvents());

    MDCNoticeHelper* store = MDCNoticeHelper::sharedHelper();
    store->reset();
    extension::CNotificationHelper::sharedHelper()->registerNotification(1, "title", "body", 1700000000);
    extension::CNotificationHelper::sharedHelper()->registerNotification(2, "title", "body", 1700000060);
    ASSERT_EQ(1u, store->scheduled().size()) << "a notification at now is not scheduled";
    EXPECT_EQ("body", store->scheduled()[0].body);
    extension::CNotificationHelper::sharedHelper()->cancelAllNotifications();
    EXPECT_EQ(1, store->cancelledCount());

    store->reset();
}
