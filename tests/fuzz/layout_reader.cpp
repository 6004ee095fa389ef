// Layout files from any bytes: read through the layout cache, compiled,
// decoded into a node tree, built into widget trees (the kinds' own and a
// panel class as the root), then destroyed and dropped from the cache;
// never a crash, a read out of bounds or a leak. A picture, a char map and
// a sprite sheet with one frame lie beside the file, so image objects that
// name them load.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "CCAutoreleasePool.h"
#include "CCFileUtils.h"
#include "CCImage.h"
#include "CCLog.h"
#include "layout/JsonLoader.h"
#include "layout/XNode.h"
#include "widgets/UIPanel.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

void writeFile(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) abort();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

void writePicture(const std::string& path, int w, int h) {
    std::vector<unsigned char> rgba((size_t)w * h * 4, 180);
    CCImage image;
    if (!image.initWithImageData(rgba.data(), (int)rgba.size(), CCImage::kFmtRawData, w, h, 8) ||
        !image.saveToFile(path.c_str(), false))
        abort();
}

// The folder the layouts and their pictures live in.
std::string setUp() {
    CCLogSetSink([](const std::string&) {});
    CCLogSetQuiet(true);
    // The unreadable-file message goes to standard output.
    if (!std::freopen("/dev/null", "w", stdout)) abort();
    char folder[] = "/tmp/fuzz_layout_XXXXXX";
    if (!mkdtemp(folder)) abort();
    const std::string root = std::string(folder) + "/";
    writePicture(root + "a.png", 8, 8);
    writePicture(root + "digits.png", 40, 8);
    writePicture(root + "sheet.png", 16, 16);
    writeFile(root + "sheet.plist",
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
              "<key>f.png</key><dict><key>frame</key><string>{{2,2},{8,8}}</string>"
              "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
              "<key>sourceSize</key><string>{8,8}</string></dict></dict>"
              "<key>metadata</key><dict><key>format</key><integer>2</integer>"
              "<key>textureFileName</key><string>sheet.png</string></dict></dict></plist>");
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    files->setDefaultResourceRootPath(root);
    files->setSearchPaths({root});
    return root;
}

class GamePanel : public UIPanel {
public:
    static GamePanel* create() {
        GamePanel* panel = new GamePanel();
        if (panel->init()) return panel;
        delete panel;
        return nullptr;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string root = setUp();
    const char* const path = "layout.json";
    writeFile(root + path, std::string(reinterpret_cast<const char*>(data), size));
    JsonLoader* loader = JsonLoader::sharedLoader();
    if (UIWidget* widget = createWidgetByName(path)) widget->removeFromParentAndCleanup(true);
    if (XNode* tree = loader->getXNodeFromPath(path)) {
        if (GamePanel* panel = tree->genWidgetMeta<GamePanel>()) panel->removeFromParentAndCleanup(true);
    }
    loader->eraseKey(path);
    CCPoolManager::sharedPoolManager()->pop();
    return 0;
}
