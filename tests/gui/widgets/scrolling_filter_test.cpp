// Pan, flick, pinch, ease back and navigation of a layer's scroll-on widget
// (a 2272x1280 map in a 1136x640 window), with injected touches and a
// stepped clock; and the ways a navigation gives touch dispatch back.
#include <cmath>

#include "widget_test_support.h"
#include "widgets/UIPanel.h"

using namespace guitest;

namespace {

class Scrolling : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        map = container<UIPanel>("map", -500, -300, 2272, 1280);
        map->setAnchorPoint(CCPoint(0, 0));
        layer->addWidget(map);
        layer->setScrollOnWidget(map);
    }
    UIScrollingFilter* filter() { return input()->getScrollingFilter(); }
    CCPoint pos() { return map->getPosition(); }
    // Runs the layer's input step for the given time, 0.05 s at a time.
    void run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) wait(0.05f);
    }
    static bool finite(const CCPoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
    UIPanel* map = nullptr;
};

}  // namespace

TEST_F(Scrolling, MinimumScaleCoversTheWindow) {
    EXPECT_FLOAT_EQ(0.5f, layer->getMinScale());
    layer->scaleScrollWidgetToMinimum();
    EXPECT_FLOAT_EQ(0.5f, map->getScale());
    // At the minimum scale the map exactly covers the window: only (0, 0) fits.
    EXPECT_EQ(CCPoint(0, 0), pos());
}

TEST_F(Scrolling, APanStartsBeyondSixtyPointsAndThenCancelsTheWidget) {
    UIWidget* button = box("button", 400, 200, 200, 200);
    recorder->listen(button);
    button->addLongPressedEvent(nullptr, nullptr);
    layer->addWidget(button);
    const struct {
        float dx;
        bool pans;
    } rows[] = {{60.f, false}, {60.01f, true}};
    for (const auto& row : rows) {
        map->setPosition(CCPoint(-500, -300));
        log.clear();
        wait(1.f);
        down({{0, 500, 300}});
        moveTo({{0, 500 + row.dx, 300}});
        EXPECT_EQ(row.pans, filter()->isPanning()) << row.dx;
        EXPECT_FLOAT_EQ(row.pans ? -500 + row.dx : -500.f, pos().x) << row.dx;
        // Once panning, the map follows every move, even back near the start.
        moveTo({{0, 510, 300}});
        EXPECT_FLOAT_EQ(row.pans ? -490.f : -500.f, pos().x);
        wait(0.5f);   // no flick
        up({{0, 510, 300}});
        EXPECT_EQ(row.pans ? "button cancel" : "button release", log.back()) << row.dx;
    }
}

TEST_F(Scrolling, AFlickUnderThreeTenthsOfASecondSlidesAndStopsAtABound) {
    const struct {
        float held;
        bool slides;
    } rows[] = {{0.29f, true}, {0.3f, false}};
    for (const auto& row : rows) {
        map->setPosition(CCPoint(-500, -300));
        wait(1.f);
        down({{0, 500, 300}});
        moveTo({{0, 600, 300}});
        wait(row.held);
        up({{0, 600, 300}});
        EXPECT_EQ(row.slides, filter()->isSliding()) << row.held;
        run(0.1f);
        EXPECT_EQ(row.slides, pos().x > -400.f) << row.held << " at " << pos().x;
        run(1.f);
        EXPECT_FALSE(filter()->isSliding());
    }
    // A fast flick toward the right edge stops exactly on the bound.
    map->setPosition(CCPoint(-300, -300));
    wait(1.f);
    down({{0, 500, 300}});
    moveTo({{0, 580, 300}});
    wait(0.05f);
    up({{0, 580, 300}});
    run(1.f);
    EXPECT_FLOAT_EQ(0.f, pos().x);
    EXPECT_FLOAT_EQ(-300.f, pos().y);
    EXPECT_FALSE(filter()->isSliding());
}

TEST_F(Scrolling, PinchStaysBetweenTheMinimumAndTwiceAndEasesBackToOne) {
    down({{0, 468, 320}});
    down({{1, 668, 320}});   // 200 apart about the window centre
    EXPECT_EQ(UI_GESTURE_PINCH, input()->getGestureFlags());
    moveTo({{1, 1068, 320}});   // 600 apart: sqrt(3)
    EXPECT_NEAR(std::sqrt(3.f), map->getScale(), 1e-4);
    moveTo({{1, 1468, 320}});   // 1000 apart: sqrt(5), clamped
    EXPECT_FLOAT_EQ(2.f, map->getScale());
    moveTo({{1, 478, 320}});    // 10 apart
    EXPECT_FLOAT_EQ(0.5f, map->getScale());
    moveTo({{1, 1468, 320}});
    ASSERT_FLOAT_EQ(2.f, map->getScale());
    // Lifting either finger ends the pinch; above 1 it eases back in 0.6 s
    // about the window centre.
    const CCPoint centre = map->getContainerNode()->convertToNodeSpace(CCPoint(568, 320));
    up({{1, 1468, 320}});
    EXPECT_EQ(0, input()->getGestureFlags());
    EXPECT_TRUE(filter()->isNavigating());
    moveTo({{0, 400, 320}});   // the remaining finger moves nothing
    up({{0, 400, 320}});
    run(0.3f);
    EXPECT_GT(map->getScale(), 1.f);
    EXPECT_LT(map->getScale(), 2.f);
    run(0.35f);
    EXPECT_FLOAT_EQ(1.f, map->getScale());
    EXPECT_FALSE(filter()->isNavigating());
    const CCPoint world = map->getContainerNode()->convertToWorldSpace(centre);
    EXPECT_NEAR(568.f, world.x, 1.f);
    EXPECT_NEAR(320.f, world.y, 1.f);
    // Released at 1 or below, the scale stays.
    down({{0, 468, 320}});
    down({{1, 668, 320}});
    moveTo({{1, 568, 320}});
    const float scale = map->getScale();
    up({{1, 568, 320}});
    up({{0, 468, 320}});
    run(1.f);
    EXPECT_FLOAT_EQ(scale, map->getScale());
    EXPECT_LT(scale, 1.f);
}

TEST_F(Scrolling, NavigationLandsOnItsTargetWithoutOvershootAndGivesInputBackOnce) {
    // Content point (1000, 500) to the window centre: the map at (-432, -180).
    layer->moveToTargetBy(1000, 500, 1.f, 1.f, 1);
    EXPECT_FALSE(dispatcher()->isDispatchEvents());
    std::vector<CCPoint> path;
    for (int i = 0; i < 25; ++i) {
        wait(0.05f);
        path.push_back(pos());
    }
    for (size_t i = 1; i < path.size(); ++i) {
        EXPECT_GE(path[i].x, path[i - 1].x) << i;   // from -500 up to -432, never past it
        EXPECT_LE(path[i].x, -432.f + 1e-3f) << i;
        EXPECT_GE(path[i].y, path[i - 1].y) << i;   // from -300 up to -180, never past it
        EXPECT_LE(path[i].y, -180.f + 1e-3f) << i;
    }
    EXPECT_NEAR(-432.f, pos().x, 1e-3);
    EXPECT_NEAR(-180.f, pos().y, 1e-3);
    EXPECT_TRUE(dispatcher()->isDispatchEvents());
    // Reported once: a plain "off" set afterwards by other code stays off.
    dispatcher()->setDispatchEvents(false, false);
    run(0.5f);
    EXPECT_FALSE(dispatcher()->isDispatchEvents());
    dispatcher()->setDispatchEvents(true, false);
    // A target already at the window centre starts nothing.
    layer->moveToTargetBy(1000, 500, 1.f, 1.f, 1);
    EXPECT_TRUE(dispatcher()->isDispatchEvents());
    EXPECT_FALSE(filter()->isNavigating());
    // Mode 0 is refused.
    EXPECT_FALSE(filter()->moveScrollNodeToBy(0, 0, 1.f, 1.f, 0));
}

TEST_F(Scrolling, NoPositionBecomesNaN) {
    // A zero duration lands at the next step.
    layer->moveToTargetBy(1000, 500, 1.f, 0.f, 1);
    wait(0.01f);
    EXPECT_TRUE(finite(pos()));
    EXPECT_NEAR(-432.f, pos().x, 1e-3);
    EXPECT_TRUE(dispatcher()->isDispatchEvents());
    // A release in the very instant of the press: no speed, no slide.
    down({{0, 500, 300}});
    moveTo({{0, 700, 300}});
    up({{0, 700, 300}});
    EXPECT_FALSE(filter()->isSliding());
    run(0.2f);
    EXPECT_TRUE(finite(pos()));
    // Two fingers landing on one point give no ratio to pinch by.
    down({{0, 500, 300}});
    down({{1, 500, 300}});
    moveTo({{1, 600, 300}});
    EXPECT_TRUE(std::isfinite(map->getScale()));
    EXPECT_TRUE(finite(pos()));
    up({{1, 600, 300}});
    up({{0, 500, 300}});
    // A scroll-on widget without content keeps the minimum scale at 1.
    UIPanel* empty = container<UIPanel>("empty", 0, 0, 0, 0);
    layer->addWidget(empty);
    layer->setScrollOnWidget(empty);
    EXPECT_FLOAT_EQ(1.f, layer->getMinScale());
    layer->moveToTargetBy(10, 10, 1.f, 0.5f, 1);
    run(0.6f);
    EXPECT_TRUE(finite(empty->getPosition()));
    EXPECT_TRUE(dispatcher()->isDispatchEvents());
}

TEST_F(Scrolling, ANavigationStartedMidTouchDoesNotLeaveInputDead) {
    struct Navigator : CCObject {
        UILayer* layer;
        void go(CCObject*) { layer->moveToTargetBy(1000, 500, 1.f, 0.5f, 1); }
    };
    Navigator* navigator = new Navigator();
    navigator->layer = layer;
    UIWidget* button = box("button", 400, 200, 200, 200);
    recorder->listen(button);
    button->addPushDownEvent(navigator, coco_pushselector(Navigator::go));
    layer->addWidget(button);
    down({{0, 500, 300}});
    // The rest of this touch cannot arrive: the button is let go at once.
    EXPECT_EQ((Log{"button cancel"}), log);
    EXPECT_EQ(0, input()->getGestureFlags());
    up({{0, 500, 300}});   // dropped: dispatch is off
    run(0.6f);
    EXPECT_TRUE(dispatcher()->isDispatchEvents());
    EXPECT_NEAR(-432.f, pos().x, 1e-3);
    button->addPushDownEvent(recorder, coco_pushselector(Recorder::onPush));
    log.clear();
    tap(500, 300);
    EXPECT_EQ((Log{"button push-down", "button release"}), log);
    navigator->release();
}

TEST_F(Scrolling, ASystemCancelEndsTheSequenceSoASlideCanRun) {
    down({{0, 500, 300}});
    moveTo({{0, 600, 300}});
    cancel({{0, 600, 300}});
    EXPECT_EQ(0, input()->getGestureFlags());
    EXPECT_TRUE(input()->getTouches().empty());
    layer->moveToTargetBy(1000, 500, 1.f, 0.5f, 1);
    run(0.6f);
    EXPECT_TRUE(dispatcher()->isDispatchEvents());
    EXPECT_NEAR(-432.f, pos().x, 1e-3);
}

TEST_F(Scrolling, InputComesBackWhenTheNavigatedWidgetOrTheLayerGoesAway) {
    layer->moveToTargetBy(1000, 500, 1.f, 1.f, 1);
    ASSERT_FALSE(dispatcher()->isDispatchEvents());
    layer->removeWidgetAndCleanUp(map, true);
    map = nullptr;
    EXPECT_TRUE(dispatcher()->isDispatchEvents());
    EXPECT_EQ(nullptr, filter()->getScrollOnWidget());
    run(0.2f);

    UIPanel* other = container<UIPanel>("other", -500, -300, 2272, 1280);
    other->setAnchorPoint(CCPoint(0, 0));
    layer->addWidget(other);
    layer->setScrollOnWidget(other);
    UIWidget* button = box("button", 0, 0, 100, 100);
    recorder->listen(button);
    layer->addWidget(button);
    // Leaving the screen mid-touch lets the widget go...
    down({{0, 50, 50}});
    layer->onExit();
    EXPECT_EQ("button cancel", log.back());
    layer->onEnter();
    // ... and mid-navigation gives touch dispatch back.
    layer->moveToTargetBy(1000, 500, 1.f, 1.f, 1);
    ASSERT_FALSE(dispatcher()->isDispatchEvents());
    layer->onExit();
    EXPECT_TRUE(dispatcher()->isDispatchEvents());
    layer->onEnter();
}

TEST_F(Scrolling, ATouchOnAnExclusiveWidgetNeitherPansNorPinches) {
    UIPanel* sheet = container<UIPanel>("sheet", 300, 100, 400, 300);
    sheet->setWidgetExclusive(true);
    UIWidget* button = box("button", 10, 10, 380, 280);
    recorder->listen(button);
    button->addLongPressedEvent(nullptr, nullptr);
    button->setIgnoreFocusOnBody(true);
    sheet->addChild(button);
    layer->addWidget(sheet);
    down({{0, 500, 300}});
    EXPECT_EQ(UI_GESTURE_EXCLUSIVE, input()->getGestureFlags());
    moveTo({{0, 650, 300}});
    moveTo({{0, 800, 300}});   // off the sheet: the moves still reach the button
    EXPECT_EQ(CCPoint(-500, -300), pos());
    up({{0, 800, 300}});
    EXPECT_EQ((Log{"button push-down", "button move", "button move", "button release"}), log);
    // A second finger cancels it as any other; no pinch starts.
    log.clear();
    wait(1.f);
    down({{0, 500, 300}});
    down({{1, 900, 500}});
    EXPECT_EQ(0, input()->getGestureFlags());
    EXPECT_EQ("button cancel", log.back());
    moveTo({{1, 1100, 600}});
    EXPECT_FLOAT_EQ(1.f, map->getScale());
}
