#include "layout/JsonLoader.h"

#include <json/value.h>

#include <cstdio>
#include <memory>

#include "CCDirector.h"
#include "CCFileUtils.h"
#include "CCLog.h"
#include "core/json/CSJsonDictionary.h"
#include "layout/CCSReaderEx.h"
#include "layout/LayoutValue.h"
#include "layout/XNode.h"
#include "widgets/UIHelper.h"

USING_NS_CC;
USING_NS_CC_EXT;

namespace {
JsonLoader* s_loader = nullptr;

// The sheets a layout's image objects name frames of, relative to the
// resource root.
void loadTextures(const cs::CSJsonDictionary& layout) {
    const Json::Value* textures = layoutMember(layout.value(), "textures");
    if (!textures || !textures->isArray()) return;
    const std::string root = CCFileUtils::sharedFileUtils()->getDefaultResourceRootPath();
    for (const Json::Value& name : *textures) {
        if (name.isString()) UIHelper::instance()->addSpriteFrame((root + name.asString()).c_str());
    }
}
}  // namespace

JsonLoader* JsonLoader::sharedLoader() {
    if (!s_loader) s_loader = new JsonLoader();
    return s_loader;
}

void JsonLoader::purgeSharedLoader() {
    if (s_loader) s_loader->release();
    s_loader = nullptr;
}

JsonLoader::~JsonLoader() {
    for (auto& entry : m_nodes) delete entry.second;
    for (auto& entry : m_dictionaries) delete entry.second;
}

cs::CSJsonDictionary* JsonLoader::getLayoutDictionary(const std::string& path) {
    auto cached = m_dictionaries.find(path);
    if (cached != m_dictionaries.end()) return cached->second;
    cs::CSJsonDictionary* tree = readLayout(path);
    if (tree) m_dictionaries[path] = tree;
    return tree;
}

cs::CSJsonDictionary* JsonLoader::readLayout(const std::string& path) {
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    const std::string full = files->fullPathForFilename(path.c_str());
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data(files->getFileData(full.c_str(), "r", &size));
    if (!data || data[0] == 0) {
        std::printf("read json file[%s] error!\n", path.c_str());
        std::fflush(stdout);
        return nullptr;
    }
    cs::CSJsonDictionary layout;
    layout.initWithDescription(reinterpret_cast<const char*>(data.get()));
    data.reset();
    loadTextures(layout);
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    UIHelper::instance()->setFileDesignWidth(window.width);
    UIHelper::instance()->setFileDesignHeight(window.height);
    const Json::Value* widgetTree = layoutMember(layout.value(), "widgetTree");
    if (!widgetTree || !widgetTree->isObject()) {
        CCLog("layout %s (%s): no \"widgetTree\" object%s; no widget is built from it", path.c_str(), full.c_str(),
              layout.value().isNull() ? " (the file is not JSON)" : "");
        return nullptr;
    }
    cs::CSJsonDictionary* tree = layout.getSubDictionary("widgetTree");
    layout = cs::CSJsonDictionary();
    CCSReader* reader = CCSReader::shareReader();
    reader->setFilePath(path);
    reader->compileWidgetTree(tree->editValue());
    return tree;
}

XNode* JsonLoader::getXNodeFromPath(const std::string& path) {
    auto cached = m_nodes.find(path);
    if (cached != m_nodes.end()) return cached->second;
    cs::CSJsonDictionary* tree = getLayoutDictionary(path);
    if (!tree) return nullptr;
    XNode* node = XNode::create(tree->value());
    m_nodes[path] = node;
    return node;
}

void JsonLoader::eraseKey(const std::string& path) {
    auto node = m_nodes.find(path);
    if (node != m_nodes.end()) {
        delete node->second;
        m_nodes.erase(node);
    }
    auto tree = m_dictionaries.find(path);
    if (tree != m_dictionaries.end()) {
        delete tree->second;
        m_dictionaries.erase(tree);
    }
}

UIWidget* createWidgetByName(const std::string& path) {
    XNode* node = JsonLoader::sharedLoader()->getXNodeFromPath(path);
    return node ? node->genWidget() : nullptr;
}
