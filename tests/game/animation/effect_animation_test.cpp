// Effect animations: the descriptor and its two layouts, empty frames for
// missing pictures, the shared cache and its re-timing, the effect sprite's
// plays by name, the UI effect's delay and self-removal, and the flash.
#include <gtest/gtest.h>

#include <string>

#include "CCActionManager.h"
#include "CCGLProgram.h"
#include "CCShaderCache.h"
#include "animation/BrightLightInterval.h"
#include "animation/GkAnimate.h"
#include "animation/UIEffect.h"
#include "animation/XoSprite.h"
#include "animation_test_support.h"
#include "effects/EffectShaders.h"

using namespace cocos2d;

namespace {

const char* const kSpark = "animation/effect/ui/spark";   // 12 frames, "7.png" missing, "12,0.08,0"
const char* const kPuff = "animation/effect/skills/puff";  // discrete, 4 frames, "2.png" missing, "4,0.1,0"

class EffectAnimation : public animtest::AnimationTest {
protected:
    // The spark sheet under another name, with its own descriptor text.
    void sparkCopy(const std::string& name, const std::string& descriptor) {
        const std::string sheet = testsupport::fixture(kSpark);
        dir.write(name + ".plist", testsupport::readFile(sheet + ".plist"));
        dir.write(name + ".png", testsupport::readFile(sheet + ".png"));
        dir.write(name + ".txt", descriptor);
    }
    static CCAnimation* get(const char* name, bool* repeat = nullptr, bool discrete = false) {
        bool r = true;
        CCAnimation* a = CAnimationMgr::GetInst()->GetAnimation(name, r, discrete);
        if (repeat) *repeat = r;
        return a;
    }
    static CCSpriteFrame* frameOf(CCAnimation* a, unsigned i) {
        return static_cast<CCAnimationFrame*>(a->getFrames()->objectAtIndex(i))->getSpriteFrame();
    }
};

// Exactly three fields make a descriptor; anything else, or a count or
// delay that cannot time a play, gives no animation and is not cached.
TEST_F(EffectAnimation, DescriptorTable) {
    const struct {
        const char* text;
        bool made;
        bool repeat;
    } rows[] = {
        {"12,0.08,1", true, true},   {"12,0.08,0", true, false},    {"12,0.08,2\n", true, false},
        {"12,0.08", false, false},   {"12,0.08,1,2", false, false}, {"0,0.08,1", false, false},
        {"-3,0.08,1", false, false}, {"12,nan,1", false, false},    {"12,-0.08,0", false, false},
        {"2000,0.01,1", false, false}, {"", false, false},
    };
    int n = 0;
    for (const auto& row : rows) {
        const std::string name = "fx" + std::to_string(n++);
        sparkCopy(name, row.text);
        bool repeat = !row.repeat;
        CCAnimation* a = get(name.c_str(), &repeat);
        EXPECT_EQ(a != nullptr, row.made) << row.text;
        EXPECT_EQ(repeat, row.repeat) << row.text;
        EXPECT_EQ(CAnimationMgr::GetInst()->isRepeatForever(name.c_str()), row.repeat) << row.text;
        if (!a) {
            dir.write(name + ".txt", "12,0.08,1");
            EXPECT_NE(get(name.c_str()), nullptr) << row.text << ": read again, as it was not cached";
            continue;
        }
        EXPECT_EQ(a->getFrames()->count(), 12u);
        EXPECT_NEAR(a->getDuration(), 0.96f, 1e-5f);
        EXPECT_EQ(get(name.c_str()), a) << "cached";
    }
}

// The missing "7.png" is an empty frame, so the play keeps its 0.96 s; the
// sheet's frames leave the shared frame cache again.
TEST_F(EffectAnimation, SheetLayoutWithAMissingFrame) {
    bool repeat = true;
    CCAnimation* spark = get(kSpark, &repeat);
    ASSERT_NE(spark, nullptr);
    EXPECT_FALSE(repeat);
    ASSERT_EQ(spark->getFrames()->count(), 12u);
    for (unsigned i = 0; i < 12; ++i) {
        EXPECT_EQ(animtest::frameNumber(frameOf(spark, i), 24.f), i == 7 ? -1 : (int)i) << i;
        EXPECT_EQ(frameOf(spark, i)->getTexture() == nullptr, i == 7) << i;
    }
    EXPECT_EQ(CCSpriteFrameCache::sharedSpriteFrameCache()->frameCount(), 0u);
}

TEST_F(EffectAnimation, DiscreteLayoutWithAMissingPicture) {
    bool repeat = true;
    CCAnimation* puff = get(kPuff, &repeat, true);
    ASSERT_NE(puff, nullptr);
    EXPECT_FALSE(repeat);
    ASSERT_EQ(puff->getFrames()->count(), 4u);
    EXPECT_NEAR(puff->getDuration(), 0.4f, 1e-6f);
    CCTexture2D* first = frameOf(puff, 0)->getTexture();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(frameOf(puff, 1)->getTexture(), first);
    EXPECT_EQ(frameOf(puff, 2)->getTexture(), nullptr);
    EXPECT_EQ(frameOf(puff, 2)->getRect().size.width, 0.f);
    EXPECT_EQ(frameOf(puff, 3)->getOriginalSize().width, 16.f);
    EXPECT_EQ(get(kPuff, nullptr, false), puff) << "cached by name, whatever the layout asked";
}

// A single play finishes once after its 0.96 s; a loop never does. The
// same name again keeps the first play; a name that cannot be loaded
// leaves the play as it was and only changes the stored name.
TEST_F(EffectAnimation, EffectSpritePlaysByName) {
    animtest::WatchedEffect* once = onStage(animtest::WatchedEffect::make());
    once->ChangeAnimation(kSpark, false, false);
    step(0.5f);
    once->ChangeAnimation(kSpark, false, false);
    step(0.4375f);
    EXPECT_EQ(once->finished, 0);
    step(1.f / 32);
    EXPECT_EQ(once->finished, 1) << "not restarted by the second request";

    sparkCopy("looped", "12,0.08,1");
    animtest::WatchedEffect* looped = onStage(animtest::WatchedEffect::make());
    looped->ChangeAnimation("looped", false, false);
    step(5.f);
    looped->ChangeAnimation("animation/none/here", false, false);
    EXPECT_EQ(looped->getAnimationName(), "animation/none/here");
    step(5.f);
    EXPECT_EQ(looped->finished, 0);
    EXPECT_EQ(CCDirector::sharedDirector()->getActionManager()->numberOfRunningActionsInTarget(looped), 1u)
        << "still looping";
    looped->ClearAnimation();
    EXPECT_EQ(CCDirector::sharedDirector()->getActionManager()->numberOfRunningActionsInTarget(looped), 0u);
}

// Cached animations are shared: a sprite that follows the unit time, or
// one re-timed by setUnitTime, changes every later play of the name.
TEST_F(EffectAnimation, RetimingReachesLaterPlaysOnOtherSprites) {
    useUnitTime(0.05f);
    animtest::WatchedEffect* synced = onStage(animtest::WatchedEffect::make(true));
    synced->ChangeAnimation(kSpark, false, false);
    animtest::WatchedEffect* plain = onStage(animtest::WatchedEffect::make());
    plain->ChangeAnimation(kSpark, false, false);
    step(0.625f);
    EXPECT_EQ(synced->finished, 1) << "12 x 0.05 s";
    EXPECT_EQ(plain->finished, 1) << "the same cached animation";

    plain->ChangeAnimation(kPuff, true, false);
    plain->setUnitTime(0.25f);
    animtest::WatchedEffect* later = onStage(animtest::WatchedEffect::make());
    later->ChangeAnimation(kPuff, true, false);
    step(0.9375f);
    EXPECT_EQ(later->finished, 0) << "4 x 0.25 s";
    step(1.f / 16);
    EXPECT_EQ(later->finished, 1);
}

// Shown with a delay of 0.5 s, the effect starts half a second later and
// removes itself (tag 0) after its single play; with auto-destroy off it
// stays on its last frame.
TEST_F(EffectAnimation, UiEffectDelayAndSelfRemoval) {
    CUIEffect* effect = onStage(CUIEffect::create());
    effect->retain();
    effect->setTag(42);
    effect->Show("spark", 0.5f);
    step(0.5f - 1.f / 64);
    EXPECT_EQ(effect->getAnimationName(), "");
    step(1.f / 64);
    EXPECT_EQ(effect->getAnimationName(), "animation/effect/ui/spark");
    step(0.9375f);
    EXPECT_EQ(effect->getParent(), stage);
    step(1.f / 32);
    EXPECT_EQ(effect->getParent(), nullptr);
    EXPECT_EQ(effect->getTag(), 0);
    effect->release();

    CUIEffect* kept = onStage(CUIEffect::create());
    kept->SetAutoDestroy(false);
    kept->Show("spark", 0.f);
    EXPECT_EQ(kept->getAnimationName(), "animation/effect/ui/spark") << "no delay: at once";
    step(2.f);
    EXPECT_EQ(kept->getParent(), stage);
    EXPECT_EQ(animtest::frameNumber(kept->displayFrame(), 24.f), 11);
    EXPECT_TRUE(kept->isCascadeOpacityEnabled());
    EXPECT_TRUE(kept->isCascadeColorEnabled());

    CUIEffect* idle = onStage(CUIEffect::create());
    idle->Show(nullptr, 0.f);
    idle->Show(std::string(240, 'x').c_str(), 0.f);
    EXPECT_EQ(idle->getAnimationName(), "");
    EXPECT_TRUE(log.contains("\"animation/effect/ui/%s\" needs 261 bytes"));
}

// An effect name whose file names do not fit their 256 bytes is refused,
// never cut: cut, "<name>.txt" would read "<name>.tx" placed here, and
// "<name>.plist" another sheet.
TEST_F(EffectAnimation, NamesThatDoNotFitAreRefusedNotCut) {
    const std::string base = std::string(120, 'a') + "/" + std::string(120, 'b') + "/";
    const std::string descriptorTooLong = base + std::string(252 - base.size(), 'c');
    dir.write(descriptorTooLong + ".tx", "12,0.08,1");
    EXPECT_EQ(get(descriptorTooLong.c_str()), nullptr);
    const std::string sheetTooLong = base + std::string(250 - base.size(), 'd');
    sparkCopy(sheetTooLong, "12,0.08,1");
    EXPECT_EQ(get(sheetTooLong.c_str()), nullptr);
    const std::string fits = base + std::string(249 - base.size(), 'e');
    sparkCopy(fits, "12,0.08,1");
    EXPECT_NE(get(fits.c_str()), nullptr);
    EXPECT_EQ(log.count("-byte limit; refused"), 2u);
}

// Names come from tables and the server: one that would leave the resource
// folders (absolute, or a ".." part with either separator) opens no file,
// even where its files exist, and gives no animation and one line, for
// both effect layouts and for position animations.
TEST_F(EffectAnimation, NamesOutsideTheResourceFoldersOpenNoFile) {
    sparkCopy("outside/fx", "12,0.08,1");
    dir.write("outside/fx/descr.txt", "1,0.1,0");
    dir.write("outside/fx_pi.txt", "8");
    const std::string names[] = {"animation/../outside/fx", dir.path() + "/outside/fx", "animation\\..\\outside/fx",
                                 "../" + dir.path().substr(dir.path().rfind('/') + 1) + "/outside/fx"};
    static std::vector<std::string> opened;
    CCFileUtils::setOpenObserver([](const std::string& path) { opened.push_back(path); });
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        log.clear();
        EXPECT_EQ(get(name.c_str()), nullptr);
        EXPECT_EQ(get(name.c_str(), nullptr, true), nullptr);
        EXPECT_EQ(PosAniMgr::sharedMgr()->LoadAni(name.c_str()), nullptr);
        EXPECT_EQ(log.count("would be read from outside the resource folders"), 3u);
        EXPECT_EQ(log.lines().size(), 3u);
    }
    CCFileUtils::setOpenObserver(nullptr);
    EXPECT_TRUE(opened.empty()) << opened.front();
    EXPECT_NE(get("outside/fx"), nullptr) << "the same files under a name that stays inside";
}

class Flash : public EffectAnimation {
protected:
    void SetUp() override {
        EffectAnimation::SetUp();
        ccRegisterEffectShaders();
    }
    static CCGLProgram* program(const char* key) { return CCShaderCache::sharedShaderCache()->programForKey(key); }
};

// 0.4 s with peak 2.0: grey and rising, the peak at 0.2 s with the normal
// program back, 0 at 0.4 s. Without restore the grey program stays.
TEST_F(Flash, RisesToItsPeakAtHalfTimeAndBackToZero) {
    for (bool restore : {true, false}) {
        XoSprite* sprite = onStage(XoSprite::create());
        sprite->runAction(BrightLightInterval::create(0.4f, 2.f, restore));
        EXPECT_EQ(sprite->getShaderProgram(), program(kCCShader_MakeGrayTexture));
        stepOnce(0.1f);
        EXPECT_NEAR(sprite->getAmbients().r, 1.f, 1e-5f);
        EXPECT_EQ(sprite->getShaderProgram(), program(kCCShader_MakeGrayTexture));
        stepOnce(0.1f);
        EXPECT_FLOAT_EQ(sprite->getAmbients().g, 2.f);
        EXPECT_EQ(sprite->getShaderProgram(),
                  program(restore ? kCCShader_PositionTextureColor : kCCShader_MakeGrayTexture));
        stepOnce(0.2f);
        EXPECT_FLOAT_EQ(sprite->getAmbients().b, 0.f);
        EXPECT_EQ(sprite->getShaderProgram(),
                  program(restore ? kCCShader_PositionTextureColor : kCCShader_MakeGrayTexture));
    }
    CCSprite* plain = onStage(CCSprite::create());
    CCGLProgram* before = plain->getShaderProgram();
    plain->runAction(BrightLightInterval::create(0.4f, 2.f, true));
    step(0.5f);
    EXPECT_EQ(plain->getShaderProgram(), before) << "not an XoSprite: left alone";
}

}  // namespace
