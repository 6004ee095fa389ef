/*
 * Implements the control base: three flags whose every change calls needsLayout so subclasses
 * redraw, a state derived from them, and a flat list of target-action pairs with one entry per
 * single event bit. Adding splits an event mask into single bits. Sending walks the bits lowest
 * first and calls each pair still registered. Removal filters the list by mask, target and action.
 * Touches reach the control as a swallowing targeted delegate at its touch priority, which init
 * sets from the default before enabling touch.
 */
#include "CCControl.h"

#include <algorithm>

#include "CCDirector.h"
#include "CCTouch.h"
#include "CCTouchDispatcher.h"

USING_NS_CC;

NS_CC_EXT_BEGIN

CCControl* CCControl::create() {
    CCControl* control = new CCControl();
    if (control->init()) {
        control->autorelease();
        return control;
    }
    delete control;
    return nullptr;
}

CCControl::CCControl() = default;

bool CCControl::init() {
    if (!CCLayerRGBA::init()) return false;
    m_bEnabled = true;
    m_bSelected = m_bHighlighted = false;
    setTouchPriority(m_nDefaultTouchPriority);
    setTouchEnabled(true);
    return true;
}

void CCControl::registerWithTouchDispatcher() {
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), true);
}

void CCControl::setEnabled(bool enabled) {
    m_bEnabled = enabled;
    needsLayout();
}

void CCControl::setSelected(bool selected) {
    m_bSelected = selected;
    needsLayout();
}

void CCControl::setHighlighted(bool highlighted) {
    m_bHighlighted = highlighted;
    needsLayout();
}

// The order sets precedence: a control that is both disabled and highlighted reports Disabled.
CCControlState CCControl::getState() {
    if (!m_bEnabled) return CCControlStateDisabled;
    if (m_bHighlighted) return CCControlStateHighlighted;
    if (m_bSelected) return CCControlStateSelected;
    return CCControlStateNormal;
}

bool CCControl::hasVisibleParents() {
    for (CCNode* p = getParent(); p; p = p->getParent()) {
        if (!p->isVisible()) return false;
    }
    return true;
}

void CCControl::addTargetWithActionForControlEvents(CCObject* target, SEL_CCControlHandler action,
                                                    CCControlEvent events) {
    if (!target || !action) return;
    // The loop stops once bit passes events or shifts out to zero; e.g. events 0x21 adds one pair
    // for bit 0x1 and one for bit 0x20, never one for 0x21.
    for (CCControlEvent bit = 1; bit && bit <= events; bit <<= 1) {
        if (!(events & bit)) continue;
        const bool present = std::any_of(m_invocations.begin(), m_invocations.end(), [&](const Invocation& i) {
            return i.target == target && i.action == action && i.event == bit;
        });
        if (!present) m_invocations.push_back({target, action, bit});
    }
}

void CCControl::removeTargetWithActionForControlEvents(CCObject* target, SEL_CCControlHandler action,
                                                       CCControlEvent events) {
    m_invocations.erase(std::remove_if(m_invocations.begin(), m_invocations.end(),
                                       [&](const Invocation& i) {
                                           // A stored pair matches when its single bit lies in the
                                           // mask, so removing with mask 0xFFFFFFFF and a null
                                           // target and action clears every pair.
                                           return (i.event & events) && (!target || i.target == target) &&
                                                  (!action || i.action == action);
                                       }),
                        m_invocations.end());
}

void CCControl::sendActionsForControlEvents(CCControlEvent events) {
    // The retain keeps this control alive until every bit has been sent, even if a handler removes
    // it from its parent.
    retain();
    for (CCControlEvent bit = 1; bit && bit <= events; bit <<= 1) {
        if (!(events & bit)) continue;
        // A handler may add or remove pairs: walk a copy, and skip a pair
        // removed meanwhile (its target may be gone).
        const std::vector<Invocation> invocations = m_invocations;
        for (const Invocation& i : invocations) {
            if (i.event != bit) continue;
            const bool present = std::any_of(m_invocations.begin(), m_invocations.end(), [&](const Invocation& j) {
                return j.target == i.target && j.action == i.action && j.event == i.event;
            });
            // Each pair is called at most once per bit, because adding never stores a duplicate.
            if (present) (i.target->*i.action)(this, bit);
        }
    }
    release();
}

CCPoint CCControl::getTouchLocation(CCTouch* touch) { return convertToNodeSpace(touch->getLocation()); }

bool CCControl::isTouchInside(CCTouch* touch) {
    CCPoint location = touch->getLocation();
    if (getParent()) location = getParent()->convertToNodeSpace(location);
    return boundingBox().containsPoint(location);
}

NS_CC_EXT_END
