// The layout cache and widget factory on the fixtures under
// tests/fixtures/layouts (GUI editor 1.x exports: keys the factory does not
// read, legacy null keys, sprite frames of the listed sheets, paths with
// sub-folders and spaces, an absolute path from the author's machine) and on
// small files written by the tests.
#include <gtest/gtest.h>
#include <json/value.h>

#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "CCAutoreleasePool.h"
#include "CCDirector.h"
#include "CCFileUtils.h"
#include "client_scope.h"
#include "core/json/CSJsonDictionary.h"
#include "layout/CCSReaderEx.h"
#include "layout/JsonLoader.h"
#include "layout/WidgetFactory.h"
#include "layout/XNode.h"
#include "layout_art.h"
#include "test_support.h"
#include "widgets/UIButton.h"
#include "widgets/UICheckBox.h"
#include "widgets/UIHelper.h"
#include "widgets/UIImageView.h"
#include "widgets/UILabel.h"
#include "widgets/UILabelAtlas.h"
#include "widgets/UIListView.h"
#include "widgets/UILoadingBar.h"
#include "widgets/UIPageView.h"
#include "widgets/UIScrollView.h"
#include "widgets/UISlider.h"
#include "widgets/UITextArea.h"
#include "widgets/UITextField.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

const char* const kEveryKind = "panel/every_kind.json";

// A game panel class built from a layout as an instance of its own class.
class CardPanel : public UIPanel {
public:
    static CardPanel* create() {
        CardPanel* panel = new CardPanel();
        if (panel->init()) return panel;
        delete panel;
        return nullptr;
    }
};

// A text area that starts centred, to tell an alignment left alone from one
// set to 0.
class CentredArea : public UITextArea {
public:
    static CentredArea* create() {
        CentredArea* area = new CentredArea();
        if (!area->init()) {
            delete area;
            return nullptr;
        }
        area->setTextHorizontalAlignment(1);
        return area;
    }
};

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        client.emplace(testsupport::ClientScope::Services{});
        files = CCFileUtils::sharedFileUtils();
        art = dir.path() + "/";
        layouttest::writeLayoutArt(art);
        files->setDefaultResourceRootPath(art);
        files->setSearchPaths({art, testsupport::fixture("layouts") + "/", CLIENT_SOURCE_DIR "/resources/"});
        files->purgeCachedEntries();
    }
    void TearDown() override {
        for (UIWidget* root : roots) root->removeFromParentAndCleanup(true);
        client.reset();
    }

    // A tree of the layout, released after the test.
    UIWidget* build(const std::string& path) {
        UIWidget* root = createWidgetByName(path);
        if (root) roots.push_back(root);
        return root;
    }
    template <class T = UIWidget>
    T* find(UIWidget* root, const char* name) {
        T* widget = dynamic_cast<T*>(UIHelper::instance()->seekWidgetByName(root, name));
        EXPECT_NE(nullptr, widget) << name << " is missing or of another class";
        return widget;
    }
    // A layout of one widget tree written under panel/ in the test folder.
    std::string layout(const std::string& name, const std::string& widgetTree) {
        dir.write("panel/" + name, "{\"textures\": [], \"widgetTree\": " + widgetTree + "}");
        files->purgeCachedEntries();
        return "panel/" + name;
    }
    static CCSize sizeOf(CCNode* node) { return node->getContentSize(); }

    std::optional<testsupport::ClientScope> client;
    testsupport::TempDir dir;
    std::string art;
    CCFileUtils* files = nullptr;
    std::vector<UIWidget*> roots;
};

}  // namespace

TEST(LayoutClassCodes, SixteenNamesCaseSensitiveOthersZero) {
    const char* names[] = {"Button",    "CheckBox",  "Label",  "LabelAtlas", "LoadingBar", "ScrollView",
                           "TextArea",  "TextButton", "TextField", "ImageView", "Panel",     "Slider",
                           "ListView",  "PageView",  "LabelBMFont", "DragPanel"};
    for (int code = 1; code <= 16; ++code) {
        EXPECT_EQ(code, GetClassTypeCode(names[code - 1])) << names[code - 1];
        EXPECT_STREQ(names[code - 1], GetClassTypeName(code));
    }
    for (const char* other : {"button", "BUTTON", "Button ", "Widget", "UIButton", ""}) {
        EXPECT_EQ(0, GetClassTypeCode(other)) << "\"" << other << "\"";
    }
    EXPECT_STREQ("", GetClassTypeName(0));
    EXPECT_STREQ("", GetClassTypeName(17));
}

// The factory's tables have nothing for code 0, negative codes and codes
// past the last; a node read with such a code is made as nothing, and so is
// a kind whose constructor gives no widget (its children with it).
TEST(LayoutFactory, CodesOutsideTheTableAndConstructorsThatGiveNothingMakeNoWidget) {
    for (int code : {0, -1, -2147483647 - 1, (int)LAYOUT_CLASS_COUNT, 999}) {
        EXPECT_EQ(nullptr, widgetConstructorForCode(code)) << code;
        EXPECT_EQ(nullptr, widgetCreatorForCode(code)) << code;
        Json::Value node(Json::objectValue);
        node["classtypecode1"] = code;
        node["children"][0]["classtypecode1"] = (int)LAYOUT_CLASS_PANEL;
        XNode* xnode = XNode::create(node);
        EXPECT_EQ(0, xnode->getClassCode()) << code;
        EXPECT_EQ(nullptr, xnode->genWidget()) << code;
        delete xnode;
    }
    XNodeOptions options;
    for (int code = 1; code < LAYOUT_CLASS_COUNT; ++code) {
        EXPECT_NE(nullptr, widgetConstructorForCode(code)) << code;
        ASSERT_NE(nullptr, widgetCreatorForCode(code)) << code;
        EXPECT_EQ(nullptr, widgetCreatorForCode(code)(options, nullptr)) << code << " without a constructor";
    }
    Json::Value panel(Json::objectValue);
    panel["classtypecode1"] = (int)LAYOUT_CLASS_PANEL;
    panel["children"][0]["classtypecode1"] = (int)LAYOUT_CLASS_BUTTON;
    XNode* xnode = XNode::create(panel);
    struct NoWidget : UIPanel {
        static NoWidget* create() { return nullptr; }
    };
    EXPECT_EQ(nullptr, xnode->genWidgetMeta<NoWidget>()) << "a constructor that gives null";
    for (WidgetCreator creator : {createLabelBMFont, createDragPanel}) {
        EXPECT_EQ(nullptr, creator(options, widgetConstructorForCode(LAYOUT_CLASS_PANEL)));
    }
    delete xnode;
    CCPoolManager::sharedPoolManager()->pop();
}

// One editor export with every kind the factory makes: classes, the options
// each setup applies, and the results that depend on the order of the calls.
TEST_F(LayoutTest, EveryKindIsBuiltWithItsOptions) {
    testsupport::LogCapture log;
    UIWidget* root = build(kEveryKind);
    ASSERT_NE(nullptr, root);
    ASSERT_NE(nullptr, dynamic_cast<UIPanel*>(root));
    EXPECT_STREQ("root", root->getName());
    EXPECT_EQ(18u, root->getChildren()->count());
    EXPECT_TRUE(UIHelper::instance()->isSpriteFrameLoaded((art + "ui/sheets/common sheet.plist").c_str()));
    EXPECT_FLOAT_EQ(CCDirector::sharedDirector()->getWinSize().width, UIHelper::instance()->getFileDesignWidth());

    // Every kind: tag, action tag, touch, position, z-order, visibility.
    UIButton* ok = find<UIButton>(root, "btn_ok");
    EXPECT_EQ(2, ok->getWidgetTag());
    EXPECT_EQ(12, ok->getActionTag());
    EXPECT_TRUE(ok->isTouchEnable());
    EXPECT_EQ(2, ok->getWidgetZOrder());
    EXPECT_TRUE(ok->isVisible());
    EXPECT_FLOAT_EQ(110, ok->getPosition().x);
    EXPECT_FLOAT_EQ(1, ok->getScaleX());
    // Nine-slice with both sizes: the pictures take the size; the missing
    // disabled picture falls back to the normal one.
    EXPECT_TRUE(ok->isScale9Enabled());
    EXPECT_FLOAT_EQ(160, sizeOf(ok->getNormalImage()).width);
    EXPECT_FLOAT_EQ(56, sizeOf(ok->getPressedImage()).height);
    EXPECT_EQ("ui/common/btn normal.png", ok->getDisabledTextureName());
    // One size zero: no size applied, the picture keeps its own.
    UIButton* half = find<UIButton>(root, "btn_half9");
    EXPECT_TRUE(half->isScale9Enabled());
    EXPECT_FLOAT_EQ(layouttest::kButton.w, sizeOf(half->getNormalImage()).width);
    // resourceType 1: the frame of the listed sheet.
    UIButton* star = find<UIButton>(root, "btn_star");
    EXPECT_FLOAT_EQ(layouttest::kStarFrame.w, sizeOf(star->getNormalImage()).width);
    UIImageView* starView = find<UIImageView>(root, "img_star");
    EXPECT_FLOAT_EQ(layouttest::kStarFrame.h, sizeOf(starView->getValidNode()).height);
    // A path from the author's machine loads nothing and breaks nothing.
    EXPECT_STREQ("C:/Users/artist/Documents/CocoStudio/ui/Resources/ui/common/gem.png",
                 find<UIImageView>(root, "img_author")->getTextureFile());

    UITextButton* text = find<UITextButton>(root, "btn_text");
    EXPECT_EQ(24, text->getFontSize()) << "24.6 truncated";
    EXPECT_FLOAT_EQ(150, sizeOf(text->getNormalImage()).width);

    // Check boxes: the selected background from its own key when the file
    // has one, else from the disabled key.
    UICheckBox* sound = find<UICheckBox>(root, "chk_sound");
    EXPECT_FLOAT_EQ(layouttest::kBox.w, sizeOf(sound->getRenderer(0)).width);
    EXPECT_FLOAT_EQ(layouttest::kBoxPressed.w, sizeOf(sound->getRenderer(1)).width);
    EXPECT_FLOAT_EQ(layouttest::kBoxDisabled.w, sizeOf(sound->getRenderer(3)).width);
    UICheckBox* legacy = find<UICheckBox>(root, "chk_legacy");
    EXPECT_FLOAT_EQ(layouttest::kBoxDisabled.w, sizeOf(legacy->getRenderer(1)).width);
    EXPECT_FLOAT_EQ(layouttest::kBoxDisabled.w, sizeOf(legacy->getRenderer(3)).width);

    UILabel* title = find<UILabel>(root, "lbl_title");
    EXPECT_EQ(30, title->getFontSize());
    EXPECT_STREQ("Every kind from one layout", title->getStringValue());
    EXPECT_EQ(0xFF78E6FFu, title->getTextColor()) << "(255, 230, 120), red in the low byte";
    EXPECT_STREQ("90210", find<UILabelAtlas>(root, "atlas_gold")->getStringValue());

    // The loading bar starts empty whatever the file says; the slider's
    // percent is truncated.
    UILoadingBar* bar = find<UILoadingBar>(root, "bar_hp");
    EXPECT_FLOAT_EQ(0, bar->getPercent());
    EXPECT_FLOAT_EQ(layouttest::kBarFill.w, bar->getTotalWidth());
    UISlider* slider = find<UISlider>(root, "slider_volume");
    EXPECT_EQ(42, slider->getPercent());
    EXPECT_FLOAT_EQ(layouttest::kBarTrack.w, slider->getBarLength());
    EXPECT_FLOAT_EQ(layouttest::kBarTrack.w * 0.42f - layouttest::kBarTrack.w / 2.f,
                    slider->getSlidBall()->getPosition().x);

    // Text area: the text colour and the widget colour from one key set; the
    // horizontal alignment present (1), the vertical absent.
    UITextArea* area = find<UITextArea>(root, "txt_desc");
    EXPECT_EQ(0xFFC8FFC8u, area->getTextColor()) << "(200, 255, 200)";
    EXPECT_EQ(200, area->getColor().r);
    EXPECT_EQ(e_align_center, area->getRichLabel()->getDefaultAlignment());
    EXPECT_STREQ("A text area wraps its text inside the area and aligns it in the middle.", area->getStringValue());

    UITextField* field = find<UITextField>(root, "field_name");
    EXPECT_STREQ("Your name", field->getTextField()->getPlaceHolder());
    EXPECT_EQ(160, field->getTextField()->getColor().b);

    // Panel kinds: size, colour type, background picture and insets, children.
    UIScrollView* scroll = find<UIScrollView>(root, "scroll_cards");
    EXPECT_FLOAT_EQ(330, sizeOf(scroll->getClippingLayer()).width);
    EXPECT_EQ(PANEL_COLOR_SOLID, scroll->getClippingLayer()->getColorType());
    EXPECT_EQ(220, scroll->getClippingLayer()->getBGColorOpacity());
    EXPECT_EQ(4u, scroll->getChildren()->count());
    EXPECT_NE(nullptr, find<UIListView>(root, "list_rows"));
    UIPageView* pages = find<UIPageView>(root, "pages");
    EXPECT_EQ(PANEL_COLOR_GRADIENT, pages->getClippingLayer()->getColorType());
    EXPECT_EQ(2u, pages->getChildren()->count());
    UIPanel* nine = find<UIPanel>(root, "panel_nine");
    EXPECT_TRUE(nine->isBackGroundImageScale9Enabled());
    EXPECT_FLOAT_EQ(16, nine->getBackGroundImageCapInsets().size.width);
    EXPECT_EQ("ui/common/panel bg.png", nine->getBackGroundImageFileName());

    // Nothing in the file is a kind the factory leaves out.
    EXPECT_EQ(0u, log.count("is not a kind the factory makes"));
}

// No "options": the struct's defaults (strings empty); options present but
// empty, null or of the wrong type: the reader's defaults.
TEST_F(LayoutTest, DefaultsOfMissingAndMalformedOptions) {
    const std::string path = layout("defaults.json",
                                    "{\"classname\": \"Panel\", \"children\": ["
                                    "  {\"classname\": \"Label\"},"
                                    "  {\"classname\": \"Label\", \"options\": {}},"
                                    "  {\"classname\": \"Label\", \"options\": {\"name\": null, \"x\": null, "
                                    "   \"visible\": 1, \"tag\": \"7\", \"scaleX\": \"2\", \"ZOrder\": 3.9, "
                                    "   \"colorR\": 1e12, \"fontSize\": 1e300, \"text\": 12}}]}");
    UIWidget* root = build(path);
    ASSERT_NE(nullptr, root);
    ASSERT_EQ(3u, root->getChildren()->count());
    UILabel* bare = static_cast<UILabel*>(root->getChildren()->objectAtIndex(0));
    EXPECT_STREQ("", bare->getName());
    EXPECT_FLOAT_EQ(0.5f, bare->getPosition().x);
    EXPECT_FLOAT_EQ(0.5f, bare->getPosition().y);
    EXPECT_FLOAT_EQ(0.5f, bare->getScaleX());
    EXPECT_FLOAT_EQ(0.5f, bare->getScaleY());
    EXPECT_FLOAT_EQ(0.5f, bare->getRotation());
    EXPECT_FALSE(bare->isVisible());
    EXPECT_EQ(0, bare->getOpacity());
    EXPECT_EQ(255, bare->getColor().r);
    EXPECT_EQ(255, bare->getColor().b);
    EXPECT_FLOAT_EQ(0.5f, bare->getAnchorPoint().x);

    XNode* tree = JsonLoader::sharedLoader()->getXNodeFromPath(path);
    const XNodeOptions& empty = tree->getChildren()[1]->getOptions();
    EXPECT_EQ("default", empty.name);
    EXPECT_EQ("default", empty.text);
    EXPECT_EQ("default", empty.startCharMap);
    EXPECT_FALSE(empty.hasHAlignment);
    EXPECT_TRUE(empty.normalData.path.empty());
    EXPECT_STREQ("default", static_cast<UILabel*>(root->getChildren()->objectAtIndex(1))->getName());

    const XNodeOptions& odd = tree->getChildren()[2]->getOptions();
    EXPECT_EQ("default", odd.name) << "a legacy null";
    EXPECT_FLOAT_EQ(0.5f, odd.x);
    EXPECT_TRUE(odd.visible) << "numbers convert to booleans";
    EXPECT_EQ(0, odd.tag) << "texts are not numbers";
    EXPECT_FLOAT_EQ(0.5f, odd.scaleX);
    EXPECT_EQ(3, odd.ZOrder) << "reals truncate";
    EXPECT_EQ(255, odd.colorR) << "out of the int range";
    EXPECT_EQ(0, odd.fontSize) << "out of the float range";
    EXPECT_EQ("default", odd.text);
}

TEST_F(LayoutTest, TreesAreBuiltFromOneReadUntilTheKeyIsErased) {
    const std::string path = layout("cached.json",
                                    "{\"classname\": \"Panel\", \"options\": {\"name\": \"first\"}, "
                                    "\"children\": [{\"classname\": \"Button\", \"options\": {\"name\": \"b\"}}]}");
    JsonLoader* loader = JsonLoader::sharedLoader();
    cs::CSJsonDictionary* compiled = loader->getLayoutDictionary(path);
    ASSERT_NE(nullptr, compiled);
    EXPECT_EQ(LAYOUT_CLASS_PANEL, compiled->getItemIntValue("classtypecode1", -1));
    EXPECT_FALSE(compiled->isKeyValidate("classname"));
    EXPECT_EQ(compiled, loader->getLayoutDictionary(path));

    UIWidget* one = build(path);
    // The file changes on disk: the cache does not read it again.
    layout("cached.json", "{\"classname\": \"Panel\", \"options\": {\"name\": \"second\"}}");
    UIWidget* two = build(path);
    ASSERT_NE(nullptr, one);
    ASSERT_NE(nullptr, two);
    EXPECT_NE(one, two);
    EXPECT_STREQ("first", two->getName());
    UIWidget* button = UIHelper::instance()->seekWidgetByName(one, "b");
    button->setName("renamed");
    EXPECT_NE(nullptr, UIHelper::instance()->seekWidgetByName(two, "b")) << "the trees share nothing";
    EXPECT_EQ(loader->getXNodeFromPath(path), loader->getXNodeFromPath(path));

    loader->eraseKey(path);
    EXPECT_STREQ("second", build(path)->getName());
    loader->eraseKey("panel/never_read.json");
}

// Missing, empty or NUL-first: the message on standard output, null all the
// way, nothing cached (the next request reads again). Not JSON, or no
// widget tree: one log line, the same nulls.
TEST_F(LayoutTest, UnreadableLayoutsGiveNullAndAreReadAgain) {
    JsonLoader* loader = JsonLoader::sharedLoader();
    testsupport::LogCapture log;
    for (const char* name : {"panel/missing.json", "panel/empty.json", "panel/nul.json"}) {
        if (std::string(name) == "panel/empty.json") dir.write(name, "");
        if (std::string(name) == "panel/nul.json") dir.write(name, std::string("\0{}", 3));
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(nullptr, loader->getLayoutDictionary(name));
        EXPECT_EQ(nullptr, loader->getXNodeFromPath(name));
        EXPECT_EQ(nullptr, createWidgetByName(name));
        const std::string out = ::testing::internal::GetCapturedStdout();
        const std::string line = std::string("read json file[") + name + "] error!\n";
        EXPECT_EQ(line + line + line, out) << name;
    }
    for (const char* text : {"{\"widgetTree\": ", "[1, 2]", "{\"widgetTree\": 3}"}) {
        log.clear();
        dir.write("panel/bad.json", text);
        EXPECT_EQ(nullptr, createWidgetByName("panel/bad.json")) << text;
        EXPECT_EQ(1u, log.count("panel/bad.json")) << text;
    }

    // The missing file appears: the next request reads it.
    layout("missing.json", "{\"classname\": \"ImageView\", \"options\": {\"name\": \"late\"}}");
    UIWidget* late = build("panel/missing.json");
    ASSERT_NE(nullptr, late);
    EXPECT_STREQ("late", late->getName());
}

// LabelBMFont, DragPanel, and class names outside the table make no widget:
// each is left out with its subtree and one log line; siblings stay.
TEST_F(LayoutTest, KindsWithoutWidgetsAreLeftOutWithTheirChildren) {
    testsupport::LogCapture log;
    UIWidget* root = build("panel/skipped_kinds.json");
    ASSERT_NE(nullptr, root);
    std::vector<std::string> names;
    for (unsigned i = 0; i < root->getChildren()->count(); ++i)
        names.push_back(static_cast<UIWidget*>(root->getChildren()->objectAtIndex(i))->getName());
    EXPECT_EQ((std::vector<std::string>{"before", "after"}), names);
    EXPECT_EQ(5u, log.count("is not a kind the factory makes"));
    for (const char* name : {"bitmap_font", "drag", "lower_case", "unknown_kind", "\"no_class_name\""})
        EXPECT_EQ(1u, log.count(name)) << name;
    EXPECT_EQ(0u, log.count("inside_")) << "one line for a subtree";
    EXPECT_EQ(1u, log.count("is not a widget object"));

    // A root the factory does not make: no tree.
    log.clear();
    EXPECT_EQ(nullptr, build(layout("bitmap_root.json", "{\"classname\": \"LabelBMFont\", \"children\": "
                                                        "[{\"classname\": \"Panel\"}]}")));
    EXPECT_EQ(1u, log.count("panel/bitmap_root.json"));
}

// A game class as the root: the root is an instance of it with the root
// node's options; children as usual. A root the kind's setup cannot take
// gets the common options and a log line.
TEST_F(LayoutTest, GenWidgetMetaMakesTheRootOfTheGivenClass) {
    XNode* tree = JsonLoader::sharedLoader()->getXNodeFromPath(kEveryKind);
    ASSERT_NE(nullptr, tree);
    CardPanel* card = tree->genWidgetMeta<CardPanel>();
    ASSERT_NE(nullptr, card);
    roots.push_back(card);
    EXPECT_STREQ("root", card->getName());
    EXPECT_EQ(PANEL_COLOR_GRADIENT, card->getClippingLayer()->getColorType());
    EXPECT_EQ(18u, card->getChildren()->count());

    const std::string areas = layout("areas.json",
                                     "{\"classname\": \"TextArea\", \"options\": {\"name\": \"absent\"}}");
    const std::string zero = layout("area_zero.json",
                                    "{\"classname\": \"TextArea\", \"options\": {\"name\": \"zero\", "
                                    "\"hAlignment\": 0}}");
    CentredArea* absent = JsonLoader::sharedLoader()->getXNodeFromPath(areas)->genWidgetMeta<CentredArea>();
    CentredArea* set = JsonLoader::sharedLoader()->getXNodeFromPath(zero)->genWidgetMeta<CentredArea>();
    roots.push_back(absent);
    roots.push_back(set);
    EXPECT_EQ(e_align_center, absent->getRichLabel()->getDefaultAlignment()) << "left alone";
    EXPECT_EQ(e_align_left, set->getRichLabel()->getDefaultAlignment());

    testsupport::LogCapture log;
    CardPanel* wrong = JsonLoader::sharedLoader()->getXNodeFromPath(areas)->genWidgetMeta<CardPanel>();
    ASSERT_NE(nullptr, wrong);
    roots.push_back(wrong);
    EXPECT_STREQ("absent", wrong->getName());
    EXPECT_EQ(1u, log.count("a TextArea node was given a widget of another class"));
}

// Sizes a layout can state but no picture can have: the widgets are built,
// their text is not drawn (one line each), and nothing is converted out of
// range on the way.
TEST_F(LayoutTest, OutsizedTextIsNotDrawn) {
    const std::string path = layout("outsized.json",
                                    "{\"classname\": \"Panel\", \"children\": ["
                                    "  {\"classname\": \"TextField\", \"options\": {\"name\": \"field\", "
                                    "   \"width\": 20000, \"height\": 20000, \"text\": \"hi\"}},"
                                    "  {\"classname\": \"TextArea\", \"options\": {\"name\": \"area\", "
                                    "   \"fontSize\": 2147483648, \"areaWidth\": 4e9, \"areaHeight\": -1e30, "
                                    "   \"text\": \"hi\"}}]}");
    ASSERT_LT(testsupport::readFile(dir.path() + "/" + path).size(), 400u);
    testsupport::LogCapture log;
    UIWidget* root = build(path);
    ASSERT_NE(nullptr, root);
    UITextField* field = find<UITextField>(root, "field");
    ASSERT_NE(nullptr, field);
    EXPECT_EQ(nullptr, field->getTextField()->getTexture());
    // The place holder's draw, then the text's: one line each.
    EXPECT_EQ(log.count("ccRenderText: text bitmap image size 20000x20000 refused"), 2u);
    UITextArea* area = find<UITextArea>(root, "area");
    ASSERT_NE(nullptr, area);
    EXPECT_EQ(area->getFontKey(), "font/main.ttf_2147483647");
    EXPECT_EQ(area->getRichLabel()->getPreferredSize().w, -1);   // INT_MAX cut to 16 bits
    EXPECT_EQ(area->getRichLabel()->getPreferredSize().h, 0);    // INT_MIN cut to 16 bits
}

// A picture name that would leave the resource folders (absolute, or a
// ".." part with either separator) gives no picture and one line, even
// when the file it names exists; names with sub-folders and spaces load.
TEST_F(LayoutTest, PicturesOutsideTheResourceFoldersAreRefused) {
    const struct {
        std::string path;
        bool loads;
    } cases[] = {
        {"ui/common/box pressed.png", true},
        {"ui/../ui/common/box.png", false},
        {art + "ui/common/box.png", false},
        {"ui\\common\\..\\..\\..\\box.png", false},
        {"../../../../../../etc/passwd", false},
    };
    std::string children;
    for (size_t i = 0; i < std::size(cases); ++i) {
        Json::Value image;
        image["path"] = cases[i].path;
        image["resourceType"] = 0;
        children += std::string(i ? ", " : "") + "{\"classname\": \"ImageView\", \"options\": {\"name\": \"img" +
                    std::to_string(i) + "\", \"fileNameData\": " + image.toStyledString() + "}}";
    }
    const std::string path = layout("outside.json", "{\"classname\": \"Panel\", \"children\": [" + children + "]}");
    testsupport::LogCapture log;
    UIWidget* root = build(path);
    ASSERT_NE(nullptr, root);
    size_t refused = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].path);
        UIImageView* view = find<UIImageView>(root, ("img" + std::to_string(i)).c_str());
        ASSERT_NE(nullptr, view);
        EXPECT_EQ(cases[i].loads ? cases[i].path : std::string(), view->getTextureFile());
        EXPECT_EQ(cases[i].loads ? (float)layouttest::kBoxPressed.w : 0.f, sizeOf(view->getValidNode()).width);
        refused += !cases[i].loads;
    }
    EXPECT_EQ(refused, log.count("refused: it would be read from outside the resource folders"));
}

TEST_F(LayoutTest, SheetsOutsideTheResourceFoldersAreNeverOpened) {
    static std::vector<std::string> opened;
    opened.clear();
    dir.write("panel/sheets.json",
              "{\"textures\": [\"../../../../../../etc/passwd\", \"/etc/passwd\", \"ui\\\\..\\\\..\\\\passwd\"], "
              "\"widgetTree\": {\"classname\": \"Panel\", \"options\": {\"name\": \"root\"}}}");
    files->purgeCachedEntries();
    testsupport::LogCapture log;
    CCFileUtils::setOpenObserver([](const std::string& opened_path) { opened.push_back(opened_path); });
    UIWidget* root = build("panel/sheets.json");
    CCFileUtils::setOpenObserver(nullptr);
    EXPECT_NE(nullptr, root) << "the widgets are built without the refused sheets";
    for (const std::string& path : opened) EXPECT_EQ(path.find("passwd"), std::string::npos) << path;
    EXPECT_EQ(3u, log.count("is outside the resource folders; not loaded"));
}
