// Shared by the animation tests: the fixture sheets under
// tests/fixtures/animation (see make_fixtures.py there) and a temporary
// folder in the search paths, a stage whose children run their actions, a
// scheduler stepped in binary fractions of a second (so times add up
// exactly), and sprites that record what they show and when they finish.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CCAutoreleasePool.h"
#include "CCDirector.h"
#include "CCFileUtils.h"
#include "CCScheduler.h"
#include "CCSpriteFrame.h"
#include "CCSpriteFrameCache.h"
#include "CCTextureCache.h"
#include "animation/AnimationMgr.h"
#include "animation/AnimationSpr.h"
#include "animation/PosAniMgr.h"
#include "animation/PosAnimationSpr.h"
#include "client_scope.h"
#include "data/battle/CoreBattle.h"
#include "test_support.h"

namespace animtest {

using namespace cocos2d;

// The two position sheets: 8 frames of 32 x 32 side by side.
const char* const kRedRun = "animation/soldier/red/run";
const char* const kBlueRun = "animation/soldier/blue/run";
const float kFrameSide = 32.f;

// Frame number of a sheet frame (its column), -1 for an empty frame.
inline int frameNumber(CCSpriteFrame* frame, float side = kFrameSide) {
    if (!frame || frame->getRect().size.width == 0) return -1;
    return (int)(frame->getRect().origin.x / side);
}

// A soldier that records every frame it is given and every finish.
class WatchedSoldier : public PosAnimationSpr {
public:
    static WatchedSoldier* make() {
        WatchedSoldier* s = new WatchedSoldier();
        s->init();
        s->autorelease();
        return s;
    }
    void setDisplayFrame(CCSpriteFrame* frame) override {
        shown.push_back(frameNumber(frame));
        PosAnimationSpr::setDisplayFrame(frame);
    }
    void onAnimationFinishedCb() override { ++finished; }
    std::vector<int> shown;
    int finished = 0;
};

// An effect sprite that counts its finishes (and can ask for the unit time).
class WatchedEffect : public CAnimationSpr {
public:
    static WatchedEffect* make(bool syncUnitTime = false) {
        WatchedEffect* e = new WatchedEffect();
        e->init();
        e->m_sync = syncUnitTime;
        e->autorelease();
        return e;
    }
    bool needSyncUnitTime() override { return m_sync; }
    void onAnimationFinishedCb() override { ++finished; }
    int finished = 0;

private:
    bool m_sync = false;
};

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        client.emplace(testsupport::ClientScope::Services{}, director);
        CCFileUtils* files = CCFileUtils::sharedFileUtils();
        files->setDefaultResourceRootPath(dir.path() + "/");
        files->setSearchPaths({dir.path() + "/", std::string(CLIENT_FIXTURES_DIR) + "/"});
        stage = CCNode::create();
        stage->retain();
        stage->onEnter();
    }
    void TearDown() override {
        stage->onExit();
        stage->cleanup();
        stage->release();
        client.reset();
    }
    // Inside a battle entry whose unit time is seconds.
    static void useUnitTime(float seconds) {
        if (CoreBattle::unitTimeTop == 0) DuplicateUnitTime();
        CoreBattle::unitTimeStack[CoreBattle::unitTimeTop] = seconds;
    }
    template <class T>
    T* onStage(T* node) {
        stage->addChild(node);
        return node;
    }
    static void step(float seconds, float dt = 1.f / 64) {
        for (float t = 0; t < seconds; t += dt) CCDirector::sharedDirector()->getScheduler()->update(dt);
    }
    static void stepOnce(float dt) { CCDirector::sharedDirector()->getScheduler()->update(dt); }

    // Kept by the tests that draw into a window of their own.
    testsupport::ClientScope::Director director = testsupport::ClientScope::Director::Fresh;
    std::optional<testsupport::ClientScope> client;
    testsupport::TempDir dir;
    testsupport::LogCapture log;
    CCNode* stage = nullptr;
};

}  // namespace animtest
