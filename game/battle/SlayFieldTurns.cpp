// Turn activation: a record becomes command queues for the units that take
// part, so that the actor's move, attack and return and the targets'
// reactions line up in time (the targets wait for the sum of the actor's
// timing values). Nothing is animated here but the screen flash and shake.
//
// | who                        | queue                                                          |
// |----------------------------|----------------------------------------------------------------|
// | the actor                  | (9 rehurt) [0 start-delay] [1 moving there] 3 skill            |
// |                            | [0 post-atk-delay] status-after [6 anger] [1 moving back]      |
// |                            | [8 rehurt]                                                     |
// | a target                   | 0 delay (d + hit + attack + forward) status-after              |
// |                            | [2 hitback:<slot>] [6 anger]                                   |
// | status after, alive        | 4 hurt, 10 remove debuf                                        |
// | status after, dead         | 9 rehurt, 5 die                                                |
//
// Timing values come from the timing table already scaled by the unit
// time; d is the effect table's buff-activator delay times the unit time.
#include <cstdio>

#include "CCActionInterval.h"
#include "battle/BattleEvents.h"
#include "battle/Legion.h"
#include "battle/SlayFieldPanel.h"
#include "data/GameDataMgr.h"
#include "data/battle/BattleDatabase.h"
#include "data/battle/CoreBattle.h"
#include "data/battle/EffectDatabase.h"

using namespace cocos2d;

namespace {

// Bit 0 of the first status value marks a unit that ends the turn dead. For example, 3 is dead and
// 2 is alive.
bool deadAfter(const UnitStatus& status) { return (status[0] & 1) != 0; }

// The action is left null for commands that carry no timed action of their own.
LegionCommand* command(int type, const std::string& name, CCFiniteTimeAction* action = nullptr) {
    return LegionCommand::create(type, name, action);
}

}  // namespace

// Appends the commands for how the unit ends the turn, as in the table: dead units drop their buff
// and die, and live ones take the hurt and lose their debuffs. The third argument is not read.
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

void SlayFieldPanel::activateAttackers(SSingleAtkInfo& record, float& delay, int& soldierType,
                                       std::set<IPlayerElement*>& units, float startDelay) {
    soldierType = 1;
    std::map<int, CLegion*>& side = sideUnits(record.atk);
    auto actorAt = side.find(record.atk_pos);
    auto entryAt = record.atk_status.find(record.atk_pos);
    // No queue is built for a missing, statusless or dead actor. soldierType then stays 1 and
    // delay keeps the caller's value.
    if (actorAt == side.end() || entryAt == record.atk_status.end() || actorAt->second->GetIsDead()) return;
    CLegion* actor = actorAt->second;
    const UnitStatus& entry = entryAt->second;
    actor->copyStatus(true, entry, 0);
    soldierType = actor->GetSoldierType();
    delay = 0.f;
    // The queue is emptied first, so this turn's commands do not follow leftovers from an earlier
    // turn.
    actor->cleanCmdQueue();
    actor->appendCmd(command(LegionCmdType::RemoveBuff, "rehurt"));

    const BattleDatabase* timing = BattleDatabase::sharedDb();
    const int god = actor->GetGodType(), role = actor->GetRoleId(), rank = actor->GetRank();
    const int skill = record.skill;
    CCFiniteTimeAction* wayBack = nullptr;
    // The hit and attack timing is added to the defenders' wait only when the skill has targets or
    // is cast on the actor itself.
    if (!record.def_pos.empty() || record.isself) {
        delay += timing->GetHitDelay(god, role, rank, soldierType, skill);
        delay += timing->GetAttackDelay(god, role, rank, soldierType, skill);
        if (startDelay > 0.f)
            actor->appendCmd(command(LegionCmdType::Delay, "start-delay", CCDelayTime::create(startDelay)));
        // The moving flag is cleared first. It is set again only when the actor walks, with a z
        // order 10 above the first target's, so the actor is drawn over that target while there.
        actor->setMovingFlag(false, 0);
        if (!record.def_pos.empty()) {
            const int first = record.def_pos.front();
            // A skill on the actor's own side walks the actor to a slot on its own side.
            const bool targetSide = record.isself ? record.atk : !record.atk;
            const CCPoint there = GetPositionByIndex(first, targetSide, true, false);
            const float forward = timing->GetForward(god, role, rank, soldierType, skill);
            if (forward > 0.f) {
                delay += forward;
                actor->appendCmd(command(LegionCmdType::Moving, "moving", CCMoveTo::create(forward, there)));
                // The way back is built now but appended last, after the status and anger
                // commands, so the actor returns only after reacting.
                wayBack = CCMoveTo::create(forward, GetPositionByIndex(record.atk_pos, record.atk, false, false));
                actor->setMovingFlag(true, CalcZOrderByPosIndex(first) + 10);
            }
        }
        char name[32];
        // For example, skill 3 cast on self gives "skill3,1".
        snprintf(name, sizeof name, "skill%d,%d", skill, record.isself ? 1 : 0);
        actor->appendCmd(command(LegionCmdType::Skill, name));
        const EffectDatabase* effects = EffectDatabase::sharedDb();
        // The flash and shake start here, when the turn is activated. Their table delays are
        // scaled by the unit time, so they land during the attack.
        if (effects->GetWhiteScreen(soldierType, skill))
            whiteScreen(effects->GetWhiteScreenDelay(soldierType, skill) * GetUnitTime());
        if (effects->GetShakeScreen(soldierType, skill))
            shakeScreen(effects->GetShakeScreenDelay(soldierType, skill) * GetUnitTime());
    }
    // The post-attack delay applies even to a skill with no targets.
    const float post = timing->GetAttackPostDelay(god, role, rank, soldierType, skill);
    if (post > 0.f) actor->appendCmd(command(LegionCmdType::Delay, "post-atk-delay", CCDelayTime::create(post)));
    checkStatusAfter(actor, entry, 0);
    if (IsPowerReachingAnger(entry[4])) actor->appendCmd(command(LegionCmdType::Anger, "anger"));
    if (wayBack) actor->appendCmd(command(LegionCmdType::Moving, "moving", wayBack));
    const SskilleffectCfg* effect = CGameDataMgr::GetInst()->GetSkillEffectData(soldierType, skill, 1);
    // A "rehurt" skill puts its buff back on the actor only if the actor survives the turn.
    if (!deadAfter(entry) && effect && effect->effectKind == "rehurt")
        actor->appendCmd(command(LegionCmdType::AddBuff, "rehurt"));
    units.insert(actor);
}

void SlayFieldPanel::activateDefenders(SSingleAtkInfo& record, float& delay, int soldierType,
                                       std::set<IPlayerElement*>& units, float startDelay) {
    const int skill = record.skill;
    // A self skill without a bomb affects only the actor's side. Other units with an atk_status
    // entry react with atk_succ, and def_pos slots are looked up on that same side. Their wait has
    // no buff-activator delay added.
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
    // For example, a buff delay of 2 with a unit time of 0.1 gives 0.2. With a delay of 0.5 and no
    // start delay, the wait is 0.7.
    const float buffDelay = EffectDatabase::sharedDb()->GetBuffActivatorDelay(soldierType, skill) * GetUnitTime();
    const float wait = (buffDelay + delay) + startDelay;
    // A bomb hits every unit of the actor's side that has an atk_status entry, the actor's own
    // slot included.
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
        bool targeted = false;
        // Only units named in def_pos react. Others in def_status have their health and power
        // updated silently and are not added to the units set.
        for (int slot : record.def_pos) targeted = targeted || slot == entry.first;
        if (targeted) {
            activateOneDefender(units, unit->second, unit->second->isHome(), entry.second, soldierType, skill, wait,
                                record.def_succ, false);
        } else {
            unit->second->updateInitStatus(entry.second[2], entry.second[4]);
        }
    }
}

void SlayFieldPanel::activateOneDefender(std::set<IPlayerElement*>& units, CLegion* unit, bool left,
                                         const UnitStatus& status, int soldierType, int skill, float delay,
                                         int outcome, bool actorSide) {
    // The delay command comes first in the queue, so a target's reaction waits for the actor's
    // move and attack.
    unit->copyStatus(actorSide, status, outcome);
    unit->setHitInfo(soldierType, skill);
    unit->appendCmd(command(LegionCmdType::Delay, "delay", CCDelayTime::create(delay)));
    checkStatusAfter(unit, status, 0);
    // Slot status[1] is the place the unit is knocked to. The move takes one unit time and runs
    // after the status commands.
    if (IsHitToPosAvailable(status[1])) {
        char name[32];
        snprintf(name, sizeof name, "hitback:%d", status[1]);
        unit->appendCmd(command(LegionCmdType::HitBack, name,
                                CCMoveTo::create(GetUnitTime(), GetPositionByIndex(status[1], left, false, false))));
    }
    if (IsPowerReachingAnger(status[4])) unit->appendCmd(command(LegionCmdType::Anger, "anger"));
    units.insert(unit);
}
