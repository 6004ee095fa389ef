// The editor export with every kind (tests/fixtures/layouts/panel/
// every_kind.json) built by the layout cache and drawn into the offscreen
// window. The frame is saved as layout_every_kind.png in the working folder
// (it is meant to be looked at), and its pixels checked where the layout's
// backgrounds and pictures must show.
//
// A program of its own: glyph textures are made once per font for the
// whole process, so they must be made while the GL context exists.
#include "pixel_support.h"
#include "layout_art.h"
#include "CCFileUtils.h"
#include "client_scope.h"
#include "layout/JsonLoader.h"
#include "test_support.h"
#include "widgets/UILayer.h"

using namespace cocos2d;
using namespace cocos2d::extension;
using guitest::Rgb;

namespace {

bool near(Rgb a, Rgb b, int tolerance = 12) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

::testing::AssertionResult shows(const guitest::OffscreenWindow& window, int x, int y, Rgb expected) {
    const Rgb got = window.at(x, y);
    if (near(got, expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is " << got.r << "," << got.g << "," << got.b
                                         << ", expected about " << expected.r << "," << expected.g << ","
                                         << expected.b;
}

}  // namespace

TEST(LayoutPixels, EveryKindFromOneLayout) {
    guitest::OffscreenWindow window;
    CLIENT_REQUIRE_GL(window.ready(), window.failure());
    // Made after the window and gone before it: the caches are let go while
    // its context exists, and its director stays.
    testsupport::ClientScope client({"effect shaders"}, testsupport::ClientScope::Director::Kept);
    testsupport::TempDir dir;
    const std::string art = dir.path() + "/";
    layouttest::writeLayoutArt(art);
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    files->setDefaultResourceRootPath(art);
    files->setSearchPaths({art, testsupport::fixture("layouts") + "/", CLIENT_SOURCE_DIR "/resources/"});
    files->purgeCachedEntries();

    CCScene* scene = CCScene::create();
    UILayer* layer = UILayer::create();
    scene->addChild(layer);
    UIWidget* root = createWidgetByName("panel/every_kind.json");
    ASSERT_NE(nullptr, root);
    layer->addWidget(root);
    scene->onEnter();
    ASSERT_TRUE(window.draw(scene));
    EXPECT_TRUE(window.save("layout_every_kind.png"));

    // The root's gradient: its start colour at the top, its end at the bottom.
    EXPECT_TRUE(shows(window, 1130, 636, {34, 44, 74}));
    EXPECT_TRUE(shows(window, 1130, 4, {70, 90, 130}));
    // The nine-slice button at (110, 540), 160 x 56: its face inside, the
    // background just outside its stretched edge.
    EXPECT_TRUE(shows(window, 110, 540, {60, 125, 222}));
    EXPECT_FALSE(shows(window, 110 - 85, 540, {60, 125, 222}));
    // The star frame of the listed sheet, not the sheet's magenta.
    EXPECT_TRUE(shows(window, 1000, 540, {255, 200, 40}));
    // The scroll view's solid background (opacity 220 over the gradient)
    // between its items, and the nine-slice panel's face.
    EXPECT_TRUE(shows(window, 24, 154, {25, 32, 51}));
    EXPECT_TRUE(shows(window, 1030, 220, {225, 215, 190}));
    scene->onExit();
}
