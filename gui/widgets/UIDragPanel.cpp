// The drag panel. W x H is the window (the panel's size); the inner panel's
// lower-left corner is its position.
//
// | step                                   | dragging           | motion                                     | inner panel                               | directions             |
// |----------------------------------------|--------------------|--------------------------------------------|-------------------------------------------|------------------------|
// | press, window wider and taller than    | off                | -                                          | -                                         | -                      |
// |   the inner panel                      |                    |                                            |                                           |                        |
// | press, a bounce running                | off                | the bounce goes on                         | -                                         | -                      |
// | press, otherwise                       | on, touch time 0   | a glide stops                              | -                                         | -                      |
// | move, bounce off                       | on                 | -                                          | by the delta, limited to keep covering    | berth: the edge or     |
// |                                        |                    |                                            |   the window                              |   corner that meets    |
// | move, bounce on                        | on                 | -                                          | by the delta                              | -                      |
// |   ... finger off the window, an edge   | off for the touch  | bounce                                     | -                                         | bounce direction       |
// |   inside it                            |                    |                                            |                                           |                        |
// | release on the window (child moves     | off                | glide by the average displacement per      | -                                         | -                      |
// |   count once 5 points from the start)  |                    |   1/60 s, limited when bounce is off       |                                           |                        |
// | release off the window, or cancel      | unchanged          | -                                          | -                                         | -                      |
// | frame, gliding                         | -                  | progress t^(1 / ease rate) over the        | start + delta x progress, plus what moved |                        |
// |                                        |                    |   auto-move duration                       |   it from outside since the last frame    |                        |
// |   ... bounce on, an edge comes inside  | -                  | glide -> bounce                            |                                           | bounce direction       |
// |   ... the end                          | -                  | none                                       |                                           | berth                  |
// | frame, bouncing, the end               | -                  | none                                       | edges back on the window's                | (bounce over)          |
//
// The berth, bounce and bounce-over events have no listeners to reach.
#include "widgets/UIDragPanel.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "CCPointExtension.h"

NS_CC_EXT_BEGIN

namespace {
// Edges within this distance meet (the limits land on them up to rounding).
const float kMeetTolerance = 1e-3f;

// The berth and bounce code of a set of edges (the two enumerations share
// their values): a corner when a horizontal and a vertical edge meet; left
// before right and bottom before top.
int edgeCode(bool left, bool right, bool bottom, bool top) {
    static const int codes[3][3] = {
        {DRAGPANEL_BERTH_DIR_NONE, DRAGPANEL_BERTH_DIR_BOTTOM, DRAGPANEL_BERTH_DIR_TOP},
        {DRAGPANEL_BERTH_DIR_LEFT, DRAGPANEL_BERTH_DIR_LEFTBOTTOM, DRAGPANEL_BERTH_DIR_LFETTOP},
        {DRAGPANEL_BERTH_DIR_RIGHT, DRAGPANEL_BERTH_DIR_RIGHTBOTTOM, DRAGPANEL_BERTH_DIR_RIGHTTOP},
    };
    return codes[left ? 1 : right ? 2 : 0][bottom ? 1 : top ? 2 : 0];
}

// One axis of a drag that must keep [low, high] covering [0, window].
float limitAxis(float d, float low, float high, float window) {
    // Content narrower than the window covers it nowhere; it stays put
    // rather than jump from edge to edge.
    if (high - low < window) return 0.f;
    if (low + d > 0.f) return -low;
    if (high + d < window) return window - high;
    return d;
}

float easeProgress(float t, float rate) {
    // A rate of zero or less would give an infinite exponent.
    return std::pow(t, 1.f / (rate > 0.f ? rate : 1.f));
}
}  // namespace

UIDragPanel::UIDragPanel() = default;

UIDragPanel::~UIDragPanel() = default;

UIDragPanel* UIDragPanel::create() {
    UIDragPanel* widget = new UIDragPanel();
    if (widget->init()) return widget;
    delete widget;
    return nullptr;
}

bool UIDragPanel::init() {
    if (!UIPanel::init()) return false;
    setUpdateEnable(true);
    m_pInnerPanel = UIPanel::create();
    if (!m_pInnerPanel) return false;
    m_pInnerPanel->setTouchEnable(true);
    // The panel's own add: the inner panel is the one direct child.
    UIPanel::addChild(m_pInnerPanel);
    return true;
}

void UIDragPanel::releaseResoures() {
    UIPanel::releaseResoures();
    m_pInnerPanel->releaseResoures();
}

// --- children --------------------------------------------------------------------------------------

bool UIDragPanel::addChild(UIWidget* widget) {
    const bool added = m_pInnerPanel->addChild(widget);
    updateWidthAndHeight();
    return added;
}

bool UIDragPanel::removeChild(UIWidget* widget, bool cleanup) {
    const bool removed = m_pInnerPanel->removeChild(widget, cleanup);
    updateWidthAndHeight();
    return removed;
}

void UIDragPanel::removeAllChildrenAndCleanUp(bool cleanup) { m_pInnerPanel->removeAllChildrenAndCleanUp(cleanup); }

void UIDragPanel::updateWidthAndHeight() {
    CCArray* children = m_pInnerPanel->getChildren();
    if (children->count() == 0) return;
    float left = FLT_MAX, bottom = FLT_MAX, right = -FLT_MAX, top = -FLT_MAX;
    for (CCObject* o : children->items()) {
        const CCRect r = static_cast<UIWidget*>(o)->getRelativeRect();
        left = std::min(left, r.getMinX());
        bottom = std::min(bottom, r.getMinY());
        right = std::max(right, r.getMaxX());
        top = std::max(top, r.getMaxY());
    }
    const CCPoint corner(left, bottom);
    m_pInnerPanel->setSize(CCSize(right - left, top - bottom));
    m_pInnerPanel->setPosition(m_pInnerPanel->getPosition() + corner);
    for (CCObject* o : children->items()) {
        UIWidget* child = static_cast<UIWidget*>(o);
        child->setPosition(child->getPosition() - corner);
    }
}

// --- geometry ----------------------------------------------------------------------------------------

CCPoint UIDragPanel::limitDelta(const CCPoint& delta) {
    const CCRect r = m_pInnerPanel->getRelativeRect();
    return CCPoint(limitAxis(delta.x, r.getMinX(), r.getMaxX(), m_fWidth),
                   limitAxis(delta.y, r.getMinY(), r.getMaxY(), m_fHeight));
}

void UIDragPanel::moveInner(const CCPoint& delta) { m_pInnerPanel->setPosition(m_pInnerPanel->getPosition() + delta); }

bool UIDragPanel::anyEdgeInside() {
    const CCRect r = m_pInnerPanel->getRelativeRect();
    return r.getMinX() > 0.f || r.getMaxX() < m_fWidth || r.getMinY() > 0.f || r.getMaxY() < m_fHeight;
}

DRAGPANEL_BERTH_DIR UIDragPanel::currentBerth() {
    const CCRect r = m_pInnerPanel->getRelativeRect();
    const bool left = std::fabs(r.getMinX()) <= kMeetTolerance;
    const bool right = std::fabs(r.getMaxX() - m_fWidth) <= kMeetTolerance;
    const bool bottom = std::fabs(r.getMinY()) <= kMeetTolerance;
    const bool top = std::fabs(r.getMaxY() - m_fHeight) <= kMeetTolerance;
    return static_cast<DRAGPANEL_BERTH_DIR>(edgeCode(left, right, bottom, top));
}

// --- motion ---------------------------------------------------------------------------------------------

void UIDragPanel::startMotion(DRAGPANEL_MOVE_TYPE type, const CCPoint& delta, float duration, float easeRate) {
    m_eMoveType = type;
    m_bRunningAction = true;
    m_fActionDuration = duration > 0.f ? duration : FLT_EPSILON;
    m_fActionEaseRate = easeRate;
    m_fElapsed = 0.f;
    m_bFirstTick = true;
    m_positionDelta = delta;
    m_startPosition = m_previousPosition = m_pInnerPanel->getPosition();
}

void UIDragPanel::stepMotion(float dt) {
    if (m_bFirstTick) {
        m_bFirstTick = false;
        m_fElapsed = 0.f;
    } else {
        m_fElapsed += dt;
    }
    const float t = std::min(1.f, std::max(0.f, m_fElapsed / m_fActionDuration));
    // Whatever moved the panel from outside since the last step still counts.
    const CCPoint current = m_pInnerPanel->getPosition();
    m_startPosition = m_startPosition + (current - m_previousPosition);
    const CCPoint next = m_startPosition + m_positionDelta * easeProgress(t, m_fActionEaseRate);
    m_pInnerPanel->setPosition(next);
    m_previousPosition = next;
    if (m_eMoveType == DRAGPANEL_MOVE_TYPE_AUTOMOVE && m_bBounceEnable && anyEdgeInside()) {
        startBounce();
        return;
    }
    if (t >= 1.f) finishMotion();
}

void UIDragPanel::startBounce() {
    const CCRect r = m_pInnerPanel->getRelativeRect();
    const bool left = r.getMinX() > 0.f;
    const bool right = !left && r.getMaxX() < m_fWidth;
    const bool bottom = r.getMinY() > 0.f;
    const bool top = !bottom && r.getMaxY() < m_fHeight;
    CCPoint delta;
    if (left) delta.x = -r.getMinX();
    if (right) delta.x = m_fWidth - r.getMaxX();
    if (bottom) delta.y = -r.getMinY();
    if (top) delta.y = m_fHeight - r.getMaxY();
    m_eBounceDirection = static_cast<DRAGPANEL_BOUNCE_DIR>(edgeCode(left, right, bottom, top));
    startMotion(DRAGPANEL_MOVE_TYPE_BOUNCE, delta, m_fBounceDuration, m_fBounceEaseRate);
}

void UIDragPanel::finishMotion() {
    m_bRunningAction = false;
    if (m_eMoveType == DRAGPANEL_MOVE_TYPE_AUTOMOVE) m_eBerthDirection = currentBerth();
    m_eMoveType = DRAGPANEL_MOVE_TYPE_NONE;
}

void UIDragPanel::update(float dt) {
    UIPanel::update(dt);
    if (m_bTouchPressed) m_fTouchDuration += dt;
    if (m_bRunningAction) stepMotion(dt);
}

// --- touch ------------------------------------------------------------------------------------------------

void UIDragPanel::onTouchBegan(const CCPoint& touchPoint) {
    UIPanel::onTouchBegan(touchPoint);
    handlePressLogic(touchPoint);
}

void UIDragPanel::onTouchMoved(const CCPoint& touchPoint) {
    UIPanel::onTouchMoved(touchPoint);
    handleMoveLogic(touchPoint);
}

void UIDragPanel::onTouchEnded(const CCPoint& touchPoint) {
    UIPanel::onTouchEnded(touchPoint);
    handleReleaseLogic(touchPoint);
}

void UIDragPanel::onTouchCancelled(const CCPoint& touchPoint) { UIPanel::onTouchCancelled(touchPoint); }

void UIDragPanel::checkChildInfo(int handleState, UIWidget* sender, const CCPoint& touchPoint) {
    switch (handleState) {
    case UI_CHILD_TOUCH_BEGAN: handlePressLogic(touchPoint); break;
    case UI_CHILD_TOUCH_MOVED:
        if (ccpDistance(sender->getTouchStartPos(), touchPoint) > kChildFocusCancelDistance) {
            sender->setFocus(false);
            handleMoveLogic(touchPoint);
        }
        break;
    case UI_CHILD_TOUCH_ENDED: handleReleaseLogic(touchPoint); break;
    default: break;
    }
}

void UIDragPanel::handlePressLogic(const CCPoint& touchPoint) {
    const CCSize& inner = m_pInnerPanel->getContentSize();
    m_bTouchPressed = false;
    if (m_fWidth > inner.width && m_fHeight > inner.height) return;
    if (m_bRunningAction && m_eMoveType == DRAGPANEL_MOVE_TYPE_BOUNCE) return;
    if (m_bRunningAction) m_bRunningAction = false;   // the glide stops where it is
    m_bTouchPressed = true;
    m_bTouchMoved = false;
    m_bTouchReleased = false;
    m_bBounceDuringTouch = false;
    m_fTouchDuration = 0.f;
    m_touchStartWorldSpace = touchPoint;
    m_touchStartNodeSpace = m_touchLastNodeSpace = m_pRender->convertToNodeSpace(touchPoint);
}

void UIDragPanel::handleMoveLogic(const CCPoint& touchPoint) {
    if (!m_bTouchPressed || m_bBounceDuringTouch) return;
    const CCPoint node = m_pRender->convertToNodeSpace(touchPoint);
    const CCPoint delta = node - m_touchLastNodeSpace;
    m_touchLastNodeSpace = node;
    m_bTouchMoved = true;
    if (!m_bBounceEnable) {
        moveInner(limitDelta(delta));
        m_eBerthDirection = currentBerth();
        return;
    }
    moveInner(delta);
    if (!pointAtSelfBody(touchPoint) && anyEdgeInside()) {
        m_bBounceDuringTouch = true;
        m_bTouchPressed = false;
        startBounce();
    }
}

void UIDragPanel::handleReleaseLogic(const CCPoint& touchPoint) {
    if (!m_bTouchPressed || !pointAtSelfBody(touchPoint)) return;
    m_bTouchPressed = false;
    m_bTouchReleased = true;
    m_touchEndWorldSpace = touchPoint;
    // A touch that took no time has no average speed: no glide.
    if (!(m_fTouchDuration > 0.f)) return;
    CCPoint delta = (touchPoint - m_touchStartWorldSpace) / (m_fTouchDuration * 60.f);
    if (!m_bBounceEnable) delta = limitDelta(delta);
    startMotion(DRAGPANEL_MOVE_TYPE_AUTOMOVE, delta, m_fAutoMoveDuration, m_fAutoMoveEaseRate);
}

NS_CC_EXT_END
