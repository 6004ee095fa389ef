// The effect programs' registration, the light ramp of XSpriteShift on a
// stepped scheduler, and the rim-light coefficients. No GL context: the
// programs are registered and read their files, and compile on first use.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "picture_support.h"
#include "CCAutoreleasePool.h"
#include "CCDirector.h"
#include "CCGLProgram.h"
#include "CCScheduler.h"
#include "CCShaderCache.h"
#include "CCTextureCache.h"
#include "effects/EffectShaders.h"
#include "effects/SpriteRimLight.h"
#include "effects/XScale9Sprite.h"
#include "effects/XSprite.h"
#include "test_support.h"

using namespace cocos2d;

namespace {

// SetUp purges the shader cache, so the first sharedShaderCache call in each test builds a new
// cache and reads the shader files from the search paths in force at that moment. The director is
// created so its scheduler can drive XSpriteShift. TearDown purges the director and caches and
// pops the autorelease pool that holds the sprites created during the test.
class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        guitest::useResourceFolder();
        ccRegisterEffectShaders();
        CCShaderCache::purgeSharedShaderCache();
        CCDirector::sharedDirector();
    }
    void TearDown() override {
        CCDirector::purgeSharedDirector();
        CCShaderCache::purgeSharedShaderCache();
        CCTextureCache::purgeSharedTextureCache();
        CCPoolManager::sharedPoolManager()->pop();
    }
    // A running sprite (its scheduled selectors fire) with a picture.
    XSpriteShift* runningShift() {
        XSpriteShift* sprite = XSpriteShift::create(nullptr);
        sprite->initWithFile(guitest::writeSolid(dir.path() + "/grey.png", 8, 8, ccc4(90, 90, 90, 255)).c_str());
        // Callers must balance this with onExit, as each test does.
        sprite->onEnter();
        return sprite;
    }
    // This is true while updateLight is scheduled on the director's scheduler for this sprite; the
    // ramp tests count frames until it turns false.
    bool ramping(XSpriteShift* sprite) {
        return CCDirector::sharedDirector()->getScheduler()->isScheduled(
            schedule_selector(XSpriteShift::updateLight), sprite);
    }
    testsupport::TempDir dir;
};

TEST_F(EffectsTest, TwentyOneProgramsInRegistrationOrder) {
    const std::vector<std::string> expected = {
        "ShaderPositionTextureColor", "ShaderPositionTextureColorAlphaTest", "ShaderPositionColor",
        "ShaderPositionTexture", "ShaderPositionTexture_uColor", "ShaderPositionTextureA8Color",
        "ShaderPosition_uColor", "ShaderPositionLengthTextureColor", "ShaderMakeGrayTexture", "ShaderAlphaZero",
        "ShaderIce", "ShaderBanish", "ShaderBlur", "ShaderFrozen", "ShaderGrayScaling", "ShaderInvisible",
        "ShaderMirror", "ShaderPoison", "ShaderStone", "ShaderVanish", "ShaderRimLight"};
    testsupport::LogCapture log;
    // Both the order and the count are checked. Because SetUp purged the cache, this call loads
    // every program file, so a missing file would be logged inside this capture.
    EXPECT_EQ(CCShaderCache::sharedShaderCache()->programKeys(), expected);
    EXPECT_FALSE(log.contains("not found")) << "every shader file ships in resources/shader";
    // Registering again adds nothing.
    ccRegisterEffectShaders();
    // Still 21, so a key that is already registered is not added again.
    EXPECT_EQ(CCShaderCache::sharedShaderCache()->programKeys().size(), 21u);
}

TEST_F(EffectsTest, MissingShaderFilesStillRegisterTheirKeys) {
    // The search paths point at the empty temporary folder only while the cache is built, so every
    // file lookup fails. They are restored at once for the rest of the test.
    std::vector<std::string> saved = CCFileUtils::sharedFileUtils()->getSearchPaths();
    CCFileUtils::sharedFileUtils()->setSearchPaths({dir.path()});
    testsupport::LogCapture log;
    CCShaderCache* cache = CCShaderCache::sharedShaderCache();
    CCFileUtils::sharedFileUtils()->setSearchPaths(saved);
    for (const char* key : {kCCShader_Banish, kCCShader_Blur, kCCShader_Frozen, kCCShader_GrayScaling, kCCShader_Ice,
                            kCCShader_Invisible, kCCShader_Mirror, kCCShader_Poison, kCCShader_Stone,
                            kCCShader_Vanish})
        EXPECT_NE(cache->programForKey(key), nullptr) << key;
    EXPECT_TRUE(log.contains("shader/Blur.vsh or shader/Blur.fsh not found in search paths"));
    // The ten file looks are still present, each with a program, and the key count stays at 21.
    EXPECT_EQ(cache->programKeys().size(), 21u);
}

TEST_F(EffectsTest, LooksByKeyKeepTheCurrentProgramForAnUnknownKey) {
    XSprite* sprite = XSprite::create();
    CCGLProgram* grey = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_MakeGrayTexture);
    ASSERT_NE(grey, nullptr);
    EXPECT_TRUE(ccSetShaderProgramForKey(sprite, kCCShader_MakeGrayTexture));
    EXPECT_EQ(sprite->getShaderProgram(), grey);
    testsupport::LogCapture log;
    EXPECT_FALSE(ccSetShaderProgramForKey(sprite, "ShaderNoSuch"));
    EXPECT_EQ(sprite->getShaderProgram(), grey);
    EXPECT_TRUE(log.contains("no shader program is registered under \"ShaderNoSuch\""));

    // A nine-slice sprite's look is its batch node's; without one it has none.
    extension::CCScale9Sprite* empty = XScale9Sprite::create();
    // The nine-slice sprite has no picture yet and so no batch node, so the program set here is
    // not kept and the getter returns null.
    empty->setShaderProgram(grey);
    EXPECT_EQ(empty->getShaderProgram(), nullptr);
    XScale9Sprite* nine = XScale9Sprite::create();
    ASSERT_TRUE(nine->initWithFile(guitest::writeSolid(dir.path() + "/n.png", 9, 9, ccc4(1, 2, 3, 255)).c_str()));
    ASSERT_NE(dynamic_cast<XSpriteBatchNode*>(nine->getBatchNode()), nullptr);
    // The look set by key lands on the batch node created by initWithFile, not on the sprite
    // itself.
    ccSetShaderProgramForKey(nine, kCCShader_MakeGrayTexture);
    EXPECT_EQ(nine->getBatchNode()->getShaderProgram(), grey);
    nine->setAmbients(0.1f, 0.2f, 0.3f);
    EXPECT_FLOAT_EQ(nine->getAmbients().b, 0.3f);
    // A new picture is a new batch node: default look, no light.
    ASSERT_TRUE(nine->initWithFile(guitest::writeSolid(dir.path() + "/m.png", 9, 9, ccc4(1, 2, 3, 255)).c_str()));
    EXPECT_EQ(nine->getShaderProgram(), CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTextureColor));
    EXPECT_FLOAT_EQ(nine->getAmbients().b, 0.f);
}

// The ramp from 0 in steps of 0.03: 34 frames up (capped at 1.0 on the
// 34th), 50 down by 0.02001 to 0 on the 84th, whatever the frame time.
TEST_F(EffectsTest, RampPeaksOnFrame34AndEndsOnFrame84AtAnyFrameRate) {
    // The same frame counts are expected at both frame times, so the ramp advances by a fixed step
    // per frame rather than by elapsed time.
    for (float dt : {1.f / 64, 0.5f}) {
        XSpriteShift* sprite = runningShift();
        sprite->startLightUpdate(0.f, 0.f, 0.f, 0.03f);
        guitest::stepFrames(1, dt);   // a new timer's first tick only starts it
        std::vector<float> light;
        // The loop is capped at 90 frames so a ramp that never ends still stops; light[k] is the
        // value after frame k+1.
        for (int frame = 1; frame <= 90 && ramping(sprite); ++frame) {
            guitest::stepFrames(1, dt);
            light.push_back(sprite->getAmbients().r);
            EXPECT_EQ(sprite->getAmbients().g, light.back());
            EXPECT_EQ(sprite->getAmbients().b, light.back());
        }
        // Up by 0.03 a frame: frame 33 gives 0.99 (light[32]), and frame 34 would give 1.02 but is
        // held at 1.0. Down by 0.02001: after 49 frames the light is 1 - 0.98049 = 0.01951, and
        // the 50th step would go below zero, so frame 84 is 0 and light has 84 entries.
        ASSERT_EQ(light.size(), 84u) << "dt " << dt;
        EXPECT_NEAR(light[32], 0.99f, 1e-5);
        EXPECT_EQ(light[33], 1.f) << "the peak, frame 34";
        EXPECT_NEAR(light[34], 1.f - 0.02001f, 1e-6);
        EXPECT_GT(light[82], 0.f);
        EXPECT_EQ(light[83], 0.f) << "frame 84";
        EXPECT_EQ(sprite->getStep(), 0.f);
        sprite->onExit();
    }
}

// Frame by frame at 1/64 s: nothing for half a second, 34 frames up (the
// default look returns on the 34th), 50 down, then the ramp is gone.
TEST_F(EffectsTest, OpeningWaitsThenRestoresTheDefaultLookAtThePeak) {
    CCShaderCache* cache = CCShaderCache::sharedShaderCache();
    XSpriteShift* sprite = runningShift();
    // The grey look is set before the opening starts, so the test can see when the default look
    // comes back.
    ccSetShaderProgramForKey(sprite, kCCShader_MakeGrayTexture);
    sprite->startOpening(0.f, 0.f, 0.f, 0.03f, 0.5f);
    EXPECT_TRUE(sprite->isOpening());
    std::vector<float> light;
    std::vector<bool> grey;
    for (int frame = 0; frame < 130; ++frame) {
        guitest::stepFrames(1);
        light.push_back(sprite->getAmbients().r);
        grey.push_back(sprite->getShaderProgram() == cache->programForKey(kCCShader_MakeGrayTexture));
    }
    // first is the index of the first frame whose light is not zero, which is the frame that gives
    // 0.03.
    size_t first = 0;
    while (first < light.size() && light[first] == 0.f) ++first;
    // Frame 0 starts the delay's timer; 32 frames of 1/64 s make the delay.
    printf("first %zu\n", first);
    EXPECT_GE(first, 33u) << "no light before half a second";
    EXPECT_LE(first, 34u);
    // Peak is 33 frames after the 0.03 frame (33 × 0.03 = 0.99, then capped at 1.0). If first is
    // 33, the peak is 66 and the ramp ends at 116, which lies within the 130 recorded frames.
    const size_t peak = first + 33;
    ASSERT_LT(peak + 50, light.size());
    EXPECT_NEAR(light[peak - 1], 0.99f, 1e-5);
    EXPECT_TRUE(grey[peak - 1]) << "the look holds while rising";
    EXPECT_EQ(light[peak], 1.f);
    // The grey look is still in place on the frame before the peak and gone on the peak frame
    // itself.
    EXPECT_FALSE(grey[peak]) << "the default look at the peak";
    EXPECT_GT(light[peak + 49], 0.f);
    EXPECT_EQ(light[peak + 50], 0.f);
    EXPECT_FALSE(sprite->isOpening());
    EXPECT_FALSE(ramping(sprite));
    sprite->onExit();
}

TEST_F(EffectsTest, HighlightChangesOnlyTheLightAndStopHoldsIt) {
    CCShaderCache* cache = CCShaderCache::sharedShaderCache();
    XSpriteShift* sprite = runningShift();
    ccSetShaderProgramForKey(sprite, kCCShader_Stone);
    sprite->startLightUpdate(0.f, 0.f, 0.f, 0.03f);
    // One frame starts the timer, and 40 more go past the 34-frame rise, so the step has turned
    // negative. Unlike an opening, a plain ramp leaves the Stone look in place.
    guitest::stepFrames(1 + 40);
    EXPECT_LT(sprite->getStep(), 0.f) << "past the peak";
    EXPECT_EQ(sprite->getShaderProgram(), cache->programForKey(kCCShader_Stone));
    const float held = sprite->getAmbients().r;
    sprite->stopLightUpdate();
    // After stopLightUpdate, ten more frames leave the light exactly where it was.
    guitest::stepFrames(10);
    EXPECT_EQ(sprite->getAmbients().r, held);

    // Leaving the scene stops a waiting opening and a running ramp alike.
    sprite->startOpening(0.f, 0.f, 0.f, 0.03f, 0.25f);
    sprite->onExit();
    EXPECT_FALSE(CCDirector::sharedDirector()->getScheduler()->isScheduled(
        schedule_selector(XSpriteShift::goLight), sprite));
    XSpriteShift* other = runningShift();
    other->startLightUpdate(0.f, 0.f, 0.f, 0.03f);
    other->onExit();
    EXPECT_FALSE(ramping(other));
}

// setBlurSize: radius = size truncated, samples min(radius, 10), sigma =
// radius / 2, e = -0.5 / sigma^2, k = e / -3.141592, W the total weight.
TEST_F(EffectsTest, RimLightCoefficients) {
    SpriteRimLight* rim = SpriteRimLight::create(
        guitest::writeSolid(dir.path() + "/rim.png", 16, 16, ccc4(255, 255, 255, 255)).c_str());
    ASSERT_NE(rim, nullptr);
    // The SpriteRimLight is drawn with the program registered under the rim-light key.
    EXPECT_EQ(rim->getShaderProgram(), CCShaderCache::sharedShaderCache()->programForKey(kCCShader_RimLight));
    // weight starts from -k and, for each i from 0 to n, adds 2k·exp(e·i²) plus 4k·exp(e·(i²+j²))
    // for each j from 1 to n. It is then compared with the normaliser the sprite computes.
    auto weight = [](int radius, int n) {
        const double sigma = radius / 2.0, e = -0.5 / (sigma * sigma), k = e / -3.141592;
        double w = -k;
        for (int i = 0; i <= n; ++i) {
            w += 2 * k * std::exp(e * i * i);
            for (int j = 1; j <= n; ++j) w += 4 * k * std::exp(e * (i * i + j * j));
        }
        return w;
    };
    const struct {
        float size;
        int radius, samples;
        float e;   // after the call; W follows from radius and samples
    } rows[] = {
        {25.f, 25, 10, -0.5f / (12.5f * 12.5f)},
        {10.f, 10, 10, -0.5f / 25.f},
        {4.7f, 4, 4, -0.5f / 4.f},
    };
    for (const auto& row : rows) {
        rim->setBlurSize(row.size);
        EXPECT_EQ(rim->getBlurRadius(), row.radius) << row.size;
        EXPECT_EQ(rim->getSampleCount(), row.samples) << row.size;
        EXPECT_FLOAT_EQ(rim->getExponentFactor(), row.e) << row.size;
        EXPECT_FLOAT_EQ(rim->getWeightFactor(), row.e / -3.141592f) << row.size;
        EXPECT_NEAR(rim->getNormaliser(), weight(row.radius, row.samples), 1e-5) << row.size;
    }
    const float w = rim->getNormaliser();
    // A size of 0.9 truncates to radius 0 and 0 samples. The exponent and the normaliser keep the
    // values from the size 4.7 row, which is why -0.5/4 is expected.
    rim->setBlurSize(0.9f);
    EXPECT_EQ(rim->getBlurRadius(), 0);
    EXPECT_EQ(rim->getSampleCount(), 0);
    EXPECT_FLOAT_EQ(rim->getExponentFactor(), -0.5f / 4.f) << "kept";
    EXPECT_EQ(rim->getNormaliser(), w) << "kept";
}

}  // namespace
