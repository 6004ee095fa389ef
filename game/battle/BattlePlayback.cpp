/*
 * Runs BattlePlayback's state machine on three one-shot scheduler selectors. onTimesUp starts the
 * battle or announces its end, onContinue advances on the next frame, and onTurnOverdue gives up a
 * stuck turn. Control goes from onTimesUp to playNextRound, PlayRound, playNextTurn and PlayTurn.
 * Each turn's end (a tap, a fade, every unit's done report, or the next frame) returns through
 * continuePlay, which picks the next record, the next round or finish. Next-indices are advanced
 * before a record plays and stepped back when the record must wait.
 */
#include "battle/BattlePlayback.h"

#include "CCAutoreleased.h"
#include "CCDirector.h"
#include "CCLog.h"
#include "CCScheduler.h"
#include "battle/BattleEvents.h"
#include "battle/BattlePlayer.h"
#include "battle/Legion.h"

using namespace cocos2d;

namespace {

// Waited before round 0 starts, after shown() or after a restart during play.
const float kShowDelay = 0.5f;
// The pause between the last turn and battleOver.
const float kResultDelay = 1.f;

// Every timer here goes through the director's scheduler, keyed by selector and this object.
CCScheduler* scheduler() { return CCDirector::sharedDirector()->getScheduler(); }

const char* sideName(bool left) { return left ? "L" : "R"; }

}  // namespace

const float BattlePlayback::kTurnLimit = 30.f;

BattlePlayback* BattlePlayback::create(PlaybackStage* stage) {
    // Starts stopped: load and restart must come before shown, since onTimesUp starts nothing
    // outside the ready state.
    return autoreleased(new BattlePlayback(stage), true);
}

BattlePlayback::~BattlePlayback() = default;

void BattlePlayback::load(const CBattleReport& report) {
    // The copy's rounds are new: nothing may point into the old ones.
    m_pCurRound = nullptr;
    m_pCurRecord = nullptr;
    // The indices are not reset here: onTimesUp resets the round index and PlayRound the record
    // index.
    m_report = report;
}

void BattlePlayback::restart() {
    // PlayTurn skips lines marked shown, so clearing the marks lets every dialogue line appear
    // again on a replay.
    for (auto& round : m_report.rounds)
        for (SSingleAtkInfo& line : round)
            for (STalks& talk : line.talks) talk.shown = 0;
    // Units of a dropped turn never report, so the count restarts at zero and onElementDone
    // ignores any late report.
    m_nPendingUnits = 0;
    if (m_nState == kPlaying) {
        // Units that were running are gone and never report: the battle
        // starts over instead of waiting for them.
        stopTurnWatch();
        scheduler()->unscheduleSelector(schedule_selector(BattlePlayback::onContinue), this);
        m_nState = kReady;
        scheduleTimer(kShowDelay);
    } else {
        // Outside play only the state changes; the battle starts when the timer next fires, from
        // shown() or from a timer still waiting.
        m_nState = kReady;
    }
    BattleEvent("ready");
}

void BattlePlayback::stop() {
    // A stopped playback ignores its timers, continuePlay and unit reports; a waiting onContinue
    // just returns.
    m_nState = kStopped;
    stopTurnWatch();
    BattleEvent("stopped");
}

void BattlePlayback::shown() { scheduleTimer(kShowDelay); }

void BattlePlayback::cancelTimers() {
    scheduler()->unscheduleSelector(schedule_selector(BattlePlayback::onTimesUp), this);
    scheduler()->unscheduleSelector(schedule_selector(BattlePlayback::onContinue), this);
    // Unschedules all three selectors this file schedules.
    stopTurnWatch();
}

void BattlePlayback::scheduleTimer(float delay) {
    // Unscheduling first makes a repeat call restart the delay instead of stacking a second timer.
    scheduler()->unscheduleSelector(schedule_selector(BattlePlayback::onTimesUp), this);
    // Interval 0 and repeat 0 with a delay: fires once, after delay seconds, unpaused.
    scheduler()->scheduleSelector(schedule_selector(BattlePlayback::onTimesUp), this, 0.f, 0, delay, false);
}

void BattlePlayback::onTimesUp(float dt) {
    CC_UNUSED_PARAM(dt);
    // Dropped before any work, so a timer that finish schedules inside this call is not cancelled
    // afterwards.
    scheduler()->unscheduleSelector(schedule_selector(BattlePlayback::onTimesUp), this);
    if (m_nState == kReady) {
        m_nState = kPlaying;
        CCLog("Play it !");
        BattleEvent("play");
        // Round 0 always starts over here, whatever the cursor held from an earlier playback.
        m_nNextRound = 0;
        // A report without rounds is over at once: its result follows.
        if (!playNextRound()) finish();
    } else if (m_nState == kFinished && m_bResultDue) {
        // Once: the stage becoming top-most again after the result (the
        // result panel closed over it) re-arms the timer, and the finish is
        // not shown a second time.
        m_bResultDue = false;
        m_pStage->battleOver();
    }
}

void BattlePlayback::finish() {
    m_nState = kFinished;
    m_bResultDue = true;
    // Ends the watch of the last turn, so it cannot fire into the finished battle.
    stopTurnWatch();
    BattleEvent("finished");
    scheduleTimer(kResultDelay);
}

bool BattlePlayback::playNextRound() {
    // With 3 rounds, successive calls play indices 0, 1 and 2, and the fourth returns false, so
    // continuePlay finishes.
    if (m_nNextRound >= (int)m_report.rounds.size()) return false;
    m_nCurRound = m_nNextRound;
    CCLog("Playing round %d", m_nCurRound);
    // Advanced first: a round that ends at once goes on from the next one.
    ++m_nNextRound;
    PlayRound(m_report.rounds[m_nCurRound]);
    return true;
}

void BattlePlayback::PlayRound(std::vector<SSingleAtkInfo>& round) {
    // A round handed in outside play does nothing.
    if (m_nState != kPlaying) return;
    m_pCurRound = &round;
    BattleEvent("round %d", m_nCurRound + 1);
    // False: the label shows getCurrentRound, not round 0.
    m_pStage->updateRoundNum(false);
    m_nNextRecord = 0;
    // An empty round starts nothing: the loop goes on next frame.
    if (!playNextTurn()) continueNextFrame();
}

bool BattlePlayback::playNextTurn() {
    SSingleAtkInfo* next = recordOfRound(m_nNextRecord);
    if (!next) return false;
    m_nCurRecord = m_nNextRecord;
    // Advanced first, for the same reason as the rounds.
    ++m_nNextRecord;
    // The cut-in holds the record, so the index steps back to it. With record 2, next goes 3, back
    // to 2, then cutInEnded plays record 2 and moves next to 3.
    if (m_pStage->playScreenEffect(*next)) {
        --m_nNextRecord;
        return true;
    }
    // PlayTurn fails only outside play; stepping back keeps the record from being passed over.
    if (!PlayTurn(*next)) --m_nNextRecord;
    return true;
}

void BattlePlayback::cutInEnded() {
    SSingleAtkInfo* current = recordOfRound(m_nCurRecord);
    if (current && PlayTurn(*current)) ++m_nNextRecord;
}

void BattlePlayback::continuePlay() {
    if (m_nState != kPlaying) return;
    // The finished turn's watch stops before the next turn starts its own.
    stopTurnWatch();
    // The rest of the round comes first, then the next round, and finish runs only when both are
    // used up.
    if (playNextTurn()) return;
    if (playNextRound()) return;
    finish();
}

void BattlePlayback::continueNextFrame() {
    // Several calls in one frame collapse into a single continuePlay.
    scheduler()->unscheduleSelector(schedule_selector(BattlePlayback::onContinue), this);
    scheduler()->scheduleSelector(schedule_selector(BattlePlayback::onContinue), this, 0.f, 0, 0.f, false);
}

void BattlePlayback::onContinue(float dt) {
    CC_UNUSED_PARAM(dt);
    scheduler()->unscheduleSelector(schedule_selector(BattlePlayback::onContinue), this);
    continuePlay();
}

void BattlePlayback::startTurnWatch() {
    scheduler()->unscheduleSelector(schedule_selector(BattlePlayback::onTurnOverdue), this);
    // Fires once, kTurnLimit (30 s) after the turn started.
    scheduler()->scheduleSelector(schedule_selector(BattlePlayback::onTurnOverdue), this, 0.f, 0, kTurnLimit, false);
}

void BattlePlayback::stopTurnWatch() {
    scheduler()->unscheduleSelector(schedule_selector(BattlePlayback::onTurnOverdue), this);
}

void BattlePlayback::onTurnOverdue(float dt) {
    CC_UNUSED_PARAM(dt);
    CCLog("BattlePlayback: turn %d of round %d still running after %.0f s (%d units busy); going on", m_nCurRecord + 1,
          m_nCurRound + 1, kTurnLimit, m_nPendingUnits);
    BattleEvent("overdue");
    // Zeroed so units of the abandoned turn that report later are ignored.
    m_nPendingUnits = 0;
    continuePlay();
}

SSingleAtkInfo* BattlePlayback::recordOfRound(int index) {
    // Also null before the first round, when no round is in hand.
    if (!m_pCurRound || index < 0 || index >= (int)m_pCurRound->size()) return nullptr;
    return &(*m_pCurRound)[index];
}

bool BattlePlayback::PlayTurn(SSingleAtkInfo& record) {
    if (m_nState != kPlaying) return false;
    m_pCurRecord = &record;
    startTurnWatch();
    for (STalks& line : record.talks) {
        // Only the first unshown line plays per call. It is marked before showing, so a later
        // PlayTurn on this record moves past it.
        if (line.shown != 0) continue;
        line.shown = 1;
        BattleEvent("dialogue %s", line.role_name.c_str());
        // A line with nothing to tap on is passed over.
        if (!m_pStage->showDialogue(line)) continueNextFrame();
        return true;
    }
    CLegion* actor = m_pStage->unitAt(record.atk, record.atk_pos);
    // No unit at the slot, or no status entry for that slot in the record: an empty turn that goes
    // on next frame.
    if (!actor || record.atk_status.count(record.atk_pos) == 0) {
        BattleEvent("turn %d.%d %s%d nothing", m_nCurRound + 1, m_nCurRecord + 1, sideName(record.atk),
                    record.atk_pos);
        continueNextFrame();
        return true;
    }
    // A visible actor with visible 0 fades out, a hidden one with visible 1 fades in; any other
    // value, or a state that already matches, falls through to the action.
    const bool hide = actor->isVisible() && record.visible == 0;
    if (hide || (!actor->isVisible() && record.visible == 1)) {
        BattleEvent("%s %s%d", hide ? "hide" : "show", sideName(actor->isHome()), actor->GetSoldierPos());
        if (hide)
            m_pStage->hideLegion(actor);
        else
            m_pStage->showLegion(actor);
        // The stage calls continuePlay when the fade finishes, which ends this turn.
        return true;
    }
    BattleEvent("turn %d.%d %s%d skill %d", m_nCurRound + 1, m_nCurRecord + 1, sideName(record.atk), record.atk_pos,
                record.skill);
    std::set<IPlayerElement*> units;
    m_pStage->activateTurn(record, units);
    startUnits(units);
    return true;
}

void BattlePlayback::startUnits(const std::set<IPlayerElement*>& units) {
    if (units.empty()) {
        continueNextFrame();
        return;
    }
    // Two units, where the first starts and finishes inside startPump, would take the count from 1
    // to 0 before the second is counted. The flag stops that early end.
    m_bStartingUnits = true;
    for (IPlayerElement* unit : units) unit->startPump(m_pStage->unitPlayer());
    m_bStartingUnits = false;
    // Zero here means no started unit is still busy, so the turn ends next frame.
    if (m_nPendingUnits == 0) continueNextFrame();
}

void BattlePlayback::onElementDone() {
    // A report from a unit of a turn that is over (after a skip, a restart
    // or a turn given up) changes nothing.
    if (m_nPendingUnits <= 0) return;
    // Three pending units report down to 2, 1, then 0, and only the last report calls
    // continuePlay.
    if (--m_nPendingUnits > 0 || m_bStartingUnits) return;
    BattleEvent("turn end");
    continuePlay();
}
