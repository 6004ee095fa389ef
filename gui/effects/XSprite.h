// Sprites lit by an ambient colour (see AmbientLight.h): the colour is
// added to every pixel, weighted by the pixel's alpha, for this sprite's
// draw only.
//
// XSpriteShift ramps its light up to full and back once, one step a frame
// (the image view's highlight, flash and picture swap):
//
// | phase   | entered by                          | each frame (updateLight)                    |
// |---------|-------------------------------------|---------------------------------------------|
// | idle    | construction, stop, onExit, the end | nothing is scheduled                        |
// | waiting | startOpening(..., delay)            | nothing until delay seconds, then rising    |
// | rising  | startLightUpdate, goLight           | v = r + step; past 1.0: v = 1, step x -0.667,|
// |         |                                     | opening: default program; owner shifting:   |
// |         |                                     | owner->shiftingToNext() (now falling)       |
// | falling | the peak                            | v = r + step; below 0: v = 0, step 0,       |
// |         |                                     | unscheduled, opening cleared (now idle)     |
//
// The ambient becomes (v, v, v). Frames are counted, not time: from 0 with
// step 0.03 the light peaks on the 34th frame and is 0 again on the 84th.
// stopLightUpdate() leaves the light where it is; starting again while a
// ramp runs overwrites the values.
//
// Ownership: create() returns autoreleased sprites. The owner image view is
// not retained; it clears itself with setOwner(nullptr) before it goes.
// Main thread only (the ramp runs on the sprite's scheduler).
#pragma once

#include "CCSprite.h"
#include "effects/AmbientLight.h"

namespace cocos2d {
namespace extension {
class UIImageView;
}
}  // namespace cocos2d

class XSprite : public cocos2d::CCSprite {
public:
    // Initialised without a texture.
    static XSprite* create();

    // Takes effect at the next draw.
    virtual void setAmbients(float r, float g, float b);
    const AmbientColor& getAmbients() const { return m_ambient; }
    void draw() override;

protected:
    AmbientColor m_ambient;
};

class XSpriteShift : public XSprite {
public:
    static XSpriteShift* create(cocos2d::extension::UIImageView* owner);

    // Light (r, g, b) and the per-frame step; the ramp starts next frame.
    void startLightUpdate(float r, float g, float b, float step);
    // Sets opening, then the ramp starts after delay seconds.
    void startOpening(float r, float g, float b, float step, float delay);
    void goLight(float dt);
    // One ramp step; dt is not used (frames are counted).
    void updateLight(float dt);
    void stopLightUpdate();
    void onExit() override;

    float getStep() const { return m_fStep; }
    bool isOpening() const { return m_bOpening; }
    void setOwner(cocos2d::extension::UIImageView* owner) { m_pOwner = owner; }

protected:
    float m_fStep = 0.f;
    bool m_bOpening = false;
    cocos2d::extension::UIImageView* m_pOwner = nullptr;   // not retained
};
