// Plays a CCAnimation on a sprite: frame i is shown once the action's
// progress passes the sum of the delay units before it. With
// restoreOriginalFrame the sprite's frame from before the action comes
// back when it stops. A target that is not a sprite is left alone.
// Subclasses (the game's own frame animations) reuse the steps below.
// Main thread only.
#pragma once

#include <vector>

#include "CCActionInterval.h"

NS_CC_BEGIN

class CCAnimation;
class CCSpriteFrame;

class CCAnimate : public CCActionInterval {
public:
    // Null for a null animation.
    static CCAnimate* create(CCAnimation* animation);
    CCAnimate();
    ~CCAnimate() override;
    bool initWithAnimation(CCAnimation* animation);

    CCAnimation* getAnimation() { return m_pAnimation; }
    void setAnimation(CCAnimation* animation);

    CCObject* copyWithZone(CCZone* zone) override;
    void startWithTarget(CCNode* target) override;
    void stop() override;
    void update(float t) override;
    CCActionInterval* reverse() override;

protected:
    // The duration (one pass x the loops) and each frame's start as a
    // fraction of one pass, from the animation's present delays; the play
    // position stays where it is.
    void retime();
    // A step's t over all loops as t within the current pass; when a new
    // pass has begun, the frames start over. t = 1 (the end) stays 1.
    float passTime(float t);
    // copy->initWithAnimation of a copy of the animation.
    void initCopy(CCAnimate* copy);
    // A new animation of copies of the frames in reverse order, with the
    // same delay, loops and restore flag (autoreleased).
    CCAnimation* reversedAnimation();

    std::vector<float> m_splitTimes;
    int m_nNextFrame = 0;
    CCSpriteFrame* m_pOrigFrame = nullptr;
    unsigned int m_uExecutedLoops = 0;
    CCAnimation* m_pAnimation = nullptr;
};

NS_CC_END
