// Containers, panels, node containers, lookups, layouts, clip rectangles
// and the colour layer, without a GL context.
#include "CCFileUtils.h"
#include "CCLayer.h"
#include "CCSprite.h"
#include "CCSpriteFrameCache.h"
#include "CCTextureCache.h"
#include "test_support.h"
#include "widget_test_support.h"
#include "widgets/UIHelper.h"
#include "widgets/UINodeContainer.h"
#include "widgets/UIPanel.h"

using namespace guitest;

namespace {

// Adds nothing to LayerTest; its layer and its container and box helpers are used as they are.
class Containers : public LayerTest {};

// Only the layout files set relative names; the tests set them here.
class Named : public UIWidget {
public:
    // A subclass may set the protected relative name directly; the widget is initialised before
    // the name is set.
    static Named* create(const char* name, const char* relativeName) {
        Named* w = new Named();
        w->init();
        w->setName(name);
        w->m_strRelativeLayoutName = relativeName;
        return w;
    }
};

// Names are joined by single spaces and a null pointer prints as "null", so four misses read "null
// null null null".
std::string names(const std::vector<UIWidget*>& widgets) {
    std::string s;
    for (UIWidget* w : widgets) s += std::string(s.empty() ? "" : " ") + (w ? w->getName() : "null");
    return s;
}

// A real picture from the source tree, used where a decodable file or sheet texture is needed.
const std::string kImage = std::string(CLIENT_SOURCE_DIR) + "/resources/uires/ui_3rd/logo/logo0.png";

}  // namespace

TEST_F(Containers, LookupsSearchDepthFirstFromTheRootItself) {
    //  root(tag 1) ─ a(tag 2, action 7) ─ a1(name "x", tag 3)
    //              └ b(name "x", tag 3, action 7, relative "rb") ─ b1(relative "deep")
    UIWidget* root = UIWidget::create();
    root->setName("root");
    root->setWidgetTag(1);
    UIWidget* a = Named::create("a", "ra");
    a->setWidgetTag(2);
    a->setActionTag(7);
    UIWidget* a1 = Named::create("x", "");
    a1->setWidgetTag(3);
    UIWidget* b = Named::create("x", "rb");
    b->setWidgetTag(3);
    b->setActionTag(7);
    root->addChild(a);
    root->addChild(b);
    a->addChild(a1);
    b->addChild(Named::create("b1", "deep"));
    UIHelper* helper = UIHelper::instance();
    // The search includes the root itself, so the root's own name finds the root.
    EXPECT_EQ(root, helper->seekWidgetByName(root, "root"));
    EXPECT_EQ(a1, helper->seekWidgetByName(root, "x"));   // a's subtree before b
    EXPECT_EQ(a1, root->getChildByName("x"));
    // getChildByTag also matches the root's own tag.
    EXPECT_EQ(root, root->getChildByTag(1));
    // a1 and b both have tag 3; depth-first order reaches a1 first.
    EXPECT_EQ(a1, helper->seekWidgetByTag(root, 3));
    // a and b both have action tag 7; a comes first as the earlier child.
    EXPECT_EQ(a, helper->seekActionWidgetByActionTag(root, 7));
    // A relative name is matched among the root's direct children.
    EXPECT_EQ(b, helper->seekWidgetByRelativeName(root, "rb"));
    EXPECT_EQ("null null null null",
              names({helper->seekWidgetByRelativeName(root, "deep"),   // direct children only
                     helper->seekWidgetByName(root, "missing"), helper->seekWidgetByName(nullptr, "x"),
                     helper->seekWidgetByTag(nullptr, 1)}));
    root->removeFromParentAndCleanup(true);
}

TEST_F(Containers, LinearAndRelativeLayoutsPlaceChildrenFromTheTopLeft) {
    UIContainerWidget* column = container("column", 0, 0, 300, 400);
    UIWidget* plain = box("plain", 0, 0, 100, 50);
    plain->setAnchorPoint(CCPoint(0.5f, 0.5f));
    UIContainerWidget* inner = container("inner", 0, 0, 120, 80);
    UIWidget* scaled = box("scaled", 0, 0, 40, 30);
    scaled->setScale(2.f);
    column->addChild(plain);
    column->addChild(inner);
    column->addChild(scaled);
    // Plain widgets are placed by their anchor point, containers by their
    // lower-left corner; sizes include the scale.
    column->setLayoutType(UI_LAYOUT_LINEAR_VERTICAL);
    // Vertical, from the top: plain (100x50, centred anchor) at y 400-25=375, inner (120x80) at
    // 375-25-80=270, scaled (40x30 times 2 is 80x60) at 270-60=210.
    EXPECT_EQ(CCPoint(50, 375), plain->getPosition());
    EXPECT_EQ(CCPoint(0, 270), inner->getPosition());
    EXPECT_EQ(CCPoint(0, 210), scaled->getPosition());
    column->setLayoutType(UI_LAYOUT_LINEAR_HORIZONTAL);
    // Horizontal, from the left: plain spans x 0..100, inner starts at 100 with y 400-80=320,
    // scaled at 100+120=220 with y 400-60=340.
    EXPECT_EQ(CCPoint(50, 375), plain->getPosition());
    EXPECT_EQ(CCPoint(100, 320), inner->getPosition());
    EXPECT_EQ(CCPoint(220, 340), scaled->getPosition());
    column->setLayoutType(UI_LAYOUT_RELATIVE);
    // Relative places each child at the top-left: inner at y 320, scaled at y 340.
    EXPECT_EQ(CCPoint(50, 375), plain->getPosition());
    EXPECT_EQ(CCPoint(0, 320), inner->getPosition());
    EXPECT_EQ(CCPoint(0, 340), scaled->getPosition());
    // A new size lays the children out again.
    column->setSize(CCSize(300, 500));
    // At height 500 inner moves to 500-80=420.
    EXPECT_EQ(CCPoint(0, 420), inner->getPosition());
    // Absolute leaves them where they are.
    column->setLayoutType(UI_LAYOUT_ABSOLUTE);
    column->setSize(CCSize(300, 100));
    EXPECT_EQ(CCPoint(0, 420), inner->getPosition());
    // An absolute layout reports no wrap size.
    EXPECT_EQ(CCSizeZero, column->getWrapSize());
    column->removeFromParentAndCleanup(true);
}

TEST_F(Containers, RectanglesInTheWorldAndInTheParent) {
    UIContainerWidget* panel = container("panel", 100, 50, 400, 300);
    panel->setScale(2.f);
    panel->setAnchorPoint(CCPoint(0, 0));
    UIWidget* child = box("child", 10, 20, 30, 40);
    child->setAnchorPoint(CCPoint(0.5f, 0.5f));
    panel->addChild(child);
    layer->addWidget(panel);
    // Scale 2 with a zero anchor gives a world rectangle of 800x600 at the panel's position.
    EXPECT_TRUE(CCRect(100, 50, 800, 600).equals(panel->getRect()));
    // The centred 30x40 child has its relative rectangle at (10-15, 20-20).
    EXPECT_TRUE(CCRect(10 - 15, 20 - 20, 30, 40).equals(child->getRelativeRect()));
    // In the world the child is scaled to 60x80 and its centre is at (100+20, 50+40).
    EXPECT_TRUE(CCRect(100 + 2 * 10 - 30, 50 + 2 * 20 - 40, 60, 80).equals(child->getRect()));
    EXPECT_FLOAT_EQ(-5.f, child->getRelativeLeftPos());
    EXPECT_FLOAT_EQ(40.f, child->getRelativeTopPos());
    // The child lies inside the panel's world rectangle.
    EXPECT_TRUE(child->checkBeVisibleInParent());
    child->setPosition(CCPoint(500, 20));   // world x 1070..1130: past the panel's right edge at 900
    EXPECT_FALSE(child->checkBeVisibleInParent());
}

TEST_F(Containers, ClipRectanglesIntersectWithEveryClippingAncestor) {
    UIContainerWidget* outer = container("outer", 100, 100, 200, 200, true);
    UIContainerWidget* inner = container("inner", 150, -50, 200, 200, true);   // world 250..450 x 50..250
    layer->addWidget(outer);
    outer->addChild(inner);
    EXPECT_TRUE(CCRect(100, 100, 200, 200).equals(outer->getClippingLayer()->getClippingRect()));
    // inner spans world 250..450 x 50..250; intersected with outer's 100..300 x 100..300 this
    // gives (250, 100, 50, 150).
    EXPECT_TRUE(CCRect(250, 100, 50, 150).equals(inner->getClippingLayer()->getClippingRect()));
    // No overlap: an empty rectangle, never a negative one.
    inner->setPosition(CCPoint(500, 500));
    // At (500, 500) inner lies wholly outside outer.
    const CCRect none = inner->getClippingLayer()->getClippingRect();
    EXPECT_EQ(0.f, none.size.width);
    EXPECT_EQ(0.f, none.size.height);
    // Inside a parent scaled by 2 the rectangle is twice the content size.
    outer->setClippingEnable(false);
    outer->setScale(2.f);
    outer->setAnchorPoint(CCPoint(0, 0));
    inner->setPosition(CCPoint(10, 10));
    // With outer no longer clipping, inner has no clipping parent.
    EXPECT_EQ(nullptr, inner->getClippingLayer()->getClippingParent());
    // Scale 2 and a zero anchor put inner at 100+2*10=120 on both axes, 400x400.
    EXPECT_TRUE(CCRect(120, 120, 400, 400).equals(inner->getClippingLayer()->getClippingRect()));
}

TEST_F(Containers, PanelBackgroundKeepsImageAndInsetsAcrossNineSliceSwitches) {
    UIPanel* panel = container<UIPanel>("panel", 0, 0, 300, 200);
    // An empty file name is ignored and no image is made.
    panel->setBackGroundImage("");   // ignored
    EXPECT_EQ(nullptr, panel->getBackGroundImage());
    panel->setBackGroundImage(kImage.c_str());
    ASSERT_NE(nullptr, dynamic_cast<CCSprite*>(panel->getBackGroundImage()));
    // The image sits under the children at z -1, centred in the 300x200 panel.
    EXPECT_EQ(-1, panel->getBackGroundImage()->getZOrder());
    EXPECT_EQ(CCPoint(150, 100), panel->getBackGroundImage()->getPosition());
    // Insets are set before the switch so they must survive it.
    panel->setBackGroundImageCapInsets(CCRect(10, 10, 20, 20));
    panel->setBackGroundImageScale9Enable(true);
    CCScale9Sprite* nine = dynamic_cast<CCScale9Sprite*>(panel->getBackGroundImage());
    ASSERT_NE(nullptr, nine);
    EXPECT_TRUE(CCRect(10, 10, 20, 20).equals(nine->getCapInsets()));
    // The nine-slice image is stretched to the panel size and follows later resizes, re-centred at
    // (200, 50).
    EXPECT_EQ(CCSize(300, 200), nine->getPreferredSize());
    panel->setSize(CCSize(400, 100));
    EXPECT_EQ(CCSize(400, 100), nine->getPreferredSize());
    EXPECT_EQ(CCPoint(200, 50), nine->getPosition());
    panel->setBackGroundImageScale9Enable(false);
    EXPECT_NE(nullptr, dynamic_cast<CCSprite*>(panel->getBackGroundImage()));
    // Switching back to a sprite keeps the file name.
    EXPECT_EQ(kImage, panel->getBackGroundImageFileName());
    panel->setBackGroundImageScale9Enable(true);
    // The insets survive a second switch.
    EXPECT_TRUE(CCRect(10, 10, 20, 20).equals(
        static_cast<CCScale9Sprite*>(panel->getBackGroundImage())->getCapInsets()));
    // Colour and opacity reach the image.
    panel->setColor(ccc3(10, 20, 30));
    panel->setOpacity(100);
    CCRGBAProtocol* image = dynamic_cast<CCRGBAProtocol*>(panel->getBackGroundImage());
    // The panel's colour and opacity are passed on to the image.
    EXPECT_EQ(20, image->getColor().g);
    EXPECT_EQ(100, image->getOpacity());
    panel->removeBackGroundImage();
    EXPECT_EQ(nullptr, panel->getBackGroundImage());
    panel->removeFromParentAndCleanup(true);
    // Drops the logo texture so it does not stay in the shared cache.
    CCTextureCache::sharedTextureCache()->removeAllTextures();
}

TEST_F(Containers, PanelBackgroundColourLayersFollowTypeAndSize) {
    UIPanel* panel = container<UIPanel>("panel", 0, 0, 300, 200);
    panel->setBackGroundColor(ccc3(200, 0, 0));
    panel->setBackGroundColorOpacity(128);
    panel->setBackGroundColorType(PANEL_COLOR_SOLID);
    // The colour layer belongs to the panel's clipping layer.
    CCLayerColor* solid = panel->getClippingLayer()->getBackgroundLayer();
    ASSERT_NE(nullptr, solid);
    EXPECT_EQ(200, solid->getColor().r);
    EXPECT_EQ(128, solid->getOpacity());
    EXPECT_EQ(CCSize(300, 200), solid->getContentSize());
    // The colour layer sits below the background image at -1.
    EXPECT_LT(solid->getZOrder(), -1);   // under the background image
    panel->setBackGroundColor(ccc3(0, 0, 255), ccc3(255, 0, 0));
    panel->setBackGroundColorType(PANEL_COLOR_GRADIENT);
    CCLayerColor* gradient = panel->getClippingLayer()->getBackgroundLayer();
    ASSERT_NE(nullptr, gradient);
    // Switching to a gradient leaves one child in the container node; the solid layer is removed.
    EXPECT_EQ(1u, panel->getContainerNode()->getChildrenCount());   // the solid layer is gone
    // The default vector (0, -1) runs from the start colour at the top to the
    // end colour at the bottom (corners bl, br, tl, tr).
    const ccColor4F* corners = gradient->getSquareColors();
    // The end colour (red) is at the bottom corners, the start colour (blue) at the top, and the
    // earlier opacity of 128 carries over to the gradient's alpha.
    EXPECT_FLOAT_EQ(1.f, corners[0].r);
    EXPECT_FLOAT_EQ(0.f, corners[0].b);
    EXPECT_FLOAT_EQ(1.f, corners[3].b);
    EXPECT_FLOAT_EQ(128 / 255.f, corners[3].a);
    // The gradient follows the panel's new size.
    panel->setSize(CCSize(50, 60));
    EXPECT_EQ(CCSize(50, 60), gradient->getContentSize());
    panel->setBackGroundColorType(PANEL_COLOR_NONE);
    // Type none removes the colour layer.
    EXPECT_EQ(nullptr, panel->getClippingLayer()->getBackgroundLayer());
    panel->removeFromParentAndCleanup(true);
}

TEST_F(Containers, NodeContainerHoldsEachNodeOnce) {
    UINodeContainer* host = UINodeContainer::create();
    layer->addWidget(host);
    CCNode* node = CCNode::create();
    // Baseline count before the container takes any reference.
    const unsigned int pooled = node->retainCount();
    host->addCCNode(node);
    // A second add of the same node and a null node are both ignored.
    host->addCCNode(node);
    host->addCCNode(nullptr);
    EXPECT_EQ(pooled + 2, node->retainCount());   // the list and the render node
    EXPECT_EQ(host->getContainerNode(), node->getParent());
    // Removing with cleanup gives back both references and detaches the node.
    host->removeCCNode(true);
    EXPECT_EQ(pooled, node->retainCount());
    EXPECT_EQ(nullptr, node->getParent());
    host->addCCNode(node);
    layer->removeWidgetAndCleanUp(host, true);   // releases what it hosts
    EXPECT_EQ(pooled, node->retainCount());
}

TEST_F(Containers, SpriteSheetsAreLoadedOnceForLayouts) {
    testsupport::TempDir dir;
    // The sheet is a copy of the logo, named as the plist's textureFileName.
    dir.write("sheet.png", testsupport::readFile(kImage));
    dir.write("ui.plist",
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict><key>logo</key><dict>"
              "<key>frame</key><string>{{0,0},{32,16}}</string><key>offset</key><string>{0,0}</string>"
              "<key>rotated</key><false/><key>sourceSize</key><string>{32,16}</string></dict></dict>"
              "<key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key>"
              "<string>sheet.png</string></dict></dict></plist>");
    const std::string plist = dir.path() + "/ui.plist";
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    UIHelper* helper = UIHelper::instance();
    // An empty path is ignored and not recorded as loaded.
    helper->addSpriteFrame("");
    EXPECT_FALSE(helper->isSpriteFrameLoaded(""));
    helper->addSpriteFrame(plist.c_str());
    EXPECT_TRUE(helper->isSpriteFrameLoaded(plist.c_str()));
    EXPECT_NE(nullptr, cache->spriteFrameByName("logo"));
    // Loaded once: after the cache forgets it, the helper does not load it again.
    cache->removeSpriteFrames();
    helper->addSpriteFrame(plist.c_str());
    // Keeps the missing-frame message out of the test output.
    testsupport::LogCapture quiet;
    EXPECT_EQ(nullptr, cache->spriteFrameByName("logo"));
    CCTextureCache::sharedTextureCache()->removeAllTextures();
}

TEST_F(Containers, ColourLayerStartsWhiteAndFadesItsWidgets) {
    UILayerRGBA* tinted = UILayerRGBA::create();
    UIWidget* w = box("w", 0, 0, 10, 10);
    tinted->addWidget(w);
    // The layer starts white with both colour and opacity cascading on.
    EXPECT_TRUE(ccc3BEqual(ccWHITE, tinted->getColor()));
    EXPECT_TRUE(tinted->isCascadeColorEnabled());
    EXPECT_TRUE(tinted->isCascadeOpacityEnabled());
    tinted->setOpacity(128);
    tinted->setColor(ccc3(255, 0, 255));
    CCRGBAProtocol* node = dynamic_cast<CCRGBAProtocol*>(w->getContainerNode());
    // The layer's opacity and magenta colour reach the widget's container node as displayed
    // values.
    EXPECT_EQ(128, node->getDisplayedOpacity());
    EXPECT_EQ(255, node->getDisplayedColor().r);
    EXPECT_EQ(0, node->getDisplayedColor().g);
    // Opacity is not multiplied into the colour.
    EXPECT_FALSE(tinted->isOpacityModifyRGB());
}

TEST_F(Containers, CloneCopiesPropertiesAndChildren) {
    UIPanel* panel = container<UIPanel>("panel", 10, 20, 300, 200, true);
    panel->setWidgetTag(5);
    panel->setTouchEnable(true);
    panel->setBackGroundColorType(PANEL_COLOR_SOLID);
    panel->addChild(box("child", 1, 2, 3, 4));
    // The copy must be a UIPanel that carries the name, tag, touch, position, clipping, width and
    // colour layer.
    UIWidget* copy = panel->clone();
    ASSERT_NE(nullptr, dynamic_cast<UIPanel*>(copy));
    EXPECT_STREQ("panel", copy->getName());
    EXPECT_EQ(5, copy->getWidgetTag());
    EXPECT_TRUE(copy->isTouchEnable());
    EXPECT_EQ(CCPoint(10, 20), copy->getPosition());
    EXPECT_TRUE(copy->isClippingEnable());
    EXPECT_EQ(300.f, static_cast<UIPanel*>(copy)->getWidth());
    EXPECT_NE(nullptr, static_cast<UIPanel*>(copy)->getClippingLayer()->getBackgroundLayer());
    ASSERT_NE(nullptr, copy->getChildByName("child"));
    // The child is cloned as a new object at the same position, not shared.
    EXPECT_NE(panel->getChildByName("child"), copy->getChildByName("child"));
    EXPECT_EQ(CCPoint(1, 2), copy->getChildByName("child")->getPosition());
    copy->removeFromParentAndCleanup(true);
    panel->removeFromParentAndCleanup(true);
}
