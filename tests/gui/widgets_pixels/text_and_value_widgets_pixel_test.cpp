// Labels, a text area, loading bars, a slider, check boxes and edit boxes
// (one focused with typed text) drawn into the offscreen window. The frame
// is saved as gui_text_and_value_widgets.png in the working folder, and its
// pixels checked where each widget must have inked its colours.
//
// A program of its own: glyph textures are made once per font for the
// whole process, so they must be made while the GL context exists.
#include <functional>

#include "pixel_support.h"
#include "CCEditBox.h"
#include "CCEditBoxImplDesktop.h"
#include "CCFileUtils.h"
#include "CCIMEDispatcher.h"
#include "CCLayer.h"
#include "CCScale9Sprite.h"
#include "test_support.h"
#include "widgets/UICheckBox.h"
#include "widgets/UILabel.h"
#include "widgets/UILayer.h"
#include "widgets/UILoadingBar.h"
#include "widgets/UISlider.h"
#include "widgets/UITextArea.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using guitest::Rgb;

namespace {

using Paint = std::function<void(int x, int y, int w, int h, unsigned char* rgba)>;

void writeImage(const std::string& path, int w, int h, const Paint& paint) {
    std::vector<unsigned char> px((size_t)w * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) paint(x, y, w, h, &px[((size_t)y * w + x) * 4]);
    CCImage image;
    ASSERT_TRUE(image.initWithImageData(px.data(), (int)px.size(), CCImage::kFmtRawData, w, h, 8));
    ASSERT_TRUE(image.saveToFile(path.c_str(), false));
}

// A rounded-looking solid: a frame of `edge` around `fill`.
Paint framed(Rgb fill, Rgb edge, int border) {
    return [=](int x, int y, int w, int h, unsigned char* p) {
        const bool rim = x < border || y < border || x >= w - border || y >= h - border;
        const Rgb c = rim ? edge : fill;
        p[0] = (unsigned char)c.r, p[1] = (unsigned char)c.g, p[2] = (unsigned char)c.b, p[3] = 255;
    };
}

// A disc of `fill` on transparency.
Paint disc(Rgb fill) {
    return [=](int x, int y, int w, int h, unsigned char* p) {
        const float dx = x + 0.5f - w / 2.f, dy = y + 0.5f - h / 2.f;
        const bool in = dx * dx + dy * dy <= (w / 2.f - 1) * (w / 2.f - 1);
        p[0] = (unsigned char)fill.r, p[1] = (unsigned char)fill.g, p[2] = (unsigned char)fill.b;
        p[3] = in ? 255 : 0;
    };
}

// A tick mark (two strokes) on transparency.
Paint tick(Rgb ink) {
    return [=](int x, int y, int w, int h, unsigned char* p) {
        const float u = (float)x / w, v = (float)y / h;   // y down
        const bool left = u > 0.15f && u < 0.45f && std::abs(v - (0.5f + (u - 0.15f))) < 0.09f;
        const bool right = u >= 0.4f && u < 0.88f && std::abs(v - (0.78f - (u - 0.4f) * 1.25f)) < 0.09f;
        p[0] = (unsigned char)ink.r, p[1] = (unsigned char)ink.g, p[2] = (unsigned char)ink.b;
        p[3] = left || right ? 255 : 0;
    };
}

template <class W>
W* place(UILayer* layer, W* widget, float x, float y) {
    widget->setPosition(CCPoint(x, y));
    layer->addWidget(widget);
    return widget;
}

UILabel* label(UILayer* layer, const char* text, int size, float x, float y) {
    UILabel* l = UILabel::create();
    l->setFontSize(size);
    l->setText(text);
    return place(layer, l, x, y);
}

}  // namespace

TEST(TextAndValueWidgetPixels, LabelsAreaBarsSliderCheckBoxesAndAFocusedEditBox) {
    guitest::OffscreenWindow window;
    CLIENT_REQUIRE_GL(window.ready(), window.failure());
    testsupport::TempDir dir;
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    const std::vector<std::string> saved = files->getSearchPaths();
    files->setSearchPaths({dir.path() + "/", CLIENT_SOURCE_DIR "/resources/"});
    const std::string d = dir.path() + "/";
    writeImage(d + "track.png", 200, 24, framed({40, 44, 60}, {200, 200, 210}, 3));
    writeImage(d + "fill.png", 200, 24, framed({40, 200, 80}, {220, 255, 220}, 3));
    writeImage(d + "gold.png", 200, 24, framed({240, 170, 30}, {255, 240, 200}, 4));
    writeImage(d + "ball.png", 32, 32, disc({250, 250, 250}));
    writeImage(d + "ballon.png", 32, 32, disc({255, 210, 60}));
    writeImage(d + "box.png", 36, 36, framed({30, 34, 50}, {210, 210, 220}, 3));
    writeImage(d + "boxon.png", 36, 36, framed({60, 70, 110}, {255, 255, 255}, 3));
    writeImage(d + "boxoff.png", 36, 36, framed({70, 70, 70}, {120, 120, 120}, 3));
    writeImage(d + "cross.png", 36, 36, tick({60, 230, 90}));
    writeImage(d + "crossoff.png", 36, 36, tick({150, 150, 150}));
    writeImage(d + "field.png", 24, 24, framed({20, 22, 34}, {200, 200, 210}, 2));

    CCScene* scene = CCScene::create();
    scene->addChild(CCLayerColor::create(ccc4(52, 74, 110, 255)), -2);
    UILayer* ui = UILayer::create();
    scene->addChild(ui);

    // Labels: a title, gravities against a marker line, a colour, a rolled
    // number, CJK.
    label(ui, "Text widgets, bars, slider, check boxes, edit boxes", 30, 568, 605);
    CCLayerColor* marker = CCLayerColor::create(ccc4(255, 80, 80, 255), 2, 110);
    marker->setPosition(CCPoint(239, 430));
    scene->addChild(marker);
    UILabel* left = label(ui, "gravity left", 22, 240, 520);
    left->setGravity(LabelGravityLelf);
    UILabel* right = label(ui, "gravity right", 22, 240, 485);
    right->setGravity(LabelGravityRight);
    label(ui, "centre", 22, 240, 450);
    UILabel* red = label(ui, "red label", 26, 420, 520);
    red->setColor(ccc3(255, 70, 70));
    UILabel* rolled = label(ui, "", 26, 420, 480);
    rolled->runNumber(0, 100, 1.f, "x");
    for (int i = 0; i < 5; ++i) rolled->update(0.25f);
    label(ui, "\xE4\xB8\xAD\xE6\x96\x87\xE6\xA0\x87\xE7\xAD\xBE \xE6\x8F\x8F\xE8\xBE\xB9", 26, 420, 440);

    // A text area over a box of its wrapping size, each line centred (the
    // rich text's vertical alignment only moves a block by its padding, so
    // the lines sit at the area's bottom).
    CCLayerColor* areaBox = CCLayerColor::create(ccc4(30, 40, 60, 255), 300, 120);
    areaBox->setPosition(CCPoint(600, 410));
    scene->addChild(areaBox, -1);
    UITextArea* area = UITextArea::create();
    area->setFontSize(20);
    area->setTextAreaSize(CCSize(300, 120));
    area->setTextHorizontalAlignment(kCCTextAlignmentCenter);
    area->setTextVerticalAlignment(kCCVerticalTextAlignmentCenter);
    area->setTextColor(170, 255, 170);
    area->setText("A text area wraps its lines at its own width, each line centred in it.");
    area->setAnchorPoint(CCPoint(0, 0));
    place(ui, area, 600, 410);

    // Bars over tracks of their width: clip 30 % from the left, clip 60 %
    // from the right, nine-slice at 1 % (its 6 % minimum) and at 75 %.
    const float barX[] = {180, 180, 480, 480};
    const float barY[] = {360, 320, 360, 320};
    const int percents[] = {30, 60, 1, 75};
    UILoadingBar* bars[4];
    for (int i = 0; i < 4; ++i) {
        CCSprite* track = CCSprite::create("track.png");
        track->setPosition(CCPoint(barX[i], barY[i]));
        scene->addChild(track, -1);
        bars[i] = place(ui, UILoadingBar::create(), barX[i], barY[i]);
        bars[i]->setTexture(i >= 2 ? "gold.png" : "fill.png");
        if (i >= 2) {
            bars[i]->setFillType(LoadingBarFillType::FillTypeScale9);
            bars[i]->setCapInsets(CCRect(6, 6, 188, 12));
        }
        if (i == 1) bars[i]->setDirection(LoadingBarTypeRight);
        bars[i]->setPercent(percents[i]);
    }

    // A slider with its progress bar, at 40 %.
    UISlider* slider = UISlider::create();
    slider->setBarTextureScale9Enable(true);
    slider->setBarTextureScale9("track.png", 6, 6, 188, 12);
    slider->setBarLength(300);
    slider->setSlidBallTextures("ball.png", "ballon.png", "");
    slider->setShowProgressBar(true);
    slider->setProgressBarTextureScale9("fill.png", 6, 6, 188, 12);
    slider->setSlidBallPercent(40);
    slider->setProgressBarScale();
    place(ui, slider, 330, 250);

    // Check boxes: unselected, selected, selected and disabled.
    UICheckBox* boxes[3];
    for (int i = 0; i < 3; ++i) {
        boxes[i] = place(ui, UICheckBox::create(), 650 + 60 * i, 250);
        boxes[i]->setTextures("box.png", "boxon.png", "cross.png", "boxoff.png", "crossoff.png");
    }
    boxes[1]->setSelectedState(true);
    boxes[2]->setSelectedState(true);
    boxes[2]->disable();

    // Edit boxes: focused with typed text, an idle one centred (outlined),
    // and one with its placeholder.
    auto editBox = [&](float x, float y) {
        CCEditBox* b = CCEditBox::create(CCSize(330, 50), CCScale9Sprite::create("field.png"));
        b->setPosition(CCPoint(x, y));
        scene->addChild(b);
        return b;
    };
    CCEditBox* focused = editBox(200, 150);
    CCEditBox* idle = editBox(560, 150);
    idle->setHAlignment(kCCTextAlignmentCenter);
    idle->setText("idle, outlined");
    CCEditBox* empty = editBox(920, 150);
    empty->setPlaceHolder("placeholder");
    label(ui, "focused", 20, 200, 100);
    label(ui, "idle, centred", 20, 560, 100);
    label(ui, "empty", 20, 920, 100);
    focused->touchDownAction(nullptr, 0);
    const std::string typed = "Typed \xE6\x96\x87\xE5\xAD\x97 123";
    CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(typed.data(), (int)typed.size());
    ASSERT_TRUE(focused->isEditing());
    ASSERT_STREQ(typed.c_str(), focused->getText());

    scene->onEnter();
    ASSERT_TRUE(window.draw(scene));
    EXPECT_TRUE(window.save("gui_text_and_value_widgets.png"));

    auto count = [&](int x0, int y0, int x1, int y1, const std::function<bool(const Rgb&)>& test) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += test(window.at(x, y)) ? 1 : 0;
        return n;
    };
    auto white = [](const Rgb& c) { return c.r > 220 && c.g > 220 && c.b > 220; };
    auto green = [](const Rgb& c) { return c.g > 180 && c.r < 80 && c.b < 120; };
    auto gold = [](const Rgb& c) { return c.r > 220 && c.g > 150 && c.g < 190 && c.b < 60; };
    auto darkOutline = [](const Rgb& c) { return c.r < 40 && c.g < 40 && c.b < 40; };

    // Labels: white text with outlines; gravity puts "left" right of the
    // marker and "right" left of it.
    EXPECT_GT(count(245, 510, 360, 532, white), 60) << "left-gravity text right of x 240";
    EXPECT_LT(count(120, 510, 236, 532, white), 5);
    EXPECT_GT(count(120, 475, 236, 497, white), 60) << "right-gravity text left of x 240";
    EXPECT_GT(count(350, 505, 490, 535, [](const Rgb& c) { return c.r > 220 && c.g < 110 && c.b < 110; }), 60)
        << "red label";
    EXPECT_STREQ("100x", rolled->getStringValue());
    EXPECT_GT(count(390, 465, 450, 495, white), 40) << "rolled number drawn";
    EXPECT_GT(count(600, 410, 900, 530, [](const Rgb& c) { return c.g > 220 && c.r > 140 && c.b > 140 && c.r < 200; }),
              100)
        << "text area text, light green";

    // Bars: fill inside the percent, track beyond it.
    EXPECT_TRUE(green(window.at(100, 360))) << "30 % clip bar near its left end";
    EXPECT_FALSE(green(window.at(160, 360))) << "30 % clip bar ends at x 140";
    EXPECT_TRUE(green(window.at(270, 320))) << "60 % right bar near its right end";
    EXPECT_FALSE(green(window.at(140, 320))) << "60 % right bar starts at x 160";
    EXPECT_TRUE(gold(window.at(385, 360))) << "1 % nine-slice bar shows its 6 % minimum";
    EXPECT_FALSE(gold(window.at(400, 360)));
    EXPECT_TRUE(gold(window.at(500, 320))) << "75 % nine-slice bar";
    EXPECT_FALSE(gold(window.at(560, 320)));

    // Slider: progress fill left of the ball at 40 % of 300 (x 180 + 120),
    // the ball, the track beyond.
    EXPECT_TRUE(green(window.at(220, 250))) << "slider progress";
    EXPECT_TRUE(white(window.at(300, 250))) << "slider ball at 40 %";
    EXPECT_FALSE(green(window.at(400, 250))) << "slider track beyond the ball";

    // Check boxes: no tick, a green tick, a grey tick on grey.
    EXPECT_EQ(0, count(632, 232, 668, 268, green)) << "unselected";
    EXPECT_GT(count(692, 232, 728, 268, green), 40) << "selected";
    EXPECT_EQ(0, count(752, 232, 788, 268, green)) << "disabled shows the grey cross";
    EXPECT_GT(count(752, 232, 788, 268, [](const Rgb& c) { return c.r > 140 && c.r < 160 && c.g > 140 && c.g < 160; }),
              40);

    // Edit boxes: typed text and its caret in the focused one; white text
    // with a black outline in the idle one; grey placeholder in the empty one.
    EXPECT_GT(count(40, 135, 360, 165, white), 150) << "typed text";
    EXPECT_TRUE(static_cast<CCEditBoxImplDesktop*>(focused->getEditBoxImpl())->isCaretShown());
    EXPECT_GT(count(420, 135, 700, 165, white), 100) << "idle text";
    EXPECT_GT(count(420, 135, 700, 165, darkOutline), 100) << "its outline";
    EXPECT_GT(count(760, 135, 1000, 165, [](const Rgb& c) { return c.r > 150 && c.r < 180 && c.g > 150 && c.g < 180; }),
              60)
        << "placeholder";

    CCIMEDispatcher::sharedDispatcher()->dispatchEscape();
    scene->onExit();
    scene->cleanup();
    files->setSearchPaths(saved);
}
