// What a unit shows besides its figures and bars: attack effects when it
// acts, hit effects on its targets with their sounds, the effect under a
// hurt unit, debuffs, the skeleton buff effect with its "FAILED" label and
// the flying numbers.
#include "battle/LegionEffects.h"

#include <set>

#include "CCActionInstant.h"
#include "CCActionInterval.h"
#include "CCLabelAtlas.h"
#include "CCLabelTTF.h"
#include "CCShowUp.h"
#include "battle/BattleEvents.h"
#include "battle/DamgeFlyUtil.h"
#include "battle/Legion.h"
#include "battle/SkillEffect.h"
#include "data/battle/BattleDatabase.h"
#include "data/battle/CoreBattle.h"
#include "data/battle/DebuffConfig.h"
#include "data/battle/EffectDatabase.h"
#include "panels/Snd.h"
#include "widgets/UIImageView.h"

using namespace cocos2d;

namespace {

// Flying numbers and debuff effects share 1000; the skeleton buff effect and its FAILED label
// stack above at 1001 and 1002.
const int kFlyingNumberZOrder = 1000;
const int kDebuffZOrder = 1000;
const int kBuffActivatorZOrder = 1001;
const int kFailedLabelZOrder = 1002;
// Also the FAILED label's show-up delay, so both wait the same time.
const float kBuffActivatorDelay = 1.9f;
const float kFailedFadeSeconds = 1.3f;
const float kTextRiseSeconds = 0.6f;
// Values of a debuff row's type; demonstrateDebuff does nothing for any other.
const int kDebuffShown = 1;     // an effect animation on the unit
const int kDebuffReported = 2;  // told to the battle panel

// The value of a debuff's status bit n (1..31) as the table keys it.
int debuffId(int n) { return (int)(1u << n); }

// Shifted as unsigned so bit 31 is tested without touching int's sign. Example: bits 6 has bits 1
// and 2 set.
bool hasBit(int bits, int n) { return ((unsigned)bits & (1u << n)) != 0; }

}  // namespace

// Effects go on the unit's parent, so callers' getPosition() + offset lands in the parent's space;
// a unit with no parent adds nothing. Optional effects start hidden while IsFightEffectOn() is
// false. The z order is read here, so callers set it first.
void CLegion::addEffect(CCNode* effect, bool always) {
    if (!effect) return;
    effect->setTag(always ? kAlwaysEffectTag : kOptionalEffectTag);
    effect->setVisible(always || IsFightEffectOn());
    if (getParent()) getParent()->addChild(effect, effect->getZOrder());
}

void CLegion::genHitEffect(int z, const CCPoint& pos, bool flipped, const char* name, bool descr, float delay) {
    CSkillEffect* effect = CSkillEffect::create();
    if (!effect) return;
    effect->setAnchorPoint(CCPoint(0.5f, 0.5f));
    // Turned over before show, with z and position set before addEffect reads the z.
    if (flipped) effect->OverTurn();
    effect->show(name, descr, delay);
    effect->setZOrder(z);
    effect->setPosition(pos);
    addEffect(effect, false);
}

void CLegion::genEffectText(int z, const CCPoint& pos, const char* name, float delay) {
    CSkillEffect* effect = CSkillEffect::create();
    if (!effect) return;
    effect->show(name, false, delay);
    // Drawn 10 above the given z and always shown, whatever the fight-effect setting.
    effect->setZOrder(z + 10);
    effect->setPosition(pos);
    effect->runAction(CCSequence::createWithTwoActions(CCDelayTime::create(delay),
                                                       CCMoveBy::create(kTextRiseSeconds, CCPoint(0.f, 120.f))));
    addEffect(effect, true);
}

void CLegion::scheduleEffectSound(const HitElement* entry, float delay) {
    // A sound named "NA" means none; the entry's own sound delay adds to the caller's.
    if (!entry || entry->sound == "NA") return;
    Snd::playSound(delay + entry->GetSoundDelay(), entry->sound);
}

void CLegion::manifestAgressiveAttackEffect() {
    const EffectDatabase* table = EffectDatabase::sharedDb();
    const float delay =
        BattleDatabase::sharedDb()->GetAttackEffectDelay(m_nGodType, m_nRoleId, m_nRank, m_nSoldierType, m_nCurSkill);
    if (const HitElement* self = table->GetEffectSelf(m_nSoldierType, m_nCurSkill)) {
        scheduleEffectSound(self, BattleDatabase::sharedDb()->GetAttackSoundDelay(m_nGodType, m_nRoleId, m_nRank,
                                                                                  m_nSoldierType, m_nCurSkill));
        // Only the number of attacker slots is used: every effect sits at this unit's position
        // plus the table offset.
        std::set<int> slots;
        if (m_pPlayer) m_pPlayer->GetAttackerIndexSet(slots);
        const bool turned = m_bSelfAct && m_fForwardTime > 0.f;
        for (size_t i = 0; i < slots.size(); ++i) {
            CSkillEffect* effect = CSkillEffect::create();
            if (!effect) continue;
            effect->show(self->getSkinName(), self->isDescr(), delay);
            effect->setAnchorPoint(CCPoint(0.5f, 0.5f));
            // A moving unit uses its stored moving z, otherwise 10 above its own.
            effect->setZOrder(m_bMoving ? m_nMovingZOrder : getZOrder() + 10);
            addEffect(effect, false);
            // addEffect may have shown it; a hidden unit keeps its attack effects hidden.
            if (!isVisible()) effect->setVisible(false);
            CCPoint offset(self->fix_x, self->fix_y);
            // Mirrors offset and art when exactly one of away-side and turned holds. Example: a
            // home unit turned by a self-acting forward skill mirrors; an away unit not turned
            // mirrors; a home unit not turned does not.
            if (!m_bHome != turned) {
                offset.x = -offset.x;
                effect->OverTurn();
            }
            effect->setPosition(getPosition() + offset);
        }
    }
    if (const HitElement* foot = table->GetFoot(m_nSoldierType, m_nCurSkill)) {
        CSkillEffect* effect = CSkillEffect::create();
        if (effect) {
            effect->show(foot->getSkinName(), foot->isDescr(), delay);
            effect->setZOrder(-1);
            // Away units turn the foot art over, but its offset is used unmirrored.
            if (!m_bHome) effect->OverTurn();
            effect->setPosition(getPosition() + CCPoint(foot->fix_x, foot->fix_y));
            addEffect(effect, false);
        }
    }
    const char* text = EffectDatabase::sharedDb()->GetText(m_nSoldierType, m_nCurSkill);
    if (!text || !m_pPlayer) return;
    // A self-acting skill puts its text over the own-side slots from GetAtkStatusSet; any other
    // puts it over each defender on the opposite side.
    if (m_bSelfAct) {
        std::set<int> slots;
        m_pPlayer->GetAtkStatusSet(slots);
        for (int slot : slots)
            genEffectText(m_pPlayer->CalcZOrderByPosIndex(slot), m_pPlayer->GetPositionByPos(m_bHome, slot), text,
                          delay);
        return;
    }
    for (int i = 0; i < m_pPlayer->GetDefenderCount(); ++i)
        genEffectText(m_pPlayer->CalcZOrderByPosIndex(m_pPlayer->GetTargetPosIndex(i)),
                      m_pPlayer->GetTargetPosition(!m_bHome, i), text, delay);
}

void CLegion::deployHitEffect() {
    const HitElement* hit = EffectDatabase::sharedDb()->GetHit(m_nSoldierType, m_nCurSkill);
    if (!hit) return;
    // The hit sound is scheduled even when the hit has no action or there is no player.
    scheduleEffectSound(
        hit, BattleDatabase::sharedDb()->GetHitDelay(m_nGodType, m_nRoleId, m_nRank, m_nSoldierType, m_nCurSkill));
    if (hit->isActionNA() || !m_pPlayer) return;
    const float side = m_bHome ? 1.f : -1.f;
    // Self-acting hits go on own-side defender positions (m_bHome) with an unmirrored offset and z
    // 10 above the slot's; other hits sit 9 above.
    if (m_bSelfAct) {
        for (int i = 0; i < m_pPlayer->GetDefenderCount(); ++i)
            genHitEffect(m_pPlayer->CalcZOrderByPosIndex(m_pPlayer->GetTargetPosIndex(i)) + 10,
                         m_pPlayer->GetTargetPosition(m_bHome, i) + CCPoint(hit->fix_x, hit->fix_y),
                         !m_bHome, hit->getSkinName(), hit->isDescr(), 0.f);
        return;
    }
    // side mirrors the x offset for away units: fix_x 10 gives +10 at home and -10 away.
    const CCPoint offset(hit->fix_x * side, hit->fix_y);
    if (hit->isSkinStarred()) {
        const float t = GetUnitTime();
        int slot = 0, multiplier = 0;
        hit->startPv();
        // Starred skins list slot and multiplier pairs; each hit waits multiplier unit times, so a
        // unit time of 0.2 and multiplier 3 give 0.6.
        while (hit->nextPv(&slot, &multiplier))
            genHitEffect(m_pPlayer->CalcZOrderByPosIndex(slot) + 9,
                         m_pPlayer->GetPositionByPos(!m_bHome, slot) + offset, !m_bHome, hit->getSkinName(),
                         hit->isDescr(), t * multiplier);
        return;
    }
    for (int i = 0; i < m_pPlayer->GetDefenderCount(); ++i)
        genHitEffect(m_pPlayer->CalcZOrderByPosIndex(m_pPlayer->GetTargetPosIndex(i)) + 9,
                     m_pPlayer->GetTargetPosition(!m_bHome, i) + offset, !m_bHome, hit->getSkinName(), hit->isDescr(),
                     0.f);
}

void CLegion::checkSuckBlookEffect() {
    // status[7] is the life-steal amount; nothing shows below 1 or without a hit area.
    const int amount = m_status[7];
    if (amount < 1 || !m_pHitArea) return;
    char text[32];
    FormatFlyingNumber(text, sizeof text, amount);
    CCLabelAtlas* label = CCLabelAtlas::create(text, "number/healNum.png", 36, 48, '0');
    if (!label) return;
    label->setScale(1.2f);
    label->setAnchorPoint(CCPoint(0.5f, 0.5f));
    label->setPosition(CCPoint(40.f, 80.f));
    label->setOpacity(0);
    m_pHitArea->getContainerNode()->addChild(label, kFlyingNumberZOrder);
    // Waits 0.5, fades in over 0.2, rises 70 over 0.5, fades out over 0.2, then
    // showSuckBlookEffectDone removes it: 1.4 in all.
    CCArray* steps = CCArray::create();
    steps->addObject(CCDelayTime::create(0.5f));
    steps->addObject(CCFadeIn::create(0.2f));
    steps->addObject(CCMoveBy::create(0.5f, CCPoint(0.f, 70.f)));
    steps->addObject(CCFadeOut::create(0.2f));
    steps->addObject(CCCallFuncND::create(this, callfuncND_selector(CLegion::showSuckBlookEffectDone), label));
    label->runAction(CCSequence::create(steps));
    BattleEvent("steal %s%d %d", m_bHome ? "L" : "R", m_nReportSlot, amount);
}

void CLegion::showSuckBlookEffectDone(CCNode* sender, void* label) {
    CC_UNUSED_PARAM(sender);
    // label is the data pointer CCCallFuncND passed; removal with cleanup also stops its actions.
    if (label) static_cast<CCNode*>(label)->removeFromParentAndCleanup(true);
}

void CLegion::genDamageFly() {
    // Built from status[5] and status[3]; added to the parent and always shown, like the effect
    // text.
    CDamgeFlyUtil* number = CDamgeFlyUtil::GenerateAction(m_status[5], m_status[3], CCPoint(20.f, 20.f), 0.f);
    if (!number) return;
    number->setZOrder(kFlyingNumberZOrder);
    number->setPosition(CCPoint(getPositionX() + 30.f, getPositionY()));
    number->setTag(kAlwaysEffectTag);
    number->setVisible(true);
    if (getParent()) getParent()->addChild(number, kFlyingNumberZOrder, kAlwaysEffectTag);
}

void CLegion::demonstrateHurtEffect() {
    // The foot effect comes from the attacker's type and skill, drawn 10 below this unit's z and
    // mirrored for away units.
    const HitElement* foot = EffectDatabase::sharedDb()->GetOpFoot(m_nHitBySoldierType, m_nHitBySkill);
    if (!foot) return;
    CSkillEffect* effect = CSkillEffect::create();
    if (!effect) return;
    effect->show(foot->getSkinName(), foot->isDescr(), 0.f);
    effect->setZOrder(getZOrder() - 10);
    CCPoint offset(foot->fix_x, foot->fix_y);
    if (!m_bHome) {
        effect->OverTurn();
        offset.x = -offset.x;
    }
    effect->setPosition(getPosition() + offset);
    addEffect(effect, false);
}

void CLegion::demonstrateDebuff() {
    const DebuffConfig* table = DebuffConfig::sharedDb();
    bool reported = false;
    // Checks bits 1 to 31 of status[0]; bit 0 is never read. Example: status 6 gives debuff ids 2
    // and 4.
    for (int n = 1; n <= 31; ++n) {
        if (!hasBit(m_status[0], n)) continue;
        const DebuffElement* row = table->getDebuff(debuffId(n));
        if (!row) continue;
        // Reported rows go to the panel each time; a shown row adds its effect only once, since
        // the tag check skips a bit whose effect is still there.
        if (row->type == kDebuffReported) {
            reported = true;
            if (m_pPlayer)
                m_pPlayer->UpdateBuffState(m_nRoleId, m_bHome, m_nReportSlot, debuffId(n), true);
        } else if (row->type == kDebuffShown && !getChildByTag(kDebuffEffectTagBase + n)) {
            CSkillEffect* effect = CSkillEffect::create();
            if (!effect) continue;
            effect->show(row->skin.c_str(), false, 0.f);
            effect->setPosition(CCPoint(row->x, row->y));
            addChild(effect, kDebuffZOrder, kDebuffEffectTagBase + n);
            BattleEvent("debuff %s%d %d", m_bHome ? "L" : "R", m_nReportSlot, n);
        }
    }
    // With no reported debuff this time, the panel is told to clear with id -1.
    if (!reported && m_pPlayer) m_pPlayer->UpdateBuffState(m_nRoleId, m_bHome, m_nReportSlot, -1, false);
}

// Removes only the effects of bits that are now clear; set bits keep theirs.
void CLegion::removeDebuffs() {
    for (int n = 1; n <= 31; ++n)
        if (!hasBit(m_status[0], n)) removeDebuff(n);
}

// Loops so every child with that tag goes, not just the first.
void CLegion::removeDebuff(int bit) {
    while (CCNode* effect = getChildByTag(kDebuffEffectTagBase + bit)) effect->removeFromParentAndCleanup(true);
}

void CLegion::demonstrateBuffActivator() {
    EffectDatabase* table = EffectDatabase::sharedDb();
    // m_bActorSide picks the actor's or the opponent's activator from the attacker's type and
    // skill; a null or empty name shows nothing.
    const char* name = m_bActorSide ? table->GetBuffActivator(m_nHitBySoldierType, m_nHitBySkill)
                                    : table->GetOpBuffActivator(m_nHitBySoldierType, m_nHitBySkill);
    if (!name || !*name) return;
    const CCPoint offset = m_bActorSide ? table->GetBuffActivatorOffset(m_nHitBySoldierType, m_nHitBySkill)
                                        : table->GetOpBuffActivatorOffset(m_nHitBySoldierType, m_nHitBySkill);
    if (ElfSpine* spine = ElfSpine::create(name, kBuffActivatorDelay)) {
        spine->setPosition(offset);
        addChild(spine, kBuffActivatorZOrder);
    }
    // FAILED follows only when m_nOutcome is 0; the skeleton shows either way.
    if (m_nOutcome != 0) return;
    CCLabelTTF* failed = CCLabelTTF::create("FAILED", "", 64);
    if (!failed) return;
    failed->setColor(ccRED);
    failed->setPosition(CCPoint(0.f, 120.f));
    // Hidden until CCShowUp, which uses the skeleton's delay.
    failed->setVisible(false);
    addChild(failed, kFailedLabelZOrder);
    // The label goes once it has faded, so a unit hit many times does not
    // gather transparent labels.
    CCArray* steps = CCArray::create();
    steps->addObject(CCShowUp::create(kBuffActivatorDelay, true));
    steps->addObject(CCSpawn::createWithTwoActions(CCFadeTo::create(kFailedFadeSeconds, 0),
                                                   CCMoveBy::create(kFailedFadeSeconds, CCPoint(0.f, 20.f))));
    steps->addObject(CCRemoveSelf::create(true));
    // Runs the delay, then fades to 0 while rising 20 over 1.3, then removes the label.
    failed->runAction(CCSequence::create(steps));
    BattleEvent("failed %s%d", m_bHome ? "L" : "R", m_nReportSlot);
}
