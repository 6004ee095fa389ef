// The list view's recycling. Moving down or right the leading end is the
// front of the data (new children take the indices before the first one),
// moving up or left the back.
//
// The scroll step (F, L the first and last active child, m the first-child
// margin, T, B, L, R the boundaries):
//
// | move dir | data                 | offset                                 | recycling                       | result          |
// |----------|----------------------|----------------------------------------|---------------------------------|-----------------|
// | any      | children fit the view| the berth                              | -                               | false           |
// | down     | first index 0        | normal: F's top stops at T - m         | -                               | false once there|
// |          |                      | action: free; false while F's top < T  |                                 |                 |
// | down     | first index > 0      | free                                   | children below B -> above       | true            |
// | up       | last index = end     | normal: L's bottom stops at B + m      | -                               | false once there|
// |          |                      | action: free; false while L's bottom>B |                                 |                 |
// | up       | last index < end     | free                                   | children above T -> below       | true            |
// | right    | first index 0        | F's left stops at L                    | -                               | false once there|
// | right    | first index > 0      | free                                   | children right of R -> left     | true            |
// | left     | last index = end     | L's right stops at R                   | -                               | false once there|
// | left     | last index < end     | free                                   | children left of L -> right     | true            |
#include "widgets/UIListView.h"

NS_CC_EXT_BEGIN

UIListView::UIListView() { m_WidgetName = WIDGET_LISTVIEW; }

UIListView::~UIListView() {
    CC_SAFE_RELEASE(m_children_active);
    CC_SAFE_RELEASE(m_pUpdatePool);
    CC_SAFE_RELEASE(m_overTopArray);
    CC_SAFE_RELEASE(m_overBottomArray);
    CC_SAFE_RELEASE(m_overLeftArray);
    CC_SAFE_RELEASE(m_overRightArray);
}

UIListView* UIListView::create() {
    UIListView* widget = new UIListView();
    if (widget->init()) return widget;
    delete widget;
    return nullptr;
}

bool UIListView::init() {
    if (!UIScrollView::init()) return false;
    // Owned, never pooled.
    m_children_active = new CCArray();
    m_pUpdatePool = new CCArray();
    m_overTopArray = new CCArray();
    m_overBottomArray = new CCArray();
    m_overLeftArray = new CCArray();
    m_overRightArray = new CCArray();
    return true;
}

// --- data -----------------------------------------------------------------------------------------

void UIListView::fire(CCObject* target, SEL_ListViewEvent selector) {
    if (target && selector) (target->*selector)(this);
}

void UIListView::addInitChildEvent(CCObject* target, SEL_ListViewEvent selector) {
    m_pInitChildListener = target;
    m_pfnInitChildSelector = selector;
}

void UIListView::addUpdateChildEvent(CCObject* target, SEL_ListViewEvent selector) {
    m_pUpdateChildListener = target;
    m_pfnUpdateChildSelector = selector;
}

void UIListView::initChildWithDataLength(int length) {
    m_nDataLength = length;
    m_nBegin = 0;
    m_nEnd = -1;
    // A second call starts over instead of listing every child twice.
    m_children_active->removeAllObjects();
    m_pUpdatePool->removeAllObjects();
    for (unsigned int i = 0; i < m_children->count(); ++i) {
        UIWidget* child = childAt(i);
        m_pUpdateChild = child;
        m_nUpdateDataIndex = static_cast<int>(i);
        fire(m_pInitChildListener, m_pfnInitChildSelector);
        m_children_active->addObject(child);
        m_nEnd = static_cast<int>(i);
    }
}

bool UIListView::leadsToFront() const {
    return m_eMoveDirection == SCROLLVIEW_MOVE_DIR_DOWN || m_eMoveDirection == SCROLLVIEW_MOVE_DIR_RIGHT;
}

UIWidget* UIListView::getChildFromUpdatePool() {
    if (m_pUpdatePool->count() == 0) return nullptr;
    // The tree still holds the child.
    UIWidget* child = static_cast<UIWidget*>(m_pUpdatePool->lastObject());
    m_pUpdatePool->removeLastObject();
    return child;
}

void UIListView::pushChildToPool() {
    if (m_children_active->count() == 0) return;
    CCObject* child = leadsToFront() ? m_children_active->lastObject() : m_children_active->objectAtIndex(0);
    m_pUpdatePool->insertObject(child, 0);
    m_children_active->removeObject(child);
}

void UIListView::getAndCallback() {
    UIWidget* child = getChildFromUpdatePool();
    if (!child) return;
    const bool front = leadsToFront();
    if (front) {
        m_nUpdateDataIndex = --m_nBegin;
    } else {
        m_nUpdateDataIndex = ++m_nEnd;
    }
    m_pUpdateChild = child;
    // Only this call's answer counts.
    m_bUpdateSuccess = false;
    fire(m_pUpdateChildListener, m_pfnUpdateChildSelector);
    if (m_bUpdateSuccess) {
        if (front) {
            --m_nEnd;
            m_children_active->insertObject(child, 0);
        } else {
            ++m_nBegin;
            m_children_active->addObject(child);
        }
        return;
    }
    if (front) {
        ++m_nBegin;
        m_children_active->addObject(child);
    } else {
        --m_nEnd;
        m_children_active->insertObject(child, 0);
    }
}

// --- collecting and recycling --------------------------------------------------------------------------

void UIListView::collectOverTopChild() {
    m_overTopArray->removeAllObjects();
    for (CCObject* o : m_children->items()) {
        if (static_cast<UIWidget*>(o)->getRelativeBottomPos() >= m_fTopBoundary) m_overTopArray->addObject(o);
    }
}

void UIListView::collectOverBottomChild() {
    m_overBottomArray->removeAllObjects();
    for (CCObject* o : m_children->items()) {
        if (static_cast<UIWidget*>(o)->getRelativeTopPos() <= m_fBottomBoundary) m_overBottomArray->addObject(o);
    }
}

void UIListView::collectOverLeftChild() {
    m_overLeftArray->removeAllObjects();
    for (CCObject* o : m_children->items()) {
        if (static_cast<UIWidget*>(o)->getRelativeRightPos() <= m_fLeftBoundary) m_overLeftArray->addObject(o);
    }
}

void UIListView::collectOverRightChild() {
    m_overRightArray->removeAllObjects();
    for (CCObject* o : m_children->items()) {
        if (static_cast<UIWidget*>(o)->getRelativeLeftPos() >= m_fRightBoundary) m_overRightArray->addObject(o);
    }
}

CCArray* UIListView::collectedForMove() {
    switch (m_eMoveDirection) {
    case SCROLLVIEW_MOVE_DIR_DOWN: return m_overBottomArray;
    case SCROLLVIEW_MOVE_DIR_UP: return m_overTopArray;
    case SCROLLVIEW_MOVE_DIR_RIGHT: return m_overRightArray;
    case SCROLLVIEW_MOVE_DIR_LEFT: return m_overLeftArray;
    default: return nullptr;
    }
}

void UIListView::updateChild() {
    CCArray* collected = collectedForMove();
    if (!collected) return;
    for (unsigned int i = 0; i < collected->count(); ++i) {
        if (leadsToFront() ? atDataStart() : atDataEnd()) return;
        pushChildToPool();
        getAndCallback();
    }
}

void UIListView::setLoopPosition() {
    CCArray* collected = collectedForMove();
    const int n = static_cast<int>(m_children_active->count());
    if (!collected || collected->count() == 0 || n == 0) return;
    const bool vertical = isVertical();
    const bool front = leadsToFront();
    // Data runs down a vertical list and right along a horizontal one.
    const float step = vertical ? -m_fChildSpacing : m_fChildSpacing;
    auto at = [this](int i) { return static_cast<UIWidget*>(m_children_active->objectAtIndex(i)); };
    auto place = [vertical](UIWidget* child, float along) {
        CCPoint pos = child->getPosition();
        (vertical ? pos.y : pos.x) = along;
        child->setPosition(pos);
        child->setVisible(child->checkBeVisibleInParent());
    };
    auto along = [vertical](UIWidget* child) { return vertical ? child->getPosition().y : child->getPosition().x; };
    // The recycled children: the block at the leading end of the active
    // children that was collected (a refused refill went to the other end).
    int block = 0;
    while (block < n && collected->containsObject(at(front ? block : n - 1 - block))) ++block;
    if (collected->count() >= m_children->count() || block == n) {
        // Everything went past: lay the strip out again from the leading boundary.
        if (front) {
            UIWidget* first = at(0);
            const float edge = vertical ? m_fTopBoundary - first->getRelativeTopPos()
                                        : m_fLeftBoundary - first->getRelativeLeftPos();
            place(first, along(first) + edge);
            for (int i = 1; i < n; ++i) place(at(i), along(at(i - 1)) + step);
        } else {
            UIWidget* last = at(n - 1);
            const float edge = vertical ? m_fBottomBoundary - last->getRelativeBottomPos()
                                        : m_fRightBoundary - last->getRelativeRightPos();
            place(last, along(last) + edge);
            for (int i = n - 2; i >= 0; --i) place(at(i), along(at(i + 1)) - step);
        }
        return;
    }
    // Each recycled child one spacing beyond its neighbour, outward.
    for (int k = block - 1; k >= 0; --k) {
        if (front) {
            place(at(k), along(at(k + 1)) - step);
        } else {
            place(at(n - 1 - k), along(at(n - 2 - k)) + step);
        }
    }
}

// --- the scroll step -------------------------------------------------------------------------------------

float UIListView::limitAtEnd(float offset, bool& stopped) {
    UIWidget* first = static_cast<UIWidget*>(m_children_active->objectAtIndex(0));
    UIWidget* last = static_cast<UIWidget*>(m_children_active->lastObject());
    const float m = m_fFirstChildMargin;
    float edge = 0.f;
    float rest = 0.f;
    bool falling = false;   // the end approaches its rest place from above or the right
    switch (m_eMoveDirection) {
    case SCROLLVIEW_MOVE_DIR_DOWN:
        edge = first->getRelativeTopPos();
        rest = m_fTopBoundary - m;
        falling = true;
        break;
    case SCROLLVIEW_MOVE_DIR_UP:
        edge = last->getRelativeBottomPos();
        rest = m_fBottomBoundary + m;
        break;
    case SCROLLVIEW_MOVE_DIR_RIGHT:
        edge = first->getRelativeLeftPos();
        rest = m_fLeftBoundary;
        break;
    case SCROLLVIEW_MOVE_DIR_LEFT:
        edge = last->getRelativeRightPos();
        rest = m_fRightBoundary;
        falling = true;
        break;
    default: return offset;
    }
    if (falling ? edge + offset <= rest : edge + offset >= rest) {
        stopped = true;
        return rest - edge;
    }
    return offset;
}

bool UIListView::scrollChildren(float offset) {
    if (m_children->count() == 0 || m_children_active->count() == 0) return UIScrollView::scrollChildren(offset);
    if ((isVertical() && m_fHeight >= m_fChildrenHeight) || (isHorizontal() && m_fWidth >= m_fChildrenWidth)) {
        berthChildren(m_eDirection);
        return false;
    }
    if (m_eMoveDirection == SCROLLVIEW_MOVE_DIR_NONE || !(isVertical() || isHorizontal())) {
        moveChildren(offset);
        return true;
    }
    const bool front = leadsToFront();
    const bool atEnd = front ? atDataStart() : atDataEnd();
    if (atEnd) {
        if (isVertical() && isActionMode()) {
            moveChildren(offset);
            UIWidget* first = static_cast<UIWidget*>(m_children_active->objectAtIndex(0));
            UIWidget* last = static_cast<UIWidget*>(m_children_active->lastObject());
            const bool past = front ? first->getRelativeTopPos() < m_fTopBoundary
                                    : last->getRelativeBottomPos() > m_fBottomBoundary;
            return !past;
        }
        bool stopped = false;
        moveChildren(limitAtEnd(offset, stopped));
        return !stopped;
    }
    moveChildren(offset);
    switch (m_eMoveDirection) {
    case SCROLLVIEW_MOVE_DIR_DOWN: collectOverBottomChild(); break;
    case SCROLLVIEW_MOVE_DIR_UP: collectOverTopChild(); break;
    case SCROLLVIEW_MOVE_DIR_RIGHT: collectOverRightChild(); break;
    case SCROLLVIEW_MOVE_DIR_LEFT: collectOverLeftChild(); break;
    default: break;
    }
    updateChild();
    setLoopPosition();
    return true;
}

void UIListView::drag(float offset) {
    if (m_children->count() == 0) return;
    if (isActionMode() && (atDataStart() || atDataEnd())) offset = calculateOffsetWithDragForce(offset);
    scrollChildren(offset);
}

UIWidget* UIListView::getCheckPositionChild() {
    if (m_children_active->count() == 0) return nullptr;
    switch (m_eMoveDirection) {
    case SCROLLVIEW_MOVE_DIR_DOWN:
    case SCROLLVIEW_MOVE_DIR_RIGHT: return static_cast<UIWidget*>(m_children_active->objectAtIndex(0));
    case SCROLLVIEW_MOVE_DIR_UP:
    case SCROLLVIEW_MOVE_DIR_LEFT: return static_cast<UIWidget*>(m_children_active->lastObject());
    default: return nullptr;
    }
}

// --- children ---------------------------------------------------------------------------------------------

bool UIListView::addChild(UIWidget* child) { return UIScrollView::addChild(child); }

void UIListView::forget(UIWidget* child) {
    // A child that leaves the view leaves its bookkeeping too; null: every child.
    CCArray* arrays[] = {m_children_active, m_pUpdatePool,     m_overTopArray,
                         m_overBottomArray, m_overLeftArray, m_overRightArray};
    for (CCArray* a : arrays) {
        if (child) {
            a->removeObject(child);
        } else {
            a->removeAllObjects();
        }
    }
    if (!child || m_pUpdateChild == child) m_pUpdateChild = nullptr;
}

bool UIListView::removeChildMoveToTrash(UIWidget* child) {
    if (!child || child->getWidgetParent() != this) return false;
    forget(child);
    return UIScrollView::removeChildMoveToTrash(child);
}

bool UIListView::removeChildReferenceOnly(UIWidget* child) {
    if (!child || child->getWidgetParent() != this) return false;
    forget(child);
    return UIScrollView::removeChildReferenceOnly(child);
}

void UIListView::removeAllChildrenAndCleanUp(bool cleanup) {
    forget(nullptr);
    UIScrollView::removeAllChildrenAndCleanUp(cleanup);
}

NS_CC_EXT_END
