// The sprite queue keeps runs of equal state: a sprite moves to an earlier
// run of its picture only past sprites it does not touch, so the frame
// looks as if everything were drawn in order, with fewer draw calls.
#include <gtest/gtest.h>

#include "CCSprite.h"
#include "ccGLStateCache.h"
#include "gfx_support.h"

USING_NS_CC;
using gfxtest::near;
using gfxtest::readPixel;
using gfxtest::str;

namespace {

class RenderQueueTest : public gfxtest::PixelFixture {
protected:
    CCSprite* sprite(const char* colour, float x, float y) {
        const int r = colour[0] == 'r' ? 255 : 0, g = colour[0] == 'g' ? 255 : 0, b = colour[0] == 'b' ? 255 : 0;
        const auto pixels = gfxtest::solid(20, 20, (uint8_t)r, (uint8_t)g, (uint8_t)b, 255);
        CCSprite* s = CCSprite::create(png(std::string(colour) + ".png", pixels, 20, 20).c_str());
        s->setPosition(CCPoint(x, y));
        return s;
    }
};

struct Placed {
    const char* colour;   // "red", "green" or "blue": one picture each
    float x, y;           // centre of a 20 x 20 sprite
};

struct Scene {
    const char* name;
    std::vector<Placed> sprites;   // in drawing order
    unsigned int drawCalls;
    // A point and the colour that must show there (what was drawn last).
    int px, py;
    int r, g, b;
};

TEST_F(RenderQueueTest, SpritesJoinEarlierRunsOnlyPastWhatTheyDoNotTouch) {
    const Scene scenes[] = {
        // Two pictures alternating in places apart: one call each.
        {"apart", {{"red", 20, 20}, {"green", 60, 20}, {"red", 100, 20}, {"green", 140, 20}, {"red", 180, 20}}, 2,
         100, 20, 255, 0, 0},
        // The second red covers the green: it may not move before it.
        {"covering", {{"red", 50, 50}, {"green", 55, 50}, {"red", 60, 50}}, 3, 57, 50, 255, 0, 0},
        // Edges that meet count as touching.
        {"touching", {{"red", 50, 50}, {"green", 70, 50}, {"red", 90, 50}}, 3, 80, 50, 255, 0, 0},
        // The second red is apart from the green: it joins the first red,
        // and the green still covers the first red where they meet.
        {"apart from the one between", {{"red", 50, 50}, {"green", 60, 50}, {"red", 150, 150}}, 2, 55, 50, 0, 255, 0},
        // A troop and its plate, twice: the second troop (blue) starts a
        // run right after the last run it touches, so the second plate
        // (green, on the blue) still joins the first plate.
        {"troops and plates", {{"red", 50, 50}, {"green", 55, 55}, {"blue", 150, 150}, {"green", 155, 155}}, 3,
         157, 157, 0, 255, 0},
    };
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        gfxtest::beginFrame(0, 0, 0, 1);
        CCNode* root = CCNode::create();
        for (const Placed& p : scene.sprites) root->addChild(sprite(p.colour, p.x, p.y));
        ccGLFlushPending();
        ccGLResetDrawCallCount();
        root->visit();
        ccGLFlushPending();
        EXPECT_EQ(scene.drawCalls, ccGLDrawCallCount());
        const gfxtest::Pixel p = readPixel(scene.px, scene.py);
        EXPECT_TRUE(near(p, scene.r, scene.g, scene.b, 255)) << str(p);
        // Every sprite still shows where nothing drawn after it covers it.
        const Placed& last = scene.sprites.back();
        const gfxtest::Pixel corner = readPixel((int)last.x + 8, (int)last.y + 8);
        EXPECT_TRUE(near(corner, last.colour[0] == 'r' ? 255 : 0, last.colour[0] == 'g' ? 255 : 0,
                         last.colour[0] == 'b' ? 255 : 0, 255))
            << str(corner);
    }
}

TEST_F(RenderQueueTest, StateChangesAreCountedOnlyWhenTheyReachGL) {
    CCSprite* b = sprite("green", 60, 20);
    b->setBlendFunc(ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA});
    CCNode* root = CCNode::create();
    root->addChild(sprite("red", 20, 20));
    root->addChild(b);
    root->addChild(sprite("red", 100, 20));
    root->visit();   // the program is current from here on
    ccGLFlushPending();
    ccGLResetDrawCallCount();
    ccGLResetStateChangeCounts();
    root->visit();
    ccGLFlushPending();
    // Two runs of one program: the frame starts on the second run's blend,
    // goes to the first's and back.
    EXPECT_EQ(2u, ccGLDrawCallCount());
    EXPECT_EQ(2u, ccGLBlendChangeCount());
    EXPECT_EQ(0u, ccGLProgramSwitchCount());
}

}  // namespace
