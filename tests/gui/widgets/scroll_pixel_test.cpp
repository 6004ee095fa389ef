// A clipping scroll view part way down its rows and a page view part way
// through a turn, drawn into the offscreen window: rows and pages are cut
// at the views' edges and nothing shows outside them. The frame is saved
// as gui_scroll_and_page_views.png in the working folder.
#include <string>

#include "CCLabelTTF.h"
#include "pixel_support.h"
#include "test_support.h"
#include "widgets/UILayer.h"
#include "widgets/UINodeContainer.h"
#include "widgets/UIPageView.h"
#include "widgets/UIScrollView.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using guitest::Rgb;

namespace {

// A solid panel of the given size with a centred white caption.
UIPanel* captioned(const CCSize& size, const ccColor3B& colour, const std::string& caption, float fontSize) {
    UIPanel* panel = UIPanel::create();
    panel->setSize(size);
    panel->setBackGroundColor(colour);
    panel->setBackGroundColorType(PANEL_COLOR_SOLID);
    UINodeContainer* text = UINodeContainer::create();
    text->setPosition(CCPoint(size.width / 2, size.height / 2));
    CCLabelTTF* label = CCLabelTTF::create(caption.c_str(), "font/main.ttf", fontSize);
    label->setColor(ccWHITE);
    text->addCCNode(label);
    panel->addChild(text);
    return panel;
}

}  // namespace

TEST(ScrollPixels, ViewsMidScrollAreCutAtTheirEdges) {
    guitest::OffscreenWindow window;
    CLIENT_REQUIRE_GL(window.ready(), window.failure());

    CCScene* scene = CCScene::create();
    UILayer* layer = UILayer::create();
    scene->addChild(layer);

    // Rows of 70 points, 80 apart, in a 400 x 480 view at (60, 80); then
    // scrolled up by 115 points, so rows 2 and 8 are cut at the edges.
    UIScrollView* rows = UIScrollView::create();
    rows->setSize(CCSize(400, 480));
    rows->setPosition(CCPoint(60, 80));
    rows->setClippingEnable(true);
    rows->setBackGroundColor(ccc3(40, 40, 40));
    rows->setBackGroundColorType(PANEL_COLOR_SOLID);
    const ccColor3B shades[] = {ccc3(200, 60, 60), ccc3(60, 160, 60), ccc3(60, 90, 200)};
    for (int i = 0; i < 12; ++i) {
        UIPanel* row = captioned(CCSize(380, 70), shades[i % 3], "Row " + std::to_string(i + 1), 28);
        row->setPosition(CCPoint(10, 405 - 80 * i));
        rows->addChild(row);
    }
    layer->addWidget(rows);
    rows->setMoveDirection(SCROLLVIEW_MOVE_DIR_UP);
    EXPECT_TRUE(rows->scrollChildren(115));

    // Three pages in a 480 x 360 view at (580, 140), dragged 200 points
    // toward the next page.
    UIPageView* pages = UIPageView::create();
    pages->setSize(CCSize(480, 360));
    pages->setPosition(CCPoint(580, 140));
    const ccColor3B pageShades[] = {ccc3(220, 120, 30), ccc3(30, 150, 170), ccc3(150, 60, 170)};
    for (int i = 0; i < 3; ++i) {
        pages->addPage(captioned(CCSize(480, 360), pageShades[i], "Page " + std::to_string(i + 1), 48));
    }
    layer->addWidget(pages);
    pages->movePages(-200);

    ASSERT_TRUE(window.draw(scene));
    EXPECT_TRUE(window.save("gui_scroll_and_page_views.png"));
    const struct {
        int x, y;
        Rgb expected;
        const char* where;
    } probes[] = {
        {75, 550, {60, 160, 60}, "row 2's lower part at the top edge"},
        {75, 570, {0, 0, 0}, "row 2's upper part, cut above the view"},
        {75, 95, {60, 160, 60}, "row 8's upper part at the bottom edge"},
        {75, 70, {0, 0, 0}, "row 8's lower part, cut below the view"},
        {65, 300, {40, 40, 40}, "the view's background beside the rows"},
        {600, 160, {220, 120, 30}, "page 1, two fifths gone"},
        {1050, 160, {30, 150, 170}, "page 2 coming in"},
        {570, 160, {0, 0, 0}, "page 1 cut at the view's left edge"},
        {1070, 160, {0, 0, 0}, "right of the page view"},
    };
    for (const auto& probe : probes) {
        const Rgb got = window.at(probe.x, probe.y);
        EXPECT_TRUE(got.r == probe.expected.r && got.g == probe.expected.g && got.b == probe.expected.b)
            << probe.where << " (" << probe.x << "," << probe.y << "): " << got.r << "," << got.g << "," << got.b;
    }
    scene->cleanup();
}
