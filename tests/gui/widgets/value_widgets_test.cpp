// The loading bar, the slider and the check box without a GL context:
// widths and clips by percent, the run to a percent on a stepped update,
// the slider's ball and percent under injected touches, and the check
// box's handler precedence and looks.
#include "CCFileUtils.h"
#include "CCImage.h"
#include "CCScale9Sprite.h"
#include "CCSprite.h"
#include "CCSpriteFrameCache.h"
#include "CCTextureCache.h"
#include "test_support.h"
#include "widget_test_support.h"
#include "widgets/UIButton.h"
#include "widgets/UICheckBox.h"
#include "widgets/UILoadingBar.h"
#include "widgets/UISlider.h"

using namespace guitest;

namespace {

// Fixture for widgets that need real image files: SetUp points the shared file lookup at a fresh
// temporary directory and writes small images and a sheet there, and TearDown undoes every step so
// the next test starts clean. The image sizes drive the expected numbers below; for example,
// bar.png is 100 wide, so each percent of a bar is one pixel.
class ValueWidgets : public LayerTest {
protected:
    // The old search paths are saved before they are replaced so TearDown can put them back. The
    // purge drops path lookups cached by an earlier test, which would otherwise still point at
    // that test's directory.
    void SetUp() override {
        LayerTest::SetUp();
        files = CCFileUtils::sharedFileUtils();
        saved = files->getSearchPaths();
        files->setSearchPaths({dir.path() + "/"});
        files->purgeCachedEntries();
        image("bar.png", 100, 20);
        image("ball.png", 30, 30);
        image("box.png", 40, 40);
        image("sheet.png", 64, 32);
        // One frame of the sheet, away from its origin.
        dir.write("sheet.plist",
                  "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
                  "<key>fill.png</key><dict><key>frame</key><string>{{8,4},{40,10}}</string>"
                  "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                  "<key>sourceSize</key><string>{40,10}</string></dict></dict>"
                  "<key>metadata</key><dict><key>format</key><integer>2</integer>"
                  "<key>textureFileName</key><string>sheet.png</string></dict></dict></plist>");
    }
    // Frames and textures are cleared first because each test writes images with the same names
    // into a new directory; a cached texture would be served in place of the new file. The steps
    // run in the reverse order of SetUp, with the base fixture last.
    void TearDown() override {
        CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFrames();
        CCTextureCache::sharedTextureCache()->removeAllTextures();
        files->setSearchPaths(saved);
        files->purgeCachedEntries();
        LayerTest::TearDown();
    }
    // Builds a solid RGBA image, with 4 bytes per pixel all set to 200, and saves it under the
    // temporary directory. Passing false to saveToFile keeps the alpha channel. The size is
    // computed in size_t so a large image cannot overflow int.
    void image(const char* name, int w, int h) {
        std::vector<unsigned char> px((size_t)w * h * 4, 200);
        CCImage picture;
        ASSERT_TRUE(picture.initWithImageData(px.data(), (int)px.size(), CCImage::kFmtRawData, w, h, 8));
        ASSERT_TRUE(picture.saveToFile((dir.path() + "/" + name).c_str(), false));
    }

    testsupport::TempDir dir;
    CCFileUtils* files = nullptr;
    std::vector<std::string> saved;
};

// Writes "<name> <event> <percent>" for the slider's changes.
class SliderLog : public CCObject {
public:
    explicit SliderLog(Log* log) : m_log(log) {}
    // Casts the sender to UISlider, so this handler fits only slider percent events. The check box
    // test uses only the other three handlers.
    void onChanged(CCObject* s) { m_log->push_back("listener " + std::to_string(static_cast<UISlider*>(s)->getPercent())); }
    void onSelect(CCObject*) { m_log->push_back("select listener"); }
    void onUnselect(CCObject*) { m_log->push_back("unselect listener"); }
    void onRelease(CCObject*) { m_log->push_back("release"); }

private:
    Log* m_log;
};

}  // namespace

TEST_F(ValueWidgets, NineSliceBarKeepsItsMinimumAndHidesWhenEmpty) {
    UILoadingBar* bar = UILoadingBar::create();
    layer->addWidget(bar);
    EXPECT_TRUE(bar->getUpdateEnable());
    bar->setTexture("bar.png");
    bar->setFillType(LoadingBarFillType::FillTypeScale9);
    // Switching to the nine-slice fill replaces the renderer. The anchor (0, 0.5) makes the bar
    // grow to the right from its left edge.
    auto* nine = dynamic_cast<CCScale9Sprite*>(bar->getValidNode());
    ASSERT_NE(nullptr, nine);
    EXPECT_EQ(CCPoint(0, 0.5f), nine->getAnchorPoint());
    const struct {
        int percent;
        float width, scaleX, shown;
    } rows[] = {{1, 6, 1, 1}, {0, 6, 0, 0}, {150, 100, 1, 100}, {50, 50, 1, 50}, {-20, 50, 0, 0}, {6, 6, 1, 6}};
    for (const auto& row : rows) {
        bar->setPercent(row.percent);
        EXPECT_FLOAT_EQ(row.scaleX, nine->getScaleX()) << row.percent << "%";
        if (row.scaleX > 0) {
            EXPECT_FLOAT_EQ(row.width, nine->getContentSize().width) << row.percent << "%";
        }
        EXPECT_FLOAT_EQ(20, nine->getContentSize().height);
        EXPECT_FLOAT_EQ(row.shown, bar->getPercent());
    }
    // The minimum is a fraction of the full width, so 0.2 × 100 = 20 pixels even at 3 percent.
    bar->setMinimumPercent(0.2f);
    bar->setPercent(3);
    EXPECT_FLOAT_EQ(20, nine->getContentSize().width);

    // Back to the clip fill: a sprite again, cut to the percent.
    bar->setFillType(LoadingBarFillType::FillTypeClip);
    auto* sprite = dynamic_cast<CCSprite*>(bar->getValidNode());
    ASSERT_NE(nullptr, sprite);
    // The clip fill cuts the texture rect to the percent: 3 percent of 100 gives a width of 3 and
    // the full height of 20.
    EXPECT_EQ(CCRect(0, 0, 3, 20), sprite->getTextureRect());
}

TEST_F(ValueWidgets, RunToPercentMovesAtOneRateAndEndsOnTheTarget) {
    UILoadingBar* bar = UILoadingBar::create();
    layer->addWidget(bar);
    bar->setTexture("bar.png");
    bar->setPercent(0);
    // The run from 0 to 80 in 2 s goes at 40 percent a second, so each 0.5 s update adds 20. The
    // fifth update finds the target already reached, and the run stops.
    bar->runToPercent(80, 2.f, 0);
    std::vector<float> seen;
    for (int i = 0; i < 5; ++i) {
        layer->update(0.5f);
        seen.push_back(bar->getPercent());
    }
    EXPECT_EQ((std::vector<float>{20, 40, 60, 80, 80}), seen);
    EXPECT_FALSE(bar->isRunning());
    auto* sprite = static_cast<CCSprite*>(bar->getValidNode());
    EXPECT_EQ(CCRect(0, 0, 80, 20), sprite->getTextureRect());

    bar->runToPercent(80, 1.f, 0);
    EXPECT_FALSE(bar->isRunning()) << "already there";
    // The target is clamped to 100, so the run covers 20 percent in 1 s. After 0.125 s the bar is
    // at 80 + 2.5 = 82.5.
    bar->runToPercent(300, 1.f, 0);   // clamped to 100
    layer->update(0.125f);
    EXPECT_FLOAT_EQ(82.5f, bar->getPercent());
    bar->runToPercent(10, 0.f, 0);
    EXPECT_FALSE(bar->isRunning());
    EXPECT_FLOAT_EQ(10, bar->getPercent()) << "no time: shown at once";
    bar->runToPercent(90, 1.f, 0);
    bar->setPercent(30);   // stops the run
    layer->update(0.5f);
    EXPECT_FLOAT_EQ(30, bar->getPercent());

    // A bar without an image keeps its percent and divides by nothing.
    UILoadingBar* bare = UILoadingBar::create();
    layer->addWidget(bare);
    bare->setPercent(40);
    bare->setFillType(LoadingBarFillType::FillTypeScale9);
    EXPECT_FLOAT_EQ(40, bare->getPercent());
    EXPECT_FLOAT_EQ(0, bare->getTotalWidth());
}

TEST_F(ValueWidgets, ClipBarFromASheetCutsFromTheFramesOwnOrigin) {
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("sheet.plist");
    UILoadingBar* bar = UILoadingBar::create();
    layer->addWidget(bar);
    bar->setTexture("fill.png", UI_TEX_TYPE_PLIST);
    // The totals come from the frame's size in the sheet (40×10), not from the 64×32 texture.
    EXPECT_FLOAT_EQ(40, bar->getTotalWidth());
    EXPECT_FLOAT_EQ(10, bar->getTotalHeight());
    bar->setPercent(50);
    auto* sprite = static_cast<CCSprite*>(bar->getValidNode());
    // The cut keeps the frame's origin (8, 4) and takes 50 percent of its width of 40.
    EXPECT_EQ(CCRect(8, 4, 20, 10), sprite->getTextureRect());
    bar->setPercent(25);
    EXPECT_EQ(CCRect(8, 4, 10, 10), sprite->getTextureRect());

    // From the right: anchored at its right end, mirrored.
    bar->setDirection(LoadingBarTypeRight);
    EXPECT_EQ(LoadingBarTypeRight, bar->getDirection());
    EXPECT_TRUE(sprite->isFlipX());
    EXPECT_EQ(CCPoint(1, 0.5f), sprite->getAnchorPoint());
    // The sprite sits half the total width (20) to the right of the widget's centre when filling
    // from the right, and 20 to the left when filling from the left.
    EXPECT_EQ(CCPoint(20, 0), sprite->getPosition());
    bar->setDirection(LoadingBarTypeLeft);
    EXPECT_FALSE(sprite->isFlipX());
    EXPECT_EQ(CCPoint(-20, 0), sprite->getPosition());

    // The clone: texture, direction and percent, at once.
    bar->setDirection(LoadingBarTypeRight);
    // The copy is made while the direction is right, so it must carry the flip as well as the
    // texture and the percent.
    UILoadingBar* copy = static_cast<UILoadingBar*>(bar->clone());
    layer->addWidget(copy);
    EXPECT_FLOAT_EQ(25, copy->getPercent());
    EXPECT_TRUE(static_cast<CCSprite*>(copy->getValidNode())->isFlipX());
    EXPECT_EQ(CCRect(8, 4, 10, 10), static_cast<CCSprite*>(copy->getValidNode())->getTextureRect());
}

TEST_F(ValueWidgets, SliderBallStaysOnTheBarAndReportsListenerThenScript) {
    LuaHandlers lua;
    UISlider* slider = UISlider::create();
    slider->setBarTexture("bar.png");
    slider->setSlidBallTextures("ball.png", "ball.png", "");
    // With a bar length of 100, the ball's x relative to the slider is percent − 50. For example,
    // 280 → 30 percent → −20.
    slider->setPosition(CCPoint(300, 300));   // the bar spans x 250-350
    slider->setTouchEnable(true);
    layer->addWidget(slider);
    EXPECT_FLOAT_EQ(100, slider->getBarLength());
    // The ball's disabled texture was given as an empty name, so the ball uses its normal image
    // instead.
    EXPECT_EQ("ball.png", slider->getSlidBall()->getDisabledTextureName()) << "the ball is a button: it falls back";
    SliderLog* listener = new SliderLog(&log);
    slider->addPercentChangedEvent(listener, coco_pushselector(SliderLog::onChanged));
    slider->addPercentChangedScriptHandler(lua.handler("script"));

    // "place" puts the ball at 0 % by code (no event).
    const struct {
        const char* step;
        float x;
        int percent;
        float ballX;
    } rows[] = {{"down", 250, 0, -50}, {"move", 280, 30, -20}, {"move", 900, 100, 50}, {"move", 10, 0, -50},
                {"move", 325, 75, 25},  {"up", 325, 75, 25},    {"place", 0, 0, -50},
                {"down", 240, 0, -50},  // on the ball's overhang, left of the bar
                {"up", 240, 0, -50}};
    for (const auto& row : rows) {
        const std::string step = row.step;
        if (step == "down") down({{0, row.x, 300}});
        if (step == "move") moveTo({{0, row.x, 300}});
        if (step == "up") up({{0, row.x, 300}});
        if (step == "place") slider->setSlidBallPercent(0);
        EXPECT_EQ(row.percent, slider->getPercent()) << step << " " << row.x;
        EXPECT_FLOAT_EQ(row.ballX, slider->getSlidBall()->getPosition().x) << step << " " << row.x;
        const bool pressed = step == "down" || step == "move";
        EXPECT_EQ(pressed ? WidgetStateSelected : WidgetStateNormal, slider->getSlidBall()->getPressState()) << step;
    }
    EXPECT_EQ((Log{"listener 0", "listener 30", "listener 100", "listener 0", "listener 75", "listener 0"}), log);
    EXPECT_EQ(6u, lua.calls().size());
    EXPECT_EQ("script", lua.calls().front());

    // The progress bar fills to the ball.
    slider->setShowProgressBar(true);
    slider->setProgressBarTextureScale9("bar.png", 2, 2, 4, 4);
    // The ball is drawn one z step above the progress bar.
    EXPECT_EQ(slider->getProgressBar()->getZOrder() + 1, slider->getSlidBall()->getWidgetZOrder());
    slider->setSlidBallPercent(40);
    // After the ball is moved by code, the progress bar's width is recomputed here: 40 percent of
    // 100 gives a width of 40.
    slider->setProgressBarScale();
    EXPECT_FLOAT_EQ(40, slider->getProgressBar()->getContentSize().width);
    EXPECT_FLOAT_EQ(-10, slider->getSlidBall()->getPosition().x);
    slider->setShowProgressBar(false);
    // Hiding the progress bar removes it rather than only making it invisible.
    EXPECT_EQ(nullptr, slider->getProgressBar());

    // A nine-slice bar of length 0 divides by nothing.
    slider->setBarTextureScale9Enable(true);
    // Insets of 0 still give a nine-slice bar, and switching keeps the bar's length of 100.
    slider->setBarTextureScale9("bar.png", 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(100, slider->getValidNode()->getContentSize().width) << "the length is kept";
    slider->setBarLength(0);
    // The touch is called directly on the slider, bypassing the layer's input manager. With a
    // length of 0 the percent stays 0.
    slider->onTouchBegan(CCPoint(300, 300));
    EXPECT_EQ(0, slider->getPercent());
    slider->onTouchEnded(CCPoint(300, 300));
    slider->setBarLength(60);
    EXPECT_FLOAT_EQ(60, slider->getValidNode()->getContentSize().width);

    const int before = lua.liveHandlers();
    // Removing the script handler lowers the count of live handlers by exactly one.
    slider->removePercentChangedScriptHandler();
    EXPECT_EQ(before - 1, lua.liveHandlers());
    layer->removeWidgetAndCleanUp(slider, true);
    listener->release();
}

TEST_F(ValueWidgets, CheckBoxScriptHandlerTakesThePlaceOfTheListener) {
    LuaHandlers lua;
    UICheckBox* box = UICheckBox::create();
    box->setTextures("box.png", "box.png", "box.png", "box.png", "box.png");
    box->setPosition(CCPoint(200, 200));
    box->setTouchEnable(true);
    layer->addWidget(box);
    EXPECT_FALSE(box->getSelectedState());
    // Renderer 2 is the cross. The rows further down show that renderers 3 and 4 take the place of
    // 0 to 2 while the box is disabled.
    EXPECT_FALSE(box->getRenderer(2)->isVisible()) << "no cross while unselected";
    SliderLog* listener = new SliderLog(&log);
    box->addSelectEvent(listener, coco_selectselector(SliderLog::onSelect));
    box->addUnSelectEvent(listener, coco_unselectselector(SliderLog::onUnselect));
    box->addReleaseEvent(listener, coco_releaseselector(SliderLog::onRelease));
    box->addSelectEventHandler(lua.handler("select script"));

    tap(200, 200);
    EXPECT_TRUE(box->getSelectedState());
    EXPECT_TRUE(box->getRenderer(2)->isVisible());
    tap(200, 200);
    EXPECT_FALSE(box->getSelectedState());
    tap(200, 200);
    // The script select handler takes the place of the select listener, so only unselects reach
    // the listener. The release listener fires on every tap, before the unselect.
    EXPECT_EQ((Log{"release", "release", "unselect listener", "release"}), log) << "no select listener";
    EXPECT_EQ((Log{"select script", "select script"}), lua.calls());

    // A release off the box flips nothing.
    down({{0, 200, 200}});
    moveTo({{0, 400, 400}});
    up({{0, 400, 400}});
    // After three taps the box is selected, and the release off the box leaves it selected.
    EXPECT_TRUE(box->getSelectedState());

    // Looks by press state; a selected box shows its cross again after
    // being disabled.
    const struct {
        WidgetState state;
        bool shown[5];
    } rows[] = {{WidgetStateSelected, {false, true, true, false, false}},
                {WidgetStateDisabled, {false, false, false, true, true}},
                {WidgetStateNormal, {true, false, true, false, false}}};
    for (const auto& row : rows) {
        // Since the box is selected, the cross (2) stays shown in both the normal and the selected
        // states.
        box->setPressState(row.state);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(row.shown[i], box->getRenderer(i)->isVisible()) << row.state << " " << i;
    }

    box->setFlipY(true);
    EXPECT_TRUE(box->isFlipY());
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(box->getRenderer(i)->isFlipY());
    box->setAnchorPoint(CCPoint(0, 1));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(CCPoint(0, 1), box->getRenderer(i)->getAnchorPoint());
    box->setBackGroundTexture("");   // ignored
    box->setBackGroundTexture(nullptr);
    // Empty and null names are ignored, so renderer 0 keeps the 40-pixel width of box.png.
    EXPECT_FLOAT_EQ(40, box->getRenderer(0)->getContentSize().width);

    const int before = lua.liveHandlers();
    layer->removeWidgetAndCleanUp(box, true);
    // Draining the autorelease pool lets the removed box be freed, and its script handler with it,
    // before the count is read.
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(before - 1, lua.liveHandlers()) << "the box's handler goes with it";
    listener->release();
}
