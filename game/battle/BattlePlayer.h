#pragma once
// The two sides of battle playback, as each sees the other.
//
// IBattlePlayer is the battle panel as the units see it: they report when
// they start and finish their commands, and ask it where grid slots are,
// which slots the current record touches and how to draw-order them. The
// panel hands itself to every unit it starts (IPlayerElement::startPump);
// a unit keeps the pointer and never owns it.
//
// IPlayerElement is a unit as the panel sees it: the panel starts the
// units that take part in a turn and waits for each to report done.
//
// Neither interface owns anything. Main thread only.

#include <set>

#include "CCGeometry.h"
#include "battle/FieldGrid.h"

class CLegion;

class IBattlePlayerEvent {
public:
    // A unit that took part in the current turn has run all its commands.
    virtual void onElementDone() = 0;
    // A unit has started working on its commands.
    virtual void onElementStarted() = 0;

protected:
    ~IBattlePlayerEvent() = default;
};

class IBattlePlayer : public IBattlePlayerEvent {
public:
    // Entries of the current record's actor status (0 without a record).
    virtual int GetAttackerCount() = 0;
    // Target slots of the current record.
    virtual int GetDefenderCount() = 0;
    // Clears the set and fills it with the actor-status slots.
    virtual void GetAttackerIndexSet(std::set<int>& slots) = 0;
    // The field point of a slot on a side; the zero point outside 0..8.
    virtual cocos2d::CCPoint GetPositionByPos(bool left, int slot) = 0;
    // The i-th target slot; 0 when i is out of range.
    virtual int GetTargetPosIndex(int i) = 0;
    // The field point of the i-th target slot on a side; the zero point
    // when i is out of range or there is no record.
    virtual cocos2d::CCPoint GetTargetPosition(bool left, int i) = 0;
    // The slot's draw order (BattleSlotZOrder, battle/FieldGrid.h).
    virtual int CalcZOrderByPosIndex(int slot) = 0;
    // As GetAttackerIndexSet, while a record is current.
    virtual void GetAtkStatusSet(std::set<int>& slots) = 0;
    // Clears the set and fills it with the grid positions of a side's
    // living units.
    virtual void getAliveIndexSet(bool left, std::set<int>& slots) = 0;
    // A unit's health changed; barChange moves the side's team bar.
    virtual void UpdateHealth(int health, int barChange, bool left, int unitId, int slot) = 0;
    // A unit was knocked back to another grid position of its side.
    virtual void UpdateLegionPosition(CLegion* unit, bool left, int newSlot) = 0;
    virtual void UpdatePower(int power, bool left, int unitId, int slot) = 0;
    virtual void UpdateBuffState(int roleId, bool left, int slot, int bit, bool on) = 0;

protected:
    ~IBattlePlayer() = default;
};

class IPlayerElement {
public:
    // Remembers the player, reports started and runs the first command.
    virtual void startPump(IBattlePlayer* player) = 0;
    virtual void firePlayerDone() = 0;
    virtual void firePlayerStarted() = 0;
    virtual void fireHealthUpdated() = 0;
    virtual void firePowerUpdated() = 0;

protected:
    ~IPlayerElement() = default;
};
