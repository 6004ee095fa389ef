#pragma once
// Finding the widgets a screen binds in the tree built from its layout.
// Main thread only.

#include "CCLog.h"
#include "widgets/UIWidget.h"

// The named descendant of root of type T, or null with one log line naming
// the layout, so a layout without a widget the screen needs says which.
template <class T>
T* findLayoutWidget(cocos2d::extension::UIWidget* root, const char* name, const char* layout) {
    cocos2d::extension::UIWidget* widget = root ? root->getChildByName(name) : nullptr;
    T* typed = dynamic_cast<T*>(widget);
    if (!typed)
        cocos2d::CCLog("%s: no %s named \"%s\"; the screen goes without it", layout,
                       widget ? "widget of the right kind" : "widget", name);
    return typed;
}
