#pragma once
// The battle's lit sprite: its ambient-light colour is handed to the
// program's "CC_AmbientLight" for its own draw and is (0, 0, 0) again
// afterwards (the widget library's XSprite does the drawing). Programs that
// read the light ("ShaderMakeGrayTexture") brighten it; the engine's normal
// program ignores it. The flash (BrightLightInterval) drives the light.
// Main thread only.

#include "effects/XSprite.h"

class XoSprite : public XSprite {
public:
    // Initialised without a texture, light (0, 0, 0). Autoreleased.
    static XoSprite* create();
};
