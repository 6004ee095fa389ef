// The scrolling filter of a UI layer's input manager: it pans, flicks,
// pinch-zooms and navigates one chosen widget of the layer (the scroll-on
// widget, the city map) and keeps it covering the window. The input
// manager calls it before it hands a touch to a widget, and asks it at the
// end of a touch whether the touch became a pan.
// Ownership: the filter is embedded in its input manager; the scroll-on
// widget is not retained (the input manager forgets it when the widget
// leaves the tree). Main thread only. Times come from DeviceClock.
#pragma once

#include <map>

#include "CCGeometry.h"
#include "CCTouch.h"

NS_CC_EXT_BEGIN

class UIInputManager;
class UIWidget;

// Every finger down: touch id -> its last world point.
typedef std::map<int, CCPoint> UITouchMap;

// Gesture flags of a touch sequence, set when it begins.
enum {
    UI_GESTURE_WIDGET = 1,      // a widget took the single touch
    UI_GESTURE_PAN = 2,         // one finger and a scroll-on widget: a pan may follow
    UI_GESTURE_PINCH = 4,       // fingers 0 and 1 pinch the scroll-on widget
    UI_GESTURE_EXCLUSIVE = 8,   // the touch is on an exclusive widget (replaces the others)
};

class InputManagerFilter {
public:
    virtual ~InputManagerFilter() = default;
    virtual void onTouchesBegan(const UITouchMap& touches, CCTouch* touch, int& gestureFlags, int newTouches) = 0;
    virtual void onTouchesMoved(const UITouchMap& touches, CCTouch* touch, int gestureFlags) = 0;
    // True when the touch became a pan.
    virtual bool onTouchesEnded(const UITouchMap& touches, CCTouch* touch, int gestureFlags) = 0;
    virtual void onTouchesCancelled(const UITouchMap& touches, CCTouch* touch, int gestureFlags) = 0;
};

class UIScrollingFilter : public InputManagerFilter {
public:
    // Pinch scales stay in [minimum scale, kMaxScale]; a released pinch
    // above the resting scale eases back to it.
    static constexpr float kMaxScale = 2.0f;
    static constexpr float kPanThreshold = 60.f;       // points, exclusive
    static constexpr double kFlickTime = 0.3;          // seconds, exclusive
    static constexpr double kFlickDeceleration = 1.8;  // times the velocity, per second
    static constexpr float kEaseBackDuration = 0.6f;
    static constexpr int kEaseBackMode = 2;

    explicit UIScrollingFilter(UIInputManager* inputManager);

    void onTouchesBegan(const UITouchMap& touches, CCTouch* touch, int& gestureFlags, int newTouches) override;
    void onTouchesMoved(const UITouchMap& touches, CCTouch* touch, int gestureFlags) override;
    bool onTouchesEnded(const UITouchMap& touches, CCTouch* touch, int gestureFlags) override;
    void onTouchesCancelled(const UITouchMap& touches, CCTouch* touch, int gestureFlags) override;

    // Null clears it. With a widget, the minimum scale is the smallest at
    // which it still covers the window.
    void setScrollOnWidget(UIWidget* widget);
    UIWidget* getScrollOnWidget() const { return m_pScrollOnWidget; }
    void scaleScrollWidgetToMinimum();
    float getMinimumScale() const { return m_fMinScale; }
    // Animates the widget so that its content point (x, y) comes to the
    // window centre at the scale. True when a navigation runs (a new one,
    // or one still under way); mode 0 is refused.
    bool moveScrollNodeToBy(float x, float y, float scale, float duration, int mode);
    // One slide or navigation step, only while no touch sequence is in
    // progress (flags 0). True once, on the step that finishes a navigation.
    bool updateScroll(float dt, int gestureFlags);
    bool isNavigating() const { return m_motion.navMode != 0; }
    // Abandons a navigation under way; true when there was one.
    bool stopNavigation();
    bool isPanning() const { return m_bPanning; }
    bool isSliding() const { return m_motion.velocityX != 0.0 || m_motion.velocityY != 0.0; }

private:
    struct Bounds {
        float minX = 0.f, maxX = 0.f, maxY = 0.f, minY = 0.f;
    };
    // Slide and navigation state.
    struct Motion {
        double velocityX = 0.0, accelerationX = 0.0;   // slide, points/s and points/s²
        double velocityY = 0.0, accelerationY = 0.0;
        double startScale = 0.0, currentScale = 0.0, targetScale = 0.0;
        double scaleRate = 0.0, scaleAcceleration = 0.0;
        float targetX = 0.f, targetY = 0.f;
        int directionX = 1, directionY = 1;
        double startTime = 0.0;
        float duration = 0.f;
        double lastElapsed = 0.0;
        double speedX = 0.0, speedY = 0.0;               // navigation initial speeds
        double navAccelerationX = 0.0, navAccelerationY = 0.0;
        int navMode = 0;                                 // 0 = none
    };

    Bounds boundsAt(float scale) const;
    // Clamps into the bounds (the minimum wins when they cross) and sets it.
    void updateScrollNodePos(CCPoint pos);
    bool fingersZeroAndOneDown(const UITouchMap& touches) const;
    bool anyFingerOnExclusiveWidget(const UITouchMap& touches) const;
    void beginPinch(const UITouchMap& touches);
    void panStep(CCTouch* touch);
    void pinchStep(const UITouchMap& touches);
    void flick();
    void easeBack();
    void slideStep(float dt);
    bool navigationStep();
    float bisectTarget(bool horizontal, const CCPoint& target, const Bounds& bounds);

    UIWidget* m_pScrollOnWidget = nullptr;
    CCPoint m_panStartPos;
    CCPoint m_touchStartPoint;
    double m_touchStartTime = 0.0;
    Bounds m_bounds;
    int m_nMoveCount = 0;
    CCPoint m_pinchCenterInNode;
    CCPoint m_pinchCenter;
    CCPoint m_pinchStartPos;
    float m_fPinchStartDistance = 0.f;
    float m_fPinchStartScale = 1.f;
    float m_fWidthFactor = 1.f;
    CCPoint m_pinchOffset;
    float m_fMinScale = 1.f;
    float m_fRestingScale = 1.f;
    bool m_bPanning = false;
    UIInputManager* m_pInputManager;
    Motion m_motion;
};

NS_CC_EXT_END
