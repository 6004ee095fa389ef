// Panels that paint the whole screen opaquely hide what lies beneath them:
// which panel covers, frame by frame, on a stepped clock; then, in the
// offscreen window, what the director draws under a covering panel and
// that the frame is the same picture as one drawn without skipping.
#include <cstring>

#include "pixel_support.h"
#include "CCLayer.h"
#include "CCScale9Sprite.h"
#include "CCScene.h"
#include "CCSprite.h"
#include "ccGLStateCache.h"
#include "panel_test_support.h"
#include "panels/CMessageBox.h"
#include "widgets/UIImageView.h"
#include "widgets/UIPanel.h"

using namespace paneltest;

namespace {

class CoverTest : public PanelTest {
protected:
    RecordingPanel* open(const std::string& label, const char* layout, int kind) {
        RecordingPanel* p = panel(label);
        p->m_path = layout;
        OpenPanel(p, kind);
        return p;
    }
    void close(const std::string& label, int kind) {
        IBasePanel* p = panel(label);
        forget(label);
        ClosePanel(p, kind, false);
    }
    static CCNode* cover() { return manager()->coveringNode(); }
    // The node a full-screen colour panel covers with.
    CCNode* fill(const std::string& label) {
        auto* layer = dynamic_cast<UIClippingLayer*>(panel(label)->GetRawPanel()->getContainerNode());
        return layer ? layer->getBackgroundLayer() : nullptr;
    }
};

// A panel covers from the frame its show transition ends until its hide
// begins; sliding in or out it shows what lies beneath.
TEST_F(CoverTest, ASettledOpaqueFullScreenPanelCoversUntilItsHideBegins) {
    open("A", "panel/plain.json", 0);
    EXPECT_EQ(nullptr, cover()) << "a small panel covers nothing";
    open("B", "panel/cover.json", 1);
    EXPECT_EQ(nullptr, cover()) << "sliding in";
    step(0.25f);
    EXPECT_EQ(nullptr, cover()) << "still sliding";
    step(0.125f);
    ASSERT_NE(nullptr, fill("B"));
    EXPECT_EQ(fill("B"), cover());
    close("B", 1);
    EXPECT_EQ(nullptr, cover()) << "sliding out";
    step(0.5f);
    EXPECT_EQ(nullptr, cover());
    open("C", "panel/cover.json", 0);
    EXPECT_EQ(fill("C"), cover()) << "shown without a transition: at once";
}

// The cover is checked every frame: moved, faded, hidden, shaken off the
// edge or turned, the panel uncovers what lies beneath; translucent boxes
// over it do not change what it hides.
TEST_F(CoverTest, MovingFadingOrHidingThePanelUncoversAtOnce) {
    open("B", "panel/cover.json", 0);
    UIWidget* root = panel("B")->GetRawPanel();
    CMessageBox::GetInst()->Open(0, "A box over it");
    step(0.5f);
    EXPECT_EQ(fill("B"), cover()) << "the box's dimming covers nothing";
    root->setPosition(CCPoint(0.5f, 0));
    EXPECT_EQ(nullptr, cover()) << "half a point off the left edge";
    root->setPosition(CCPointZero);
    root->setOpacity(254);
    EXPECT_EQ(nullptr, cover()) << "fading";
    root->setOpacity(255);
    root->setVisible(false);
    EXPECT_EQ(nullptr, cover());
    root->setVisible(true);
    manager()->getUILayer()->setVisible(false);
    EXPECT_EQ(nullptr, cover()) << "the whole UI layer hidden (clouds)";
    manager()->getUILayer()->setVisible(true);
    manager()->getUILayer()->setScale(1.2f);
    EXPECT_EQ(fill("B"), cover()) << "scaled up it still holds the screen";
    manager()->getUILayer()->setScale(0.9f);
    EXPECT_EQ(nullptr, cover());
    manager()->getUILayer()->setScale(1.f);
    root->setRotation(1.f);
    EXPECT_EQ(nullptr, cover());
    root->setRotation(0.f);
    EXPECT_EQ(fill("B"), cover());
    CMessageBox::GetInst()->Hide();
}

// A picture covers when every pixel of it is opaque, drawn plainly or in
// nine slices; the panel drawn last that covers is the one answered.
TEST_F(CoverTest, AnOpaquePictureCoversAndTheHighestCoverWins) {
    RecordingPanel* under = open("A", "panel/cover.json", 0);
    RecordingPanel* top = open("P", "panel/picture_cover.json", 0);
    auto* bg = dynamic_cast<UIImageView*>(top->GetChilderByName("bg"));
    ASSERT_NE(nullptr, bg);
    EXPECT_NE(nullptr, dynamic_cast<CCSprite*>(bg->getImage()));
    EXPECT_EQ(bg->getImage(), cover());
    bg->setTexture("ui/box_backing.png");   // translucent
    EXPECT_EQ(fill("A"), cover()) << "the panel beneath covers instead";
    bg->setTexture("ui/opaque.png");
    bg->setScale9Enable(true);
    bg->setScale(1.f);
    bg->setScale9Size(CCSize(1136, 640));
    ASSERT_NE(nullptr, dynamic_cast<extension::CCScale9Sprite*>(bg->getImage()));
    EXPECT_EQ(bg->getImage(), cover());
    bg->setScale9Size(CCSize(1136, 600));
    EXPECT_EQ(fill("A"), cover());
    bg->setScale9Size(CCSize(1136, 640));

    // Two groups down, as in a page of a page view.
    UIWidget* root = top->GetRawPanel();
    ASSERT_TRUE(root->removeChild(bg, false));
    UIPanel* outer = UIPanel::create();
    UIPanel* inner = UIPanel::create();
    inner->addChild(bg);
    outer->addChild(inner);
    root->addChild(outer);
    EXPECT_EQ(bg->getImage(), cover());
    close("P", 0);
    EXPECT_EQ(fill("A"), cover());
    EXPECT_NE(nullptr, under->GetRawPanel());
}

// Counts its own draws.
class DrawCounter : public CCNode {
public:
    static DrawCounter* create() {
        DrawCounter* node = new DrawCounter();
        node->init();
        node->autorelease();
        return node;
    }
    void draw() override { ++draws; }
    int draws = 0;
};

class CoverPixels : public PanelTest {
protected:
    CoverPixels() { director = testsupport::ClientScope::Director::Kept; }
    void SetUp() override {
        PanelTest::SetUp();
        useResources();
        if (!window.ready()) return;
        scene = CCScene::create();
        scene->retain();
        host->addChild(CCLayerColor::create(ccc4(40, 90, 60, 255), 1136, 640), -1);
        host->onExit();   // the director enters it with the scene
        scene->addChild(host);
        CCDirector* director = CCDirector::sharedDirector();
        director->setFixedDeltaTime(1.f / 64);
        director->runWithScene(scene);
        CCDirector::s_endFrameHook = [this] {
            if (m_frame) m_frame->release();
            m_frame = ccCaptureFrame();
        };
        frame();
    }
    void TearDown() override {
        CCDirector::s_endFrameHook = nullptr;
        if (m_frame) m_frame->release();
        if (scene) {
            host->retain();
            host->removeFromParentAndCleanup(false);
            host->onEnter();
            host->release();
            scene->release();
        }
        PanelTest::TearDown();
    }
    // One frame of the director: the panel's timers, then the draw. Answers
    // the draw calls it took.
    unsigned frame() {
        ccGLResetDrawCallCount();
        CCDirector::sharedDirector()->mainLoop();
        return ccGLDrawCallCount();
    }
    // The same scene drawn whole, nothing skipped.
    unsigned drawWhole() {
        ccGLResetDrawCallCount();
        EXPECT_TRUE(window.draw(scene));
        return ccGLDrawCallCount();
    }
    // Whether the director's last frame and the window's last draw hold
    // the same pixels.
    bool samePicture() {
        CCImage* whole = window.frame();
        if (!m_frame || !whole || m_frame->getDataLen() != whole->getDataLen()) return false;
        return std::memcmp(m_frame->getData(), whole->getData(), m_frame->getDataLen()) == 0;
    }

    guitest::OffscreenWindow window;
    CCScene* scene = nullptr;
    CCImage* m_frame = nullptr;
};

TEST_F(CoverPixels, NothingBeneathACoveringPanelIsDrawnAndItComesBackWhenItCloses) {
    CLIENT_REQUIRE_GL(window.ready(), window.failure());
    RecordingPanel* below = panel("A");
    OpenPanel(below, 0);
    DrawCounter* counter = DrawCounter::create();
    below->GetRawPanel()->getContainerNode()->addChild(counter);
    const unsigned alone = frame();
    EXPECT_EQ(1, counter->draws);

    RecordingPanel* top = panel("B");
    top->m_path = "panel/cover.json";
    OpenPanel(top, 1);
    frame();
    EXPECT_EQ(2, counter->draws) << "drawn while the cover slides in";
    for (int i = 0; i < 24; ++i) frame();
    const int before = counter->draws;
    const unsigned covered = frame();
    EXPECT_EQ(before, counter->draws) << "nothing beneath is drawn";
    const unsigned whole = drawWhole();
    EXPECT_LT(covered, whole);
    EXPECT_LE(covered, alone);
    EXPECT_TRUE(samePicture()) << "the covered frame looks as if all were drawn";
    EXPECT_TRUE(window.save("panels_covered.png"));

    ClosePanel(top, 0, false);
    forget("B");
    const int atClose = counter->draws;
    frame();
    EXPECT_EQ(atClose + 1, counter->draws) << "drawn again the frame it is uncovered";
    drawWhole();
    EXPECT_TRUE(samePicture());
}

}  // namespace
