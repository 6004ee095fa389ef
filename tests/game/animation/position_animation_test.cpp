// Position animations: loading sheets by name with their frames taken out of
// the shared frame cache, passes and loops by name, the start position kept
// through every frame change, late frames skipped, re-timing, and refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCActionManager.h"
#include "CCTexture2D.h"
#include "animation/PosAnimate.h"
#include "animation/PosAnimation.h"
#include "animation_test_support.h"

using namespace cocos2d;
using animtest::kBlueRun;
using animtest::kRedRun;

namespace {

class PositionAnimation : public animtest::AnimationTest {
protected:
    // One unit of 1/8 s: a pass of the 8-frame sheets lasts 1 s.
    void SetUp() override {
        AnimationTest::SetUp();
        useUnitTime(0.125f);
    }
    animtest::WatchedSoldier* soldier(float x = 100, float y = 100) {
        animtest::WatchedSoldier* s = onStage(animtest::WatchedSoldier::make());
        s->setPosition(CCPoint(x, y));
        return s;
    }
    static std::vector<int> passes(int n) {
        std::vector<int> frames;
        for (int p = 0; p < n; ++p)
            for (int i = 0; i < 8; ++i) frames.push_back(i);
        return frames;
    }
    static unsigned actionsOn(CCNode* node) {
        return CCDirector::sharedDirector()->getActionManager()->numberOfRunningActionsInTarget(node);
    }
};

TEST_F(PositionAnimation, CountedNamePlaysItsPassesAndFinishesOnce) {
    animtest::WatchedSoldier* s = soldier();
    ASSERT_TRUE(s->ChangeAnimation("animation/soldier/red/run*3", false, false));
    EXPECT_EQ(s->getAnimationName(), "animation/soldier/red/run*3");
    step(3.f - 1.f / 16, 1.f / 16);
    EXPECT_EQ(s->finished, 0) << "still in the third pass";
    stepOnce(1.f / 16);
    EXPECT_EQ(s->finished, 1);
    EXPECT_EQ(s->shown, passes(3));
    step(2.f);
    EXPECT_EQ(s->finished, 1) << "finished once";
    EXPECT_EQ(actionsOn(s), 0u);
}

// Same text without force: refused, the play goes on where it was; with
// force: a new play from frame 0, and the old one's end is never reported.
TEST_F(PositionAnimation, SameNameKeepsPlayingUnlessForced) {
    animtest::WatchedSoldier* s = soldier();
    ASSERT_TRUE(s->ChangeAnimation("animation/soldier/red/run*3", false, false));
    step(0.5f, 1.f / 16);
    EXPECT_FALSE(s->ChangeAnimation("animation/soldier/red/run*3", false, false));
    step(0.25f, 1.f / 16);
    EXPECT_EQ(s->shown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));

    s->shown.clear();
    EXPECT_TRUE(s->ChangeAnimation("animation/soldier/red/run*3", false, true));
    step(0.25f, 1.f / 16);
    EXPECT_EQ(s->shown, (std::vector<int>{0, 1, 2}));
    step(3.f);
    EXPECT_EQ(s->finished, 1);
}

TEST_F(PositionAnimation, LoopNeverFinishesAndIgnoresTheCount) {
    animtest::WatchedSoldier* s = soldier();
    ASSERT_TRUE(s->ChangeAnimation("animation/soldier/red/run*2", true, false));
    step(10.f - 1.f / 16, 1.f / 16);
    EXPECT_EQ(s->finished, 0);
    EXPECT_EQ(s->shown, passes(10));
    EXPECT_EQ(actionsOn(s), 1u);
}

// Whatever moves the sprite between frames, each frame change and the stop
// put it back where it stood when the animate started.
TEST_F(PositionAnimation, StartPositionRestoredAtEveryFrameChangeAndAtTheStop) {
    animtest::WatchedSoldier* s = soldier(100, 100);
    ASSERT_TRUE(s->ChangeAnimation(kRedRun, false, false));
    stepOnce(1.f / 32);   // frame 0
    s->setPosition(CCPoint(5, 5));
    stepOnce(1.f / 32);   // no frame due: the move stays
    EXPECT_EQ(s->getPosition(), CCPoint(5, 5));
    stepOnce(1.f / 16);   // frame 1
    EXPECT_EQ(s->getPosition(), CCPoint(100, 100));
    EXPECT_EQ(s->shown.back(), 1);

    PosAnimate* animate = PosAnimate::create(PosAniMgr::sharedMgr()->LoadAni(kRedRun));
    animtest::WatchedSoldier* other = soldier(40, 60);
    animate->startWithTarget(other);
    other->setPosition(CCPoint(0, 0));
    animate->stop();
    EXPECT_EQ(other->getPosition(), CCPoint(40, 60));
}

// A frame rate far below the animation's: only the last frame due in each
// step is shown, never the ones passed over.
TEST_F(PositionAnimation, BigStepShowsOnlyTheLastDueFrame) {
    animtest::WatchedSoldier* s = soldier();
    ASSERT_TRUE(s->ChangeAnimation(kRedRun, true, false));
    stepOnce(0.4375f);   // frames 0-3 due
    EXPECT_EQ(s->shown, (std::vector<int>{3}));
    stepOnce(0.125f);    // frame 4
    stepOnce(0.375f);    // frames 5-7 due
    EXPECT_EQ(s->shown, (std::vector<int>{3, 4, 7}));
}

// Both sheets name their frames "@_0.png".."@_7.png": each animation keeps
// its own, and the shared frame cache is left as it was.
TEST_F(PositionAnimation, SheetsWithTheSameFrameNamesKeepTheirOwnFrames) {
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    const unsigned before = cache->frameCount();
    PosAnimation* red = PosAniMgr::sharedMgr()->LoadAni(kRedRun);
    PosAnimation* blue = PosAniMgr::sharedMgr()->LoadAni(kBlueRun);
    ASSERT_TRUE(red && blue);
    EXPECT_EQ(cache->frameCount(), before);
    EXPECT_FALSE(log.contains("beyond its count")) << "each frame left the cache as it was taken";
    CCTextureCache* textures = CCTextureCache::sharedTextureCache();
    CCTexture2D* redSheet = textures->addImage("animation/soldier/red/run.png");
    CCTexture2D* blueSheet = textures->addImage("animation/soldier/blue/run.png");
    ASSERT_NE(redSheet, blueSheet);
    ASSERT_EQ(red->getFrames()->count(), 8u);
    ASSERT_EQ(blue->getFrames()->count(), 8u);
    for (unsigned i = 0; i < 8; ++i) {
        CCSpriteFrame* r = static_cast<PosAnimationFrame*>(red->getFrames()->objectAtIndex(i))->getSpriteFrame();
        CCSpriteFrame* b = static_cast<PosAnimationFrame*>(blue->getFrames()->objectAtIndex(i))->getSpriteFrame();
        EXPECT_EQ(r->getTexture(), redSheet) << i;
        EXPECT_EQ(b->getTexture(), blueSheet) << i;
        EXPECT_EQ(animtest::frameNumber(r), (int)i);
        EXPECT_EQ(animtest::frameNumber(b), (int)i);
    }
    EXPECT_EQ(red->getTotalDelayUnits(), 8.f);
    EXPECT_EQ(PosAniMgr::sharedMgr()->LoadAni(kRedRun), red) << "cached";
}

// A count file that says less than the sheet holds: the extra frames do not
// stay behind to stand in for the next sheet's; one that says more gets
// empty frames for the missing ones.
TEST_F(PositionAnimation, CountFileAndSheetThatDisagree) {
    const std::string sheet = testsupport::fixture("animation/soldier/blue/run");
    for (const char* ext : {".plist", ".png"}) {
        dir.write(std::string("short") + ext, testsupport::readFile(sheet + ext));
        dir.write(std::string("long") + ext, testsupport::readFile(sheet + ext));
    }
    dir.write("short_pi.txt", "5");
    dir.write("long_pi.txt", "10 frames");
    PosAnimation* shorter = PosAniMgr::sharedMgr()->LoadAni("short");
    ASSERT_EQ(shorter->getFrames()->count(), 5u);
    EXPECT_EQ(CCSpriteFrameCache::sharedSpriteFrameCache()->frameCount(), 0u);
    PosAnimation* red = PosAniMgr::sharedMgr()->LoadAni(kRedRun);
    CCSpriteFrame* redSix = static_cast<PosAnimationFrame*>(red->getFrames()->objectAtIndex(6))->getSpriteFrame();
    EXPECT_EQ(redSix->getTexture(), CCTextureCache::sharedTextureCache()->addImage("animation/soldier/red/run.png"));

    PosAnimation* longer = PosAniMgr::sharedMgr()->LoadAni("long");
    ASSERT_EQ(longer->getFrames()->count(), 10u);
    CCSpriteFrame* nine = static_cast<PosAnimationFrame*>(longer->getFrames()->objectAtIndex(9))->getSpriteFrame();
    EXPECT_EQ(animtest::frameNumber(nine), -1) << "an empty frame";
    EXPECT_EQ(nine->getTexture(), nullptr);
    EXPECT_TRUE(log.contains("lacks 2 of its 10 frames"));
}

// Cached animations are shared: a sync to 0.05 s re-times the cached one,
// so a new play of 8 frames lasts 0.4 s; a sprite's own re-timing reaches
// its running loop and every later play.
TEST_F(PositionAnimation, RetimingThroughTheSyncAndThroughTheSprite) {
    PosAnimation* red = PosAniMgr::sharedMgr()->LoadAni(kRedRun);
    EXPECT_FLOAT_EQ(PosAnimate::create(red)->getDuration(), 1.f);
    useUnitTime(0.05f);
    SyncPreloadedAnimations();
    EXPECT_FLOAT_EQ(PosAnimate::create(red)->getDuration(), 0.4f);
    animtest::WatchedSoldier* s = soldier();
    ASSERT_TRUE(s->ChangeAnimation(kRedRun, false, false));
    step(0.375f);
    EXPECT_EQ(s->finished, 0);
    step(0.0625f);
    EXPECT_EQ(s->finished, 1);

    animtest::WatchedSoldier* looping = soldier();
    ASSERT_TRUE(looping->ChangeAnimation(kBlueRun, true, false));
    looping->setAniUnitTime(0.25f);
    step(2.f - 1.f / 8, 1.f / 8);
    EXPECT_EQ(looping->shown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_FLOAT_EQ(PosAniMgr::sharedMgr()->LoadAni(kBlueRun)->getDelayPerUnit(), 0.25f);
    looping->setAniUnitTime(-1.f);
    EXPECT_FLOAT_EQ(PosAniMgr::sharedMgr()->LoadAni(kBlueRun)->getDelayPerUnit(), 0.25f) << "not a time: ignored";
}

// Nothing to play never becomes an endless empty action, and a single-play
// request always reports its end (at the next step, not from inside the
// request).
TEST_F(PositionAnimation, NothingToPlayStillReportsTheEndOfASinglePlay) {
    const std::string tooLong(1100, 'n');
    const struct {
        std::string name;
        bool loop;
        bool answer;
        int finishes;
    } rows[] = {
        {"animation/soldier/red/run*0", false, true, 1},
        {"animation/soldier/red/run*-2", false, true, 1},
        {"animation/soldier/red/run*5000", false, true, 1},
        {"animation/none/here", false, true, 1},
        {"animation/none/here", true, true, 0},
        {tooLong, false, false, 1},
        {tooLong + "*2", true, false, 0},
    };
    for (const auto& row : rows) {
        animtest::WatchedSoldier* s = soldier();
        ASSERT_TRUE(s->ChangeAnimation(kRedRun, true, false));
        EXPECT_EQ(s->ChangeAnimation(row.name.c_str(), row.loop, false), row.answer) << row.name.substr(0, 40);
        EXPECT_EQ(s->finished, 0) << "never from inside the request";
        s->shown.clear();
        step(1.f);
        EXPECT_EQ(s->finished, row.finishes) << row.name.substr(0, 40);
        EXPECT_TRUE(s->shown.empty()) << "the old play stopped: " << row.name.substr(0, 40);
        EXPECT_EQ(actionsOn(s), 0u);
    }
    EXPECT_TRUE(log.contains("animation name of 1100 bytes refused"));
    EXPECT_TRUE(log.contains("5000 passes"));
}

// A count-file name that does not fit its 1024 bytes is refused, not cut:
// cut, "<name>_pi.txt" would read the file "<name>_pi.tx" placed here.
TEST_F(PositionAnimation, NamesThatDoNotFitAreRefusedNotCut) {
    std::string name = std::string(200, 'a') + "/" + std::string(200, 'b') + "/" + std::string(200, 'c') + "/" +
                       std::string(200, 'd') + "/";
    name += std::string(1017 - name.size(), 'e');
    ASSERT_EQ((name + "_pi.txt").size(), 1024u);
    dir.write(name + "_pi.tx", "8");
    EXPECT_EQ(PosAniMgr::sharedMgr()->LoadAni(name.c_str()), nullptr);
    EXPECT_TRUE(log.contains("more than its 1024-byte limit"));
    const std::string fits = name.substr(0, 1016);
    dir.write(fits + "_pi.txt", "8");
    PosAnimation* loaded = PosAniMgr::sharedMgr()->LoadAni(fits.c_str());
    ASSERT_NE(loaded, nullptr) << "one byte shorter fits";
    EXPECT_EQ(loaded->getFrames()->count(), 8u);
}

}  // namespace
