// Connects the graphics layer to the director and the colour layer: the
// projection and depth-test seams, the per-frame clear, the end-of-frame
// flush of queued sprites, cache purging and CCLayerColor's drawing.
// Installed on first use of the shader, texture or render caches; the
// client may call it once at start-up to be explicit. Main thread only.
#pragma once

#include "ccMacros.h"

NS_CC_BEGIN

void ccInstallGraphicsHooks();
// Loads the director's projection for the current win size into the
// matrix stack and sets the viewport (also done by the installed hook).
void ccApplyDirectorProjection();

NS_CC_END
