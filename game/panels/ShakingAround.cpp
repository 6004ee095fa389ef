/*
 * A cocos2d interval action that jitters its target. startWithTarget records the node's position
 * and scale and applies the shake scale; update moves the node around the recorded position; stop
 * puts both back.
 */
#include "panels/ShakingAround.h"

#include <cstdlib>

#include "CCNode.h"

USING_NS_CC;

ShakingAround* ShakingAround::create(float duration, float scale, int strength) {
    // This is a negated comparison, so a NaN duration, for which every comparison is false, is
    // refused as well.
    if (!(duration >= 0.f)) return nullptr;
    ShakingAround* action = new ShakingAround();
    action->initWithDuration(duration);
    action->m_fShakeScale = scale;
    action->m_nStrength = strength;
    action->autorelease();
    return action;
}

void ShakingAround::startWithTarget(CCNode* target) {
    CCActionInterval::startWithTarget(target);
    m_startPosition = target->getPosition();
    m_fSavedScale = target->getScale();
    target->setScale(m_fShakeScale);
}

void ShakingAround::update(float) {
    const int r1 = rand();
    const int r2 = rand();
    const int r3 = rand();
    // Here r % 3 - 1 is -1, 0 or 1. With strength 5 and r3 % 7 = 2, the amplitude is 7, so each
    // axis moves -7, 0 or +7 points.
    const float amplitude = (float)(m_nStrength + r3 % 7);
    m_pTarget->setPosition(CCPoint(m_startPosition.x + (r1 % 3 - 1) * amplitude,
                                   m_startPosition.y + (r2 % 3 - 1) * amplitude));
}

void ShakingAround::stop() {
    if (m_pTarget) {
        m_pTarget->setPosition(m_startPosition);
        m_pTarget->setScale(m_fSavedScale);
    }
    CCActionInterval::stop();
}
