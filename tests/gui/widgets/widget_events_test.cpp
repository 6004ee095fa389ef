// The press states, effect hooks and events of one widget under one finger,
// row by row, through a UI layer with a stepped clock; the script handler
// slots and their release; the widget's own state operations.
#include <algorithm>
#include <functional>

#include <memory>

#include "test_support.h"
#include "widget_test_support.h"
#include "widgets/UIPanel.h"

using namespace guitest;

namespace {

// Logs the press-state and effect hooks beside the recorder's events.
class HookWidget : public UIWidget {
public:
    static HookWidget* create(Log* log) {
        HookWidget* w = new HookWidget(log);
        w->init();
        return w;
    }
    void onPressStateChangedToNormal() override { add("normal"); }
    void onPressStateChangedToPressed() override { add("pressed"); }
    void onPressStateChangedToDisabled() override { add("disabled"); }
    void onPushEffect() override { add("push effect"); }
    void onReleaseUpEffect() override { add("release effect"); }
    void onCancelUpEffect() override { add("cancel effect"); }

private:
    explicit HookWidget(Log* log) : m_log(log) {}
    void add(const char* what) { m_log->push_back(std::string(getName()) + " " + what); }
    Log* m_log;
};

class WidgetEvents : public LayerTest {
public:
    // A 100x100 widget at (100, 100), listened to on all eight events.
    HookWidget* addHookWidget() {
        HookWidget* w = HookWidget::create(&log);
        w->setName("w");
        w->setAnchorPoint(CCPoint(0, 0));
        w->getContainerNode()->setContentSize(CCSize(100, 100));
        w->setPosition(CCPoint(100, 100));
        w->setTouchEnable(true);
        recorder->listen(w);
        layer->addWidget(w);
        return w;
    }
    // A window-sized panel to pan: with it, single touches carry flags 1 and 2.
    void addScrollOnWidget() {
        UIPanel* map = container<UIPanel>("map", 0, 0, 1136, 640);
        layer->addWidget(map);
        layer->setScrollOnWidget(map);
    }
};

}  // namespace

TEST_F(WidgetEvents, GesturesGiveTheirEventsInOrder) {
    struct Row {
        const char* gesture;
        std::function<void(WidgetEvents*, HookWidget*)> play;
        Log expected;
    };
    const Log press = {"w pressed", "w push effect", "w push-down"};
    auto with = [&press](Log rest) {
        Log all = press;
        all.insert(all.end(), rest.begin(), rest.end());
        return all;
    };
    const std::vector<Row> rows = {
        {"tap",
         [](WidgetEvents* t, HookWidget*) { t->tap(150, 150); },
         with({"w normal", "w release effect", "w release"})},
        {"press, slide off, release off",
         [](WidgetEvents* t, HookWidget*) {
             t->down({{0, 150, 150}});
             t->moveTo({{0, 300, 300}});
             t->up({{0, 300, 300}});
         },
         with({"w normal", "w move", "w cancel effect", "w cancel"})},
        {"the same with focus on body ignored",
         [](WidgetEvents* t, HookWidget* w) {
             w->setIgnoreFocusOnBody(true);
             t->down({{0, 150, 150}});
             t->moveTo({{0, 300, 300}});
             t->up({{0, 300, 300}});
         },
         with({"w move", "w normal", "w release effect", "w release"})},
        {"strict focus end, released 56 points from the press",
         [](WidgetEvents* t, HookWidget* w) {
             w->setStrictFocusEndOnBody(true);
             t->down({{0, 110, 110}});
             t->up({{0, 150, 150}});
         },
         with({"w normal", "w cancel effect", "w cancel"})},
        {"hold 0.3 s with a long-press listener, move, release",
         [](WidgetEvents* t, HookWidget*) {
             t->down({{0, 150, 150}});
             t->wait(0.3f);
             t->moveTo({{0, 160, 160}});
             t->up({{0, 160, 160}});
         },
         with({"w long-press", "w move", "w long-press-end", "w normal", "w cancel effect", "w cancel"})},
        {"hold 0.3 s with a long-press listener, then a second finger",
         [](WidgetEvents* t, HookWidget*) {
             t->down({{0, 150, 150}});
             t->wait(0.3f);
             t->down({{1, 400, 400}});
         },
         with({"w long-press", "w long-press-end", "w normal", "w cancel effect", "w cancel"})},
        {"hold 0.3 s without a long-press listener",
         [](WidgetEvents* t, HookWidget* w) {
             w->addLongPressedEvent(nullptr, nullptr);
             t->down({{0, 150, 150}});
             t->wait(0.3f);
             t->up({{0, 150, 150}});
         },
         with({"w normal", "w release effect", "w release"})},
        {"second quick tap",
         [](WidgetEvents* t, HookWidget*) {
             t->addScrollOnWidget();
             t->tap(150, 150);
             t->wait(0.1f);
             t->tap(150, 150);
         },
         with({"w normal", "w release effect", "w release", "w pressed", "w push effect", "w push-down", "w normal",
               "w release effect", "w release", "w double-click"})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.gesture);
        wait(1.f);   // no double click with the row before
        layer->clear();
        log.clear();
        HookWidget* w = addHookWidget();
        row.play(this, w);
        EXPECT_EQ(row.expected, log);
        EXPECT_EQ(WidgetStateNormal, w->getPressState());
        EXPECT_FALSE(w->isFocus());
    }
}

TEST_F(WidgetEvents, StrictFocusEndCountsExactlyTwentyPointsAsOnTheBody) {
    // The test is against where the press began, wherever the finger went.
    const struct {
        float endX, endY;
        const char* last;
    } rows[] = {
        {112.f, 116.f, "w release"},   // (12, 16) from the press: exactly 20
        {112.f, 116.01f, "w cancel"},  // 20.01
        {110.f, 110.f, "w release"},   // back at the start after a long detour
    };
    for (const auto& row : rows) {
        layer->clear();
        log.clear();
        HookWidget* w = addHookWidget();
        w->setStrictFocusEndOnBody(true);
        down({{0, 100, 100}});
        moveTo({{0, 190, 190}});
        up({{0, row.endX, row.endY}});
        EXPECT_EQ(row.last, log.back()) << row.endX << "," << row.endY;
    }
}

TEST_F(WidgetEvents, DisabledWidgetKeepsItsLookUntilACancel) {
    HookWidget* w = addHookWidget();
    w->disable();
    EXPECT_FALSE(w->isActive());
    // Focus moves, the disabled state stays.
    w->setFocus(true);
    EXPECT_TRUE(w->isFocus());
    EXPECT_EQ(WidgetStateDisabled, w->getPressState());
    w->setFocus(false);
    // A cancel sets the normal state even from disabled.
    w->onTouchCancelled(CCPoint(150, 150));
    EXPECT_EQ(WidgetStateNormal, w->getPressState());
    EXPECT_EQ((Log{"w disabled", "w normal", "w cancel effect", "w cancel"}), log);
    // An inactive widget under the finger takes the touch from everyone.
    w->disable();
    log.clear();
    tap(150, 150);
    EXPECT_TRUE(log.empty());
}

TEST_F(WidgetEvents, DisableReachesTheSubtreeAndActiveOneLevel) {
    UIWidget* root = box("root", 0, 0, 10, 10);
    UIWidget* child = box("child", 0, 0, 10, 10);
    UIWidget* grandchild = box("grandchild", 0, 0, 10, 10);
    root->addChild(child);
    child->addChild(grandchild);
    layer->addWidget(root);
    root->disable(true);
    EXPECT_FALSE(grandchild->isActive());
    root->active(true);
    EXPECT_TRUE(root->isActive());
    EXPECT_TRUE(child->isActive());
    EXPECT_FALSE(grandchild->isActive());
    EXPECT_EQ(WidgetStateDisabled, grandchild->getPressState());
}

// --- script handlers -------------------------------------------------------------------------

namespace {

class ScriptHandlers : public WidgetEvents {
protected:
    void SetUp() override {
        WidgetEvents::SetUp();
        m_lua.reset(new LuaHandlers());
    }
    void TearDown() override {
        // The widgets die first: their destroy handlers still run.
        WidgetEvents::TearDown();
        m_lua.reset();
    }
    int handler(const std::string& name) { return m_lua->handler(name); }
    int liveHandlers() { return m_lua->liveHandlers(); }
    Log calls() { return m_lua->calls(); }

private:
    std::unique_ptr<LuaHandlers> m_lua;
};

}  // namespace

TEST_F(ScriptHandlers, ListenersAndScriptHandlersReplaceEachOther) {
    HookWidget* w = addHookWidget();
    // The recorder's release listener loses to a tap handler registered later.
    w->registerScriptTapHandler(handler("tap"));
    tap(150, 150);
    EXPECT_EQ((Log{"tap"}), calls());
    EXPECT_EQ(0, std::count(log.begin(), log.end(), "w release"));
    // ... and wins back when added after it.
    w->addReleaseEvent(recorder, coco_releaseselector(Recorder::onRelease));
    tap(150, 150);
    EXPECT_EQ(1, std::count(log.begin(), log.end(), "w release"));
    EXPECT_EQ(1u, calls().size());
    // Registering 0 leaves the trigger installed and silent.
    w->registerScriptTapHandler(handler("tap2"));
    w->registerScriptTapHandler(0);
    tap(150, 150);
    EXPECT_EQ(1, std::count(log.begin(), log.end(), "w release"));
    EXPECT_EQ(1u, calls().size());
}

TEST_F(ScriptHandlers, CancelFallbackRunsOnlyWithoutACancelListener) {
    HookWidget* w = addHookWidget();
    w->addCancelEvent(nullptr, nullptr);
    w->addPushDownEvent(nullptr, nullptr);
    w->addMoveEvent(nullptr, nullptr);
    w->registerCancelHandler(handler("fallback cancel"));
    w->registerPushDownHandler(handler("push"));
    w->registerMovHandler(handler("move"));
    down({{0, 150, 150}});
    moveTo({{0, 300, 300}});
    up({{0, 300, 300}});
    EXPECT_EQ((Log{"push", "move", "fallback cancel"}), calls());
    // The script cancel handler takes the listener slot: the fallback goes quiet.
    w->registerScriptCancelHandler(handler("script cancel"));
    down({{0, 150, 150}});
    up({{0, 300, 300}});
    EXPECT_EQ((Log{"push", "move", "fallback cancel", "push", "script cancel"}), calls());
}

TEST_F(ScriptHandlers, EveryIdIsReleasedWhenReplacedAndWhenTheWidgetDies) {
    const int before = liveHandlers();
    UIWidget* w = UIWidget::create();
    typedef void (UIWidget::*Register)(int);
    const Register registers[] = {
        &UIWidget::registerScriptTapHandler,       &UIWidget::registerScriptLongPressHandler,
        &UIWidget::registerScriptLongPressEndHandler, &UIWidget::registerWidgetDestroyHandler,
        &UIWidget::registerScriptCancelHandler,    &UIWidget::registerPushDownHandler,
        &UIWidget::registerMovHandler,             &UIWidget::registerUpdateHandler,
        &UIWidget::registerCancelHandler,
    };
    for (Register r : registers) (w->*r)(handler("first"));
    EXPECT_EQ(before + 9, liveHandlers());
    // A second registration releases the first id of each slot.
    for (Register r : registers) (w->*r)(handler("second"));
    EXPECT_EQ(before + 9, liveHandlers());
    // Registering the id already held keeps it.
    const int third = handler("third");
    w->registerUpdateHandler(third);
    w->registerUpdateHandler(third);
    const int held = liveHandlers();
    EXPECT_EQ(before + 9, held);
    layer->addWidget(w);
    w->setUpdateEnable(true);
    layer->update(0.1f);
    EXPECT_EQ((Log{"third"}), calls());
    EXPECT_EQ(held, liveHandlers());
    // Unregistering one releases it; the widget's death releases the rest,
    // the fallback cancel handler included, after the destroy handler ran.
    w->unregisterMovHandler();
    EXPECT_EQ(before + 8, liveHandlers());
    layer->removeWidgetAndCleanUp(w, true);
    EXPECT_EQ((Log{"third", "second"}), calls());
    EXPECT_EQ(before, liveHandlers());
}

// --- tree and ownership -----------------------------------------------------------------------

TEST_F(WidgetEvents, ATreeTakesOverTheCreationReference) {
    const int baseline = CCObject::liveObjectCount();
    UIWidget* parent = UIWidget::create();
    UIWidget* child = UIWidget::create();
    EXPECT_EQ(1u, child->retainCount());
    parent->addChild(child);
    EXPECT_EQ(1u, child->retainCount());
    EXPECT_FALSE(parent->addChild(child));
    EXPECT_FALSE(parent->addChild(nullptr));
    {
        // A widget belongs to one parent at a time.
        testsupport::LogCapture capture;
        UIWidget* other = UIWidget::create();
        EXPECT_FALSE(other->addChild(child));
        EXPECT_TRUE(capture.contains("remove it from there first"));
        EXPECT_EQ(parent, child->getWidgetParent());
        other->removeFromParentAndCleanup(true);
    }
    // Reference-only removal gives the reference back to the caller.
    EXPECT_TRUE(parent->removeChild(child, false));
    EXPECT_EQ(nullptr, child->getWidgetParent());
    EXPECT_EQ(1u, child->retainCount());
    parent->addChild(child);
    // A holder keeps a widget removed with clean-up alive, and safe to call.
    child->retain();
    recorder->listen(child);
    child->setName("child");
    EXPECT_TRUE(parent->removeChild(child, true));
    EXPECT_EQ((Log{"child destroy"}), log);
    EXPECT_EQ(1u, child->retainCount());
    child->setPosition(CCPoint(5, 5));
    child->setVisible(false);
    child->removeFromParentAndCleanup(true);   // it has no creation reference left to give up
    EXPECT_EQ(1u, child->retainCount());
    EXPECT_EQ((Log{"child destroy"}), log);
    child->release();
    // A widget without a parent gives up its creation reference.
    parent->removeFromParentAndCleanup(true);
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(baseline, CCObject::liveObjectCount());
}

TEST_F(WidgetEvents, ChildrenStaySortedByZOrderInOrderOfArrival) {
    UIWidget* parent = UIWidget::create();
    const struct {
        const char* name;
        int z;
    } adds[] = {{"a", 0}, {"b", 2}, {"c", 1}, {"d", 0}, {"e", 2}};
    for (const auto& a : adds) {
        UIWidget* w = UIWidget::create();
        w->setName(a.name);
        w->setWidgetZOrder(a.z);
        parent->addChild(w);
    }
    auto order = [parent] {
        std::string s;
        for (CCObject* o : parent->getChildren()->items()) s += static_cast<UIWidget*>(o)->getName();
        return s;
    };
    EXPECT_EQ("adcbe", order());
    parent->getChildByName("a")->setWidgetZOrder(1);
    EXPECT_EQ("dcabe", order());
    EXPECT_EQ(1, parent->getChildByName("a")->getContainerNode()->getZOrder());
    parent->removeFromParentAndCleanup(true);
}

TEST_F(WidgetEvents, AbsoluteScaleAndVisibilityFollowTheAncestors) {
    UIWidget* parent = box("parent", 0, 0, 10, 10);
    UIWidget* child = box("child", 0, 0, 10, 10);
    parent->addChild(child);
    parent->setScale(2.f);
    child->setScaleX(1.5f);
    EXPECT_FLOAT_EQ(3.f, child->getAbsoluteScaleX());
    EXPECT_FLOAT_EQ(2.f, child->getAbsoluteScaleY());
    parent->setScaleY(4.f);
    EXPECT_FLOAT_EQ(4.f, child->getAbsoluteScaleY());
    EXPECT_TRUE(child->getAbsoluteVisible());
    parent->setVisible(false);
    EXPECT_FALSE(child->getAbsoluteVisible());
    EXPECT_TRUE(child->isVisible());
    // Taken out of the invisible parent, it is visible again.
    parent->removeChild(child, false);
    EXPECT_TRUE(child->getAbsoluteVisible());
    EXPECT_FLOAT_EQ(1.5f, child->getAbsoluteScaleX());
    child->removeFromParentAndCleanup(true);
    parent->removeFromParentAndCleanup(true);
}
