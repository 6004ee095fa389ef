// The scroll view: a panel that scrolls its direct children along one axis
// by moving each child (there is no inner container). A drag moves them, a
// release flings them with constant deceleration, and the ends either stop
// them (normal mode) or let them overshoot and spring back (action mode).
// Also: one switch that freezes every scroll view, a discrete mode that
// pages a horizontal strip item by item on a timed glide, an endless
// vertical wrap, appending children at the ends, gap closing, and events
// for the four ends and for the stop of automatic scrolling.
//
// Ownership as for every widget (UIWidget.h). The boundary children are
// not retained: every removal goes through this class, which chooses them
// again. The bottom-end listener is not retained. The five script handler
// ids are owned: each is released when replaced, unregistered, or when the
// view dies.
// Threads: main thread only. The timed glide reads DeviceClock::now().
#pragma once

#include "widgets/UIPanel.h"

NS_CC_EXT_BEGIN

enum SCROLLVIEW_DIR {
    SCROLLVIEW_DIR_NONE = 0,
    SCROLLVIEW_DIR_VERTICAL = 1,
    SCROLLVIEW_DIR_HORIZONTAL = 2,
};

// The direction the content moves: up is positive y, right positive x.
enum SCROLLVIEW_MOVE_DIR {
    SCROLLVIEW_MOVE_DIR_NONE = 0,
    SCROLLVIEW_MOVE_DIR_UP = 1,
    SCROLLVIEW_MOVE_DIR_DOWN = 2,
    SCROLLVIEW_MOVE_DIR_LEFT = 3,
    SCROLLVIEW_MOVE_DIR_RIGHT = 4,
};

enum SCROLLVIEW_MOVE_MODE {
    SCROLLVIEW_MOVE_MODE_NONE = 0,
    SCROLLVIEW_MOVE_MODE_NORMAL = 1,
    SCROLLVIEW_MOVE_MODE_ACTION = 2,
};

enum SCROLLVIEW_BERTH_ORI {
    SCROLLVIEW_BERTH_ORI_NONE = 0,
    SCROLLVIEW_BERTH_ORI_TOP = 1,
    SCROLLVIEW_BERTH_ORI_BOTTOM = 2,
    SCROLLVIEW_BERTH_ORI_VERTICAL_CENTER = 3,
    SCROLLVIEW_BERTH_ORI_LEFT = 4,
    SCROLLVIEW_BERTH_ORI_RIGHT = 5,
    SCROLLVIEW_BERTH_ORI_HORIZONTAL_CENTER = 6,
};

enum SCROLLVIEW_PINCH_MODE {
    SCROLLVIEW_PINCHMODE_CONTINUOUS = 0,
    SCROLLVIEW_PINCHMODE_DISCRETE = 1,
};

// An end listener's selector: called as target->selector(view).
typedef void (CCObject::*SEL_ScrollViewEvent)(CCObject*);
#define coco_scrollviewselector(_SELECTOR) (cocos2d::extension::SEL_ScrollViewEvent)(&_SELECTOR)

class UIScrollView : public UIPanel {
public:
    static constexpr float kDeceleration = 600.f;          // points per second squared
    static constexpr float kChildFocusCancelDistance = 5.f;
    static constexpr float kDragFactorRatio = 0.625f;       // of the view's size along the axis
    static constexpr float kGlideDuration = 0.3f;           // seconds, discrete and item scroll
    static constexpr float kSpringBackDuration = 0.25f;
    static constexpr float kMinSlideTime = 0.016f;          // a shorter touch never flings
    static constexpr float kNextItemThreshold = 3.001f;     // an item nearer x = 0 is not "next"

    UIScrollView();
    ~UIScrollView() override;
    static UIScrollView* create();
    bool init() override;

    // One switch for every scroll view: while off, none reacts to press,
    // move or release (the widget base's own touch handling still runs).
    static void setScrollViewEnabled(bool enabled) { s_bEnableScrolling = enabled; }
    static bool isScrollViewEnabled() { return s_bEnableScrolling; }

    // --- configuration -----------------------------------------------------------
    // Also the boundaries and the drag factor.
    void setSize(const CCSize& size) override;
    void setDirection(SCROLLVIEW_DIR dir);
    SCROLLVIEW_DIR getDirection() const { return m_eDirection; }
    void setMoveDirection(SCROLLVIEW_MOVE_DIR dir) { m_eMoveDirection = dir; }
    SCROLLVIEW_MOVE_DIR getMoveDirection() const { return m_eMoveDirection; }
    void setMoveMode(SCROLLVIEW_MOVE_MODE mode) { m_eMoveMode = mode; }
    SCROLLVIEW_MOVE_MODE getMoveMode() const { return m_eMoveMode; }
    void setBerthOrientation(SCROLLVIEW_BERTH_ORI ori) { m_eBerthOrientation = ori; }
    SCROLLVIEW_BERTH_ORI getBerthOrientation() const { return m_eBerthOrientation; }
    void setPinchMode(SCROLLVIEW_PINCH_MODE mode) { m_glide.pinchMode = mode; }
    SCROLLVIEW_PINCH_MODE getPinchMode() const { return m_glide.pinchMode; }
    // Turns the vertical wrap on (there is no way to turn it off): a child
    // moved below lower reappears above by steps of upper - lower. Bounds
    // with upper <= lower are refused with a log line.
    void setVerticalBounds(float lower, float upper);

    // --- children ------------------------------------------------------------------
    bool addChild(UIWidget* child) override;
    // Place the child just above the top child, below the bottom child or
    // right of the right child, then add it; null is ignored.
    void addChildToTop(UIWidget* child);
    void addChildToBottom(UIWidget* child);
    void addChildToRight(UIWidget* child);
    bool removeChildMoveToTrash(UIWidget* child) override;
    bool removeChildReferenceOnly(UIWidget* child) override;
    void removeAllChildrenAndCleanUp(bool cleanup) override;
    // Vertical only: the top and bottom children by position, and the
    // children height from them.
    void relocateBoundaryWidgets();
    // Vertical only: closes gaps wider than the child spacing.
    void resetChildrensPos();
    void updateChildrenVisibility();

    // --- scrolling -----------------------------------------------------------------------
    // The scroll step: true while scrolling may go on, false when it
    // stopped at an end or berthed (and always without children).
    virtual bool scrollChildren(float offset);
    // Every child by the offset along the axis, wrapped, visibility refreshed.
    void moveChildren(float offset);
    virtual void drag(float offset);
    float calculateOffsetWithDragForce(float offset);
    void berthChildren(SCROLLVIEW_DIR dir);
    void doBerth() { berthChildren(m_eDirection); }
    void scrollToTop();
    void scrollToBottom();
    void scrollToLeft();
    void scrollToRight();
    void startAutoScrollChildren(float speed);
    // Runs the scroll-stop handler.
    void stopAutoScrollChildren();
    void autoScrollChildren(float dt);
    float getCurAutoScrollDistance(float dt);
    // Horizontal: glides the nearest child beyond x = +-3.001 in the
    // direction of n to x = 0 in 0.3 s.
    void scrollByItemsX(int n);
    void scrollToRightByOneItem() { scrollByItemsX(1); }
    void scrollToLeftByOneItem() { scrollByItemsX(-1); }
    // Glides child n - 1 (n limited to the child count) to x = 0; false
    // when nothing started.
    bool scrollBySomeItemsX(int n);
    void scrollSomeItem(int n) { scrollBySomeItemsX(n); }
    // Action mode's spring-back.
    void resetPositionWithAction();
    void handleScrollActionEvent();
    // Stops every action of every child.
    void stopAction();

    // --- touch -------------------------------------------------------------------------------
    void onTouchBegan(const CCPoint& touchPoint) override;
    void onTouchMoved(const CCPoint& touchPoint) override;
    void onTouchEnded(const CCPoint& touchPoint) override;
    // The base's only: a cancelled touch never flings.
    void onTouchCancelled(const CCPoint& touchPoint) override;
    void checkChildInfo(int handleState, UIWidget* sender, const CCPoint& touchPoint) override;
    void handlePressLogic(const CCPoint& touchPoint);
    void handleMoveLogic(const CCPoint& touchPoint);
    void handleReleaseLogic(const CCPoint& touchPoint);
    void startRecordSlidAction();
    virtual void endRecordSlidAction();
    void update(float dt) override;

    // --- events --------------------------------------------------------------------------------
    void addScrollToBottomEvent(CCObject* target, SEL_ScrollViewEvent selector);
    void registerScrollToLeftEvent(int handler);
    void registerScrollToRightEvent(int handler);
    void registerScrollToTopEvent(int handler);
    void registerScrollToBottomEvent(int handler);
    void registerScrollStopEvent(int handler);
    void unregisterScrollToLeftEvent();
    void unregisterScrollToRightEvent();
    void unregisterScrollToTopEvent();
    void unregisterScrollToBottomEvent();
    void unregisterScrollStopEvent();

    // --- state, for panels and tests -------------------------------------------------------------
    virtual void initProperty();
    virtual void resetProperty();
    virtual UIWidget* getCheckPositionChild();
    UIWidget* getTopChild() const { return m_pTopChild; }
    UIWidget* getBottomChild() const { return m_pBottomChild; }
    UIWidget* getLeftChild() const { return m_pLeftChild; }
    UIWidget* getRightChild() const { return m_pRightChild; }
    float getChildrenHeight() const { return m_fChildrenHeight; }
    float getChildrenWidth() const { return m_fChildrenWidth; }
    float getChildSpacing() const { return m_fChildSpacing; }
    float getFirstChildMargin() const { return m_fFirstChildMargin; }
    bool isAutoScrolling() const { return m_bAutoScroll; }
    float getAutoScrollSpeed() const { return m_fAutoScrollSpeed; }
    bool isGliding() const { return m_glide.active; }
    bool isBounceRunning() const { return m_bBounceRunning; }
    bool isRecording() const { return m_bRecording; }
    float getSlideTime() const { return m_fSlideTime; }

protected:
    enum End { END_TOP, END_BOTTOM, END_LEFT, END_RIGHT };

    // The timed glide of the discrete mode and the item scroll.
    struct Glide {
        double startTime = 0.0;     // DeviceClock::now() at the start
        double elapsed = 0.0;       // seconds, capped at the duration
        double prevElapsed = 0.0;
        double initialSpeed = 0.0;  // points per second
        double deceleration = 0.0;  // points per second squared
        bool active = false;
        float duration = 0.f;
        SCROLLVIEW_PINCH_MODE pinchMode = SCROLLVIEW_PINCHMODE_CONTINUOUS;
    };

    bool isVertical() const { return m_eDirection == SCROLLVIEW_DIR_VERTICAL; }
    bool isHorizontal() const { return m_eDirection == SCROLLVIEW_DIR_HORIZONTAL; }
    bool isActionMode() const { return m_eMoveMode == SCROLLVIEW_MOVE_MODE_ACTION; }
    UIWidget* childAt(unsigned int i) const;
    float axisCoordinate(const CCPoint& worldPoint);
    float viewSizeAlongAxis() const;
    // Includes the child in the boundary children and the extents.
    void includeInBoundaries(UIWidget* child);
    void chooseBoundaryChildren();
    void recomputeExtents();
    bool scrollVertical(float offset);
    bool scrollHorizontal(float offset);
    // Moves, clears the end flags of the axis, true.
    bool freeMove(float offset);
    // Fires an end's event when its flag goes from clear to set.
    void reachEnd(End end);
    void fireEndEvent(End end);
    void startGlide(float c);
    // Every child by the offset along that axis (wrapped when vertical and
    // wrapping), visibility refreshed.
    void shiftChildren(SCROLLVIEW_DIR axis, float offset);

    static bool s_bEnableScrolling;

    SCROLLVIEW_DIR m_eDirection = SCROLLVIEW_DIR_VERTICAL;
    SCROLLVIEW_MOVE_DIR m_eMoveDirection = SCROLLVIEW_MOVE_DIR_NONE;
    float m_fTouchStartLocation = 0.f;
    float m_fTouchEndLocation = 0.f;
    float m_fTouchMoveStartLocation = 0.f;   // the last move position
    float m_fTopBoundary = 0.f;
    float m_fBottomBoundary = 0.f;
    float m_fLeftBoundary = 0.f;
    float m_fRightBoundary = 0.f;
    UIWidget* m_pTopChild = nullptr;      // not retained
    UIWidget* m_pBottomChild = nullptr;   // not retained
    UIWidget* m_pLeftChild = nullptr;     // not retained
    UIWidget* m_pRightChild = nullptr;    // not retained
    float m_fChildrenHeight = 0.f;
    float m_fChildrenWidth = 0.f;
    float m_fFirstChildMargin = 0.f;
    float m_fChildSpacing = 0.f;
    float m_fDragForce = 0.f;
    SCROLLVIEW_MOVE_MODE m_eMoveMode = SCROLLVIEW_MOVE_MODE_NORMAL;
    SCROLLVIEW_BERTH_ORI m_eBerthOrientation = SCROLLVIEW_BERTH_ORI_TOP;
    bool m_bTopEnd = false;
    bool m_bBottomEnd = false;
    bool m_bLeftEnd = false;
    bool m_bRightEnd = false;
    bool m_bBounceRunning = false;
    bool m_bAutoScroll = false;
    float m_fAutoScrollSpeed = 0.f;
    float m_fAutoScrollAcceleration = kDeceleration;
    bool m_bRecording = false;
    float m_fSlideTime = 0.f;
    bool m_bWrap = false;
    float m_fWrapLower = 0.f;
    float m_fWrapUpper = 0.f;
    Glide m_glide;
    int m_nScrollToLeftHandler = 0;
    int m_nScrollToRightHandler = 0;
    int m_nScrollToTopHandler = 0;
    int m_nScrollToBottomHandler = 0;
    int m_nScrollStopHandler = 0;
    CCObject* m_pScrollToBottomListener = nullptr;   // not retained
    SEL_ScrollViewEvent m_pfnScrollToBottomSelector = nullptr;
};

NS_CC_EXT_END
