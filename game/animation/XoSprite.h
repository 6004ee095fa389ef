#pragma once
// The battle's lit sprite: its ambient-light colour lights its own draw
// only (the widget library's XSprite does the drawing, see AmbientLight.h:
// the light goes with its vertices, so lit units stay in one batch). The
// grey look ("ShaderMakeGrayTexture") and the engine's normal program both
// add it. The flash (BrightLightInterval) drives the light.
// Main thread only.

#include "effects/XSprite.h"

class XoSprite : public XSprite {
public:
    // Initialised without a texture, light (0, 0, 0). Autoreleased.
    static XoSprite* create();
};
