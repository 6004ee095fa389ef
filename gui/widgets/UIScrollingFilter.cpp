// Pan, flick, pinch, ease back and navigation of the scroll-on widget.
//
// | event                         | condition                                | filter does                                         | flags |
// |-------------------------------|------------------------------------------|-----------------------------------------------------|-------|
// | began, one finger             | scroll-on widget                         | stop slide/navigation; remember position, point, time | 2   |
// | began, more fingers           | 0 and 1 down, no finger on an exclusive  | pinch begins (distance, centre, scale, offset)      | 4     |
// | began, more fingers           | otherwise                                | stop slide/navigation only                          | -     |
// | moved                         | flag 1 or 2, moved <= 60 and not panning | nothing                                             |       |
// | moved                         | flag 1 or 2, moved > 60 or panning       | panning; widget = start + finger offset (clamped)   |       |
// | moved                         | flag 4, not 8                            | scale = start * sqrt(d / d0) in [min, 2]; keep the pinch centre |   |
// | ended                         | flag 1 or 2, < 0.3 s since the press     | slide at the average speed, decelerating 1.8 v/s    |       |
// | ended                         | flag 1 or 2, 0.3 s or more               | nothing                                             |       |
// | ended                         | flag 4, scale above 1                    | navigate the window centre back to scale 1 in 0.6 s |       |
// | answer of ended               |                                          | whether the touch became a pan                      |       |
// | update, flags 0               | navigation under way                     | one navigation step; true once, when it finishes    |       |
// | update, flags 0               | sliding                                  | one slide step; stops at the first bound it reaches |       |
// | update, flags not 0           |                                          | nothing (a touch sequence is in progress)           |       |
//
// No position ever becomes NaN: a zero duration, a zero elapsed time, a zero
// pinch distance and a widget without content are each guarded.
#include "widgets/UIScrollingFilter.h"

#include <cfloat>
#include <cmath>

#include "CCDirector.h"
#include "CCLog.h"
#include "CCPointExtension.h"
#include "DeviceClock.h"
#include "widgets/UIInputManager.h"
#include "widgets/UIWidget.h"

NS_CC_EXT_BEGIN

namespace {
CCSize winSize() { return CCDirector::sharedDirector()->getWinSize(); }
CCPoint windowCentre() {
    const CCSize size = winSize();
    return CCPoint(size.width / 2.f, size.height / 2.f);
}
// The width the pinch correction was designed for.
const float kDesignWidth = 960.f;
// A navigation axis this close to its target lands on it.
const float kLandingDistance = 1.f;
const double kScaleLandingDistance = 0.001;
const int kBisectionRounds = 30;
}  // namespace

UIScrollingFilter::UIScrollingFilter(UIInputManager* inputManager) : m_pInputManager(inputManager) {}

// --- position bounds --------------------------------------------------------------------------

UIScrollingFilter::Bounds UIScrollingFilter::boundsAt(float scale) const {
    Bounds b;
    if (!m_pScrollOnWidget) return b;
    const CCSize win = winSize();
    const CCSize& size = m_pScrollOnWidget->getContentSize();
    const CCPoint anchor = m_pScrollOnWidget->getAnchorPoint();
    const float sw = scale * size.width;
    const float sh = scale * size.height;
    b.minX = win.width - sw + sw * anchor.x;
    b.maxX = sw * anchor.x;
    b.minY = win.height - sh + sh * anchor.y;
    b.maxY = sh * anchor.y;
    return b;
}

void UIScrollingFilter::updateScrollNodePos(CCPoint pos) {
    if (pos.x < m_bounds.minX) {
        pos.x = m_bounds.minX;
    } else if (pos.x > m_bounds.maxX) {
        pos.x = m_bounds.maxX;
    }
    if (pos.y < m_bounds.minY) {
        pos.y = m_bounds.minY;
    } else if (pos.y > m_bounds.maxY) {
        pos.y = m_bounds.maxY;
    }
    m_pScrollOnWidget->setPosition(pos);
}

void UIScrollingFilter::setScrollOnWidget(UIWidget* widget) {
    m_pScrollOnWidget = widget;
    if (!widget) return;
    const CCSize win = winSize();
    const CCSize& size = widget->getContentSize();
    if (size.width <= 0.f || size.height <= 0.f) {
        CCLOG("UIScrollingFilter: scroll-on widget %s has no content size; minimum scale stays 1",
              widget->getName());
        m_fMinScale = 1.f;
        return;
    }
    m_fMinScale = std::max(win.width / size.width, win.height / size.height);
}

void UIScrollingFilter::scaleScrollWidgetToMinimum() {
    if (!m_pScrollOnWidget) return;
    m_pScrollOnWidget->setScale(m_fMinScale);
    m_bounds = boundsAt(m_fMinScale);
    updateScrollNodePos(m_pScrollOnWidget->getPosition());
}

// --- touches ---------------------------------------------------------------------------------------

void UIScrollingFilter::onTouchesBegan(const UITouchMap& touches, CCTouch* touch, int& gestureFlags, int newTouches) {
    CC_UNUSED_PARAM(newTouches);
    // A new touch stops a slide and abandons a navigation.
    m_bPanning = false;
    m_nMoveCount = 0;
    m_motion.velocityX = m_motion.velocityY = 0.0;
    m_motion.scaleAcceleration = 0.0;
    m_motion.navMode = 0;
    if (!m_pScrollOnWidget) return;
    if (touches.size() == 1) {
        gestureFlags = UI_GESTURE_PAN;
        m_panStartPos = m_pScrollOnWidget->getPosition();
        m_touchStartPoint = touch->getLocation();
        m_touchStartTime = DeviceClock::now();
        m_bounds = boundsAt(m_pScrollOnWidget->getScaleX());
        return;
    }
    if (anyFingerOnExclusiveWidget(touches) || !fingersZeroAndOneDown(touches)) return;
    gestureFlags = UI_GESTURE_PINCH;
    beginPinch(touches);
}

bool UIScrollingFilter::fingersZeroAndOneDown(const UITouchMap& touches) const {
    return touches.count(0) && touches.count(1);
}

bool UIScrollingFilter::anyFingerOnExclusiveWidget(const UITouchMap& touches) const {
    for (const auto& finger : touches) {
        UIWidget* widget = m_pInputManager->checkEventWidget(finger.second);
        if (widget && widget->isEventExclusive()) return true;
    }
    return false;
}

void UIScrollingFilter::beginPinch(const UITouchMap& touches) {
    const CCPoint& a = touches.at(0);
    const CCPoint& b = touches.at(1);
    m_fPinchStartDistance = ccpDistance(a, b);
    m_pinchCenter = ccpMidpoint(a, b);
    m_pinchCenterInNode = m_pScrollOnWidget->getContainerNode()->convertToNodeSpace(m_pinchCenter);
    m_fPinchStartScale = m_pScrollOnWidget->getScaleX();
    m_pinchStartPos = m_pScrollOnWidget->getPosition();
    m_fWidthFactor = winSize().width / kDesignWidth;
    const CCPoint anchorInPoints = ccpCompMult(m_pScrollOnWidget->getAnchorPoint(),
                                               CCPoint(m_pScrollOnWidget->getContentSize().width,
                                                       m_pScrollOnWidget->getContentSize().height));
    m_pinchOffset = m_pinchStartPos + (m_pinchCenterInNode - anchorInPoints) * (m_fPinchStartScale * m_fWidthFactor) -
                    m_pinchCenter;
}

void UIScrollingFilter::onTouchesMoved(const UITouchMap& touches, CCTouch* touch, int gestureFlags) {
    ++m_nMoveCount;
    if (gestureFlags & (UI_GESTURE_WIDGET | UI_GESTURE_PAN)) {
        if (touches.size() == 1) panStep(touch);
    } else if ((gestureFlags & UI_GESTURE_PINCH) && !(gestureFlags & UI_GESTURE_EXCLUSIVE)) {
        pinchStep(touches);
    }
}

void UIScrollingFilter::panStep(CCTouch* touch) {
    if (!touch || !m_pScrollOnWidget) return;
    const CCPoint d = touch->getLocation() - m_touchStartPoint;
    if (!m_bPanning && d.getLength() <= kPanThreshold) return;
    m_bPanning = true;
    updateScrollNodePos(m_panStartPos + d);
}

void UIScrollingFilter::pinchStep(const UITouchMap& touches) {
    if (!m_pScrollOnWidget || !fingersZeroAndOneDown(touches)) return;
    float scale = m_fPinchStartScale;
    // Two fingers that went down on the same point give no ratio to scale by.
    if (m_fPinchStartDistance > 0.f) {
        scale = m_fPinchStartScale * std::sqrt(ccpDistance(touches.at(0), touches.at(1)) / m_fPinchStartDistance);
    }
    if (scale < m_fMinScale) scale = m_fMinScale;
    if (scale > kMaxScale) scale = kMaxScale;
    m_pScrollOnWidget->setScale(scale);
    const CCSize& size = m_pScrollOnWidget->getContentSize();
    const CCPoint anchorInPoints = ccpCompMult(m_pScrollOnWidget->getAnchorPoint(), CCPoint(size.width, size.height));
    const CCPoint q = m_pinchStartPos + (m_pinchCenterInNode - anchorInPoints) * (scale * m_fWidthFactor) -
                      m_pinchOffset;
    m_bounds = boundsAt(scale);
    updateScrollNodePos(m_pinchStartPos - (q - m_pinchCenter));
}

bool UIScrollingFilter::onTouchesEnded(const UITouchMap& touches, CCTouch* touch, int gestureFlags) {
    CC_UNUSED_PARAM(touches);
    CC_UNUSED_PARAM(touch);
    if (gestureFlags & (UI_GESTURE_WIDGET | UI_GESTURE_PAN)) {
        flick();
    } else if (gestureFlags & UI_GESTURE_PINCH) {
        easeBack();
    }
    return m_bPanning;
}

void UIScrollingFilter::onTouchesCancelled(const UITouchMap& touches, CCTouch* touch, int gestureFlags) {
    CC_UNUSED_PARAM(touches);
    CC_UNUSED_PARAM(touch);
    CC_UNUSED_PARAM(gestureFlags);
}

void UIScrollingFilter::flick() {
    if (!m_pScrollOnWidget) return;
    const double elapsed = DeviceClock::now() - m_touchStartTime;
    // A release at the very instant of the press has no speed to measure.
    if (elapsed >= kFlickTime || elapsed <= 0.0) return;
    const CCPoint moved = m_pScrollOnWidget->getPosition() - m_panStartPos;
    m_motion.velocityX = moved.x / elapsed;
    m_motion.velocityY = moved.y / elapsed;
    m_motion.accelerationX = -kFlickDeceleration * m_motion.velocityX;
    m_motion.accelerationY = -kFlickDeceleration * m_motion.velocityY;
}

void UIScrollingFilter::easeBack() {
    if (!m_pScrollOnWidget || m_pScrollOnWidget->getScaleX() <= m_fRestingScale) return;
    const CCPoint centre = m_pScrollOnWidget->getContainerNode()->convertToNodeSpace(windowCentre());
    moveScrollNodeToBy(centre.x, centre.y, m_fRestingScale, kEaseBackDuration, kEaseBackMode);
}

// --- slide -------------------------------------------------------------------------------------------

namespace {
// One axis of a decelerating slide; true when it has stopped (its velocity
// turned to the acceleration's sign, or either is zero).
bool slideAxis(float& pos, double& velocity, double& acceleration, float dt) {
    if (velocity == 0.0) return true;
    pos += static_cast<float>(velocity * dt);
    velocity += acceleration * dt;
    if (velocity * acceleration >= 0.0) {
        velocity = acceleration = 0.0;
        return true;
    }
    return false;
}

// Puts pos on the bound it reached or passed; true when it did.
bool hitBound(float& pos, float lo, float hi) {
    if (pos <= lo) {
        pos = lo;
        return true;
    }
    if (pos >= hi) {
        pos = hi;
        return true;
    }
    return false;
}
}  // namespace

void UIScrollingFilter::slideStep(float dt) {
    if (!isSliding()) return;
    CCPoint pos = m_pScrollOnWidget->getPosition();
    const bool doneX = slideAxis(pos.x, m_motion.velocityX, m_motion.accelerationX, dt);
    const bool doneY = slideAxis(pos.y, m_motion.velocityY, m_motion.accelerationY, dt);
    const bool boundX = hitBound(pos.x, m_bounds.minX, m_bounds.maxX);
    const bool boundY = hitBound(pos.y, m_bounds.minY, m_bounds.maxY);
    updateScrollNodePos(pos);
    if (boundX || boundY || (doneX && doneY)) {
        m_motion.velocityX = m_motion.velocityY = 0.0;
        m_motion.accelerationX = m_motion.accelerationY = 0.0;
    }
}

bool UIScrollingFilter::updateScroll(float dt, int gestureFlags) {
    if (!m_pScrollOnWidget || gestureFlags != 0) return false;
    if (m_motion.navMode == 0) {
        slideStep(dt);
        return false;
    }
    if (!navigationStep()) return false;
    // Reported once: later updates have no navigation left to report.
    m_motion.navMode = 0;
    return true;
}

bool UIScrollingFilter::stopNavigation() {
    if (m_motion.navMode == 0) return false;
    m_motion.navMode = 0;
    m_motion.navAccelerationX = m_motion.navAccelerationY = 0.0;
    m_motion.scaleAcceleration = 0.0;
    return true;
}

// --- navigation -------------------------------------------------------------------------------------

float UIScrollingFilter::bisectTarget(bool horizontal, const CCPoint& target, const Bounds& bounds) {
    float lo = horizontal ? bounds.minX : bounds.minY;
    float hi = horizontal ? bounds.maxX : bounds.maxY;
    const float half = horizontal ? winSize().width / 2.f : winSize().height / 2.f;
    CCNode* node = m_pScrollOnWidget->getContainerNode();
    for (int round = 0; round < kBisectionRounds && lo < hi - FLT_EPSILON; ++round) {
        const float mid = (lo + hi) / 2.f;
        m_pScrollOnWidget->setPosition(horizontal ? CCPoint(mid, 0.f) : CCPoint(0.f, mid));
        const CCPoint world = node->convertToWorldSpace(target);
        if ((horizontal ? world.x : world.y) < half) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return lo;
}

namespace {
// Constant deceleration from speed 2d/T to 0 over T covers d exactly.
void planAxis(double distance, float duration, double& speed, double& acceleration, int& direction) {
    const double magnitude = std::fabs(distance);
    direction = distance > 0.0 ? 1 : -1;
    speed = 2.0 * magnitude / duration * direction;
    acceleration = -2.0 * magnitude / (static_cast<double>(duration) * duration) * direction;
}
}  // namespace

bool UIScrollingFilter::moveScrollNodeToBy(float x, float y, float scale, float duration, int mode) {
    if (!m_pScrollOnWidget || mode == 0) return false;
    const CCSize& size = m_pScrollOnWidget->getContentSize();
    const CCPoint target(clampf(x, 0.f, size.width), clampf(y, 0.f, size.height));
    const float targetScale = clampf(scale, m_fMinScale, m_fRestingScale);
    const float startScale = m_pScrollOnWidget->getScaleX();
    const CCPoint startPos = m_pScrollOnWidget->getPosition();

    const Bounds bounds = boundsAt(targetScale);
    m_pScrollOnWidget->setScale(targetScale);
    m_motion.targetX = bisectTarget(true, target, bounds);
    m_motion.targetY = bisectTarget(false, target, bounds);

    // A zero duration would divide by zero: the shortest one moves at once.
    const float span = duration > FLT_EPSILON ? duration : FLT_EPSILON;
    m_motion.startTime = DeviceClock::now();
    m_motion.duration = span;
    m_motion.lastElapsed = 0.0;
    const double dx = m_motion.targetX - startPos.x;
    const double dy = m_motion.targetY - startPos.y;
    planAxis(dx, span, m_motion.speedX, m_motion.navAccelerationX, m_motion.directionX);
    planAxis(dy, span, m_motion.speedY, m_motion.navAccelerationY, m_motion.directionY);
    m_motion.startScale = m_motion.currentScale = startScale;
    m_motion.targetScale = targetScale;
    m_motion.scaleAcceleration = -2.0 * (targetScale - startScale) / (static_cast<double>(span) * span);
    m_motion.scaleRate = -m_motion.scaleAcceleration * span;

    m_pScrollOnWidget->setScale(startScale);
    m_pScrollOnWidget->setPosition(startPos);
    m_bounds = boundsAt(startScale);
    if (dx == 0.0 && dy == 0.0) return m_motion.navMode != 0;
    m_motion.navMode = mode;
    // A navigation replaces a slide still running.
    m_motion.velocityX = m_motion.velocityY = 0.0;
    return true;
}

namespace {
// Advances one navigation axis from elapsed e to t; stops it (and lands it
// on its target) when it would pass the target or comes within a point.
void navigateAxis(float& pos, double& acceleration, double speed, int direction, float target, double t, double e) {
    if (acceleration == 0.0) return;
    pos += static_cast<float>((t - e) * speed + (t * t - e * e) * acceleration / 2.0);
    const bool passed = direction > 0 ? pos > target : pos < target;
    if (passed || std::fabs(pos - target) < kLandingDistance) {
        pos = target;
        acceleration = 0.0;
    }
}
}  // namespace

bool UIScrollingFilter::navigationStep() {
    Motion& m = m_motion;
    if (m.navAccelerationX == 0.0 && m.navAccelerationY == 0.0 && m.scaleAcceleration == 0.0) return true;
    const double t = std::min(DeviceClock::now() - m.startTime, static_cast<double>(m.duration));
    const double e = m.lastElapsed;
    if (m.scaleAcceleration != 0.0) {
        m.currentScale += (t - e) * m.scaleRate + (t * t - e * e) * m.scaleAcceleration / 2.0;
        const bool growing = m.targetScale > m.startScale;
        if ((growing && m.currentScale > m.targetScale) || (!growing && m.currentScale < m.targetScale) ||
            std::fabs(m.currentScale - m.targetScale) < kScaleLandingDistance) {
            m.currentScale = m.targetScale;
            m.scaleAcceleration = 0.0;
        }
        m_pScrollOnWidget->setScale(static_cast<float>(m.currentScale));
        m_bounds = boundsAt(static_cast<float>(m.currentScale));
    }
    CCPoint pos = m_pScrollOnWidget->getPosition();
    navigateAxis(pos.x, m.navAccelerationX, m.speedX, m.directionX, m.targetX, t, e);
    navigateAxis(pos.y, m.navAccelerationY, m.speedY, m.directionY, m.targetY, t, e);
    updateScrollNodePos(pos);
    m.lastElapsed = t;
    if (t >= m.duration) m.navAccelerationX = m.navAccelerationY = m.scaleAcceleration = 0.0;
    return m.navAccelerationX == 0.0 && m.navAccelerationY == 0.0 && m.scaleAcceleration == 0.0;
}

NS_CC_EXT_END
