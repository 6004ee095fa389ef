/*
 * Holds the formation grid. m_slots maps each of nine slots to a unit, m_units retains every unit
 * added as a child, and m_pLeaving retains one unit during its leave movement. A single touch
 * drags one unit, and on release arrangeLegion moves it to the nearest slot, swapping with an
 * occupant, or sends it off through preTurnLightOff. The leave movement disables UI touches until
 * turnLightsOff tells the delegate and enables them again. Slot changes call notifyCount, so the
 * delegate's battlerCountChanged sees the new count.
 */
#include "formation/LegionLayer.h"

#include "CCActionInstant.h"
#include "CCActionInterval.h"
#include "CCAutoreleased.h"
#include "CCDirector.h"
#include "CCTouch.h"
#include "CCTouchDispatcher.h"
#include "battle/Legion.h"
#include "core/services/Toast.h"
#include "data/GKTools.h"
#include "data/GameDataMgr.h"
#include "formation/LegionGeometry.h"
#include "panels/UiMgr.h"

using namespace cocos2d;

namespace {
const float kLeaveSeconds = 0.1f;
const float kSwapSeconds = 0.1f;
}  // namespace

LegionLayer* LegionLayer::create() {
    LegionLayer* layer = new LegionLayer();
    // The returned layer is autoreleased. The caller must add it to a parent or retain it.
    return autoreleased(layer, layer->init());
}

LegionLayer::~LegionLayer() {
    CC_SAFE_RELEASE(m_pLeaving);
    eraseAll();
}

bool LegionLayer::init() {
    if (!CCLayerRGBA::init()) return false;
    setTouchPriority(kTouchPriority);
    setTouchMode(kCCTouchesOneByOne);
    setTouchEnabled(true);
    setPosition(CCPoint(0, 0));
    setAnchorPoint(CCPoint(0, 0));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

void LegionLayer::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

// Releases the units' references on leaving the scene, not only in the destructor. eraseAll
// empties m_units, so the destructor's later call finds nothing to release.
void LegionLayer::onExit() {
    // A leave movement cut short by the layer going away still gives the
    // touches back.
    if (m_pLeaving) {
        m_pLeaving->stopAllActions();
        CC_SAFE_RELEASE_NULL(m_pLeaving);
        UiMgr::EnableTouch();
    }
    clearDrag();
    eraseAll();
    CCLayerRGBA::onExit();
}

void LegionLayer::addSub(CLegion* unit) {
    // A unit already in m_units is neither retained nor added again.
    if (!unit || !m_units.insert(unit).second) return;
    unit->retain();
    addChild(unit);
}

void LegionLayer::eraseAll() {
    std::set<CLegion*> units;
    units.swap(m_units);
    for (CLegion* unit : units) unit->release();
}

// --- touches ------------------------------------------------------------------------------

bool LegionLayer::ccTouchBegan(CCTouch* touch, CCEvent*) {
    if (isBusy()) return false;
    // A new touch during a drag ends that drag and sends the dragged unit out instead of starting
    // another.
    if (m_bDragging) {
        CLegion* unit = m_pDragged;
        clearDrag();
        if (unit) checkLegionOut(unit);
        return false;
    }
    // Only the first touch (id 0) can start a drag.
    if (touch->getID() >= 1) return false;
    CLegion* unit = itemForTouch(touch->getLocation());
    if (!unit) return false;
    unit->stopAllActions();
    // The dragged unit is drawn above the others until updateZOrder reorders it.
    reorderChild(unit, kDragZOrder);
    m_pDragged = unit;
    m_unitStart = unit->getPosition();
    m_touchStart = touch->getLocation();
    m_bDragging = true;
    return true;
}

void LegionLayer::ccTouchMoved(CCTouch* touch, CCEvent*) {
    if (!m_bDragging || !m_pDragged) return;
    m_pDragged->setPosition(m_unitStart + (touch->getLocation() - m_touchStart));
}

void LegionLayer::ccTouchEnded(CCTouch*, CCEvent*) {
    CLegion* unit = m_bDragging ? m_pDragged : nullptr;
    clearDrag();
    if (!unit) return;
    if (isRoomFreeFor(unit)) {
        arrangeLegion(unit, checkSlot(unit), -1, false, 0.1f);
        return;
    }
    // More units than seats (a stored team larger than the room): the unit
    // keeps its square and goes back onto it.
    const int slot = checkSlot(unit);
    if (slot >= 0) unit->runAction(CCMoveTo::create(kSwapSeconds, calcLegionPosByIndex(slot)));
    updateZOrder();
}

void LegionLayer::ccTouchCancelled(CCTouch*, CCEvent*) {
    CLegion* unit = m_bDragging ? m_pDragged : nullptr;
    clearDrag();
    if (unit) checkLegionOut(unit);
}

void LegionLayer::clearDrag() {
    m_pDragged = nullptr;
    m_bDragging = false;
}

// --- slots ----------------------------------------------------------------------------------

int LegionLayer::checkSlot(CLegion* unit) const {
    if (!unit) return -1;
    for (int slot = 0; slot < 9; ++slot)
        if (m_slots[slot] == unit) return slot;
    return -1;
}

int LegionLayer::getLegionsMapping(CLegion** out) const {
    for (int slot = 0; slot < 9; ++slot) out[slot] = m_slots[slot];
    return 9;
}

int LegionLayer::getCurrentActiveCount() const {
    int n = 0;
    for (CLegion* unit : m_slots) n += unit != nullptr;
    return n;
}

int LegionLayer::lowestEmptySlot() const {
    for (int slot = 0; slot < 9; ++slot)
        if (!m_slots[slot]) return slot;
    return -1;
}

// Example: with room 3 and 2 other units placed, there is space. With 3, there is only space when
// the nearest slot holds another unit to swap with. With more than 3, there is never space.
bool LegionLayer::isRoomFreeFor(CLegion* unit) const {
    int others = 0;
    for (CLegion* placed : m_slots) others += placed && placed != unit;
    if (others < m_nRoomMax) return true;
    if (others > m_nRoomMax) return false;
    const int nearest = unit ? calcNearestPosIndex(unit->getPosition()) : -1;
    return nearest >= 0 && m_slots[nearest] && m_slots[nearest] != unit;
}

void LegionLayer::notifyCount() {
    if (m_pDelegate) m_pDelegate->battlerCountChanged(getCurrentActiveCount());
}

bool LegionLayer::arrangeLegion(CLegion* unit, int from, int to, bool first, float duration) {
    if (!unit) return false;
    if (to < 0) {
        // With first set, the unit takes the lowest empty slot. Otherwise it takes the slot
        // nearest to where it was dropped.
        to = first ? lowestEmptySlot() : calcNearestPosIndex(unit->getPosition());
    } else if (to > 8 || (m_slots[to] && m_slots[to] != unit)) {
        // A given slot that another unit holds (or no slot at all).
        to = -1;
    }
    if (to < 0) {
        // With no slot to go to, the unit gives up its old slot and leaves the grid.
        if (from >= 0 && from < 9) m_slots[from] = nullptr;
        preTurnLightOff(unit);
        notifyCount();
        return false;
    }
    reorderChild(unit, -1);
    CLegion* other = m_slots[to];
    // An occupant either swaps into the unit's old slot or, when the unit came from outside the
    // grid, leaves.
    if (other && other != unit) {
        if (from < 0)
            preTurnLightOff(other);
        else
            other->runAction(CCMoveTo::create(kSwapSeconds, calcLegionPosByIndex(from)));
    }
    unit->runAction(CCMoveTo::create(duration, calcLegionPosByIndex(to)));
    if (from < 0) {
        m_slots[to] = unit;
    } else {
        m_slots[from] = other == unit ? unit : other;
        m_slots[to] = unit;
    }
    updateZOrder();
    notifyCount();
    // m_bEventsSuppressed keeps legionOnShow from being sent.
    if (!m_bEventsSuppressed && m_pDelegate) m_pDelegate->legionOnShow(unit);
    return true;
}

bool LegionLayer::checkLegionIn(CLegion* unit, bool first, float duration) {
    if (checkSlot(unit) >= 0) return true;
    if (isRoomFreeFor(unit)) return arrangeLegion(unit, -1, -1, first, duration);
    // A full grid sends the unit away and shows a toast.
    preTurnLightOff(unit);
    GetToast()->show(getLocalStringValue("E_STR_EMBATTLE_FULL"), GK_RED);
    return false;
}

bool LegionLayer::checkLegionInPreset(CLegion* unit, int slot) {
    return arrangeLegion(unit, checkSlot(unit), slot, false, 0.1f);
}

void LegionLayer::checkLegionOut(CLegion* unit) {
    const int slot = checkSlot(unit);
    if (slot >= 0) {
        m_slots[slot] = nullptr;
        preTurnLightOff(unit);
    } else if (m_pDelegate) {
        m_pDelegate->legionOffShow(unit);
    }
    notifyCount();
}

// --- the leave movement -----------------------------------------------------------------

void LegionLayer::preTurnLightOff(CLegion* unit) {
    if (!unit) return;
    // A leave already under way is finished at once, so only one unit is ever held in m_pLeaving.
    if (m_pLeaving) {
        CLegion* previous = m_pLeaving;
        m_pLeaving = nullptr;
        if (m_pDelegate) m_pDelegate->legionOffShow(previous);
        previous->stopAllActions();
        previous->release();
        stopAllActions();
    }
    reorderChild(unit, kLeaveZOrder);
    unit->retain();
    m_pLeaving = unit;
    unit->stopAllActions();
    UiMgr::DisableTouch();
    unit->runAction(CCSequence::createWithTwoActions(CCMoveTo::create(kLeaveSeconds, CCPoint(0, 0)),
                                                     CCCallFunc::create(this, callfunc_selector(LegionLayer::turnLightsOff))));
}

// Runs when the movement ends. touches come back even if no unit was leaving.
void LegionLayer::turnLightsOff() {
    if (m_pLeaving) {
        CLegion* unit = m_pLeaving;
        m_pLeaving = nullptr;
        if (m_pDelegate) m_pDelegate->legionOffShow(unit);
        unit->setPosition(CCPoint(0, 0));
        unit->release();
    }
    UiMgr::EnableTouch();
}

void LegionLayer::updateZOrder() {
    for (int slot = 0; slot < 9; ++slot)
        if (m_slots[slot]) reorderChild(m_slots[slot], calcZOrderByIndex(slot));
}

// Returns the first visible unit in child order whose background rect, moved to the unit's
// position, contains the point.
CLegion* LegionLayer::itemForTouch(CCPoint p) {
    CCArray* children = getChildren();
    if (!children) return nullptr;
    for (CCObject* child : children->items()) {
        CLegion* unit = dynamic_cast<CLegion*>(child);
        if (!unit || !unit->isVisible()) continue;
        CCRect rect = unit->getBgRect();
        rect.origin = rect.origin + unit->getPosition();
        if (rect.containsPoint(p)) return unit;
    }
    return nullptr;
}
