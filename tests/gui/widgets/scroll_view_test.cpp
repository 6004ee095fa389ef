// The scroll view row by row (the tables above UIScrollViewMotion.cpp):
// plain fake children, fingers through the UI layer, update(dt) stepped by
// hand with the device clock moved along, and the end and stop events
// heard through real script handlers.
#include <cmath>
#include <memory>

#include "test_support.h"
#include "widget_test_support.h"
#include "widgets/UIScrollView.h"

using namespace guitest;

namespace {

const float kFrame = 1.f / 64.f;   // exact in binary: no drift over a second

// The bottom end's native listener.
class BottomListener : public CCObject {
public:
    explicit BottomListener(Log* log) : m_log(log) {}
    void onBottom(CCObject*) { m_log->push_back("bottom listener"); }

private:
    Log* m_log;
};

class ScrollViewTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        lua.reset(new LuaHandlers());
    }
    void TearDown() override {
        UIScrollView::setScrollViewEnabled(true);
        LayerTest::TearDown();
        lua.reset();
    }
    // A view at (100, 100) of 200 x 400 (vertical) or 100 x 100
    // (horizontal) holding `count` children of 100 points along the axis,
    // laid one spacing apart from `first` (the first child's lower-left
    // position along the axis) downward or rightward.
    UIScrollView* makeView(SCROLLVIEW_DIR dir, int count, float first, float spacing = 100.f,
                           bool touchable = false) {
        view = UIScrollView::create();
        view->setName("view");
        view->setDirection(dir);
        const bool vertical = dir == SCROLLVIEW_DIR_VERTICAL;
        view->setSize(vertical ? CCSize(200, 400) : CCSize(100, 100));
        view->setPosition(CCPoint(100, 100));
        for (int i = 0; i < count; ++i) {
            const std::string name = "c" + std::to_string(i);
            const float at = vertical ? first - spacing * i : first + spacing * i;
            view->addChild(vertical ? box(name.c_str(), 0, at, 200, 100, touchable)
                                    : box(name.c_str(), at, 0, 100, 100, touchable));
        }
        layer->addWidget(view);
        return view;
    }
    UIWidget* child(int i) { return static_cast<UIWidget*>(view->getChildren()->objectAtIndex(i)); }
    float y(int i) { return child(i)->getPosition().y; }
    float x(int i) { return child(i)->getPosition().x; }
    // One frame: the clock moves, actions and the layer step, the view updates.
    void frame(float dt = kFrame) {
        wait(dt);
        view->update(dt);
    }
    void frames(float seconds, float dt = kFrame) {
        for (float t = 0.f; t < seconds - 1e-6f; t += dt) frame(dt);
    }
    // Registers a logging handler on each of the five script events.
    void listenToEnds() {
        view->registerScrollToTopEvent(lua->handler("top"));
        view->registerScrollToBottomEvent(lua->handler("bottom"));
        view->registerScrollToLeftEvent(lua->handler("left"));
        view->registerScrollToRightEvent(lua->handler("right"));
        view->registerScrollStopEvent(lua->handler("stop"));
    }
    // A press at (200, fromY), `held` seconds of frames, one move, release.
    void swipeVertical(float fromY, float toY, float held) {
        down({{0, 200, fromY}});
        frames(held, 0.125f);
        moveTo({{0, 200, toY}});
        up({{0, 200, toY}});
    }

    UIScrollView* view = nullptr;
    std::unique_ptr<LuaHandlers> lua;
};

}  // namespace

TEST_F(ScrollViewTest, ConstructionValuesAndScriptValues) {
    makeView(SCROLLVIEW_DIR_VERTICAL, 3, 300);
    EXPECT_EQ(WIDGET_SCROLLVIEW, view->getWidgetName());
    EXPECT_TRUE(view->isTouchEnable());
    EXPECT_TRUE(view->getUpdateEnable());
    EXPECT_EQ(SCROLLVIEW_MOVE_MODE_NORMAL, view->getMoveMode());
    EXPECT_EQ(SCROLLVIEW_BERTH_ORI_TOP, view->getBerthOrientation());
    EXPECT_EQ(SCROLLVIEW_PINCHMODE_CONTINUOUS, view->getPinchMode());
    EXPECT_EQ(child(0), view->getTopChild());
    EXPECT_EQ(child(2), view->getBottomChild());
    EXPECT_FLOAT_EQ(300.f, view->getChildrenHeight());
    EXPECT_FLOAT_EQ(100.f, view->getChildSpacing());
    EXPECT_FLOAT_EQ(0.f, view->getFirstChildMargin());
    // The values scripts pass.
    EXPECT_EQ(2, SCROLLVIEW_DIR_HORIZONTAL);
    EXPECT_EQ(4, SCROLLVIEW_MOVE_DIR_RIGHT);
    EXPECT_EQ(2, SCROLLVIEW_MOVE_MODE_ACTION);
    EXPECT_EQ(6, SCROLLVIEW_BERTH_ORI_HORIZONTAL_CENTER);
    EXPECT_EQ(1, SCROLLVIEW_PINCHMODE_DISCRETE);
}

TEST_F(ScrollViewTest, TheTopEndEventFiresOnceUntilAFreeMove) {
    makeView(SCROLLVIEW_DIR_VERTICAL, 10, 300);   // the first child's top on the top boundary
    listenToEnds();
    down({{0, 200, 300}});
    const struct {
        float fingerY;
        float firstY;   // the first child's position after the move
        size_t topEvents;
    } rows[] = {
        {290, 300, 1},   // down at the top: no move, the event
        {280, 300, 1},   // again: nothing more
        {290, 310, 1},   // up: a free move clears the flag
        {260, 300, 2},   // down past the end: stops on it, the event again
        {250, 300, 2},
    };
    for (const auto& row : rows) {
        moveTo({{0, 200, row.fingerY}});
        EXPECT_FLOAT_EQ(row.firstY, y(0)) << row.fingerY;
        const Log calls = lua->calls();
        EXPECT_EQ(row.topEvents, (size_t)std::count(calls.begin(), calls.end(), "top")) << row.fingerY;
    }
    up({{0, 200, 250}});
}

TEST_F(ScrollViewTest, AFlingRunsAtTheAverageSpeedAndDeceleratesForOneSecond) {
    // 300 points in 0.5 s: 600 points per second, 600 per second squared.
    const struct {
        float spacing;
        float firstFrame;   // what the first frame moves
    } rows[] = {{100.f, 600.f * (1.f - kFrame) * kFrame}, {5.f, 5.f}};
    for (const auto& row : rows) {
        makeView(SCROLLVIEW_DIR_VERTICAL, 400, 300, row.spacing);
        swipeVertical(150, 450, 0.5f);
        ASSERT_TRUE(view->isAutoScrolling()) << row.spacing;
        EXPECT_FLOAT_EQ(600.f, view->getAutoScrollSpeed());
        float last = y(0);
        float largest = 0.f;
        int stoppedAt = 0;
        for (int i = 1; i <= 70 && !stoppedAt; ++i) {
            frame();
            const float moved = y(0) - last;
            last = y(0);
            if (i == 1) {
                EXPECT_NEAR(row.firstFrame, moved, 1e-3) << row.spacing;
            }
            largest = std::max(largest, moved);
            if (!view->isAutoScrolling()) stoppedAt = i;
        }
        EXPECT_EQ(64, stoppedAt) << "one second of frames, spacing " << row.spacing;
        EXPECT_LE(largest, row.spacing + 1e-4f);
        if (row.spacing == 100.f) {
            EXPECT_NEAR(600.f + 295.3125f, y(0), 1e-2);   // the drag, then the glide
        }
        layer->removeWidgetAndCleanUp(view, true);
    }
}

TEST_F(ScrollViewTest, ASingleChildNeverFlings) {
    view = UIScrollView::create();
    view->setSize(CCSize(200, 400));
    view->setPosition(CCPoint(100, 100));
    view->addChild(box("tall", 0, -600, 200, 1000));
    layer->addWidget(view);
    swipeVertical(150, 250, 0.25f);
    EXPECT_FLOAT_EQ(-500.f, y(0));   // the drag itself moves it
    frame();
    EXPECT_FALSE(view->isAutoScrolling());
    frames(0.5f);
    EXPECT_FLOAT_EQ(-500.f, y(0));
}

TEST_F(ScrollViewTest, ACancelledTouchGivesNoFling) {
    const struct {
        bool cancelled;
        bool flings;
    } rows[] = {{false, true}, {true, false}};
    for (const auto& row : rows) {
        makeView(SCROLLVIEW_DIR_VERTICAL, 20, 300);
        down({{0, 200, 150}});
        frames(0.25f, 0.125f);
        moveTo({{0, 200, 250}});
        if (row.cancelled) {
            cancel({{0, 200, 250}});
        } else {
            up({{0, 200, 250}});
        }
        EXPECT_EQ(row.flings, view->isAutoScrolling()) << row.cancelled;
        layer->removeWidgetAndCleanUp(view, true);
    }
}

TEST_F(ScrollViewTest, ChildrenKeepTheirTapWithinFivePointsOrWhileScrollingIsOff) {
    const struct {
        bool scrolling;
        float dy;
        bool moves;
        const char* childGets;
    } rows[] = {
        {true, 5.f, true, "c0 release"},   // exactly 5 points keeps the tap
        {true, 6.f, true, "c0 cancel"},    // beyond: the child loses focus
        {false, 30.f, false, "c0 release"},
    };
    for (const auto& row : rows) {
        UIScrollView::setScrollViewEnabled(row.scrolling);
        makeView(SCROLLVIEW_DIR_VERTICAL, 10, 300, 100.f, true);
        recorder->listen(child(0));
        log.clear();
        down({{0, 200, 450}});
        moveTo({{0, 200, 450 + row.dy}});
        EXPECT_EQ(row.moves, y(0) != 300.f) << row.dy;
        up({{0, 200, 450 + row.dy}});
        EXPECT_EQ(row.childGets, log.back()) << row.scrolling << " " << row.dy;
        layer->removeWidgetAndCleanUp(view, true);
    }
}

TEST_F(ScrollViewTest, DiscreteModeGlidesTheNextItemToZeroInThreeTenthsOfASecond) {
    const struct {
        float stripAt;   // the first child's x before the swipe
        float fingerDx;
        int arrives;     // the child that ends at x = 0
        const char* logLine;
    } rows[] = {
        {0.f, -30.f, 1, "And mov/acc is 70.000, 1555.556"},      // left: the next item
        {-230.f, 20.f, 2, "And mov/acc is -10.000, -222.222"},   // right: the previous one
    };
    for (const auto& row : rows) {
        makeView(SCROLLVIEW_DIR_HORIZONTAL, 10, row.stripAt);
        view->setPinchMode(SCROLLVIEW_PINCHMODE_DISCRETE);
        testsupport::LogCapture capture;
        down({{0, 150, 150}});
        frames(0.25f, 0.125f);
        moveTo({{0, 150 + row.fingerDx, 150}});
        up({{0, 150 + row.fingerDx, 150}});
        EXPECT_TRUE(capture.contains(row.logLine)) << row.logLine;
        ASSERT_TRUE(view->isGliding());
        const float from = x(row.arrives);
        // The glide reads the clock, not the frame times.
        frames(0.15f, 0.05f);
        // Constant deceleration: three quarters of the way at half the time.
        EXPECT_NEAR(from * 0.25f, x(row.arrives), 1e-3) << row.stripAt;
        frames(0.1f, 0.05f);
        EXPECT_TRUE(view->isAutoScrolling());
        frame(0.05f);   // 0.3 s
        EXPECT_NEAR(0.f, x(row.arrives), 1e-3) << row.stripAt;
        frames(0.1f, 0.05f);
        EXPECT_FALSE(view->isAutoScrolling());
        EXPECT_NEAR(0.f, x(row.arrives), 1e-3);
        layer->removeWidgetAndCleanUp(view, true);
    }
    // A child at x = 2 is not the next one: the one at 102 is.
    makeView(SCROLLVIEW_DIR_HORIZONTAL, 10, 2.f);
    view->scrollToRightByOneItem();
    frames(0.4f);
    EXPECT_NEAR(0.f, x(1), 1e-3);
}

TEST_F(ScrollViewTest, ActionModeDragsAtThreeEighthsPastTheEndAndSpringsBack) {
    makeView(SCROLLVIEW_DIR_VERTICAL, 20, 290);   // a first-child margin of 10
    view->setMoveMode(SCROLLVIEW_MOVE_MODE_ACTION);
    ASSERT_FLOAT_EQ(10.f, view->getFirstChildMargin());
    listenToEnds();
    down({{0, 200, 300}});
    frames(0.25f, 0.125f);
    const struct {
        float fingerY;
        float firstY;
    } rows[] = {
        {400, 390},   // up, toward the content: free
        {350, 340},   // down, the top still above the boundary: free
        {290, 280},   // down across the boundary: the whole move
        {250, 265},   // down with the top inside the view: 40 x 0.375
    };
    for (const auto& row : rows) {
        moveTo({{0, 200, row.fingerY}});
        EXPECT_FLOAT_EQ(row.firstY, y(0)) << row.fingerY;
    }
    up({{0, 200, 250}});
    ASSERT_TRUE(view->isAutoScrolling());
    frame();   // the step refuses to go on past the end: stop, spring back
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_TRUE(view->isBounceRunning());
    EXPECT_EQ((Log{"stop"}), lua->calls());
    frames(0.125f);
    EXPECT_EQ((Log{"stop"}), lua->calls()) << "the end's event waits for the spring-back";
    frames(0.25f);
    EXPECT_FALSE(view->isBounceRunning());
    EXPECT_EQ((Log{"stop", "top"}), lua->calls());
    // One first-child margin inside the top boundary, as at the start.
    EXPECT_NEAR(290.f, y(0), 1e-3);
}

TEST_F(ScrollViewTest, WrapBringsChildrenBackInsideTheBounds) {
    makeView(SCROLLVIEW_DIR_VERTICAL, 1, 990);
    view->setVerticalBounds(0, 1000);
    const struct {
        float by;
        float y;
    } rows[] = {{20, 10}, {-15, 995}, {3005, 0}, {-0.5f, 999.5f}};
    for (const auto& row : rows) {
        view->moveChildren(row.by);
        EXPECT_FLOAT_EQ(row.y, y(0)) << row.by;
    }
    // Bounds that enclose nothing are refused; nothing spins.
    testsupport::LogCapture capture;
    UIScrollView* other = makeView(SCROLLVIEW_DIR_VERTICAL, 3, 300);
    other->setVerticalBounds(5, 5);
    EXPECT_TRUE(capture.contains("upper bound must be above the lower one"));
    other->moveChildren(-50);
    EXPECT_FLOAT_EQ(250.f, y(0));
}

TEST_F(ScrollViewTest, ScrollToBottomAndTopLandOnTheirEndsFromAnywhere) {
    makeView(SCROLLVIEW_DIR_VERTICAL, 20, 300);   // 2000 tall in a view of 400
    BottomListener listener(&log);
    view->addScrollToBottomEvent(&listener, coco_scrollviewselector(BottomListener::onBottom));
    listenToEnds();
    const struct {
        float startAt;   // first child's y
        bool toBottom;
    } rows[] = {{300, true}, {310, true}, {1800, true}, {1900, false}, {1000, false}};
    for (const auto& row : rows) {
        view->moveChildren(row.startAt - y(0));
        if (row.toBottom) {
            view->scrollToBottom();
            EXPECT_FLOAT_EQ(0.f, child(19)->getRelativeBottomPos()) << row.startAt;
        } else {
            view->scrollToTop();
            EXPECT_FLOAT_EQ(400.f, child(0)->getRelativeTopPos()) << row.startAt;
        }
    }
    // Landing on the bottom counts as reaching it: the listener, then the handler.
    EXPECT_EQ((Log{"bottom listener"}), log);
    EXPECT_EQ((Log{"bottom"}), lua->calls());
}

TEST_F(ScrollViewTest, HorizontalEndsStopTheStripAndBerthWhenItFits) {
    makeView(SCROLLVIEW_DIR_HORIZONTAL, 5, 0);
    listenToEnds();
    const struct {
        SCROLLVIEW_MOVE_DIR dir;
        float offset;
        bool goesOn;
        float firstX;
    } rows[] = {
        {SCROLLVIEW_MOVE_DIR_RIGHT, 30, false, 0},       // at the left end already
        {SCROLLVIEW_MOVE_DIR_LEFT, -250, true, -250},
        {SCROLLVIEW_MOVE_DIR_LEFT, -250, false, -400},   // the right child's right on R
        {SCROLLVIEW_MOVE_DIR_RIGHT, 50, true, -350},
    };
    for (const auto& row : rows) {
        view->setMoveDirection(row.dir);
        EXPECT_EQ(row.goesOn, view->scrollChildren(row.offset)) << row.offset;
        EXPECT_FLOAT_EQ(row.firstX, x(0)) << row.offset;
    }
    EXPECT_EQ((Log{"left", "right"}), lua->calls());
    // A strip narrower than the view berths to the side asked for.
    makeView(SCROLLVIEW_DIR_HORIZONTAL, 1, 30);
    view->setBerthOrientation(SCROLLVIEW_BERTH_ORI_RIGHT);
    view->setMoveDirection(SCROLLVIEW_MOVE_DIR_LEFT);
    EXPECT_FALSE(view->scrollChildren(-5));
    EXPECT_FLOAT_EQ(0.f, x(0));
    view->setBerthOrientation(SCROLLVIEW_BERTH_ORI_HORIZONTAL_CENTER);
    view->doBerth();
    EXPECT_FLOAT_EQ(0.f, x(0));
}

TEST_F(ScrollViewTest, AddingAtTheEndsAndClosingGaps) {
    makeView(SCROLLVIEW_DIR_VERTICAL, 0, 0);
    // On an empty view a child keeps its own position.
    view->addChildToBottom(box("a", 7, 250, 200, 100));
    EXPECT_EQ(CCPoint(7, 250), child(0)->getPosition());
    view->addChildToBottom(box("b", 0, 0, 200, 80));
    EXPECT_EQ(CCPoint(0, 170), child(1)->getPosition());
    view->addChildToTop(box("c", 0, 0, 200, 100));
    EXPECT_EQ(CCPoint(0, 350), child(2)->getPosition());
    view->addChildToRight(box("d", 0, 0, 50, 50));
    EXPECT_EQ(CCPoint(207, 250), child(3)->getPosition());
    view->addChildToTop(nullptr);   // ignored
    EXPECT_EQ(4u, view->getChildren()->count());

    // Gap closing: a child further than the spacing below its predecessor
    // comes up to one spacing below it.
    makeView(SCROLLVIEW_DIR_VERTICAL, 0, 0);
    const float ys[] = {300, 200, 20, -80};
    for (int i = 0; i < 4; ++i) view->addChild(box(("g" + std::to_string(i)).c_str(), 0, ys[i], 200, 100));
    view->resetChildrensPos();
    EXPECT_FLOAT_EQ(100.f, y(2));
    EXPECT_FLOAT_EQ(0.f, y(3));
    EXPECT_EQ(child(3), view->getBottomChild());
    EXPECT_FLOAT_EQ(400.f, view->getChildrenHeight());
}

TEST_F(ScrollViewTest, RemovedChildrenLeaveTheBoundaryChildren) {
    makeView(SCROLLVIEW_DIR_VERTICAL, 5, 300);
    view->removeChild(child(4), true);
    EXPECT_EQ(child(3), view->getBottomChild());
    UIWidget* top = child(0);
    view->removeChild(top, false);
    EXPECT_EQ(child(0), view->getTopChild());
    top->release();   // the reference handed back
    view->removeAllChildrenAndCleanUp(true);
    EXPECT_EQ(nullptr, view->getTopChild());
    EXPECT_FALSE(view->scrollChildren(10));
    view->scrollToBottom();   // no children: nothing
}

TEST_F(ScrollViewTest, ScrollStopRunsOncePerStop) {
    makeView(SCROLLVIEW_DIR_VERTICAL, 2, 300);   // fits the view: every step berths
    listenToEnds();
    view->setMoveDirection(SCROLLVIEW_MOVE_DIR_UP);
    view->startAutoScrollChildren(1.f);
    frame();   // spent and stopped at once, on a step that berths
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_EQ((Log{"stop"}), lua->calls());
    // A press during a fling stops it, with its event.
    makeView(SCROLLVIEW_DIR_VERTICAL, 20, 300);
    listenToEnds();
    swipeVertical(150, 350, 0.25f);
    ASSERT_TRUE(view->isAutoScrolling());
    lua->clearCalls();
    down({{0, 200, 200}});
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_EQ((Log{"stop"}), lua->calls());
    up({{0, 200, 200}});
}

TEST_F(ScrollViewTest, AGlideCutShortByAPressDoesNotSteerTheNextFling) {
    makeView(SCROLLVIEW_DIR_HORIZONTAL, 10, 0);
    view->scrollToRightByOneItem();   // an item button, on a view that flings
    frames(0.1f, 0.05f);
    ASSERT_TRUE(view->isGliding());
    down({{0, 150, 150}});
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_FALSE(view->isGliding());
    frames(0.5f, 0.125f);
    moveTo({{0, 100, 150}});
    up({{0, 100, 150}});
    ASSERT_TRUE(view->isAutoScrolling());
    EXPECT_FLOAT_EQ(100.f, view->getAutoScrollSpeed());
    // The fling's own first frame, not the rest of the old glide at once.
    const float before = x(0);
    frame(0.05f);
    EXPECT_NEAR(-(100.f - 600.f * 0.05f) * 0.05f, x(0) - before, 1e-3);
}

TEST_F(ScrollViewTest, NoNaNFromAViewOfNoSizeATouchOfNoTimeOrAGlideOfNoLength) {
    makeView(SCROLLVIEW_DIR_VERTICAL, 3, 300);
    view->setSize(CCSize(0, 0));
    view->setMoveMode(SCROLLVIEW_MOVE_MODE_ACTION);
    view->setMoveDirection(SCROLLVIEW_MOVE_DIR_DOWN);
    view->moveChildren(-500);   // past the end of a view of no height
    view->drag(-10);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(-210.f - 100.f * i, y(i)) << i;
    // A release in the frame of the press does not fling.
    down({{0, 200, 150}});
    moveTo({{0, 200, 250}});
    up({{0, 200, 250}});
    EXPECT_FALSE(view->isAutoScrolling());
    // Child 0 already at x = 0: a glide of no length ends at once.
    makeView(SCROLLVIEW_DIR_HORIZONTAL, 3, 0);
    EXPECT_TRUE(view->scrollBySomeItemsX(1));
    frames(0.1f);
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_FLOAT_EQ(0.f, x(0));
}

TEST_F(ScrollViewTest, EveryHandlerIdIsReleasedWhenReplacedAndWhenTheViewDies) {
    const int before = lua->liveHandlers();
    makeView(SCROLLVIEW_DIR_VERTICAL, 2, 300);
    typedef void (UIScrollView::*Register)(int);
    const Register registers[] = {
        &UIScrollView::registerScrollToLeftEvent,   &UIScrollView::registerScrollToRightEvent,
        &UIScrollView::registerScrollToTopEvent,    &UIScrollView::registerScrollToBottomEvent,
        &UIScrollView::registerScrollStopEvent,
    };
    UIScrollView* v = view;
    for (Register r : registers) (v->*r)(lua->handler("first"));
    EXPECT_EQ(before + 5, lua->liveHandlers());
    for (Register r : registers) (v->*r)(lua->handler("second"));
    EXPECT_EQ(before + 5, lua->liveHandlers());
    view->unregisterScrollToTopEvent();
    EXPECT_EQ(before + 4, lua->liveHandlers());
    layer->removeWidgetAndCleanUp(view, true);
    EXPECT_EQ(before, lua->liveHandlers());
}
