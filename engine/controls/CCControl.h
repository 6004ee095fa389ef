// The base of touchable controls: enabled, selected and highlighted flags,
// a state made of them, and target-action pairs per control event. A
// control takes touches one by one at its touch priority (default 1, after
// priority-0 handlers) and swallows those it claims, while it runs.
// Targets are not retained: a target removes itself before it goes. A
// control stays alive while it sends its events, even when a handler
// removes it from the scene. Main thread only.
#pragma once

#include <vector>

#include "CCLayer.h"

NS_CC_EXT_BEGIN

enum {
    CCControlEventTouchDown = 1 << 0,
    CCControlEventTouchDragInside = 1 << 1,
    CCControlEventTouchDragOutside = 1 << 2,
    CCControlEventTouchDragEnter = 1 << 3,
    CCControlEventTouchDragExit = 1 << 4,
    CCControlEventTouchUpInside = 1 << 5,
    CCControlEventTouchUpOutside = 1 << 6,
    CCControlEventTouchCancel = 1 << 7,
    CCControlEventValueChanged = 1 << 8,
};
typedef unsigned int CCControlEvent;

enum {
    CCControlStateNormal = 1 << 0,
    CCControlStateHighlighted = 1 << 1,
    CCControlStateDisabled = 1 << 2,
    CCControlStateSelected = 1 << 3,
};
typedef unsigned int CCControlState;

typedef void (cocos2d::CCObject::*SEL_CCControlHandler)(cocos2d::CCObject* sender, CCControlEvent event);
#define cccontrol_selector(_SELECTOR) (cocos2d::extension::SEL_CCControlHandler)(&_SELECTOR)

class CCControl : public cocos2d::CCLayerRGBA {
public:
    static CCControl* create();
    CCControl();
    bool init() override;

    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() { return m_bEnabled; }
    virtual void setSelected(bool selected);
    virtual bool isSelected() { return m_bSelected; }
    virtual void setHighlighted(bool highlighted);
    virtual bool isHighlighted() { return m_bHighlighted; }
    // Disabled, else highlighted, else selected, else normal.
    CCControlState getState();
    // Whether every ancestor is visible.
    bool hasVisibleParents();
    // Lays the control out again for its state; nothing here.
    virtual void needsLayout() {}

    // Each event bit adds one pair; a pair already there is not added again.
    virtual void addTargetWithActionForControlEvents(cocos2d::CCObject* target, SEL_CCControlHandler action,
                                                     CCControlEvent events);
    // A null target or action matches every target or action.
    virtual void removeTargetWithActionForControlEvents(cocos2d::CCObject* target, SEL_CCControlHandler action,
                                                        CCControlEvent events);
    // For each event bit, lowest first, the pairs of that event in the
    // order they were added.
    virtual void sendActionsForControlEvents(CCControlEvent events);

    // The touch in this control's node space.
    virtual cocos2d::CCPoint getTouchLocation(cocos2d::CCTouch* touch);
    // Whether the touch lies on the control's box (in its parent's space).
    virtual bool isTouchInside(cocos2d::CCTouch* touch);

    void registerWithTouchDispatcher() override;
    void setDefaultTouchPriority(int priority) { m_nDefaultTouchPriority = priority; }
    int getDefaultTouchPriority() { return m_nDefaultTouchPriority; }

protected:
    struct Invocation {
        cocos2d::CCObject* target;
        SEL_CCControlHandler action;
        CCControlEvent event;
    };
    std::vector<Invocation> m_invocations;
    bool m_bEnabled = true;
    bool m_bSelected = false;
    bool m_bHighlighted = false;
    int m_nDefaultTouchPriority = 1;
};

NS_CC_EXT_END
