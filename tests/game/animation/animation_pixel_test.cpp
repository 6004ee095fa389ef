// A frame of animations in mid-play drawn into the offscreen window and
// read back: a looping soldier, a counted soldier under a flash and a UI
// effect, 0.4375 s after they started. The frame is saved as
// game_animation_midplay.png in the working folder.
#include <gtest/gtest.h>

#include <vector>

#include "pixel_support.h"
#include "CCLayer.h"
#include "CCScene.h"
#include "CCShaderCache.h"
#include "ccGLStateCache.h"
#include "animation/BrightLightInterval.h"
#include "animation/UIEffect.h"
#include "animation_test_support.h"
#include "effects/EffectShaders.h"

using namespace cocos2d;

namespace {

class AnimationPixels : public animtest::AnimationTest {
protected:
    AnimationPixels() { director = testsupport::ClientScope::Director::Kept; }
    void SetUp() override {
        AnimationTest::SetUp();
        ccRegisterEffectShaders();
        useUnitTime(0.125f);
    }
    void TearDown() override {
        if (scene) {
            scene->onExit();
            scene->cleanup();
        }
        // The caches hold textures of this window's context: gone first.
        AnimationTest::TearDown();
    }
    template <class T>
    T* place(T* node, float x, float y, float scale) {
        node->setPosition(CCPoint(x, y));
        node->setScale(scale);
        scene->addChild(node);
        return node;
    }
    void expectPixel(int x, int y, guitest::Rgb want, const char* what) {
        const guitest::Rgb got = window.at(x, y);
        EXPECT_NEAR(got.r, want.r, 3) << what;
        EXPECT_NEAR(got.g, want.g, 3) << what;
        EXPECT_NEAR(got.b, want.b, 3) << what;
    }
    guitest::OffscreenWindow window;
    CCScene* scene = nullptr;
};

TEST_F(AnimationPixels, SoldiersAndUiEffectInMidPlay) {
    CLIENT_REQUIRE_GL(window.ready(), window.failure());
    scene = CCScene::create();
    scene->addChild(CCLayerColor::create(ccc4(40, 40, 48, 255), 1136, 640));
    PosAnimationSpr* red = place(PosAnimationSpr::create(), 250, 400, 4);
    PosAnimationSpr* blue = place(PosAnimationSpr::create(), 550, 400, 4);
    CUIEffect* spark = place(CUIEffect::create(), 850, 400, 6);
    scene->onEnter();
    ASSERT_TRUE(red->ChangeAnimation(animtest::kRedRun, true, false));
    ASSERT_TRUE(blue->ChangeAnimation("animation/soldier/blue/run*3", false, false));
    blue->runAction(BrightLightInterval::create(1.f, 0.4f, false));
    spark->Show("spark", 0.f);
    step(0.4375f);
    ASSERT_EQ(spark->getParent(), scene) << "still playing";

    ASSERT_TRUE(window.draw(scene));
    EXPECT_TRUE(window.save("game_animation_midplay.png"));
    // Frame 3 of the red sheet: its shade (255, 76, 76) with the white bar
    // at columns 12-14 of 32, 16 to 4 pixels left of the centre at scale 4.
    expectPixel(250 + 20, 400, {255, 76, 76}, "red frame 3");
    expectPixel(250 - 10, 400, {255, 255, 255}, "red frame 3's bar");
    expectPixel(250 + 40, 400, {255, 76, 76}, "no bar of another frame");
    // Frame 5 of the spark: a disc of (255, 170, 40), 7 pixels round.
    expectPixel(850, 400, {255, 170, 40}, "spark frame 5");
    expectPixel(850 + 60, 400, {40, 40, 48}, "outside the disc");
    // Blue frame 3, (76, 115, 255), in grey (0.299, 0.587, 0.114: 119)
    // lit by 2 x 0.4375 x the peak 0.4 (0.35: 89).
    expectPixel(550 + 20, 400, {208, 208, 208}, "blue frame 3 in the flash");
}

// Units flashing at once, each at its own level, draw in as many calls as
// the same units unflashed with the grey look: the light goes with each
// unit's vertices. Each shows its own level.
TEST_F(AnimationPixels, FlashingUnitsShareTheirDraw) {
    CLIENT_REQUIRE_GL(window.ready(), window.failure());
    scene = CCScene::create();
    scene->addChild(CCLayerColor::create(ccc4(40, 40, 48, 255), 1136, 640));
    std::vector<PosAnimationSpr*> units;
    for (int i = 0; i < 4; ++i) {
        units.push_back(place(PosAnimationSpr::create(), 150.f + 250 * i, 400, 4));
        ASSERT_TRUE(units.back()->ChangeAnimation(animtest::kBlueRun, true, false));
        ASSERT_TRUE(ccSetShaderProgramForKey(units.back(), kCCShader_MakeGrayTexture));
    }
    scene->onEnter();
    step(0.125f);   // the first frames are on
    ccGLResetDrawCallCount();
    ASSERT_TRUE(window.draw(scene));
    const unsigned int dark = ccGLDrawCallCount();
    ASSERT_EQ(dark, 2u) << "the background and one batch of units";
    // Flashes of peak 0.2, 0.4, 0.6 and 0.8, a quarter through: level peak / 2.
    for (int i = 0; i < 4; ++i) units[i]->runAction(BrightLightInterval::create(1.f, 0.2f * (i + 1), false));
    step(0.25f);
    ccGLResetDrawCallCount();
    ASSERT_TRUE(window.draw(scene));
    EXPECT_EQ(ccGLDrawCallCount(), dark);
    const guitest::Rgb first = window.at(150 + 20, 400), last = window.at(900 + 20, 400);
    EXPECT_NEAR(last.r - first.r, (int)(0.3f * 255), 4) << "levels 0.1 and 0.4";
    EXPECT_EQ(first.r, first.g);
}

}  // namespace
