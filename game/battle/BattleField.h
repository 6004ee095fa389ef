#pragma once
// The units of both sides on the battle field, without the screen around
// them: it creates them from the report's teams on the grid, keeps them by
// grid position, turns a record into their command queues (turn
// activation), fades them in and out, keeps the team health totals and
// does the work of the units' battle player (IBattlePlayer) from the grid
// and the record the playback is at: the battle panel, which the units are
// handed, passes each call on to it (a stage without a panel may hand the
// units the field itself). What the screen shows of it (team bars, the
// unit tip, the screen flash and shake) it tells a FieldWatcher.
//
// Turn activation, as queues (BattleField::activateTurn):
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
//
// Ownership: the units are nodes of the layer they were placed on (the
// placer decides); the field only points at them, and clear() forgets them.
// The playback and the watcher are borrowed and outlive the field's use.
// Main thread only.

#include <functional>
#include <map>
#include <set>

#include "CCObject.h"
#include "battle/BattlePlayer.h"
#include "battle/FieldGrid.h"
#include "data/battle/BattleReport.h"


class BattlePlayback;

// What the screen around the field hears from it. Each does nothing by
// default.
class FieldWatcher {
public:
    // A side's team total moved (its bar).
    virtual void teamHealthChanged(bool /*left*/) {}
    // A unit's health or power changed (the open unit tip).
    virtual void unitHealthChanged(int /*health*/, bool /*left*/, int /*unitId*/, int /*slot*/) {}
    virtual void unitPowerChanged(int /*power*/, bool /*left*/, int /*unitId*/, int /*slot*/) {}
    // An action flashes the screen white, or shakes it, after a delay.
    virtual void whiteScreen(float /*delay*/) {}
    virtual void shakeScreen(float /*delay*/) {}

protected:
    ~FieldWatcher() = default;
};

class BattleField : public IBattlePlayer {
public:
    // Puts a new unit on the screen (the battle panel's effect layer).
    using Placer = std::function<void(CLegion*)>;

    BattleField(BattlePlayback* playback, FieldWatcher* watcher, Placer placer);

    void setGrid(const FieldGrid& grid) { m_grid = grid; }
    const FieldGrid& grid() const { return m_grid; }

    // The units of a team at their slots: name plates, figures, bars,
    // scale (a god unit 1, else 0.8), draw order, anger, visibility.
    void populate(const std::map<int, SBattleTeam>& team, bool left);
    // Forgets every unit (their nodes are the layer's to remove).
    void clear();
    const std::map<int, CLegion*>& units(bool left) const { return left ? m_leftUnits : m_rightUnits; }
    CLegion* unitAt(bool left, int slot) const;
    // The report slot of the unit standing at a grid position of a side
    // (it moves on a knock-back); the position itself when none stands there.
    int locateLegionByGirdIndex(int position, bool right) const;
    // Opacity 0, shown, plate and bars in, a 0.6 s fade in; or opacity 255,
    // plate and bars out, a 0.6 s fade out and hidden. Then the call back.
    void fadeUnit(CLegion* unit, bool in, cocos2d::CCObject* target, cocos2d::SEL_CallFunc done);

    // Full health of both teams from the report (the right side's is the
    // boss's health when bossBlood > 0); totals at least 1.
    void resetTeams(const CBattleReport& report, int bossBlood);
    float teamTotal(bool left) const { return left ? m_fLeftTotal : m_fRightTotal; }
    float teamFull(bool left) const { return left ? m_fLeftFull : m_fRightFull; }

    // --- turn activation ------------------------------------------------------------
    // Every unit's hit information reset and the team totals taken, then
    // the actor's and the targets' queues; the units taking part join the set.
    void activateTurn(SSingleAtkInfo& record, std::set<IPlayerElement*>& units);
    // Queues the actor's commands; soldierType gets the actor's soldier
    // type (1 without an actor), delay the time the targets wait.
    void activateAttackers(SSingleAtkInfo& record, float& delay, int& soldierType, std::set<IPlayerElement*>& units,
                           float startDelay);
    void activateDefenders(SSingleAtkInfo& record, float& delay, int soldierType, std::set<IPlayerElement*>& units,
                           float startDelay);
    // Queues one unit's reaction (left: the unit's side; outcome: the
    // record's success code for its side; actorSide: a unit of the actor's
    // status) after the delay, and adds it to the set.
    void activateOneDefender(std::set<IPlayerElement*>& units, CLegion* unit, bool left, const UnitStatus& status,
                             int soldierType, int skill, float delay, int outcome, bool actorSide);

    // --- IBattlePlayer ---------------------------------------------------------------
    void onElementDone() override;
    void onElementStarted() override;
    int GetAttackerCount() override;
    int GetDefenderCount() override;
    void GetAttackerIndexSet(std::set<int>& slots) override;
    cocos2d::CCPoint GetPositionByPos(bool left, int slot) override;
    int GetTargetPosIndex(int i) override;
    cocos2d::CCPoint GetTargetPosition(bool left, int i) override;
    int CalcZOrderByPosIndex(int slot) override { return BattleSlotZOrder(slot); }
    void GetAtkStatusSet(std::set<int>& slots) override { GetAttackerIndexSet(slots); }
    void getAliveIndexSet(bool left, std::set<int>& slots) override;
    void UpdateHealth(int health, int barChange, bool left, int unitId, int slot) override;
    void UpdateLegionPosition(CLegion* unit, bool left, int newSlot) override;
    void UpdatePower(int power, bool left, int unitId, int slot) override;
    void UpdateBuffState(int, bool, int, int, bool) override {}

private:
    std::map<int, CLegion*>& sideUnits(bool left) { return left ? m_leftUnits : m_rightUnits; }
    const SSingleAtkInfo* record() const;

    BattlePlayback* m_pPlayback;
    FieldWatcher* m_pWatcher;
    Placer m_placer;
    FieldGrid m_grid;
    std::map<int, CLegion*> m_leftUnits;
    std::map<int, CLegion*> m_rightUnits;
    float m_fLeftTotal = 0.f;
    float m_fRightTotal = 0.f;
    float m_fLeftFull = 1.f;
    float m_fRightFull = 1.f;
};

// Queues what a unit does after an action: (9 "rehurt", 5 "die") when bit
// 0 of the status says it is dead, else (4 "hurt", 10 "remove debuf"). The
// int is not used.
void checkStatusAfter(CLegion* unit, const UnitStatus& status, int unused);
