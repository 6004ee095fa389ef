// The setup pose drawn on the offscreen window, read back pixel by pixel:
// an unrotated region, a region stored turned in its page on a turned
// bone, a trimmed region placed by its offset, and colours.
#include <gtest/gtest.h>

#include "CCDirector.h"
#include "CCDirectorCaller.h"
#include "CCEGLView.h"
#include "CCFrameCapture.h"
#include "CCGraphicsHooks.h"
#include "CCImage.h"
#include "CCMatrixStack.h"
#include "CCSkeletonAnimation.h"
#include "ccGLStateCache.h"
#include "skeleton_test_support.h"

USING_NS_CC;

namespace {

struct Rgb {
    int r, g, b;
};
const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0}, kWhite{255, 255, 255},
    kBlack{0, 0, 0};

// An 8 x 4 picture (top row first) in four quadrants: top left red, top
// right green, bottom left blue, bottom right yellow.
std::vector<unsigned char> quadrants(int w, int h) {
    std::vector<unsigned char> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb& c = y < h / 2 ? (x < w / 2 ? kRed : kGreen) : (x < w / 2 ? kBlue : kYellow);
            px.insert(px.end(), {(unsigned char)c.r, (unsigned char)c.g, (unsigned char)c.b, 255});
        }
    return px;
}

// The page, 32 x 16: "plain" 8 x 8 quadrants at (0,0); "turned", an 8 x 4
// quadrant picture stored a quarter turn counter-clockwise (4 x 8) at
// (8,0); "trim", a white 4 x 4 at (12,0).
std::vector<unsigned char> page() {
    const int W = 32, H = 16;
    std::vector<unsigned char> px((size_t)W * H * 4, 0);
    auto put = [&](int x, int y, const unsigned char* p) { std::copy(p, p + 4, &px[((size_t)y * W + x) * 4]); };
    std::vector<unsigned char> plain = quadrants(8, 8), turned = quadrants(8, 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) put(x, y, &plain[((size_t)y * 8 + x) * 4]);
    // Turned counter-clockwise: stored (sx, sy) shows the picture's
    // (w - 1 - sy, sx); the picture's top right lands top left.
    for (int sy = 0; sy < 8; ++sy)
        for (int sx = 0; sx < 4; ++sx) put(8 + sx, sy, &turned[((size_t)sx * 8 + (7 - sy)) * 4]);
    const unsigned char white[4] = {255, 255, 255, 255};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) put(12 + x, y, white);
    return px;
}

const char* kAtlas =
    "\nsetup.png\nsize: 32,16\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\n"
    "plain\n  rotate: false\n  xy: 0, 0\n  size: 8, 8\n  orig: 8, 8\n  offset: 0, 0\n  index: -1\n"
    "turned\n  rotate: true\n  xy: 8, 0\n  size: 8, 4\n  orig: 8, 4\n  offset: 0, 0\n  index: -1\n"
    "trim\n  rotate: false\n  xy: 12, 0\n  size: 4, 4\n  orig: 8, 8\n  offset: 4, 0\n  index: -1\n";

// root at the node; "arm" 100 to the right, turned 90 degrees. "plain"
// (80 x 80) on the root; "turned" (80 x 40) on the arm; "trim" (80 x 80
// box, its packed quarter at the bottom right) 150 left of the root, its
// slot tinted yellow.
const char* kSkeleton = R"({
  "bones": [ { "name": "root" }, { "name": "arm", "parent": "root", "x": 100, "rotation": 90 } ],
  "slots": [
    { "name": "plain", "bone": "root", "attachment": "plain" },
    { "name": "turned", "bone": "arm", "attachment": "turned" },
    { "name": "trim", "bone": "root", "color": "ffff00ff", "attachment": "trim" }
  ],
  "skins": { "default": {
    "plain": { "plain": { "width": 80, "height": 80 } },
    "turned": { "turned": { "width": 80, "height": 40 } },
    "trim": { "trim": { "x": -150, "width": 80, "height": 80 } }
  } },
  "animations": { "idle": {} }
})";

class SkeletonPixels : public sktest::SkeletonFileTest {
protected:
    void SetUp() override {
        SkeletonFileTest::SetUp();
        view = CCEGLView::sharedOpenGLView();
        CLIENT_REQUIRE_GL(view->isOpenGLReady(), view->getFailureReason());
        CCDirector::sharedDirector()->setOpenGLView(view);
        view->setDesignResolutionSize((float)CCEGLView::kDefaultWidth, (float)CCEGLView::kDefaultHeight,
                                      kResolutionExactFit);
        ccInstallGraphicsHooks();
    }
    void TearDown() override {
        if (frame) frame->release();
        // One window and GL context for the whole program: the shader
        // programs made in it stay valid from test to test.
        if (view) CCDirector::sharedDirector()->setOpenGLView(nullptr);
        SkeletonFileTest::TearDown();
        CCDirectorCaller::destroy();
    }
    // Draws the node alone on black and reads the frame back.
    void render(CCNode* node) {
        ccApplyDirectorProjection();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        kmGLPushMatrix();
        node->visit();
        kmGLPopMatrix();
        ccGLFlushPending();
        if (frame) frame->release();
        frame = ccCaptureFrame();
        ASSERT_NE(frame, nullptr);
    }
    // The pixel at GL coordinates (origin bottom left).
    Rgb at(int x, int y) const {
        const unsigned char* p =
            frame->getData() + ((size_t)(frame->getHeight() - 1 - y) * frame->getWidth() + x) * 4;
        return Rgb{p[0], p[1], p[2]};
    }
    ::testing::AssertionResult is(int x, int y, const Rgb& want) const {
        Rgb got = at(x, y);
        if (std::abs(got.r - want.r) <= 8 && std::abs(got.g - want.g) <= 8 && std::abs(got.b - want.b) <= 8)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "(" << x << "," << y << ") is " << got.r << "," << got.g << ","
                                             << got.b << ", not " << want.r << "," << want.g << "," << want.b;
    }

    CCEGLView* view = nullptr;
    CCImage* frame = nullptr;
};

}  // namespace

TEST_F(SkeletonPixels, SetupPoseIsDrawnWhereBonesAndAttachmentsPutIt) {
    dir.write("setup/setup.json", kSkeleton);
    dir.write("setup/setup.atlas", kAtlas);
    sktest::writePng(dir.path() + "/setup/setup.png", page(), 32, 16);
    CCSkeletonAnimation* node = CCSkeletonAnimation::createWithFile("setup/setup.json", "setup/setup.atlas");
    ASSERT_FALSE(node->isEmpty());
    node->setPosition(CCPoint(300, 200));
    node->setColor(ccc3(0, 255, 255));   // cyan: the plain and turned red parts go black
    render(node);
    EXPECT_EQ(node->getLastQuadCount(), 3u);

    // "plain" upright around (300, 200), each quadrant 40 x 40; red and
    // yellow lose their red to the node's cyan.
    EXPECT_TRUE(is(280, 220, kBlack));   // top left: red x cyan
    EXPECT_TRUE(is(320, 220, kGreen));
    EXPECT_TRUE(is(280, 180, kBlue));
    EXPECT_TRUE(is(320, 180, kGreen));   // bottom right: yellow x cyan

    node->setColor(ccc3(255, 255, 255));
    render(node);
    EXPECT_TRUE(is(280, 220, kRed));
    EXPECT_TRUE(is(320, 220, kGreen));
    EXPECT_TRUE(is(280, 180, kBlue));
    EXPECT_TRUE(is(320, 180, kYellow));
    EXPECT_TRUE(is(300, 260, kBlack));   // nothing past its box

    // "turned" on the arm at (400, 200), the bone turned a quarter
    // counter-clockwise: the picture's top faces left, its right faces up.
    EXPECT_TRUE(is(390, 180, kRed));
    EXPECT_TRUE(is(390, 220, kGreen));
    EXPECT_TRUE(is(410, 180, kBlue));
    EXPECT_TRUE(is(410, 220, kYellow));
    EXPECT_TRUE(is(400, 235, kYellow));   // 80 along the arm: y 160 to 240
    EXPECT_TRUE(is(400, 245, kBlack));
    EXPECT_TRUE(is(425, 200, kBlack));    // 40 across it: x 380 to 420

    // "trim": the 80 x 80 box around (150, 200); the packed quarter sits
    // at its bottom right (offset counted from the bottom left), tinted
    // yellow by its slot.
    EXPECT_TRUE(is(170, 180, kYellow));
    EXPECT_TRUE(is(130, 180, kBlack));
    EXPECT_TRUE(is(170, 220, kBlack));
    EXPECT_TRUE(is(130, 220, kBlack));

    // Opacity: the node's fades every slot.
    node->setOpacity(0);
    render(node);
    EXPECT_TRUE(is(320, 180, kBlack));
    EXPECT_TRUE(is(410, 220, kBlack));
}
