#pragma once
// The model of a position animation: the engine's frame-animation model,
// made from a sheet's frames at one delay unit each, its seconds per unit
// set from the battle unit time. Cached animations (PosAniMgr) are shared by
// every sprite that plays them, so a new delay per unit holds for all later
// plays. Each object retains what it holds. Main thread only.

#include "CCAnimation.h"

class PosAnimationFrame : public cocos2d::CCAnimationFrame {
public:
    bool initWithSpriteFrame(cocos2d::CCSpriteFrame* frame, float delayUnits) {
        return CCAnimationFrame::initWithSpriteFrame(frame, delayUnits, nullptr);
    }
};

class PosAnimation : public cocos2d::CCAnimation {
public:
    // One PosAnimationFrame of one delay unit per sprite frame, in array
    // order; loops 1. count is not used (the array decides). Autoreleased.
    static PosAnimation* createWithSpriteFrames(cocos2d::CCArray* spriteFrames, int count, float delayPerUnit);
};
