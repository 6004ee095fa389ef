// From raw frame touches to layers: the view's resolution policies and
// coordinate flip, touch slots, and layers registering with the touch and
// key dispatchers while they run.
#include <gtest/gtest.h>

#include "engine_test_helpers.h"
#include "test_support.h"

USING_NS_CC;
using enginetest::EngineTest;
using enginetest::Log;

namespace {

// Stubs out the window-facing calls so frame size, design resolution and touch handling run
// without a real window.
class FakeView : public CCEGLViewProtocol {
public:
    void end() override {}
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}
};

// Records the GL locations of what it receives.
class TouchLayer : public CCLayer {
public:
    // init runs before autorelease, so the caller gets a ready layer it does not own.
    static TouchLayer* create(Log* log) {
        TouchLayer* l = new TouchLayer(log);
        l->init();
        l->autorelease();
        return l;
    }
    // Claims every touch it is offered, so one-by-one mode sees the whole sequence.
    bool ccTouchBegan(CCTouch* t, CCEvent*) override { return rec("began", t), true; }
    void ccTouchMoved(CCTouch* t, CCEvent*) override { rec("moved", t); }
    void ccTouchEnded(CCTouch* t, CCEvent*) override { rec("ended", t); }
    void ccTouchesBegan(CCSet* s, CCEvent*) override {
        // Standard mode logs each touch in the set as a separate entry.
        for (CCObject* o : *s) rec("std began", static_cast<CCTouch*>(o));
    }
    void keyBackClicked() override { m_log->push_back("back"); }

private:
    explicit TouchLayer(Log* log) : m_log(log) {}
    void rec(const char* what, CCTouch* t) {
        char buf[96];
        CCPoint p = t->getLocation();
        // Locations are rounded to whole units, so scaled points compare as plain integers.
        snprintf(buf, sizeof(buf), "%s %d (%.0f,%.0f)", what, t->getID(), p.x, p.y);
        m_log->push_back(buf);
    }
    Log* m_log;
};

class ViewAndLayer : public EngineTest {
protected:
    void TearDown() override {
        // The view is a fixture member that goes away with the fixture, so the director's view is
        // cleared first.
        CCDirector::sharedDirector()->setOpenGLView(nullptr);
        EngineTest::TearDown();
    }
    // A running one-by-one touch layer on a 100x100 view, logging to log.
    TouchLayer* enteredLayer() {
        view.setFrameSize(100, 100);
        CCDirector::sharedDirector()->setOpenGLView(&view);
        TouchLayer* layer = TouchLayer::create(&log);
        layer->setTouchMode(kCCTouchesOneByOne);
        layer->setTouchEnabled(true);
        layer->onEnter();
        return layer;
    }
    FakeView view;
};

}  // namespace

// For a 2000x1000 frame and a 1000x800 design, ExactFit scales by 2000/1000 = 2 and 1000/800 =
// 1.25. NoBorder takes the larger scale, 2, giving a 2000x1600 viewport centred at y =
// (1000-1600)/2 = -300 and a visible 1000x500 area starting at y = (800-500)/2 = 150. ShowAll
// takes the smaller scale, 1.25, giving a 1250x1000 viewport at x = (2000-1250)/2 = 375.
// FixedHeight stretches the design width to 2000/1.25 = 1600, and FixedWidth shrinks the design
// height to 1000/2 = 500.
TEST_F(ViewAndLayer, ResolutionPoliciesSetScaleViewportAndVisibleArea) {
    struct Row {
        ResolutionPolicy policy;
        float scaleX, scaleY;
        CCRect viewport;
        CCSize design, visible;
        CCPoint origin;
    };
    // A 2000x1000 frame for a 1000x800 design.
    const Row rows[] = {
        {kResolutionExactFit, 2.f, 1.25f, CCRect(0, 0, 2000, 1000), CCSize(1000, 800), CCSize(1000, 800), ccp(0, 0)},
        {kResolutionNoBorder, 2.f, 2.f, CCRect(0, -300, 2000, 1600), CCSize(1000, 800), CCSize(1000, 500),
         ccp(0, 150)},
        {kResolutionShowAll, 1.25f, 1.25f, CCRect(375, 0, 1250, 1000), CCSize(1000, 800), CCSize(1000, 800),
         ccp(0, 0)},
        {kResolutionFixedHeight, 1.25f, 1.25f, CCRect(0, 0, 2000, 1000), CCSize(1600, 800), CCSize(1600, 800),
         ccp(0, 0)},
        {kResolutionFixedWidth, 2.f, 2.f, CCRect(0, 0, 2000, 1000), CCSize(1000, 500), CCSize(1000, 500),
         ccp(0, 0)},
    };
    for (const Row& r : rows) {
        // A fresh view per row keeps one policy's state from carrying into the next row.
        FakeView v;
        v.setFrameSize(2000, 1000);
        v.setDesignResolutionSize(1000, 800, r.policy);
        EXPECT_FLOAT_EQ(r.scaleX, v.getScaleX()) << r.policy;
        EXPECT_FLOAT_EQ(r.scaleY, v.getScaleY()) << r.policy;
        EXPECT_EQ(r.viewport, v.getViewPortRect()) << r.policy;
        EXPECT_EQ(r.design, v.getDesignResolutionSize()) << r.policy;
        EXPECT_EQ(r.visible, v.getVisibleSize()) << r.policy;
        EXPECT_EQ(r.origin, v.getVisibleOrigin()) << r.policy;
    }

    // Bad input is refused and the previous resolution kept.
    testsupport::LogCapture logs;
    FakeView v;
    v.setFrameSize(2000, 1000);
    v.setDesignResolutionSize(1000, 800, kResolutionShowAll);
    // A zero width is refused with a log line, and the 1000x800 design stays in place.
    v.setDesignResolutionSize(0, 800, kResolutionShowAll);
    EXPECT_EQ(CCSize(1000, 800), v.getDesignResolutionSize());
    EXPECT_TRUE(logs.contains("refused"));
    // A new frame size applies the policy again.
    v.setFrameSize(1000, 800);
    EXPECT_FLOAT_EQ(1.f, v.getScaleX());
    EXPECT_EQ(CCRect(0, 0, 1000, 800), v.getViewPortRect());
}

TEST_F(ViewAndLayer, FrameTouchesBecomeDesignPointsWithTheOriginAtTheBottomLeft) {
    // ExactFit halves both axes. A frame point (x, y) becomes (x/2, 640 - y/2), so (0,0) maps to
    // (0,640), (2272,1280) to (1136,0), and (200,1080) to (100,100).
    view.setFrameSize(2272, 1280);
    view.setDesignResolutionSize(1136, 640, kResolutionExactFit);
    CCDirector::sharedDirector()->setOpenGLView(&view);
    TouchLayer* layer = TouchLayer::create(&log);
    layer->setTouchMode(kCCTouchesOneByOne);
    layer->setTouchEnabled(true);
    layer->onEnter();

    int ids[] = {1001, 1002};
    float xs[] = {0.f, 2272.f};
    float ys[] = {0.f, 1280.f};
    view.handleTouchesBegin(2, ids, xs, ys);
    float mx[] = {200.f};
    float my[] = {1080.f};
    view.handleTouchesMove(1, ids, mx, my);
    int unknown[] = {555};
    // Id 555 never began, so the move is dropped and nothing is logged for it.
    view.handleTouchesMove(1, unknown, mx, my);   // never began: ignored
    view.handleTouchesEnd(1, ids, mx, my);
    // Ids are slots: the first finger down is 0, the second 1.
    std::sort(log.begin(), log.begin() + 2);
    EXPECT_EQ((Log{"began 0 (0,640)", "began 1 (1136,0)", "moved 0 (100,100)", "ended 0 (100,100)"}), log);

    // The freed slot is reused by the next finger.
    log.clear();
    int next[] = {1003};
    // Frame id 1003 gets slot 0, which 1001 freed when it ended.
    view.handleTouchesBegin(1, next, xs, ys);
    EXPECT_EQ((Log{"began 0 (0,640)"}), log);
    int rest[] = {1002, 1003};
    // Cancelling releases the slots still held, so no touch is left over for later tests.
    view.handleTouchesCancel(2, rest, xs, ys);
    layer->onExit();
}

TEST_F(ViewAndLayer, MoreFingersThanSlotsAreDroppedWithOneLogLine) {
    CCDirector::sharedDirector()->setOpenGLView(&view);
    view.setFrameSize(100, 100);
    TouchLayer* layer = TouchLayer::create(&log);
    layer->setTouchEnabled(true);   // standard delegate: sees sets
    layer->onEnter();
    testsupport::LogCapture logs;
    int ids[] = {1, 2, 3, 4, 5, 6};
    float xs[] = {1, 2, 3, 4, 5, 6};
    float ys[] = {1, 1, 1, 1, 1, 1};
    // Six fingers arrive but only five slots exist: five touches reach the layer, and the rest are
    // dropped with a single log line.
    view.handleTouchesBegin(6, ids, xs, ys);
    EXPECT_EQ(5u, log.size());
    EXPECT_EQ(1u, logs.count("more than 5 touches"));
    view.handleTouchesEnd(6, ids, xs, ys);
    layer->onExit();
}

// Enabling touch and keypad before onEnter registers nothing; registration happens on entering and
// is undone on exiting.
TEST_F(ViewAndLayer, LayersRegisterOnlyWhileRunning) {
    CCTouchDispatcher* td = CCDirector::sharedDirector()->getTouchDispatcher();
    CCKeypadDispatcher* kd = CCDirector::sharedDirector()->getKeypadDispatcher();
    TouchLayer* layer = TouchLayer::create(&log);
    layer->setTouchEnabled(true);
    layer->setKeypadEnabled(true);
    EXPECT_FALSE(td->hasDelegate(layer));
    layer->onEnter();
    EXPECT_TRUE(td->hasDelegate(layer));
    EXPECT_EQ(1u, td->standardHandlerCount());
    EXPECT_EQ(1u, kd->delegateCount());
    EXPECT_TRUE(kd->dispatchKeypadMSG(kTypeBackClicked));
    EXPECT_EQ((Log{"back"}), log);

    // A new mode or priority re-registers the running layer.
    layer->setTouchMode(kCCTouchesOneByOne);
    layer->setTouchPriority(-7);
    EXPECT_EQ(1u, td->targetedHandlerCount());
    EXPECT_EQ(0u, td->standardHandlerCount());

    layer->onExit();
    EXPECT_FALSE(td->hasDelegate(layer));
    EXPECT_EQ(0u, kd->delegateCount());
    // With no keypad delegate left, dispatch reports the message as unhandled.
    EXPECT_FALSE(kd->dispatchKeypadMSG(kTypeBackClicked));
}

TEST_F(ViewAndLayer, ScriptTouchHandlersReceiveTouchesThroughTheScriptEngine) {
    useFakeScriptEngine();
    CCLayer* layer = CCLayer::create();
    // The layer registers through its script handler, and the dispatcher then holds one targeted
    // handler for it.
    layer->registerScriptTouchHandler(21, false, -3, true);
    layer->setTouchEnabled(true);
    layer->onEnter();
    CCTouchDispatcher* td = CCDirector::sharedDirector()->getTouchDispatcher();
    EXPECT_EQ(1u, td->targetedHandlerCount());
    CCTouch* touch = new CCTouch();
    touch->setTouchInfo(0, 5, 5);
    CCSet set;
    set.addObject(touch);
    td->touchesBegan(&set, nullptr);
    td->touchesEnded(&set, nullptr);
    touch->release();
    layer->onExit();
    layer->unregisterScriptTouchHandler();
    // After draining, the script log shows one entry for each dispatched phase and then the
    // handler's removal.
    drain();
    EXPECT_EQ((Log{"touch 0", "touch 2", "remove 21"}), scriptLog);
}

TEST_F(ViewAndLayer, KeyDelegatesChangedDuringAKeyTakeEffectAfterIt) {
    struct Key : CCKeypadDelegate {
        Key(const char* n, Log* l) : name(n), log(l) {}
        void keyBackClicked() override {
            log->push_back(name);
            if (then) then();
        }
        const char* name;
        Log* log;
        std::function<void()> then;
    };
    CCKeypadDispatcher* kd = CCDirector::sharedDirector()->getKeypadDispatcher();
    Key a("a", &log), b("b", &log), c("c", &log);
    kd->addDelegate(&a);
    kd->addDelegate(&b);
    // While the first back key is being dispatched, a removes b and adds c. Only a is heard in
    // that dispatch: b is skipped and c waits. The second dispatch reaches a and then c.
    a.then = [&] {
        kd->removeDelegate(&b);
        kd->addDelegate(&c);
    };
    kd->dispatchKeypadMSG(kTypeBackClicked);
    a.then = nullptr;
    kd->dispatchKeypadMSG(kTypeBackClicked);
    EXPECT_EQ((Log{"a", "a", "c"}), log);
    kd->removeDelegate(&a);
    kd->removeDelegate(&c);
}

TEST_F(ViewAndLayer, TouchIdsAreHandedOutLowestFreeFirst) {
    TouchLayer* layer = enteredLayer();
    float xs[] = {10.f, 20.f, 30.f, 40.f};
    float ys[] = {90.f, 90.f, 90.f, 90.f};
    int three[] = {71, 72, 73};
    // The three fingers take slots 0, 1 and 2. Ending 72 frees slot 1, so 74 takes 1 and 75 takes
    // 3, the lowest slot still free. In this 100-high view at scale 1, frame y 90 becomes y 10.
    view.handleTouchesBegin(3, three, xs, ys);
    int middle[] = {72};
    view.handleTouchesEnd(1, middle, xs, ys);
    int next[] = {74, 75};
    log.clear();
    view.handleTouchesBegin(1, next, xs, ys);       // takes the freed 1
    view.handleTouchesBegin(1, next + 1, xs, ys);   // then 3
    EXPECT_EQ((Log{"began 1 (10,10)", "began 3 (10,10)"}), log);
    int all[] = {71, 73, 74, 75};
    view.handleTouchesCancel(4, all, xs, ys);
    layer->onExit();
}

TEST_F(ViewAndLayer, WithMultipleTouchOffOnlyTheFirstFingerIsATouch) {
    TouchLayer* layer = enteredLayer();
    EXPECT_TRUE(view.isMultipleTouchEnabled());
    view.setMultipleTouchEnabled(false);
    float xs[] = {10.f, 50.f};
    float ys[] = {90.f, 90.f};
    int both[] = {5, 6};
    // With multiple touch off, only the first finger of the event becomes a touch. Finger 7,
    // beginning while 5 is still down, is ignored entirely. Once 5 has ended, 7 alone is accepted
    // and gets slot 0.
    view.handleTouchesBegin(2, both, xs, ys);   // two in one event: the first only
    int second[] = {7};
    view.handleTouchesBegin(1, second, xs + 1, ys);
    view.handleTouchesMove(1, second, xs + 1, ys);
    view.handleTouchesEnd(1, second, xs + 1, ys);
    int first[] = {5};
    view.handleTouchesEnd(1, first, xs, ys);
    view.handleTouchesBegin(1, second, xs + 1, ys);   // alone now: a touch
    view.handleTouchesEnd(1, second, xs + 1, ys);
    EXPECT_EQ((Log{"began 0 (10,10)", "ended 0 (10,10)", "began 0 (50,10)", "ended 0 (50,10)"}), log);
    view.setMultipleTouchEnabled(true);
    layer->onExit();
}
