// Touch sequences of a UI layer. Gesture flags: 1 a widget took the single
// touch, 2 one finger with a scroll-on widget (a pan may follow), 4 a pinch
// of fingers 0 and 1, 8 the touch is on an exclusive widget (alone).
//
// | event                     | fingers after | flags after       | widgets get                                    |
// |---------------------------|---------------|-------------------|------------------------------------------------|
// | began, first finger       | 1             | [1] [2], or 8     | the widget under it (if active): began         |
// | began, on nothing/inactive| 1             | [2]               | nothing                                        |
// | began, second finger      | 2             | [4]               | the first finger's widget: cancelled           |
// | moved, flag 1 or 2        | 1             | same              | the selected widget: moved                     |
// | moved, flag 8             | any           | same              | the selected widget: moved                     |
// | moved, flag 4 / 2 fingers | 2             | same              | nothing (the filter pinches)                   |
// | ended, flag 1 or 2        | 0             | 0                 | released; cancelled instead when it was a pan  |
// | ended, flags exactly 3    | 0             | 0                 | + double click when < 0.333 s since the last   |
// |                           |               |                   |   sequence ended with the same finger id       |
// | ended, flag 8             | 0             | 0                 | released                                       |
// | ended, flag 4 or none     | 0 or 1        | 0                 | nothing                                        |
// | cancelled (system)        | minus them    | 0                 | the selected widget: cancelled                 |
// | update, 0.3 s after began | -             | same              | the selected widget: long press (once)         |
// | update, flags 0           | -             | -                 | filter slides or navigates; a navigation that  |
// |                           |               |                   |   finishes switches touch dispatch back on     |
//
// Moving off the widget does not stop the long-press clock; only the end or
// cancel of the touch, or a new sequence, does.
#include "widgets/UIInputManager.h"

#include <algorithm>
#include <climits>
#include <iterator>

#include "CCDirector.h"
#include "CCTouchDispatcher.h"
#include "DeviceClock.h"
#include "widgets/UIWidget.h"

NS_CC_EXT_BEGIN

UIInputManager::UIInputManager() : m_scrollingFilter(this) {
    m_manageredWidget = CCArray::create();
    m_manageredWidget->retain();
}

UIInputManager::~UIInputManager() { CC_SAFE_RELEASE(m_manageredWidget); }

template <class F>
void UIInputManager::deliver(UIWidget* widget, F call) {
    widget->retain();
    call(widget);
    widget->release();
}

// --- touch list ---------------------------------------------------------------------------------

void UIInputManager::registWidget(UIWidget* widget) {
    if (!widget || m_manageredWidget->containsObject(widget)) return;
    m_manageredWidget->addObject(widget);
}

void UIInputManager::removeManageredWidget(UIWidget* widget) {
    if (widget) m_manageredWidget->removeObject(widget);
}

void UIInputManager::sortRootWidgets(UIWidget* widget) {
    CCArray* children = widget->getChildren();
    for (unsigned int i = children->count(); i-- > 0;) {
        sortRootWidgets(static_cast<UIWidget*>(children->objectAtIndex(i)));
    }
    // A tree walk meets each widget once: no duplicate check needed.
    if (widget->isTouchEnable()) m_manageredWidget->addObject(widget);
}

void UIInputManager::rebuildTouchList() {
    m_manageredWidget->removeAllObjects();
    sortRootWidgets(m_pRootWidget);
    m_bTouchListSorted = true;
}

UIWidget* UIInputManager::checkEventWidget(const CCPoint& point) {
    if (!m_bTouchListSorted && m_pRootWidget) rebuildTouchList();
    for (CCObject* o : m_manageredWidget->items()) {
        UIWidget* widget = static_cast<UIWidget*>(o);
        if (widget->pointAtSelfBody(point) && widget->checkVisibleDependParent(point)) return widget;
    }
    return nullptr;
}

void UIInputManager::setRootWidget(UIWidget* root) {
    m_pRootWidget = root;
    m_bTouchListSorted = false;
}

void UIInputManager::checkOutWidget(UIWidget* widget) {
    if (!widget) return;
    for (UIWidget* w = m_pSelectedWidget; w; w = w->getWidgetParent()) {
        if (w == widget) {
            m_pSelectedWidget = nullptr;
            m_bTouchDown = false;
            m_fLongPressElapsed = 0.f;
            break;
        }
    }
    for (UIWidget* w = m_scrollingFilter.getScrollOnWidget(); w; w = w->getWidgetParent()) {
        if (w == widget) {
            stopNavigation();
            m_scrollingFilter.setScrollOnWidget(nullptr);
            break;
        }
    }
}

void UIInputManager::notifyNotSelected(UIWidget* selected) {
    if (m_manageredWidget->count() == 0) return;
    // A snapshot: a widget may change the tree from its notification.
    CCArray* others = new CCArray();   // not pooled: it lets go at the end of the walk
    others->initWithArray(m_manageredWidget);
    for (CCObject* o : others->items()) {
        if (o != selected) static_cast<UIWidget*>(o)->didNotSelectSelf();
    }
    others->release();
}

// --- single touch ------------------------------------------------------------------------------

bool UIInputManager::onTouchBegan(CCTouch* touch) {
    m_touchBeganedPoint = m_touchMovedPoint = touch->getLocation();
    UIWidget* widget = checkEventWidget(m_touchBeganedPoint);
    notifyNotSelected(widget);
    if (!widget || !widget->isActive()) {
        m_pSelectedWidget = nullptr;
        return false;
    }
    m_pSelectedWidget = widget;
    m_bTouchDown = true;
    m_fLongPressElapsed = 0.f;
    deliver(widget, [this](UIWidget* w) { w->onTouchBegan(m_touchBeganedPoint); });
    return true;
}

void UIInputManager::onTouchMoved(CCTouch* touch) {
    if (!m_pSelectedWidget || !m_pSelectedWidget->isActive()) return;
    m_touchMovedPoint = touch->getLocation();
    deliver(m_pSelectedWidget, [this](UIWidget* w) { w->onTouchMoved(m_touchMovedPoint); });
}

bool UIInputManager::onTouchEnd(CCTouch* touch) {
    m_bTouchDown = false;
    m_fLongPressElapsed = 0.f;
    UIWidget* widget = m_pSelectedWidget;
    if (!widget || !widget->isActive()) return false;
    m_touchEndedPoint = touch->getLocation();
    // Cleared first: the release may start a navigation, which ends the
    // sequence, and must not cancel the widget it is releasing.
    m_pSelectedWidget = nullptr;
    deliver(widget, [this](UIWidget* w) { w->onTouchEnded(m_touchEndedPoint); });
    return true;
}

bool UIInputManager::onTouchCancelled(CCTouch* touch) {
    m_bTouchDown = false;
    m_fLongPressElapsed = 0.f;
    UIWidget* widget = m_pSelectedWidget;
    if (!widget || !widget->isActive()) return false;
    m_touchEndedPoint = touch ? touch->getLocation() : m_touchMovedPoint;
    m_pSelectedWidget = nullptr;
    deliver(widget, [this](UIWidget* w) { w->onTouchCancelled(m_touchEndedPoint); });
    return true;
}

// --- touch sequences ---------------------------------------------------------------------------

bool UIInputManager::onTouchesBegan(CCSet* touches) {
    if (!touches || touches->count() == 0) return false;
    UIWidget* previous = m_pSelectedWidget;
    int greatestId = INT_MIN;
    for (CCObject* o : *touches) {
        CCTouch* t = static_cast<CCTouch*>(o);
        m_touches[t->getID()] = t->getLocation();
        greatestId = std::max(greatestId, t->getID());
    }
    // Fingers whose end never arrived do not linger.
    for (auto it = m_touches.begin(); it != m_touches.end();) {
        it = it->first > greatestId ? m_touches.erase(it) : std::next(it);
    }
    m_pSelectedWidget = nullptr;
    m_bTouchDown = false;
    m_nGestureFlags = 0;
    CCTouch* touch = static_cast<CCTouch*>(touches->anyObject());
    // Every finger of a began event is new, even one whose id was still
    // tracked from a sequence whose end was dropped.
    const int newTouches = touches->count();
    m_scrollingFilter.onTouchesBegan(m_touches, touch, m_nGestureFlags, newTouches);
    if (m_touches.size() == 1) {
        const bool taken = onTouchBegan(touch);
        // Unless the push-down ended the sequence (a navigation started).
        if (taken && m_pSelectedWidget) m_nGestureFlags |= UI_GESTURE_WIDGET;
        if (m_pSelectedWidget && m_pSelectedWidget->isEventExclusive()) m_nGestureFlags = UI_GESTURE_EXCLUSIVE;
        return taken;
    }
    if (previous) {
        // The first finger's widget is cancelled where that finger last was,
        // so a scrolling parent does not read a fling to (0, 0).
        deliver(previous, [this](UIWidget* w) { w->onTouchCancelled(m_touchMovedPoint); });
    }
    return false;
}

void UIInputManager::onTouchesMoved(CCSet* touches) {
    if (!touches || touches->count() == 0) return;
    for (CCObject* o : *touches) {
        CCTouch* t = static_cast<CCTouch*>(o);
        m_touches[t->getID()] = t->getLocation();
    }
    CCTouch* touch = static_cast<CCTouch*>(touches->anyObject());
    m_scrollingFilter.onTouchesMoved(m_touches, touch, m_nGestureFlags);
    if (m_nGestureFlags & (UI_GESTURE_WIDGET | UI_GESTURE_PAN)) {
        if (m_touches.size() == 1) onTouchMoved(touch);
    } else if (m_nGestureFlags & UI_GESTURE_EXCLUSIVE) {
        onTouchMoved(touch);
    }
}

void UIInputManager::onTouchesEnded(CCSet* touches) {
    if (!touches || touches->count() == 0) return;
    for (CCObject* o : *touches) m_touches.erase(static_cast<CCTouch*>(o)->getID());
    UIWidget* selected = m_pSelectedWidget;
    if (selected) selected->retain();
    CCTouch* touch = static_cast<CCTouch*>(touches->anyObject());
    const int id = touch->getID();
    const bool panned = m_scrollingFilter.onTouchesEnded(m_touches, touch, m_nGestureFlags);
    if (m_nGestureFlags & (UI_GESTURE_WIDGET | UI_GESTURE_PAN)) {
        if (!panned) {
            onTouchEnd(touch);
        } else if (m_pSelectedWidget) {
            // A pan never clicks what lies under the finger.
            onTouchCancelled(touch);
        }
    } else if (m_nGestureFlags & UI_GESTURE_EXCLUSIVE) {
        onTouchEnd(touch);
    }
    const double now = DeviceClock::now();
    const bool stillHere = selected && selected->getUILayer() && selected->getWidgetParent();
    if (m_nGestureFlags == (UI_GESTURE_WIDGET | UI_GESTURE_PAN) && stillHere && m_nLastTapId == id &&
        now - m_dLastTapTime < kDoubleClickTime) {
        selected->onDoubleClicked(CCPointZero);
    }
    if (selected) selected->release();
    if (m_touches.empty()) {
        m_dLastTapTime = now;
        m_nLastTapId = id;
    }
    m_nGestureFlags = 0;
}

void UIInputManager::onTouchesCancelled(CCSet* touches) {
    if (!touches || touches->count() == 0) return;
    // Whatever the number of fingers, a cancelled touch leaves no widget
    // pressed, no long press pending and no gesture that blocks the filter.
    onTouchCancelled(static_cast<CCTouch*>(touches->anyObject()));
    m_scrollingFilter.onTouchesCancelled(m_touches, static_cast<CCTouch*>(touches->anyObject()), m_nGestureFlags);
    for (CCObject* o : *touches) m_touches.erase(static_cast<CCTouch*>(o)->getID());
    m_nGestureFlags = 0;
}

void UIInputManager::cancelTouchSequence() {
    onTouchCancelled(nullptr);
    m_nGestureFlags = 0;
    m_touches.clear();
}

// --- update --------------------------------------------------------------------------------------

void UIInputManager::dispatchEnabled() {
    CCDirector::sharedDirector()->getTouchDispatcher()->setDispatchEvents(true, false);
}

void UIInputManager::stopNavigation() {
    if (m_scrollingFilter.stopNavigation()) dispatchEnabled();
}

void UIInputManager::onUpdate(float dt) {
    if (m_scrollingFilter.updateScroll(dt, m_nGestureFlags)) dispatchEnabled();
    if (!m_bTouchDown) return;
    m_fLongPressElapsed += dt;
    if (m_fLongPressElapsed < m_fLongPressTime) return;
    m_fLongPressElapsed = 0.f;
    m_bTouchDown = false;
    if (m_pSelectedWidget) {
        deliver(m_pSelectedWidget, [this](UIWidget* w) { w->onLongPressed(m_touchBeganedPoint); });
    }
}

NS_CC_EXT_END
