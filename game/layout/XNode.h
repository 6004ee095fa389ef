#pragma once
// A pre-parsed layout node: its class code, its decoded options and its
// child nodes in file order. The layout cache (JsonLoader.h) keeps one tree
// per layout file; building a panel from it only makes widgets.
//
// Kinds the factory does not make (class code 0, "LabelBMFont",
// "DragPanel") give no widget, and their child nodes are skipped with them:
// the file's compiler said so in the log once when the file was read
// (CCSReaderEx.h). Such a node at the root gives a null tree.
//
// Ownership: a node owns its child nodes (deleted with it). genWidget and
// genWidgetMeta return a new widget tree holding its creation reference
// (UIWidget.h); the caller owns it. Main thread only.

#include <vector>

#include "layout/WidgetFactory.h"
#include "layout/XNodeOptions.h"

namespace Json {
class Value;
}

class XNode {
public:
    XNode() = default;
    ~XNode();
    XNode(const XNode&) = delete;
    XNode& operator=(const XNode&) = delete;

    // A new tree from a compiled node object ("classtypecode1", "options",
    // "children"). Never null: a value that is not an object gives a node
    // of code 0, and a code outside 1-16 reads as 0.
    static XNode* create(const Json::Value& node);
    // A node from parts already decoded (the layout file reader builds its
    // trees so): a code outside 1-16 reads as 0; the node takes the child
    // nodes over.
    static XNode* create(int code, XNodeOptions&& options, std::vector<XNode*>&& children);
    // Reads every option key, present or not, in the factory's order; a
    // missing key, or one of a type that does not convert, keeps the
    // reader's default. A value that is not an object reads as {}.
    void initOptionsWithValue(const Json::Value& options);

    // A new widget tree; null when this node's kind makes no widget.
    cocos2d::extension::UIWidget* genWidget();
    // The same, with the root made by T::create and set up as this node's
    // kind (so T derives from that kind's widget class, UIPanel for the
    // game's panel widgets); null when this node's kind makes no widget.
    template <class T>
    T* genWidgetMeta() {
        return static_cast<T*>(genWidgetWith([]() -> cocos2d::extension::UIWidget* { return T::create(); }));
    }
    // Deletes the child nodes.
    void removeChildren();

    int getClassCode() const { return m_nClassCode; }
    const XNodeOptions& getOptions() const { return m_options; }
    const std::vector<XNode*>& getChildren() const { return m_children; }

private:
    cocos2d::extension::UIWidget* genWidgetWith(WidgetConstructor rootConstructor);

    int m_nClassCode = 0;
    std::vector<XNode*> m_children;   // owned
    XNodeOptions m_options;
};
