/*
 * Turns the editor's widget class names into codes and rewrites a parsed widget tree in place, so
 * each node object carries "classtypecode1" instead of "classname". compile walks the tree depth
 * first and passes down whether an enclosing node was already left out, so only the top of each
 * left-out subtree gets a log line. The reader singleton holds the path those lines name, and
 * compileWidgetTree logs whichever path was set last.
 */
#include "layout/CCSReaderEx.h"

#include <json/value.h>

#include "CCLog.h"
#include "layout/LayoutValue.h"

namespace {

// In code order, from 1.
const char* const kClassNames[LAYOUT_CLASS_COUNT - 1] = {
    "Button",     "CheckBox", "Label",  "LabelAtlas", "LoadingBar", "ScrollView",  "TextArea",  "TextButton",
    "TextField",  "ImageView", "Panel", "Slider",     "ListView",   "PageView",    "LabelBMFont", "DragPanel",
};

// Gives "" when the node has no "options", when "options" is not an object, or when its "name" is
// not a string.
std::string widgetName(const Json::Value& node) {
    const Json::Value* options = layoutMember(node, "options");
    return options ? layoutString(*options, "name", "") : std::string();
}

void compile(Json::Value& node, const std::string& file, bool insideSkipped) {
    const std::string className = layoutString(node, "classname", "");
    const int code = GetClassTypeCode(className);
    // The name is already copied into className, so removing the member loses nothing the log line
    // needs.
    node.removeMember("classname");
    // Any name not in the table, including a "classname" that is not a string, is written as code
    // 0.
    node["classtypecode1"] = code;
    const bool skipped = !layoutClassMakesWidget(code);
    // Example: a "DragPanel" (code 16) inside a Panel logs once, and its Button children are
    // compiled with insideSkipped true, so they log nothing.
    if (skipped && !insideSkipped) logLayoutWidgetLeftOut(file, widgetName(node), className);
    // A node with no "children", or whose "children" is not an array, ends the walk at that node.
    if (!node.isMember("children") || !node["children"].isArray()) return;
    // Children that are not objects are left in the array unchanged; only object children are
    // rewritten.
    for (Json::Value& child : node["children"]) {
        if (child.isObject()) {
            compile(child, file, insideSkipped || skipped);
        } else if (!insideSkipped && !skipped) {
            logLayoutChildNotWidget(file, widgetName(node));
        }
    }
}

}  // namespace

int GetClassTypeCode(const std::string& name) {
    for (int code = 1; code < LAYOUT_CLASS_COUNT; ++code) {
        // The table starts at code 1, so code maps to index code - 1. For example, "Panel" is at
        // index 10 and returns 11.
        if (name == kClassNames[code - 1]) return code;
    }
    return LAYOUT_CLASS_NONE;
}

bool layoutClassMakesWidget(int code) {
    return code != LAYOUT_CLASS_NONE && code != LAYOUT_CLASS_LABELBMFONT && code != LAYOUT_CLASS_DRAGPANEL;
}

void logLayoutWidgetLeftOut(const std::string& file, const std::string& widgetName, const std::string& className) {
    cocos2d::CCLog("layout %s: widget \"%s\" of class \"%s\" is not a kind the factory makes; it and its child "
                   "widgets are left out",
                   file.c_str(), widgetName.c_str(), className.c_str());
}

void logLayoutChildNotWidget(const std::string& file, const std::string& parentName) {
    cocos2d::CCLog("layout %s: a child of widget \"%s\" is not a widget object; it is left out", file.c_str(),
                   parentName.c_str());
}

const char* GetClassTypeName(int code) {
    // The bounds check keeps 0, negative codes and codes from LAYOUT_CLASS_COUNT upward from
    // indexing past the table.
    return code > 0 && code < LAYOUT_CLASS_COUNT ? kClassNames[code - 1] : "";
}

NS_CC_EXT_BEGIN

CCSReader* CCSReader::shareReader() {
    // A function-local static: it is made on the first call and is never deleted.
    static CCSReader* reader = new CCSReader();
    return reader;
}

void CCSReader::compileWidgetTree(Json::Value& node) {
    if (node.isObject()) compile(node, m_strFilePath, false);
}

NS_CC_EXT_END
