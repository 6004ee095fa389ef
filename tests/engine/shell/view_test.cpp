// The SDL view on the offscreen driver: context, pixels read back top-down,
// mouse and finger events turned into touches at design points.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <SDL.h>

#include <vector>

#include "CCApplication.h"
#include "CCDirector.h"
#include "CCDirectorCaller.h"
#include "CCEGLView.h"
#include "CCSet.h"
#include "CCTouch.h"
#include "CCTouchDelegateProtocol.h"
#include "CCTouchDispatcher.h"
#include "test_support.h"

USING_NS_CC;

namespace {

// phase is 'b', 'm', 'e' or 'c' for began, moved, ended and cancelled.
struct Recorded {
    char phase;
    int id;
    CCPoint location;   // GL points
};

class Recorder : public CCTouchDelegate {
public:
    std::vector<Recorded> seen;
    // Returning true claims the touch, so its moves and its end or cancel reach this recorder.
    bool ccTouchBegan(CCTouch* t, CCEvent*) override { seen.push_back({'b', t->getID(), t->getLocation()}); return true; }
    void ccTouchMoved(CCTouch* t, CCEvent*) override { seen.push_back({'m', t->getID(), t->getLocation()}); }
    void ccTouchEnded(CCTouch* t, CCEvent*) override { seen.push_back({'e', t->getID(), t->getLocation()}); }
    void ccTouchCancelled(CCTouch* t, CCEvent*) override { seen.push_back({'c', t->getID(), t->getLocation()}); }
};

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = CCEGLView::sharedOpenGLView();
        CLIENT_REQUIRE_GL(view->isOpenGLReady(), view->getFailureReason());
    }
    void TearDown() override {
        // The director goes first, then the view it draws into, then the frame caller.
        CCDirector::purgeSharedDirector();
        CCEGLView::purgeSharedOpenGLView();
        CCDirectorCaller::destroy();
        // The frame-skip step is the caller's static state: a test that set
        // an interval must not hand it to the next.
        CCDirectorCaller::unit = CCDirectorCaller::count = CCDirectorCaller::kInitialUnit;
    }
    // Motion events carry their position in the motion fields; button events carry the left button
    // and their position in the button fields.
    static SDL_Event mouse(Uint32 type, int x, int y) {
        SDL_Event e;
        SDL_zero(e);
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window, from 0 to 1.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e;
        SDL_zero(e);
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    CCEGLView* view = nullptr;
};

TEST_F(ViewTest, LandscapeWindowWithAnEs2Context) {
    // The default frame is landscape, 1136 by 640.
    EXPECT_FLOAT_EQ(1136.f, view->getFrameSize().width);
    EXPECT_FLOAT_EQ(640.f, view->getFrameSize().height);
    const char* version = (const char*)glGetString(GL_VERSION);
    ASSERT_NE(nullptr, version);
    // Mesa may hand out a later ES version, which runs ES 2.0 programs.
    EXPECT_EQ(0u, std::string(version).find("OpenGL ES ")) << version;
    GLint depth = 0, stencil = 0;
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depth);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &stencil);
    // At least a 24-bit depth buffer and an 8-bit stencil buffer are expected.
    EXPECT_GE(depth, 24);
    EXPECT_GE(stencil, 8);
}

TEST_F(ViewTest, ReadPixelsGivesTheTopRowFirst) {
    glClearColor(0.f, 0.f, 1.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    // GL counts rows up from the bottom, so rows 320 to 639 are the upper half.
    glScissor(0, 320, 1136, 320);   // GL rows 320..639: the top half on screen
    glClearColor(1.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    ASSERT_TRUE(view->readPixels(rgba, w, h));
    ASSERT_EQ(1136, w);
    ASSERT_EQ(640, h);
    ASSERT_EQ((size_t)w * h * 4, rgba.size());
    // The first row of the result is the top of the screen (red) and the last is the bottom
    // (blue), the reverse of GL's bottom-up order.
    const unsigned char* top = &rgba[0];
    const unsigned char* bottom = &rgba[(size_t)(h - 1) * w * 4];
    EXPECT_EQ((std::vector<int>{255, 0, 0, 255}), (std::vector<int>{top[0], top[1], top[2], top[3]}));
    EXPECT_EQ((std::vector<int>{0, 0, 255, 255}), (std::vector<int>{bottom[0], bottom[1], bottom[2], bottom[3]}));
}

TEST_F(ViewTest, MouseBecomesTouchZeroAtTheDesignPointWithYFlipped) {
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(view);
    // A 568 by 320 design on a 1136 by 640 frame halves window coordinates: x 100 becomes 50.
    view->setDesignResolutionSize(568.f, 320.f, kResolutionExactFit);   // half the frame
    Recorder recorder;
    // The recorder swallows touches, so its claim on touch 0 carries the move and the end.
    director->getTouchDispatcher()->addTargetedDelegate(&recorder, 0, true);

    view->handleEvent(mouse(SDL_MOUSEMOTION, 5, 5));   // no button: no touch
    view->handleEvent(mouse(SDL_MOUSEBUTTONDOWN, 100, 40));
    view->handleEvent(mouse(SDL_MOUSEMOTION, 200, 600));
    view->handleEvent(mouse(SDL_MOUSEBUTTONUP, 200, 600));
    view->handleEvent(mouse(SDL_MOUSEBUTTONUP, 200, 600));   // a stray release: nothing

    ASSERT_EQ(3u, recorder.seen.size());
    EXPECT_EQ('b', recorder.seen[0].phase);
    EXPECT_EQ(0, recorder.seen[0].id);
    EXPECT_FLOAT_EQ(50.f, recorder.seen[0].location.x);
    EXPECT_FLOAT_EQ(300.f, recorder.seen[0].location.y);   // 320 - 40/2
    EXPECT_EQ('m', recorder.seen[1].phase);
    EXPECT_FLOAT_EQ(100.f, recorder.seen[1].location.x);
    // The move to (200, 600) maps to x 200/2 = 100 and y 320 − 600/2 = 20.
    EXPECT_FLOAT_EQ(20.f, recorder.seen[1].location.y);
    EXPECT_EQ('e', recorder.seen[2].phase);
    director->getTouchDispatcher()->removeDelegate(&recorder);
}

TEST_F(ViewTest, FingersGetTheirOwnIdsAndFocusLossCancelsThem) {
    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(view);
    view->setDesignResolutionSize(1136.f, 640.f, kResolutionExactFit);
    Recorder recorder;
    // Here the recorder does not swallow, so each finger is tracked on its own.
    director->getTouchDispatcher()->addTargetedDelegate(&recorder, 0, false);

    view->handleEvent(finger(SDL_FINGERDOWN, 7001, 0.25f, 0.5f));
    view->handleEvent(finger(SDL_FINGERDOWN, 7002, 0.5f, 0.25f));
    view->handleEvent(finger(SDL_FINGERUP, 7001, 0.25f, 0.5f));
    view->handleEvent(finger(SDL_FINGERMOTION, 9999, 0.1f, 0.1f));   // unknown finger: ignored
    SDL_Event focus;
    SDL_zero(focus);
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    view->handleEvent(focus);

    ASSERT_EQ(4u, recorder.seen.size());
    EXPECT_EQ('b', recorder.seen[0].phase);
    // The first finger at (0.25, 0.5) maps to 0.25 × 1136 = 284 and 640 − 0.5 × 640 = 320.
    EXPECT_FLOAT_EQ(284.f, recorder.seen[0].location.x);
    EXPECT_FLOAT_EQ(320.f, recorder.seen[0].location.y);
    EXPECT_EQ('b', recorder.seen[1].phase);
    EXPECT_NE(recorder.seen[0].id, recorder.seen[1].id);
    EXPECT_NE(0, recorder.seen[1].id) << "0 is the mouse";
    EXPECT_EQ('e', recorder.seen[2].phase);
    EXPECT_EQ(recorder.seen[0].id, recorder.seen[2].id);
    EXPECT_EQ('c', recorder.seen[3].phase);
    EXPECT_EQ(recorder.seen[1].id, recorder.seen[3].id);
    EXPECT_FLOAT_EQ(568.f, recorder.seen[3].location.x) << "a cancel stays where the finger was";
    // The second finger went down at (0.5, 0.25): 0.5 × 1136 = 568 and 640 − 0.25 × 640 = 480.
    EXPECT_FLOAT_EQ(480.f, recorder.seen[3].location.y);
    director->getTouchDispatcher()->removeDelegate(&recorder);
}

// Counts keyboardWillHide calls; the other hooks do nothing.
class KeyboardApp : public CCApplication {
public:
    int hides = 0;
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    void keyboardWillHide() override { ++hides; }
};

TEST_F(ViewTest, ClosingAnOpenKeyboardTellsTheApplicationOnce) {
    KeyboardApp app;
    // Closing a keyboard that was never open must not notify the application.
    view->setIMEKeyboardState(false);
    view->setIMEKeyboardState(true);
    EXPECT_TRUE(view->isIMEKeyboardOpen());
    view->setIMEKeyboardState(false);
    // A second close of a keyboard already closed adds nothing, so the count stays at 1.
    view->setIMEKeyboardState(false);
    EXPECT_EQ(1, app.hides);
}

TEST_F(ViewTest, EndStopsTheFrameCallerAndDropsTheContext) {
    // The caller is started first so that end() has a running link to stop.
    CCDirectorCaller::sharedDirectorCaller()->setAnimationInterval(1.0 / 46);
    view->end();
    EXPECT_FALSE(CCDirectorCaller::sharedDirectorCaller()->isRunning());
    EXPECT_FALSE(view->isOpenGLReady());
    std::vector<unsigned char> rgba;
    int w = -1, h = -1;
    // Without a context, readPixels fails and leaves w and h as they were.
    EXPECT_FALSE(view->readPixels(rgba, w, h));
    EXPECT_EQ(-1, w);
    view->swapBuffers();   // harmless without a window
}

}  // namespace
