#pragma once
// The formation grid: a touch layer holding the heroes' units, nine slots
// each holding at most one of them, and the rules for placing, swapping,
// replacing and taking units off. It tells the formation panel what
// changed through LegionFieldEventDelegate.
//
// Touches on placed units (targeted at priority -128, claimed touches are
// swallowed), one row per event:
//
// | event                              | does                                                 |
// |------------------------------------|------------------------------------------------------|
// | began, panel busy                  | refused                                              |
// | began, a drag still marked running | the dragged unit goes off the grid; drag cleared;    |
// |                                    | refused                                              |
// | began, first finger on a unit      | unit stops, z-order 100, drag marked; claimed        |
// | began, anything else               | refused                                              |
// | moved while dragging               | the unit follows the finger                          |
// | ended while dragging               | room free: placed on the nearest slot (swaps or goes |
// |                                    | off); refused: back to its own square; drag cleared  |
// | cancelled while dragging           | the unit goes off the grid; drag cleared             |
//
// A unit taken off runs the leave movement (to (0, 0) in 0.1 s) with touch
// dispatch off, then the panel gets legionOffShow. At most one unit leaves
// at a time: a new leave first finishes the previous one at once. Touch
// dispatch is switched on again when the movement ends and when the layer
// leaves the screen in the middle of one.
//
// Ownership: create() is autoreleased. The layer retains every unit given to
// addSub (and the leaving unit while it leaves) and releases them when it
// leaves the screen; the delegate is not owned. Main thread only.

#include <set>

#include "CCLayer.h"

class CLegion;

class LegionFieldEventDelegate {
public:
    virtual ~LegionFieldEventDelegate() = default;
    // The number of occupied slots may have changed.
    virtual void battlerCountChanged(int count) = 0;
    // A unit has left the grid (its card goes back to the list).
    virtual void legionOffShow(CLegion* unit) = 0;
    // A unit has been placed on the grid (its card leaves the list).
    virtual void legionOnShow(CLegion* unit) = 0;
    // The panel is busy (a quick formation is running): the grid and the
    // hero cards refuse touches meanwhile.
    virtual bool isFieldBusy() { return false; }
};

class LegionLayer : public cocos2d::CCLayerRGBA {
public:
    static const int kTouchPriority = -128;
    static const int kDragZOrder = 100;
    static const int kLeaveZOrder = 90;

    static LegionLayer* create();
    ~LegionLayer() override;

    bool init() override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchMoved(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchEnded(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void ccTouchCancelled(cocos2d::CCTouch* touch, cocos2d::CCEvent* event) override;
    void onExit() override;

    // The layer keeps (retains) the unit and adds it as a child.
    void addSub(CLegion* unit);
    // Releases every unit of the layer's set.
    void eraseAll();
    void setRoomMax(int room) { m_nRoomMax = room; }
    int getRoomMax() const { return m_nRoomMax; }
    void setEventDelegate(LegionFieldEventDelegate* delegate) { m_pDelegate = delegate; }
    LegionFieldEventDelegate* getEventDelegate() const { return m_pDelegate; }
    // The delegate says the panel is busy; false without one.
    bool isBusy() const { return m_pDelegate && m_pDelegate->isFieldBusy(); }
    // Placing a unit sends legionOnShow from now on.
    void openLegionOnEvent() { m_bEventsSuppressed = false; }

    // The slot holding the unit, -1 when none.
    int checkSlot(CLegion* unit) const;
    // Copies the nine slots into out; answers 9.
    int getLegionsMapping(CLegion** out) const;
    int getCurrentActiveCount() const;
    // Whether the unit may be dropped where it stands: a free seat, or (all
    // seats taken) a drop on another unit's square, which swaps or replaces.
    bool isRoomFreeFor(CLegion* unit) const;
    // Places the unit coming from slot from (-1: from the list) on slot to
    // (-1: the lowest empty slot when first, else the nearest one). False
    // when the unit went off the grid instead.
    bool arrangeLegion(CLegion* unit, int from, int to, bool first, float duration);
    // Brings a unit from the list onto the grid (true when it already
    // stands there); a full grid shows "E_STR_EMBATTLE_FULL".
    bool checkLegionIn(CLegion* unit, bool first, float duration);
    // Places a unit of the stored team on its slot, whatever the room.
    bool checkLegionInPreset(CLegion* unit, int slot);
    // Takes the unit off the grid (or tells the panel at once that a unit
    // not on the grid is back in the list).
    void checkLegionOut(CLegion* unit);
    // Starts the leave movement of the unit.
    void preTurnLightOff(CLegion* unit);
    // Ends the leave movement; touch dispatch is switched on in every case.
    void turnLightsOff();
    void updateZOrder();
    // The first visible unit, in child order, whose touch rectangle holds p.
    CLegion* itemForTouch(cocos2d::CCPoint p);

    // --- for the panel and tests ------------------------------------------------
    CLegion* getLeavingUnit() const { return m_pLeaving; }
    CLegion* getDraggedUnit() const { return m_pDragged; }
    bool isDragging() const { return m_bDragging; }
    CLegion* getSlot(int slot) const { return slot >= 0 && slot < 9 ? m_slots[slot] : nullptr; }
    const std::set<CLegion*>& getUnits() const { return m_units; }

private:
    LegionLayer() = default;

    void notifyCount();
    int lowestEmptySlot() const;
    void clearDrag();

    CLegion* m_pDragged = nullptr;
    bool m_bDragging = false;
    cocos2d::CCPoint m_touchStart;
    cocos2d::CCPoint m_unitStart;
    std::set<CLegion*> m_units;  // retained
    CLegion* m_slots[9] = {};
    CLegion* m_pLeaving = nullptr;  // retained while set
    LegionFieldEventDelegate* m_pDelegate = nullptr;
    int m_nRoomMax = 1;
    bool m_bEventsSuppressed = true;
};
