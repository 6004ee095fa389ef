/*
 * Carries out the base action and two wrappers that the action manager steps once a frame.
 * CCAction holds the target, original target and tag, and its base isDone answers true. CCSpeed
 * forwards start, stop, step and isDone to a retained inner interval action, scaling each step's
 * time. CCFollow keeps a retained followed node centred by moving the target, clamping the result
 * to bounds computed once from a world rectangle and the window size at init.
 */
#include "CCAction.h"

#include <cstdio>

#include "CCActionInterval.h"
#include "CCAutoreleased.h"
#include "CCDirector.h"
#include "CCLog.h"
#include "CCNode.h"
#include "CCPointExtension.h"
#include "CCZoneCopy.h"

NS_CC_BEGIN

// --- CCAction ---------------------------------------------------------------------

CCAction::CCAction() = default;
CCAction::~CCAction() = default;

CCAction* CCAction::create() {
    CCAction* action = new CCAction();
    action->autorelease();
    return action;
}

// Writes into one static buffer, so each call overwrites the text an earlier call returned.
const char* CCAction::description() {
    static char buffer[64];
    std::snprintf(buffer, sizeof(buffer), "<CCAction | Tag = %d>", m_nTag);
    return buffer;
}

CCObject* CCAction::copyWithZone(CCZone* zone) {
    CCZone local;
    CCAction* copy = ccZoneCopyObject<CCAction>(zone, local);
    copy->m_nTag = m_nTag;
    return copy;
}

bool CCAction::isDone() { return true; }

// The action manager calls this before the first step; stop later clears only the target, so the
// original target stays readable after the action ends.
void CCAction::startWithTarget(CCNode* target) { m_pOriginalTarget = m_pTarget = target; }

void CCAction::stop() { m_pTarget = nullptr; }

void CCAction::step(float dt) { CC_UNUSED_PARAM(dt); }

void CCAction::update(float time) { CC_UNUSED_PARAM(time); }

// --- CCFiniteTimeAction --------------------------------------------------------------

CCFiniteTimeAction* CCFiniteTimeAction::reverse() {
    // Only actions that override this can be reversed; the base logs and gives null.
    CCLOG("CCFiniteTimeAction: this action cannot be reversed");
    return nullptr;
}

// --- CCSpeed -----------------------------------------------------------------------------

CCSpeed::~CCSpeed() { CC_SAFE_RELEASE(m_pInnerAction); }

CCSpeed* CCSpeed::create(CCActionInterval* action, float speed) {
    CCSpeed* s = new CCSpeed();
    return autoreleased(s, s->initWithAction(action, speed));
}

bool CCSpeed::initWithAction(CCActionInterval* action, float speed) {
    CCAssert(action, "CCSpeed: null action");
    // Fails rather than storing a null inner action, because start, stop, step and isDone all
    // dereference it.
    if (!action) return false;
    setInnerAction(action);
    m_fSpeed = speed;
    return true;
}

void CCSpeed::setInnerAction(CCActionInterval* action) {
    // The early return keeps a reassignment of the same action from releasing it.
    if (action == m_pInnerAction) return;
    CC_SAFE_RETAIN(action);
    CC_SAFE_RELEASE(m_pInnerAction);
    m_pInnerAction = action;
}

CCObject* CCSpeed::copyWithZone(CCZone* zone) {
    CCZone local;
    CCSpeed* copy = ccZoneCopyObject<CCSpeed>(zone, local);
    CCAction::copyWithZone(zone);
    // The copy gets its own inner action; initWithAction retains it, so the reference copy() gave
    // is released here.
    CCActionInterval* inner = static_cast<CCActionInterval*>(m_pInnerAction->copy());
    copy->initWithAction(inner, m_fSpeed);
    inner->release();
    return copy;
}

void CCSpeed::startWithTarget(CCNode* target) {
    CCAction::startWithTarget(target);
    m_pInnerAction->startWithTarget(target);
}

void CCSpeed::stop() {
    m_pInnerAction->stop();
    CCAction::stop();
}

// The inner action sees scaled time: at speed 2, a 0.016 s frame steps it by 0.032 s.
void CCSpeed::step(float dt) { m_pInnerAction->step(dt * m_fSpeed); }

bool CCSpeed::isDone() { return m_pInnerAction->isDone(); }

CCSpeed* CCSpeed::reverse() {
    // Null from the inner action's reverse passes through as null.
    CCActionInterval* inner = m_pInnerAction->reverse();
    return inner ? CCSpeed::create(inner, m_fSpeed) : nullptr;
}

// --- CCFollow ------------------------------------------------------------------------------

CCFollow::~CCFollow() { CC_SAFE_RELEASE(m_pobFollowedNode); }

CCFollow* CCFollow::create(CCNode* followedNode, const CCRect& rect) {
    CCFollow* f = new CCFollow();
    return autoreleased(f, f->initWithTarget(followedNode, rect));
}

bool CCFollow::initWithTarget(CCNode* followedNode, const CCRect& rect) {
    CCAssert(followedNode, "CCFollow: null node");
    if (!followedNode) return false;
    followedNode->retain();
    CC_SAFE_RELEASE(m_pobFollowedNode);
    m_pobFollowedNode = followedNode;
    // A zero rectangle means no bounds; the screen sizes are still recorded, since step always
    // needs half the screen.
    m_bBoundarySet = !rect.equals(CCRectZero);
    m_bBoundaryFullyCovered = false;
    CCSize win = CCDirector::sharedDirector()->getWinSize();
    m_obFullScreenSize = CCPoint(win.width, win.height);
    m_obHalfScreenSize = m_obFullScreenSize * 0.5f;
    if (!m_bBoundarySet) return true;
    // Bounds are target positions. With a 480x320 window and a rectangle at (0,0) sized 1000x600,
    // x is kept in [-520, 0] and y in [-280, 0].
    m_fLeftBoundary = -((rect.origin.x + rect.size.width) - m_obFullScreenSize.x);
    m_fRightBoundary = -rect.origin.x;
    m_fTopBoundary = -rect.origin.y;
    m_fBottomBoundary = -((rect.origin.y + rect.size.height) - m_obFullScreenSize.y);
    // A world smaller than the screen: centre it.
    if (m_fRightBoundary < m_fLeftBoundary) m_fRightBoundary = m_fLeftBoundary = (m_fLeftBoundary + m_fRightBoundary) / 2;
    // With a 300x200 world, left is 180 and right 0, so both become 90; bottom is 120 and top 0,
    // so both become 60.
    if (m_fTopBoundary < m_fBottomBoundary) m_fTopBoundary = m_fBottomBoundary = (m_fTopBoundary + m_fBottomBoundary) / 2;
    // When both axes collapse to one value, step leaves the target where it is.
    m_bBoundaryFullyCovered = m_fTopBoundary == m_fBottomBoundary && m_fLeftBoundary == m_fRightBoundary;
    return true;
}

CCObject* CCFollow::copyWithZone(CCZone* zone) {
    CCZone local;
    CCFollow* copy = ccZoneCopyObject<CCFollow>(zone, local);
    CCAction::copyWithZone(zone);
    // Init with the default rectangle resets the boundary state, so the boundary fields are copied
    // after it.
    copy->initWithTarget(m_pobFollowedNode);
    copy->m_bBoundarySet = m_bBoundarySet;
    copy->m_bBoundaryFullyCovered = m_bBoundaryFullyCovered;
    copy->m_fLeftBoundary = m_fLeftBoundary;
    copy->m_fRightBoundary = m_fRightBoundary;
    copy->m_fTopBoundary = m_fTopBoundary;
    copy->m_fBottomBoundary = m_fBottomBoundary;
    return copy;
}

void CCFollow::step(float dt) {
    CC_UNUSED_PARAM(dt);
    if (!m_pTarget) return;
    // The followed node at (100,100) on a 480x320 window gives (140,60), which the bounds above
    // clamp to (0,0).
    CCPoint pos = m_obHalfScreenSize - m_pobFollowedNode->getPosition();
    if (m_bBoundarySet) {
        if (m_bBoundaryFullyCovered) return;
        pos = CCPoint(clampf(pos.x, m_fLeftBoundary, m_fRightBoundary), clampf(pos.y, m_fBottomBoundary, m_fTopBoundary));
    }
    m_pTarget->setPosition(pos);
}

// Ends when the followed node is no longer running, so leaving the scene stops the following.
bool CCFollow::isDone() { return !m_pobFollowedNode->isRunning(); }

void CCFollow::stop() {
    m_pTarget = nullptr;
    CCAction::stop();
}

NS_CC_END
