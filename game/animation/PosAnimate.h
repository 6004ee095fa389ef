#pragma once
// Plays a PosAnimation on a sprite and keeps the sprite where it stood when
// the play started: every frame change, and the stop, put it back to that
// position, whatever moved it meanwhile. When several frames fall due in
// one step (a low frame rate) only the last of them is shown. Everything
// else is the engine's frame animation: the animation is retained, and
// the frame before the play is kept (and shown again at the stop) only
// when the animation's restore flag is set.
// Main thread only.

#include "CCAnimate.h"
#include "CCGeometry.h"

class PosAnimation;

class PosAnimate : public cocos2d::CCAnimate {
public:
    // Null for a null animation. Autoreleased.
    static PosAnimate* create(PosAnimation* animation);
    // The duration and split times from the animation's present delay per
    // unit (after a re-timing); the play position stays where it is.
    void reInitWithAnimation() { retime(); }
    PosAnimation* getAnimation();

    void update(float t) override;
    void startWithTarget(cocos2d::CCNode* target) override;
    void stop() override;
    // A PosAnimate of the same (shared) animation.
    cocos2d::CCObject* copyWithZone(cocos2d::CCZone* zone) override;

private:
    cocos2d::CCPoint m_startPosition;
    bool m_bStartPositionTaken = false;
    bool m_bRestorePosition = true;
};
