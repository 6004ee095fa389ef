// Reads rendered pixels back into an image (screenshots, pixel tests).
// Queued sprite quads are drawn first. Main thread only.
#pragma once

#include "ccMacros.h"

NS_CC_BEGIN

class CCImage;

// The pixels of the bound framebuffer's rectangle (GL coordinates, origin
// bottom left) as a new RGBA image, top row first, with one reference for
// the caller. Null without a GL context or for an empty rectangle.
CCImage* ccReadPixelsToImage(int x, int y, int width, int height);
// The whole frame: the SDL view's read-back when the director draws into
// one, else the current viewport.
CCImage* ccCaptureFrame();

NS_CC_END
