/*
 * Plays a PosAnimation while pinning the sprite to the position it had at startWithTarget. update
 * picks the last frame that has fallen due by the split times, shows it and moves the sprite back.
 * stop restores that position before the engine's own stop.
 */
#include "animation/PosAnimate.h"

#include <algorithm>

#include "CCAutoreleased.h"
#include "CCSprite.h"
#include "animation/PosAnimation.h"

using namespace cocos2d;

PosAnimate* PosAnimate::create(PosAnimation* animation) {
    PosAnimate* animate = new PosAnimate();
    return autoreleased(animate, animate->initWithAnimation(animation));
}

PosAnimation* PosAnimate::getAnimation() { return static_cast<PosAnimation*>(m_pAnimation); }

CCObject* PosAnimate::copyWithZone(CCZone* zone) {
    CC_UNUSED_PARAM(zone);
    PosAnimate* copy = new PosAnimate();
    // The copy shares the animation. It takes its own start position when it is started.
    copy->initWithAnimation(m_pAnimation);
    return copy;
}

void PosAnimate::startWithTarget(CCNode* target) {
    CCAnimate::startWithTarget(target);
    m_startPosition = target->getPosition();
    // stop moves the sprite only after a start, so a never-started animate does not send it to a
    // default point.
    m_bStartPositionTaken = true;
}

void PosAnimate::stop() {
    CCSprite* sprite = dynamic_cast<CCSprite*>(m_pTarget);
    if (sprite && m_bStartPositionTaken && m_bRestorePosition) sprite->setPosition(m_startPosition);
    CCAnimate::stop();
}

void PosAnimate::update(float t) {
    t = passTime(t);
    CCSprite* sprite = dynamic_cast<CCSprite*>(m_pTarget);
    CCArray* frames = m_pAnimation->getFrames();
    if (!sprite || !frames) return;
    // The smaller of the two sizes keeps both the frame lookup and the split lookup in range.
    const int count = std::min((int)frames->count(), (int)m_splitTimes.size());
    int due = -1;
    // With splits 0, 0.25, 0.5, 0.75, next frame 1 and t 0.6, both 1 and 2 are due. Only frame 2
    // is shown, frame 1 is skipped and the next frame becomes 3.
    for (int i = m_nNextFrame; i < count && m_splitTimes[(size_t)i] <= t; ++i) due = i;
    // When no frame is due, the sprite is neither changed nor moved.
    if (due < 0) return;
    CCAnimationFrame* frame = static_cast<CCAnimationFrame*>(frames->objectAtIndex((unsigned)due));
    sprite->setDisplayFrame(frame->getSpriteFrame());
    sprite->setPosition(m_startPosition);
    m_nNextFrame = due + 1;
}
