// The start-up logo scene on a stepped clock: which logo shows when, and
// the hand-over at 8.5 s (not before) through a 0.05 s cross-fade.
#include <gtest/gtest.h>

#include <optional>

#include "CCDirector.h"
#include "CCEGLView.h"
#include "CCFrameCapture.h"
#include "CCImage.h"
#include "CCSprite.h"
#include "CCTransition.h"
#include "app/LogoScene.h"
#include "client_scope.h"
#include "cocos2d.h"
#include "test_support.h"

USING_NS_CC;

namespace {

const double kDt = 1.0 / 64;   // exact in binary: times add up without drift

class LogoSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        client.emplace(services());
        fu = CCFileUtils::sharedFileUtils();
        fu->setSearchPaths({std::string(CLIENT_SOURCE_DIR) + "/resources/"});
        fu->purgeCachedEntries();
        director = CCDirector::sharedDirector();
        director->setClock([this] { return now; });
        director->setFixedDeltaTime((float)kDt);
        CPreLoginScene::setNextSceneFactory([this]() -> CCScene* {
            ++factoryCalls;
            next = CCScene::create();
            return next;
        });
    }
    void TearDown() override {
        // The window and its GL context outlive the director: the engine's
        // caches hold GL objects of that one context for the whole program.
        director->setOpenGLView(nullptr);
        client.reset();
    }
    // The rows of the client's service table the fixture's tests need.
    virtual testsupport::ClientScope::Services services() const { return {}; }
    // The director enters the scene on the first frame; each later frame
    // moves the scene's actions by kDt. Runs frames until scene time t.
    void runUntil(double t) {
        while ((frames - 1) * kDt < t - 1e-9) {
            now += kDt;
            director->mainLoop();
            ++frames;
        }
    }
    std::vector<int> opacities(CPreLoginScene* scene) {
        std::vector<int> out;
        CCNode* layer = static_cast<CCNode*>(scene->getChildren()->objectAtIndex(0));
        CCObject* child = nullptr;
        CCARRAY_FOREACH(layer->getChildren(), child) { out.push_back(static_cast<CCSprite*>(child)->getOpacity()); }
        return out;
    }

    std::optional<testsupport::ClientScope> client;
    CCFileUtils* fu = nullptr;
    CCDirector* director = nullptr;
    double now = 10.0;
    int frames = 0;
    int factoryCalls = 0;
    CCScene* next = nullptr;
};

}  // namespace

TEST_F(LogoSceneTest, LogosTakeTurnsAndTheSceneIsReplacedAtEightAndAHalfSeconds) {
    CPreLoginScene* scene = CPreLoginScene::create();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(sm_gpPreLogin, scene);
    director->runWithScene(scene);
    runUntil(0);
    ASSERT_EQ(director->getRunningScene(), scene);
    ASSERT_EQ(opacities(scene).size(), 3u);

    // {time, logo0, logo1, logo2}: -1 means "strictly between 0 and 255".
    struct Row {
        double t;
        int o[3];
    };
    const Row rows[] = {
        {0.25, {0, 0, 0}},     {0.75, {-1, 0, 0}},  {1.5, {255, 0, 0}},  {2.75, {-1, 0, 0}},
        {3.0, {0, 0, 0}},      {3.25, {0, -1, 0}},  {4.0, {0, 255, 0}},  {5.25, {0, -1, 0}},
        {5.75, {0, 0, 0}},     {6.25, {0, 0, -1}},  {7.0, {0, 0, 255}},  {8.25, {0, 0, -1}},
    };
    for (const Row& row : rows) {
        runUntil(row.t);
        std::vector<int> o = opacities(scene);
        for (int i = 0; i < 3; ++i) {
            if (row.o[i] < 0)
                EXPECT_TRUE(o[i] > 0 && o[i] < 255) << "t=" << row.t << " logo" << i << " " << o[i];
            else
                EXPECT_EQ(o[i], row.o[i]) << "t=" << row.t << " logo" << i;
        }
    }

    runUntil(8.5 - kDt);
    EXPECT_EQ(director->getRunningScene(), scene);
    EXPECT_EQ(sm_gpPreLogin, scene);
    EXPECT_EQ(factoryCalls, 0);

    runUntil(8.5);
    EXPECT_EQ(factoryCalls, 1);
    EXPECT_EQ(sm_gpPreLogin, nullptr);
    CCScene* running = director->getRunningScene();
    ASSERT_NE(running, nullptr);
    ASSERT_TRUE(running->isTransitionScene());
    CCTransitionScene* fade = static_cast<CCTransitionScene*>(running);
    EXPECT_NE(dynamic_cast<CCTransitionCrossFade*>(fade), nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.05f);
    EXPECT_EQ(fade->getInScene(), next);

    // The cross-fade ends after 0.05 s; the director swaps on the next frame.
    runUntil(8.5 + 0.05 + 2 * kDt);
    EXPECT_EQ(director->getRunningScene(), next);
    EXPECT_TRUE(next->isRunning());
    EXPECT_EQ(factoryCalls, 1);
}

TEST_F(LogoSceneTest, MissingLogosAndNoFactoryStillHandOverOnTime) {
    fu->setSearchPaths({"/nonexistent/"});
    fu->purgeCachedEntries();
    CPreLoginScene::setNextSceneFactory(nullptr);
    testsupport::LogCapture log;
    CPreLoginScene* scene = CPreLoginScene::create();
    ASSERT_NE(scene, nullptr);
    director->runWithScene(scene);
    runUntil(8.5 - kDt);
    EXPECT_EQ(director->getRunningScene(), scene);
    runUntil(8.5 + 0.05 + 2 * kDt);
    CCScene* running = director->getRunningScene();
    ASSERT_NE(running, nullptr);
    EXPECT_NE(running, scene);
    EXPECT_FALSE(running->isTransitionScene());
    EXPECT_EQ(sm_gpPreLogin, nullptr);
    EXPECT_TRUE(log.contains("logo"));
}

// The logo scene drawn in the offscreen window.
class LogoWindowTest : public LogoSceneTest {
protected:
    testsupport::ClientScope::Services services() const override { return {"graphics hooks"}; }
    void SetUp() override {
        LogoSceneTest::SetUp();
        CCEGLView* view = CCEGLView::sharedOpenGLView();
        CLIENT_REQUIRE_GL(view->isOpenGLReady(), view->getFailureReason());
        director->setOpenGLView(view);
        view->setDesignResolutionSize(1136, 640, kResolutionExactFit);
        director->runWithScene(CPreLoginScene::create());
    }
};

TEST_F(LogoWindowTest, FirstLogoShowsCentredOnWhite) {
    runUntil(2.0);   // logo0 fully shown
    CCImage* frame = ccCaptureFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->getWidth(), 1136);
    auto at = [&](int x, int yFromTop) { return frame->getData() + ((size_t)yFromTop * frame->getWidth() + x) * 4; };
    const unsigned char* corner = at(20, 20);
    EXPECT_EQ(corner[0], 255);
    EXPECT_EQ(corner[1], 255);
    EXPECT_EQ(corner[2], 255);
    // logo0's middle disc (orange) sits at the window centre.
    const unsigned char* centre = at(568, 320);
    EXPECT_NEAR(centre[0], 240, 3);
    EXPECT_NEAR(centre[1], 170, 3);
    EXPECT_NEAR(centre[2], 40, 3);
    frame->release();
}

// Frame by frame at a steady frame rate, the hand-over fades from the white
// logo scene to the black empty one through frames in between.
TEST_F(LogoWindowTest, CrossFadeShowsFramesInBetween) {
    runUntil(8.5 - kDt);
    std::vector<int> corners;   // red of a corner pixel, one a frame
    for (int i = 0; i < 8; ++i) {
        runUntil(8.5 + i * kDt);
        CCImage* frame = ccCaptureFrame();
        ASSERT_NE(frame, nullptr);
        corners.push_back(frame->getData()[(20 * frame->getWidth() + 20) * 4]);
        frame->release();
    }
    EXPECT_EQ(corners.front(), 255);
    EXPECT_EQ(corners.back(), 0);
    size_t between = 0;
    for (size_t i = 0; i < corners.size(); ++i) {
        if (i > 0) {
            EXPECT_LE(corners[i], corners[i - 1]) << "frame " << i;
        }
        if (corners[i] > 10 && corners[i] < 245) ++between;
    }
    EXPECT_GE(between, 2u) << ::testing::PrintToString(corners);
}
