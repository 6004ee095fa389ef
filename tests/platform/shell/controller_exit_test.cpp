// The controller's life-cycle steps, window events and the one exit path.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "AppController.h"
#include "AppExit.h"
#include "CCApplication.h"
#include "CCDirector.h"
#include "CCDirectorCaller.h"
#include "CCScene.h"
#include "CCTouch.h"
#include "CCTouchDelegateProtocol.h"
#include "CCTouchDispatcher.h"
#include "test_support.h"

// Brings the cocos2d names such as CCDirector, CCScene and CCTouch into scope unqualified.
USING_NS_CC;

namespace {

// Writes down each of the three delegate callbacks by name in the order they arrive. Tests use it
// to see which application steps a window event reached. Launching answers true.
class RecordingApp : public CCApplication {
public:
    std::vector<std::string> calls;
    bool applicationDidFinishLaunching() override { calls.push_back("launch"); return true; }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
};

// Members are built in declaration order, so the log capture is already running when the
// application and the controller are constructed.
class ControllerTest : public ::testing::Test {
protected:
    // Clears the injected final exit and runs the shutdown, so the next test starts with no
    // teardown steps left over. It also puts the caller's shared unit and count back to their
    // starting value, because setting an animation interval changes the unit (1/46 s gives 60/46).
    void TearDown() override {
        AppExit::setFinalExit(nullptr);
        AppExit::shutdown();
        CCDirectorCaller::unit = CCDirectorCaller::count = CCDirectorCaller::kInitialUnit;
    }
    // A zeroed SDL window event that carries only the given sub-event, the way minimise, restore
    // and focus changes arrive.
    static SDL_Event windowEvent(Uint8 what) {
        SDL_Event e;
        SDL_zero(e);
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    testsupport::LogCapture log;
    RecordingApp app;
    AppController controller;
    // The life-cycle events reported to the controller's hook, in order.
    std::vector<LifeCycleEvent> hooked;
};

TEST_F(ControllerTest, MinimiseAndRestorePauseBackgroundAndResume) {
    controller.setLifeCycleHook([this](LifeCycleEvent e) { hooked.push_back(e); });
    CCDirector* director = CCDirector::sharedDirector();

    // Minimising from Active gives both WillResignActive and DidEnterBackground. The director
    // pauses and the application hears only "background".
    controller.handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(director->isPaused());
    EXPECT_EQ(std::vector<std::string>{"background"}, app.calls);

    // Restore alone only takes Background to Inactive (WillEnterForeground). The focus gain that
    // follows makes it Active again, so the director resumes only after both events.
    controller.handleEvent(windowEvent(SDL_WINDOWEVENT_RESTORED));
    controller.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(director->isPaused());
    EXPECT_EQ((std::vector<std::string>{"background", "foreground"}), app.calls);
    EXPECT_EQ((std::vector<LifeCycleEvent>{LifeCycleEvent::WillResignActive, LifeCycleEvent::DidEnterBackground,
                                           LifeCycleEvent::WillEnterForeground, LifeCycleEvent::DidBecomeActive}),
              hooked);
}

// Focus loss is WillResignActive alone: the director pauses, but neither the background nor the
// foreground callback of the application runs.
TEST_F(ControllerTest, FocusLossOnlyPauses) {
    controller.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(CCDirector::sharedDirector()->isPaused());
    EXPECT_TRUE(app.calls.empty());
    controller.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(CCDirector::sharedDirector()->isPaused());
}

TEST_F(ControllerTest, QuitStopsTheLoopBeforeTheNextFrame) {
    CCDirectorCaller* caller = CCDirectorCaller::sharedDirectorCaller();
    int runs = 0;
    caller->setMainLoop([&runs] { ++runs; });
    caller->setAnimationInterval(1.0 / 60);
    SDL_Event quit;
    SDL_zero(quit);
    quit.type = SDL_QUIT;
    // SDL_QUIT only records a stop request. The controller's refresh checks it and does not run
    // the main loop, so runs stays 0.
    controller.handleEvent(quit);
    EXPECT_TRUE(controller.isStopRequested());
    controller.refresh();
    EXPECT_EQ(0, runs);
}

// At 1/46 s the caller's unit is 60/46, so each refresh runs a frame only when enough count has
// built up. Over 60 refreshes that gives 60 × 46/60 = 46 main-loop runs, which reaches the limit
// exactly on the 60th refresh. The cap of 1000 keeps the loop finite if the limit is never
// reached.
TEST_F(ControllerTest, FrameLimitCountsMainLoopRuns) {
    CCDirectorCaller* caller = CCDirectorCaller::sharedDirectorCaller();
    caller->setMainLoop([] {});
    caller->setAnimationInterval(1.0 / 46);
    controller.setFrameLimit(46);
    int refreshes = 0;
    while (!controller.frameLimitReached() && refreshes < 1000) {
        caller->refresh();
        ++refreshes;
    }
    EXPECT_EQ(46u, controller.framesRun());
    EXPECT_EQ(60, refreshes);
}

TEST_F(ControllerTest, ExitRunsTeardownLastFirstStopsTheLoopAndExitsWith255) {
    std::vector<std::string> order;
    int status = 0;
    // The injected final exit receives the status instead of ending the process, so the test can
    // inspect it.
    AppExit::setFinalExit([&](int s) { status = s; });
    AppExit::addTeardownStep("http worker", [&] { order.push_back("http"); });
    // This step adds another step while teardown is running. The new step is not run by the same
    // exit; only the next exitGame runs it.
    AppExit::addTeardownStep("updater", [&] {
        order.push_back("updater");
        AppExit::addTeardownStep("late", [&] { order.push_back("late"); });
    });
    CCDirectorCaller::sharedDirectorCaller()->setAnimationInterval(1.0 / 46);

    AppExit::exitGame();
    // Teardown steps run last-added first (updater before http). The exit status is -1, whose low
    // byte is 255 as a process exit code. After the exit the caller has stopped running.
    EXPECT_EQ(-1, status);
    EXPECT_EQ(255, status & 0xff) << "exit(-1) reaches the shell as 255";
    EXPECT_EQ((std::vector<std::string>{"updater", "http"}), order);
    EXPECT_FALSE(CCDirectorCaller::sharedDirectorCaller()->isRunning());
    EXPECT_TRUE(log.contains("teardown: updater"));

    AppExit::exitGame();   // a second end finds nothing left to run but the late step
    EXPECT_EQ((std::vector<std::string>{"updater", "http", "late"}), order);
}

// As the game's delegate does it: the director runs an empty scene at 1/46 s
// and stops drawing in the background.
class DirectorApp : public CCApplication {
public:
    // Sets the interval before the scene runs, so the caller is already on 60/46 when drawing
    // starts.
    bool applicationDidFinishLaunching() override {
        CCDirector* director = CCDirector::sharedDirector();
        director->setAnimationInterval(1.0 / 46);
        director->runWithScene(CCScene::create());
        return true;
    }
    // Background stops the director's animation and foreground starts it again. This is what lets
    // the controller's window events stop and restart drawing.
    void applicationDidEnterBackground() override { CCDirector::sharedDirector()->stopAnimation(); }
    void applicationWillEnterForeground() override { CCDirector::sharedDirector()->startAnimation(); }
};

// The application launched with the director on a fixed frame time.
CCDirector* launch(DirectorApp& app) {
    // run() launches the application and returns 0 after a successful launch. The director's delta
    // is then fixed to one 1/46 s interval.
    EXPECT_EQ(0, app.run());
    CCDirector* director = CCDirector::sharedDirector();
    director->setFixedDeltaTime(1.f / 46);
    return director;
}

TEST(ControllerWithDirector, BackgroundAndBackResetsTheFrameSkipCountAndRestartsDrawing) {
    testsupport::LogCapture log;
    DirectorApp app;
    AppController controller;
    CCDirector* director = launch(app);
    CCDirectorCaller* caller = CCDirectorCaller::sharedDirectorCaller();
    ASSERT_TRUE(caller->isRunning());
    EXPECT_FLOAT_EQ(60.f / 46.f, CCDirectorCaller::unit) << "the director's interval reached the caller";

    // 60 refreshes at a unit of 60/46 draw 46 frames, and they leave the count partway through its
    // cycle rather than at its start.
    for (int i = 0; i < 60; ++i) caller->refresh();
    EXPECT_EQ(46u, director->getTotalFrames());
    EXPECT_NE(CCDirectorCaller::unit, CCDirectorCaller::count);

    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    // Minimising reaches applicationDidEnterBackground, which stops the animation; the 30
    // refreshes that follow draw no frame.
    controller.handleEvent(e);
    EXPECT_FALSE(director->isAnimationRunning());
    for (int i = 0; i < 30; ++i) caller->refresh();
    EXPECT_EQ(46u, director->getTotalFrames()) << "nothing drawn in the background";

    e.window.event = SDL_WINDOWEVENT_RESTORED;
    controller.handleEvent(e);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    controller.handleEvent(e);
    EXPECT_TRUE(director->isAnimationRunning());
    EXPECT_FALSE(director->isPaused());
    // The unit is unchanged after the restart, but the count starts over at the unit. The next 60
    // refreshes therefore draw exactly 46 more frames, 92 in total.
    EXPECT_FLOAT_EQ(60.f / 46.f, CCDirectorCaller::unit);
    EXPECT_FLOAT_EQ(CCDirectorCaller::unit, CCDirectorCaller::count) << "the count starts over";
    for (int i = 0; i < 60; ++i) caller->refresh();
    EXPECT_EQ(92u, director->getTotalFrames());

    // This test has no fixture, so it does the same cleanup as ControllerTest::TearDown by hand.
    AppExit::shutdown();
    CCDirectorCaller::unit = CCDirectorCaller::count = CCDirectorCaller::kInitialUnit;
}

// Records where touches begin and end, in view points (y down).
class TouchRecorder : public CCTargetedTouchDelegate {
public:
    std::vector<std::string> seen;
    bool ccTouchBegan(CCTouch* touch, CCEvent*) override { return record("began", touch); }
    void ccTouchMoved(CCTouch* touch, CCEvent*) override { record("moved", touch); }
    void ccTouchEnded(CCTouch* touch, CCEvent*) override { record("ended", touch); }

private:
    // The frame number is getTotalFrames() + 1 because a touch is delivered before its frame runs.
    // Coordinates are cut to int. Returning true from ccTouchBegan claims the touch, so its moves
    // and its end come back to this delegate.
    bool record(const char* what, CCTouch* touch) {
        const CCPoint p = touch->getLocationInView();
        seen.push_back(std::string(what) + " " + std::to_string((int)p.x) + "," + std::to_string((int)p.y) +
                       " frame " + std::to_string(CCDirector::sharedDirector()->getTotalFrames() + 1));
        return true;
    }
};

// A tap reaches the touch dispatcher through the view's mouse path, down
// and up, just before its frame runs; taps for the same frame keep their
// order.
TEST(ControllerWithDirector, TapsArriveAsClicksBeforeTheirFrame) {
    testsupport::LogCapture log;
    DirectorApp app;
    AppController controller;
    CCDirector* director = launch(app);
    TouchRecorder recorder;
    // Priority 0, swallowing the touches it claims.
    director->getTouchDispatcher()->addTargetedDelegate(&recorder, 0, true);
    // Taps are {frame, x, y}. Two are given for frame 3, then one for frame 1. Frame 1's tap is
    // delivered first; the two frame-3 taps follow in the order they were added. Frame 2 gets
    // none.
    controller.addTap({3, 100, 50});
    controller.addTap({3, 7, 9});
    controller.addTap({1, 20, 30});
    CCDirectorCaller* caller = CCDirectorCaller::sharedDirectorCaller();
    while (director->getTotalFrames() < 4) controller.refresh();
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"began 20,30 frame 1", "ended 20,30 frame 1",
                                                       "began 100,50 frame 3", "ended 100,50 frame 3",
                                                       "began 7,9 frame 3", "ended 7,9 frame 3"}));
    EXPECT_TRUE(log.contains("tap at 100,50 on frame 3"));
    director->getTouchDispatcher()->removeDelegate(&recorder);
    ASSERT_TRUE(caller->isRunning());
    AppExit::shutdown();
    CCDirectorCaller::unit = CCDirectorCaller::count = CCDirectorCaller::kInitialUnit;
}

// A drag is a mouse press on its frame, one move on each of the next
// frames in a straight line (also when a refresh runs no frame), and the
// release with the last move; a tap on a later frame follows it.
TEST(ControllerWithDirector, DragsArriveAsAPressMovesAndAReleaseOverTheirFrames) {
    testsupport::LogCapture log;
    DirectorApp app;
    AppController controller;
    CCDirector* director = launch(app);
    TouchRecorder recorder;
    director->getTouchDispatcher()->addTargetedDelegate(&recorder, 0, true);
    // Drags are {frame, x1, y1, x2, y2, frames}. This one presses at 100,50 on frame 2 and moves
    // by (20, -10) on each of frames 3, 4 and 5. The release comes together with the last move at
    // 160,20.
    controller.addDrag({2, 100, 50, 160, 20, 3});
    controller.addTap({6, 7, 9});
    // Moves 10,10 over 5 frames, 2,2 per frame. The loop stops after frame 9, so only the press on
    // frame 8 and the first move are seen, and there is no release.
    controller.addDrag({8, 0, 0, 10, 10, 5});
    CCDirectorCaller* caller = CCDirectorCaller::sharedDirectorCaller();
    while (director->getTotalFrames() < 9) controller.refresh();
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"began 100,50 frame 2", "moved 120,40 frame 3",
                                                       "moved 140,30 frame 4", "moved 160,20 frame 5",
                                                       "ended 160,20 frame 5", "began 7,9 frame 6",
                                                       "ended 7,9 frame 6", "began 0,0 frame 8",
                                                       "moved 2,2 frame 9"}));
    EXPECT_TRUE(log.contains("drag from 100,50 to 160,20 starts on frame 2"));
    EXPECT_TRUE(log.contains("drag to 160,20 ends on frame 5"));
    director->getTouchDispatcher()->removeDelegate(&recorder);
    ASSERT_TRUE(caller->isRunning());
    AppExit::shutdown();
    CCDirectorCaller::unit = CCDirectorCaller::count = CCDirectorCaller::kInitialUnit;
}

}  // namespace
