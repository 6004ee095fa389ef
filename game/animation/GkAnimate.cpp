/*
 * Creates GkAnimates, and makes copies and reverses that are GkAnimates too, so those keep the
 * in-play re-timing.
 */
#include "animation/GkAnimate.h"

#include "CCAnimation.h"
#include "CCAutoreleased.h"

using namespace cocos2d;

GkAnimate* GkAnimate::create(CCAnimation* animation) {
    GkAnimate* animate = new GkAnimate();
    return autoreleased(animate, animate->initWithAnimation(animation));
}

CCObject* GkAnimate::copyWithZone(CCZone* zone) {
    CC_UNUSED_PARAM(zone);
    GkAnimate* copy = new GkAnimate();
    initCopy(copy);
    return copy;
}

CCActionInterval* GkAnimate::reverse() { return GkAnimate::create(reversedAnimation()); }
