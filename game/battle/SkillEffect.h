#pragma once
// The battle's effect nodes.
//
// CSkillEffect: a frame-animation sprite (scale 1.2) that plays the skill
// effect "animation/effect/skills/<name>", timed by the battle unit time,
// at once or after a delay, and removes itself when a single play ends. A
// looping effect stays until its owner removes it. An effect with nothing
// to play (an empty name, an animation that cannot be loaded) removes
// itself on the next frame instead of staying forever.
//
// ElfSpine: a sprite that, after its delay, plays the skeleton effect
// "animation/effect/spines/skills/<name>/skill.json" (with "skill.atlas")
// once (its animation "animation"), and removes itself 2 s after it
// started. Files that cannot be read give an empty skeleton node.
//
// Both are autoreleased; their parent holds them. Main thread only.

#include <string>

#include "CCSprite.h"
#include "animation/AnimationSpr.h"

class CSkillEffect : public CAnimationSpr {
public:
    // Autoreleased; null on failure.
    static CSkillEffect* create();

    // descr: the animation is stored as separate frame images with a
    // descriptor. A delay of 0 starts at once.
    void show(const char* name, bool descr, float delay);
    void performChanges();
    void OnShowCb() { performChanges(); }

    bool needSyncUnitTime() override { return true; }
    void onAnimationFinishedCb() override;

    const std::string& getEffectName() const { return m_strName; }
    bool isDescr() const { return m_bDescr; }

private:
    CSkillEffect() = default;

    std::string m_strName;
    bool m_bDescr = false;
};

class ElfSpine : public cocos2d::CCSprite {
public:
    // Autoreleased; null on failure.
    static ElfSpine* create(const char* name, float delay);

    void onStartUp();
    void onAniDone();
    const std::string& getEffectName() const { return m_strName; }

private:
    ElfSpine() = default;

    std::string m_strName;
};
