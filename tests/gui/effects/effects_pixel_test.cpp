// The ambient light and the effect programs drawn into the offscreen
// window and read back. Pictures are premultiplied when loaded, so a pixel
// of alpha a over a background bg shows c + bg (1 - a). The last test's
// frame is saved as gui_effect_programs.png in the working folder, and the
// lit sprites of one batch as gui_lit_sprites_one_batch.png.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture_support.h"
#include "pixel_support.h"
#include "CCLayer.h"
#include "CCScene.h"
#include "CCSprite.h"
#include "ccGLStateCache.h"
#include "CCGLProgram.h"
#include "effects/EffectShaders.h"
#include "effects/SpriteRimLight.h"
#include "effects/XScale9Sprite.h"
#include "effects/XSprite.h"
#include "test_support.h"

using namespace cocos2d;
using guitest::Rgb;

namespace {

class EffectPixels : public ::testing::Test {
protected:
    void SetUp() override {
        guitest::useResourceFolder();
        ccRegisterEffectShaders();
    }
    // A 40 x 40 picture of one colour (straight alpha).
    std::string picture(const char* name, ccColor4B colour) {
        return guitest::writeSolid(dir.path() + "/" + name + ".png", 40, 40, colour);
    }
    template <class T>
    T* place(CCNode* parent, T* node, float x, float y) {
        node->setPosition(CCPoint(x, y));
        parent->addChild(node);
        return node;
    }
    CCScene* sceneOn(const ccColor4B& background) {
        CCScene* scene = CCScene::create();
        scene->addChild(CCLayerColor::create(background, 1136, 640));
        return scene;
    }
    void expectPixel(guitest::OffscreenWindow& window, int x, int y, Rgb want, const char* what) {
        const Rgb got = window.at(x, y);
        EXPECT_NEAR(got.r, want.r, 2) << what;
        EXPECT_NEAR(got.g, want.g, 2) << what;
        EXPECT_NEAR(got.b, want.b, 2) << what;
    }
    testsupport::TempDir dir;
};

#define REQUIRE_WINDOW(window) CLIENT_REQUIRE_GL((window).ready(), (window).failure())

// The light of one sprite is set for its draw only: the plain sprites drawn
// before and after it, with the same program, stay unlit.
TEST_F(EffectPixels, AmbientLightsOnlyItsOwnSprite) {
    guitest::OffscreenWindow window;
    REQUIRE_WINDOW(window);
    const std::string grey = picture("grey", ccc4(64, 64, 64, 255));
    CCScene* scene = sceneOn(ccc4(0, 0, 0, 255));
    place(scene, CCSprite::create(grey.c_str()), 100, 100);
    XSprite* lit = place(scene, XSprite::create(), 200, 100);
    lit->initWithFile(grey.c_str());
    lit->setAmbients(0.5f, 0.f, 0.f);
    place(scene, CCSprite::create(grey.c_str()), 300, 100);
    XScale9Sprite* nine = place(scene, XScale9Sprite::create(), 400, 100);
    nine->initWithFile(grey.c_str());
    nine->setAmbients(0.f, 0.5f, 0.f);
    place(scene, CCSprite::create(grey.c_str()), 500, 100);

    ASSERT_TRUE(window.draw(scene));
    expectPixel(window, 100, 100, {64, 64, 64}, "plain sprite before");
    expectPixel(window, 200, 100, {192, 64, 64}, "XSprite lit (0.5, 0, 0)");
    expectPixel(window, 300, 100, {64, 64, 64}, "plain sprite after");
    expectPixel(window, 400, 100, {64, 192, 64}, "nine-slice sprite lit (0, 0.5, 0)");
    expectPixel(window, 500, 100, {64, 64, 64}, "plain sprite after the nine-slice one");
}

// Lit sprites do not break the batch: sprites of one picture, each with
// its own light or none, take as many draw calls as the same sprites all
// unlit, and each shows its own light.
TEST_F(EffectPixels, LitSpritesShareTheDrawOfUnlitOnes) {
    guitest::OffscreenWindow window;
    REQUIRE_WINDOW(window);
    const std::string grey = picture("grey", ccc4(64, 64, 64, 255));
    CCScene* scene = sceneOn(ccc4(0, 0, 0, 255));
    const float lights[][3] = {
        {0.5f, 0.f, 0.f}, {0.f, 0.f, 0.f}, {0.f, 0.5f, 0.f}, {0.25f, 0.25f, 0.25f}, {0.5f, 0.f, 0.f}};
    std::vector<XSprite*> sprites;
    for (int i = 0; i < 5; ++i) {
        XSprite* s = place(scene, XSprite::create(), 100.f + 100 * i, 200);
        s->initWithFile(grey.c_str());
        sprites.push_back(s);
    }
    ccGLResetDrawCallCount();
    ASSERT_TRUE(window.draw(scene));
    const unsigned int unlitCalls = ccGLDrawCallCount();
    // The last one is half transparent: its light is halved with it.
    sprites[4]->setOpacity(128);
    for (int i = 0; i < 5; ++i) sprites[i]->setAmbients(lights[i][0], lights[i][1], lights[i][2]);
    ccGLResetDrawCallCount();
    ASSERT_TRUE(window.draw(scene));
    EXPECT_EQ(ccGLDrawCallCount(), unlitCalls);
    EXPECT_TRUE(window.save("gui_lit_sprites_one_batch.png"));
    expectPixel(window, 100, 200, {192, 64, 64}, "lit (0.5, 0, 0)");
    expectPixel(window, 200, 200, {64, 64, 64}, "unlit between lit ones");
    expectPixel(window, 300, 200, {64, 192, 64}, "lit (0, 0.5, 0)");
    expectPixel(window, 400, 200, {128, 128, 128}, "lit (0.25, 0.25, 0.25)");
    expectPixel(window, 500, 200, {96, 32, 32}, "opacity 128, lit (0.5, 0, 0)");
}

// A light written straight into the default program's uniform still
// reaches every sprite drawn with it, lit or not (no cheaper program is
// used meanwhile).
TEST_F(EffectPixels, TheDefaultProgramsUniformStillLights) {
    guitest::OffscreenWindow window;
    REQUIRE_WINDOW(window);
    const std::string grey = picture("grey", ccc4(64, 64, 64, 255));
    CCScene* scene = sceneOn(ccc4(0, 0, 0, 255));
    CCSprite* plain = place(scene, CCSprite::create(grey.c_str()), 100, 200);
    XSprite* lit = place(scene, XSprite::create(), 200, 200);
    lit->initWithFile(grey.c_str());
    lit->setAmbients(0.5f, 0.f, 0.f);
    CCGLProgram* program = plain->getShaderProgram();
    program->use();
    const GLint location = program->getUniformLocation(kCCUniformAmbientLight);
    program->setUniformLocationWith3f(location, 0.f, 0.f, 0.5f);
    ASSERT_TRUE(window.draw(scene));
    program->setUniformLocationWith3f(location, 0.f, 0.f, 0.f);   // the program is shared
    expectPixel(window, 100, 200, {64, 64, 192}, "lit by the uniform");
    expectPixel(window, 200, 200, {192, 64, 192}, "lit by the uniform and its own light");
    ASSERT_TRUE(window.draw(scene));
    expectPixel(window, 100, 200, {64, 64, 64}, "dark again");
    expectPixel(window, 200, 200, {192, 64, 64}, "its own light only");
}

// Ambient (1, 1, 1) over a grey background: an opaque pixel saturates to
// white, a half-transparent one gains half a unit, a transparent one shows
// the background untouched.
TEST_F(EffectPixels, FullAmbientIsWeightedByAlpha) {
    guitest::OffscreenWindow window;
    REQUIRE_WINDOW(window);
    CCScene* scene = sceneOn(ccc4(100, 100, 100, 255));
    const struct {
        const char* name;
        ccColor4B colour;
        Rgb expected;
    } rows[] = {
        {"opaque", ccc4(0, 0, 255, 255), {255, 255, 255}},
        {"half", ccc4(0, 0, 255, 128), {128 + 50, 128 + 50, 255}},
        {"clear", ccc4(0, 0, 255, 0), {100, 100, 100}},
    };
    float x = 100;
    for (const auto& row : rows) {
        XSprite* sprite = place(scene, XSprite::create(), x, 300);
        sprite->initWithFile(picture(row.name, row.colour).c_str());
        sprite->setAmbients(1.f, 1.f, 1.f);
        x += 100;
    }
    ASSERT_TRUE(window.draw(scene));
    x = 100;
    for (const auto& row : rows) {
        expectPixel(window, (int)x, 300, row.expected, row.name);
        x += 100;
    }
}

// Grey of a pure red texel is 0.299 (76): a red vertex tint changes
// nothing, a vertex alpha of one half halves it. The alpha-zero program
// adds only the light over what lies behind.
TEST_F(EffectPixels, GreyAndAlphaZeroPrograms) {
    guitest::OffscreenWindow window;
    REQUIRE_WINDOW(window);
    const std::string red = picture("red", ccc4(255, 0, 0, 255));
    CCScene* scene = sceneOn(ccc4(0, 0, 0, 255));
    CCSprite* plain = place(scene, CCSprite::create(red.c_str()), 100, 500);
    CCSprite* tinted = place(scene, CCSprite::create(red.c_str()), 200, 500);
    tinted->setColor(ccc3(255, 0, 0));
    CCSprite* faded = place(scene, CCSprite::create(red.c_str()), 300, 500);
    faded->setOpacity(128);
    XSprite* litGrey = place(scene, XSprite::create(), 400, 500);
    litGrey->initWithFile(red.c_str());
    litGrey->setAmbients(0.2f, 0.2f, 0.2f);
    for (CCNode* n : {(CCNode*)plain, (CCNode*)tinted, (CCNode*)faded, (CCNode*)litGrey})
        ASSERT_TRUE(ccSetShaderProgramForKey(n, kCCShader_MakeGrayTexture));
    CCLayerColor* backdrop = CCLayerColor::create(ccc4(100, 100, 100, 255), 200, 100);
    backdrop->setPosition(CCPoint(500, 450));
    scene->addChild(backdrop);
    XSprite* light = place(scene, XSprite::create(), 550, 500);
    light->initWithFile(red.c_str());
    light->setAmbients(0.4f, 0.4f, 0.4f);
    CCSprite* dark = place(scene, CCSprite::create(red.c_str()), 650, 500);
    for (CCNode* n : {(CCNode*)light, (CCNode*)dark}) ASSERT_TRUE(ccSetShaderProgramForKey(n, kCCShader_AlphaZero));

    ASSERT_TRUE(window.draw(scene));
    expectPixel(window, 100, 500, {76, 76, 76}, "grey of red");
    expectPixel(window, 200, 500, {76, 76, 76}, "red tint ignored");
    expectPixel(window, 300, 500, {38, 38, 38}, "vertex alpha 0.5 halves it");
    expectPixel(window, 400, 500, {76 + 51, 76 + 51, 76 + 51}, "grey honours the light");
    expectPixel(window, 550, 500, {100 + 102, 100 + 102, 100 + 102}, "alpha zero: only the light");
    expectPixel(window, 650, 500, {100, 100, 100}, "alpha zero without light hides the picture");
}

// Each file look compiles from resources/shader, declares the light, and
// draws; the rim light draws the silhouette's glow in the rim colour.
TEST_F(EffectPixels, FileLooksAndRimLight) {
    guitest::OffscreenWindow window;
    REQUIRE_WINDOW(window);
    CCScene* scene = sceneOn(ccc4(0, 0, 0, 255));
    const std::string colour = picture("colour", ccc4(200, 120, 40, 255));
    const char* keys[] = {kCCShader_Banish,    kCCShader_Blur,   kCCShader_Frozen, kCCShader_GrayScaling,
                          kCCShader_Ice,       kCCShader_Invisible, kCCShader_Mirror, kCCShader_Poison,
                          kCCShader_Stone,     kCCShader_Vanish};
    std::vector<CCSprite*> looks;
    for (int i = 0; i < 10; ++i) {
        CCSprite* s = place(scene, CCSprite::create(colour.c_str()), 60.f + 60 * i, 580);
        ASSERT_TRUE(ccSetShaderProgramForKey(s, keys[i]));
        looks.push_back(s);
    }
    // A 64 x 64 picture: a white 24 x 24 square in the middle, clear around.
    const std::string square = guitest::writePicture(dir.path() + "/square.png", 64, 64, [](int x, int y) {
        const bool in = x >= 20 && x < 44 && y >= 20 && y < 44;
        return in ? ccc4(255, 255, 255, 255) : ccc4(0, 0, 0, 0);
    });
    SpriteRimLight* rim = place(scene, SpriteRimLight::create(square.c_str()), 200, 300);
    rim->setRimColor(0.f, 1.f, 0.f);
    RimLightSprite* glowing = RimLightSprite::create(square.c_str());
    ASSERT_NE(glowing, nullptr);
    glowing->setRimLight(1.f, 0.f, 0.f);
    glowing->setAnchorPoint(CCPoint(0.5f, 0.5f));
    place(scene, glowing, 400, 300);

    ASSERT_TRUE(window.draw(scene));
    EXPECT_TRUE(window.save("gui_effect_programs.png"));
    for (int i = 0; i < 10; ++i) {
        CCGLProgram* p = looks[i]->getShaderProgram();
        EXPECT_TRUE(p->isLinked()) << keys[i];
        EXPECT_NE(p->getUniformLocation(kCCUniformAmbientLight), -1) << keys[i] << " honours the light";
        const Rgb px = window.at(60 + 60 * i, 580);
        EXPECT_GT(px.r + px.g + px.b, 30) << keys[i] << " draws the picture";
    }
    expectPixel(window, 200, 300, {0, 255, 0}, "inside the silhouette: the full rim colour");
    const Rgb edge = window.at(200 + 12 + 3, 300);
    EXPECT_GT(edge.g, 20) << "glow 3 pixels outside the square";
    EXPECT_EQ(edge.r, 0);
    EXPECT_EQ(edge.b, 0);
    expectPixel(window, 200 + 30, 300 + 30, {0, 0, 0}, "beyond the glow's reach");
    EXPECT_GT(window.at(400 + 12 + 3, 300).r, 20) << "a rim-light sprite's red glow";
    expectPixel(window, 400, 300, {255, 255, 255}, "its picture, lit a little");
}

// A look whose files are missing, or do not compile, is registered all the
// same; it logs why and draws nothing.
TEST_F(EffectPixels, BrokenFileLooksDrawNothing) {
    guitest::OffscreenWindow window;
    REQUIRE_WINDOW(window);
    testsupport::TempDir fake;
    fake.write("shader/Blur.vsh", testsupport::readFile(CLIENT_SOURCE_DIR "/resources/shader/Blur.vsh"));
    fake.write("shader/Blur.fsh", "void main() { gl_FragColor = oops; }\n");
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    const std::vector<std::string> saved = files->getSearchPaths();
    testsupport::LogCapture log;
    files->setSearchPaths({fake.path()});
    CCShaderCache::purgeSharedShaderCache();
    CCShaderCache* cache = CCShaderCache::sharedShaderCache();
    files->setSearchPaths(saved);
    EXPECT_TRUE(log.contains("shader/IceShader.vsh or shader/IceShader.fsh not found in search paths"));
    EXPECT_TRUE(log.contains("does not compile"));

    CCScene* scene = sceneOn(ccc4(100, 100, 100, 255));
    const std::string colour = picture("colour", ccc4(200, 120, 40, 255));
    CCSprite* ice = place(scene, CCSprite::create(colour.c_str()), 100, 100);
    CCSprite* blur = place(scene, CCSprite::create(colour.c_str()), 200, 100);
    place(scene, CCSprite::create(colour.c_str()), 300, 100);
    ASSERT_TRUE(ccSetShaderProgramForKey(ice, kCCShader_Ice));
    ASSERT_TRUE(ccSetShaderProgramForKey(blur, kCCShader_Blur));
    EXPECT_NE(cache->programForKey(kCCShader_Ice), nullptr);
    ASSERT_TRUE(window.draw(scene));
    expectPixel(window, 100, 100, {100, 100, 100}, "missing files: nothing drawn");
    expectPixel(window, 200, 100, {100, 100, 100}, "broken source: nothing drawn");
    expectPixel(window, 300, 100, {200, 120, 40}, "the default look still draws");
}

}  // namespace
