// Screens of the sample content built by the layout factory and drawn into
// the offscreen window: the login screen, the city and the message box over
// the city. Each frame is saved in the working folder (content_login.png,
// content_city.png, content_messagebox.png) to be looked at, and checked
// where the layouts' pictures must show.
//
// A program of its own: glyph textures are made once per font for the
// whole process, so they must be made while the GL context exists.
#include "pixel_support.h"
#include "CCFileUtils.h"
#include "client_scope.h"
#include "layout/JsonLoader.h"
#include "test_support.h"
#include "widgets/UIHelper.h"
#include "widgets/UITextArea.h"
#include "widgets/UILayer.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using guitest::Rgb;

namespace {

const std::string kResources = CLIENT_SOURCE_DIR "/resources/";

// Pixels within the tolerance of the colour, in a square of the given
// half-size around (x, y): a label or an edge may cross the exact point.
bool shows(const guitest::OffscreenWindow& window, int x, int y, Rgb expected, int tolerance = 16) {
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            const Rgb got = window.at(x + dx, y + dy);
            if (std::abs(got.r - expected.r) <= tolerance && std::abs(got.g - expected.g) <= tolerance &&
                std::abs(got.b - expected.b) <= tolerance)
                return true;
        }
    return false;
}

// Draws the layouts stacked in one scene and saves the frame. The message
// box's text, which the program fills, is given one here.
bool drawScreen(guitest::OffscreenWindow& window, const std::vector<std::string>& layouts, const char* file) {
    CCScene* scene = CCScene::create();
    UILayer* layer = UILayer::create();
    scene->addChild(layer);
    for (const std::string& layout : layouts) {
        UIWidget* root = createWidgetByName(layout);
        EXPECT_NE(nullptr, root) << layout;
        if (!root) return false;
        layer->addWidget(root);
        if (auto* text = dynamic_cast<UITextArea*>(UIHelper::instance()->seekWidgetByName(root, "text_1_tx")))
            text->setText("Not enough gold to occupy this mine.");
    }
    scene->onEnter();
    const bool drawn = window.draw(scene);
    EXPECT_TRUE(window.save(file));
    scene->onExit();
    return drawn;
}

}  // namespace

TEST(SampleScreens, LoginCityAndMessageBox) {
    guitest::OffscreenWindow window;
    CLIENT_REQUIRE_GL(window.ready(), window.failure());
    // Made after the window and gone before it: the caches are let go while
    // its context exists, and its director stays.
    testsupport::ClientScope client({"effect shaders"}, testsupport::ClientScope::Director::Kept);
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    files->setDefaultResourceRootPath(kResources);
    files->setSearchPaths({kResources});
    files->purgeCachedEntries();

    // Login: sky at the top, the green enter button, the gold title.
    ASSERT_TRUE(drawScreen(window, {"panel/create_role_panel.json"}, "content_login.png"));
    EXPECT_TRUE(shows(window, 40, 620, {66, 106, 160}, 30));
    EXPECT_TRUE(shows(window, 460, 125, {76, 168, 96}, 30));
    EXPECT_TRUE(shows(window, 400, 375, {236, 184, 64}, 30));
    // City: grass around the centred town square and its fountain.
    ASSERT_TRUE(drawScreen(window, {"panel/city_panel.json"}, "content_city.png"));
    EXPECT_TRUE(shows(window, 568, 320, {86, 152, 210}, 30));
    EXPECT_TRUE(shows(window, 20, 320, {126, 178, 98}, 30));
    // The message box over the city: its dark box and its green OK button.
    ASSERT_TRUE(drawScreen(window, {"panel/city_panel.json", "panel/messagebox_panel.json"}, "content_messagebox.png"));
    EXPECT_TRUE(shows(window, 330, 440, {38, 46, 64}, 20));
    EXPECT_TRUE(shows(window, 697, 214, {76, 168, 96}, 30));
}
