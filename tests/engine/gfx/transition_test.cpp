// Transitions on a stepped director without drawing.
#include <gtest/gtest.h>

#include "CCDirector.h"
#include "CCScene.h"
#include "CCTouchDispatcher.h"
#include "CCTransition.h"
#include "cocos2d.h"
#include "test_support.h"

USING_NS_CC;

namespace {
class TransitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        d = CCDirector::sharedDirector();
        // The director reads time only from this lambda, so frame timing depends only on `now`,
        // which frames() moves forward.
        d->setClock([this] { return now; });
        d->setFixedDeltaTime(1.f / 64);
    }
    void TearDown() override {
        // Purging the director and then popping the autorelease pool lets the next test start from
        // a fresh shared director.
        CCDirector::purgeSharedDirector();
        CCPoolManager::sharedPoolManager()->pop();
    }
    void frames(int n) {
        // Each step adds one fixed 1/64 s before mainLoop, so n frames are exactly n/64 s of
        // transition time.
        for (int i = 0; i < n; ++i) {
            now += 1.0 / 64;
            d->mainLoop();
        }
    }
    CCDirector* d = nullptr;
    double now = 5.0;
};
}  // namespace

TEST_F(TransitionTest, FadeRunsBothScenesThenHandsOverAndRestoresTouches) {
    CCScene* a = CCScene::create();
    d->runWithScene(a);
    frames(1);
    ASSERT_EQ(d->getRunningScene(), a);

    // The same checks run once per transition kind; in the second round the outgoing scene is the
    // one the first round brought in.
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind == 0 ? "fade" : "cross-fade");
        CCScene* from = d->getRunningScene();
        CCScene* to = CCScene::create();
        // Both branches are cast to the common base so the conditional has a single type.
        CCTransitionScene* t = kind == 0 ? static_cast<CCTransitionScene*>(CCTransitionFade::create(0.5f, to))
                                         : static_cast<CCTransitionScene*>(CCTransitionCrossFade::create(0.5f, to));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getOutScene(), from);
        d->replaceScene(t);
        frames(1);
        EXPECT_EQ(d->getRunningScene(), t);
        EXPECT_TRUE(to->isRunning());
        EXPECT_FALSE(d->getTouchDispatcher()->isDispatchEvents());
        frames(30);   // 0.47 s: still fading
        EXPECT_EQ(d->getRunningScene(), t);
        frames(6);
        EXPECT_EQ(d->getRunningScene(), to);
        EXPECT_TRUE(to->isRunning());
        EXPECT_NE(from, to);
        EXPECT_TRUE(d->getTouchDispatcher()->isDispatchEvents());
    }
}

TEST_F(TransitionTest, RefusesAMissingOrAlreadyRunningScene) {
    testsupport::LogCapture log;
    CCScene* a = CCScene::create();
    d->runWithScene(a);
    frames(1);
    // A null scene and the scene already running are both refused with a null result, and the
    // second logs "already running".
    EXPECT_EQ(CCTransitionFade::create(1, nullptr), nullptr);
    EXPECT_EQ(CCTransitionCrossFade::create(1, a), nullptr);
    EXPECT_TRUE(log.contains("already running"));
}
