// The image view without drawing: its looks by program key, the flash with
// a queued picture frame by frame, the highlight and the held light,
// nine-slice mode, the script-driven double click, anchors and clones.
#include <functional>
#include <string>
#include <vector>

#include "picture_support.h"
#include "CCScale9Sprite.h"
#include "CCShaderCache.h"
#include "CCSpriteFrame.h"
#include "CCTextureCache.h"
#include "effects/EffectShaders.h"
#include "effects/XScale9Sprite.h"
#include "effects/XSprite.h"
#include "test_support.h"
#include "widget_test_support.h"
#include "widgets/CCJeally.h"
#include "widgets/UIImageView.h"

using namespace guitest;

namespace {

CCGLProgram* program(const char* key) { return CCShaderCache::sharedShaderCache()->programForKey(key); }

class ImageViewTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        useResourceFolder();
        ccRegisterEffectShaders();
        first = writeSolid(dir.path() + "/first.png", 40, 30, ccc4(200, 0, 0, 255));
        second = writeSolid(dir.path() + "/second.png", 50, 20, ccc4(0, 0, 200, 255));
    }
    void TearDown() override {
        LayerTest::TearDown();
        CCTextureCache::purgeSharedTextureCache();
    }
    // A touchable view of the first picture centred on (300, 300), in the layer.
    UIImageView* addView(const char* name = "view") {
        UIImageView* view = UIImageView::create();
        view->setName(name);
        view->setTouchEnable(true);
        view->setTexture(first.c_str());
        view->setPosition(CCPoint(300, 300));
        recorder->listen(view);
        layer->addWidget(view);
        return view;
    }
    XSpriteShift* spriteOf(UIImageView* view) { return dynamic_cast<XSpriteShift*>(view->getImage()); }
    CCTexture2D* texture(const std::string& file) { return CCTextureCache::sharedTextureCache()->addImage(file.c_str()); }
    bool ramping(UIImageView* view) {
        return CCDirector::sharedDirector()->getScheduler()->isScheduled(
            schedule_selector(XSpriteShift::updateLight), view->getImage());
    }
    testsupport::TempDir dir;
    std::string first, second;
};

TEST_F(ImageViewTest, LooksSetTheProgramOfTheirKey) {
    UIImageView* view = addView();
    const struct {
        void (UIImageView::*look)();
        const char* key;
    } looks[] = {
        {&UIImageView::setGray, "ShaderMakeGrayTexture"}, {&UIImageView::setBanish, "ShaderBanish"},
        {&UIImageView::setBlur, "ShaderBlur"},             {&UIImageView::setFrozen, "ShaderFrozen"},
        {&UIImageView::setGrayScaling, "ShaderGrayScaling"}, {&UIImageView::setIce, "ShaderIce"},
        {&UIImageView::setInvisible, "ShaderInvisible"},   {&UIImageView::setMirror, "ShaderMirror"},
        {&UIImageView::setPoison, "ShaderPoison"},         {&UIImageView::setStone, "ShaderStone"},
        {&UIImageView::setVanish, "ShaderVanish"},         {&UIImageView::setNormal, "ShaderPositionTextureColor"},
    };
    for (bool nine : {false, true}) {
        view->setScale9Enable(nine);
        for (const auto& row : looks) {
            (view->*row.look)();
            ASSERT_NE(program(row.key), nullptr) << row.key;
            EXPECT_EQ(view->getImage()->getShaderProgram(), program(row.key)) << row.key << " nine-slice " << nine;
        }
    }
    // In nine-slice mode the look is the batch node's.
    view->setGray();
    EXPECT_EQ(static_cast<extension::CCScale9Sprite*>(view->getImage())->getBatchNode()->getShaderProgram(),
              program(kCCShader_MakeGrayTexture));
    // A new picture starts in its normal look.
    view->setScale9Enable(false);
    view->setGray();
    view->setTexture(second.c_str());
    EXPECT_EQ(view->getImage()->getShaderProgram(), program(kCCShader_PositionTextureColor));
}

// Grey picture, queued picture, startOpening(0.5) at 64 frames a second:
// unlit for half a second, 34 frames brightening, the queued picture in
// colour at the white peak, 50 frames back to no light.
TEST_F(ImageViewTest, OpeningSwapsInTheQueuedPictureAtThePeak) {
    UIImageView* view = addView();
    view->setGray();
    view->setNextTexView(second.c_str());
    EXPECT_TRUE(view->isShiftingMode());
    view->startOpening(0.5f);
    struct Frame {
        float light;
        CCTexture2D* texture;
        bool grey, shifting;
    };
    std::vector<Frame> frames;
    for (int i = 0; i < 130; ++i) {
        tick(1.f / 64);
        XSpriteShift* sprite = spriteOf(view);
        frames.push_back({sprite->getAmbients().r, sprite->getTexture(),
                          sprite->getShaderProgram() == program(kCCShader_MakeGrayTexture), view->isShiftingMode()});
    }
    // Frame 0 starts the delay's timer; the half second ends on frame 32.
    for (int i = 0; i <= 32; ++i) {
        EXPECT_EQ(frames[i].light, 0.f) << i;
        EXPECT_TRUE(frames[i].grey) << i;
    }
    const int peak = 33 + 33;
    for (int i = 33; i < peak; ++i) {
        EXPECT_NEAR(frames[i].light, 0.03f * (i - 32), 1e-5) << i;
        EXPECT_EQ(frames[i].texture, texture(first)) << i;
        EXPECT_TRUE(frames[i].grey && frames[i].shifting) << i;
    }
    EXPECT_EQ(frames[peak].light, 1.f);
    EXPECT_EQ(frames[peak].texture, texture(second)) << "the queued picture at the peak";
    EXPECT_FALSE(frames[peak].grey) << "in colour";
    EXPECT_FALSE(frames[peak].shifting);
    EXPECT_STREQ(view->getTextureFile(), second.c_str());
    EXPECT_EQ(view->getImage()->getContentSize().width, 50);
    EXPECT_GT(frames[peak + 49].light, 0.f);
    EXPECT_EQ(frames[peak + 50].light, 0.f);
    EXPECT_FALSE(ramping(view));
    EXPECT_FALSE(spriteOf(view)->isOpening());
}

TEST_F(ImageViewTest, HighlightHeldLightAndAQueueWithoutFlash) {
    UIImageView* view = addView();
    view->setStone();
    view->startHighlightAnimation();
    tick(1.f / 64);
    for (int i = 0; i < 10; ++i) tick(1.f / 64);
    EXPECT_NEAR(spriteOf(view)->getAmbients().r, 0.3f, 1e-5);
    view->setAmbientLight(0.2f, 0.2f, 0.2f);
    for (int i = 0; i < 40; ++i) tick(1.f / 64);
    EXPECT_EQ(spriteOf(view)->getAmbients().r, 0.2f) << "the given light holds";
    EXPECT_EQ(spriteOf(view)->getAmbients().b, 0.2f);
    EXPECT_FALSE(ramping(view));
    EXPECT_EQ(view->getImage()->getShaderProgram(), program(kCCShader_Stone)) << "a highlight keeps the look";

    // Queued without a flash: the picture waits; a later queue replaces it.
    view->setNextTexView(second.c_str());
    view->setNextTexView(nullptr);
    for (int i = 0; i < 200; ++i) tick(1.f / 64);
    EXPECT_TRUE(view->isShiftingMode());
    EXPECT_STREQ(view->getTextureFile(), first.c_str());
    // A highlight passing its peak swaps it in, and keeps the look.
    view->startHighlightAnimation();
    for (int i = 0; i < 40; ++i) tick(1.f / 64);
    EXPECT_FALSE(view->isShiftingMode());
    EXPECT_STREQ(view->getTextureFile(), second.c_str());
}

TEST_F(ImageViewTest, NineSliceModeShakesButDoesNotFlash) {
    UIImageView* view = addView();
    view->setCapInsets(CCRect(5, 5, 10, 10));
    view->setScale9Size(CCSize(100, 60));
    view->setScale9Enable(true);
    view->setScale9Enable(true);
    extension::CCScale9Sprite* nine = dynamic_cast<XScale9Sprite*>(view->getImage());
    ASSERT_NE(nine, nullptr);
    EXPECT_EQ(nine->getContentSize().width, 100);
    EXPECT_EQ(nine->getCapInsets(), CCRect(5, 5, 10, 10));
    view->startOpening(0.f);
    view->startHighlightAnimation();
    for (int i = 0; i < 5; ++i) tick(1.f / 64);
    EXPECT_EQ(static_cast<XScale9Sprite*>(nine)->getAmbients().r, 0.f);
    view->setAmbientLight(0.3f, 0.2f, 0.1f);
    EXPECT_EQ(static_cast<XScale9Sprite*>(nine)->getAmbients().r, 0.3f);
    view->startShaking();
    EXPECT_TRUE(static_cast<CCJeally*>(view->getContainerNode())->isPlaying());
    view->startShaking();   // nothing while it plays

    // The texture rectangle becomes the picture's insets; the stored ones
    // come back with the next switch into nine-slice mode.
    view->setTextureRect(CCRect(1, 2, 3, 4));
    EXPECT_EQ(nine->getCapInsets(), CCRect(1, 2, 3, 4));
    view->setScale9Enable(false);
    view->setScale9Enable(true);
    EXPECT_EQ(static_cast<extension::CCScale9Sprite*>(view->getImage())->getCapInsets(), CCRect(5, 5, 10, 10));
    EXPECT_FALSE(view->isFlipX());
    view->setFlipX(true);
    EXPECT_FALSE(view->isFlipX());
    view->setScale9Enable(false);
    view->setFlipX(true);
    EXPECT_TRUE(view->isFlipX());
}

// A picture loaded later keeps the view's anchor.
TEST_F(ImageViewTest, AnchorHoldsAcrossPicturesAndClonesCopyThePicture) {
    UIImageView* view = addView();
    view->setAnchorPoint(CCPoint(0.f, 0.f));
    view->setTexture(second.c_str());
    EXPECT_EQ(view->getImage()->getAnchorPoint(), CCPoint(0.f, 0.f));
    view->setTexture("");
    view->setTexture(nullptr);
    EXPECT_STREQ(view->getTextureFile(), second.c_str());

    view->setScale9Enable(true);
    view->setScale9Size(CCSize(90, 45));
    UIImageView* copy = static_cast<UIImageView*>(view->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getWidgetName(), WIDGET_IMAGEVIEW);
    EXPECT_STREQ(copy->getTextureFile(), second.c_str());
    EXPECT_TRUE(copy->isScale9Enabled());
    EXPECT_EQ(copy->getImage()->getContentSize(), CCSize(90, 45));
    EXPECT_EQ(copy->getImage()->getAnchorPoint(), CCPoint(0.f, 0.f));
    copy->release();
}

// Rows of the double-click table (UIImageView.cpp): a touch that ends
// sends no release until the script's clock says no second touch came.
TEST_F(ImageViewTest, ScriptDrivenDoubleClick) {
    UIImageView* view = addView();
    view->setDoubleClickEnable(true);
    tap(300, 300);
    EXPECT_EQ(log, (Log{"view push-down"}));
    EXPECT_TRUE(view->isFocus()) << "still focused after the touch ended";
    view->checkDoubleClick(150.f);
    EXPECT_EQ(view->getClickCount(), 1);
    view->checkDoubleClick(50.f);   // 200: no second touch, the count drops
    EXPECT_EQ(view->getClickCount(), 0);
    view->checkDoubleClick(1.f);
    EXPECT_EQ(log, (Log{"view push-down", "view release"}));

    // Two touches within the span: the second resets the count, no release.
    log.clear();
    tap(300, 300);
    view->checkDoubleClick(100.f);
    tap(300, 300);
    EXPECT_EQ(view->getClickCount(), 0);
    view->checkDoubleClick(300.f);
    view->checkDoubleClick(1.f);
    EXPECT_EQ(log, (Log{"view push-down", "view push-down"}));

    // Off: touches end as in the widget base.
    log.clear();
    view->setDoubleClickEnable(false);
    tap(300, 300);
    EXPECT_EQ(log, (Log{"view push-down", "view release"}));
    EXPECT_FALSE(view->isFocus());
}

}  // namespace
