#pragma once
// The flash of a battle sprite (an XoSprite) through its ambient light.
// At the start the sprite is drawn with the grey effect program, which
// reads the light. With progress t the level is 2t x peak below one half
// and 2(1 - t) x peak from one half on; the first step from one half on
// puts the engine's normal program back when restore is on (the sprite is
// in colour again while the light fades), else the sprite darkens back to
// 0 in the grey one. Many units flashing at once, each at its own level,
// still draw in one batch per program.
//
// | t     | 0 | 0.25       | 0.5  | 0.75       | 1 |
// |-------|---|------------|------|------------|---|
// | level | 0 | peak / 2   | peak | peak / 2   | 0 |
//
// A target that is not an XoSprite is left alone. Main thread only.

#include "CCActionInterval.h"

class BrightLightInterval : public cocos2d::CCActionInterval {
public:
    // Autoreleased.
    static BrightLightInterval* create(float duration, float peak, bool restoreShader);
    bool initWithDuration(float duration, float peak, bool restoreShader);

    void startWithTarget(cocos2d::CCNode* target) override;
    void update(float t) override;

    // The level last written, in all three components.
    const float* getLight() const { return m_light; }

private:
    bool m_bShaderRestored = false;
    float m_light[3] = {0.f, 0.f, 0.f};
    float m_fPeak = 1.f;
    bool m_bRestoreShader = true;
};
