// Buttons without drawing: which picture each press state shows and how the
// fallbacks look (light, program), nine-slice switches and clones, the
// pulse and wobble of the render roots frame by frame (touches through the
// UI layer, a stepped scheduler), the text button's font and colour, and
// the sound seam.
#include <string>
#include <vector>

#include "picture_support.h"
#include "CCShaderCache.h"
#include "CCSpriteFrame.h"
#include "CCSpriteFrameCache.h"
#include "CCTextureCache.h"
#include "effects/EffectShaders.h"
#include "effects/XScale9Sprite.h"
#include "effects/XSprite.h"
#include "glyphs/FontFactory.h"
#include "richtext/CCHTMLLabel.h"
#include "test_support.h"
#include "widget_test_support.h"
#include "widgets/CCJeally.h"
#include "widgets/CCRub.h"
#include "widgets/UIButton.h"
#include "widgets/UIButtonSound.h"

using namespace guitest;

namespace {

// Tests compare shader programs by pointer, so the program fetched here under a key must be the
// same cached object that the widget was given.
CCGLProgram* program(const char* key) { return CCShaderCache::sharedShaderCache()->programForKey(key); }

// The pressed picture is an XSprite while the button is plain and an XScale9Sprite while it is
// nine-slice; any other type records a non-fatal failure and returns a default AmbientColor so the
// caller's comparison still runs.
AmbientColor lightOf(CCNode* pressed) {
    if (XSprite* s = dynamic_cast<XSprite*>(pressed)) return s->getAmbients();
    if (XScale9Sprite* n = dynamic_cast<XScale9Sprite*>(pressed)) return n->getAmbients();
    ADD_FAILURE() << "the pressed picture carries no light";
    return AmbientColor();
}

// The floats are compared exactly, so the button must store these very values (0.15, 0.2, 0.2) for
// a fallen-back pressed picture; a picture of its own is expected to carry an all-zero light
// instead.
bool isFallbackLight(const AmbientColor& a) { return a.r == 0.15f && a.g == 0.2f && a.b == 0.2f; }
bool isDark(const AmbientColor& a) { return a.r == 0.f && a.g == 0.f && a.b == 0.f; }

// Any node that is not a CCSprite is taken to be a CCScale9Sprite, whose texture sits on its batch
// node; comparing these pointers shows whether two pictures share one texture.
CCTexture2D* textureOf(CCNode* image) {
    if (CCSprite* s = dynamic_cast<CCSprite*>(image)) return s->getTexture();
    return static_cast<extension::CCScale9Sprite*>(image)->getBatchNode()->getTexture();
}

// Each test gets three decodable 40x30 PNGs of different solid colours in its own temporary
// folder; their paths are kept in normal, pressed and disabled for the setters.
class ButtonTest : public LayerTest {
protected:
    // The base layer is set up first; the effect shaders are registered before any button exists,
    // because the tests look programs up by key in the shader cache.
    void SetUp() override {
        LayerTest::SetUp();
        useResourceFolder();
        ccRegisterEffectShaders();
        normal = writeSolid(dir.path() + "/normal.png", 40, 30, ccc4(200, 0, 0, 255));
        pressed = writeSolid(dir.path() + "/pressed.png", 40, 30, ccc4(0, 200, 0, 255));
        disabled = writeSolid(dir.path() + "/disabled.png", 40, 30, ccc4(0, 0, 200, 255));
    }
    // Frames added by a test are purged before the layer and its widgets go, and the texture cache
    // is purged last, so no frame or texture names such as sheet_pressed carry over into the next
    // test.
    void TearDown() override {
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        LayerTest::TearDown();
        CCTextureCache::purgeSharedTextureCache();
    }
    // A touchable button centred on (200, 200), in the layer.
    template <class T = UIButton>
    T* addButton(const char* name = "b") {
        // The recorder listens before the button joins the layer, and the given name prefixes its
        // log entries, as in "b push-down".
        T* button = T::create();
        button->setName(name);
        button->setTouchEnable(true);
        // With a 40x30 normal picture the body spans 180..220 x 185..215, so a touch at (205, 200)
        // is inside and one at (400, 400) is outside.
        button->setPosition(CCPoint(200, 200));
        recorder->listen(button);
        layer->addWidget(button);
        return button;
    }
    // The picture shown, by name.
    static std::string shown(UIButton* b) {
        // Each visible picture adds its name and a space, so exactly one visible picture gives for
        // example "normal ", and two visible at once would show both names.
        std::string out;
        if (b->getNormalImage()->isVisible()) out += "normal ";
        if (b->getPressedImage()->isVisible()) out += "pressed ";
        if (b->getDisabledImage()->isVisible()) out += "disabled ";
        return out;
    }
    testsupport::TempDir dir;
    std::string normal, pressed, disabled;
};

TEST_F(ButtonTest, PressStatesShowOnePictureEach) {
    UIButton* b = addButton();
    b->setTextures(normal.c_str(), pressed.c_str(), disabled.c_str());
    EXPECT_EQ(shown(b), "normal ");
    down({{0, 200, 200}});
    EXPECT_EQ(shown(b), "pressed ");
    // The finger is still down but off the body, so the normal picture comes back without a
    // release.
    moveTo({{0, 400, 400}});
    EXPECT_EQ(shown(b), "normal ") << "off the body";
    // Moving back onto the body and lifting there ends the press; the picture is normal
    // afterwards.
    moveTo({{0, 205, 200}});
    up({{0, 205, 200}});
    EXPECT_EQ(shown(b), "normal ");
    // Disabling shows only the disabled picture, and active() brings the normal one back.
    b->disable();
    EXPECT_EQ(shown(b), "disabled ");
    b->active();
    EXPECT_EQ(shown(b), "normal ");
    // Both moves are logged, the one off the body included, before the single release.
    EXPECT_EQ(log, (Log{"b push-down", "b move", "b move", "b release"}));
    // The touch area is the normal picture's box whatever is shown.
    EXPECT_EQ(b->getValidNode(), b->getNormalImage());
    // The width comes from the normal picture, 40 pixels.
    EXPECT_EQ(b->getContentSize().width, 40);
}

// The three pictures and their looks: a pressed or disabled picture that is
// missing (no name, no file, no frame) is the normal one, lit or grey.
TEST_F(ButtonTest, FallbackLooks) {
    // sheet_pressed is a 20x15 crop of the pressed texture and sheet_normal the whole normal
    // texture; sheet_none is never registered, so the plist row's disabled picture must fall back.
    CCTexture2D* sheet = CCTextureCache::sharedTextureCache()->addImage(pressed.c_str());
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
        CCSpriteFrame::createWithTexture(sheet, CCRect(0, 0, 20, 15)), "sheet_pressed");
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
        CCSpriteFrame::createWithTexture(CCTextureCache::sharedTextureCache()->addImage(normal.c_str()),
                                         CCRect(0, 0, 40, 30)),
        "sheet_normal");
    // No file is ever written at this path.
    const std::string missing = dir.path() + "/missing.png";
    // pressedFalls and disabledFalls say whether that picture is expected to become the normal
    // picture.
    const struct {
        const char* what;
        std::string normal, pressed, disabled;
        TextureResType type;
        bool pressedFalls, disabledFalls;
    } rows[] = {
        {"only a normal picture", normal, "", "", UI_TEX_TYPE_LOCAL, true, true},
        {"all three", normal, pressed, disabled, UI_TEX_TYPE_LOCAL, false, false},
        {"missing files", normal, missing, missing, UI_TEX_TYPE_LOCAL, true, true},
        // Frame names that are no files: a frame in the sheet is shown.
        {"frames: pressed in the sheet, disabled not", "sheet_normal", "sheet_pressed", "sheet_none",
         UI_TEX_TYPE_PLIST, false, true},
    };
    // Each row builds a fresh button outside the layer and releases it when the row is done.
    for (const auto& row : rows) {
        UIButton* b = UIButton::create();
        b->setTextures(row.normal.c_str(), row.pressed.c_str(), row.disabled.c_str(), row.type);
        // A fallen-back picture reports the normal picture's name, not the name that was asked
        // for.
        const std::string fallback = row.normal;
        EXPECT_EQ(b->getPressedTextureName(), row.pressedFalls ? fallback : row.pressed) << row.what;
        EXPECT_EQ(b->getDisabledTextureName(), row.disabledFalls ? fallback : row.disabled) << row.what;
        // Light and darkness are checked together: a fallback must have the fallback light, and a
        // picture of its own must have the all-zero one.
        EXPECT_EQ(isFallbackLight(lightOf(b->getPressedImage())), row.pressedFalls) << row.what;
        EXPECT_EQ(isDark(lightOf(b->getPressedImage())), !row.pressedFalls) << row.what;
        // A fallen-back disabled picture is drawn with the grey program; one of its own keeps the
        // plain position-texture-colour program.
        EXPECT_EQ(b->getDisabledImage()->getShaderProgram(),
                  program(row.disabledFalls ? kCCShader_MakeGrayTexture : kCCShader_PositionTextureColor))
            << row.what;
        // A fallback shares the normal picture's texture.
        EXPECT_EQ(textureOf(b->getPressedImage()) == textureOf(b->getNormalImage()), row.pressedFalls) << row.what;
        // The normal picture keeps the plain program in every row.
        EXPECT_EQ(b->getNormalImage()->getShaderProgram(), program(kCCShader_PositionTextureColor)) << row.what;
        b->release();
    }
}

TEST_F(ButtonTest, PictureSettersEdgeCases) {
    UIButton* b = UIButton::create();
    // Nothing to fall back to: nothing changes.
    b->setPressedTexture("", UI_TEX_TYPE_LOCAL);
    // A null name behaves like an empty one.
    b->setDisabledTexture(nullptr, UI_TEX_TYPE_LOCAL);
    EXPECT_EQ(b->getPressedTextureName(), "");
    // An empty normal name also leaves the name empty.
    b->setNormalTexture("", UI_TEX_TYPE_LOCAL);
    EXPECT_EQ(b->getNormalTextureName(), "");

    // A frame normal picture and a file-typed empty pressed name: the
    // fallback loads the normal picture the way it was loaded (as a frame).
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(
        CCSpriteFrame::createWithTexture(CCTextureCache::sharedTextureCache()->addImage(normal.c_str()),
                                         CCRect(0, 0, 40, 30)),
        "frame_normal");
    b->setNormalTexture("frame_normal", UI_TEX_TYPE_PLIST);
    b->setPressedTexture("", UI_TEX_TYPE_LOCAL);
    // Equal textures show that the frame was used rather than a file named frame_normal.
    EXPECT_EQ(textureOf(b->getPressedImage()), textureOf(b->getNormalImage()));
    EXPECT_TRUE(isFallbackLight(lightOf(b->getPressedImage())));

    // A disabled picture of its own that cannot be decoded: stop, leaving
    // the grey fallback as it was.
    b->setDisabledTexture("", UI_TEX_TYPE_LOCAL);
    EXPECT_EQ(b->getDisabledImage()->getShaderProgram(), program(kCCShader_MakeGrayTexture));
    // The file holds text bytes, so it exists but cannot be decoded as a picture.
    const std::string broken = dir.write("broken.png", "not a picture");
    // Captures the decoder's error so it stays out of the test output.
    testsupport::LogCapture quiet;
    b->setDisabledTexture(broken.c_str(), UI_TEX_TYPE_LOCAL);
    // The name is recorded even though the picture is left as the grey fallback.
    EXPECT_EQ(b->getDisabledTextureName(), broken);
    EXPECT_EQ(b->getDisabledImage()->getShaderProgram(), program(kCCShader_MakeGrayTexture));

    // Grey on demand touches the normal picture only.
    b->setNormalButtonGray(true);
    EXPECT_EQ(b->getNormalImage()->getShaderProgram(), program(kCCShader_MakeGrayTexture));
    // The pressed fallback keeps its light while the normal picture is grey.
    EXPECT_TRUE(isFallbackLight(lightOf(b->getPressedImage())));
    b->setNormalButtonGray(false);
    EXPECT_EQ(b->getNormalImage()->getShaderProgram(), program(kCCShader_PositionTextureColor));
    b->release();
}

TEST_F(ButtonTest, NineSliceSwitchKeepsNamesLooksInsetsAndSize) {
    UIButton* b = UIButton::create();
    b->setTextures(normal.c_str(), "", disabled.c_str());
    // Insets and size are set while the pictures are still plain sprites; the switch below must
    // carry them over.
    b->setCapInsets(CCRect(4, 4, 2, 2));
    b->setScale9Size(CCSize(120, 50));
    // A zero size is ignored, so the width stays 120, as checked below.
    b->setScale9Size(CCSizeZero);   // ignored
    b->setFlipX(true);
    EXPECT_TRUE(b->isFlipX());
    b->setScale9Enable(true);
    CCNode* first = b->getNormalImage();
    // Enabling again with the same value does not rebuild, so the normal picture is the same
    // object.
    b->setScale9Enable(true);   // no change: not rebuilt
    EXPECT_EQ(b->getNormalImage(), first);
    ASSERT_NE(dynamic_cast<extension::CCScale9Sprite*>(b->getNormalImage()), nullptr);
    ASSERT_NE(dynamic_cast<XScale9Sprite*>(b->getPressedImage()), nullptr);
    EXPECT_EQ(b->getPressState(), WidgetStateNormal);
    EXPECT_EQ(shown(b), "normal ");
    EXPECT_TRUE(isFallbackLight(lightOf(b->getPressedImage()))) << "the fallback is still lit";
    EXPECT_EQ(b->getDisabledImage()->getShaderProgram(), program(kCCShader_PositionTextureColor))
        << "a disabled picture of its own";
    // All three pictures are nine-slice, 120 wide, with the insets' origin x of 4.
    for (CCNode* image : {b->getNormalImage(), b->getPressedImage(), b->getDisabledImage()}) {
        EXPECT_EQ(image->getContentSize().width, 120);
        EXPECT_EQ(static_cast<extension::CCScale9Sprite*>(image)->getCapInsets().origin.x, 4);
    }
    EXPECT_FALSE(b->isFlipX()) << "nine-slice pictures do not flip";
    // While nine-slice is on, setting the flip has no effect.
    b->setFlipX(true);
    EXPECT_FALSE(b->isFlipX());
    // And back: plain sprites with the same looks.
    b->setScale9Enable(false);
    EXPECT_NE(dynamic_cast<XSprite*>(b->getPressedImage()), nullptr);
    EXPECT_TRUE(isFallbackLight(lightOf(b->getPressedImage())));
    b->release();
}

TEST_F(ButtonTest, ClonesFallBackTheSameWay) {
    UIButton* source = addButton("source");
    source->setTextures(normal.c_str(), "", "");
    // Mode 1 switches the press effect on, which the copy must keep.
    source->selectEffect(1);
    source->setSoundId(100);
    source->setScale9Enable(true);
    // The size is set after the switch, so the copy gets the nine-slice width of 80.
    source->setScale9Size(CCSize(80, 40));
    UIButton* copy = static_cast<UIButton*>(source->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getWidgetName(), WIDGET_BUTTON);
    EXPECT_TRUE(copy->isScale9Enabled());
    EXPECT_EQ(copy->getNormalImage()->getContentSize().width, 80);
    EXPECT_TRUE(isFallbackLight(lightOf(copy->getPressedImage())));
    EXPECT_EQ(copy->getDisabledImage()->getShaderProgram(), program(kCCShader_MakeGrayTexture));
    EXPECT_TRUE(copy->isPressEffectOn());
    EXPECT_TRUE(copy->isTouchEnable());
    EXPECT_EQ(copy->getSoundId(), 0) << "the sound id is not copied";
    copy->release();

    UITextButton* text = addButton<UITextButton>("text");
    // The pressed picture is its own, so it is dark; the empty disabled name falls back and is
    // grey.
    text->setTextures(normal.c_str(), pressed.c_str(), "");
    text->setText("Go");
    text->setFontSize(24);
    text->setTextColor(10, 20, 30);
    UITextButton* textCopy = static_cast<UITextButton*>(text->clone());
    ASSERT_NE(textCopy, nullptr);
    EXPECT_EQ(textCopy->getWidgetName(), WIDGET_TEXTBUTTON);
    EXPECT_STREQ(textCopy->getLabel()->getString(), "Go");
    // The key is the default font path joined with the size by an underscore.
    EXPECT_EQ(textCopy->getFontKey(), "font/main.ttf_24");
    // The copy keeps the default opaque white, 0xFFFFFFFF.
    EXPECT_EQ(textCopy->getTextColor(), 0xFFFFFFFFu) << "the text colour is not copied";
    EXPECT_TRUE(isDark(lightOf(textCopy->getPressedImage())));
    EXPECT_EQ(textCopy->getDisabledImage()->getShaderProgram(), program(kCCShader_MakeGrayTexture));
    textCopy->release();
}

// The factor of the CCRub root, one frame at a time, through touches.
TEST_F(ButtonTest, PressPulseShrinksGrowsAndTurnsBackMidRamp) {
    UIButton* b = addButton();
    b->setTextures(normal.c_str(), "", "");
    // The base scale is 2, so the recorded factors divide the root's scale by 2.
    b->setScale(2.f);
    CCRub* root = static_cast<CCRub*>(b->getContainerNode());
    auto factors = [&](int frames) {
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            tick(1.f / 64);
            // The qualified call skips any override in CCRub and reads the scale the node really
            // has, not the base scale the getters report.
            out.push_back(root->CCNode::getScaleX() / 2.f);
            // The pulse is uniform: x and y stay equal on every frame.
            EXPECT_EQ(root->CCNode::getScaleX(), root->CCNode::getScaleY());
        }
        return out;
    };
    auto expectFactors = [](const std::vector<float>& got, const std::vector<float>& want, const char* what) {
        ASSERT_EQ(got.size(), want.size()) << what;
        // Frames are numbered from 1 in the failure message; 1e-5 absorbs float steps.
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5) << what << " frame " << i + 1;
    };

    // Effect off: pressing changes nothing.
    down({{0, 200, 200}});
    expectFactors(factors(2), {1.f, 1.f}, "effect off");
    up({{0, 200, 200}});

    b->selectEffect(1);
    down({{0, 200, 200}});
    // Mode 1 steps the factor down by 0.02 per frame, reaches 0.9 after five frames and holds
    // there.
    expectFactors(factors(7), {0.98f, 0.96f, 0.94f, 0.92f, 0.9f, 0.9f, 0.9f}, "mode 1 press");
    EXPECT_EQ(root->getState(), CCRub::kHeldLow);
    EXPECT_EQ(b->getScale(), 2.f) << "the getters report the base scale";
    up({{0, 200, 200}});
    // The release climbs back 0.02 per frame from 0.9, reaching 1.0 after five frames.
    expectFactors(factors(7), {0.92f, 0.94f, 0.96f, 0.98f, 1.f, 1.f, 1.f}, "mode 1 release");
    EXPECT_EQ(root->getState(), CCRub::kIdle);

    // Released after two frames: back from 0.96, not from 0.9.
    down({{0, 200, 200}});
    factors(2);
    up({{0, 200, 200}});
    // Two frames reach 0.96, so the release needs only two steps: 0.98, then 1.0.
    expectFactors(factors(3), {0.98f, 1.f, 1.f}, "mode 1 released mid-ramp");

    // A cancel (the finger leaves and lifts off the body) is a release.
    down({{0, 200, 200}});
    // Three frames reach 0.94; the move and the lift off the body happen without a frame between
    // them, and the climb starts from 0.94.
    factors(3);
    moveTo({{0, 500, 500}});
    up({{0, 500, 500}});
    expectFactors(factors(5), {0.96f, 0.98f, 1.f, 1.f, 1.f}, "mode 1 cancelled");

    b->selectEffect(2);
    down({{0, 200, 200}});
    // Mode 2 grows by the same 0.02 per frame, up to 1.1.
    expectFactors(factors(7), {1.02f, 1.04f, 1.06f, 1.08f, 1.1f, 1.1f, 1.1f}, "mode 2 press");
    up({{0, 200, 200}});
    expectFactors(factors(7), {1.08f, 1.06f, 1.04f, 1.02f, 1.f, 1.f, 1.f}, "mode 2 release");
    EXPECT_EQ(root->getState(), CCRub::kHeldLow);

    // Off mid-ramp: the pulse stops where it is.
    down({{0, 200, 200}});
    factors(2);
    // After two frames the factor is 1.04; turning the effect off freezes it there on every later
    // frame.
    b->selectEffect(0);
    expectFactors(factors(3), {1.04f, 1.04f, 1.04f}, "effect turned off");
    EXPECT_FALSE(b->isPressEffectOn());
    up({{0, 200, 200}});
    // setScale returns the root to rest at the new base.
    b->setScale(1.5f);
    EXPECT_EQ(root->getState(), CCRub::kIdle);
    EXPECT_EQ(root->CCNode::getScaleX(), 1.5f);
}

// 55 updates from start to rest: 54 frames along the keyframes, then one.
TEST_F(ButtonTest, JellyWobblePlays55FramesAndEndsOnTheBaseScale) {
    UITextButton* b = addButton<UITextButton>();
    b->setTextures(normal.c_str(), "", "");
    b->setScale(2.f);
    // The text button's container node is a CCJeally root, not the CCRub of the image button.
    CCJeally* root = static_cast<CCJeally*>(b->getContainerNode());
    down({{0, 200, 200}});
    EXPECT_TRUE(root->isPlaying()) << "a push starts the wobble";
    up({{0, 200, 200}});
    // Lifting the finger neither stops nor restarts the wobble.
    EXPECT_TRUE(root->isPlaying()) << "a release changes nothing";
    std::vector<CCPoint> scales;
    int updates = 0;
    // The cap of 100 updates makes a wobble that never ends fail instead of hanging.
    while (root->isPlaying() && updates < 100) {
        tick(1.f / 64);
        ++updates;
        scales.push_back(CCPoint(root->CCNode::getScaleX(), root->CCNode::getScaleY()));
        EXPECT_EQ(b->getScale(), 2.f) << "the getters report the base scale while it plays";
        // At update 20 a second start and a whole new tap must not restart it; the count of 55
        // below proves they did not.
        if (updates == 20) {
            root->start();   // a second start does not restart it
            down({{0, 200, 200}});
            up({{0, 200, 200}});
        }
    }
    EXPECT_EQ(updates, 55);
    // Segment ends: after 8 updates keyframe 2, after 16 keyframe 3, ...
    const struct {
        int update;
        float x, y;
    } keys[] = {{8, 1.07f, 0.93f}, {16, 0.88f, 1.05f}, {24, 1.05f, 0.95f},
                {33, 0.91f, 1.03f}, {43, 1.03f, 0.97f}, {54, 1.f, 1.f}};
    for (const auto& k : keys) {
        EXPECT_NEAR(scales[k.update - 1].x, 2.f * k.x, 1e-5) << "update " << k.update;
        EXPECT_NEAR(scales[k.update - 1].y, 2.f * k.y, 1e-5) << "update " << k.update;
    }
    // The last scale is compared exactly, so the wobble settles on the base, not merely near it.
    EXPECT_EQ(scales.back().x, 2.f);
    EXPECT_EQ(scales.back().y, 2.f);

    // A scale set during a wobble stops it and holds.
    down({{0, 200, 200}});
    up({{0, 200, 200}});
    tick(1.f / 64);
    tick(1.f / 64);
    // Two updates into a new wobble, a new base of 3 stops it, and the next update leaves the root
    // at exactly 3 on both axes.
    b->setScale(3.f);
    EXPECT_FALSE(root->isPlaying());
    tick(1.f / 64);
    EXPECT_EQ(root->CCNode::getScaleX(), 3.f);
    EXPECT_EQ(root->CCNode::getScaleY(), 3.f);
    // The image button's press effect does not reach a jelly root.
    b->selectEffect(1);
    // Only the flag is checked: the effect reports on even though the root is a jelly.
    EXPECT_TRUE(b->isPressEffectOn());
}

TEST_F(ButtonTest, TextButtonFontKeyColourAndLabel) {
    UITextButton* b = addButton<UITextButton>();
    // The default key is the default font path with size 20, and the label uses the same key as
    // its default font alias.
    EXPECT_EQ(b->getFontKey(), "font/main.ttf_20");
    EXPECT_STREQ(b->getLabel()->getDefaultFontAlias(), "font/main.ttf_20");
    b->setFontSize(24);
    EXPECT_EQ(b->getFontKey(), "font/main.ttf_24");
    EXPECT_STREQ(b->getLabel()->getDefaultFontAlias(), "font/main.ttf_24");
    // The button's font is the one the factory holds under the key.
    EXPECT_EQ(dfont::FontFactory::instance()->find_font("font/main.ttf_24", false), b->getFont());
    EXPECT_NE(b->getFont(), nullptr);
    b->setFontName("Arial");
    // Changing the font name does not change the key.
    EXPECT_EQ(b->getFontKey(), "font/main.ttf_24");

    // r goes to bits 16-23, b to bits 0-7; out-of-range values are clamped.
    const struct {
        int r, g, b;
        uint32_t packed;
    } colours[] = {{255, 0, 0, 0xFFFF0000u}, {0, 0, 255, 0xFF0000FFu}, {1, 2, 3, 0xFF010203u},
                   {300, -5, 128, 0xFFFF0080u}};
    for (const auto& c : colours) {
        b->setTextColor(c.r, c.g, c.b);
        EXPECT_EQ(b->getTextColor(), c.packed);
        // The label's default colour takes the same packed value.
        EXPECT_EQ(b->getLabel()->getDefaultColor(), c.packed);
    }

    b->setText("OK");
    // A null text is ignored and the label keeps "OK".
    b->setText(nullptr);
    EXPECT_STREQ(b->getLabel()->getString(), "OK");
    // The label stays on the normal picture's centre, whatever the anchor.
    b->setNormalTexture(normal.c_str(), UI_TEX_TYPE_LOCAL);
    b->setAnchorPoint(CCPoint(0.f, 1.f));
    // With anchor (0, 1) and a 40x30 normal picture, the centre lies 20 right of and 15 below the
    // anchor, at (20, -15).
    EXPECT_TRUE(b->getLabel()->getPosition().equals(CCPoint(20.f, -15.f)));
    EXPECT_TRUE(b->getLabel()->getAnchorPoint().equals(CCPoint(0.5f, 0.5f)));
}

// Records each requested id in order instead of playing anything.
class CountingPlayer : public UIButtonSoundPlayer {
public:
    void playButtonSound(int soundId) override { played.push_back(soundId); }
    std::vector<int> played;
};

TEST_F(ButtonTest, SoundThroughTheSeam) {
    UIButton* plain = addButton("plain");
    plain->setTextures(normal.c_str(), "", "");
    // plain only stores an id; it never goes through AttachButtonSound.
    plain->setSoundId(110);
    UIButton* sounding = addButton("sounding");
    sounding->setTextures(normal.c_str(), "", "");
    sounding->setPosition(CCPoint(400, 200));
    // Attaching sets the button's id to 100 as well.
    AttachButtonSound(sounding, 100);
    EXPECT_EQ(sounding->getSoundId(), 100);
    {
        testsupport::LogCapture captured;
        tap(400, 200);
        // Before any player is installed, the tap only logs the id.
        EXPECT_TRUE(captured.contains("button sound 100 (no sound player installed yet)"));
    }
    CountingPlayer player;
    SetButtonSoundPlayer(&player);
    tap(200, 200);   // a stored id alone plays nothing
    tap(400, 200);
    // An id changed after attaching is the one played next: 135.
    sounding->setSoundId(135);
    tap(400, 200);
    // The player is a local, so it is uninstalled before it goes out of scope.
    SetButtonSoundPlayer(nullptr);
    EXPECT_EQ(player.played, (std::vector<int>{100, 135}));
    AttachButtonSound(nullptr, 1);
}

}  // namespace
