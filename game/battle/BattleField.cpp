/*
 * Keeps both sides' units in maps keyed by grid slot and turns each battle record into per-unit
 * command queues. populate builds a team's units and places them through the placer. The activate
 * methods read the record and the timing and effect tables to queue the actor's approach, skill
 * and return, plus each target's delayed reaction. Answers to the unit interface come from the
 * playback's current record and the grid, and health and power changes go to the watcher, which
 * falls back to a shared do-nothing watcher, so no call needs a null check.
 */
#include "battle/BattleField.h"

#include <cstdio>

#include "CCActionInstant.h"
#include "CCActionInterval.h"
#include "battle/BattleEvents.h"
#include "battle/BattlePlayback.h"
#include "battle/Legion.h"
#include "battle/LegionNamePlate.h"
#include "data/GameDataMgr.h"
#include "data/battle/BattleDatabase.h"
#include "data/battle/CoreBattle.h"
#include "data/battle/EffectDatabase.h"
#include "data/player/PlayerCore.h"

using namespace cocos2d;

namespace {

const float kFadeSeconds = 0.6f;

// Nothing is watching: the field's news goes nowhere.
class UnwatchedField : public FieldWatcher {};
// Shared by every field built without a watcher; its methods are the base class's no-ops.
UnwatchedField g_unwatched;

// Bit 0 of the first status value marks the unit as dead after the action.
bool deadAfter(const UnitStatus& status) { return (status[0] & 1) != 0; }

LegionCommand* command(int type, const std::string& name, CCFiniteTimeAction* action = nullptr) {
    return LegionCommand::create(type, name, action);
}

}  // namespace

BattleField::BattleField(BattlePlayback* playback, FieldWatcher* watcher, Placer placer)
    : m_pPlayback(playback), m_pWatcher(watcher ? watcher : &g_unwatched), m_placer(std::move(placer)) {}

// --- the units ------------------------------------------------------------------------

void BattleField::populate(const std::map<int, SBattleTeam>& team, bool left) {
    // Ids up to 1000 are heroes, whose god level is their awake value. Higher ids take it from the
    // soldier table.
    const int kHeroIds = 1000;
    std::map<int, CLegion*>& units = sideUnits(left);
    for (const auto& entry : team) {
        const int slot = entry.first;
        const SBattleTeam& u = entry.second;
        const int soldierType = PlayerCore::getSoldierTypeByID(u.id);
        const int god = u.id <= kHeroIds ? u.awake : PlayerCore::getSoldierGodByID(u.id);
        const CCPoint position = m_grid.point(slot, left);
        CLegion* unit = CLegion::create(left);
        // A unit that fails to create leaves its slot empty; the rest of the team is still built.
        if (!unit) continue;
        decorateLegionWithName(unit, left, u.id);
        unit->updateRoleId(u.id);
        unit->updateInitStatus(u.health, u.power);
        unit->SetData(soldierType, god, slot, u);
        unit->InitSoldiers(u.soldier_level, !left);
        unit->InitBar(left);
        unit->setPosition(position);
        unit->setSlotIndex(slot);
        unit->setScale(god > 0 ? 1.f : 0.8f);
        // Placed before the z-order is set, so the order can also go through the parent's
        // reorderChild. An unplaced unit keeps only its own z-order value.
        if (m_placer) m_placer(unit);
        unit->setZOrder(CalcZOrderByPosIndex(slot));
        if (unit->getParent()) unit->getParent()->reorderChild(unit, CalcZOrderByPosIndex(slot));
        // insert does not replace. If populate runs again without clear, a slot already held keeps
        // its old unit while the new one is still placed.
        units.insert(std::make_pair(slot, unit));
        if (IsPowerReachingAnger(u.power)) unit->putOnAnger();
        unit->setVisible(u.visible == 1);
    }
}

void BattleField::clear() {
    m_leftUnits.clear();
    m_rightUnits.clear();
}

CLegion* BattleField::unitAt(bool left, int slot) const {
    const std::map<int, CLegion*>& side = units(left);
    auto at = side.find(slot);
    return at == side.end() ? nullptr : at->second;
}

// Searches the left map when right is false. The answer is the unit's stored slot index, which can
// differ from the map key once UpdateLegionPosition has moved the unit.
int BattleField::locateLegionByGirdIndex(int position, bool right) const {
    const CLegion* unit = unitAt(!right, position);
    return unit ? unit->getSlotIndex() : position;
}

// Opacity is set before the fade, so the fade always starts from its full starting value. A
// fade-in also shows the unit first, because a fade-out left it hidden.
void BattleField::fadeUnit(CLegion* unit, bool in, CCObject* target, SEL_CallFunc done) {
    unit->setOpacity(in ? 0 : 255);
    if (in) unit->setVisible(true);
    (in ? setLegionNameVisibilityOn : setLegionNameVisibilityOff)(unit);
    unit->setBarVis(in);
    CCCallFunc* then = CCCallFunc::create(target, done);
    if (in) {
        unit->runAction(CCSequence::createWithTwoActions(CCFadeIn::create(kFadeSeconds), then));
        return;
    }
    // Faded out it is hidden too, so a later record can show it again.
    unit->runAction(CCSequence::create(CCFadeOut::create(kFadeSeconds), CCHide::create(), then, nullptr));
}

// Full health is kept as reported, even 0, while the running totals are held at 1 or more. For
// example, a defence health of 0 gives full 0 and total 1; a boss of 5000 replaces only the right
// side's full value.
void BattleField::resetTeams(const CBattleReport& report, int bossBlood) {
    m_fLeftFull = (float)report.atk_team_health;
    m_fRightFull = (float)report.def_team_health;
    m_fLeftTotal = report.atk_team_health > 1 ? (float)report.atk_team_health : 1.f;
    m_fRightTotal = report.def_team_health > 1 ? (float)report.def_team_health : 1.f;
    if (bossBlood > 0) m_fRightFull = (float)bossBlood;
}

// --- what the units ask ----------------------------------------------------------------

const SSingleAtkInfo* BattleField::record() const { return m_pPlayback ? m_pPlayback->currentRecord() : nullptr; }

void BattleField::onElementDone() {
    if (m_pPlayback) m_pPlayback->onElementDone();
}

void BattleField::onElementStarted() {
    if (m_pPlayback) m_pPlayback->onElementStarted();
}

// The attacker count is the size of atk_status, which covers every actor-side entry; the defender
// count is the size of def_pos. Both are 0 when there is no current record.
int BattleField::GetAttackerCount() {
    const SSingleAtkInfo* current = record();
    return current ? (int)current->atk_status.size() : 0;
}

int BattleField::GetDefenderCount() {
    const SSingleAtkInfo* current = record();
    return current ? (int)current->def_pos.size() : 0;
}

void BattleField::GetAttackerIndexSet(std::set<int>& slots) {
    slots.clear();
    if (const SSingleAtkInfo* current = record())
        for (const auto& entry : current->atk_status) slots.insert(entry.first);
}

// A slot that IsHitToPosAvailable rejects yields the origin point instead of a grid point.
CCPoint BattleField::GetPositionByPos(bool left, int slot) {
    if (!IsHitToPosAvailable(slot)) return CCPoint();
    return m_grid.point(slot, left);
}

// An index outside def_pos gives slot 0 here, and position (0,0) in GetTargetPosition, rather than
// an error.
int BattleField::GetTargetPosIndex(int i) {
    const SSingleAtkInfo* current = record();
    if (!current || i < 0 || i >= (int)current->def_pos.size()) return 0;
    return current->def_pos[i];
}

CCPoint BattleField::GetTargetPosition(bool left, int i) {
    const SSingleAtkInfo* current = record();
    if (!current || i < 0 || i >= (int)current->def_pos.size()) return CCPoint();
    return GetPositionByPos(left, current->def_pos[i]);
}

void BattleField::getAliveIndexSet(bool left, std::set<int>& slots) {
    slots.clear();
    for (const auto& entry : sideUnits(left))
        if (!entry.second->GetIsDead()) slots.insert(entry.first);
}

// The unit is found by pointer, not by slot, and its old key is erased. Whatever unit already held
// newSlot is overwritten in the map. For example, moving L3 to 5 removes key 3 and sets key 5.
void BattleField::UpdateLegionPosition(CLegion* unit, bool left, int newSlot) {
    std::map<int, CLegion*>& side = sideUnits(left);
    for (auto it = side.begin(); it != side.end(); ++it) {
        if (it->second != unit) continue;
        side.erase(it);
        break;
    }
    side[newSlot] = unit;
    BattleEvent("moved %s%d to %d", left ? "L" : "R", unit->GetSoldierPos(), newSlot);
}

void BattleField::UpdateHealth(int health, int barChange, bool left, int unitId, int slot) {
    // Only a nonzero bar change moves the running team total and tells the bar. The unit tip is
    // told on every call.
    if (barChange != 0) {
        (left ? m_fLeftTotal : m_fRightTotal) += (float)barChange;
        m_pWatcher->teamHealthChanged(left);
    }
    m_pWatcher->unitHealthChanged(health, left, unitId, slot);
}

void BattleField::UpdatePower(int power, bool left, int unitId, int slot) {
    m_pWatcher->unitPowerChanged(power, left, unitId, slot);
}

// --- turn activation ---------------------------------------------------------------------

void BattleField::activateTurn(SSingleAtkInfo& record, std::set<IPlayerElement*>& units) {
    // The sums are taken from each unit's health before any queueing and replace the totals only
    // after both sides are queued.
    float leftSum = 0.f, rightSum = 0.f;
    for (bool left : {true, false})
        for (auto& entry : sideUnits(left)) {
            // Clears every unit's hit source, so only this turn's targets carry one;
            // activateOneDefender sets it again.
            entry.second->setHitInfo(0, 0);
            (left ? leftSum : rightSum) += (float)entry.second->GetCurrentHealthPoint();
        }
    float delay = 0.f;
    int soldierType = 1;
    // Called with start delay 0. delay comes back as the actor's hit, attack and forward time,
    // which the targets then wait.
    activateAttackers(record, delay, soldierType, units, 0.f);
    activateDefenders(record, delay, soldierType, units, 0.f);
    m_fLeftTotal = leftSum;
    m_fRightTotal = rightSum;
}

void checkStatusAfter(CLegion* unit, const UnitStatus& status, int unused) {
    CC_UNUSED_PARAM(unused);
    if (deadAfter(status)) {
        unit->appendCmd(command(LegionCmdType::RemoveBuff, "rehurt"));
        unit->appendCmd(command(LegionCmdType::Die, "die"));
    } else {
        unit->appendCmd(command(LegionCmdType::Hurt, "hurt"));
        unit->appendCmd(command(LegionCmdType::RemoveDebuff, "remove debuf"));
    }
}

void BattleField::activateAttackers(SSingleAtkInfo& record, float& delay, int& soldierType,
                                       std::set<IPlayerElement*>& units, float startDelay) {
    soldierType = 1;
    std::map<int, CLegion*>& side = sideUnits(record.atk);
    auto actorAt = side.find(record.atk_pos);
    auto entryAt = record.atk_status.find(record.atk_pos);
    // With no actor in the map, no status entry for it, or a dead actor, nothing is queued;
    // soldierType stays 1 and delay is left unchanged.
    if (actorAt == side.end() || entryAt == record.atk_status.end() || actorAt->second->GetIsDead()) return;
    CLegion* actor = actorAt->second;
    const UnitStatus& entry = entryAt->second;
    actor->copyStatus(true, entry, 0);
    soldierType = actor->GetSoldierType();
    delay = 0.f;
    actor->cleanCmdQueue();
    actor->appendCmd(command(LegionCmdType::RemoveBuff, "rehurt"));

    const BattleDatabase* timing = BattleDatabase::sharedDb();
    const int god = actor->GetGodType(), role = actor->GetRoleId(), rank = actor->GetRank();
    const int skill = record.skill;
    CCFiniteTimeAction* wayBack = nullptr;
    // An action with no targets that is not self-directed skips the approach and the skill, and
    // goes straight to the post delay and the reaction.
    if (!record.def_pos.empty() || record.isself) {
        // Example: hit 0.3, attack 0.5 and forward 0.4 give the targets a delay of 1.2.
        delay += timing->GetHitDelay(god, role, rank, soldierType, skill);
        delay += timing->GetAttackDelay(god, role, rank, soldierType, skill);
        if (startDelay > 0.f)
            actor->appendCmd(command(LegionCmdType::Delay, "start-delay", CCDelayTime::create(startDelay)));
        actor->setMovingFlag(false, 0);
        if (!record.def_pos.empty()) {
            const int first = record.def_pos.front();
            // A self-directed skill heads for the actor's own side; any other skill heads for the
            // enemy side.
            const bool targetSide = record.isself ? record.atk : !record.atk;
            const CCPoint there = m_grid.point(first, targetSide, true);
            const float forward = timing->GetForward(god, role, rank, soldierType, skill);
            // Only a positive forward time moves the actor. The same time is used for the return
            // to its own grid point, queued later. While moving, the actor draws 10 above the
            // first target's z-order.
            if (forward > 0.f) {
                delay += forward;
                actor->appendCmd(command(LegionCmdType::Moving, "moving", CCMoveTo::create(forward, there)));
                wayBack = CCMoveTo::create(forward, m_grid.point(record.atk_pos, record.atk));
                actor->setMovingFlag(true, CalcZOrderByPosIndex(first) + 10);
            }
        }
        char name[32];
        // The name carries the skill and the self flag; for example, skill 12 self-directed gives
        // "skill12,1".
        snprintf(name, sizeof name, "skill%d,%d", skill, record.isself ? 1 : 0);
        actor->appendCmd(command(LegionCmdType::Skill, name));
        const EffectDatabase* effects = EffectDatabase::sharedDb();
        // The flash and shake delays are table values times the unit time; for example, 2 units at
        // 0.25 s give 0.5 s.
        if (effects->GetWhiteScreen(soldierType, skill))
            m_pWatcher->whiteScreen(effects->GetWhiteScreenDelay(soldierType, skill) * GetUnitTime());
        if (effects->GetShakeScreen(soldierType, skill))
            m_pWatcher->shakeScreen(effects->GetShakeScreenDelay(soldierType, skill) * GetUnitTime());
    }
    const float post = timing->GetAttackPostDelay(god, role, rank, soldierType, skill);
    if (post > 0.f) actor->appendCmd(command(LegionCmdType::Delay, "post-atk-delay", CCDelayTime::create(post)));
    checkStatusAfter(actor, entry, 0);
    // Index 4 of a status is power and index 2 is health, matching how updateInitStatus is called.
    // Power at the anger level queues the anger command.
    if (IsPowerReachingAnger(entry[4])) actor->appendCmd(command(LegionCmdType::Anger, "anger"));
    if (wayBack) actor->appendCmd(command(LegionCmdType::Moving, "moving", wayBack));
    const SskilleffectCfg* effect = CGameDataMgr::GetInst()->GetSkillEffectData(soldierType, skill, 1);
    // The rehurt buff is added back last, and only for a surviving actor whose skill effect kind
    // is "rehurt".
    if (!deadAfter(entry) && effect && effect->effectKind == "rehurt")
        actor->appendCmd(command(LegionCmdType::AddBuff, "rehurt"));
    units.insert(actor);
}

void BattleField::activateDefenders(SSingleAtkInfo& record, float& delay, int soldierType,
                                       std::set<IPlayerElement*>& units, float startDelay) {
    const int skill = record.skill;
    // A self-directed skill that is not a bomb acts on the actor's own side: its other status
    // entries react as the actor's side, then the def_pos slots of that same side react as
    // targets. Both wait the actor's delay with no buff delay.
    if (record.isself && record.bomb == 0) {
        std::map<int, CLegion*>& side = sideUnits(record.atk);
        for (const auto& entry : record.atk_status) {
            if (entry.first == record.atk_pos) continue;
            auto unit = side.find(entry.first);
            if (unit == side.end()) continue;
            activateOneDefender(units, unit->second, unit->second->isHome(), entry.second, soldierType, skill,
                                delay + startDelay, record.atk_succ, true);
        }
        for (int slot : record.def_pos) {
            auto unit = side.find(slot);
            auto status = record.def_status.find(slot);
            if (unit == side.end() || status == record.def_status.end()) continue;
            activateOneDefender(units, unit->second, unit->second->isHome(), status->second, soldierType, skill,
                                delay + startDelay, record.def_succ, false);
        }
        return;
    }
    // Other actions add the buff-activator delay; for example, a buff of 2 units at 0.25 s plus a
    // delay of 1.2 gives a wait of 1.7.
    const float buffDelay = EffectDatabase::sharedDb()->GetBuffActivatorDelay(soldierType, skill) * GetUnitTime();
    const float wait = (buffDelay + delay) + startDelay;
    // A bomb also makes every actor-side status entry react, the actor's own slot included.
    if (record.bomb != 0) {
        std::map<int, CLegion*>& own = sideUnits(record.atk);
        for (const auto& entry : record.atk_status) {
            auto unit = own.find(entry.first);
            if (unit == own.end()) continue;
            activateOneDefender(units, unit->second, unit->second->isHome(), entry.second, soldierType, skill, wait,
                                record.atk_succ, true);
        }
    }
    std::map<int, CLegion*>& targets = sideUnits(!record.atk);
    for (const auto& entry : record.def_status) {
        auto unit = targets.find(entry.first);
        if (unit == targets.end()) continue;
        // Only slots listed in def_pos get a queued reaction. Other defender entries take their
        // new health and power at once.
        bool targeted = false;
        for (int slot : record.def_pos) targeted = targeted || slot == entry.first;
        if (targeted) {
            activateOneDefender(units, unit->second, unit->second->isHome(), entry.second, soldierType, skill, wait,
                                record.def_succ, false);
        } else {
            unit->second->updateInitStatus(entry.second[2], entry.second[4]);
        }
    }
}

void BattleField::activateOneDefender(std::set<IPlayerElement*>& units, CLegion* unit, bool left,
                                         const UnitStatus& status, int soldierType, int skill, float delay,
                                         int outcome, bool actorSide) {
    unit->copyStatus(actorSide, status, outcome);
    unit->setHitInfo(soldierType, skill);
    // The delay command always comes first, even at 0, so each reaction starts once the actor's
    // timing has passed.
    unit->appendCmd(command(LegionCmdType::Delay, "delay", CCDelayTime::create(delay)));
    checkStatusAfter(unit, status, 0);
    // Status index 1 is the slot a knock-back ends at. When it is valid, the unit slides there
    // over one unit time on its own side, as in "hitback:7".
    if (IsHitToPosAvailable(status[1])) {
        char name[32];
        snprintf(name, sizeof name, "hitback:%d", status[1]);
        unit->appendCmd(command(LegionCmdType::HitBack, name,
                                CCMoveTo::create(GetUnitTime(), m_grid.point(status[1], left))));
    }
    if (IsPowerReachingAnger(status[4])) unit->appendCmd(command(LegionCmdType::Anger, "anger"));
    units.insert(unit);
}
