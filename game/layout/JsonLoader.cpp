/*
 * Caches layout files by the caller's exact path, in two maps that own their entries.
 * getLayoutDictionary parses a file through the facade, loads its sheets, sets the design size,
 * compiles a copy of "widgetTree" and keeps it. getXNodeFromPath builds a node tree from that
 * dictionary when one is cached. Otherwise it reads the file through the layout file reader and
 * falls back to the facade for texts that reader refuses. A failed read returns null and caches
 * nothing, so the next call reads the file again.
 */
#include "layout/JsonLoader.h"

#include <json/value.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "CCDirector.h"
#include "CCFileUtils.h"
#include "CCLog.h"
#include "core/json/CSJsonDictionary.h"
#include "layout/CCSReaderEx.h"
#include "layout/LayoutReader.h"
#include "layout/LayoutValue.h"
#include "layout/XNode.h"
#include "widgets/UIHelper.h"

USING_NS_CC;
USING_NS_CC_EXT;

namespace {
// Null until sharedLoader first runs, and null again after purgeSharedLoader.
JsonLoader* s_loader = nullptr;

// The sheets a layout's image objects name frames of, relative to the
// resource root.
void loadTextures(const std::vector<std::string>& names) {
    const std::string root = CCFileUtils::sharedFileUtils()->getDefaultResourceRootPath();
    for (const std::string& name : names) {
        // Sheet names come with the file: one naming a place outside the
        // resource folders is not opened.
        if (!CCFileUtils::isNameInsideFolder(name)) {
            CCLog("layout: sheet \"%s\" is outside the resource folders; not loaded", name.c_str());
            continue;
        }
        // The name is appended to the resource root. With a root "res/" and the name "ui/a.plist",
        // the frames come from "res/ui/a.plist".
        UIHelper::instance()->addSpriteFrame((root + name).c_str());
    }
}

// An absent or non-array "textures" gives an empty list, and entries that are not strings are
// skipped.
std::vector<std::string> texturesOf(const cs::CSJsonDictionary& layout) {
    std::vector<std::string> names;
    const Json::Value* textures = layoutMember(layout.value(), "textures");
    if (!textures || !textures->isArray()) return names;
    for (const Json::Value& name : *textures) {
        if (name.isString()) names.push_back(name.asString());
    }
    return names;
}

// What every read of a layout file does once the text is parsed: its sheets
// are loaded and the file's design size is the window's.
void loadLayoutFile(const std::vector<std::string>& textures) {
    // Sheets are loaded here, before either caller checks for a "widgetTree", so a file without a
    // tree still loads its sheets.
    loadTextures(textures);
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    // The design size is reset to the current window size on every file read, not once per
    // process.
    UIHelper::instance()->setFileDesignWidth(window.width);
    UIHelper::instance()->setFileDesignHeight(window.height);
}

void logNoWidgetTree(const std::string& path, const std::string& full, bool notJson) {
    CCLog("layout %s (%s): no \"widgetTree\" object%s; no widget is built from it", path.c_str(), full.c_str(),
          notJson ? " (the file is not JSON)" : "");
}

// The whole file, NUL-terminated; null (with the message on standard
// output) when it cannot be read, is empty or begins with a NUL byte.
std::unique_ptr<unsigned char[]> readLayoutFile(const std::string& path, std::string* full) {
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    *full = files->fullPathForFilename(path.c_str());
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> data(files->getFileData(full->c_str(), "r", &size));
    // A missing file or one whose first byte is NUL both return null here, before any parser sees
    // the buffer.
    if (!data || data[0] == 0) {
        // Printed on standard output and flushed, not sent through CCLog like the other messages.
        std::printf("read json file[%s] error!\n", path.c_str());
        std::fflush(stdout);
        return nullptr;
    }
    return data;
}
}  // namespace

JsonLoader* JsonLoader::sharedLoader() {
    if (!s_loader) s_loader = new JsonLoader();
    return s_loader;
}

void JsonLoader::purgeSharedLoader() {
    // release drops the creation reference. The pointer is cleared so the next sharedLoader call
    // starts a new, empty cache.
    if (s_loader) s_loader->release();
    s_loader = nullptr;
}

JsonLoader::~JsonLoader() {
    // Both caches own their entries, so any pointer handed out earlier dangles after the loader is
    // purged.
    for (auto& entry : m_nodes) delete entry.second;
    for (auto& entry : m_dictionaries) delete entry.second;
}

cs::CSJsonDictionary* JsonLoader::getLayoutDictionary(const std::string& path) {
    auto cached = m_dictionaries.find(path);
    if (cached != m_dictionaries.end()) return cached->second;
    cs::CSJsonDictionary* tree = readLayout(path);
    // Only successful reads are stored, so a failed path is read again on each request.
    if (tree) m_dictionaries[path] = tree;
    return tree;
}

cs::CSJsonDictionary* JsonLoader::readLayout(const std::string& path) {
    std::string full;
    std::unique_ptr<unsigned char[]> data = readLayoutFile(path, &full);
    if (!data) return nullptr;
    cs::CSJsonDictionary layout;
    layout.initWithDescription(reinterpret_cast<const char*>(data.get()));
    // The raw text is freed as soon as the facade has parsed it.
    data.reset();
    loadLayoutFile(texturesOf(layout));
    const Json::Value* widgetTree = layoutMember(layout.value(), "widgetTree");
    // A text that fails to parse leaves the facade's value null, which the log line reports as not
    // JSON.
    if (!widgetTree || !widgetTree->isObject()) {
        logNoWidgetTree(path, full, layout.value().isNull());
        return nullptr;
    }
    // Only the subtree is copied, and the full parse is dropped before compiling so both are not
    // held at once.
    Json::Value compiled = *widgetTree;
    layout = cs::CSJsonDictionary();
    CCSReader* reader = CCSReader::shareReader();
    // Set just before compiling so the compiler's log lines name this file.
    reader->setFilePath(path);
    reader->compileWidgetTree(compiled);
    cs::CSJsonDictionary* tree = new cs::CSJsonDictionary();
    tree->initWithValue(compiled);
    return tree;
}

XNode* JsonLoader::readNodes(const std::string& path) {
    std::string full;
    std::unique_ptr<unsigned char[]> data = readLayoutFile(path, &full);
    if (!data) return nullptr;
    LayoutFileNodes nodes;
    // On false, the text may already be overwritten by the in-place parse. The fallback therefore
    // reads the file afresh through readLayout, which also loads the sheets and logs on failure.
    if (!readLayoutNodes(reinterpret_cast<char*>(data.get()), path, &nodes)) {
        // Forms only the facade reads go the dictionary's way; the dictionary is not kept.
        cs::DictPtr tree(readLayout(path));
        return tree ? XNode::create(tree->value()) : nullptr;
    }
    // The buffer is kept until decoding has finished, because the in-place parse works inside it.
    data.reset();
    loadLayoutFile(nodes.textures);
    // A null tree is returned without caching. getXNodeFromPath then stores nothing for this path.
    if (!nodes.tree) logNoWidgetTree(path, full, nodes.rootIsNull);
    return nodes.tree;
}

XNode* JsonLoader::getXNodeFromPath(const std::string& path) {
    auto cached = m_nodes.find(path);
    if (cached != m_nodes.end()) return cached->second;
    auto tree = m_dictionaries.find(path);
    // A cached dictionary is preferred, so the file is not read a second time.
    XNode* node = tree != m_dictionaries.end() ? XNode::create(tree->second->value()) : readNodes(path);
    if (node) m_nodes[path] = node;
    return node;
}

void JsonLoader::eraseKey(const std::string& path) {
    auto node = m_nodes.find(path);
    if (node != m_nodes.end()) {
        // Deleting here invalidates any XNode or dictionary pointer a caller still holds for this
        // path.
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
    // genWidget is called on every request, so each call builds a new widget tree from the same
    // cached nodes.
    return node ? node->genWidget() : nullptr;
}
