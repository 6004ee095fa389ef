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

const int kFlyingNumberZOrder = 1000;
const int kDebuffZOrder = 1000;
const int kBuffActivatorZOrder = 1001;
const int kFailedLabelZOrder = 1002;
const float kBuffActivatorDelay = 1.9f;
const float kFailedFadeSeconds = 1.3f;
const float kTextRiseSeconds = 0.6f;
const int kDebuffShown = 1;     // an effect animation on the unit
const int kDebuffReported = 2;  // told to the battle panel

// The value of a debuff's status bit n (1..31) as the table keys it.
int debuffId(int n) { return (int)(1u << n); }

bool hasBit(int bits, int n) { return ((unsigned)bits & (1u << n)) != 0; }

}  // namespace

void LegionEffects::addEffect(CCNode* effect, bool always) {
    if (!effect) return;
    effect->setTag(always ? kAlwaysEffectTag : kOptionalEffectTag);
    effect->setVisible(always || IsFightEffectOn());
    if (m_unit.getParent()) m_unit.getParent()->addChild(effect, effect->getZOrder());
}

void LegionEffects::genHitEffect(int z, const CCPoint& pos, bool flipped, const char* name, bool descr, float delay) {
    CSkillEffect* effect = CSkillEffect::create();
    if (!effect) return;
    effect->setAnchorPoint(CCPoint(0.5f, 0.5f));
    if (flipped) effect->OverTurn();
    effect->show(name, descr, delay);
    effect->setZOrder(z);
    effect->setPosition(pos);
    addEffect(effect, false);
}

void LegionEffects::genEffectText(int z, const CCPoint& pos, const char* name, float delay) {
    CSkillEffect* effect = CSkillEffect::create();
    if (!effect) return;
    effect->show(name, false, delay);
    effect->setZOrder(z + 10);
    effect->setPosition(pos);
    effect->runAction(CCSequence::createWithTwoActions(CCDelayTime::create(delay),
                                                       CCMoveBy::create(kTextRiseSeconds, CCPoint(0.f, 120.f))));
    addEffect(effect, true);
}

void LegionEffects::scheduleEffectSound(const HitElement* entry, float delay) {
    if (!entry || entry->sound == "NA") return;
    Snd::playSound(delay + entry->GetSoundDelay(), entry->sound);
}

void LegionEffects::manifestAgressiveAttackEffect() {
    const EffectDatabase* table = EffectDatabase::sharedDb();
    const float delay = BattleDatabase::sharedDb()->GetAttackEffectDelay(
        m_unit.m_nGodType, m_unit.m_nRoleId, m_unit.m_nRank, m_unit.m_nSoldierType, m_unit.m_nCurSkill);
    if (const HitElement* self = table->GetEffectSelf(m_unit.m_nSoldierType, m_unit.m_nCurSkill)) {
        scheduleEffectSound(
            self, BattleDatabase::sharedDb()->GetAttackSoundDelay(m_unit.m_nGodType, m_unit.m_nRoleId, m_unit.m_nRank,
                                                                  m_unit.m_nSoldierType, m_unit.m_nCurSkill));
        std::set<int> slots;
        if (m_unit.m_pPlayer) m_unit.m_pPlayer->GetAttackerIndexSet(slots);
        const bool turned = m_unit.m_bSelfAct && m_unit.m_fForwardTime > 0.f;
        for (size_t i = 0; i < slots.size(); ++i) {
            CSkillEffect* effect = CSkillEffect::create();
            if (!effect) continue;
            effect->show(self->getSkinName(), self->isDescr(), delay);
            effect->setAnchorPoint(CCPoint(0.5f, 0.5f));
            effect->setZOrder(m_unit.m_bMoving ? m_unit.m_nMovingZOrder : m_unit.getZOrder() + 10);
            addEffect(effect, false);
            if (!m_unit.isVisible()) effect->setVisible(false);
            CCPoint offset(self->fix_x, self->fix_y);
            if (!m_unit.m_bHome != turned) {
                offset.x = -offset.x;
                effect->OverTurn();
            }
            effect->setPosition(m_unit.getPosition() + offset);
        }
    }
    if (const HitElement* foot = table->GetFoot(m_unit.m_nSoldierType, m_unit.m_nCurSkill)) {
        CSkillEffect* effect = CSkillEffect::create();
        if (effect) {
            effect->show(foot->getSkinName(), foot->isDescr(), delay);
            effect->setZOrder(-1);
            if (!m_unit.m_bHome) effect->OverTurn();
            effect->setPosition(m_unit.getPosition() + CCPoint(foot->fix_x, foot->fix_y));
            addEffect(effect, false);
        }
    }
    const char* text = EffectDatabase::sharedDb()->GetText(m_unit.m_nSoldierType, m_unit.m_nCurSkill);
    if (!text || !m_unit.m_pPlayer) return;
    if (m_unit.m_bSelfAct) {
        std::set<int> slots;
        m_unit.m_pPlayer->GetAtkStatusSet(slots);
        for (int slot : slots)
            genEffectText(m_unit.m_pPlayer->CalcZOrderByPosIndex(slot),
                          m_unit.m_pPlayer->GetPositionByPos(m_unit.m_bHome, slot), text, delay);
        return;
    }
    for (int i = 0; i < m_unit.m_pPlayer->GetDefenderCount(); ++i)
        genEffectText(m_unit.m_pPlayer->CalcZOrderByPosIndex(m_unit.m_pPlayer->GetTargetPosIndex(i)),
                      m_unit.m_pPlayer->GetTargetPosition(!m_unit.m_bHome, i), text, delay);
}

void LegionEffects::deployHitEffect() {
    const HitElement* hit = EffectDatabase::sharedDb()->GetHit(m_unit.m_nSoldierType, m_unit.m_nCurSkill);
    if (!hit) return;
    scheduleEffectSound(hit,
                        BattleDatabase::sharedDb()->GetHitDelay(m_unit.m_nGodType, m_unit.m_nRoleId, m_unit.m_nRank,
                                                                m_unit.m_nSoldierType, m_unit.m_nCurSkill));
    if (hit->isActionNA() || !m_unit.m_pPlayer) return;
    const float side = m_unit.m_bHome ? 1.f : -1.f;
    if (m_unit.m_bSelfAct) {
        for (int i = 0; i < m_unit.m_pPlayer->GetDefenderCount(); ++i)
            genHitEffect(m_unit.m_pPlayer->CalcZOrderByPosIndex(m_unit.m_pPlayer->GetTargetPosIndex(i)) + 10,
                         m_unit.m_pPlayer->GetTargetPosition(m_unit.m_bHome, i) + CCPoint(hit->fix_x, hit->fix_y),
                         !m_unit.m_bHome, hit->getSkinName(), hit->isDescr(), 0.f);
        return;
    }
    const CCPoint offset(hit->fix_x * side, hit->fix_y);
    if (hit->isSkinStarred()) {
        const float t = GetUnitTime();
        int slot = 0, multiplier = 0;
        hit->startPv();
        while (hit->nextPv(&slot, &multiplier))
            genHitEffect(m_unit.m_pPlayer->CalcZOrderByPosIndex(slot) + 9,
                         m_unit.m_pPlayer->GetPositionByPos(!m_unit.m_bHome, slot) + offset, !m_unit.m_bHome,
                         hit->getSkinName(), hit->isDescr(), t * multiplier);
        return;
    }
    for (int i = 0; i < m_unit.m_pPlayer->GetDefenderCount(); ++i)
        genHitEffect(m_unit.m_pPlayer->CalcZOrderByPosIndex(m_unit.m_pPlayer->GetTargetPosIndex(i)) + 9,
                     m_unit.m_pPlayer->GetTargetPosition(!m_unit.m_bHome, i) + offset, !m_unit.m_bHome,
                     hit->getSkinName(), hit->isDescr(), 0.f);
}

void LegionEffects::checkSuckBlookEffect() {
    const int amount = m_unit.m_status[7];
    if (amount < 1 || !m_unit.m_pHitArea) return;
    char text[32];
    FormatFlyingNumber(text, sizeof text, amount);
    CCLabelAtlas* label = CCLabelAtlas::create(text, "number/healNum.png", 36, 48, '0');
    if (!label) return;
    label->setScale(1.2f);
    label->setAnchorPoint(CCPoint(0.5f, 0.5f));
    label->setPosition(CCPoint(40.f, 80.f));
    label->setOpacity(0);
    m_unit.m_pHitArea->getContainerNode()->addChild(label, kFlyingNumberZOrder);
    CCArray* steps = CCArray::create();
    steps->addObject(CCDelayTime::create(0.5f));
    steps->addObject(CCFadeIn::create(0.2f));
    steps->addObject(CCMoveBy::create(0.5f, CCPoint(0.f, 70.f)));
    steps->addObject(CCFadeOut::create(0.2f));
    steps->addObject(CCRemoveSelf::create(true));
    label->runAction(CCSequence::create(steps));
    BattleEvent("steal %s%d %d", m_unit.m_bHome ? "L" : "R", m_unit.m_nReportSlot, amount);
}

void LegionEffects::genDamageFly() {
    CDamgeFlyUtil* number =
        CDamgeFlyUtil::GenerateAction(m_unit.m_status[5], m_unit.m_status[3], CCPoint(20.f, 20.f), 0.f);
    if (!number) return;
    number->setZOrder(kFlyingNumberZOrder);
    number->setPosition(CCPoint(m_unit.getPositionX() + 30.f, m_unit.getPositionY()));
    number->setTag(kAlwaysEffectTag);
    number->setVisible(true);
    if (m_unit.getParent()) m_unit.getParent()->addChild(number, kFlyingNumberZOrder, kAlwaysEffectTag);
}

void LegionEffects::demonstrateHurtEffect() {
    const HitElement* foot = EffectDatabase::sharedDb()->GetOpFoot(m_unit.m_nHitBySoldierType, m_unit.m_nHitBySkill);
    if (!foot) return;
    CSkillEffect* effect = CSkillEffect::create();
    if (!effect) return;
    effect->show(foot->getSkinName(), foot->isDescr(), 0.f);
    effect->setZOrder(m_unit.getZOrder() - 10);
    CCPoint offset(foot->fix_x, foot->fix_y);
    if (!m_unit.m_bHome) {
        effect->OverTurn();
        offset.x = -offset.x;
    }
    effect->setPosition(m_unit.getPosition() + offset);
    addEffect(effect, false);
}

void LegionEffects::demonstrateDebuff() {
    const DebuffConfig* table = DebuffConfig::sharedDb();
    bool reported = false;
    for (int n = 1; n <= 31; ++n) {
        if (!hasBit(m_unit.m_status[0], n)) continue;
        const DebuffElement* row = table->getDebuff(debuffId(n));
        if (!row) continue;
        if (row->type == kDebuffReported) {
            reported = true;
            if (m_unit.m_pPlayer)
                m_unit.m_pPlayer->UpdateBuffState(m_unit.m_nRoleId, m_unit.m_bHome, m_unit.m_nReportSlot, debuffId(n),
                                                  true);
        } else if (row->type == kDebuffShown && !m_unit.getChildByTag(kDebuffEffectTagBase + n)) {
            CSkillEffect* effect = CSkillEffect::create();
            if (!effect) continue;
            effect->show(row->skin.c_str(), false, 0.f);
            effect->setPosition(CCPoint(row->x, row->y));
            m_unit.addChild(effect, kDebuffZOrder, kDebuffEffectTagBase + n);
            BattleEvent("debuff %s%d %d", m_unit.m_bHome ? "L" : "R", m_unit.m_nReportSlot, n);
        }
    }
    if (!reported && m_unit.m_pPlayer)
        m_unit.m_pPlayer->UpdateBuffState(m_unit.m_nRoleId, m_unit.m_bHome, m_unit.m_nReportSlot, -1, false);
}

void LegionEffects::removeDebuffs() {
    for (int n = 1; n <= 31; ++n)
        if (!hasBit(m_unit.m_status[0], n)) removeDebuff(n);
}

void LegionEffects::removeDebuff(int bit) {
    while (CCNode* effect = m_unit.getChildByTag(kDebuffEffectTagBase + bit)) effect->removeFromParentAndCleanup(true);
}

void LegionEffects::demonstrateBuffActivator() {
    EffectDatabase* table = EffectDatabase::sharedDb();
    const char* name = m_unit.m_bActorSide
                           ? table->GetBuffActivator(m_unit.m_nHitBySoldierType, m_unit.m_nHitBySkill)
                           : table->GetOpBuffActivator(m_unit.m_nHitBySoldierType, m_unit.m_nHitBySkill);
    if (!name || !*name) return;
    const CCPoint offset = m_unit.m_bActorSide
                               ? table->GetBuffActivatorOffset(m_unit.m_nHitBySoldierType, m_unit.m_nHitBySkill)
                               : table->GetOpBuffActivatorOffset(m_unit.m_nHitBySoldierType, m_unit.m_nHitBySkill);
    if (ElfSpine* spine = ElfSpine::create(name, kBuffActivatorDelay)) {
        spine->setPosition(offset);
        m_unit.addChild(spine, kBuffActivatorZOrder);
    }
    if (m_unit.m_nOutcome != 0) return;
    CCLabelTTF* failed = CCLabelTTF::create("FAILED", "", 64);
    if (!failed) return;
    failed->setColor(ccRED);
    failed->setPosition(CCPoint(0.f, 120.f));
    failed->setVisible(false);
    m_unit.addChild(failed, kFailedLabelZOrder);
    // The label goes once it has faded, so a unit hit many times does not
    // gather transparent labels.
    CCArray* steps = CCArray::create();
    steps->addObject(CCShowUp::create(kBuffActivatorDelay, true));
    steps->addObject(CCSpawn::createWithTwoActions(CCFadeTo::create(kFailedFadeSeconds, 0),
                                                   CCMoveBy::create(kFailedFadeSeconds, CCPoint(0.f, 20.f))));
    steps->addObject(CCRemoveSelf::create(true));
    failed->runAction(CCSequence::create(steps));
    BattleEvent("failed %s%d", m_unit.m_bHome ? "L" : "R", m_unit.m_nReportSlot);
}
