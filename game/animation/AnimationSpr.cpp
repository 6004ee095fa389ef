/*
 * A sprite that plays one named effect animation at a time, taken from the shared CAnimationMgr
 * and held in m_play. A looping animation runs forever; otherwise the play is followed by a
 * CallOnTarget that calls onAnimationFinishedCb on this sprite without retaining it. setUnitTime
 * re-times the animation that the current play holds.
 */
#include "animation/AnimationSpr.h"

#include "CCActionInterval.h"
#include "CCAutoreleased.h"
#include "animation/AnimationMgr.h"
#include "animation/GkAnimate.h"
#include "data/battle/CoreBattle.h"

using namespace cocos2d;

CAnimationSpr* CAnimationSpr::create() {
    CAnimationSpr* sprite = new CAnimationSpr();
    return autoreleased(sprite, sprite->init());
}

void CAnimationSpr::ChangeAnimation(const char* name, bool discrete, bool unused) {
    CC_UNUSED_PARAM(unused);
    // Asking again for the current name does nothing, even after a one-time play has ended.
    if (!name || m_strAnimationName == name) return;
    // Recorded before the load, so after a failed load the same name returns early above.
    m_strAnimationName = name;
    bool repeatForever = false;
    CCAnimation* animation = CAnimationMgr::GetInst()->GetAnimation(name, repeatForever, discrete);
    if (!animation) return;
    // The old play is cleared only once a new animation exists; a failed load leaves it running.
    ClearAnimation();
    // This sets the delay on the cached, shared animation, so every later play of that name uses
    // it too.
    if (needSyncUnitTime()) animation->setDelayPerUnit(GetUnitTime());
    GkAnimate* animate = GkAnimate::create(animation);
    CCAction* running = nullptr;
    if (repeatForever) {
        running = CCRepeatForever::create(animate);
    } else {
        // CallOnTarget does not retain this sprite, so m_play holding the sequence forms no cycle.
        running = CCSequence::createWithTwoActions(
            animate, CallOnTarget::create(callfunc_selector(CAnimationSpr::onAnimationFinishedCb)));
    }
    // The animate is kept so setUnitTime can reach its animation.
    m_play.start(this, running, animate);
}

void CAnimationSpr::ClearAnimation() { m_play.clear(this); }

void CAnimationSpr::setUnitTime(float delayPerUnit) {
    if (!IsAnimationUnitTime(delayPerUnit, "CAnimationSpr")) return;
    // The cast holds because ChangeAnimation is the only caller of m_play.start here and always
    // passes a GkAnimate.
    GkAnimate* animate = static_cast<GkAnimate*>(m_play.animate());
    if (!animate) return;
    // This changes the shared animation, so the new delay also reaches every later play of that
    // name.
    animate->getAnimation()->setDelayPerUnit(delayPerUnit);
    animate->reInitWithAnimation();
}

// Only ever sets the flip; nothing here turns it back.
void CAnimationSpr::OverTurn() { setFlipX(true); }

void CAnimationSpr::onExit() { CCSprite::onExit(); }
