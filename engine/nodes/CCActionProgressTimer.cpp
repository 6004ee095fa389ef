/*
 * Two interval actions that move a CCProgressTimer's percentage in a straight line. CCProgressTo
 * reads its start from the target when it starts; CCProgressFromTo is given both ends. The action
 * system calls startWithTarget once, then update with time running from 0 to 1. Each update sets
 * from + (to - from) * time, and targets that are not progress timers are left alone.
 */
#include "CCActionProgressTimer.h"

#include "CCProgressTimer.h"

NS_CC_BEGIN

CCProgressTo* CCProgressTo::create(float duration, float percent) {
    CCProgressTo* a = new CCProgressTo();
    a->initWithDuration(duration, percent);
    a->autorelease();
    return a;
}

bool CCProgressTo::initWithDuration(float duration, float percent) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    m_fTo = percent;
    return true;
}

CCObject* CCProgressTo::copyWithZone(CCZone* zone) {
    CC_UNUSED_PARAM(zone);
    CCProgressTo* copy = new CCProgressTo();
    copy->initWithDuration(m_fDuration, m_fTo);
    return copy;
}

void CCProgressTo::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    CCProgressTimer* timer = dynamic_cast<CCProgressTimer*>(target);
    // A target that is not a progress timer starts from 0, and update then does nothing.
    m_fFrom = timer ? timer->getPercentage() : 0.f;
    // A timer already at 100 starts again from 0, whatever the target, so repeating a run up to
    // 100 animates again instead of staying full.
    if (m_fFrom == 100) m_fFrom = 0;
}

void CCProgressTo::update(float time) {
    CCProgressTimer* timer = dynamic_cast<CCProgressTimer*>(m_pTarget);
    // E.g. from 20 to 80 at time 0.5: 20 + 60 * 0.5 = 50.
    if (timer) timer->setPercentage(m_fFrom + (m_fTo - m_fFrom) * time);
}

CCProgressFromTo* CCProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    CCProgressFromTo* a = new CCProgressFromTo();
    a->initWithDuration(duration, fromPercentage, toPercentage);
    a->autorelease();
    return a;
}

bool CCProgressFromTo::initWithDuration(float duration, float fromPercentage, float toPercentage) {
    if (!CCActionInterval::initWithDuration(duration)) return false;
    m_fFrom = fromPercentage;
    m_fTo = toPercentage;
    return true;
}

CCObject* CCProgressFromTo::copyWithZone(CCZone* zone) {
    CC_UNUSED_PARAM(zone);
    CCProgressFromTo* copy = new CCProgressFromTo();
    copy->initWithDuration(m_fDuration, m_fFrom, m_fTo);
    return copy;
}

CCActionInterval* CCProgressFromTo::reverse() { return CCProgressFromTo::create(m_fDuration, m_fTo, m_fFrom); }

void CCProgressFromTo::startWithTarget(CCNode* target) { CCActionInterval::startWithTarget(target); }

void CCProgressFromTo::update(float time) {
    CCProgressTimer* timer = dynamic_cast<CCProgressTimer*>(m_pTarget);
    if (timer) timer->setPercentage(m_fFrom + (m_fTo - m_fFrom) * time);
}

NS_CC_END
