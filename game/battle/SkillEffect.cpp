/*
 * Creates and runs the battle's two self-removing effect nodes. CSkillEffect keeps a name and the
 * descriptor flag in show, then loads its frame animation in performChanges, either at once or
 * through a delayed call. Its animation's finish call back removes it. ElfSpine waits its delay,
 * adds a skeleton child, and schedules its own removal a fixed 2 s later, whatever the animation's
 * length.
 */
#include "battle/SkillEffect.h"

#include "CCActionInstant.h"
#include "CCActionInterval.h"
#include "CCAutoreleased.h"
#include "CCSkeletonAnimation.h"
#include "animation/AnimationFiles.h"
#include "animation/AnimationMgr.h"
#include "battle/BattleEvents.h"

using namespace cocos2d;

namespace {

const float kSkillEffectScale = 1.2f;
const float kSkeletonLifetime = 2.f;

}  // namespace

CSkillEffect* CSkillEffect::create() {
    CSkillEffect* effect = new CSkillEffect();
    effect = autoreleased(effect, effect->init());
    // The 1.2 scale is set only on an effect that was created.
    if (effect) effect->setScale(kSkillEffectScale);
    return effect;
}

void CSkillEffect::show(const char* name, bool descr, float delay) {
    // A null name is kept as empty, which performChanges treats as nothing to play.
    m_strName = name ? name : "";
    m_bDescr = descr;
    // Only an exact 0 starts at once; any other delay, even a negative one, goes through
    // CCDelayTime and OnShowCb.
    if (delay == 0.f) {
        performChanges();
        return;
    }
    runAction(CCSequence::createWithTwoActions(CCDelayTime::create(delay),
                                               CallOnTarget::create(callfunc_selector(CSkillEffect::OnShowCb))));
}

void CSkillEffect::performChanges() {
    char path[kEffectAnimationPathSize];
    bool repeat = false;
    // An empty name skips the formatting, and a false answer from FormatAnimationPath counts as no
    // name too.
    const bool named = !m_strName.empty() &&
                       FormatAnimationPath(path, sizeof path, "animation/effect/skills/%s", m_strName.c_str());
    if (!named || !CAnimationMgr::GetInst()->GetAnimation(path, repeat, m_bDescr)) {
        // Nothing will ever end this effect: it goes on the next frame
        // (never at once, so a caller that adds it after show() finds it
        // gone rather than left behind).
        runAction(CCRemoveSelf::create(true));
        return;
    }
    BattleEvent("effect %s", m_strName.c_str());
    ChangeAnimation(path, m_bDescr, false);
}

// Reached when a single play ends; this is the only way a playing effect removes itself.
void CSkillEffect::onAnimationFinishedCb() { removeFromParentAndCleanup(true); }

ElfSpine* ElfSpine::create(const char* name, float delay) {
    ElfSpine* spine = new ElfSpine();
    spine = autoreleased(spine, spine->init());
    if (!spine) return nullptr;
    spine->m_strName = name ? name : "";
    // The start always goes through the action system, even when the delay is 0.
    spine->runAction(CCSequence::createWithTwoActions(CCDelayTime::create(delay),
                                                      CallOnTarget::create(callfunc_selector(ElfSpine::onStartUp))));
    return spine;
}

void ElfSpine::onStartUp() {
    char skeleton[kEffectAnimationPathSize], atlas[kEffectAnimationPathSize];
    // All three must hold, and the name check comes first; a false one leaves the spine with no
    // child.
    const bool named =
        IsAnimationNameInside(m_strName.c_str(), "skill effect") &&
        FormatAnimationPath(skeleton, sizeof skeleton, "animation/effect/spines/skills/%s/skill.json",
                            m_strName.c_str()) &&
        FormatAnimationPath(atlas, sizeof atlas, "animation/effect/spines/skills/%s/skill.atlas", m_strName.c_str());
    // Logged whether or not a skeleton is added.
    BattleEvent("spine %s", m_strName.c_str());
    if (named) {
        // An unreadable effect is an empty node (logged once by the node).
        CCSkeletonAnimation* animation = CCSkeletonAnimation::createWithFile(skeleton, atlas, 1.f);
        animation->setAnimation("animation", false);
        addChild(animation);
    }
    // The removal is scheduled even when nothing was added, so a spine with a bad name still goes
    // away after 2 s.
    runAction(CCSequence::createWithTwoActions(CCDelayTime::create(kSkeletonLifetime),
                                               CallOnTarget::create(callfunc_selector(ElfSpine::onAniDone))));
}

void ElfSpine::onAniDone() { removeFromParentAndCleanup(true); }
