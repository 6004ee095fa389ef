// The scroll view's configuration, children bookkeeping, berth, wrap, gap
// closing and events. Touch, the scroll step and automatic scrolling are in
// UIScrollViewMotion.cpp.
#include "widgets/UIScrollView.h"

#include <algorithm>
#include <cmath>

#include "CCLog.h"
#include "widgets/UIScrollMath.h"

NS_CC_EXT_BEGIN

bool UIScrollView::s_bEnableScrolling = true;

UIScrollView::UIScrollView() { m_WidgetName = WIDGET_SCROLLVIEW; }

UIScrollView::~UIScrollView() {
    // All five: the scroll-stop handler is owned like the four end handlers.
    unregisterScrollToLeftEvent();
    unregisterScrollToRightEvent();
    unregisterScrollToTopEvent();
    unregisterScrollToBottomEvent();
    unregisterScrollStopEvent();
}

UIScrollView* UIScrollView::create() {
    UIScrollView* widget = new UIScrollView();
    if (widget->init()) return widget;
    delete widget;
    return nullptr;
}

// Both switches are needed by the scrolling code: update() drives automatic scrolling and the
// glide, and the touch handlers start and follow drags.
bool UIScrollView::init() {
    if (!UIPanel::init()) return false;
    setUpdateEnable(true);
    setTouchEnable(true);
    return true;
}

// --- configuration ---------------------------------------------------------------------------

void UIScrollView::setSize(const CCSize& size) {
    UIPanel::setSize(size);
    // Only the top and right boundaries follow the size. Bottom and left stay at 0, so the
    // boundaries are the view's own rectangle in its local coordinates. Drag force example: a
    // vertical view 400 high gets 0.625 * 400 = 250. With direction NONE the drag force keeps its
    // old value.
    m_fTopBoundary = size.height;
    m_fRightBoundary = size.width;
    if (isVertical()) m_fDragForce = kDragFactorRatio * size.height;
    if (isHorizontal()) m_fDragForce = kDragFactorRatio * size.width;
}

void UIScrollView::setDirection(SCROLLVIEW_DIR dir) {
    // resetProperty recomputes the first-child margin and child spacing along the new axis. With
    // no children nothing changes.
    m_eDirection = dir;
    resetProperty();
}

void UIScrollView::setVerticalBounds(float lower, float upper) {
    // The negated test also refuses NaN bounds, because any comparison with NaN is false.
    if (!(upper > lower)) {
        CCLOG("UIScrollView::setVerticalBounds(%.3f, %.3f): the upper bound must be above the lower one; wrap unchanged",
              lower, upper);
        return;
    }
    m_bWrap = true;
    m_fWrapLower = lower;
    m_fWrapUpper = upper;
}

float UIScrollView::viewSizeAlongAxis() const {
    // Direction NONE has no axis, so the size along it is 0.
    if (isVertical()) return m_fHeight;
    if (isHorizontal()) return m_fWidth;
    return 0.f;
}

UIWidget* UIScrollView::childAt(unsigned int i) const {
    // An index at or past the count gives null instead of reading outside the array.
    return i < m_children->count() ? static_cast<UIWidget*>(m_children->objectAtIndex(i)) : nullptr;
}

// --- children -----------------------------------------------------------------------------------

void UIScrollView::includeInBoundaries(UIWidget* child) {
    // The first child included becomes all four boundary children at once, which the comparisons
    // below rely on.
    if (!m_pTopChild) {
        m_pTopChild = m_pBottomChild = m_pLeftChild = m_pRightChild = child;
        return;
    }
    // The comparisons are strict, so on a tie the child already chosen keeps its place.
    if (child->getRelativeTopPos() > m_pTopChild->getRelativeTopPos()) m_pTopChild = child;
    if (child->getRelativeBottomPos() < m_pBottomChild->getRelativeBottomPos()) m_pBottomChild = child;
    if (child->getRelativeLeftPos() < m_pLeftChild->getRelativeLeftPos()) m_pLeftChild = child;
    if (child->getRelativeRightPos() > m_pRightChild->getRelativeRightPos()) m_pRightChild = child;
}

void UIScrollView::recomputeExtents() {
    // Without a top child there is nothing to measure, and the old extents stay. Example: top
    // child's top at 500 and bottom child's bottom at 100 give a children height of 400.
    if (!m_pTopChild) return;
    m_fChildrenHeight = m_pTopChild->getRelativeTopPos() - m_pBottomChild->getRelativeBottomPos();
    m_fChildrenWidth = m_pRightChild->getRelativeRightPos() - m_pLeftChild->getRelativeLeftPos();
}

void UIScrollView::chooseBoundaryChildren() {
    // Cleared first so that a removed child can never stay a boundary child; the extents are left
    // alone.
    m_pTopChild = m_pBottomChild = m_pLeftChild = m_pRightChild = nullptr;
    for (CCObject* o : m_children->items()) includeInBoundaries(static_cast<UIWidget*>(o));
}

bool UIScrollView::addChild(UIWidget* child) {
    // The order matters: the boundary children must include the new child before the extents are
    // measured from them. initProperty then recomputes margin and spacing for the new count.
    if (!UIPanel::addChild(child)) return false;
    includeInBoundaries(child);
    recomputeExtents();
    child->setVisible(child->checkBeVisibleInParent());
    initProperty();
    return true;
}

void UIScrollView::addChildToTop(UIWidget* child) {
    if (!child) return;
    if (m_pTopChild) {
        // The new child goes at x = 0, stacked on the top child. Example: top child at y 200 and
        // 50 high puts the new child at y 250.
        child->setPosition(CCPoint(0.f, m_pTopChild->getPosition().y + m_pTopChild->getContentSize().height));
    }
    addChild(child);
}

void UIScrollView::addChildToBottom(UIWidget* child) {
    if (!child) return;
    if (m_pBottomChild) {
        // Uses the new child's own height. Example: bottom child at y 100 and a child 40 high
        // gives y 60.
        child->setPosition(CCPoint(0.f, m_pBottomChild->getPosition().y - child->getContentSize().height));
    }
    addChild(child);
}

void UIScrollView::addChildToRight(UIWidget* child) {
    if (!child) return;
    if (m_pRightChild) {
        const CCPoint p = m_pRightChild->getPosition();
        // Keeps the right child's y, so the new child sits beside it in the same row.
        child->setPosition(CCPoint(p.x + m_pRightChild->getContentSize().width, p.y));
    }
    addChild(child);
}

// The children height and width stay as they were until the next add or
// relocation, as scripts have always seen them.
bool UIScrollView::removeChildMoveToTrash(UIWidget* child) {
    // The null check comes first, so null never reaches the base class. The boundary children are
    // chosen again only when the base really removed the child.
    if (!child || !UIPanel::removeChildMoveToTrash(child)) return false;
    chooseBoundaryChildren();
    return true;
}

bool UIScrollView::removeChildReferenceOnly(UIWidget* child) {
    if (!child || !UIPanel::removeChildReferenceOnly(child)) return false;
    chooseBoundaryChildren();
    return true;
}

void UIScrollView::removeAllChildrenAndCleanUp(bool cleanup) {
    UIPanel::removeAllChildrenAndCleanUp(cleanup);
    // No children remain, so every boundary pointer must be cleared rather than left pointing at a
    // removed widget.
    m_pTopChild = m_pBottomChild = m_pLeftChild = m_pRightChild = nullptr;
}

void UIScrollView::relocateBoundaryWidgets() {
    if (!isVertical() || m_children->count() == 0) return;
    UIWidget* top = nullptr;
    UIWidget* bottom = nullptr;
    // From the last child to the first; the first found wins ties.
    for (unsigned int i = m_children->count(); i-- > 0;) {
        UIWidget* child = childAt(i);
        const float y = child->getPosition().y;
        // Chosen by raw y position; the children height below is then measured from the relative
        // top and bottom positions.
        if (!top || y > top->getPosition().y) top = child;
        if (!bottom || y < bottom->getPosition().y) bottom = child;
    }
    m_pTopChild = top;
    m_pBottomChild = bottom;
    m_fChildrenHeight = top->getRelativeTopPos() - bottom->getRelativeBottomPos();
}

void UIScrollView::initProperty() {
    // Only a single child is measured here. Any other count goes through resetProperty, which in
    // turn sends the one-child case back here, so the two never loop.
    if (m_children->count() != 1) {
        resetProperty();
        return;
    }
    UIWidget* first = childAt(0);
    // The gap from the top boundary down to the child's top, never negative. Example: a boundary
    // of 400 and a child top at 380 give a margin of 20.
    if (isVertical()) m_fFirstChildMargin = std::max(0.f, m_fTopBoundary - first->getRelativeTopPos());
    if (isHorizontal()) m_fFirstChildMargin = std::max(0.f, first->getRelativeLeftPos() - m_fLeftBoundary);
}

void UIScrollView::resetProperty() {
    const unsigned int n = m_children->count();
    if (n == 0) return;
    if (n == 1) {
        initProperty();
        return;
    }
    UIWidget* first = childAt(0);
    UIWidget* second = childAt(1);
    if (isVertical()) {
        m_fFirstChildMargin = std::max(0.f, m_fTopBoundary - first->getRelativeTopPos());
        // The spacing is taken from the first two children in child order, not in position order.
        m_fChildSpacing = std::fabs(first->getPosition().y - second->getPosition().y);
    }
    if (isHorizontal()) {
        m_fFirstChildMargin = std::max(0.f, first->getRelativeLeftPos() - m_fLeftBoundary);
        m_fChildSpacing = std::fabs(first->getPosition().x - second->getPosition().x);
    }
}

void UIScrollView::resetChildrensPos() {
    if (!isVertical() || m_children->count() == 0) return;
    // Each child is compared with the previous one in child order. The previous y is truncated
    // before it is compared or used.
    float previous = childAt(0)->getPosition().y;
    childAt(0)->setVisible(childAt(0)->checkBeVisibleInParent());
    for (unsigned int i = 1; i < m_children->count(); ++i) {
        UIWidget* child = childAt(i);
        CCPoint pos = child->getPosition();
        const float p = std::trunc(previous);
        // Example: spacing 60 and a previous y of 300.7 give p = 300. A child at y 200 is 100
        // away, more than 60, so it moves to y 240. A spacing of 0 never moves anything.
        if (m_fChildSpacing != 0.f && std::fabs(std::trunc(pos.y - p)) > m_fChildSpacing) {
            pos.y = p - m_fChildSpacing;
            child->setPosition(pos);
        }
        child->setVisible(child->checkBeVisibleInParent());
        // The next child is compared with this child's y as it ends up, moved or not.
        previous = pos.y;
    }
    // The moves can change which children are highest and lowest, so the boundary children are
    // chosen again.
    relocateBoundaryWidgets();
}

void UIScrollView::updateChildrenVisibility() {
    for (CCObject* o : m_children->items()) {
        UIWidget* child = static_cast<UIWidget*>(o);
        child->setVisible(child->checkBeVisibleInParent());
    }
}

UIWidget* UIScrollView::getCheckPositionChild() {
    // The child that reaches the end first: moving down or right, the first child; moving up or
    // left, the last child. NONE gives null.
    switch (m_eMoveDirection) {
    case SCROLLVIEW_MOVE_DIR_DOWN:
    case SCROLLVIEW_MOVE_DIR_RIGHT: return childAt(0);
    case SCROLLVIEW_MOVE_DIR_UP:
    case SCROLLVIEW_MOVE_DIR_LEFT: return m_children->count() ? childAt(m_children->count() - 1) : nullptr;
    default: return nullptr;
    }
}

// --- moving and berthing ---------------------------------------------------------------------

void UIScrollView::moveChildren(float offset) { shiftChildren(m_eDirection, offset); }

void UIScrollView::shiftChildren(SCROLLVIEW_DIR axis, float offset) {
    // Only vertical shifts wrap. The step equals the whole range, so with bounds 0 and 600 a child
    // pushed to y -50 reappears at y 550.
    const bool wrap = m_bWrap && axis == SCROLLVIEW_DIR_VERTICAL;
    for (CCObject* o : m_children->items()) {
        UIWidget* child = static_cast<UIWidget*>(o);
        CCPoint pos = child->getPosition();
        if (axis == SCROLLVIEW_DIR_VERTICAL) pos.y += offset;
        if (axis == SCROLLVIEW_DIR_HORIZONTAL) pos.x += offset;
        if (wrap) pos.y = uiWrapInto(pos.y, m_fWrapLower, m_fWrapUpper, m_fWrapUpper - m_fWrapLower);
        child->setPosition(pos);
        child->setVisible(child->checkBeVisibleInParent());
    }
}

void UIScrollView::berthChildren(SCROLLVIEW_DIR dir) {
    // A missing top child means the boundary children are unset; with no children there is nothing
    // to berth.
    if (m_children->count() == 0 || !m_pTopChild) return;
    float offset = 0.f;
    if (dir == SCROLLVIEW_DIR_VERTICAL) {
        const float top = m_pTopChild->getRelativeTopPos();
        switch (m_eBerthOrientation) {
        case SCROLLVIEW_BERTH_ORI_TOP: offset = m_fTopBoundary - top; break;
        case SCROLLVIEW_BERTH_ORI_BOTTOM: offset = m_fBottomBoundary - m_pBottomChild->getRelativeBottomPos(); break;
        case SCROLLVIEW_BERTH_ORI_VERTICAL_CENTER:
            // Centres the children. Example: height 400, children height 200 and top child's top
            // at 350 give an offset of -50. The top moves to 300, leaving 100 above and 100 below.
            offset = m_fHeight - (m_fHeight - m_fChildrenHeight) / 2.f - top;
            break;
        // An orientation for the other axis does not berth at all.
        default: return;
        }
    } else if (dir == SCROLLVIEW_DIR_HORIZONTAL) {
        const float right = m_pRightChild->getRelativeRightPos();
        switch (m_eBerthOrientation) {
        case SCROLLVIEW_BERTH_ORI_LEFT: offset = m_fLeftBoundary - m_pLeftChild->getRelativeLeftPos(); break;
        case SCROLLVIEW_BERTH_ORI_RIGHT: offset = m_fRightBoundary - right; break;
        case SCROLLVIEW_BERTH_ORI_HORIZONTAL_CENTER:
            offset = m_fWidth - (m_fWidth - m_fChildrenWidth) / 2.f - right;
            break;
        default: return;
        }
    } else {
        return;
    }
    shiftChildren(dir, offset);
}

void UIScrollView::scrollToTop() {
    m_eMoveDirection = SCROLLVIEW_MOVE_DIR_DOWN;
    // Chooses the top child by current position first, then scrolls its top onto the top boundary.
    // Example: a boundary of 400 and a top at 350 give an offset of 50.
    relocateBoundaryWidgets();
    if (m_children->count() && m_pTopChild) scrollChildren(m_fTopBoundary - m_pTopChild->getRelativeTopPos());
}

void UIScrollView::scrollToBottom() {
    m_eMoveDirection = SCROLLVIEW_MOVE_DIR_UP;
    relocateBoundaryWidgets();
    if (m_children->count() && m_pBottomChild) {
        scrollChildren(m_fBottomBoundary - m_pBottomChild->getRelativeBottomPos());
    }
}

void UIScrollView::scrollToLeft() {
    m_eMoveDirection = SCROLLVIEW_MOVE_DIR_RIGHT;
    // Scrolls by the stored children width, which can be stale after removals (see above
    // removeChildMoveToTrash).
    scrollChildren(m_fChildrenWidth);
}

void UIScrollView::scrollToRight() {
    m_eMoveDirection = SCROLLVIEW_MOVE_DIR_LEFT;
    scrollChildren(-m_fChildrenWidth);
}

// --- events ------------------------------------------------------------------------------------

void UIScrollView::addScrollToBottomEvent(CCObject* target, SEL_ScrollViewEvent selector) {
    // Only one listener is kept; a new one replaces the old.
    m_pScrollToBottomListener = target;
    m_pfnScrollToBottomSelector = selector;
}

void UIScrollView::reachEnd(End end) {
    // The array follows the order of End, so each end indexes its own flag. Once a flag is set,
    // later calls fire nothing until it is cleared.
    bool* flags[] = {&m_bTopEnd, &m_bBottomEnd, &m_bLeftEnd, &m_bRightEnd};
    if (*flags[end]) return;
    *flags[end] = true;
    fireEndEvent(end);
}

void UIScrollView::fireEndEvent(End end) {
    // Only the bottom end has a C++ listener, and it runs before that end's script handler.
    if (end == END_BOTTOM && m_pScrollToBottomListener && m_pfnScrollToBottomSelector) {
        (m_pScrollToBottomListener->*m_pfnScrollToBottomSelector)(this);
    }
    const int handlers[] = {m_nScrollToTopHandler, m_nScrollToBottomHandler, m_nScrollToLeftHandler,
                            m_nScrollToRightHandler};
    executeScriptHandler(handlers[end]);
}

// The handler ids are owned; see the header.
void UIScrollView::registerScrollToLeftEvent(int handler) { replaceScriptHandler(m_nScrollToLeftHandler, handler); }
void UIScrollView::registerScrollToRightEvent(int handler) { replaceScriptHandler(m_nScrollToRightHandler, handler); }
void UIScrollView::registerScrollToTopEvent(int handler) { replaceScriptHandler(m_nScrollToTopHandler, handler); }
void UIScrollView::registerScrollToBottomEvent(int handler) {
    replaceScriptHandler(m_nScrollToBottomHandler, handler);
}
void UIScrollView::registerScrollStopEvent(int handler) { replaceScriptHandler(m_nScrollStopHandler, handler); }
void UIScrollView::unregisterScrollToLeftEvent() { releaseScriptHandler(m_nScrollToLeftHandler); }
void UIScrollView::unregisterScrollToRightEvent() { releaseScriptHandler(m_nScrollToRightHandler); }
void UIScrollView::unregisterScrollToTopEvent() { releaseScriptHandler(m_nScrollToTopHandler); }
void UIScrollView::unregisterScrollToBottomEvent() { releaseScriptHandler(m_nScrollToBottomHandler); }
void UIScrollView::unregisterScrollStopEvent() { releaseScriptHandler(m_nScrollStopHandler); }

NS_CC_EXT_END
