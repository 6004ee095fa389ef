// The battle panel's round loop: preparing the field, the start and end
// timer, rounds and turns, dialogue, visibility fades and the units'
// reports (the state table is in SlayFieldPanel.h).
#include "CCActionInstant.h"
#include "CCActionInterval.h"
#include "CCDirector.h"
#include "CCLog.h"
#include "CCScheduler.h"
#include "battle/BattleEvents.h"
#include "battle/BattleHost.h"
#include "battle/Legion.h"
#include "battle/SlayFieldPanel.h"
#include "core/script/ScriptCall.h"
#include "core/script/ScriptEngine.h"
#include "data/cfg/SoundIds.h"
#include "data/player/PlayerCore.h"
#include "panels/CSoundMgr.h"
#include "widgets/UILoadingBar.h"
#include "widgets/UINodeContainer.h"

using namespace cocos2d;
using namespace cocos2d::extension;

namespace {

// kShowDelay is how long the restart timer waits before the battle plays. kResultDelay is the wait
// between finish() and the result. kFadeSeconds is the length of each fade in or out of a unit.
const float kShowDelay = 0.5f;
const float kResultDelay = 1.f;
const float kFadeSeconds = 0.6f;

CCScheduler* scheduler() { return CCDirector::sharedDirector()->getScheduler(); }

// The left side is the one built from atk_team. The letter only labels units in the battle event
// text.
const char* sideName(bool left) { return left ? "L" : "R"; }

}  // namespace

// --- the field ---------------------------------------------------------------------

void SlayFieldPanel::PlayAgain() {
    // Clears the shown mark on every dialogue line, so a replay shows all the dialogue again;
    // PlayTurn shows only lines still marked 0.
    for (auto& round : m_report.rounds)
        for (SSingleAtkInfo& record : round)
            for (STalks& line : record.talks) line.shown = 0;
    updateHeads();
    for (UILoadingBar* bar : {m_pLeftBar, m_pRightBar})
        if (bar) bar->setPercent(100);
    // The full values are the starting team health. The totals are kept at least 1: a health of 0
    // or 1 both give a total of 1.
    m_fLeftFull = (float)m_report.atk_team_health;
    m_fRightFull = (float)m_report.def_team_health;
    m_fLeftTotal = m_report.atk_team_health > 1 ? (float)m_report.atk_team_health : 1.f;
    m_fRightTotal = m_report.def_team_health > 1 ? (float)m_report.def_team_health : 1.f;
    // In a boss battle the right side starts from the boss's remaining blood. Its bar is set at
    // once to that share of the total instead of 100.
    if (m_nOrigin == kBattleFromBoss && m_report.boss_blood > 0) {
        m_fRightFull = (float)m_report.boss_blood;
        if (m_pRightBar) m_pRightBar->setPercent(teamBarPercent(m_fRightTotal, m_fRightFull));
    }
    // Reset so that units from the earlier play have nothing left to report: onElementDone ignores
    // reports while the count is 0.
    m_nPendingUnits = 0;
    cancelScreenEffect();
    updateBackground();
    // The field is emptied first and then rebuilt, the attacking team on the left and the
    // defending team on the right.
    ClearField();
    InitiateField(m_report.atk_team, true);
    InitiateField(m_report.def_team, false);
    if (m_nState == kPlaying) {
        // Units that were running are gone and never report: the battle
        // starts over instead of waiting for them.
        stopTurnWatch();
        scheduler()->unscheduleSelector(schedule_selector(SlayFieldPanel::onContinue), this);
        m_nState = kReady;
        // The timer brings onTimesUp, which moves kReady to kPlaying after kShowDelay seconds.
        scheduleTimer(kShowDelay);
    } else {
        // No timer is armed on this path; only the state is set.
        m_nState = kReady;
    }
    updateRoundNum(true);
    BattleEvent("ready");
}

// The nodes are removed before the slot maps are emptied, so that no later lookup in the maps
// reaches a unit that has left the field.
void SlayFieldPanel::ClearField() {
    if (m_pEffectLayer) {
        m_pEffectLayer->removeAllCCNode(true);
        m_pEffectLayer->getContainerNode()->removeAllChildrenWithCleanup(true);
    }
    m_leftUnits.clear();
    m_rightUnits.clear();
}

void SlayFieldPanel::InitiateField(const std::map<int, SBattleTeam>& team, bool left) {
    // Ids up to 1000 take their god value from the record's awake field, and larger ids ask
    // PlayerCore. For example, id 1000 uses u.awake and id 1001 uses getSoldierGodByID.
    const int kHeroIds = 1000;
    std::map<int, CLegion*>& units = sideUnits(left);
    for (const auto& entry : team) {
        const int slot = entry.first;
        const SBattleTeam& u = entry.second;
        const int soldierType = PlayerCore::getSoldierTypeByID(u.id);
        const int god = u.id <= kHeroIds ? u.awake : PlayerCore::getSoldierGodByID(u.id);
        const CCPoint position = GetPositionByIndex(slot, left, false, false);
        CLegion* unit = CLegion::create(left);
        // A unit that fails to create leaves its slot empty, and later turns find nothing there.
        if (!unit) continue;
        decorateLegionWithName(unit, left, u.id);
        unit->updateRoleId(u.id);
        unit->updateInitStatus(u.health, u.power);
        unit->SetData(soldierType, god, slot, u);
        unit->InitSoldiers(u.soldier_level, !left);
        unit->InitBar(left);
        unit->setPosition(position);
        unit->setSlotIndex(slot);
        // Units with a god value above 0 are drawn at full size, all others at 0.8.
        unit->setScale(god > 0 ? 1.f : 0.8f);
        if (m_pEffectLayer) m_pEffectLayer->addCCNode(unit);
        unit->setZOrder(CalcZOrderByPosIndex(slot));
        // The z order comes from the slot and is applied again through the parent, so the drawing
        // order follows the slots.
        if (unit->getParent()) unit->getParent()->reorderChild(unit, CalcZOrderByPosIndex(slot));
        units.insert(std::make_pair(slot, unit));
        if (IsPowerReachingAnger(u.power)) unit->putOnAnger();
        // Only a visible value of 1 shows the unit; the record's visible field can later fade it
        // in or out.
        unit->setVisible(u.visible == 1);
    }
}

// --- the timer and the round loop ------------------------------------------------------

void SlayFieldPanel::onTimesUp(float dt) {
    CC_UNUSED_PARAM(dt);
    // The timer is one-shot: it is removed before anything else, and each later use arms it again.
    scheduler()->unscheduleSelector(schedule_selector(SlayFieldPanel::onTimesUp), this);
    if (m_nState == kReady) {
        m_nState = kPlaying;
        CCLog("Play it !");
        BattleEvent("play");
        // The round index starts from 0 each time the battle starts playing.
        m_nNextRound = 0;
        // A report without rounds is over at once: its result follows.
        if (!playNextRound()) finish();
    } else if (m_nState == kFinished && m_bResultDue) {
        // Once: the panel becoming top-most again after the result (the
        // result panel closed over it) re-arms the timer, and the finish is
        // not shown a second time.
        m_bResultDue = false;
        // In the guide the result screen is skipped: the guide script is told the battle ended,
        // city music starts and the panel is hidden.
        if (m_bGuide) {
            executeScriptChunk("require ('ceremony/data/player_guide_data')");
            executeVoidFunc("setUnrealBattleEndAPI", "");
            CSoundMgr::GetInst()->PlayGameBGM(E_CITY_BGM);
            BattleEvent("guide end");
            GetBattleHost()->HideBattleFieldPanel(this);
        } else {
            showResult();
        }
    }
}

void SlayFieldPanel::showResult() {
    BattleEvent("result %s", isVictory() ? "victory" : "defeat");
    GetBattleHost()->ShowResult(this);
}

// After kResultDelay the timer comes back to onTimesUp, which sees kFinished with the result due
// and shows it. The turn watch is stopped so it cannot continue a finished battle.
void SlayFieldPanel::finish() {
    m_nState = kFinished;
    m_bResultDue = true;
    stopTurnWatch();
    BattleEvent("finished");
    scheduleTimer(kResultDelay);
}

bool SlayFieldPanel::playNextRound() {
    // For example, with 3 rounds, playing index 2 leaves m_nNextRound at 3, and the next call
    // returns false so the caller finishes.
    if (m_nNextRound >= (int)m_report.rounds.size()) return false;
    m_nCurRound = m_nNextRound;
    CCLog("Playing round %d", m_nCurRound);
    // Advanced first: a round that ends at once goes on from the next one.
    ++m_nNextRound;
    PlayRound(m_nCurRound);
    return true;
}

void SlayFieldPanel::PlayRound(int round) {
    // Any state but kPlaying ignores the call. A new round starts from its first record.
    if (m_nState != kPlaying) return;
    m_nCurRound = round;
    BattleEvent("round %d", round + 1);
    updateRoundNum(false);
    m_nNextRecord = 0;
    // An empty round starts nothing: the loop goes on next frame.
    if (!playNextTurn()) continueNextFrame();
}

bool SlayFieldPanel::playNextTurn() {
    // Returns false when the round index is out of range or every record of the round has been
    // played, which lets continuePlay move on to the next round.
    if (m_nCurRound < 0 || m_nCurRound >= (int)m_report.rounds.size()) return false;
    std::vector<SSingleAtkInfo>& records = m_report.rounds[m_nCurRound];
    if (m_nNextRecord >= (int)records.size()) return false;
    m_nCurRecord = m_nNextRecord;
    // Advanced first, for the same reason as the rounds.
    ++m_nNextRecord;
    if (playScreenEffect(records[m_nCurRecord])) {
        // A record that first shows a screen effect is stepped back, so the same record plays as a
        // turn on a later call.
        --m_nNextRecord;
        return true;
    }
    // If the turn did not start (the state is no longer kPlaying), the index is stepped back as
    // well.
    if (!PlayTurn(records[m_nCurRecord])) --m_nNextRecord;
    return true;
}

void SlayFieldPanel::continuePlay() {
    if (m_nState != kPlaying) return;
    // The previous turn's watch is stopped before the next turn, round or finish. The order of the
    // checks moves on turn by turn, then round by round, and only at the end finishes.
    stopTurnWatch();
    if (playNextTurn()) return;
    if (playNextRound()) return;
    finish();
}

void SlayFieldPanel::continueNextFrame() {
    // Arms a one-shot selector: no repeat, no delay and no interval, so continuePlay runs from the
    // scheduler on the next tick and not inside the call that asked for it. Removing it first
    // keeps at most one pending.
    scheduler()->unscheduleSelector(schedule_selector(SlayFieldPanel::onContinue), this);
    scheduler()->scheduleSelector(schedule_selector(SlayFieldPanel::onContinue), this, 0.f, 0, 0.f, false);
}

void SlayFieldPanel::onContinue(float dt) {
    CC_UNUSED_PARAM(dt);
    scheduler()->unscheduleSelector(schedule_selector(SlayFieldPanel::onContinue), this);
    continuePlay();
}

void SlayFieldPanel::startTurnWatch() {
    scheduler()->unscheduleSelector(schedule_selector(SlayFieldPanel::onTurnOverdue), this);
    // Arms a one-shot watch that fires after kTurnLimit seconds unless continuePlay or finish
    // stops it first.
    scheduler()->scheduleSelector(schedule_selector(SlayFieldPanel::onTurnOverdue), this, 0.f, 0, kTurnLimit, false);
}

void SlayFieldPanel::stopTurnWatch() {
    scheduler()->unscheduleSelector(schedule_selector(SlayFieldPanel::onTurnOverdue), this);
}

void SlayFieldPanel::onTurnOverdue(float dt) {
    CC_UNUSED_PARAM(dt);
    CCLog("SlayFieldPanel: turn %d of round %d still running after %.0f s (%d units busy); going on", m_nCurRecord + 1,
          m_nCurRound + 1, kTurnLimit, m_nPendingUnits);
    BattleEvent("overdue");
    // Counts the busy units as done, so that their late reports are dropped by onElementDone's
    // guard and cannot advance the play a second time.
    m_nPendingUnits = 0;
    continuePlay();
}

// --- one turn -----------------------------------------------------------------------------

SSingleAtkInfo* SlayFieldPanel::currentRecord() {
    // Returns null when either the round index or the record index is out of range.
    if (m_nCurRound < 0 || m_nCurRound >= (int)m_report.rounds.size()) return nullptr;
    std::vector<SSingleAtkInfo>& records = m_report.rounds[m_nCurRound];
    if (m_nCurRecord < 0 || m_nCurRecord >= (int)records.size()) return nullptr;
    return &records[m_nCurRecord];
}

bool SlayFieldPanel::PlayTurn(SSingleAtkInfo& record) {
    if (m_nState != kPlaying) return false;
    // The watch is armed before any branch, so dialogue and fades also count against the turn
    // limit.
    startTurnWatch();
    // Shows at most one unshown dialogue line per call and stops there. A touch on the dialogue
    // continues the play.
    for (STalks& line : record.talks) {
        if (line.shown != 0) continue;
        line.shown = 1;
        BattleEvent("dialogue %s", line.role_name.c_str());
        showDialogue(line);
        return true;
    }
    std::map<int, CLegion*>& actors = sideUnits(record.atk);
    auto actorAt = actors.find(record.atk_pos);
    // Without a unit in the actor's slot, or without a status for that slot, the turn does nothing
    // and the play goes on next frame.
    if (actorAt == actors.end() || record.atk_status.count(record.atk_pos) == 0) {
        BattleEvent("turn %d.%d %s%d nothing", m_nCurRound + 1, m_nCurRecord + 1, sideName(record.atk),
                    record.atk_pos);
        continueNextFrame();
        return true;
    }
    CLegion* actor = actorAt->second;
    // When the record's visible value differs from the actor's visibility, the turn is only a
    // fade. The end of the fade continues the play.
    if (actor->isVisible() && record.visible == 0) {
        hideLegion(actor);
        return true;
    }
    if (!actor->isVisible() && record.visible == 1) {
        showLegion(actor);
        return true;
    }
    BattleEvent("turn %d.%d %s%d skill %d", m_nCurRound + 1, m_nCurRecord + 1, sideName(record.atk), record.atk_pos,
                record.skill);
    float leftSum = 0.f, rightSum = 0.f;
    // Before activation, each unit's hit info is cleared and each side's current health is summed.
    // The sums become the bar totals once the queues are built.
    for (bool left : {true, false})
        for (auto& entry : sideUnits(left)) {
            entry.second->setHitInfo(0, 0);
            (left ? leftSum : rightSum) += (float)entry.second->GetCurrentHealthPoint();
        }
    float delay = 0.f;
    // Starts at 1; activateAttackers replaces it with the actor's soldier type, which the
    // defenders then use.
    int soldierType = 1;
    std::set<IPlayerElement*> units;
    activateAttackers(record, delay, soldierType, units, 0.f);
    activateDefenders(record, delay, soldierType, units, 0.f);
    m_fLeftTotal = leftSum;
    m_fRightTotal = rightSum;
    startUnits(units);
    return true;
}

void SlayFieldPanel::startUnits(const std::set<IPlayerElement*>& units) {
    // A turn that sets no unit in motion goes on next frame.
    if (units.empty()) {
        continueNextFrame();
        return;
    }
    // While the flag is set, a unit that reports done during startPump cannot end the turn. For
    // example, with two units, if the first starts (count 1) and ends at once (count 0), the
    // second would otherwise not have started yet. The check after the loop continues the play if
    // nothing is still running.
    m_bStartingUnits = true;
    for (IPlayerElement* unit : units) unit->startPump(this);
    m_bStartingUnits = false;
    if (m_nPendingUnits == 0) continueNextFrame();
}

void SlayFieldPanel::onElementStarted() { ++m_nPendingUnits; }

void SlayFieldPanel::onElementDone() {
    // A report from a unit of a turn that is over (after a skip, a restart
    // or a turn given up) changes nothing.
    if (m_nPendingUnits <= 0) return;
    // Only the last unit's report ends the turn, and never while startUnits is still starting
    // units.
    if (--m_nPendingUnits > 0 || m_bStartingUnits) return;
    BattleEvent("turn end");
    continuePlay();
}

// --- dialogue and visibility ------------------------------------------------------------------

void SlayFieldPanel::_OnDialogTouch(CCObject* sender) {
    CC_UNUSED_PARAM(sender);
    // Touches while no dialogue is up are ignored, so each dialogue continues the play once.
    if (!m_bDialogueShown) return;
    m_bDialogueShown = false;
    if (UIWidget* arrow = GetChilderByName("down_arrow_img")) arrow->stopAllActions();
    if (m_pDialogue) m_pDialogue->setVisible(false);
    continuePlay();
}

void SlayFieldPanel::showLegion(CLegion* unit) {
    BattleEvent("show %s%d", sideName(unit->isHome()), unit->GetSoldierPos());
    // The unit is made visible at opacity 0 so it fades in from nothing. Its name and bar appear
    // at once.
    unit->setOpacity(0);
    unit->setVisible(true);
    setLegionNameVisibilityOn(unit);
    unit->setBarVis(true);
    unit->runAction(CCSequence::createWithTwoActions(
        CCFadeIn::create(kFadeSeconds), CCCallFunc::create(this, callfunc_selector(SlayFieldPanel::onLegionFaded))));
}

void SlayFieldPanel::hideLegion(CLegion* unit) {
    BattleEvent("hide %s%d", sideName(unit->isHome()), unit->GetSoldierPos());
    // Starts from full opacity so the fade-out always runs the whole kFadeSeconds.
    unit->setOpacity(255);
    setLegionNameVisibilityOff(unit);
    unit->setBarVis(false);
    // Faded out it is hidden too, so a later record can show it again.
    unit->runAction(CCSequence::create(CCFadeOut::create(kFadeSeconds), CCHide::create(),
                                       CCCallFunc::create(this, callfunc_selector(SlayFieldPanel::onLegionFaded)),
                                       nullptr));
}

// The end of a fade in or out ends a visibility turn, so the play moves on.
void SlayFieldPanel::onLegionFaded() { continuePlay(); }
