// The UI layer's input manager: which widget gets a finger, the gesture
// flags of a touch sequence, double click, long press, a second finger,
// touch locks, and widgets leaving the tree while they hold a touch.
#include "widget_test_support.h"
#include "widgets/UIPanel.h"

using namespace guitest;

namespace {

class TouchLayer : public LayerTest {
protected:
    UIWidget* add(UIWidget* w) {
        recorder->listen(w);
        layer->addWidget(w);
        return w;
    }
    std::string touchList() {
        input()->checkEventWidget(CCPointZero);   // rebuilds the list when stale
        std::string s;
        for (CCObject* o : input()->getTouchList()->items()) {
            s += std::string(s.empty() ? "" : " ") + static_cast<UIWidget*>(o)->getName();
        }
        return s;
    }
    std::string hit(float x, float y) {
        UIWidget* w = input()->checkEventWidget(CCPoint(x, y));
        return w ? w->getName() : "none";
    }
    UIPanel* addScrollOnWidget() {
        UIPanel* map = container<UIPanel>("map", 0, 0, 2272, 1280);
        layer->addWidget(map);
        layer->setScrollOnWidget(map);
        return map;
    }
};

// Records what its descendants report through checkChildInfo.
class ReportingParent : public UIContainerWidget {
public:
    static ReportingParent* create(Log* log) {
        ReportingParent* w = new ReportingParent();
        w->m_log = log;
        w->init();
        return w;
    }
    void checkChildInfo(int state, UIWidget* sender, const CCPoint& p) override {
        char buf[96];
        snprintf(buf, sizeof(buf), "%s reports %d at %g,%g", sender->getName(), state, p.x, p.y);
        m_log->push_back(buf);
    }

private:
    Log* m_log = nullptr;
};

// Counts the touches that selected another widget.
class Bystander : public UIWidget {
public:
    static Bystander* create() {
        Bystander* w = new Bystander();
        w->init();
        return w;
    }
    void didNotSelectSelf() override { ++passedOver; }
    int passedOver = 0;
};

}  // namespace

TEST_F(TouchLayer, TouchListPutsLaterSiblingsAndChildrenBeforeTheirParents) {
    UIWidget* a = add(box("a", 0, 0, 100, 100));
    a->addChild(box("a1", 0, 0, 100, 100));
    a->addChild(box("a2", 0, 0, 100, 100));
    a->addChild(box("off", 0, 0, 100, 100, false));   // not touch-enabled: not listed
    add(box("b", 0, 0, 100, 100));
    EXPECT_EQ("b a2 a1 a", touchList());
    EXPECT_EQ("b", hit(50, 50));
    // A structure change rebuilds the list before the next hit test.
    a->getChildByName("off")->setTouchEnable(true);
    EXPECT_EQ("b off a2 a1 a", touchList());
    layer->removeWidgetAndCleanUp(layer->getRootWidget()->getChildByName("b"), true);
    EXPECT_EQ("off", hit(50, 50));
}

TEST_F(TouchLayer, ADisabledWidgetOnTopSwallowsTheTouch) {
    add(box("below", 0, 0, 100, 100));
    UIWidget* top = add(box("top", 0, 0, 100, 100));
    top->disable();
    tap(50, 50);
    EXPECT_TRUE(log.empty());
    top->active();
    tap(50, 50);
    EXPECT_EQ((Log{"top push-down", "top release"}), log);
}

TEST_F(TouchLayer, HitTestCountsEdgesAndUsesTheNodeOwnScale) {
    add(box("plain", 100, 100, 100, 100));
    const struct {
        float x, y;
        const char* expected;
    } rows[] = {
        {100, 100, "plain"}, {200, 200, "plain"}, {200, 100, "plain"},   // corners and edges inside
        {200.01f, 150, "none"}, {99.99f, 150, "none"}, {150, 200.01f, "none"},
    };
    for (const auto& row : rows) EXPECT_EQ(row.expected, hit(row.x, row.y)) << row.x << "," << row.y;

    // A plain widget scaled by 2 is hit over twice its drawn size from its
    // lower-left corner; a container, tested by content size, is hit where
    // it is drawn (scaled about its centre, 50..250).
    layer->clear();
    add(box("scaled", 100, 100, 100, 100))->setScale(2.f);
    EXPECT_EQ("scaled", hit(499, 499));
    EXPECT_EQ("none", hit(501, 150));
    layer->clear();
    UIContainerWidget* c = container("container", 100, 100, 100, 100);
    c->setTouchEnable(true);
    c->setScale(2.f);
    add(c);
    EXPECT_EQ("container", hit(50, 50));
    EXPECT_EQ("container", hit(250, 250));
    EXPECT_EQ("none", hit(251, 150));
    EXPECT_EQ("none", hit(150, 49));
    // Invisible widgets and widgets under an invisible parent are not hit.
    c->setVisible(false);
    EXPECT_EQ("none", hit(150, 150));
}

TEST_F(TouchLayer, NestedClippingLimitsTouchesToEveryClippingAncestor) {
    UIContainerWidget* outer = container("outer", 100, 100, 200, 200, true);     // world 100..300
    UIContainerWidget* inner = container("inner", 150, 150, 200, 200, true);     // world 250..450
    layer->addWidget(outer);
    outer->addChild(inner);
    UIWidget* holder = box("holder", 0, 0, 200, 200, false);
    inner->addChild(holder);
    // Added below a plain widget after the tree was built: still clipped.
    holder->addChild(box("deep", 0, 0, 200, 200));
    EXPECT_EQ("deep", hit(275, 275));
    EXPECT_EQ("none", hit(350, 350));   // inside inner, outside outer
    EXPECT_EQ("none", hit(200, 200));   // inside outer, outside inner
    // Without clipping above it the widget is hit over its whole body.
    outer->setClippingEnable(false);
    inner->setClippingEnable(false);
    EXPECT_EQ("deep", hit(350, 350));
}

TEST_F(TouchLayer, GestureFlagsOfATouchSequence) {
    UIWidget* plain = add(box("plain", 0, 0, 100, 100));
    UIPanel* sheet = container<UIPanel>("sheet", 300, 0, 100, 100);
    sheet->setTouchEnable(true);
    sheet->setWidgetExclusive(true);
    sheet->addChild(box("inside", 0, 0, 50, 50));
    layer->addWidget(sheet);
    struct Row {
        const char* what;
        bool scrollOn;
        std::vector<Finger> fingers;
        int flags;
    };
    const std::vector<Row> rows = {
        {"a widget, nothing to pan", false, {{0, 50, 50}}, 1},
        {"a widget with a scroll-on widget", true, {{0, 50, 50}}, 3},
        {"nothing under the finger", true, {{0, 600, 600}}, 2},
        {"nothing, nothing to pan", false, {{0, 600, 600}}, 0},
        {"an exclusive widget", true, {{0, 350, 50}}, 8},
        {"inside an exclusive widget", true, {{0, 310, 10}}, 8},
        {"fingers 0 and 1", true, {{0, 600, 600}, {1, 700, 500}}, 4},
        {"fingers 0 and 1, one on an exclusive widget", true, {{0, 600, 600}, {1, 350, 50}}, 0},
        {"fingers 1 and 2", true, {{1, 600, 600}, {2, 700, 500}}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        wait(1.f);
        layer->setScrollOnWidget(row.scrollOn ? plain : nullptr);
        for (const Finger& f : row.fingers) down({f});
        EXPECT_EQ(row.flags, input()->getGestureFlags());
        for (const Finger& f : row.fingers) up({f});
        EXPECT_EQ(0, input()->getGestureFlags());
        EXPECT_TRUE(input()->getTouches().empty());
    }
}

TEST_F(TouchLayer, DoubleClickNeedsTheSameFingerWithinAThirdOfASecond) {
    const struct {
        float gap;   // from the first release to the second
        int secondId;
        bool doubleClick;
    } rows[] = {{0.33f, 0, true}, {0.334f, 0, false}, {0.2f, 1, false}};
    for (const auto& row : rows) {
        layer->clear();
        addScrollOnWidget();
        add(box("w", 100, 100, 100, 100));
        wait(1.f);
        log.clear();
        tap(150, 150);
        wait(0.1f);
        down({{row.secondId, 150, 150}});
        wait(row.gap - 0.1f);
        up({{row.secondId, 150, 150}});
        const bool got = !log.empty() && log.back() == "w double-click";
        EXPECT_EQ(row.doubleClick, got) << row.gap << " id " << row.secondId;
        EXPECT_EQ(row.doubleClick ? 5u : 4u, log.size());
    }
    // Without a scroll-on widget (flags 1, not 3) there is no double click.
    layer->clear();
    add(box("w", 100, 100, 100, 100));
    tap(150, 150);
    tap(150, 150);
    EXPECT_EQ("w release", log.back());
}

TEST_F(TouchLayer, LongPressFiresOnceAfterMovingOffTheWidget) {
    add(box("w", 100, 100, 100, 100));
    down({{0, 150, 150}});
    moveTo({{0, 400, 400}});
    wait(0.15f);
    EXPECT_EQ((Log{"w push-down", "w move"}), log);
    wait(0.15f);
    EXPECT_EQ("w long-press", log.back());
    wait(1.f);
    up({{0, 400, 400}});
    EXPECT_EQ((Log{"w push-down", "w move", "w long-press", "w long-press-end", "w cancel"}), log);
    // The clock stops with the touch: a later press starts again from 0.
    log.clear();
    down({{0, 150, 150}});
    wait(0.2f);
    up({{0, 150, 150}});
    down({{0, 150, 150}});
    wait(0.2f);
    EXPECT_EQ((Log{"w push-down", "w release", "w push-down"}), log);
}

TEST_F(TouchLayer, ASecondFingerCancelsTheFirstWidgetAndPressesNothing) {
    ReportingParent* parent = ReportingParent::create(&log);
    parent->setName("parent");
    parent->setSize(CCSize(600, 600));
    layer->addWidget(parent);
    UIWidget* first = box("first", 100, 100, 100, 100);
    UIWidget* second = box("second", 300, 300, 100, 100);
    recorder->listen(first);
    recorder->listen(second);
    parent->addChild(first);
    parent->addChild(second);
    down({{0, 150, 150}});
    moveTo({{0, 160, 170}});
    down({{1, 350, 350}});
    up({{1, 350, 350}});
    up({{0, 160, 170}});
    // The cancel reaches the parent at the finger's last point, not (0, 0),
    // so a scrolling parent does not read it as a fling.
    EXPECT_EQ((Log{"first reports 0 at 150,150", "first push-down", "first reports 1 at 160,170", "first move",
                   "first reports 2 at 160,170", "first cancel"}),
              log);
}

TEST_F(TouchLayer, TouchLocksCountWhileThePlainSwitchStaysSeparate) {
    add(box("w", 0, 0, 100, 100));
    const struct {
        bool dispatch, counted;
        bool reaches;
    } rows[] = {
        {false, true, false},  // one lock
        {false, true, false},  // two locks
        {true, true, false},   // one left
        {true, false, false},  // a plain "on" releases no lock
        {true, true, true},    // last lock gone
        {true, true, true},    // extra releases stay at 0
        {false, false, false}, // plain off
        {true, true, false},   // a counted release does not turn the plain switch on
        {true, false, true},
    };
    for (const auto& row : rows) {
        dispatcher()->setDispatchEvents(row.dispatch, row.counted);
        log.clear();
        tap(50, 50);
        EXPECT_EQ(row.reaches, !log.empty()) << row.dispatch << row.counted;
    }
    EXPECT_EQ(0, dispatcher()->getDispatchLockCount());
}

TEST_F(TouchLayer, AWidgetLeavingTheTreeMidTouchGetsNoMoreEvents) {
    UIWidget* kept = add(box("kept", 0, 0, 100, 100));
    down({{0, 50, 50}});
    layer->removeWidgetAndCleanUp(kept, false);   // reference only: the caller holds it now
    moveTo({{0, 60, 60}});
    wait(0.5f);
    up({{0, 60, 60}});
    EXPECT_EQ((Log{"kept push-down"}), log);
    EXPECT_EQ(nullptr, input()->getSelectedWidget());
    kept->release();

    // Removed with clean-up while a holder (a script) keeps it: no events,
    // and calls on it stay safe.
    log.clear();
    UIWidget* held = add(box("held", 0, 0, 100, 100));
    held->retain();
    down({{0, 50, 50}});
    layer->removeWidgetAndCleanUp(held, true);
    up({{0, 50, 50}});
    EXPECT_EQ((Log{"held push-down", "held destroy"}), log);
    held->setTouchEnable(true);
    held->addChild(box("late", 0, 0, 1, 1));
    EXPECT_EQ(nullptr, held->getUILayer());
    held->release();
}

TEST_F(TouchLayer, AWidgetThatRemovesItselfFromItsReleaseIsNotTouchedAgain) {
    struct Closer : CCObject {
        UILayer* layer;
        void close(CCObject* sender) { layer->removeWidgetAndCleanUp(static_cast<UIWidget*>(sender), true); }
    };
    Closer* closer = new Closer();
    closer->layer = layer;
    addScrollOnWidget();
    // Two taps that would double-click: the first release destroys it.
    UIWidget* w = add(box("w", 100, 100, 100, 100));
    w->addReleaseEvent(closer, coco_releaseselector(Closer::close));
    tap(150, 150);
    EXPECT_EQ((Log{"w push-down", "w destroy"}), log);
    w = add(box("w2", 100, 100, 100, 100));
    w->addPushDownEvent(closer, coco_pushselector(Closer::close));
    down({{0, 150, 150}});
    wait(0.5f);
    up({{0, 150, 150}});
    EXPECT_EQ("w2 destroy", log.back());
    closer->release();
}

TEST_F(TouchLayer, OtherWidgetsHearThatATouchSelectedSomeoneElse) {
    Bystander* field = Bystander::create();
    field->setName("field");
    field->setAnchorPoint(CCPoint(0, 0));
    field->getContainerNode()->setContentSize(CCSize(100, 100));
    field->setTouchEnable(true);
    layer->addWidget(field);
    add(box("button", 300, 0, 100, 100));
    tap(350, 50);
    tap(800, 500);   // on nothing
    EXPECT_EQ(2, field->passedOver);
    tap(50, 50);
    EXPECT_EQ(2, field->passedOver);
}

TEST_F(TouchLayer, UpdateListRunsInOrderAndSurvivesRemovalFromAnUpdate) {
    struct Ticker : UIWidget {
        Log* log = nullptr;
        UIWidget* victim = nullptr;
        void update(float) override {
            log->push_back(getName());
            if (victim) getWidgetParent()->removeChild(victim, true);
            victim = nullptr;
        }
    };
    auto ticker = [this](const char* name) {
        Ticker* t = new Ticker();
        t->init();
        t->setName(name);
        t->log = &log;
        layer->addWidget(t);
        t->setUpdateEnable(true);
        return t;
    };
    Ticker* a = ticker("a");
    ticker("b");
    a->victim = ticker("c");
    layer->update(0.1f);
    layer->update(0.1f);
    // c was removed by a during the first pass: it is not updated after that.
    EXPECT_EQ((Log{"a", "b", "a", "b"}), log);
}
