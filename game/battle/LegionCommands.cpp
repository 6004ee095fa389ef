// What the unit's commands do: the pump, each command type and the
// completion of behaviour commands by the figures.
#include <algorithm>
#include <cstdio>

#include "CCActionInterval.h"
#include "CCLog.h"
#include "ccClamp.h"
#include "animation/AnimationFiles.h"
#include "battle/BattleEvents.h"
#include "battle/Legion.h"
#include "battle/LegionNamePlate.h"
#include "battle/SkillEffect.h"
#include "data/battle/BattleDatabase.h"
#include "data/battle/CoreBattle.h"

using namespace cocos2d;

namespace {

// doAnger multiplies this by GetUnitTime(): with m_nHitBySoldierType 1 or more and a unit time of
// 0.5, the anger command waits 1.5.
const float kAngerWaitUnits = 3.f;

}  // namespace

void CLegion::pump() {
    // The popped command is deleted when this block ends, so execute must read its type and name
    // and start its action before returning.
    if (std::unique_ptr<LegionCommand> command = m_commands.pop()) {
        // Recorded before execute because onCheckActionCompleted reads it frames later to pick the
        // cleanup for the command the figures just finished.
        m_nCurCmdType = command->getType();
        execute(command.get());
        return;
    }
    // Undoes the turn doSkill made, using the same test on the stored flags but turning to
    // !m_bHome. Example: a self-acting skill on the opposite side (true != false) with forward
    // time 0.4 was turned to m_bHome and is turned back here.
    if (m_bSelfAct != !m_bForOpposite && m_fForwardTime > 0.f) flipSoldiers(!m_bHome);
    firePowerUpdated();
    BattleEvent("done %s%d", m_bHome ? "L" : "R", m_nReportSlot);
    firePlayerDone();
}

void CLegion::execute(LegionCommand* command) {
    const std::string& name = command->getName();
    BattleEvent("cmd %s%d %d %s", m_bHome ? "L" : "R", m_nReportSlot, command->getType(), name.c_str());
    switch (command->getType()) {
    case LegionCmdType::Delay:
    case LegionCmdType::Moving:
        runThenPump(command->getAction());
        break;
    case LegionCmdType::HitBack:
        // Reset first so a name sscanf cannot read leaves -1, not the slot of an earlier hit-back;
        // afterHitBack passes this value on.
        m_nHitBackSlot = -1;
        sscanf(name.c_str(), "hitback:%d", &m_nHitBackSlot);
        // afterHitBack runs between the move and pump, so the player records the new slot before
        // the next command starts.
        runThenPump(command->getAction(), callfunc_selector(CLegion::afterHitBack));
        break;
    case LegionCmdType::Skill:
        doSkill(name);
        break;
    case LegionCmdType::Hurt:
    case LegionCmdType::HurtAgain:
        doHurt();
        break;
    case LegionCmdType::Die:
        doDie();
        break;
    case LegionCmdType::Anger:
        doAnger();
        break;
    case LegionCmdType::AddBuff:
        doAddBuff(name);
        break;
    case LegionCmdType::RemoveBuff:
        doRemoveBuff(name);
        break;
    case LegionCmdType::RemoveDebuff:
        removeDebuffs();
        pumpNextFrame();
        break;
    default:
        CCLog("Warning: unknown cmd type for LegionCmd");
        // The one case that ends in the same call; a run of unknown commands recurses once per
        // command.
        pump();
        break;
    }
}

// The sequence is the action if not null, then after if given, then pump; with neither, only pump
// runs, so a null action still advances the queue.
void CLegion::runThenPump(CCFiniteTimeAction* action, SEL_CallFunc after) {
    CCArray* steps = CCArray::create();
    if (action) steps->addObject(action);
    if (after) steps->addObject(CallOnTarget::create(after));
    steps->addObject(CallOnTarget::create(callfunc_selector(CLegion::pump)));
    runAction(CCSequence::create(steps));
}

void CLegion::pumpNextFrame() { runAction(CallOnTarget::create(callfunc_selector(CLegion::pump))); }

// A behaviour command ends here only when no figure is pending; otherwise the last figure's
// onCheckActionCompleted pumps. Example: a skill on a troop with no figures sets the count to 0
// and ends on the next frame.
void CLegion::continueWhenIdle() {
    if (m_nPendingActions <= 0) pumpNextFrame();
}

void CLegion::afterHitBack() {
    if (m_pPlayer) m_pPlayer->UpdateLegionPosition(this, m_bHome, m_nHitBackSlot);
}

// Called once per figure as its action ends: with three figures the count goes 2, then 1, and
// returns; the third call reaches 0, runs the cleanup and pumps.
void CLegion::onCheckActionCompleted() {
    if (--m_nPendingActions > 0) return;
    m_nPendingActions = 0;
    switch (m_nCurCmdType) {
    case LegionCmdType::Skill:
        endAnger(true);
        removeDebuffs();
        break;
    case LegionCmdType::Hurt:
        endAnger(true);
        break;
    case LegionCmdType::Die:
        endAnger(false);
        removeDebuffs();
        break;
    default:
        break;
    }
    pump();
}

void CLegion::onDemise(CSoldier* soldier) {
    // A figure the troop no longer holds is ignored, so a repeated call for the same figure
    // changes nothing.
    if (!m_troop.remove(soldier)) return;
    m_bDead = true;
    setBarVis(false);
    BattleEvent("dead %s%d", m_bHome ? "L" : "R", m_nReportSlot);
}

void CLegion::onAttackDone(CSoldier* soldier) { CC_UNUSED_PARAM(soldier); }

void CLegion::doSkill(const std::string& name) {
    int skill = 0, selfAct = 0;
    // Fields sscanf cannot read stay 0: "skill12,1" gives skill 12 acting on itself, "skill12"
    // gives skill 12 with selfAct 0.
    sscanf(name.c_str(), "skill%d,%d", &skill, &selfAct);
    BattleDatabase* timing = BattleDatabase::sharedDb();
    m_bForOpposite = timing->IsForOpposite(m_nGodType, m_nRoleId, m_nRank, m_nSoldierType, skill);
    m_fForwardTime = timing->GetForward(m_nGodType, m_nRoleId, m_nRank, m_nSoldierType, skill);
    // Set before any figure starts so callbacks from playOnce are counted.
    m_nPendingActions = (int)m_troop.figures().size();
    char path[kSkillPathSize];
    BuildActionPath(path, sizeof path, m_nGodType, m_nRoleId, m_nRank, m_nSoldierType, figureActionOfSkill(skill));
    // Turns the figures to m_bHome when the self-action flag differs from !forOpposite and the
    // skill moves forward; pump turns them back once the queue is empty.
    if ((selfAct != 0) != !m_bForOpposite && m_fForwardTime > 0.f) flipSoldiers(m_bHome);
    const std::vector<CSoldier*> soldiers = m_troop.figures();
    for (CSoldier* soldier : soldiers) soldier->playOnce(path);
    // Stored before the effect calls below, which read m_nCurSkill and m_bSelfAct; pump reads
    // m_bSelfAct later for the turn back.
    m_nCurSkill = skill;
    m_bSelfAct = selfAct != 0;
    manifestAgressiveAttackEffect();
    deployHitEffect();
    checkSuckBlookEffect();
    fireHealthUpdated();
    updateLegionBar();
    continueWhenIdle();
}

void CLegion::applyHealthToFigures() {
    const int most = GetMaxNuByType(m_nGodType, m_nSoldierType);
    const int full = m_team.health;
    // Report values are outside input: health is taken within 0..full and
    // a heal as at most a full health, so no figure sum leaves the int range.
    const int health = std::max(0, full > 0 ? std::min(m_status[2], full) : m_status[2]);
    const int change = m_status[3];
    // Example: full 100 and a reported 130 read as 100 and log; a reported -5 reads as 0. With
    // full 0 or less only the lower bound applies.
    if (health != m_status[2] || (full > 0 && change > full))
        CCLog("CLegion %s%d: report health %d (change %d) is outside 0..%d; read within it", m_bHome ? "L" : "R",
              m_nReportSlot, m_status[2], change, std::max(full, 0));
    // A change of 0 or more is a heal: regrown figures are sorted into draw order and the unit
    // revived.
    if (change >= 0) {
        if (const int regrown = m_troop.regrownCount(change, full, most)) {
            populateSoldiers(regrown, m_troop.isFlipped());
            sortSoldiersByWhy(m_troop.figures(), m_troop.isFlipped());
            revive();
        }
    }
    const std::vector<CSoldier*> soldiers = m_troop.figures();
    const int count = (int)soldiers.size();
    // Counted after regrowth so new figures take part in the completion count.
    m_nPendingActions = count;
    if (change >= 0) {
        for (CSoldier* soldier : soldiers) soldier->goDelayAction(0.f);
        return;
    }
    // Figures fall from the end of the list: with five figures and two falling, soldiers[4] and
    // soldiers[3] die and soldiers[0..2] are hurt.
    const int dying = m_troop.fallingAt(health, full, most);
    for (int i = count - 1, n = 0; i >= 0; --i, ++n)
        soldiers[i]->DoAction(n < dying ? SoldierAction::Die : SoldierAction::Hurt);
}

void CLegion::revive() {
    // Only a unit marked dead that has figures again comes back, with its bar shown.
    if (!m_bDead || m_troop.figures().empty()) return;
    m_bDead = false;
    setBarVis(true);
}

void CLegion::doHurt() {
    genDamageFly();
    applyHealthToFigures();
    demonstrateHurtEffect();
    demonstrateDebuff();
    demonstrateBuffActivator();
    fireHealthUpdated();
    updateLegionBar();
    continueWhenIdle();
}

void CLegion::doDie() {
    // Every figure is counted, then told to die, so the command ends after the last death
    // animation.
    m_nPendingActions = (int)m_troop.figures().size();
    genDamageFly();
    const std::vector<CSoldier*> soldiers = m_troop.figures();
    for (CSoldier* soldier : soldiers) soldier->DoAction(SoldierAction::Die);
    demonstrateHurtEffect();
    setLegionNameVisibilityOff(this);
    fireHealthUpdated();
    updateLegionBar();
    continueWhenIdle();
}

void CLegion::doAnger() {
    // A unit that died in this turn keeps no anger glow over its empty square.
    if (!m_bDead) putOnAnger();
    firePowerUpdated();
    // With no typed attacker the wait is 0, but the command still ends through runThenPump.
    const float wait = m_nHitBySoldierType >= 1 ? kAngerWaitUnits * GetUnitTime() : 0.f;
    runThenPump(CCDelayTime::create(wait));
}

void CLegion::doAddBuff(const std::string& name) {
    // A unit already shielded keeps its one shield (a second would be held
    // and never let go).
    if (name == "rehurt") m_aura.addShield();
    continueWhenIdle();
}

void CLegion::doRemoveBuff(const std::string& name) {
    // Only "rehurt" names the shield; any other name changes nothing and the command still ends.
    if (name == "rehurt") m_aura.removeShield();
    continueWhenIdle();
}
