/*
 * Plays a named UI effect on a CAnimationSpr. Show stores the name and, straight away or after a
 * delay action, _performAnimation builds the effect path and asks for a single play.
 * onAnimationFinishedCb then clears the tag, calls the stored target and may remove the sprite.
 */
#include "animation/UIEffect.h"

#include "CCActionInterval.h"
#include "CCAutoreleased.h"
#include "animation/AnimationFiles.h"

using namespace cocos2d;

CUIEffect* CUIEffect::create() {
    CUIEffect* effect = new CUIEffect();
    return autoreleased(effect, effect->init());
}

CUIEffect::~CUIEffect() { CC_SAFE_RELEASE(m_pFinishTarget); }

bool CUIEffect::init() {
    if (!CAnimationSpr::init()) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void CUIEffect::Show(const char* name, float delay) {
    if (!name) return;
    m_strEffectName = name;
    // A delay of 0 or less plays at once.
    if (delay > 0.f) {
        runAction(CCSequence::createWithTwoActions(
            CCDelayTime::create(delay), CallOnTarget::create(callfunc_selector(CUIEffect::_performAnimation))));
        return;
    }
    _performAnimation();
}

void CUIEffect::_performAnimation() {
    char path[kEffectAnimationPathSize];
    if (!FormatAnimationPath(path, sizeof path, "animation/effect/ui/%s", m_strEffectName.c_str())) return;
    // Asking for the path already playing changes nothing, by CAnimationSpr's rule, so a repeated
    // Show does not restart the effect.
    ChangeAnimation(path, false, false);
}

void CUIEffect::setFinishCallback(CCObject* target, SEL_CallFunc selector) {
    // The new target is retained before the old one is released, so setting the same target again
    // does not free it.
    CC_SAFE_RETAIN(target);
    CC_SAFE_RELEASE(m_pFinishTarget);
    m_pFinishTarget = target;
    m_pfnFinish = selector;
}

void CUIEffect::onExit() {
    // After exit, a finish calls no target, because the target has been released.
    CC_SAFE_RELEASE_NULL(m_pFinishTarget);
    CAnimationSpr::onExit();
}

void CUIEffect::onAnimationFinishedCb() {
    setTag(0);
    // The callback runs before the removal, while the sprite still has its parent.
    if (m_pFinishTarget && m_pfnFinish) (m_pFinishTarget->*m_pfnFinish)();
    if (m_bAutoDestroy) removeFromParentAndCleanup(true);
}
