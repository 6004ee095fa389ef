#pragma once
// The engine's frame animation with one addition: it can be re-timed while
// it plays (reInitWithAnimation), which the effect sprites use when the
// battle's play speed changes. Copies and reverses are GkAnimates too.
// Main thread only.

#include "CCAnimate.h"

class GkAnimate : public cocos2d::CCAnimate {
public:
    // Null for a null animation. Autoreleased.
    static GkAnimate* create(cocos2d::CCAnimation* animation);
    // The duration (one pass x loops) and split times from the animation's
    // present delay per unit; the play position stays where it is.
    void reInitWithAnimation() { retime(); }

    cocos2d::CCObject* copyWithZone(cocos2d::CCZone* zone) override;
    cocos2d::CCActionInterval* reverse() override;
};
