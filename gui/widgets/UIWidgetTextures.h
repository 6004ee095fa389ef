// Image loading and renderer swaps shared by the widgets that draw sprites (bars, slider,
// check box): one image into a CCSprite or a CCScale9Sprite, from a file
// or from a sprite frame of a loaded sheet. Main thread only.
#pragma once

#include "widgets/UIWidget.h"

NS_CC_EXT_BEGIN

// initWithFile for UI_TEX_TYPE_LOCAL, initWithSpriteFrameName for
// UI_TEX_TYPE_PLIST; with capInsets, a nine-slice sprite takes them. False
// for a null or empty name (nothing is loaded), and, with one log line naming the widget kind and the image, when the node is
// neither kind of sprite or the image cannot be loaded.
bool uiLoadTexture(CCNode* renderer, const char* name, TextureResType kind, const char* who,
                   const CCRect* capInsets = nullptr);

// Puts `replacement` where `slot` was in the parent: the old node leaves
// with clean-up and is released, the new one is retained and added.
void uiReplaceNode(CCNode* parent, CCNode*& slot, CCNode* replacement);

// The widget's colour and opacity onto a node that has a colour side.
void uiCopyColorAndOpacity(UIWidget* widget, CCNode* node);

NS_CC_EXT_END
