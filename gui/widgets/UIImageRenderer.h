// The pictures of the image widgets (button images, the image view): a
// plain sprite (CCSprite and its lit kinds) or a nine-slice sprite, loaded
// from an image file (UI_TEX_TYPE_LOCAL) or a sprite frame of a loaded sheet
// (UI_TEX_TYPE_PLIST). One place decides how either kind loads, shows a
// frame and takes the widget's colour. Main thread only.
#pragma once

#include "CCNode.h"
#include "widgets/UIWidget.h"

NS_CC_BEGIN
class CCSpriteFrame;
NS_CC_END

NS_CC_EXT_BEGIN

class UIImageRenderer {
public:
    // Re-initialises the picture from the name: a file (type 0) or a frame
    // name (type 1); a new picture has the default program. Any other
    // type loads nothing. False when nothing was loaded.
    static bool load(CCNode* image, const char* name, TextureResType type);
    // Whether load() can find the name: a file in the search paths (type
    // 0) or a frame in the sprite frame cache (type 1).
    static bool exists(const char* name, TextureResType type);
    // Shows the frame (the nine-slice sprite's setSpriteFrame or the
    // sprite's setDisplayFrame); null is ignored.
    static void showFrame(CCNode* image, CCSpriteFrame* frame);
    // A re-initialised picture forgot the colour and opacity its widget
    // cascades into it: give them back.
    static void takeWidgetColour(CCNode* image, CCNode* widgetRender);
    // Flips of a plain sprite (nothing for a nine-slice one).
    static void setFlipX(CCNode* image, bool flip);
    static void setFlipY(CCNode* image, bool flip);
};

NS_CC_EXT_END
