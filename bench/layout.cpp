// Building a 200-widget panel from a layout file, against making the same
// widgets by hand in the same run:
// - from the cached layout (what every panel after the first costs):
//   createWidgetByName on a layout already read, per widget;
// - from a cold cache: the layout's key erased before each build, so the
//   file is read, parsed, compiled and decoded again;
// - the peer: the same 200 widgets made by code, each kind's create() and
//   the setters a hand-written panel would call (name, position, visibility,
//   picture or text), no layout at all.
// Pictures are in the texture cache for all three (the first build loads
// them), so the figures compare the widget trees, not image decoding.
// Alternating, per widget.  Run from a release build:  bench_layout [--rounds N]
#include "Alternate.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cocos2d.h"
#include "layout/JsonLoader.h"
#include "widgets/UIButton.h"
#include "widgets/UICheckBox.h"
#include "widgets/UIImageView.h"
#include "widgets/UILabel.h"
#include "widgets/UILoadingBar.h"
#include "widgets/UIPanel.h"
#include "widgets/UISlider.h"

USING_NS_CC;
using namespace cocos2d::extension;

namespace {

const int kPanels = 9;
const int kWidgets = 200;   // the root, 9 panels of 21 widgets, a slider
// The slider's ball is a button the slider makes for itself.
const int kTreeWidgets = kWidgets + 1;
const char* const kLayout = "panel/bench_200.json";

struct Row {
    const char* kind;
    int count;
};
// The 21 widgets of each panel.
const Row kPanelRows[] = {{"Button", 6}, {"ImageView", 5}, {"Label", 5}, {"CheckBox", 3}, {"LoadingBar", 1},
                          {"TextButton", 1}};

std::string image(const char* path) { return std::string("{\"path\": \"") + path + "\", \"plistFile\": null, \"resourceType\": 0}"; }

std::string node(const char* kind, const std::string& name, int x, int y, const std::string& extra,
                 const std::string& children = "") {
    return std::string("{\"classname\": \"") + kind + "\", \"name\": null, \"children\": [" + children +
           "], \"options\": {\"name\": \"" + name + "\", \"x\": " + std::to_string(x) + ", \"y\": " +
           std::to_string(y) +
           ", \"scaleX\": 1, \"scaleY\": 1, \"rotation\": 0, \"visible\": true, \"opacity\": 255, "
           "\"touchAble\": true, \"layoutParameter\": null, \"ignoreSize\": true" +
           extra + "}}";
}

std::string widgetOptions(const char* kind) {
    const std::string k = kind;
    if (k == "Button" || k == "TextButton")
        return ", \"normalData\": " + image("bench/btn.png") + ", \"pressedData\": " + image("bench/btn on.png") +
               ", \"disabledData\": " + image("") + ", \"text\": \"Go\", \"fontSize\": 20";
    if (k == "ImageView") return ", \"fileNameData\": " + image("bench/icon.png");
    if (k == "Label") return ", \"text\": \"Level 12\", \"fontSize\": 20, \"fontName\": \"Arial\"";
    if (k == "CheckBox")
        return ", \"backGroundBoxData\": " + image("bench/box.png") + ", \"frontCrossData\": " + image("bench/icon.png");
    return ", \"textureData\": " + image("bench/btn.png") + ", \"percent\": 60";
}

std::string layoutText() {
    std::string panels;
    for (int p = 0; p < kPanels; ++p) {
        std::string children;
        int i = 0;
        for (const Row& row : kPanelRows) {
            for (int n = 0; n < row.count; ++n, ++i) {
                if (!children.empty()) children += ",";
                children += node(row.kind, "w_" + std::to_string(p) + "_" + std::to_string(i), 40 + 50 * (i % 7),
                                 30 + 40 * (i / 7), widgetOptions(row.kind));
            }
        }
        if (!panels.empty()) panels += ",";
        panels += node("Panel", "panel_" + std::to_string(p), 120 * p, 0,
                       ", \"width\": 360, \"height\": 140, \"colorType\": 1, \"bgColorOpacity\": 200", children);
    }
    panels += "," + node("Slider", "slider", 500, 600,
                         ", \"barFileNameData\": " + image("bench/btn.png") + ", \"ballNormalData\": " +
                             image("bench/icon.png") + ", \"percent\": 30");
    return "{\"textures\": [], \"version\": \"1.2.0.1\", \"widgetTree\": " +
           node("Panel", "root", 0, 0, ", \"width\": 1136, \"height\": 640", panels) + "}";
}

void writePicture(const std::string& path, int w, int h) {
    std::vector<unsigned char> rgba((size_t)w * h * 4, 170);
    CCImage picture;
    picture.initWithImageData(rgba.data(), (int)rgba.size(), CCImage::kFmtRawData, w, h, 8);
    picture.saveToFile(path.c_str(), false);
}

// Removes the layout's folder when the program ends.
struct RemoveAtExit {
    std::string path;
    ~RemoveAtExit() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};
RemoveAtExit g_folder;

// The layout and its pictures in a folder of their own, once per run.
void setUp() {
    static bool done = false;
    if (done) return;
    done = true;
    CCLogSetQuiet(true);
    char folder[] = "/tmp/bench_layout_XXXXXX";
    if (!mkdtemp(folder)) return;
    g_folder.path = folder;
    const std::string root = std::string(folder) + "/";
    for (const char* sub : {"bench", "panel"}) std::filesystem::create_directories(root + sub);
    writePicture(root + "bench/btn.png", 80, 40);
    writePicture(root + "bench/btn on.png", 80, 40);
    writePicture(root + "bench/icon.png", 40, 40);
    writePicture(root + "bench/box.png", 36, 36);
    FILE* f = std::fopen((root + kLayout).c_str(), "wb");
    const std::string text = layoutText();
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    CCFileUtils::sharedFileUtils()->setSearchPaths({root, CLIENT_SOURCE_DIR "/resources/"});
}

int countWidgets(UIWidget* widget) {
    int n = 1;
    CCArray* children = widget->getChildren();
    for (unsigned i = 0; children && i < children->count(); ++i)
        n += countWidgets(static_cast<UIWidget*>(children->objectAtIndex(i)));
    return n;
}

// A tree that came out smaller than the layout says (a kind not built, a
// file not found) would make the figures compare different work.
bool checkTree(const char* what, UIWidget* root) {
    const int n = root ? countWidgets(root) : 0;
    if (root) root->removeFromParentAndCleanup(true);
    if (n == kTreeWidgets) return true;
    std::fprintf(stderr, "bench_layout: the %s tree has %d widgets, not %d\n", what, n, kTreeWidgets);
    return false;
}

template <class T>
T* placed(UIWidget* parent, const std::string& name, float x, float y) {
    T* widget = T::create();
    widget->setName(name.c_str());
    widget->setPosition(CCPoint(x, y));
    widget->setVisible(true);
    widget->setTouchEnable(true);
    parent->addChild(widget);
    return widget;
}

// The peer: the same tree by hand.
UIWidget* handBuilt() {
    UIPanel* root = UIPanel::create();
    root->setName("root");
    root->setSize(CCSize(1136, 640));
    for (int p = 0; p < kPanels; ++p) {
        UIPanel* panel = placed<UIPanel>(root, "panel_" + std::to_string(p), 120.f * p, 0);
        panel->setSize(CCSize(360, 140));
        panel->setBackGroundColorType(PANEL_COLOR_SOLID);
        panel->setBackGroundColorOpacity(200);
        int i = 0;
        auto at = [&](int n) { return std::make_pair(40.f + 50 * (n % 7), 30.f + 40 * (n / 7)); };
        const std::string prefix = "w_" + std::to_string(p) + "_";
        for (int n = 0; n < 6; ++n, ++i)
            placed<UIButton>(panel, prefix + std::to_string(i), at(i).first, at(i).second)
                ->setTextures("bench/btn.png", "bench/btn on.png", "");
        for (int n = 0; n < 5; ++n, ++i)
            placed<UIImageView>(panel, prefix + std::to_string(i), at(i).first, at(i).second)
                ->setTexture("bench/icon.png");
        for (int n = 0; n < 5; ++n, ++i) {
            UILabel* label = placed<UILabel>(panel, prefix + std::to_string(i), at(i).first, at(i).second);
            label->setFontSize(20);
            label->setText("Level 12");
        }
        for (int n = 0; n < 3; ++n, ++i) {
            UICheckBox* box = placed<UICheckBox>(panel, prefix + std::to_string(i), at(i).first, at(i).second);
            box->setBackGroundTexture("bench/box.png");
            box->setFrontCrossTexture("bench/icon.png");
        }
        placed<UILoadingBar>(panel, prefix + std::to_string(i), at(i).first, at(i).second)->setTexture("bench/btn.png");
        ++i;
        UITextButton* text = placed<UITextButton>(panel, prefix + std::to_string(i), at(i).first, at(i).second);
        text->setTextures("bench/btn.png", "bench/btn on.png", "");
        text->setFontSize(20);
        text->setText("Go");
    }
    UISlider* slider = placed<UISlider>(root, "slider", 500, 600);
    slider->setBarTexture("bench/btn.png");
    slider->setSlidBallNormalTexture("bench/icon.png");
    slider->setSlidBallPercent(30);
    return root;
}

}  // namespace

int main(int argc, char** argv) {
    bench::Comparisons run("layout", argc, argv);
    setUp();
    if (!checkTree("layout", createWidgetByName(kLayout)) || !checkTree("hand-built", handBuilt())) return 1;
    // Microseconds per widget.
    auto perWidget = [](std::function<void()> build) { return bench::perCall(build, 0, 1e6 / kWidgets); };
    auto byHand = perWidget([] { handBuilt()->removeFromParentAndCleanup(true); });
    run.compare("200-widget panel from the cached layout", "us/widget", bench::Lower,
                perWidget([] { createWidgetByName(kLayout)->removeFromParentAndCleanup(true); }), byHand);
    run.compare("200-widget panel, layout read again each time", "us/widget", bench::Lower, perWidget([] {
                    JsonLoader::sharedLoader()->eraseKey(kLayout);
                    createWidgetByName(kLayout)->removeFromParentAndCleanup(true);
                }),
                byHand);
    run.note("peer: the same 200 widgets made by code with the setters a hand-written panel calls");
    return run.finish();
}
