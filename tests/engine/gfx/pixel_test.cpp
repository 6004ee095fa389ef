// Pixel tests on the offscreen GLES2 context: what the nodes draw.
#include <gtest/gtest.h>

#include "CCDirector.h"
#include "CCEGLViewProtocol.h"
#include "CCFrameCapture.h"
#include "CCImage.h"
#include "CCLabelTTF.h"
#include "CCScene.h"
#include "CCLayer.h"
#include "CCSprite.h"
#include "CCSpriteBatchNode.h"
#include "CCTexture2D.h"
#include "CCSpriteFrameCache.h"
#include "CCTextureCache.h"
#include "ccGLStateCache.h"
#include "gfx_support.h"
#include "test_support.h"

USING_NS_CC;
using gfxtest::near;
using gfxtest::readPixel;
using gfxtest::str;

// On blue.
class PixelTest : public gfxtest::PixelFixture {
protected:
    PixelTest() : PixelFixture({0, 0, 1, 1}) {}
};

TEST_F(PixelTest, ColourLayerFillsItsRectangle) {
    CCLayerColor* layer = CCLayerColor::create(ccc4(255, 0, 0, 255), 100, 50);
    layer->setPosition(CCPoint(10, 20));
    layer->visit();
    EXPECT_TRUE(near(readPixel(50, 40), 255, 0, 0, 255)) << str(readPixel(50, 40));
    EXPECT_TRUE(near(readPixel(5, 40), 0, 0, 255, 255)) << str(readPixel(5, 40));     // left of it
    EXPECT_TRUE(near(readPixel(50, 75), 0, 0, 255, 255)) << str(readPixel(50, 75));   // above it

    // Half-transparent layers blend with straight alpha.
    layer->setOpacity(128);
    gfxtest::beginFrame(0, 0, 1, 1);
    layer->visit();
    EXPECT_TRUE(near(readPixel(50, 40), 128, 0, 127, 191, 3)) << str(readPixel(50, 40));
}

TEST_F(PixelTest, GradientLayerRunsFromStartToEndColour) {
    struct Row {
        const char* name;
        CCPoint vector;
        bool compressed;
        // Pixels inside the 200x100 layer at (20, 20) and their colours.
        std::vector<std::pair<CCPoint, gfxtest::Pixel>> samples;
    };
    const Row rows[] = {
        // The default vector (0, -1): start at the top, end at the bottom.
        {"down", CCPoint(0, -1), true,
         {{CCPoint(100, 1), {0, 0, 255, 255}}, {CCPoint(100, 99), {255, 0, 0, 255}},
          {CCPoint(100, 50), {128, 0, 128, 255}}, {CCPoint(3, 50), {128, 0, 128, 255}}}},
        // Along x: start at the left edge.
        {"right", CCPoint(1, 0), true,
         {{CCPoint(0, 50), {255, 0, 0, 255}}, {CCPoint(199, 50), {0, 0, 255, 255}},
          {CCPoint(100, 50), {128, 0, 128, 255}}}},
        // A diagonal reaches both colours in its corners.
        {"diagonal", CCPoint(1, 1), true, {{CCPoint(0, 0), {255, 0, 0, 255}}, {CCPoint(199, 99), {0, 0, 255, 255}}}},
        // Without compression an axis vector stops short of both colours.
        {"down plain", CCPoint(0, -1), false,
         {{CCPoint(100, 99), {218, 0, 37, 255}}, {CCPoint(100, 0), {37, 0, 218, 255}}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        gfxtest::beginFrame(0, 0, 0, 1);
        CCLayerGradient* layer = CCLayerGradient::create(ccc4(255, 0, 0, 255), ccc4(0, 0, 255, 255), r.vector);
        ASSERT_NE(layer, nullptr);
        layer->setCompressedInterpolation(r.compressed);
        layer->changeWidthAndHeight(200, 100);
        layer->setPosition(CCPoint(20, 20));
        layer->visit();
        for (const auto& s : r.samples) {
            gfxtest::Pixel p = readPixel(20 + (int)s.first.x, 20 + (int)s.first.y);
            EXPECT_TRUE(near(p, s.second.r, s.second.g, s.second.b, s.second.a, 6))
                << "at " << s.first.x << "," << s.first.y << " " << str(p);
        }
    }

    // Opacities grade the alpha: a transparent end shows the clear colour.
    gfxtest::beginFrame(0, 0, 1, 1);
    CCLayerGradient* fade = CCLayerGradient::create(ccc4(255, 0, 0, 255), ccc4(255, 0, 0, 0));
    fade->changeWidthAndHeight(100, 100);
    fade->visit();
    EXPECT_TRUE(near(readPixel(50, 99), 255, 0, 0, 255, 6)) << str(readPixel(50, 99));
    EXPECT_TRUE(near(readPixel(50, 0), 0, 0, 255, 255, 6)) << str(readPixel(50, 0));
    EXPECT_TRUE(near(readPixel(50, 50), 128, 0, 127, 191, 6)) << str(readPixel(50, 50));
    // A zero vector changes nothing and divides by nothing.
    fade->setVector(CCPointZero);
    EXPECT_EQ(fade->getVector(), CCPointZero);
    EXPECT_EQ(fade->getEndOpacity(), 0);
}

TEST_F(PixelTest, PremultipliedSpriteAtHalfOpacity) {
    // An RGBA file is premultiplied on load; at opacity 128 the vertex
    // colour is premultiplied too, so red over blue gives half of each.
    CCSprite* sprite = CCSprite::create(png("red.png", gfxtest::solid(16, 16, 255, 0, 0, 255), 16, 16).c_str());
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->getTexture()->hasPremultipliedAlpha());
    EXPECT_EQ(sprite->getBlendFunc().src, (GLenum)GL_ONE);
    sprite->setPosition(CCPoint(100, 100));
    sprite->setOpacity(128);
    sprite->visit();
    gfxtest::Pixel p = readPixel(100, 100);
    EXPECT_TRUE(near(p, 128, 0, 127, 255, 2)) << str(p);
    EXPECT_TRUE(near(readPixel(100, 110), 0, 0, 255, 255)) << str(readPixel(100, 110));   // outside 16x16

    // A half-transparent texel at full opacity: same result.
    CCSprite* half = CCSprite::create(png("half.png", gfxtest::solid(8, 8, 255, 0, 0, 128), 8, 8).c_str());
    ASSERT_NE(half, nullptr);
    half->setPosition(CCPoint(30, 30));
    half->visit();
    EXPECT_TRUE(near(readPixel(30, 30), 128, 0, 127, 255, 2)) << str(readPixel(30, 30));
}

TEST_F(PixelTest, SpritesSharingTextureAndBlendDrawInOneCall) {
    std::string file = png("white.png", gfxtest::solid(4, 4, 255, 255, 255, 255), 4, 4);
    CCNode* root = CCNode::create();
    for (int i = 0; i < 20; ++i) {
        CCSprite* s = CCSprite::create(file.c_str());
        s->setPosition(CCPoint(10.f + i * 6, 10));
        root->addChild(s);
    }
    CCLayerColor* layer = CCLayerColor::create(ccc4(0, 255, 0, 255), 10, 10);
    layer->setPosition(CCPoint(200, 200));
    root->addChild(layer);
    ccGLFlushPending();
    ccGLResetDrawCallCount();
    root->visit();
    ccGLFlushPending();
    // 20 sprites in one call, then the layer (which flushed them first).
    EXPECT_EQ(ccGLDrawCallCount(), 2u);
    EXPECT_TRUE(near(readPixel(10, 10), 255, 255, 255, 255)) << str(readPixel(10, 10));
    EXPECT_TRUE(near(readPixel(124, 10), 255, 255, 255, 255)) << str(readPixel(124, 10));
    EXPECT_TRUE(near(readPixel(205, 205), 0, 255, 0, 255));
}

TEST_F(PixelTest, RotatedSheetFrameShowsUpright) {
    // The frame is 8 wide and 4 high: left half red, right half green. The
    // sheet stores it rotated 90 degrees clockwise at (2, 2) as 4 wide and
    // 8 high: red ends up in the top half of the stored region.
    const int W = 16, H = 16;
    std::vector<unsigned char> sheet = gfxtest::solid(W, H, 0, 0, 0, 0);
    for (int y = 2; y < 10; ++y)
        for (int x = 2; x < 6; ++x) {
            unsigned char* p = &sheet[((size_t)y * W + x) * 4];
            bool red = y < 6;
            p[0] = red ? 255 : 0;
            p[1] = red ? 0 : 255;
            p[2] = 0;
            p[3] = 255;
        }
    png("sheet.png", sheet, W, H);
    dir.write("sheet.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
 <key>frames</key><dict>
  <key>flag.png</key><dict>
   <key>frame</key><string>{{2,2},{8,4}}</string>
   <key>offset</key><string>{0,0}</string>
   <key>rotated</key><true/>
   <key>sourceColorRect</key><string>{{0,0},{8,4}}</string>
   <key>sourceSize</key><string>{8,4}</string>
  </dict>
 </dict>
 <key>metadata</key><dict><key>format</key><integer>2</integer>
  <key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>)");
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheet.plist");
    CCSprite* sprite = CCSprite::createWithSpriteFrameName("flag.png");
    ASSERT_NE(sprite, nullptr);
    sprite->getTexture()->setAliasTexParameters();
    EXPECT_EQ(sprite->getContentSize().width, 8);
    EXPECT_EQ(sprite->getContentSize().height, 4);
    sprite->setScale(8);   // 64 x 32 on screen, centred at (100, 100)
    sprite->setPosition(CCPoint(100, 100));
    sprite->visit();
    EXPECT_TRUE(near(readPixel(80, 100), 255, 0, 0, 255)) << str(readPixel(80, 100));   // left half
    EXPECT_TRUE(near(readPixel(120, 100), 0, 255, 0, 255)) << str(readPixel(120, 100)); // right half
    EXPECT_TRUE(near(readPixel(100, 140), 0, 0, 255, 255)) << str(readPixel(100, 140));   // above: nothing

    EXPECT_TRUE(sprite->isFrameDisplayed(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("flag.png")));
}

TEST_F(PixelTest, LabelTextPixelsStayInsideItsBounds) {
    CCLabelTTF* label = CCLabelTTF::create("HH", "no-such-font", 32);
    ASSERT_NE(label, nullptr);
    CCSize size = label->getContentSize();
    EXPECT_GT(size.width, 20);
    EXPECT_GT(size.height, 20);
    label->setColor(ccc3(255, 255, 0));
    label->setAnchorPoint(CCPointZero);
    label->setPosition(CCPoint(40, 60));
    label->visit();
    CCImage* frame = nullptr;
    int inside = 0, outside = 0;
    ccGLFlushPending();
    std::vector<unsigned char> px((size_t)gfxtest::kWidth * gfxtest::kHeight * 4);
    glReadPixels(0, 0, gfxtest::kWidth, gfxtest::kHeight, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    for (int y = 0; y < gfxtest::kHeight; ++y)
        for (int x = 0; x < gfxtest::kWidth; ++x) {
            const unsigned char* p = &px[((size_t)y * gfxtest::kWidth + x) * 4];
            if (p[0] < 128) continue;   // background blue has no red
            bool in = x >= 40 && x < 40 + size.width && y >= 60 && y < 60 + size.height;
            (in ? inside : outside)++;
            if (in) {
                EXPECT_GT(p[1], 100);   // yellow glyphs: red and green
            }
        }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
    (void)frame;
}

namespace {
// A view whose "swap" records what the framebuffer holds at that moment,
// without flushing anything itself.
class ProbeView : public CCEGLViewProtocol {
public:
    void end() override {}
    bool isOpenGLReady() override { return true; }
    void setIMEKeyboardState(bool) override {}
    void swapBuffers() override {
        unsigned char p[4] = {0, 0, 0, 0};
        glReadPixels(probeX, probeY, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        atSwap = gfxtest::Pixel{p[0], p[1], p[2], p[3]};
        ++swaps;
    }
    int probeX = 0, probeY = 0, swaps = 0;
    gfxtest::Pixel atSwap{0, 0, 0, 0};
};
}  // namespace

TEST_F(PixelTest, DirectorFrameDrawsQueuedSpritesBeforeTheSwap) {
    ProbeView view;
    view.setFrameSize(gfxtest::kWidth, gfxtest::kHeight);
    view.setDesignResolutionSize(gfxtest::kWidth, gfxtest::kHeight, kResolutionExactFit);
    view.probeX = 128;
    view.probeY = 128;
    CCDirector* director = CCDirector::sharedDirector();
    double now = 1.0;
    director->setClock([&now] { return now; });
    director->setOpenGLView(&view);
    glViewport(0, 0, gfxtest::kWidth, gfxtest::kHeight);

    CCScene* scene = CCScene::create();
    CCSprite* sprite = CCSprite::create(png("g.png", gfxtest::solid(16, 16, 0, 255, 0, 255), 16, 16).c_str());
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(CCPoint(128, 128));
    scene->addChild(sprite);
    director->runWithScene(scene);
    for (int i = 0; i < 2; ++i) {
        now += 1.0 / 46;
        director->mainLoop();
    }
    EXPECT_EQ(view.swaps, 2);
    // The only sprite of the frame was still queued when the scene's visit
    // ended; it must be on the framebuffer when the buffers swap.
    EXPECT_TRUE(near(view.atSwap, 0, 255, 0, 255)) << str(view.atSwap);

    // The frame capture reads the same picture (top row first).
    CCImage* frame = ccCaptureFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getWidth(), gfxtest::kWidth);
    const unsigned char* p = frame->getData() + ((size_t)(gfxtest::kHeight - 1 - 128) * gfxtest::kWidth + 128) * 4;
    EXPECT_EQ(p[1], 255);
    EXPECT_EQ(p[0], 0);
    frame->release();
    CCDirector::purgeSharedDirector();
}

TEST_F(PixelTest, BatchNodeDrawsItsSpritesAndTheirChildrenInOneCall) {
    std::vector<unsigned char> px = gfxtest::solid(8, 4, 255, 0, 0, 255);   // left half red, right half green
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x) {
            px[((size_t)y * 8 + x) * 4 + 0] = 0;
            px[((size_t)y * 8 + x) * 4 + 1] = 255;
        }
    CCSpriteBatchNode* batch = CCSpriteBatchNode::create(png("two.png", px, 8, 4).c_str());
    ASSERT_NE(batch, nullptr);
    batch->getTexture()->setAliasTexParameters();
    CCSprite* red = CCSprite::createWithTexture(batch->getTexture(), CCRect(0, 0, 4, 4));
    CCSprite* green = CCSprite::createWithTexture(batch->getTexture(), CCRect(4, 0, 4, 4));
    red->setScale(5);
    red->setPosition(CCPoint(50, 50));
    green->setPosition(CCPoint(0, 0));   // on red's bottom-left corner
    red->addChild(green);
    batch->addChild(red);
    batch->setPosition(CCPoint(10, 0));
    EXPECT_EQ(green->getBatchNode(), batch);
    testsupport::LogCapture log;
    batch->addChild(CCNode::create());   // refused: not a sprite
    EXPECT_EQ(batch->getChildrenCount(), 1u);

    ccGLFlushPending();
    ccGLResetDrawCallCount();
    batch->visit();
    ccGLFlushPending();
    EXPECT_EQ(ccGLDrawCallCount(), 1u);
    EXPECT_EQ(batch->getLastQuadCount(), 2u);
    EXPECT_TRUE(near(readPixel(65, 55), 255, 0, 0, 255)) << str(readPixel(65, 55));   // red: 20x20 around (60, 50)
    // The child, 4x4 scaled by its parent to 20x20, centred on red's corner (50, 40).
    EXPECT_TRUE(near(readPixel(45, 35), 0, 255, 0, 255)) << str(readPixel(45, 35));

    batch->removeChild(red, true);
    EXPECT_EQ(red->getBatchNode(), nullptr);
}
