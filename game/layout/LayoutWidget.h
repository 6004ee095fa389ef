#pragma once
// Widget classes of the game that are their layout's root (a panel widget
// with fields of its own, such as the update prompt or a chat line): the
// tree of a layout built with that class at its root, and the plain
// construction the layout builder uses for it.
//
// Ownership: the widget returned holds its creation reference (UIWidget.h).
// Main thread only.

#include "CCLog.h"
#include "layout/JsonLoader.h"
#include "layout/XNode.h"

// The layout's tree with a T at its root; null when the layout cannot be
// built or its root is of another kind (that tree is destroyed, one log
// line).
template <class T>
T* buildLayoutWidget(const char* layout) {
    XNode* node = JsonLoader::sharedLoader()->getXNodeFromPath(layout);
    cocos2d::extension::UIWidget* root = node ? static_cast<cocos2d::extension::UIWidget*>(node->genWidgetMeta<T>()) : nullptr;
    T* widget = dynamic_cast<T*>(root);
    if (root && !widget) {
        cocos2d::CCLog("%s did not build a widget of its own class; nothing shown", layout);
        root->removeFromParentAndCleanup(true);
        return nullptr;
    }
    return widget;
}

// A new T after its init; null (deleted) when init fails.
template <class T>
T* createLayoutWidget() {
    T* widget = new T();
    if (widget->init()) return widget;
    delete widget;
    return nullptr;
}
