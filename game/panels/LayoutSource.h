// Where panels get their widget trees: the layout cache and widget factory
// of the widget library, while it is not in the tree yet. Main thread only.
#pragma once

#include "widgets/UIWidget.h"

// A new widget tree for the layout file (the caller owns the root), or null.
cocos2d::extension::UIWidget* NewPanelTree(const char* layoutPath);
// Drops the layout's cached tree, so the next build reads the file again.
void ForgetCachedLayout(const char* layoutPath);
