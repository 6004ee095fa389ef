/*
 * Checks that watchAp and watchPoint return a widget's anchor point and position, and the zero
 * point for a null pointer. The fake type offers only those two getters.
 */
#include <gtest/gtest.h>

#include "core/util/WidgetWatch.h"

namespace {

struct FakeWidget {
    cocos2d::CCPoint getAnchorPoint() const { return cocos2d::CCPoint(0.5f, 1.0f); }
    cocos2d::CCPoint getPosition() const { return cocos2d::CCPoint(10.0f, 20.0f); }
};

}  // namespace

TEST(WidgetWatch, AnswersAnchorAndPositionOrZero) {
    FakeWidget widget;
    EXPECT_TRUE(watchAp(&widget).equals(cocos2d::CCPoint(0.5f, 1.0f)));
    EXPECT_TRUE(watchPoint(&widget).equals(cocos2d::CCPoint(10.0f, 20.0f)));
    EXPECT_TRUE(watchAp(static_cast<FakeWidget*>(nullptr)).equals(cocos2d::CCPointZero));
    EXPECT_TRUE(watchPoint(static_cast<FakeWidget*>(nullptr)).equals(cocos2d::CCPointZero));
}
