// The panel transitions: the shake on a stepped clock and a seeded
// generator, then, in the offscreen window, snapshots, the four-corner
// wipe, the clouds, and two screenshots read back and saved in the working
// folder: panels_box_and_toasts.png and panels_mid_wipe.png.
#include <cstdlib>
#include <set>

#include "pixel_support.h"
#include "CCLayer.h"
#include "CCProgressTimer.h"
#include "CCScene.h"
#include "panel_test_support.h"
#include "panels/CMessageBox.h"
#include "panels/CPrompt.h"
#include "panels/CloudProgress.h"
#include "panels/ShakingAround.h"
#include "panels/UiMgr.h"

using namespace paneltest;

namespace {

// With strength 5 every frame moves the node, on each axis, by 0 or by 5
// to 11 points either way; over many frames every one of those offsets
// shows up.
TEST_F(PanelTest, ShakeMovesByZeroOrStrengthPlusUpToSixAndRestoresExactly) {
    CCNode* node = CCNode::create();
    host->addChild(node);
    node->setPosition(CCPoint(100.25f, 50.5f));
    node->setScale(0.75f);
    node->runAction(ShakingAround::create(10.f, 1.5f, 5));
    std::set<int> allowed = {0};
    for (int a = 5; a <= 11; ++a) allowed.insert({a, -a});
    std::set<int> seenX, seenY;
    srand(1000);
    for (int frame = 0; frame < 400; ++frame) {
        CCDirector::sharedDirector()->getScheduler()->update(1.f / 64);
        const CCPoint offset = node->getPosition() - CCPoint(100.25f, 50.5f);
        ASSERT_EQ(offset.x, (float)(int)offset.x) << frame;
        ASSERT_EQ(1u, allowed.count((int)offset.x)) << offset.x << " at frame " << frame;
        ASSERT_EQ(1u, allowed.count((int)offset.y)) << offset.y << " at frame " << frame;
        seenX.insert((int)offset.x);
        seenY.insert((int)offset.y);
        EXPECT_FLOAT_EQ(1.5f, node->getScale());
    }
    EXPECT_EQ(allowed, seenX);
    EXPECT_EQ(allowed, seenY);
    step(4.f);
    EXPECT_EQ(CCPoint(100.25f, 50.5f), node->getPosition());
    EXPECT_EQ(0.75f, node->getScale());
    EXPECT_EQ(nullptr, ShakingAround::create(-1.f));

    // The screen shake: scale up, shake, scale back to exactly where it was.
    UILayer* layer = manager()->getUILayer();
    layer->setScale(0.9f);
    UiMgr::ShakeScreen(0.5f, 1.2f, 3);
    step(0.25f);
    EXPECT_FLOAT_EQ(1.2f, layer->getScale());
    step(1.f);
    EXPECT_EQ(0.9f, layer->getScale());
    EXPECT_EQ(CCPointZero, layer->getPosition());
}

class TransitionPixels : public PanelTest {
protected:
    TransitionPixels() { director = testsupport::ClientScope::Director::Kept; }
    void SetUp() override {
        PanelTest::SetUp();
        useResources();
        useSoundTable("140\t\tclouds.ogg\n135\t\tprompt.ogg\n");
        scene = CCScene::create();
        scene->retain();
        // A backdrop of the city's colour under every panel.
        host->addChild(CCLayerColor::create(ccc4(40, 90, 60, 255), 1136, 640), -1);
        scene->addChild(host);
    }
    void TearDown() override {
        CMessageBox::GetInst()->Hide();
        step(2.f);
        host->removeFromParentAndCleanup(false);
        scene->release();
        PanelTest::TearDown();
    }
    bool draw() { return window.draw(scene); }
    void expectPixel(int x, int y, guitest::Rgb want, const char* what) {
        const guitest::Rgb got = window.at(x, y);
        EXPECT_NEAR(got.r, want.r, 3) << what;
        EXPECT_NEAR(got.g, want.g, 3) << what;
        EXPECT_NEAR(got.b, want.b, 3) << what;
    }

    guitest::OffscreenWindow window;
    CCScene* scene = nullptr;
};

const guitest::Rgb kCity = {40, 90, 60};
const guitest::Rgb kPlain = {70, 110, 160};

TEST_F(TransitionPixels, ASnapshotIsTheHostOnOpaqueBlack) {
    CLIENT_REQUIRE_GL(window.ready(), window.failure());
    CCLayerColor* patch = CCLayerColor::create(ccc4(200, 30, 30, 255), 100, 100);
    patch->setPosition(CCPoint(50, 60));
    CCNode* lone = CCNode::create();
    lone->addChild(patch);
    CCRenderTexture* picture = CUIManager::createSnapshotFromNode(lone);
    ASSERT_NE(nullptr, picture);
    EXPECT_EQ(CCPoint(568, 320), picture->getPosition());
    CCImage* image = picture->newCCImage(true);
    ASSERT_NE(nullptr, image);
    auto at = [image](int x, int y) {   // GL points, origin at the bottom left
        const unsigned char* p = image->getData() + ((size_t)(image->getHeight() - 1 - y) * image->getWidth() + x) * 4;
        return guitest::Rgb{p[0], p[1], p[2]};
    };
    EXPECT_EQ(200, at(100, 100).r);
    EXPECT_EQ(30, at(100, 100).g);
    const guitest::Rgb outside = at(400, 400);
    EXPECT_EQ(0, outside.r + outside.g + outside.b);
    EXPECT_EQ(255, image->getData()[((size_t)(image->getHeight() - 1 - 400) * image->getWidth() + 400) * 4 + 3]);
    image->release();
}

TEST_F(TransitionPixels, TheWipeOpensThePictureOfTheOldScreenFromTheCentre) {
    CLIENT_REQUIRE_GL(window.ready(), window.failure());
    OpenPanel(panel("A"), 0);   // at the bottom left
    OpenPanel(panel("B"), 3);
    panel("B")->GetRawPanel()->setPosition(CCPoint(700, 400));   // into the top right corner
    CCProgressTimer* wipe = dynamic_cast<CCProgressTimer*>(host->getChildByTag(49155));
    ASSERT_NE(nullptr, wipe);
    EXPECT_EQ(kCCProgressTimerTypeQuartarBar, wipe->getType());
    EXPECT_FALSE(touchOn());
    step(0.25f);
    EXPECT_FLOAT_EQ(50.f, wipe->getPercentage());
    ASSERT_TRUE(draw());
    EXPECT_TRUE(window.save("panels_mid_wipe.png"));
    // At 50 % the old screen (A at the bottom left, the city) stays in the
    // four corners, a quarter of each side; the new one, with B at the top
    // right, shows through the cross-shaped gap.
    expectPixel(1000, 560, kCity, "old screen in the top right corner, over B");
    expectPixel(40, 40, kPlain, "old screen: A in the bottom left corner");
    expectPixel(760, 420, kPlain, "B through the gap");
    expectPixel(1000, 420, kPlain, "B through the gap's arm");
    EXPECT_EQ(Log({"A init", "A show", "B init", "A overlapped"}), log);
    step(0.5f);
    EXPECT_EQ(nullptr, host->getChildByTag(49155));
    EXPECT_EQ("B show", log.back());
    EXPECT_TRUE(touchOn());
    ASSERT_TRUE(draw());
    expectPixel(1000, 560, kPlain, "B in the corner once the wipe is gone");
}

TEST_F(TransitionPixels, AStackWipeBeforeAnySnapshotOpensFromBlack) {
    CLIENT_REQUIRE_GL(window.ready(), window.failure());
    // Another node with the wipe's tag stays when the wipe's own node goes.
    CCNode* decoy = CCNode::create();
    host->addChild(decoy, 0, 49155);
    OpenPanel(panel("B"), 4);
    step(0.0625f);
    ASSERT_TRUE(draw());
    expectPixel(20, 20, {0, 0, 0}, "the black picture in the corner");
    step(1.f);
    ASSERT_TRUE(draw());
    expectPixel(20, 20, kCity, "gone");
    EXPECT_EQ(host, decoy->getParent());
}

TEST_F(TransitionPixels, CloudsSwapThePicturesBehindTwoClouds) {
    CLIENT_REQUIRE_GL(window.ready(), window.failure());
    CCRenderTexture* from = CUIManager::createSnapshotFromNode(nullptr);
    CCRenderTexture* to = CUIManager::createSnapshotFromNode(nullptr);
    CloudProgress* clouds = CloudProgress::create(from, to);
    ASSERT_NE(nullptr, clouds->getFirstCloud());
    const float w = 1136;
    struct Row {
        float set, stored;
        bool fromVisible;
        float fromScale, toScale, cloud1X, cloud2X;
    };
    const Row rows[] = {
        {0, 0, true, 1.f, 1.33f, -2.9f * w, 3.4f * w},
        {25, 25, true, 1.165f, 1.33f, -1.6f * w, 2.2f * w},
        {50, 50, false, 1.165f, 1.33f, -0.3f * w, 1.f * w},
        {75, 75, false, 1.165f, 1.165f, 1.f * w, -0.2f * w},
        {150, 100, false, 1.165f, 1.f, 2.3f * w, -1.4f * w},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.set);
        clouds->setPercentage(r.set);
        EXPECT_FLOAT_EQ(r.stored, clouds->getPercentage());
        EXPECT_EQ(r.fromVisible, from->isVisible());
        EXPECT_EQ(!r.fromVisible, to->isVisible());
        EXPECT_NEAR(r.fromScale, from->getScale(), 1e-4);
        EXPECT_NEAR(r.toScale, to->getScale(), 1e-4);
        EXPECT_NEAR(r.cloud1X, clouds->getFirstCloud()->getPositionX(), 1e-2);
        EXPECT_NEAR(r.cloud2X, clouds->getSecondCloud()->getPositionX(), 1e-2);
    }
    to->setScale(2.f);
    clouds->setPercentage(100);
    EXPECT_EQ(2.f, to->getScale()) << "the same value again changes nothing";
    EXPECT_EQ(-0.2f * 640, clouds->getFirstCloud()->getPositionY());
    EXPECT_TRUE(clouds->getSecondCloud()->isFlipY());

    // A cloud show: sound 140, the UI layer hidden meanwhile, its node gone at the end.
    OpenPanel(panel("C"), 6);
    EXPECT_EQ(Log{"effect Music/clouds.ogg"}, sound.log);
    EXPECT_NE(nullptr, dynamic_cast<CloudProgress*>(host->getChildByTag(49156)));
    EXPECT_FALSE(manager()->getUILayer()->isVisible());
    EXPECT_FALSE(touchOn());
    step(1.375f);
    EXPECT_EQ(nullptr, host->getChildByTag(49156));
    EXPECT_TRUE(manager()->getUILayer()->isVisible());
    EXPECT_TRUE(touchOn());
    EXPECT_EQ("C show", log.back());

    // A cloud hide ends in the plain hide.
    ClosePanel(panel("C"), 3, false);
    forget("C");
    EXPECT_NE(nullptr, dynamic_cast<CloudProgress*>(host->getChildByTag(53252)));
    step(1.375f);
    EXPECT_EQ(nullptr, host->getChildByTag(53252));
    EXPECT_EQ("C deleted", log.back());
    EXPECT_TRUE(touchOn());
    EXPECT_TRUE(manager()->getUILayer()->isVisible());
}

TEST_F(TransitionPixels, APanelUnderAMessageBoxAndTwoToasts) {
    CLIENT_REQUIRE_GL(window.ready(), window.failure());
    OpenPanel(panel("A"), 0);
    panel("A")->GetRawPanel()->setPosition(CCPoint(60, 300));
    CMessageBox::GetInst()->Open(2, "Spend 50 gold to try once more?");
    CPrompt::GetInst()->AddPromt("Not enough gold");
    CPrompt::GetInst()->AddPromt("The mine is protected");
    CPrompt::GetInst()->ShowPanel(GK_WHITE);
    step(0.25f);
    ASSERT_TRUE(draw());
    EXPECT_TRUE(window.save("panels_box_and_toasts.png"));
    // Beside the button labels.
    expectPixel(568 + 129 + 60, 320 - 107, {60, 150, 70}, "OK");
    expectPixel(568 - 127 - 60, 320 - 107, {170, 60, 50}, "Cancel");
}

}  // namespace
