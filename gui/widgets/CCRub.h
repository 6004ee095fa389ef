// The image button's render root: pulses its scale between a low and a
// high factor of its base scale while the button is pressed.
//
// Mode 1 (shrink on press) uses factors 0.9 and 1.0, mode 2 (grow on press)
// 1.0 and 1.1. One row per call; f is the factor, the shown scale is
// base X x f on both axes, steps are 0.02 a frame (dt is not used):
//
// | call / frame  | state before            | f               | state after            |
// |---------------|-------------------------|-----------------|------------------------|
// | start, mode 1 | idle, growing, at high  | high            | shrinking              |
// | start, mode 2 | idle, shrinking, held   | low             | growing                |
// | start         | any other               | kept            | kept                   |
// | rstart        | any                     | kept            | mode 1 growing,        |
// |               |                         |                 | mode 2 shrinking       |
// | update        | shrinking               | f - 0.02, >= lo | held low at low        |
// | update        | growing                 | f + 0.02, <= hi | at high at high        |
// | update        | at high                 | kept            | idle (scale untouched) |
// | update        | idle, held low          | kept            | kept                   |
//
// A release in mid-ramp turns back from where the factor is. The update
// runs only between setEffectOn(true, mode) and setEffectOn(false, ...);
// otherwise the state machine stands still. setScale* sets the base (what
// the getters report) and returns to idle.
//
// Ownership: create() returns an autoreleased node. Main thread only.
#pragma once

#include "CCNode.h"

NS_CC_EXT_BEGIN

class CCRub : public CCNodeRGBA {
public:
    enum State { kIdle = 0, kShrinking = 1, kHeldLow = 2, kGrowing = 3, kAtHigh = 4 };

    static CCRub* create();

    // Mode 2 grows on press; any other mode shrinks (mode 1). Schedules or
    // unschedules the update; the state and factor stay.
    void setEffectOn(bool on, int mode);
    // Press and release.
    void start();
    void rstart();
    void update(float dt) override;

    using CCNodeRGBA::setScale;
    void setScale(float scale) override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    float getScale() override { return m_fBaseScaleX; }
    float getScaleX() override { return m_fBaseScaleX; }
    float getScaleY() override { return m_fBaseScaleY; }

    State getState() const { return m_eState; }
    float getFactor() const { return m_fFactor; }
    int getMode() const { return m_nMode; }

private:
    State m_eState = kIdle;
    float m_fBaseScaleX = 1.f;
    float m_fBaseScaleY = 1.f;
    float m_fFactor = 1.f;
    float m_fLow = 0.9f;
    float m_fHigh = 1.f;
    int m_nMode = 1;
};

NS_CC_EXT_END
