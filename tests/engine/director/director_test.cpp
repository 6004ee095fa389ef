// The director's frame: scene switching with its enter/exit order, the
// pool drained per frame, the injectable clock, pause, drawing through a
// view only when it is ready, sizes, and ending.
#include <gtest/gtest.h>

#include "engine_test_helpers.h"
#include "test_support.h"

USING_NS_CC;
using enginetest::EngineTest;
using enginetest::Log;

namespace {

// Scene that writes each lifecycle call as name.event to a shared log and then runs the base
// behaviour, so ordering across scenes is checked from one sequence. Its destructor logs deleted,
// which shows when the last reference went.
class RecordingScene : public CCScene {
public:
    static RecordingScene* create(const std::string& name, Log* log) {
        RecordingScene* s = new RecordingScene(name, log);
        // Follows the engine's create pattern: init, then hand ownership to the current
        // autorelease pool.
        s->init();
        s->autorelease();
        return s;
    }
    ~RecordingScene() override { m_log->push_back(m_name + ".deleted"); }
    void onEnter() override {
        m_log->push_back(m_name + ".enter");
        CCScene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        m_log->push_back(m_name + ".enterDone");
        CCScene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        m_log->push_back(m_name + ".exitStart");
        CCScene::onExitTransitionDidStart();
    }
    void onExit() override {
        m_log->push_back(m_name + ".exit");
        CCScene::onExit();
    }
    void cleanup() override {
        m_log->push_back(m_name + ".cleanup");
        CCScene::cleanup();
    }
    // Records the draw instead of drawing.
    void draw() override { m_log->push_back(m_name + ".draw"); }

private:
    RecordingScene(const std::string& name, Log* log) : m_name(name), m_log(log) {}
    std::string m_name;
    Log* m_log;
};

// View that logs end and swap, with readiness switched by a test through ready. It needs no window
// or GL.
class FakeView : public CCEGLViewProtocol {
public:
    explicit FakeView(Log* log) : m_log(log) {}
    void end() override { m_log->push_back("view.end"); }
    bool isOpenGLReady() override { return ready; }
    void swapBuffers() override { m_log->push_back("view.swap"); }
    void setIMEKeyboardState(bool) override {}
    bool ready = true;

private:
    Log* m_log;
};

class Director : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        d = CCDirector::sharedDirector();
        d->setClock([this] { return now; });
    }
    void TearDown() override {
        // Static hooks outlive the director, so each test's hooks are cleared here before the base
        // teardown.
        CCDirector::s_applicationIntervalHook = nullptr;
        CCDirector::clearPurgeCachedDataHooks();
        EngineTest::TearDown();
    }
    // One frame of dt seconds on the injected clock.
    void frame(double dt = 0.1) {
        now += dt;
        // The director reads now through the injected clock, so the frame's time step equals the
        // amount added here.
        CCDirector::sharedDirector()->mainLoop();
    }
    CCDirector* d = nullptr;
    double now = 100.0;
    Log updates;   // outlives the scene, which exits in TearDown
};

}  // namespace

TEST_F(Director, RunWithSceneEntersOnTheFirstFrame) {
    RecordingScene* first = RecordingScene::create("first", &log);
    d->runWithScene(first);
    // runWithScene only queues the scene. Nothing runs until a frame.
    EXPECT_EQ(nullptr, d->getRunningScene());
    frame();
    EXPECT_EQ(first, d->getRunningScene());
    EXPECT_EQ((Log{"first.enter", "first.enterDone"}), log);
    EXPECT_TRUE(first->isRunning());
}

TEST_F(Director, ReplaceExitsAndCleansUpTheOldSceneBeforeTheNewOneEnters) {
    d->runWithScene(RecordingScene::create("a", &log));
    frame();
    log.clear();
    d->replaceScene(RecordingScene::create("b", &log));
    // Replacing marks the outgoing scene for cleanup.
    EXPECT_TRUE(d->isSendCleanupToScene());
    frame();
    // Nothing else holds the old scene: it is gone before the new one enters.
    EXPECT_EQ((Log{"a.exitStart", "a.exit", "a.cleanup", "a.deleted", "b.enter", "b.enterDone"}), log);
    // The replaced scene leaves the stack rather than staying under the new one.
    EXPECT_EQ(1u, d->getSceneStackDepth());
}

TEST_F(Director, PushKeepsTheSceneBelowAndPopReturnsToIt) {
    RecordingScene* a = RecordingScene::create("a", &log);
    d->runWithScene(a);
    frame();
    log.clear();
    d->pushScene(RecordingScene::create("b", &log));
    // Pushing keeps the old scene for later, so it exits without cleanup.
    EXPECT_FALSE(d->isSendCleanupToScene());
    frame();
    EXPECT_EQ((Log{"a.exitStart", "a.exit", "b.enter", "b.enterDone"}), log);
    EXPECT_EQ(2u, d->getSceneStackDepth());

    log.clear();
    d->popScene();
    frame();
    // Popping cleans up and deletes b, and then a enters again.
    EXPECT_EQ((Log{"b.exitStart", "b.exit", "b.cleanup", "b.deleted", "a.enter", "a.enterDone"}), log);
    EXPECT_EQ(a, d->getRunningScene());
}

TEST_F(Director, PopToRootExitsEachSceneOnce) {
    d->runWithScene(RecordingScene::create("a", &log));
    frame();
    d->pushScene(RecordingScene::create("b", &log));
    frame();
    d->pushScene(RecordingScene::create("c", &log));
    frame();
    log.clear();
    d->popToRootScene();
    frame();
    // Only c was running, so only c exits. b had already exited when c was pushed and only gets
    // cleanup. b is deleted before c, and a enters last.
    EXPECT_EQ((Log{"c.exitStart", "c.exit", "c.cleanup", "b.cleanup", "b.deleted", "c.deleted", "a.enter",
                   "a.enterDone"}),
              log);
    EXPECT_EQ(1u, d->getSceneStackDepth());
}

TEST_F(Director, PoppingTheLastSceneEndsAndTheNextFramePurges) {
    FakeView view(&log);
    d->setOpenGLView(&view);
    d->runWithScene(RecordingScene::create("a", &log));
    frame();
    log.clear();
    d->popScene();
    frame();
    // Popping the only scene ends the director. The scene exits, is cleaned up and deleted, and
    // the view is told to end.
    EXPECT_EQ((Log{"a.exitStart", "a.exit", "a.cleanup", "a.deleted", "view.end"}), log);
    // A new director is made on the next request.
    CCDirector* fresh = CCDirector::sharedDirector();
    EXPECT_EQ(nullptr, fresh->getRunningScene());
    EXPECT_EQ(nullptr, fresh->getOpenGLView());
}

TEST_F(Director, TheAutoreleasePoolIsDrainedEveryFrame) {
    d->runWithScene(CCScene::create());
    frame();
    const int baseline = CCObject::liveObjectCount();
    CCNode::create();
    CCArray::create();
    // Each create adds one live object held only by the pool.
    EXPECT_EQ(baseline + 2, CCObject::liveObjectCount());
    frame();
    // The frame's drain releases both, returning to the baseline.
    EXPECT_EQ(baseline, CCObject::liveObjectCount());
}

TEST_F(Director, FrameTimeComesFromTheInjectedClockOrTheFixedDt) {
    RecordingScene* scene = RecordingScene::create("s", &log);
    d->runWithScene(scene);
    enginetest::RecordingNode* node = enginetest::RecordingNode::create("n", &updates);
    scene->addChild(node);
    node->scheduleUpdate();
    frame(0.25);   // enters the scene; the node is not running yet when the scheduler ticks
    frame(0.25);
    frame(0.5);
    d->setFixedDeltaTime(1.f / 46);
    // With a fixed dt set, the 3 seconds added to the clock are ignored and the update gets 1/46,
    // logged as 0.022.
    frame(3.0);
    EXPECT_FLOAT_EQ(1.f / 46, d->getDeltaTime());
    d->setFixedDeltaTime(0.f);
    now -= 5.0;   // a clock stepping back is a zero frame
    // now is 5 below the last frame, so dt becomes 0 rather than negative.
    frame(0.0);
    EXPECT_EQ(0.f, d->getDeltaTime());
    EXPECT_EQ((Log{"n.enter", "n.enterDone", "n.update 0.250", "n.update 0.500", "n.update 0.022", "n.update 0.000"}),
              updates);
    // Five mainLoop calls, including the first, which only entered the scene.
    EXPECT_EQ(5u, d->getTotalFrames());
}

TEST_F(Director, PauseStopsTheSchedulerAndSlowsTheFrameRateUntilResumed) {
    std::vector<double> intervals;
    CCDirector::s_applicationIntervalHook = [&](double i) { intervals.push_back(i); };
    d->setAnimationInterval(1.0 / 46);
    d->runWithScene(CCScene::create());
    enginetest::RecordingNode* node = enginetest::RecordingNode::create("n", &updates);
    // Scheduled directly and not paused, so it ticks without being in the scene.
    d->getScheduler()->scheduleUpdateForTarget(node, 0, false);
    frame(0.1);
    d->pause();
    EXPECT_TRUE(d->isPaused());
    // Paused frames run no updates.
    frame(0.1);
    frame(0.1);
    d->resume();
    frame(5.0);   // the time spent paused is not a frame
    frame(0.1);
    // Only three updates: 0.1 before the pause, 0 for the first frame after resume, and 0.1 after
    // that.
    EXPECT_EQ((Log{"n.update 0.100", "n.update 0.000", "n.update 0.100"}), updates);
    ASSERT_EQ(3u, intervals.size());
    EXPECT_DOUBLE_EQ(1.0 / 46, intervals[0]);
    // Pausing requested a 0.25 s interval, and resuming restored the 1/46 set before.
    EXPECT_DOUBLE_EQ(0.25, intervals[1]);
    EXPECT_DOUBLE_EQ(1.0 / 46, intervals[2]);
    d->getScheduler()->unscheduleUpdateForTarget(node);

    // A non-positive interval is refused (a frame caller would spin on it).
    testsupport::LogCapture logs;
    d->setAnimationInterval(0.0);
    // The previous interval stays.
    EXPECT_DOUBLE_EQ(1.0 / 46, d->getAnimationInterval());
    EXPECT_TRUE(logs.contains("not a positive interval"));
}

TEST_F(Director, StoppedAnimationRunsNoFrames) {
    d->runWithScene(RecordingScene::create("s", &log));
    d->stopAnimation();
    frame();
    // The queued scene is never entered while animation is stopped.
    EXPECT_EQ(nullptr, d->getRunningScene());
    d->startAnimation();
    frame();
    EXPECT_NE(nullptr, d->getRunningScene());
}

TEST_F(Director, ScenesAreDrawnOnlyThroughAReadyView) {
    d->runWithScene(RecordingScene::create("s", &log));
    frame();
    log.clear();
    frame();
    EXPECT_TRUE(log.empty());   // no view: nothing drawn, nothing swapped

    FakeView view(&log);
    view.setFrameSize(1136, 640);
    d->setOpenGLView(&view);
    view.ready = false;
    frame();
    // A view that is not ready stops both drawing and swapping.
    EXPECT_TRUE(log.empty());
    view.ready = true;
    frame();
    EXPECT_EQ((Log{"s.draw", "view.swap"}), log);
    d->setOpenGLView(nullptr);
}

TEST_F(Director, SizesComeFromTheViewsDesignResolution) {
    EXPECT_EQ(CCSize(1136, 640), d->getWinSize());
    EXPECT_EQ(CCSize(1136, 640), d->getVisibleSize());
    // Against the 1136 x 640 size, convertToGL flips y: 640 - 10 = 630.
    EXPECT_EQ(ccp(10, 630), d->convertToGL(ccp(10, 10)));

    FakeView view(&log);
    view.setFrameSize(2048, 1536);
    view.setDesignResolutionSize(1024, 768, kResolutionExactFit);
    d->setOpenGLView(&view);
    EXPECT_EQ(CCSize(1024, 768), d->getWinSize());
    // The win size follows the design size, not the 2048 x 1536 frame, so y flips against 768: 768
    // - 10 = 758. convertToUI undoes it.
    EXPECT_EQ(ccp(10, 758), d->convertToGL(ccp(10, 10)));
    EXPECT_EQ(ccp(10, 10), d->convertToUI(ccp(10, 758)));
    d->setOpenGLView(nullptr);
}

TEST_F(Director, PurgeCachedDataCallsEveryRegisteredHook) {
    int calls = 0;
    CCDirector::addPurgeCachedDataHook([&] { ++calls; });
    CCDirector::addPurgeCachedDataHook([&] { calls += 10; });
    d->purgeCachedData();
    // Each hook ran once: 1 + 10.
    EXPECT_EQ(11, calls);
}

TEST_F(Director, NotificationNodeIsVisitedAfterTheScene) {
    FakeView view(&log);
    view.setFrameSize(1136, 640);
    d->setOpenGLView(&view);
    d->runWithScene(RecordingScene::create("s", &log));
    d->setNotificationNode(enginetest::RecordingNode::create("note", &log));
    frame();
    // The notification node is drawn after the scene and before the swap.
    EXPECT_EQ((Log{"s.enter", "s.enterDone", "s.draw", "note.draw", "view.swap"}), log);
    d->setNotificationNode(nullptr);
    d->setOpenGLView(nullptr);
}

// A tree drawn in this order: back, scene, stage(-1: under, self, mid, top(panel
// [under2(-1), self, cover, over]), hud):
//   scene -> back(z -5)
//         -> stage -> under(z -1), mid, panel -> under2(z -1), cover, over
//                  -> hud (z 3)
// Each row names the cover and what is drawn.
TEST_F(Director, WhatLiesBeneathTheCoverIsNotDrawn) {
    using enginetest::RecordingNode;
    RecordingNode* scene = RecordingNode::create("scene", &log);
    RecordingNode* back = RecordingNode::create("back", &log);
    RecordingNode* stage = RecordingNode::create("stage", &log);
    RecordingNode* under = RecordingNode::create("under", &log);
    RecordingNode* mid = RecordingNode::create("mid", &log);
    RecordingNode* panel = RecordingNode::create("panel", &log);
    RecordingNode* under2 = RecordingNode::create("under2", &log);
    RecordingNode* cover = RecordingNode::create("cover", &log);
    RecordingNode* over = RecordingNode::create("over", &log);
    RecordingNode* hud = RecordingNode::create("hud", &log);
    RecordingNode* outside = RecordingNode::create("outside", &log);
    scene->addChild(back, -5);
    scene->addChild(stage);
    stage->addChild(under, -1);
    stage->addChild(mid);
    stage->addChild(panel);
    stage->addChild(hud, 3);
    panel->addChild(under2, -1);
    panel->addChild(cover);
    panel->addChild(over);
    const Log all = {"back.draw", "scene.draw", "under.draw", "stage.draw", "mid.draw", "under2.draw",
                     "panel.draw", "cover.draw", "over.draw", "hud.draw"};
    const struct {
        CCNode* cover;
        Log drawn;
    } rows[] = {
        {nullptr, all},
        {outside, all},
        {scene, all},
        {cover, {"cover.draw", "over.draw", "hud.draw"}},
        {panel, {"under2.draw", "panel.draw", "cover.draw", "over.draw", "hud.draw"}},
        {under2, {"under2.draw", "panel.draw", "cover.draw", "over.draw", "hud.draw"}},
        {under, {"under.draw", "stage.draw", "mid.draw", "under2.draw", "panel.draw", "cover.draw", "over.draw",
                 "hud.draw"}},
        {back, all},
        {hud, {"hud.draw"}},
    };
    for (const auto& row : rows) {
        log.clear();
        // Drawing starts at the cover in draw order, so everything drawn before it is skipped,
        // including its parents' own draws. Its negative-z children and everything after it are
        // still drawn. A cover at the root, at the first drawn node, outside the tree or null
        // leaves the whole tree drawn.
        CCDirector::visitCovered(scene, row.cover);
        EXPECT_EQ(row.drawn, log) << (row.cover ? row.cover->description() : "no cover");
        // The covering marks set during the visit must be gone from every parent afterwards.
        for (CCNode* n : {scene, stage, panel}) EXPECT_EQ(nullptr, n->getCoveringChild()) << "marks cleared";
    }
}

// The director asks its cover hook every drawn frame, after the updates;
// the covered node's updates go on.
TEST_F(Director, EachDrawnFrameAsksForTheCoverAfterTheUpdates) {
    using enginetest::RecordingNode;
    FakeView view(&log);
    view.setFrameSize(1136, 640);
    d->setOpenGLView(&view);
    CCScene* scene = CCScene::create();
    RecordingNode* below = RecordingNode::create("below", &log);
    RecordingNode* cover = RecordingNode::create("cover", &log);
    scene->addChild(below);
    scene->addChild(cover);
    below->scheduleUpdate();
    d->runWithScene(scene);
    frame();
    bool covering = true;
    CCDirector::s_coverHook = [&]() -> CCNode* {
        log.push_back("asked");
        return covering ? cover : nullptr;
    };
    log.clear();
    frame();
    ASSERT_EQ(4u, log.size());
    // The first entry is below's update, whatever its dt, so the updates ran before the hook was
    // asked.
    EXPECT_EQ(0u, log[0].rfind("below.update", 0)) << log[0];
    // With the cover returned, below is skipped in drawing but still updated.
    EXPECT_EQ((Log{"asked", "cover.draw", "view.swap"}), Log(log.begin() + 1, log.end()));
    covering = false;
    log.clear();
    frame();
    // Without a cover, the whole scene draws again.
    EXPECT_EQ((Log{"asked", "below.draw", "cover.draw", "view.swap"}), Log(log.begin() + 1, log.end()));
    CCDirector::s_coverHook = nullptr;
    below->unscheduleUpdate();
    d->setOpenGLView(nullptr);
}
