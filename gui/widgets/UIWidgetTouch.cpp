// Touch handling, events and script handlers of the widget base.
//
// Press states and events of one widget under one finger, one row per step
// (UIInputManager.cpp decides which widget gets the finger and when a long
// press or a double click happens):
//
// | step                                   | focus | press state | events, in order                        |
// |----------------------------------------|-------|-------------|-----------------------------------------|
// | press (onTouchBegan)                   | on    | Selected    | parent began; push effect; push-down    |
// | move on the body                       | on    | Selected    | parent moved; move                      |
// | move off the body                      | off   | Normal      | parent moved; move                      |
// |   ... focus on body ignored            | kept  | kept        | parent moved; move                      |
// | release on the body, with focus        | off   | Normal      | parent ended; release effect; release   |
// | release off the body                   | off   | Normal      | = cancel row                            |
// |   ... focus ignored, off at last move  | off   | Normal      | parent ended; cancel effect; cancel     |
// | release > 20 points from the press     | off   | Normal      | = cancel row (strict focus end only)    |
// | long press, with a long-press listener | on    | Selected    | long-press (flag set)                   |
// | long press, without one                | on    | Selected    | nothing; the touch goes on as ordinary  |
// | release after a delivered long press   | off   | Normal      | long-press-end; cancel effect; cancel   |
// | cancel (second finger, pan, system)    | off   | Normal      | [long-press-end]; parent ended;         |
// |                                        |       |             | cancel effect; cancel                   |
//
// A disabled widget keeps its Disabled state through focus changes; a
// cancel and the end of a long press set Normal even from Disabled.
#include "CCLuaEngine.h"
#include "CCPointExtension.h"
#include "CCScriptSupport.h"
#include "widgets/UIWidget.h"

NS_CC_EXT_BEGIN

namespace {
// A release this far from where the press began is not a release when the
// widget asks for a strict focus end; exactly this far still is.
const float kStrictFocusEndDistance = 20.f;
}  // namespace

// --- touches --------------------------------------------------------------------------------

void UIWidget::reportToParent(int handleState, const CCPoint& touchPoint) {
    if (m_pWidgetParent && m_bPropagationEnabled) m_pWidgetParent->checkChildInfo(handleState, this, touchPoint);
}

void UIWidget::checkChildInfo(int handleState, UIWidget* sender, const CCPoint& touchPoint) {
    if (m_pWidgetParent) m_pWidgetParent->checkChildInfo(handleState, sender, touchPoint);
}

void UIWidget::onTouchBegan(const CCPoint& touchPoint) {
    if (!m_bFocus) {
        m_bFocus = true;
        if (m_nCurPressState != WidgetStateSelected && m_nCurPressState != WidgetStateDisabled) {
            setPressState(WidgetStateSelected);
        }
    }
    m_touchStartPos = touchPoint;
    reportToParent(UI_CHILD_TOUCH_BEGAN, touchPoint);
    onPushEffect();
    pushDownEvent();
}

void UIWidget::onTouchMoved(const CCPoint& touchPoint) {
    m_touchMovePos = touchPoint;
    if (!m_bIgnoreFocusOnBody) setFocus(pointAtSelfBody(touchPoint));
    reportToParent(UI_CHILD_TOUCH_MOVED, touchPoint);
    moveEvent();
}

void UIWidget::onTouchEnded(const CCPoint& touchPoint) {
    if (m_bLongPressed) {
        // A long press was delivered: its end and a cancel, never a release.
        longPressedEndEvent();
        m_bFocus = false;
        setPressState(WidgetStateNormal);
        onCancelUpEffect();
        cancelUpEvent();
        return;
    }
    if (!m_bIgnoreFocusOnBody && !pointAtSelfBody(touchPoint)) {
        onTouchCancelled(touchPoint);
        return;
    }
    if (m_bStrictFocusEndOnBody && ccpDistance(m_touchStartPos, touchPoint) > kStrictFocusEndDistance) {
        onTouchCancelled(touchPoint);
        return;
    }
    m_touchEndPos = touchPoint;
    const bool hadFocus = m_bFocus;
    setFocus(false);
    reportToParent(UI_CHILD_TOUCH_ENDED, touchPoint);
    if (hadFocus) {
        onReleaseUpEffect();
        releaseUpEvent();
    } else {
        onCancelUpEffect();
        cancelUpEvent();
    }
}

void UIWidget::onTouchCancelled(const CCPoint& touchPoint) {
    if (m_bLongPressed) longPressedEndEvent();
    if (m_bFocus) setFocus(false);
    setPressState(WidgetStateNormal);
    reportToParent(UI_CHILD_TOUCH_ENDED, touchPoint);
    onCancelUpEffect();
    cancelUpEvent();
}

void UIWidget::onLongPressed(const CCPoint& touchPoint) {
    CC_UNUSED_PARAM(touchPoint);
    longPressedEvent();
}

void UIWidget::onDoubleClicked(const CCPoint& touchPoint) {
    CC_UNUSED_PARAM(touchPoint);
    doubleClickEvent();
}

// --- events ------------------------------------------------------------------------------------

void UIWidget::fire(const Listener& listener) {
    if (listener.isSet()) (listener.target->*listener.selector)(this);
}

void UIWidget::pushDownEvent() {
    if (m_pushListener.isSet()) {
        fire(m_pushListener);
    } else {
        executeScriptHandler(m_nPushDownHandler);
    }
}

void UIWidget::moveEvent() {
    if (m_moveListener.isSet()) {
        fire(m_moveListener);
    } else {
        executeScriptHandler(m_nMoveHandler);
    }
}

void UIWidget::releaseUpEvent() { fire(m_releaseListener); }

void UIWidget::cancelUpEvent() {
    if (m_cancelListener.isSet()) {
        fire(m_cancelListener);
    } else {
        executeScriptHandler(m_nCancelHandler);
    }
}

void UIWidget::destroyEvent() { fire(m_destroyListener); }

void UIWidget::doubleClickEvent() { fire(m_doubleClickListener); }

void UIWidget::longPressedEvent() {
    if (!m_longPressListener.isSet()) return;
    m_bLongPressed = true;
    fire(m_longPressListener);
}

void UIWidget::longPressedEndEvent() {
    const bool delivered = m_bLongPressed;
    m_bLongPressed = false;
    if (delivered) fire(m_longPressEndListener);
}

void UIWidget::addPushDownEvent(CCObject* target, SEL_PushEvent selector) { m_pushListener.set(target, selector); }
void UIWidget::addMoveEvent(CCObject* target, SEL_MoveEvent selector) { m_moveListener.set(target, selector); }
void UIWidget::addReleaseEvent(CCObject* target, SEL_ReleaseEvent selector) { m_releaseListener.set(target, selector); }
void UIWidget::addCancelEvent(CCObject* target, SEL_CancelEvent selector) { m_cancelListener.set(target, selector); }
void UIWidget::addDestroyEvent(CCObject* target, SEL_PushEvent selector) { m_destroyListener.set(target, selector); }
void UIWidget::addDoubleClickEvent(CCObject* target, SEL_PushEvent selector) {
    m_doubleClickListener.set(target, selector);
}
void UIWidget::addLongPressedEvent(CCObject* target, SEL_PushEvent selector) {
    m_longPressListener.set(target, selector);
}
void UIWidget::addLongPressEndEvent(CCObject* target, SEL_PushEvent selector) {
    m_longPressEndListener.set(target, selector);
}

// --- script handlers ----------------------------------------------------------------------------

void UIWidget::releaseScriptHandler(int& handler) {
    if (!handler) return;
    if (CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine()) {
        engine->removeScriptHandler(handler);
    }
    handler = 0;
}

void UIWidget::replaceScriptHandler(int& slot, int handler) {
    // Registering the id already held must not release it.
    if (slot == handler) return;
    releaseScriptHandler(slot);
    slot = handler;
}

namespace {
CCLuaEngine* luaEngine() {
    return dynamic_cast<CCLuaEngine*>(CCScriptEngineManager::sharedManager()->getScriptEngine());
}
}  // namespace

void UIWidget::executeScriptHandler(int handler) {
    if (!handler) return;
    if (CCLuaEngine* lua = luaEngine()) lua->executeHandlerDirectly(handler);
}

void UIWidget::executeScriptHandler(int handler, int value) {
    if (!handler) return;
    if (CCLuaEngine* lua = luaEngine()) lua->executeHandlerInt(handler, value);
}

void UIWidget::onReleaseTriggerScript(CCObject*) { executeScriptHandler(m_nScriptTapHandler); }
void UIWidget::onLongPressedTriggerScript(CCObject*) { executeScriptHandler(m_nScriptLongPressHandler); }
void UIWidget::onLongPressedEndTriggerScript(CCObject*) { executeScriptHandler(m_nScriptLongPressEndHandler); }
void UIWidget::onDestroyTriggerScript(CCObject*) { executeScriptHandler(m_nScriptDestroyHandler); }
void UIWidget::onCancelTriggerScript(CCObject*) { executeScriptHandler(m_nScriptCancelHandler); }

// The five installed handlers: 0 only unregisters and leaves the trigger
// installed (silent); another id also (re)installs the trigger, replacing
// whatever listener the event had.
void UIWidget::registerScriptTapHandler(int handler) {
    replaceScriptHandler(m_nScriptTapHandler, handler);
    if (handler) addReleaseEvent(this, coco_releaseselector(UIWidget::onReleaseTriggerScript));
}

void UIWidget::registerScriptLongPressHandler(int handler) {
    replaceScriptHandler(m_nScriptLongPressHandler, handler);
    if (handler) addLongPressedEvent(this, coco_pushselector(UIWidget::onLongPressedTriggerScript));
}

void UIWidget::registerScriptLongPressEndHandler(int handler) {
    replaceScriptHandler(m_nScriptLongPressEndHandler, handler);
    if (handler) addLongPressEndEvent(this, coco_pushselector(UIWidget::onLongPressedEndTriggerScript));
}

void UIWidget::registerWidgetDestroyHandler(int handler) {
    replaceScriptHandler(m_nScriptDestroyHandler, handler);
    if (handler) addDestroyEvent(this, coco_pushselector(UIWidget::onDestroyTriggerScript));
}

void UIWidget::registerScriptCancelHandler(int handler) {
    replaceScriptHandler(m_nScriptCancelHandler, handler);
    if (handler) addCancelEvent(this, coco_cancelselector(UIWidget::onCancelTriggerScript));
}

void UIWidget::unregisterScriptTapHandler() { releaseScriptHandler(m_nScriptTapHandler); }
void UIWidget::unregisterScriptLongPressHandler() { releaseScriptHandler(m_nScriptLongPressHandler); }
void UIWidget::unregisterScriptLongPressEndHandler() { releaseScriptHandler(m_nScriptLongPressEndHandler); }
void UIWidget::unregisterWidgetDestroyHandler() { releaseScriptHandler(m_nScriptDestroyHandler); }
void UIWidget::unregisterScriptCancelHandler() { releaseScriptHandler(m_nScriptCancelHandler); }

// The fallbacks and the update handler: a new id replaces the old one.
void UIWidget::registerPushDownHandler(int handler) {
    replaceScriptHandler(m_nPushDownHandler, handler);
}

void UIWidget::registerMovHandler(int handler) {
    replaceScriptHandler(m_nMoveHandler, handler);
}

void UIWidget::registerCancelHandler(int handler) {
    replaceScriptHandler(m_nCancelHandler, handler);
}

void UIWidget::registerUpdateHandler(int handler) {
    replaceScriptHandler(m_nUpdateHandler, handler);
}

void UIWidget::unregisterPushDownHandler() { releaseScriptHandler(m_nPushDownHandler); }
void UIWidget::unregisterMovHandler() { releaseScriptHandler(m_nMoveHandler); }
void UIWidget::unregisterCancelHandler() { releaseScriptHandler(m_nCancelHandler); }
void UIWidget::unregisterUpdateHandler() { releaseScriptHandler(m_nUpdateHandler); }

NS_CC_EXT_END
