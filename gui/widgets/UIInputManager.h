// The input manager of a UI layer: turns the engine's multi-touch events
// into widget events. It picks the widget under the first finger, times the
// long press, recognises the double click, cancels the first widget when a
// second finger lands, and lets its scrolling filter pan, flick, pinch and
// navigate the layer's scroll-on widget.
// Ownership: owned by its layer. The touch list retains its widgets; the
// selected widget and the root are not retained (a widget checks itself
// out when it leaves the tree), and a widget is kept alive while it is
// handed an event. Main thread only; times come from DeviceClock.
#pragma once

#include "CCArray.h"
#include "CCSet.h"
#include "widgets/UIScrollingFilter.h"

NS_CC_EXT_BEGIN

class UIWidget;

class UIInputManager {
public:
    static constexpr float kLongPressTime = 0.3f;       // seconds from the press
    static constexpr double kDoubleClickTime = 0.333;   // seconds, exclusive

    UIInputManager();
    ~UIInputManager();
    UIInputManager(const UIInputManager&) = delete;
    UIInputManager& operator=(const UIInputManager&) = delete;

    // --- touch list -------------------------------------------------------------
    // Null and duplicates are ignored.
    void registWidget(UIWidget* widget);
    void removeManageredWidget(UIWidget* widget);
    // The tree changed: the touch list is rebuilt before the next hit test.
    void uiSceneHasChanged() { m_bTouchListSorted = false; }
    // Appends a subtree in hit-test order: children from the last to the
    // first, each before its parent.
    void sortRootWidgets(UIWidget* widget);
    // The first widget of the touch list under the point (activity not
    // tested: a disabled widget on top takes the point), or null.
    UIWidget* checkEventWidget(const CCPoint& point);
    void setRootWidget(UIWidget* root);
    UIWidget* getRootWidget() { return m_pRootWidget; }
    // Forgets the widget, or anything inside it, as the selected and as the
    // scroll-on widget (it is leaving the tree).
    void checkOutWidget(UIWidget* widget);
    // Forgets every tracked finger.
    void resetTouches() { m_touches.clear(); }

    // --- touches ------------------------------------------------------------------
    bool onTouchesBegan(CCSet* touches);
    void onTouchesMoved(CCSet* touches);
    void onTouchesEnded(CCSet* touches);
    void onTouchesCancelled(CCSet* touches);
    bool onTouchBegan(CCTouch* touch);
    void onTouchMoved(CCTouch* touch);
    bool onTouchEnd(CCTouch* touch);
    bool onTouchCancelled(CCTouch* touch);
    // Long press clock, and the filter's slide or navigation step.
    void onUpdate(float dt);
    // Ends the touch sequence in progress at once: the selected widget is
    // cancelled, the flags cleared and the fingers forgotten. For when the
    // rest of the sequence cannot arrive (touch dispatch switched off, the
    // layer leaving the screen).
    void cancelTouchSequence();

    // --- scrolling -------------------------------------------------------------------
    void setScrollOnWidget(UIWidget* widget) { m_scrollingFilter.setScrollOnWidget(widget); }
    void scaleScrollWidgetToMinimum() { m_scrollingFilter.scaleScrollWidgetToMinimum(); }
    bool moveScrollNodeToBy(float x, float y, float scale, float duration, int mode) {
        return m_scrollingFilter.moveScrollNodeToBy(x, y, scale, duration, mode);
    }
    float getMinScale() { return m_scrollingFilter.getMinimumScale(); }
    // Abandons a navigation under way and gives touch dispatch back, as its
    // end would have.
    void stopNavigation();
    UIScrollingFilter* getScrollingFilter() { return &m_scrollingFilter; }

    // --- for tests and tools -------------------------------------------------------------
    int getGestureFlags() const { return m_nGestureFlags; }
    UIWidget* getSelectedWidget() const { return m_pSelectedWidget; }
    CCArray* getTouchList() { return m_manageredWidget; }
    const UITouchMap& getTouches() const { return m_touches; }

private:
    // Calls into a widget that may remove itself from the tree meanwhile.
    template <class F>
    void deliver(UIWidget* widget, F call);
    void rebuildTouchList();
    void notifyNotSelected(UIWidget* selected);
    void dispatchEnabled();

    CCArray* m_manageredWidget = nullptr;   // touch list, in hit-test order
    UIWidget* m_pSelectedWidget = nullptr;
    CCPoint m_touchBeganedPoint;
    CCPoint m_touchMovedPoint;
    CCPoint m_touchEndedPoint;
    bool m_bTouchListSorted = false;
    bool m_bTouchDown = false;
    float m_fLongPressTime = kLongPressTime;
    float m_fLongPressElapsed = 0.f;
    UIWidget* m_pRootWidget = nullptr;
    int m_nGestureFlags = 0;
    UITouchMap m_touches;
    UIScrollingFilter m_scrollingFilter;
    double m_dLastTapTime = 0.0;
    int m_nLastTapId = -1;
};

NS_CC_EXT_END
