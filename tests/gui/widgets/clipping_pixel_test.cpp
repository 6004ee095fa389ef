// Clipping containers drawn into the offscreen window: full-window quads
// are cut to each clip rectangle, nested rectangles intersect, and a
// sibling drawn after a nested clipper is cut by its parent's rectangle
// again; a gradient background runs from its start colour at the top to its
// end colour at the bottom. The frame is saved as gui_clipping_layer.png in the working folder.
#include "pixel_support.h"
#include "test_support.h"
#include "widgets/UILayer.h"
#include "widgets/UINodeContainer.h"
#include "widgets/UIPanel.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using guitest::Rgb;

namespace {

// A quad of one colour over the world rectangle, hosted by a widget inside
// a container whose world origin is `origin`.
UINodeContainer* quad(const ccColor4B& colour, const CCPoint& origin, const CCRect& world) {
    UINodeContainer* host = UINodeContainer::create();
    host->setPosition(world.origin - origin);
    host->addCCNode(CCLayerColor::create(colour, world.size.width, world.size.height));
    return host;
}

UIPanel* clippingPanel(const CCPoint& pos, const CCSize& size) {
    UIPanel* panel = UIPanel::create();
    panel->setSize(size);
    panel->setPosition(pos);
    panel->setClippingEnable(true);
    return panel;
}

}  // namespace

TEST(ClippingPixels, ClipRectanglesCutFullWindowQuads) {
    guitest::OffscreenWindow window;
    CLIENT_REQUIRE_GL(window.ready(), window.failure());

    //  outer: world 100..500 x 100..400, red under it all
    //  inner (inside outer): world 400..800 x 250..550, green under it all
    //  then a blue strip inside outer, drawn after inner: 120..600 x 120..160
    CCScene* scene = CCScene::create();
    UILayer* layer = UILayer::create();
    scene->addChild(layer);
    UIPanel* outer = clippingPanel(CCPoint(100, 100), CCSize(400, 300));
    layer->addWidget(outer);
    const CCRect everywhere(0, 0, 1136, 640);
    outer->addChild(quad(ccc4(255, 0, 0, 255), CCPoint(100, 100), everywhere));
    UIPanel* inner = clippingPanel(CCPoint(300, 150), CCSize(400, 300));
    outer->addChild(inner);
    inner->addChild(quad(ccc4(0, 255, 0, 255), CCPoint(400, 250), everywhere));
    outer->addChild(quad(ccc4(0, 0, 255, 255), CCPoint(100, 100), CCRect(120, 120, 480, 40)));
    // Beside them, a panel's gradient background: blue at the top to red at the bottom.
    UIPanel* gradient = UIPanel::create();
    gradient->setSize(CCSize(300, 150));
    gradient->setPosition(CCPoint(700, 50));
    gradient->setBackGroundColor(ccc3(0, 0, 255), ccc3(255, 0, 0));
    gradient->setBackGroundColorType(PANEL_COLOR_GRADIENT);
    layer->addWidget(gradient);

    ASSERT_TRUE(window.draw(scene));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST)) << "the outermost clipper turns the scissor test off again";
    CCImage* frame = window.frame();
    ASSERT_EQ(1136, frame->getWidth());
    ASSERT_EQ(640, frame->getHeight());
    EXPECT_TRUE(window.save("gui_clipping_layer.png"));
    auto at = [&window](int x, int y) { return window.at(x, y); };
    const struct {
        int x, y;
        Rgb expected;
        const char* where;
    } probes[] = {
        {50, 50, {0, 0, 0}, "outside everything"},
        {102, 380, {255, 0, 0}, "inside outer only"},
        {498, 398, {0, 255, 0}, "inside both, near outer's corner"},
        {402, 252, {0, 255, 0}, "inside both, near inner's corner"},
        {502, 300, {0, 0, 0}, "inside inner, outside outer"},
        {700, 500, {0, 0, 0}, "inside inner only, far"},
        {450, 140, {0, 0, 255}, "strip drawn after inner, inside outer"},
        {550, 140, {0, 0, 0}, "strip past outer's right edge"},
        {300, 405, {0, 0, 0}, "above outer"},
    };
    const Rgb top = at(850, 198), bottom = at(850, 52);
    EXPECT_TRUE(top.b > 240 && top.r < 15) << "gradient top " << top.r << "," << top.b;
    EXPECT_TRUE(bottom.r > 240 && bottom.b < 15) << "gradient bottom " << bottom.r << "," << bottom.b;
    for (const auto& probe : probes) {
        const Rgb got = at(probe.x, probe.y);
        EXPECT_TRUE(got.r == probe.expected.r && got.g == probe.expected.g && got.b == probe.expected.b)
            << probe.where << " (" << probe.x << "," << probe.y << "): " << got.r << "," << got.g << "," << got.b;
    }
    scene->cleanup();
}
