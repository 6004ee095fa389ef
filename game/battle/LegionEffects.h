#pragma once
// What a battle unit shows besides its figures and bars: attack effects
// when it acts, hit effects on its targets with their sounds, the effect
// under a hurt unit, debuffs, the skeleton buff effect with its "FAILED"
// label and the flying numbers. Which effect, where and when comes from the
// effect and timing tables for the acting unit's soldier type and skill;
// slot positions and draw orders from the unit's battle player.
//
// A short-lived helper made for the call: it reads the unit's state and
// puts the effect nodes beside the unit (its parent) or on it. It owns
// nothing. Main thread only.

#include "CCGeometry.h"

namespace cocos2d {
class CCNode;
}

class CLegion;
struct HitElement;

// Node tags of effects: an optional effect (shown while the effect switch
// is on), one that always shows, and the first debuff tag (+ bit number).
const int kOptionalEffectTag = 7300;
const int kAlwaysEffectTag = 7301;
const int kDebuffEffectTagBase = 7000;

class LegionEffects {
public:
    explicit LegionEffects(CLegion& unit) : m_unit(unit) {}

    // The acting unit's own effect (once per actor-status slot), its foot
    // effect and its effect texts over the slots it acts on.
    void manifestAgressiveAttackEffect();
    // The hit effects on the targets, with their sound.
    void deployHitEffect();
    // The life-steal number over the unit.
    void checkSuckBlookEffect();
    // The flying number of the unit's last change.
    void genDamageFly();
    // The foot effect under a hurt unit of the skill it was hit by.
    void demonstrateHurtEffect();
    // Debuff effects of the set status bits (or the battle player told).
    void demonstrateDebuff();
    // Debuff effects of cleared bits go.
    void removeDebuffs();
    void removeDebuff(int bit);
    // The skeleton buff effect of the skill the unit was hit by, and
    // "FAILED" when the skill's outcome was a failure.
    void demonstrateBuffActivator();
    // Beside the unit, tagged optional (shown while effects are on) or
    // always shown.
    void addEffect(cocos2d::CCNode* effect, bool always);

private:
    void scheduleEffectSound(const HitElement* entry, float delay);
    void genHitEffect(int z, const cocos2d::CCPoint& pos, bool flipped, const char* name, bool descr, float delay);
    void genEffectText(int z, const cocos2d::CCPoint& pos, const char* name, float delay);

    CLegion& m_unit;
};
