// The scroll view's touch handling, scroll step and automatic scrolling.
//
// One touch and what follows it, one row per step (every touch row does
// nothing while UIScrollView::setScrollViewEnabled(false); the widget base's
// own events still run):
//
// | step                                  | recording         | fling / glide                     | children                              | events                       |
// |---------------------------------------|-------------------|-----------------------------------|---------------------------------------|------------------------------|
// | press (own, or a child's report)      | on, slide time 0  | a running one stops               | action mode: a spring-back stops      | scroll-stop, if one ran      |
// | move                                  | on                | -                                 | normal: scroll step; action: moved by | an end's, when the step      |
// |                                       |                   |                                   |   the rubber-banded offset            |   clamps there (see below)   |
// | child's move > 5 points along the     | on                | -                                 | as move                               | the child loses focus (no    |
// |   axis (child not ignoring its body)  |                   |                                   |                                       |   tap on its release)        |
// | release, slide time <= 0.016 s        | stays on          | none                              | still                                 | -                            |
// | release, continuous pinch mode        | off               | fling at |end - start| / slide time| -                                     | -                            |
// | release, discrete, last move right    | off               | glide: previous item to x = 0     | -                                     | -                            |
// | release, discrete, last move left     | off               | glide: next item to x = 0         | -                                     | -                            |
// | cancel (own touch)                    | unchanged         | none                              | still                                 | -                            |
// | frame, flinging                       | slide time += dt  | speed -= 600 dt; d = speed dt,    | scroll step by d                      | scroll-stop when d <= 0      |
// |                                       |   while on        |   at most the child spacing       |                                       |                              |
// | frame, gliding                        |                   | d from the clock, no cap;         | scroll step by d                      | scroll-stop when it ends     |
// |                                       |                   |   d <= 0 ends the glide           |                                       |                              |
// | frame, the step stopped at an end     |                   | stops                             | action mode: 0.25 s spring-back to    | scroll-stop; the end's event |
// |                                       |                   |                                   |   one first-child margin inside       |   after the spring-back      |
//
// The scroll step, vertical (o the offset, T/B the top and bottom
// boundaries, top/bottom the top child's top and the bottom child's bottom):
//
// | move dir | mode   | condition                          | children move by       | end flag   | result |
// |----------|--------|------------------------------------|------------------------|------------|--------|
// | any      | any    | wrap on                            | o (wrapped)            | -          | true   |
// | any      | any    | view height >= children height     | the berth              | -          | false  |
// | down     | normal | top + o < T and bottom + o < B     | T - top (top end)      | top set    | false  |
// | down     | action | top < T                            | nothing                | -          | false  |
// | up       | normal | bottom + o >= B and top + o > T    | B - bottom (bottom end)| bottom set | false  |
// | up       | action | bottom > B                         | nothing                | -          | false  |
// | other    |        |                                    | o                      | both clear | true   |
//
// Horizontal alike: a view at least as wide as its children berths; moving
// right stops with the left child's left on L (normal; action: no move once
// past it), moving left with the right child's right on R; else a free
// move that clears the left and right flags. An end's event fires when its
// flag goes from clear to set, so once until a free step.
#include <algorithm>
#include <cmath>

#include "CCActionEase.h"
#include "CCActionInstant.h"
#include "CCActionInterval.h"
#include "CCLog.h"
#include "DeviceClock.h"
#include "widgets/UIScrollView.h"

NS_CC_EXT_BEGIN

// --- the scroll step ------------------------------------------------------------------------------

bool UIScrollView::scrollChildren(float offset) {
    if (m_children->count() == 0) return false;
    if (isVertical()) return scrollVertical(offset);
    if (isHorizontal()) return scrollHorizontal(offset);
    return false;
}

bool UIScrollView::freeMove(float offset) {
    moveChildren(offset);
    if (isVertical()) m_bTopEnd = m_bBottomEnd = false;
    if (isHorizontal()) m_bLeftEnd = m_bRightEnd = false;
    return true;
}

bool UIScrollView::scrollVertical(float offset) {
    if (m_bWrap) {
        moveChildren(offset);
        return true;
    }
    if (m_fHeight >= m_fChildrenHeight) {
        berthChildren(SCROLLVIEW_DIR_VERTICAL);
        return false;
    }
    const float T = m_fTopBoundary, B = m_fBottomBoundary;
    if (m_eMoveDirection == SCROLLVIEW_MOVE_DIR_DOWN) {
        if (!m_pTopChild) return false;
        const float top = m_pTopChild->getRelativeTopPos();
        const float bottom = m_pBottomChild->getRelativeBottomPos();
        if (isActionMode()) return top < T ? false : freeMove(offset);
        if (top + offset < T && bottom + offset < B) {
            // The end being approached decides: the smaller of the two
            // corrections would send one long step (scrollToTop from far
            // away) to the other end.
            moveChildren(T - top);
            reachEnd(END_TOP);
            return false;
        }
        return freeMove(offset);
    }
    if (m_eMoveDirection == SCROLLVIEW_MOVE_DIR_UP) {
        if (!m_pBottomChild) return false;
        const float top = m_pTopChild->getRelativeTopPos();
        const float bottom = m_pBottomChild->getRelativeBottomPos();
        if (isActionMode()) return bottom > B ? false : freeMove(offset);
        if (bottom + offset >= B && top + offset > T) {
            // As above: scrollToBottom from near the top ends at the bottom.
            moveChildren(B - bottom);
            reachEnd(END_BOTTOM);
            return false;
        }
        return freeMove(offset);
    }
    return freeMove(offset);
}

bool UIScrollView::scrollHorizontal(float offset) {
    if (m_fWidth >= m_fChildrenWidth) {
        berthChildren(SCROLLVIEW_DIR_HORIZONTAL);
        return false;
    }
    const float L = m_fLeftBoundary, R = m_fRightBoundary;
    if (m_eMoveDirection == SCROLLVIEW_MOVE_DIR_RIGHT) {
        if (!m_pLeftChild) {
            berthChildren(SCROLLVIEW_DIR_HORIZONTAL);
            return false;
        }
        const float left = m_pLeftChild->getRelativeLeftPos();
        if (isActionMode()) return left > L ? false : freeMove(offset);
        if (left + offset >= L) {
            moveChildren(L - left);
            reachEnd(END_LEFT);
            return false;
        }
        return freeMove(offset);
    }
    if (m_eMoveDirection == SCROLLVIEW_MOVE_DIR_LEFT) {
        if (!m_pRightChild) {
            berthChildren(SCROLLVIEW_DIR_HORIZONTAL);
            return false;
        }
        const float right = m_pRightChild->getRelativeRightPos();
        if (isActionMode()) return right < R ? false : freeMove(offset);
        if (right + offset <= R) {
            moveChildren(R - right);
            reachEnd(END_RIGHT);
            return false;
        }
        return freeMove(offset);
    }
    return freeMove(offset);
}

void UIScrollView::drag(float offset) {
    if (m_children->count() == 0) return;
    if (isActionMode()) {
        moveChildren(calculateOffsetWithDragForce(offset));
    } else {
        scrollChildren(offset);
    }
}

float UIScrollView::calculateOffsetWithDragForce(float offset) {
    UIWidget* check = getCheckPositionChild();
    if (check) {
        bool pastEnd = false;
        switch (m_eMoveDirection) {
        case SCROLLVIEW_MOVE_DIR_RIGHT: pastEnd = check->getRelativeLeftPos() > m_fLeftBoundary; break;
        case SCROLLVIEW_MOVE_DIR_LEFT: pastEnd = check->getRelativeRightPos() < m_fRightBoundary; break;
        case SCROLLVIEW_MOVE_DIR_DOWN: pastEnd = check->getRelativeTopPos() < m_fTopBoundary; break;
        case SCROLLVIEW_MOVE_DIR_UP: pastEnd = check->getRelativeBottomPos() > m_fBottomBoundary; break;
        default: break;
        }
        // A view of no size has no drag force rather than a NaN offset.
        const float size = viewSizeAlongAxis();
        if (pastEnd && size > 0.f) offset -= offset * m_fDragForce / size;
    }
    return std::min(offset, m_fChildSpacing);
}

// --- action mode -------------------------------------------------------------------------------------

void UIScrollView::resetPositionWithAction() {
    const unsigned int n = m_children->count();
    if (n == 0) return;
    UIWidget* check = getCheckPositionChild();
    const float m = m_fFirstChildMargin;
    CCPoint delta;
    if (check) {
        switch (m_eMoveDirection) {
        case SCROLLVIEW_MOVE_DIR_RIGHT: delta.x = m_fLeftBoundary + m - check->getRelativeLeftPos(); break;
        case SCROLLVIEW_MOVE_DIR_LEFT: delta.x = m_fRightBoundary - m - check->getRelativeRightPos(); break;
        case SCROLLVIEW_MOVE_DIR_DOWN: delta.y = m_fTopBoundary - m - check->getRelativeTopPos(); break;
        case SCROLLVIEW_MOVE_DIR_UP: delta.y = m_fBottomBoundary + m - check->getRelativeBottomPos(); break;
        default: break;
        }
    }
    for (unsigned int i = 0; i < n; ++i) {
        CCActionInterval* move = CCEaseOut::create(CCMoveBy::create(kSpringBackDuration, delta), 0.5f);
        if (i + 1 < n) {
            childAt(i)->runAction(move);
        } else {
            CCCallFunc* done = CCCallFunc::create(this, callfunc_selector(UIScrollView::handleScrollActionEvent));
            childAt(i)->runAction(CCSequence::createWithTwoActions(move, done));
        }
    }
    m_bBounceRunning = true;
}

void UIScrollView::handleScrollActionEvent() {
    switch (m_eMoveDirection) {
    case SCROLLVIEW_MOVE_DIR_RIGHT: fireEndEvent(END_LEFT); break;
    case SCROLLVIEW_MOVE_DIR_LEFT: fireEndEvent(END_RIGHT); break;
    case SCROLLVIEW_MOVE_DIR_DOWN: fireEndEvent(END_TOP); break;
    case SCROLLVIEW_MOVE_DIR_UP: fireEndEvent(END_BOTTOM); break;
    default: break;
    }
    m_bBounceRunning = false;
}

void UIScrollView::stopAction() {
    for (CCObject* o : m_children->items()) static_cast<UIWidget*>(o)->stopAllActions();
}

// --- automatic scrolling ----------------------------------------------------------------------------

void UIScrollView::startAutoScrollChildren(float speed) {
    m_fAutoScrollSpeed = speed;
    m_bAutoScroll = true;
}

void UIScrollView::stopAutoScrollChildren() {
    m_bAutoScroll = false;
    m_fAutoScrollSpeed = 0.f;
    // A glide cut short must not steer the next fling.
    m_glide.active = false;
    executeScriptHandler(m_nScrollStopHandler);
}

float UIScrollView::getCurAutoScrollDistance(float dt) {
    if (!m_glide.active) {
        m_fAutoScrollSpeed -= m_fAutoScrollAcceleration * dt;
        return std::min(m_fAutoScrollSpeed * dt, m_fChildSpacing);
    }
    const double t = std::min(DeviceClock::now() - m_glide.startTime, static_cast<double>(m_glide.duration));
    const double tp = m_glide.prevElapsed;
    const double d = m_glide.initialSpeed * (t - tp) - 0.5 * m_glide.deceleration * (t * t - tp * tp);
    m_glide.elapsed = t;
    m_glide.prevElapsed = t;
    if (d <= 0.0) m_glide.active = false;
    return static_cast<float>(d);
}

void UIScrollView::autoScrollChildren(float dt) {
    float d = getCurAutoScrollDistance(dt);
    const bool vertical = m_eMoveDirection == SCROLLVIEW_MOVE_DIR_DOWN || m_eMoveDirection == SCROLLVIEW_MOVE_DIR_UP;
    const bool horizontal = m_eMoveDirection == SCROLLVIEW_MOVE_DIR_LEFT || m_eMoveDirection == SCROLLVIEW_MOVE_DIR_RIGHT;
    if (!(isVertical() && vertical) && !(isHorizontal() && horizontal)) return;
    if (d <= 0.f) {
        stopAutoScrollChildren();
        d = 0.f;
    }
    const bool negative = m_eMoveDirection == SCROLLVIEW_MOVE_DIR_DOWN || m_eMoveDirection == SCROLLVIEW_MOVE_DIR_LEFT;
    if (scrollChildren(negative ? -d : d)) return;
    // One stop, one scroll-stop event: a fling that ran out on the frame it
    // met the end has stopped already.
    if (m_bAutoScroll) stopAutoScrollChildren();
    if (isActionMode()) resetPositionWithAction();
}

void UIScrollView::startGlide(float c) {
    const float d = 2.f * c / (kGlideDuration * kGlideDuration);
    CCLog("And mov/acc is %.3f, %.3f", c, d);
    m_glide.startTime = DeviceClock::now();
    m_glide.active = true;
    m_glide.duration = kGlideDuration;
    m_glide.elapsed = 0.0;
    m_glide.prevElapsed = 0.0;
    m_glide.deceleration = std::fabs(d);
    m_glide.initialSpeed = kGlideDuration * std::fabs(d);
    startAutoScrollChildren(static_cast<float>(m_glide.initialSpeed));
}

void UIScrollView::scrollByItemsX(int n) {
    if (m_children->count() == 0 || n == 0) return;
    bool found = false;
    float c = 0.f;
    for (CCObject* o : m_children->items()) {
        const float x = static_cast<UIWidget*>(o)->getPosition().x;
        const bool beyond = n > 0 ? x >= kNextItemThreshold : x <= -kNextItemThreshold;
        if (beyond && (!found || std::fabs(x) < std::fabs(c))) {
            c = x;
            found = true;
        }
    }
    if (!found) return;
    m_eMoveDirection = n < 1 ? SCROLLVIEW_MOVE_DIR_RIGHT : SCROLLVIEW_MOVE_DIR_LEFT;
    startGlide(c);
}

bool UIScrollView::scrollBySomeItemsX(int n) {
    if (n <= 0) return false;
    resetProperty();
    const int count = static_cast<int>(m_children->count());
    if (count == 0) return false;
    n = std::min(n, count);
    m_eMoveDirection = SCROLLVIEW_MOVE_DIR_LEFT;
    startGlide(childAt(n - 1)->getPosition().x);
    return true;
}

// --- touch -------------------------------------------------------------------------------------------

float UIScrollView::axisCoordinate(const CCPoint& worldPoint) {
    const CCPoint p = m_pRender->convertToNodeSpace(worldPoint);
    return isHorizontal() ? p.x : p.y;
}

void UIScrollView::onTouchBegan(const CCPoint& touchPoint) {
    UIPanel::onTouchBegan(touchPoint);
    handlePressLogic(touchPoint);
}

void UIScrollView::onTouchMoved(const CCPoint& touchPoint) {
    UIPanel::onTouchMoved(touchPoint);
    handleMoveLogic(touchPoint);
}

void UIScrollView::onTouchEnded(const CCPoint& touchPoint) {
    UIPanel::onTouchEnded(touchPoint);
    handleReleaseLogic(touchPoint);
}

void UIScrollView::onTouchCancelled(const CCPoint& touchPoint) { UIPanel::onTouchCancelled(touchPoint); }

void UIScrollView::checkChildInfo(int handleState, UIWidget* sender, const CCPoint& touchPoint) {
    switch (handleState) {
    case UI_CHILD_TOUCH_BEGAN: handlePressLogic(touchPoint); break;
    case UI_CHILD_TOUCH_MOVED: {
        // While scrolling is switched off nothing scrolls, so the child keeps
        // its tap however the finger trembles.
        const CCPoint start = sender->getTouchStartPos();
        float distance = 0.f;
        if (isVertical()) distance = std::fabs(touchPoint.y - start.y);
        if (isHorizontal()) distance = std::fabs(touchPoint.x - start.x);
        if (s_bEnableScrolling && distance > kChildFocusCancelDistance && !sender->isFocusOnBodyIgnored()) {
            sender->setFocus(false);
        }
        handleMoveLogic(touchPoint);
        break;
    }
    case UI_CHILD_TOUCH_ENDED: handleReleaseLogic(touchPoint); break;
    default: break;
    }
}

void UIScrollView::handlePressLogic(const CCPoint& touchPoint) {
    if (!s_bEnableScrolling) return;
    m_fTouchStartLocation = m_fTouchMoveStartLocation = axisCoordinate(touchPoint);
    startRecordSlidAction();
}

void UIScrollView::handleMoveLogic(const CCPoint& touchPoint) {
    if (!s_bEnableScrolling) return;
    const float location = axisCoordinate(touchPoint);
    const float offset = location - m_fTouchMoveStartLocation;
    m_fTouchMoveStartLocation = location;
    if (offset < 0.f) m_eMoveDirection = isVertical() ? SCROLLVIEW_MOVE_DIR_DOWN : SCROLLVIEW_MOVE_DIR_LEFT;
    if (offset > 0.f) m_eMoveDirection = isVertical() ? SCROLLVIEW_MOVE_DIR_UP : SCROLLVIEW_MOVE_DIR_RIGHT;
    drag(m_eDirection == SCROLLVIEW_DIR_NONE ? 0.f : offset);
}

void UIScrollView::handleReleaseLogic(const CCPoint& touchPoint) {
    if (!s_bEnableScrolling) return;
    m_fTouchEndLocation = axisCoordinate(touchPoint);
    endRecordSlidAction();
}

void UIScrollView::startRecordSlidAction() {
    if (m_children->count() == 0) return;
    if (m_bAutoScroll) stopAutoScrollChildren();
    m_bRecording = true;
    m_fSlideTime = 0.f;
    if (isActionMode() && m_bBounceRunning) {
        m_bBounceRunning = false;
        stopAction();
    }
}

void UIScrollView::endRecordSlidAction() {
    if (m_children->count() == 0 || m_fSlideTime <= kMinSlideTime) return;
    if (m_glide.pinchMode == SCROLLVIEW_PINCHMODE_DISCRETE) {
        if (m_fTouchEndLocation != m_fTouchStartLocation) {
            if (m_eMoveDirection == SCROLLVIEW_MOVE_DIR_RIGHT) scrollByItemsX(-1);
            if (m_eMoveDirection == SCROLLVIEW_MOVE_DIR_LEFT) scrollByItemsX(1);
        }
    } else {
        // The average speed of the whole touch; the slide time is above
        // 0.016 s here, so never a division by zero.
        const float speed = std::fabs(m_fTouchEndLocation - m_fTouchStartLocation) / m_fSlideTime;
        if (speed != 0.f) startAutoScrollChildren(speed);
    }
    m_bRecording = false;
    m_fSlideTime = 0.f;
}

void UIScrollView::update(float dt) {
    UIPanel::update(dt);
    if (m_bAutoScroll) autoScrollChildren(dt);
    if (m_bRecording) m_fSlideTime += dt;
    if (isActionMode() && m_bBounceRunning) updateChildrenVisibility();
}

NS_CC_EXT_END
