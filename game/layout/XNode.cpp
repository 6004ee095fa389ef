/*
 * Turns parsed layout JSON into XNode trees, and XNode trees into widget trees. Option names come
 * from the same key list as LayoutOptionKey, so kOptionKeyNames[k] is the member name of key k.
 * JsonOptions gives decodeLayoutOptions a by-name lookup over a jsoncpp object. layoutOptionKeyOf
 * maps the other way, from a name to its key. Widget generation recurses through the children.
 */
#include "layout/XNode.h"

#include <json/value.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "layout/CCSReaderEx.h"
#include "layout/LayoutValue.h"
#include "layout/XNodeOptionKeys.h"

USING_NS_CC_EXT;

namespace {

const char* const kOptionKeyNames[kLayoutOptionKeyCount] = {
#define LAYOUT_OPTION_NAME(key) #key,
    LAYOUT_OPTION_KEYS(LAYOUT_OPTION_NAME)
#undef LAYOUT_OPTION_NAME
};

// Any code outside the table collapses to LAYOUT_CLASS_NONE, so later lookups by m_nClassCode stay
// in range.
int classCode(int code) { return code > 0 && code < LAYOUT_CLASS_COUNT ? code : LAYOUT_CLASS_NONE; }

// The options of a jsoncpp tree, looked up by name.
struct JsonOptions {
    const Json::Value& object;
    LayoutScalar scalar(LayoutOptionKey k) const {
        return layoutScalarOf(layoutMember(object, kOptionKeyNames[k]));
    }
    XNodeImage image(LayoutOptionKey k) const { return layoutImage(object, kOptionKeyNames[k]); }
};

}  // namespace

int layoutOptionKeyOf(const char* name, size_t length) {
    // The names sorted once, for a binary search per member.
    static const std::vector<std::pair<std::string_view, int>> sorted = [] {
        std::vector<std::pair<std::string_view, int>> keys;
        for (int k = 0; k < kLayoutOptionKeyCount; ++k) keys.emplace_back(kOptionKeyNames[k], k);
        std::sort(keys.begin(), keys.end());
        return keys;
    }();
    const std::string_view wanted(name, length);
    auto it = std::lower_bound(sorted.begin(), sorted.end(), wanted,
                               [](const std::pair<std::string_view, int>& a, std::string_view b) { return a.first < b; });
    // lower_bound finds the first name not below the wanted one, and only an exact match counts.
    // For example, "x" gives kOption_x (4), while "xy" lands on "y" and gives -1.
    return it != sorted.end() && it->first == wanted ? it->second : -1;
}

XNode::~XNode() { removeChildren(); }

XNode* XNode::create(int code, XNodeOptions&& options, std::vector<XNode*>&& children) {
    XNode* xnode = new XNode();
    xnode->m_nClassCode = classCode(code);
    xnode->m_options = std::move(options);
    xnode->m_children = std::move(children);
    return xnode;
}

XNode* XNode::create(const Json::Value& node) {
    XNode* xnode = new XNode();
    xnode->m_nClassCode = classCode(layoutInt(node, "classtypecode1", LAYOUT_CLASS_NONE));
    if (const Json::Value* options = layoutMember(node, "options")) xnode->initOptionsWithValue(*options);
    const Json::Value* children = layoutMember(node, "children");
    if (children && children->isArray()) {
        xnode->m_children.reserve(children->size());
        // Each child element recurses, so the nesting depth in the file is the recursion depth. A
        // "children" member that is not an array leaves the node with no children.
        for (const Json::Value& child : *children) xnode->m_children.push_back(XNode::create(child));
    }
    return xnode;
}

void XNode::initOptionsWithValue(const Json::Value& v) { decodeLayoutOptions(JsonOptions{v}, m_options); }

UIWidget* XNode::genWidget() { return genWidgetWith(widgetConstructorForCode(m_nClassCode)); }

UIWidget* XNode::genWidgetWith(WidgetConstructor rootConstructor) {
    WidgetCreator creator = widgetCreatorForCode(m_nClassCode);
    // The root constructor goes only to this node's creator. Children call genWidget, so each is
    // made with its own kind's constructor.
    UIWidget* widget = creator ? creator(m_options, rootConstructor) : nullptr;
    if (!widget) return nullptr;
    for (XNode* child : m_children) {
        UIWidget* childWidget = child->genWidget();
        // A null child drops that child's whole subtree. A child that the parent's addChild
        // refuses is passed to removeFromParentAndCleanup(true) rather than kept.
        if (childWidget && !widget->addChild(childWidget)) childWidget->removeFromParentAndCleanup(true);
    }
    return widget;
}

void XNode::removeChildren() {
    for (XNode* child : m_children) delete child;
    m_children.clear();
}
