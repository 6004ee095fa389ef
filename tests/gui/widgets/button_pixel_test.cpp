// Buttons and image views drawn into the offscreen window: a button's three
// looks read back pixel by pixel, then a panel of buttons in every state
// and image views in every look, saved as gui_buttons_and_images.png in the
// working folder (the frame is meant to be looked at).
#include <cmath>
#include <functional>
#include <string>

#include "picture_support.h"
#include "CCLabelTTF.h"
#include "CCLayer.h"
#include "CCScene.h"
#include "effects/EffectShaders.h"
#include "pixel_support.h"
#include "test_support.h"
#include "widgets/CCJeally.h"
#include "widgets/UIButton.h"
#include "widgets/UIImageView.h"
#include "widgets/UILayer.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using guitest::Rgb;

namespace {

// A button face: a dark 3-pixel border, a vertical gradient and a light band.
ccColor4B buttonArt(int x, int y, int w, int h, ccColor3B top, ccColor3B bottom) {
    // The outer 3 pixels on every side form the border, measured from both edges of the w x h
    // picture.
    if (x < 3 || y < 3 || x >= w - 3 || y >= h - 3) return ccc4(25, 25, 35, 255);
    // t runs from 0 at row 0 to (h - 1) / h at the last row, so top is exact and bottom is never
    // fully reached. For h 48, row 24 gives t 0.5.
    const float t = (float)y / h;
    // (b - a) is computed as int, so a darker bottom gives a negative step that still lands
    // between a and b before the cast.
    auto mix = [t](GLubyte a, GLubyte b) { return (GLubyte)(a + (b - a) * t); };
    ccColor4B c = ccc4(mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), 255);
    // Rows 6 to 9 are lifted by 60 per channel, clamped at 255, to form the light band.
    if (y >= 6 && y < 10) c = ccc4((GLubyte)std::min(255, c.r + 60), (GLubyte)std::min(255, c.g + 60),
                                    (GLubyte)std::min(255, c.b + 60), 255);
    return c;
}

// A round picture in four coloured quarters with a white ring, clear corners.
ccColor4B roundArt(int x, int y) {
    // The centre 31.5 sits between the middle pixels of a 64-pixel picture, so the quarters are
    // symmetric. Past radius 30 is clear, and 27 to 30 is the white ring.
    const float dx = x - 31.5f, dy = y - 31.5f, r = std::sqrt(dx * dx + dy * dy);
    if (r > 30.f) return ccc4(0, 0, 0, 0);
    if (r > 27.f) return ccc4(255, 255, 255, 255);
    if (dy < 0) return dx < 0 ? ccc4(220, 40, 40, 255) : ccc4(240, 200, 40, 255);
    return dx < 0 ? ccc4(40, 180, 60, 255) : ccc4(40, 90, 220, 255);
}

class ButtonPixels : public ::testing::Test {
protected:
    void SetUp() override {
        guitest::useResourceFolder();
        ccRegisterEffectShaders();
    }
    // The value returned by writePicture is passed straight on to setTextures or setTexture as the
    // picture's path.
    std::string art(const char* name, int w, int h, const std::function<ccColor4B(int, int)>& paint) {
        return guitest::writePicture(dir.path() + "/" + name + ".png", w, h, paint);
    }
    std::string face(const char* name, ccColor3B top, ccColor3B bottom) {
        return art(name, 120, 48, [=](int x, int y) { return buttonArt(x, y, 120, 48, top, bottom); });
    }
    // add returns the same widget typed as T, so type-specific calls such as setTextures or
    // setScale9Enable can follow directly.
    template <class T>
    T* add(UILayer* layer, T* widget, float x, float y) {
        widget->setPosition(CCPoint(x, y));
        layer->addWidget(widget);
        return widget;
    }
    // Captions are scene children at z 10, above the layer added at the default z, so labels draw
    // over the widgets.
    void caption(CCNode* parent, const char* text, float x, float y) {
        CCLabelTTF* label = CCLabelTTF::create(text, "", 14);
        label->setPosition(CCPoint(x, y));
        parent->addChild(label, 10);
    }
    // A tolerance of 2 per channel allows for rounding in the drawn colour.
    static void expectNear(const Rgb& got, Rgb want, const char* what) {
        EXPECT_NEAR(got.r, want.r, 2) << what;
        EXPECT_NEAR(got.g, want.g, 2) << what;
        EXPECT_NEAR(got.b, want.b, 2) << what;
    }
    testsupport::TempDir dir;
};

// Only a normal picture: pressed it is lifted by (0.15, 0.2, 0.2), disabled
// it is grey by NTSC weights, plain or nine-slice.
TEST_F(ButtonPixels, ThreeLooksOfAButtonWithOnlyANormalPicture) {
    guitest::OffscreenWindow window;
    CLIENT_REQUIRE_GL(window.ready(), window.failure());
    // Only a normal picture is given, with empty pressed and disabled paths, so the button must
    // make those two looks itself.
    const std::string normal = guitest::writeSolid(dir.path() + "/n.png", 40, 40, ccc4(100, 150, 50, 255));
    CCScene* scene = CCScene::create();
    UILayer* layer = UILayer::create();
    scene->addChild(layer);
    // The same three buttons are built twice: plain at y 100 and nine-slice at y 300. The probes
    // below read both rows.
    for (bool nine : {false, true}) {
        const float y = nine ? 300 : 100;
        UIButton* buttons[3];
        for (int i = 0; i < 3; ++i) {
            buttons[i] = add(layer, UIButton::create(), 100.f + 100 * i, y);
            buttons[i]->setScale9Enable(nine);
            buttons[i]->setTextures(normal.c_str(), "", "");
        }
        buttons[1]->setPressState(WidgetStateSelected);
        buttons[2]->disable();
    }
    ASSERT_TRUE(window.draw(scene));
    // 0.299 x 100 + 0.587 x 150 + 0.114 x 50 = 29.9 + 88.05 + 5.7 = 123.65, rounded to 124.
    const int grey = (int)std::lround(0.299 * 100 + 0.587 * 150 + 0.114 * 50);
    for (int y : {100, 300}) {
        expectNear(window.at(100, y), {100, 150, 50}, "normal");
        // The lift of (0.15, 0.2, 0.2) on a 255 scale is about 38, 51 and 51, added to each
        // channel.
        expectNear(window.at(200, y), {100 + 38, 150 + 51, 50 + 51}, "pressed: lit");
        expectNear(window.at(300, y), {grey, grey, grey}, "disabled: grey");
    }
}

TEST_F(ButtonPixels, PanelOfButtonsAndImageViews) {
    guitest::OffscreenWindow window;
    CLIENT_REQUIRE_GL(window.ready(), window.failure());
    const std::string orange = face("orange", ccc3(250, 170, 60), ccc3(200, 90, 20));
    const std::string green = face("green", ccc3(120, 220, 120), ccc3(30, 140, 50));
    const std::string dark = face("dark", ccc3(110, 110, 115), ccc3(70, 70, 75));
    const std::string round = art("round", 64, 64, roundArt);
    const std::string square = art("square", 64, 64, [](int x, int y) {
        return ((x / 8 + y / 8) % 2) ? ccc4(240, 240, 240, 255) : ccc4(60, 120, 200, 255);
    });

    CCScene* scene = CCScene::create();
    scene->addChild(CCLayerColor::create(ccc4(60, 70, 90, 255), 1136, 640));
    UILayer* layer = UILayer::create();
    scene->addChild(layer);

    // Row 1: image buttons.
    const float row1 = 570, row2 = 450;
    // Row 1 sets buttons that have their own pressed and disabled pictures beside buttons that
    // have only the orange normal one.
    UIButton* normal = add(layer, UIButton::create(), 90, row1);
    normal->setTextures(orange.c_str(), green.c_str(), dark.c_str());
    UIButton* pressedOwn = add(layer, UIButton::create(), 270, row1);
    pressedOwn->setTextures(orange.c_str(), green.c_str(), dark.c_str());
    pressedOwn->setPressState(WidgetStateSelected);
    UIButton* pressedLit = add(layer, UIButton::create(), 450, row1);
    pressedLit->setTextures(orange.c_str(), "", "");
    pressedLit->setPressState(WidgetStateSelected);
    UIButton* disabledOwn = add(layer, UIButton::create(), 630, row1);
    disabledOwn->setTextures(orange.c_str(), green.c_str(), dark.c_str());
    disabledOwn->disable();
    UIButton* disabledGrey = add(layer, UIButton::create(), 810, row1);
    disabledGrey->setTextures(orange.c_str(), "", "");
    disabledGrey->disable();
    UIButton* grey = add(layer, UIButton::create(), 990, row1);
    grey->setTextures(orange.c_str(), "", "");
    grey->setNormalButtonGray(true);
    const char* row1Captions[] = {"normal", "pressed", "pressed (lit)", "disabled", "disabled (grey)", "gray"};
    for (int i = 0; i < 6; ++i) caption(scene, row1Captions[i], 90.f + 180 * i, row1 - 40);

    // Row 2: text buttons.
    const struct {
        const char* text;
        int state;   // 0 normal, 1 pressed, 2 disabled
        bool nine;
    } texts[] = {{"OK", 0, false}, {"Pressed", 1, false}, {"Disabled", 2, false}, {"Nine-slice", 0, true},
                 {"确定", 0, false}, {"Lit nine", 1, true}};
    for (int i = 0; i < 6; ++i) {
        UITextButton* b = add(layer, UITextButton::create(), 90.f + 180 * i, row2);
        b->setScale9Enable(texts[i].nine);
        b->setTextures(orange.c_str(), "", "");
        if (texts[i].nine) {
            // On the 120 x 48 face these insets leave 8-pixel edges on each side: 8 + 104 + 8 =
            // 120 and 8 + 32 + 8 = 48.
            b->setCapInsets(CCRect(8, 8, 104, 32));
            b->setScale9Size(CCSize(160, 56));
        }
        b->setText(texts[i].text);
        if (texts[i].state == 1) b->setPressState(WidgetStateSelected);
        if (texts[i].state == 2) b->disable();
    }

    // Rows 3 and 4: the twelve looks of an image view.
    const struct {
        const char* name;
        void (UIImageView::*look)();
    } looks[] = {{"Gray", &UIImageView::setGray},       {"Banish", &UIImageView::setBanish},
                 {"Blur", &UIImageView::setBlur},       {"Frozen", &UIImageView::setFrozen},
                 {"GrayScaling", &UIImageView::setGrayScaling}, {"Ice", &UIImageView::setIce},
                 {"Invisible", &UIImageView::setInvisible}, {"Mirror", &UIImageView::setMirror},
                 {"Poison", &UIImageView::setPoison},   {"Stone", &UIImageView::setStone},
                 {"Vanish", &UIImageView::setVanish},   {"Normal", &UIImageView::setNormal}};
    float x = 70;
    for (const auto& row : looks) {
        UIImageView* view = add(layer, UIImageView::create(), x, 320);
        view->setTexture(round.c_str());
        (view->*row.look)();
        caption(scene, row.name, x, 320 - 45);
        x += 90;
    }
    // Row 5: light and motion on the plain and nine-slice pictures.
    const float row5 = 160;
    UIImageView* lit = add(layer, UIImageView::create(), 70, row5);
    lit->setTexture(round.c_str());
    lit->setAmbientLight(0.35f, 0.35f, 0.35f);
    UIImageView* ramp = add(layer, UIImageView::create(), 190, row5);
    ramp->setTexture(round.c_str());
    UIImageView* opening = add(layer, UIImageView::create(), 310, row5);
    opening->setTexture(round.c_str());
    opening->setGray();
    opening->setNextTexView(square.c_str());
    opening->startOpening(0.f);
    UIImageView* shaking = add(layer, UIImageView::create(), 430, row5);
    shaking->setTexture(round.c_str());
    UIImageView* nine = add(layer, UIImageView::create(), 600, row5);
    nine->setScale9Enable(true);
    nine->setTexture(square.c_str());
    // On the 64-pixel chequer, 16 + 32 + 16 = 64 leaves 16-pixel edges.
    nine->setCapInsets(CCRect(16, 16, 32, 32));
    nine->setScale9Size(CCSize(160, 70));
    nine->setAmbientLight(0.f, 0.25f, 0.f);
    UIImageView* nineGrey = add(layer, UIImageView::create(), 820, row5);
    nineGrey->setScale9Enable(true);
    nineGrey->setTexture(square.c_str());
    nineGrey->setScale9Size(CCSize(160, 70));
    nineGrey->setGray();
    const char* row5Captions[] = {"lit 0.35", "highlight", "opening", "shaking"};
    for (int i = 0; i < 4; ++i) caption(scene, row5Captions[i], 70.f + 120 * i, row5 - 50);
    caption(scene, "nine-slice lit green", 600, row5 - 50);
    caption(scene, "nine-slice gray", 820, row5 - 50);

    // 70 frames: the opening is 35 frames past its peak (the queued chequer
    // in colour, fading from white, at about 0.3), the wobble 20 frames in,
    // the highlight 9 frames up (0.27).
    scene->onEnter();
    // The opening runs for all 70 frames. The shaking starts after 50 frames, so it runs 20. The
    // highlight starts after 60, so it is the latest.
    guitest::stepFrames(50);
    shaking->startShaking();
    guitest::stepFrames(10);
    ramp->startHighlightAnimation();
    guitest::stepFrames(10);
    ASSERT_TRUE(window.draw(scene));
    EXPECT_TRUE(window.save("gui_buttons_and_images.png"));
    scene->onExit();

    // A few probes: the lit pressed face is brighter than the normal one,
    // the grey faces are grey, the normal look keeps its red quarter.
    const Rgb n = window.at(90, row1 - 8), l = window.at(450, row1 - 8), g = window.at(810, row1 - 8);
    EXPECT_GT(l.g, n.g);
    EXPECT_GT(l.b, n.b);
    EXPECT_EQ(g.r, g.g);
    EXPECT_EQ(g.g, g.b);
    // This probes the Normal view at 1060, offset by -12 and +12, which must land in its red
    // quarter.
    const Rgb red = window.at(70 + 90 * 11 - 12, 320 + 12);
    EXPECT_GT(red.r, 180);
    EXPECT_LT(red.g, 80);
    // This is the same offset on the first view, Gray, whose red quarter must come out with equal
    // red and green.
    const Rgb greyRed = window.at(70 - 12, 320 + 12);
    EXPECT_EQ(greyRed.r, greyRed.g);
}

}  // namespace
