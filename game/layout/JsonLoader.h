#pragma once
// The layout cache: each layout file the GUI editor wrote ("panel/x.json")
// is read once, its widget tree compiled (class names become codes) and
// kept as a dictionary, and decoded once more into an XNode tree from which
// every panel of that layout is built. The key is the path exactly as the
// caller gives it.
//
// | call                         | not cached                          | cached          |
// |------------------------------|-------------------------------------|-----------------|
// | getLayoutDictionary(path)    | read, load the "textures" sheets,   | the dictionary  |
// |                              | compile "widgetTree", cache it      |                 |
// | getXNodeFromPath(path)       | read straight to the node tree, or  | the node tree   |
// |                              | built from the cached dictionary    |                 |
// | createWidgetByName(path)     | getXNodeFromPath, then a new tree   | a new tree      |
// | eraseKey(path)               | nothing                             | both dropped    |
//
// Reading for a node tree makes no dictionary (LayoutReader.h): each cache
// reads the file at most once until eraseKey, so a dictionary asked for
// after the node tree reads the file again; nothing in the game asks.
//
// A file that cannot be read (missing, empty, starting with a NUL byte)
// prints "read json file[<path>] error!" on standard output; one that is
// not JSON, or has no "widgetTree" object, logs why. Either way nothing is
// cached (the next request reads the file again) and the caller gets null:
// no dictionary, no node tree, no widget. Callers check.
//
// Ownership: the cache owns its dictionaries and node trees until eraseKey
// or the end of the process; pointers returned stay valid until then.
// createWidgetByName returns a new widget tree with its creation reference
// (UIWidget.h): the caller owns it. Main thread only; no lock.

#include <map>
#include <string>

#include "CCObject.h"
#include "widgets/UIWidget.h"

namespace cs {
class CSJsonDictionary;
}
class XNode;

class JsonLoader : public cocos2d::CCObject {
public:
    // Made on first call, kept until exit.
    static JsonLoader* sharedLoader();
    // Deletes the cache and everything in it (tests start from nothing).
    static void purgeSharedLoader();

    cs::CSJsonDictionary* getLayoutDictionary(const std::string& path);
    XNode* getXNodeFromPath(const std::string& path);
    // Drops the path's node tree and dictionary, each when present.
    void eraseKey(const std::string& path);

private:
    JsonLoader() = default;
    ~JsonLoader() override;
    cs::CSJsonDictionary* readLayout(const std::string& path);
    XNode* readNodes(const std::string& path);

    std::map<std::string, cs::CSJsonDictionary*> m_dictionaries;   // owned
    std::map<std::string, XNode*> m_nodes;                         // owned
};

// A new widget tree of the layout at path, or null when the file cannot be
// read or its root kind makes no widget.
cocos2d::extension::UIWidget* createWidgetByName(const std::string& path);
