// The page view: a horizontal pager. Each page is a container widget the
// size of the view; the user drags or swipes between pages, which turn in
// 0.2 s. Pages loop endlessly unless looping is switched off, a locked
// maximum page bounds a view that does not loop, and a script handler (or
// a listener) hears of every finished turn.
//
// Ownership as for every widget (UIWidget.h); the pages array retains the
// pages besides the tree. The page listener is not retained. The script
// page handler id is owned: released when replaced, removed, or when the
// view dies.
// Threads: main thread only. The quick-swipe test reads DeviceClock::now().
#pragma once

#include <cstdint>

#include "widgets/UIPanel.h"

NS_CC_EXT_BEGIN

enum PAGEVIEW_TOUCHDIR {
    PAGEVIEW_TOUCHLEFT = 0,
    PAGEVIEW_TOUCHRIGHT = 1,
};

// The page listener's selector: called as target->selector(current page).
typedef void (CCObject::*SEL_ScrollToPageEvent)(CCObject*);
#define coco_scrolltopageselector(_SELECTOR) (cocos2d::extension::SEL_ScrollToPageEvent)(&_SELECTOR)

class UIPageView : public UIPanel {
public:
    static constexpr float kTurnDuration = 0.2f;          // seconds, whatever the distance
    static constexpr float kChildFocusCancelDistance = 5.f;
    static constexpr int64_t kQuickSwipeMs = 500;          // at most this long after the press
    static constexpr float kQuickSwipeMinDx = 50.f;        // world points, inclusive
    static constexpr float kQuickSwipeMaxDx = 200.f;       // exclusive
    static constexpr float kQuickSwipeMaxDy = 50.f;        // exclusive

    UIPageView();
    ~UIPageView() override;
    static UIPageView* create();
    bool init() override;

    // Also the page width, every page's size and their places.
    void setSize(const CCSize& size) override;
    // A new panel of the view's size, not added; the caller holds its
    // creation reference.
    UIPanel* createPage();
    // Only a container widget that is not a page yet; resize gives it the
    // view's size when it differs.
    void addPage(UIContainerWidget* page, bool resize = true);
    void insertPage(UIContainerWidget* page, int index);
    // Inserts at index (-1: at the end; the index used goes to usedIndex)
    // and lays every page out again around the anchor page's current place.
    // Always false, as scripts have always read it.
    bool insertPageRealPos(UIContainerWidget* page, int index, int anchor, int& usedIndex);
    void removePage(UIContainerWidget* page, bool cleanup);
    void removePageAtIndex(int index, bool cleanup);
    void removeAllChildrenAndCleanUp(bool cleanup) override;
    // A widget added this way is not a page.
    bool addChild(UIWidget* widget) override;
    // Pages only (false for anything else).
    bool removeChild(UIWidget* widget, bool cleanup) override;
    void updateChildrenPosition();
    void updateChildrenSize();
    // A null widget does nothing; outside the pages, createPage appends a
    // new page holding the widget.
    void addWidgetToPage(UIWidget* widget, int pageIndex, bool createPage);
    int getCurrentPage() const { return m_nCurPageIdx; }
    int getPageCount() const { return static_cast<int>(m_pages->count()); }
    CCArray* getPages() { return m_pages; }

    // mode 0: the shortest move; 1: the shortest that is not positive;
    // 2: the shortest that is not negative. Outside the pages: nothing.
    void scrollToPage(int page, int mode = 0);
    void scrollToLeft();
    void scrollToRight();
    void update(float dt) override;
    void scrollPages(float offset);
    void movePages(float offset);
    // The loop's wrap without a move.
    void adaptBoundsSetPos();

    void setIsCanLoop(bool loop) { m_bIsCanLoop = loop; }
    bool isCanLoop() const { return m_bIsCanLoop; }
    // Without looping, the last page drags and buttons may reach; below 1,
    // the last page.
    void setLockMaxPage(int page) { m_nLockMaxPage = page; }
    int getLockMaxPage() const { return m_nLockMaxPage; }
    // Both are needed.
    void addScroll2PageEvent(CCObject* target, SEL_ScrollToPageEvent selector);
    // Called with the page index; while set, the listener is not called.
    void addScroll2PageEventScript(int handler);
    void removeAddScroll2PageEventScript();

    // --- touch: every one does nothing while the view is not touch-enabled --
    void onTouchBegan(const CCPoint& touchPoint) override;
    void onTouchMoved(const CCPoint& touchPoint) override;
    void onTouchEnded(const CCPoint& touchPoint) override;
    void onTouchCancelled(const CCPoint& touchPoint) override;
    void checkChildInfo(int handleState, UIWidget* sender, const CCPoint& touchPoint) override;
    void handlePressLogic(const CCPoint& touchPoint);
    void handleMoveLogic(const CCPoint& touchPoint);
    void handleReleaseLogic(const CCPoint& touchPoint);

    bool isTurning() const { return m_bIsRunningAction; }
    PAGEVIEW_TOUCHDIR getTouchMoveDirection() const { return m_touchMoveDir; }

protected:
    UIWidget* pageAt(int index) const;
    void updateBoundaryPages();
    float wrapPageX(float x) const;
    void refreshPageVisibility(UIWidget* page);
    // The last page a drag toward later pages may show without looping.
    int lastAllowedPage() const;
    // Without looping, a drag right on page 0 or left on the last allowed
    // page moves nothing.
    bool isDragBlocked(float offset) const;
    void turnEnded();

    CCArray* m_pages = nullptr;   // retained
    int m_nCurPageIdx = 0;
    PAGEVIEW_TOUCHDIR m_touchMoveDir = PAGEVIEW_TOUCHLEFT;
    float m_fTouchStartLocation = 0.f;
    float m_fTouchMoveStartLocation = 0.f;   // the last move x
    // Monotonic milliseconds, 64-bit: a 32-bit wall reading wraps and jumps.
    int64_t m_llTouchStartTime = 0;
    CCPoint m_touchStartWorldPoint;
    UIWidget* m_pFirstPage = nullptr;   // not retained (the pages array holds it)
    UIWidget* m_pLastPage = nullptr;    // not retained
    float m_fPageWidth = 0.f;
    bool m_bIsRunningAction = false;
    float m_fAutoScrollDistance = 0.f;   // what the turn still has to go, signed
    float m_fAutoScrollSpeed = 0.f;
    bool m_bAutoScrollRight = false;     // toward positive x
    CCObject* m_pPageTurningListener = nullptr;   // not retained
    SEL_ScrollToPageEvent m_pfnPageTurningSelector = nullptr;
    bool m_bIsCanLoop = true;
    int m_nLockMaxPage = 0;
    int m_nScrollToPageHandler = 0;
    // An end the base turns into a cancel releases once.
    bool m_bEndingTouch = false;
};

NS_CC_EXT_END
