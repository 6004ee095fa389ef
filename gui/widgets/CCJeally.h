// The text button's and the image view's render root: plays a fixed
// jelly wobble of its scale, one keyframe segment after another, counted in
// frames (dt is not used).
//
// | keyframe k | X    | Y    | steps(k) of the segment k -> k + 1 |
// |------------|------|------|------------------------------------|
// | 1          | 1.0  | 1.0  | 7                                  |
// | 2          | 1.07 | 0.93 | 7                                  |
// | 3          | 0.88 | 1.05 | 7                                  |
// | 4          | 1.05 | 0.95 | 8                                  |
// | 5          | 0.91 | 1.03 | 9                                  |
// | 6          | 1.03 | 0.97 | 10                                 |
// | 7          | 1.0  | 1.0  | (the end)                          |
//
// State 0 is idle, 1 to 6 the segment being played, 7 the final frame. A
// frame of segment k shows base x (K(k) + t (K(k+1) - K(k))) with t =
// frame / steps(k), frame running 0..steps(k); so a wobble is 8 + 8 + 8 +
// 9 + 10 + 11 = 54 frames of motion and one final frame (55 updates),
// ending exactly on the base scale. start() during a wobble does nothing;
// setScale* stops a wobble where it is and keeps the new scale. While a
// wobble plays the getters report the base scale.
//
// The update is scheduled at initialisation and runs while the node runs.
// Ownership: create() returns an autoreleased node. Main thread only.
#pragma once

#include "CCNode.h"

NS_CC_EXT_BEGIN

class CCJeally : public CCNodeRGBA {
public:
    static CCJeally* create();
    bool init() override;

    void start();
    void update(float dt) override;

    using CCNodeRGBA::setScale;
    void setScale(float scale) override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    float getScale() override;
    float getScaleX() override;
    float getScaleY() override;

    int getState() const { return m_nState; }
    bool isPlaying() const { return m_nState != 0; }

private:
    int m_nState = 0;
    int m_nFrame = 0;
    float m_fBaseScaleX = 1.f;
    float m_fBaseScaleY = 1.f;
};

NS_CC_EXT_END
