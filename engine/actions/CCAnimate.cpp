/*
 * Plays a sprite-frame animation on a sprite as an interval action. initWithAnimation sets the
 * duration to the animation's length times its loops, and retime turns each frame's delay units
 * into a start point between 0 and 1. update maps the action's fraction into the current loop with
 * passTime and shows every frame whose start has been reached since the last call. m_nNextFrame
 * carries the index of the next frame to show between updates and is reset at start and at each
 * new loop. If the animation asks for it, startWithTarget saves the sprite's current frame and
 * stop puts it back.
 */
#include "CCAnimate.h"

#include <cmath>

#include "CCAnimation.h"
#include "CCSprite.h"
#include "CCSpriteFrame.h"

NS_CC_BEGIN

CCAnimate* CCAnimate::create(CCAnimation* animation) {
    // A null animation gives nullptr with nothing allocated; initWithAnimation's result is not
    // checked.
    if (!animation) return nullptr;
    CCAnimate* a = new CCAnimate();
    a->initWithAnimation(animation);
    a->autorelease();
    return a;
}

CCAnimate::CCAnimate() = default;

CCAnimate::~CCAnimate() {
    CC_SAFE_RELEASE(m_pAnimation);
    CC_SAFE_RELEASE(m_pOrigFrame);
}

bool CCAnimate::initWithAnimation(CCAnimation* animation) {
    if (!animation) return false;
    // For example an animation lasting 0.5 s with 3 loops gives a 1.5 s action.
    if (!initWithDuration(animation->getDuration() * animation->getLoops())) return false;
    m_nNextFrame = 0;
    setAnimation(animation);
    // Drops any frame saved by an earlier run.
    CC_SAFE_RELEASE_NULL(m_pOrigFrame);
    m_uExecutedLoops = 0;
    retime();
    return true;
}

void CCAnimate::retime() {
    m_fDuration = m_pAnimation->getDuration() * m_pAnimation->getLoops();
    m_splitTimes.clear();
    float total = m_pAnimation->getTotalDelayUnits();
    float accumulated = 0;
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(m_pAnimation->getFrames(), obj) {
        CCAnimationFrame* f = static_cast<CCAnimationFrame*>(obj);
        // With no delay units at all every frame starts at once.
        m_splitTimes.push_back(total > 0 ? accumulated / total : 0.f);
        accumulated += f->getDelayUnits();
    }
}

void CCAnimate::setAnimation(CCAnimation* animation) {
    // Retain before release, so passing the animation already held does not free it midway.
    CC_SAFE_RETAIN(animation);
    CC_SAFE_RELEASE(m_pAnimation);
    m_pAnimation = animation;
}

CCObject* CCAnimate::copyWithZone(CCZone* zone) {
    CC_UNUSED_PARAM(zone);
    CCAnimate* copy = new CCAnimate();
    initCopy(copy);
    return copy;
}

void CCAnimate::initCopy(CCAnimate* copy) {
    CCAnimation* animation = static_cast<CCAnimation*>(m_pAnimation->copy());
    copy->initWithAnimation(animation);
    // initWithAnimation has retained the copied animation, so this release leaves the new action
    // as its owner.
    animation->release();
}

void CCAnimate::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    // For a target that is not a CCSprite nothing is saved, and update later returns without
    // changing frames.
    CCSprite* sprite = dynamic_cast<CCSprite*>(target);
    CC_SAFE_RELEASE_NULL(m_pOrigFrame);
    if (sprite && m_pAnimation->getRestoreOriginalFrame()) {
        m_pOrigFrame = sprite->displayFrame();
        m_pOrigFrame->retain();
    }
    // Each run starts again at the first frame and loop 0.
    m_nNextFrame = 0;
    m_uExecutedLoops = 0;
}

void CCAnimate::stop() {
    CCSprite* sprite = dynamic_cast<CCSprite*>(m_pTarget);
    if (sprite && m_pOrigFrame && m_pAnimation->getRestoreOriginalFrame()) sprite->setDisplayFrame(m_pOrigFrame);
    CCActionInterval::stop();
}

float CCAnimate::passTime(float t) {
    // The final update(1) is passed through unscaled, so every frame whose start is at most 1 is
    // shown and the last one stays.
    if (t >= 1.0f) return t;
    t *= m_pAnimation->getLoops();
    if ((unsigned int)t > m_uExecutedLoops) {
        m_nNextFrame = 0;
        ++m_uExecutedLoops;
    }
    // With 3 loops, t = 0.5 becomes 1.5; its whole part 1 exceeds 0 executed loops, so frames
    // restart and 0.5 is returned as the place within the loop.
    return fmodf(t, 1.0f);
}

void CCAnimate::update(float t) {
    t = passTime(t);
    CCSprite* sprite = dynamic_cast<CCSprite*>(m_pTarget);
    CCArray* frames = m_pAnimation->getFrames();
    if (!sprite || !frames) return;
    int count = (int)frames->count();
    // Shows every frame whose start has been reached, in order. With starts 0, 0.25 and 0.5 and t
    // = 0.6 from frame 0, frames 0, 1 and 2 are set in turn, the last one remains and m_nNextFrame
    // becomes 3.
    for (int i = m_nNextFrame; i < count && i < (int)m_splitTimes.size(); ++i) {
        if (m_splitTimes[(size_t)i] > t) break;
        CCAnimationFrame* f = static_cast<CCAnimationFrame*>(frames->objectAtIndex((unsigned)i));
        sprite->setDisplayFrame(f->getSpriteFrame());
        m_nNextFrame = i + 1;
    }
}

CCAnimation* CCAnimate::reversedAnimation() {
    CCArray* reversed = CCArray::create();
    CCArray* frames = m_pAnimation->getFrames();
    if (frames) {
        for (int i = (int)frames->count() - 1; i >= 0; --i) {
            CCAnimationFrame* f = static_cast<CCAnimationFrame*>(frames->objectAtIndex((unsigned)i));
            // Each frame is copied with its own delay units, so each keeps its share of time after
            // reversal.
            CCAnimationFrame* c = static_cast<CCAnimationFrame*>(f->copy());
            reversed->addObject(c);
            c->release();
        }
    }
    // Keeps the delay per unit and loop count, so the reversed animation lasts as long as this
    // one.
    CCAnimation* animation =
        CCAnimation::create(reversed, m_pAnimation->getDelayPerUnit(), m_pAnimation->getLoops());
    animation->setRestoreOriginalFrame(m_pAnimation->getRestoreOriginalFrame());
    return animation;
}

// A new CCAnimate on a new, reversed animation; this action and its animation are not changed.
CCActionInterval* CCAnimate::reverse() { return CCAnimate::create(reversedAnimation()); }

NS_CC_END
