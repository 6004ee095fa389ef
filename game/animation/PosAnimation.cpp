/*
 * Builds a PosAnimation from an array of sprite frames. Each CCSpriteFrame becomes a frame of one
 * delay unit, any other object is skipped, and the result plays once at delayPerUnit seconds per
 * unit.
 */
#include "animation/PosAnimation.h"

#include "CCSpriteFrame.h"

using namespace cocos2d;

PosAnimation* PosAnimation::createWithSpriteFrames(CCArray* spriteFrames, int count, float delayPerUnit) {
    CC_UNUSED_PARAM(count);
    CCArray* frames = CCArray::create();
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(spriteFrames, obj) {
        CCSpriteFrame* sprite = dynamic_cast<CCSpriteFrame*>(obj);
        if (!sprite) continue;
        PosAnimationFrame* frame = new PosAnimationFrame();
        frame->initWithSpriteFrame(sprite, 1.f);
        frames->addObject(frame);
        // The array now retains the frame; this balances the new.
        frame->release();
    }
    PosAnimation* animation = new PosAnimation();
    animation->initWithAnimationFrames(frames, delayPerUnit, 1);
    animation->autorelease();
    return animation;
}
