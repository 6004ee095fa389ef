// The page view. At rest page i stands at x = (i - current) x W (W the page
// width); moving pages wrap into [-(n - 1) W, (n - 1) W) by whole laps of
// n W, which is what makes looping seamless.
//
// Page turns, one row per step (touch rows only while touch-enabled):
//
// | step                                      | pages                       | current page / turn                        | events                                 |
// |-------------------------------------------|-----------------------------|--------------------------------------------|----------------------------------------|
// | press (own, or a child's report)          | -                           | a running turn goes on                     | -                                      |
// | move, no loop, right on page 0 or left on | still                       | -                                          | own touch: cancelled at the press      |
// |   the last allowed page                   |                             |                                            |   point (settles back), focus dropped  |
// | move, otherwise                           | follow the finger, wrapped  | -                                          | parent moved; move; off the view: the  |
// |                                           |                             |                                            |   touch is cancelled there (a release) |
// | child's move <= 5 points from its start   | still                       | -                                          | -                                      |
// | child's move > 5 points                   | follow the finger           | -                                          | the child loses focus                  |
// | release, one page or none                 | -                           | page 0 (none: nothing)                     | -                                      |
// | release <= 500 ms after the press,        | -                           | dx > 0: previous, else next (mod n)        | -                                      |
// |   50 <= |dx| < 200, |dy| < 50 (world)     |                             |                                            |                                        |
// | release, current page x <= -W/2           | -                           | next (mod n)                               | -                                      |
// | release, current page x >= W/2            | -                           | previous (mod n)                           | -                                      |
// | release, otherwise                        | -                           | current (back into place)                  | -                                      |
// | turn start (scrollToPage)                 | -                           | current = target at once; speed =          | -                                      |
// |                                           |                             |   distance / 0.2 s                         |                                        |
// | frame while turning                       | move by dt x speed          | -                                          | -                                      |
// | frame that covers the rest                | move by the rest            | turning ends                               | the script page handler (index), else  |
// |                                           |                             |                                            |   the page listener (page)             |
//
// The release does not apply the lock or the loop switch: the drag rules
// keep a view that does not loop from getting past its ends.
#include "widgets/UIPageView.h"

#include <algorithm>
#include <cmath>

#include "DeviceClock.h"
#include "widgets/UIScrollMath.h"

NS_CC_EXT_BEGIN

namespace {
int64_t monotonicMs() { return static_cast<int64_t>(std::llround(DeviceClock::now() * 1000.0)); }
}  // namespace

UIPageView::UIPageView() { m_WidgetName = WIDGET_PAGEVIEW; }

UIPageView::~UIPageView() {
    CC_SAFE_RELEASE(m_pages);
    removeAddScroll2PageEventScript();
}

UIPageView* UIPageView::create() {
    UIPageView* widget = new UIPageView();
    if (widget->init()) return widget;
    delete widget;
    return nullptr;
}

bool UIPageView::init() {
    if (!UIPanel::init()) return false;
    m_pages = new CCArray();   // owned, never pooled
    setClippingEnable(true);
    setUpdateEnable(true);
    return true;
}

// --- pages ------------------------------------------------------------------------------------

UIWidget* UIPageView::pageAt(int index) const {
    if (index < 0 || index >= static_cast<int>(m_pages->count())) return nullptr;
    return static_cast<UIWidget*>(m_pages->objectAtIndex(index));
}

void UIPageView::updateBoundaryPages() {
    const int n = getPageCount();
    m_pFirstPage = pageAt(0);
    m_pLastPage = pageAt(n - 1);
}

void UIPageView::setSize(const CCSize& size) {
    UIPanel::setSize(size);
    m_fPageWidth = size.width;
    updateChildrenSize();
    updateChildrenPosition();
}

void UIPageView::updateChildrenSize() {
    const CCSize& size = m_pRender->getContentSize();
    for (CCObject* o : m_pages->items()) static_cast<UIContainerWidget*>(o)->setSize(size);
}

void UIPageView::updateChildrenPosition() {
    const int n = getPageCount();
    if (n == 0) {
        m_nCurPageIdx = 0;
        return;
    }
    m_nCurPageIdx = std::min(m_nCurPageIdx, n - 1);
    for (int i = 0; i < n; ++i) {
        UIWidget* page = pageAt(i);
        page->setPosition(CCPoint((i - m_nCurPageIdx) * m_fPageWidth, 0.f));
        // A page hidden while it was off the view shows again at rest.
        refreshPageVisibility(page);
    }
}

UIPanel* UIPageView::createPage() {
    UIPanel* page = UIPanel::create();
    if (page) page->setSize(m_pRender->getContentSize());
    return page;
}

void UIPageView::addPage(UIContainerWidget* page, bool resize) {
    if (!page || page->getWidgetType() != WidgetTypeContainer || m_pages->containsObject(page)) return;
    const CCSize& size = m_pRender->getContentSize();
    if (resize && !page->getContentSize().equals(size)) page->setSize(size);
    page->setPosition(CCPoint(m_fPageWidth * (getPageCount() - m_nCurPageIdx), 0.f));
    if (!UIPanel::addChild(page)) return;
    m_pages->addObject(page);
    updateBoundaryPages();
}

void UIPageView::insertPage(UIContainerWidget* page, int index) {
    if (index < 0 || !page || page->getWidgetType() != WidgetTypeContainer || m_pages->containsObject(page)) return;
    if (index >= getPageCount()) {
        addPage(page, true);
        return;
    }
    page->setPosition(CCPoint(m_fPageWidth * (index - m_nCurPageIdx), 0.f));
    if (!UIPanel::addChild(page)) return;
    m_pages->insertObject(page, index);
    const CCSize& size = m_pRender->getContentSize();
    if (!page->getContentSize().equals(size)) page->setSize(size);
    for (int i = index + 1; i < getPageCount(); ++i) {
        UIWidget* later = pageAt(i);
        later->setPosition(later->getPosition() + CCPoint(m_fPageWidth, 0.f));
    }
    updateBoundaryPages();
}

bool UIPageView::insertPageRealPos(UIContainerWidget* page, int index, int anchor, int& usedIndex) {
    if (!page || page->getWidgetType() != WidgetTypeContainer || m_pages->containsObject(page)) return false;
    const int n = getPageCount();
    if (index == -1) index = n;
    usedIndex = index;
    if (index < 0 || index > n || anchor < 0 || anchor >= n) return false;
    // The anchor names a page of the view as it was before the insertion.
    UIWidget* anchorPage = pageAt(anchor);
    const CCSize& size = m_pRender->getContentSize();
    if (!page->getContentSize().equals(size)) page->setSize(size);
    if (!UIPanel::addChild(page)) return false;
    m_pages->insertObject(page, index);
    const int a = static_cast<int>(m_pages->indexOfObject(anchorPage));
    const float ax = anchorPage->getPosition().x;
    for (int i = 0; i < getPageCount(); ++i) pageAt(i)->setPosition(CCPoint(ax + m_fPageWidth * (i - a), 0.f));
    adaptBoundsSetPos();
    updateBoundaryPages();
    return false;
}

void UIPageView::removePage(UIContainerWidget* page, bool cleanup) {
    if (!page || !m_pages->containsObject(page)) return;
    m_pages->removeObject(page);
    UIPanel::removeChild(page, cleanup);
    updateChildrenPosition();
    updateBoundaryPages();
}

void UIPageView::removePageAtIndex(int index, bool cleanup) {
    if (UIWidget* page = pageAt(index)) removePage(static_cast<UIContainerWidget*>(page), cleanup);
}

void UIPageView::removeAllChildrenAndCleanUp(bool cleanup) {
    m_pages->removeAllObjects();
    UIPanel::removeAllChildrenAndCleanUp(cleanup);
    updateChildrenPosition();
    updateBoundaryPages();
}

bool UIPageView::addChild(UIWidget* widget) { return UIPanel::addChild(widget); }

bool UIPageView::removeChild(UIWidget* widget, bool cleanup) {
    if (!widget || !m_pages->containsObject(widget)) return false;
    removePage(static_cast<UIContainerWidget*>(widget), cleanup);
    return true;
}

void UIPageView::addWidgetToPage(UIWidget* widget, int pageIndex, bool createPage) {
    if (!widget) return;
    if (UIWidget* page = pageAt(pageIndex)) {
        page->addChild(widget);
        return;
    }
    if (!createPage) return;
    UIPanel* page = this->createPage();
    page->addChild(widget);
    addPage(page, true);
}

// --- moving and turning ------------------------------------------------------------------------------

float UIPageView::wrapPageX(float x) const {
    const int n = getPageCount();
    const float lap = (n - 1) * m_fPageWidth;
    // A view of no width has no laps: uiWrapInto leaves x alone.
    return uiWrapInto(x, -lap, lap, n * m_fPageWidth);
}

void UIPageView::refreshPageVisibility(UIWidget* page) { page->setVisible(page->checkBeVisibleInParent()); }

void UIPageView::scrollPages(float offset) {
    if (m_pages->count() == 0 || !m_pFirstPage || !m_pLastPage) return;
    movePages(offset);
}

void UIPageView::movePages(float offset) {
    const bool wrap = getPageCount() >= 2;
    for (CCObject* o : m_pages->items()) {
        UIWidget* page = static_cast<UIWidget*>(o);
        CCPoint pos = page->getPosition();
        pos.x += offset;
        if (wrap) pos.x = wrapPageX(pos.x);
        page->setPosition(pos);
        refreshPageVisibility(page);
    }
}

void UIPageView::adaptBoundsSetPos() { movePages(0.f); }

void UIPageView::scrollToPage(int page, int mode) {
    UIWidget* target = pageAt(page);
    if (!target) return;
    m_nCurPageIdx = page;
    const int n = getPageCount();
    const float x = target->getPosition().x;
    const float lap = n * m_fPageWidth;
    const float candidates[] = {-x, lap - x, -lap - x};
    const int count = n < 2 ? 1 : 3;
    float offset = -x;
    bool found = false;
    for (int i = 0; i < count; ++i) {
        const float c = candidates[i];
        if ((mode == 1 && c > 0.f) || (mode == 2 && c < 0.f)) continue;
        // Ties go to the later candidate.
        if (!found || std::fabs(c) <= std::fabs(offset)) {
            offset = c;
            found = true;
        }
    }
    m_fAutoScrollDistance = offset;
    m_fAutoScrollSpeed = std::fabs(offset) / kTurnDuration;
    m_bAutoScrollRight = offset > 0.f;
    m_bIsRunningAction = true;
}

int UIPageView::lastAllowedPage() const {
    const int last = getPageCount() - 1;
    return m_nLockMaxPage >= 1 ? std::min(m_nLockMaxPage, last) : last;
}

void UIPageView::scrollToLeft() {
    const int n = getPageCount();
    if (n == 0) return;
    if (m_nCurPageIdx >= 1) {
        scrollToPage(m_nCurPageIdx - 1, 0);
    } else if (m_bIsCanLoop && n > 1) {
        scrollToPage(n - 1, 0);
    }
}

void UIPageView::scrollToRight() {
    const int n = getPageCount();
    if (n == 0) return;
    // The locked page is the last one buttons reach too, as it is for drags.
    const int limit = m_bIsCanLoop ? n : lastAllowedPage() + 1;
    const int target = m_nCurPageIdx + 1 >= limit ? 0 : m_nCurPageIdx + 1;
    if (target == m_nCurPageIdx || (target < m_nCurPageIdx && !m_bIsCanLoop)) return;
    scrollToPage(target, 0);
}

void UIPageView::update(float dt) {
    UIPanel::update(dt);
    if (!m_bIsRunningAction) return;
    float step = dt * m_fAutoScrollSpeed;
    bool done = false;
    if (m_bAutoScrollRight) {
        if (m_fAutoScrollDistance - step <= 0.f) {
            step = m_fAutoScrollDistance;
            done = true;
        } else {
            m_fAutoScrollDistance -= step;
        }
        scrollPages(step);
    } else {
        if (m_fAutoScrollDistance + step >= 0.f) {
            step = -m_fAutoScrollDistance;
            done = true;
        } else {
            m_fAutoScrollDistance += step;
        }
        scrollPages(-step);
    }
    if (done) turnEnded();
}

void UIPageView::turnEnded() {
    m_bIsRunningAction = false;
    if (m_nScrollToPageHandler) {
        executeScriptHandler(m_nScrollToPageHandler, m_nCurPageIdx);
    } else if (m_pPageTurningListener && m_pfnPageTurningSelector) {
        if (UIWidget* page = pageAt(m_nCurPageIdx)) (m_pPageTurningListener->*m_pfnPageTurningSelector)(page);
    }
}

void UIPageView::addScroll2PageEvent(CCObject* target, SEL_ScrollToPageEvent selector) {
    if (!target || !selector) return;
    m_pPageTurningListener = target;
    m_pfnPageTurningSelector = selector;
}

void UIPageView::addScroll2PageEventScript(int handler) { replaceScriptHandler(m_nScrollToPageHandler, handler); }

void UIPageView::removeAddScroll2PageEventScript() { releaseScriptHandler(m_nScrollToPageHandler); }

// --- touch ------------------------------------------------------------------------------------------------

bool UIPageView::isDragBlocked(float offset) const {
    if (m_bIsCanLoop) return false;
    return (offset > 0.f && m_nCurPageIdx == 0) || (offset < 0.f && m_nCurPageIdx >= lastAllowedPage());
}

void UIPageView::onTouchBegan(const CCPoint& touchPoint) {
    if (!m_bBeTouchEnabled) return;
    UIPanel::onTouchBegan(touchPoint);
    handlePressLogic(touchPoint);
}

void UIPageView::onTouchMoved(const CCPoint& touchPoint) {
    if (!m_bBeTouchEnabled || !m_bFocus) return;
    m_touchMovePos = touchPoint;
    const float offset = m_pRender->convertToNodeSpace(touchPoint).x - m_fTouchMoveStartLocation;
    const bool blocked = isDragBlocked(offset);
    handleMoveLogic(touchPoint);
    if (blocked) {
        onTouchCancelled(m_touchStartWorldPoint);
        setFocus(false);
        return;
    }
    reportToParent(UI_CHILD_TOUCH_MOVED, touchPoint);
    moveEvent();
    if (!pointAtSelfBody(touchPoint)) {
        onTouchCancelled(touchPoint);
        setFocus(false);
    }
}

void UIPageView::onTouchEnded(const CCPoint& touchPoint) {
    if (!m_bBeTouchEnabled) return;
    const bool focused = m_bFocus;
    // The base treats an end off the view as a cancel: one release only.
    m_bEndingTouch = true;
    UIPanel::onTouchEnded(touchPoint);
    m_bEndingTouch = false;
    if (focused) handleReleaseLogic(touchPoint);
}

void UIPageView::onTouchCancelled(const CCPoint& touchPoint) {
    if (!m_bBeTouchEnabled) return;
    const bool focused = m_bFocus;
    UIPanel::onTouchCancelled(touchPoint);
    if (focused && !m_bEndingTouch) handleReleaseLogic(touchPoint);
}

void UIPageView::checkChildInfo(int handleState, UIWidget* sender, const CCPoint& touchPoint) {
    if (!m_bBeTouchEnabled) return;
    switch (handleState) {
    case UI_CHILD_TOUCH_BEGAN: handlePressLogic(touchPoint); break;
    case UI_CHILD_TOUCH_MOVED:
        if (std::fabs(sender->getTouchStartPos().x - touchPoint.x) > kChildFocusCancelDistance) {
            sender->setFocus(false);
            handleMoveLogic(touchPoint);
        }
        break;
    case UI_CHILD_TOUCH_ENDED: handleReleaseLogic(touchPoint); break;
    default: break;
    }
}

void UIPageView::handlePressLogic(const CCPoint& touchPoint) {
    m_fTouchMoveStartLocation = m_fTouchStartLocation = m_pRender->convertToNodeSpace(touchPoint).x;
    m_llTouchStartTime = monotonicMs();
    m_touchStartWorldPoint = touchPoint;
}

void UIPageView::handleMoveLogic(const CCPoint& touchPoint) {
    const float x = m_pRender->convertToNodeSpace(touchPoint).x;
    const float offset = x - m_fTouchMoveStartLocation;
    m_fTouchMoveStartLocation = x;
    if (offset < 0.f) m_touchMoveDir = PAGEVIEW_TOUCHLEFT;
    if (offset > 0.f) m_touchMoveDir = PAGEVIEW_TOUCHRIGHT;
    if (!isDragBlocked(offset)) scrollPages(offset);
}

void UIPageView::handleReleaseLogic(const CCPoint& touchPoint) {
    const int n = getPageCount();
    UIWidget* current = pageAt(m_nCurPageIdx);
    if (!current) return;
    if (n <= 1) {
        scrollToPage(0, 0);
        return;
    }
    const int64_t held = monotonicMs() - m_llTouchStartTime;
    const float dx = touchPoint.x - m_touchStartWorldPoint.x;
    const float dy = touchPoint.y - m_touchStartWorldPoint.y;
    const int next = (m_nCurPageIdx + 1) % n;
    const int previous = (m_nCurPageIdx + n - 1) % n;
    int target = m_nCurPageIdx;
    if (held <= kQuickSwipeMs && std::fabs(dx) >= kQuickSwipeMinDx && std::fabs(dx) < kQuickSwipeMaxDx &&
        std::fabs(dy) < kQuickSwipeMaxDy) {
        target = dx > 0.f ? previous : next;
    } else if (m_fPageWidth > 0.f) {
        // A view of no width has no half-way mark: it stays on its page.
        const float x = current->getPosition().x;
        if (x <= -m_fPageWidth / 2.f) target = next;
        if (x >= m_fPageWidth / 2.f) target = previous;
    }
    scrollToPage(target, 0);
}

NS_CC_EXT_END
