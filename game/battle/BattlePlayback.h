#pragma once
// Battle playback without a screen: walks a finished battle report round by
// round and record by record, hands each record to the stage it plays on
// (PlaybackStage: the battle panel, or a test's recording stage) and waits
// until the record's turn has ended before it goes on. It holds the report,
// the cursor, the start and result timer and the turn watch; it holds no
// widget and does not know the panel.
//
// States and what moves between them:
//
// | state       | entered by                          | timer fires           | a turn ends        |
// |-------------|-------------------------------------|-----------------------|--------------------|
// | 3 stopped   | creation; stop (skip)               | nothing               | ignored            |
// | 1 ready     | restart (also while playing: the    | -> 2, round 0 plays   | ignored            |
// |             | turn in hand is dropped, the timer  | (no round: -> 4)      |                    |
// |             | set again)                          |                       |                    |
// | 2 playing   | the timer in state 1                | nothing               | next record, next  |
// |             |                                     |                       | round, or -> 4     |
// | 4 finished  | no record and no round left         | battleOver, once      | ignored            |
//
// The timer fires 0.5 s after each shown() (the panel has finished
// appearing, or is top-most again) and 1.0 s after the last turn.
//
// A turn is one record. It ends when:
// | what the record holds                        | the turn ends                       |
// |----------------------------------------------|-------------------------------------|
// | a dialogue line not shown yet                | at continuePlay (the tap)           |
// | an actor to hide or show                     | at continuePlay (the fade's end)    |
// | an action                                    | when every started unit reports done|
// | no actor, no actor status, no unit to start, | on the next frame                   |
// | or nothing at all (an empty round too)       |                                     |
// A turn still running after kTurnLimit seconds is given up (logged) so a
// report always reaches its result. Before each record the stage may start
// a skill cut-in; the record then plays at cutInEnded.
//
// Ownership: create() is autoreleased; the owner retains it. The stage is
// borrowed and must outlive the playback, or call cancelTimers before it
// goes (the scheduler retains the playback while a timer waits, not the
// stage). Main thread only.

#include <set>
#include <vector>

#include "CCObject.h"
#include "data/battle/BattleReport.h"

class CLegion;
class IBattlePlayer;
class IPlayerElement;

// What the playback asks of the field it plays on.
class PlaybackStage {
public:
    // Before a record plays: true when a skill cut-in starts for it; the
    // record then waits for BattlePlayback::cutInEnded.
    virtual bool playScreenEffect(const SSingleAtkInfo& record) = 0;
    // A dialogue line: true when it waits for BattlePlayback::continuePlay
    // (the tap); false passes it over.
    virtual bool showDialogue(const STalks& line) = 0;
    // The unit at a report slot of a side; null when none stands there.
    virtual CLegion* unitAt(bool left, int slot) = 0;
    // Fades a hidden unit in, or a shown one out (it ends hidden);
    // BattlePlayback::continuePlay when done.
    virtual void showLegion(CLegion* unit) = 0;
    virtual void hideLegion(CLegion* unit) = 0;
    // Fills the queues of the units taking part in the record's action and
    // adds them to the set; the playback starts them with unitPlayer().
    virtual void activateTurn(SSingleAtkInfo& record, std::set<IPlayerElement*>& units) = 0;
    virtual IBattlePlayer* unitPlayer() = 0;
    // The round label: round 0 at the start (atStart), else the current
    // round (getCurrentRound, 0-based) as it starts playing.
    virtual void updateRoundNum(bool atStart) = 0;
    // The battle is over: its result (or the guide's end) is due.
    virtual void battleOver() = 0;

protected:
    ~PlaybackStage() = default;
};

class BattlePlayback : public cocos2d::CCObject {
public:
    enum State { kReady = 1, kPlaying = 2, kStopped = 3, kFinished = 4 };
    static const float kTurnLimit;  // seconds

    static BattlePlayback* create(PlaybackStage* stage);
    ~BattlePlayback() override;

    // Takes a copy of the report (the cursor walks the copy); the round and
    // record in hand are let go, the cursor's indices stay.
    void load(const CBattleReport& report);
    // Every dialogue line unshown again, no unit pending, state ready; a
    // battle that was playing drops its turn and sets the timer again.
    void restart();
    // State stopped, turn watch off (a skip).
    void stop();
    // The timer in 0.5 s (the stage has appeared).
    void shown();
    // Every timer off (the stage hides or goes).
    void cancelTimers();
    // A turn has ended: the next record, round, or the finish.
    void continuePlay();
    // The cut-in is over: its record plays now.
    void cutInEnded();

    // --- the round loop ------------------------------------------------------------
    // The one-shot timer: in state ready the battle starts at round 0 (no
    // round: finished); once finished, the battle is over (battleOver).
    void onTimesUp(float dt);
    // The next round of the report when there is one (false otherwise).
    bool playNextRound();
    // Plays a round's records from its first, only while playing. The
    // round stays in hand while it plays: a round of the loaded report.
    void PlayRound(std::vector<SSingleAtkInfo>& round);
    // The next record of the round in hand when there is one (false
    // otherwise); it waits for a cut-in when the stage starts one.
    bool playNextTurn();
    // Plays one record, only while playing (false otherwise): its first
    // unshown line, a fade, or its action. The record stays in hand while
    // it plays.
    bool PlayTurn(SSingleAtkInfo& record);
    // The units' reports (IBattlePlayerEvent of the stage's unit player).
    void onElementStarted() { ++m_nPendingUnits; }
    void onElementDone();

    // The record being played (the last one played until another starts);
    // null before the first.
    const SSingleAtkInfo* currentRecord() const { return m_pCurRecord; }
    int getState() const { return m_nState; }
    int getPendingUnits() const { return m_nPendingUnits; }
    int getCurrentRound() const { return m_nCurRound; }
    int getCurrentRecordIndex() const { return m_nCurRecord; }
    const CBattleReport& getReport() const { return m_report; }

private:
    explicit BattlePlayback(PlaybackStage* stage) : m_pStage(stage) {}

    void scheduleTimer(float delay);
    void startUnits(const std::set<IPlayerElement*>& units);
    // The same as continuePlay on the next frame (a turn that started nothing).
    void continueNextFrame();
    void onContinue(float dt);
    void startTurnWatch();
    void stopTurnWatch();
    void onTurnOverdue(float dt);
    void finish();
    // The record at an index of the round in hand; null outside it.
    SSingleAtkInfo* recordOfRound(int index);

    PlaybackStage* m_pStage;
    CBattleReport m_report;
    int m_nState = kStopped;
    int m_nNextRound = 0;
    int m_nNextRecord = 0;
    int m_nCurRound = -1;
    int m_nCurRecord = -1;
    int m_nPendingUnits = 0;
    // The round and the record in hand (in the report copy, or the
    // caller's for a round or record played by hand); null before the first.
    std::vector<SSingleAtkInfo>* m_pCurRound = nullptr;
    SSingleAtkInfo* m_pCurRecord = nullptr;
    // While the units of a turn are being started: a done report then does
    // not end the turn before every unit has started.
    bool m_bStartingUnits = false;
    // The finish waits for its result, shown once.
    bool m_bResultDue = false;
};
